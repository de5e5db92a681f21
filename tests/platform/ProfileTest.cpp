/*
 * Checks the reading and writing of INI files and a rename that refuses to replace a file, all on
 * real files in a temporary folder. Each test puts raw bytes in place, calls the profile functions
 * and compares values or the whole file byte by byte, so that changes to line ends or to
 * neighbouring lines show up. The later tests make writing fail through a write limit, file
 * permissions, a pipe or a folder that takes no new files, and expect the old contents to survive.
 * The last one counts file reads to check that the contents are kept between calls.
 */
#include "File.h"
#include "Profile.h"
#include "RenameFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder and the path of an INI file in it. The file itself does not exist
// until a test or a write makes it, which the tests for missing files rely on.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters with the name it chose, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/klr_profile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_ini = (m_dir / "viewer.INI").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next call reads it. Binary mode keeps the line ends as given.
    void WriteRaw(const std::string& bytes) const { std::ofstream(m_ini, std::ios::binary) << bytes; }
    // Returns the bytes untranslated, with line ends and any byte order mark, so that a comparison
    // covers the exact file.
    std::string ReadRaw() const
    {
        std::ifstream in(m_ini, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path m_dir;
    std::string m_ini;
};

// Holds the awkward cases together: blanks around the equals sign and after a value, matched and
// unmatched quotes, an empty value, and a second [help] section with another language. Tests that
// edit this text search for exact pieces of it, so a changed blank here must be changed there too.
const char kWindowsIni[] = "; written on Windows\r\n"
                           "[help]\r\n"
                           "Lang = NL \r\n"
                           "FrFile=C:\\Program Files\\zkt\\FR.HLP\r\n"
                           "\r\n"
                           "[View]\r\n"
                           "size=\"TRUE\"\r\n"
                           "quoted=' a b '\r\n"
                           "half=\"x\r\n"
                           "[Settings]\r\n"
                           "PreviewPages=  2\r\n"
                           "Neg=-7\r\n"
                           "Junk=12abc\r\n"
                           "Word=abc\r\n"
                           "Empty=\r\n"
                           "[help]\r\n"
                           "LANG=FR\r\n";

TEST_F(ProfileTest, ReadsValuesAsWindowsDoes)
{
    WriteRaw(kWindowsIni);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"HELP", "LANG", "NL"}, // names ignore case, blanks trimmed, first section wins
        {"Help", "frfile", "C:\\Program Files\\zkt\\FR.HLP"}, // backslashes are no escapes
        {"VIEW", "SIZE", "TRUE"}, // one pair of quotes removed
        {"view", "QUOTED", " a b "}, // blanks inside quotes kept
        {"VIEW", "half", "\"x"}, // an unmatched quote stays
        {"Settings", "Empty", ""},
        {"VIEW", "missing", "dflt"},
        {"nosection", "LANG", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "dflt", m_ini), c.expected) << c.section << "/" << c.key;
    // A null default counts as an empty string.
    EXPECT_EQ(GetPrivateProfileString("VIEW", "missing", nullptr, m_ini), "");
    // Trailing blanks are cut from the default as they are from a value in the file.
    EXPECT_EQ(GetPrivateProfileString("VIEW", "missing", "trail  ", m_ini), "trail");
}

TEST_F(ProfileTest, ReadsIntegers)
{
    WriteRaw(kWindowsIni);
    EXPECT_EQ(GetPrivateProfileInt("settings", "previewpages", 0, m_ini), 2u);
    // The function returns an unsigned number, so a negative value has to be cast back before it
    // compares equal to -7.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Settings", "Neg", 0, m_ini)), -7);
    // Digits are read up to the first other character, so 12abc gives 12. A value with no leading
    // digit gives 0 and not the default, while an empty value gives the default, as a missing key
    // does.
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Junk", 5, m_ini), 12u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Word", 5, m_ini), 0u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Empty", 5, m_ini), 5u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "none", 9, m_ini), 9u);
}

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", "EN", m_ini), "EN");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 0, m_ini), 0u);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(m_ini));
}

TEST_F(ProfileTest, WriteCreatesFileWithCrlf)
{
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND0", "abc", m_ini));
    // An empty string is a value and leaves the line "FIND1="; only a null value removes a key.
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND1", "", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    // A new section is set off from the one before it by an empty line, and a new file gets
    // Windows line ends.
    EXPECT_EQ(ReadRaw(), "[FIND]\r\nFIND0=abc\r\nFIND1=\r\n\r\n[HELP]\r\nLANG=FR\r\n");
    EXPECT_EQ(GetPrivateProfileString("find", "find0", nullptr, m_ini), "abc");
}

TEST_F(ProfileTest, WriteUpdatesInPlaceKeepingOtherLines)
{
    WriteRaw(kWindowsIni);
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "EN", m_ini)); // replaced, key spelling kept
    ASSERT_TRUE(WritePrivateProfileString("view", "NEW", "1", m_ini)); // added at the section's end
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Neg", nullptr, m_ini)); // removed
    std::string expected = kWindowsIni;
    // The 12 characters are the old line with its blanks and its line end. The rewritten line
    // keeps the spelling "Lang" but loses the blanks around the equals sign. The second [help]
    // section stays as it was, since the first one wins for writing too.
    expected.replace(expected.find("Lang = NL \r\n"), 12, "Lang=EN\r\n");
    // Replacing zero characters inserts: [View] ends right where [Settings] begins, so the new key
    // goes just in front of that heading.
    expected.replace(expected.find("[Settings]"), 0, "NEW=1\r\n");
    expected.erase(expected.find("Neg=-7\r\n"), 8);
    EXPECT_EQ(ReadRaw(), expected);
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "EN");
}

TEST_F(ProfileTest, WriteKeepsUnixLineEndsAndAddsMissingEnd)
{
    // The last line has no line end, so one must be added before w=4 or the two would run together
    // as "y=2w=4". The new key z goes after x=1 and before the empty line, which stays as the gap
    // between the sections.
    WriteRaw("[A]\nx=1\n\n[B]\ny=2");
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("B", "w", "4", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("C", "v", "5", m_ini));
    EXPECT_EQ(ReadRaw(), "[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n\n[C]\nv=5\n");
}

TEST_F(ProfileTest, ByteOrderMarkIsSkippedAndKept)
{
    // If the three mark bytes were taken as text, the first line would not start with a bracket
    // and the section would not be found.
    WriteRaw("\xEF\xBB\xBF[HELP]\r\nLANG=NL\r\n");
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "NL");
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    EXPECT_EQ(ReadRaw(), "\xEF\xBB\xBF[HELP]\r\nLANG=FR\r\n");
}

TEST_F(ProfileTest, RemovesSection)
{
    WriteRaw("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // A null key removes the section with all its keys, and the name is matched without regard to
    // case.
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, m_ini));
    EXPECT_EQ(ReadRaw(), "[B]\r\ny=2\r\n");
}

TEST_F(ProfileTest, RefusesUnusableNamesAndUnwritableFiles)
{
    // A line break in the value would spill over into a line of its own, and an equals sign in the
    // key would make the line split at the wrong place when read back. Such calls are refused
    // before the file is created.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "line\r\nbreak", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=v", "x", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("", "k", "x", m_ini));
    EXPECT_FALSE(fs::exists(m_ini));
    // Missing folders are not made on the way.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x", (m_dir / "no" / "such.INI").string()));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x", m_dir.string())); // a directory
}

TEST_F(ProfileTest, WritesThroughASymbolicLink)
{
    std::string real = (m_dir / "real.INI").string();
    std::ofstream(real, std::ios::binary) << "[A]\r\nx=1\r\n";
    fs::create_symlink(real, m_ini);
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", m_ini));
    // Putting a new file in place of m_ini would turn the link into a regular file and leave the
    // real one with the old value.
    EXPECT_TRUE(fs::is_symlink(m_ini));
    EXPECT_EQ(GetPrivateProfileString("A", "x", nullptr, real), "2");
}

TEST_F(ProfileTest, ALinkToAFileNotYetMadeMakesItsTarget)
{
    fs::create_directory(m_dir / "conf");
    fs::create_symlink("conf/real.INI", m_ini); // relative to the link's folder
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "1", m_ini));
    EXPECT_TRUE(fs::is_symlink(m_ini));
    EXPECT_EQ(GetPrivateProfileString("A", "x", nullptr, (m_dir / "conf" / "real.INI").string()), "1");
}

TEST_F(ProfileTest, LongValuesRoundTrip)
{
    // The value is 612 characters long, so it would come back cut if a short fixed buffer were
    // used on the way.
    std::string path = "/" + std::string(600, 'p') + "/report.KLR";
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", path.c_str(), m_ini));
    EXPECT_EQ(GetPrivateProfileString("recent file list", "file1", nullptr, m_ini), path);
}

TEST_F(ProfileTest, RenameNeverReplacesAnExistingFile)
{
    std::string a = (m_dir / "a").string(), b = (m_dir / "b").string(), c = (m_dir / "c").string();
    std::ofstream(a) << "A";
    std::ofstream(b) << "B";
    // The target exists, so the rename fails and leaves both files as they were: the source is
    // still there and the target still holds its own contents.
    EXPECT_FALSE(klr::RenameNoReplace(a, b));
    EXPECT_TRUE(fs::exists(a));
    std::ifstream inb(b);
    std::string content;
    inb >> content;
    EXPECT_EQ(content, "B");
    EXPECT_TRUE(klr::RenameNoReplace(a, c));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_FALSE(klr::RenameNoReplace(a, c)); // source gone
}

// Files in the folder (hidden ones too), to see that no temporary file is
// left behind.
std::vector<std::string> FolderEntries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Disks fill up at the limit while it is in force.
struct WriteLimit {
    // The destructor lifts the limit again however the scope is left, because it would otherwise
    // still hold for later writes. A limit of -1 means none.
    explicit WriteLimit(std::int64_t bytes) { klr::SetWriteLimit(bytes); }
    ~WriteLimit() { klr::SetWriteLimit(-1); }
};

// Runs body as a user who cannot create files in dir: in-process for an
// ordinary user (dir is made read-only), in a child process under the
// unprivileged uid 65534 for root. The result is body's.
bool RunWhereNoFileCanBeMade(const fs::path& dir, const std::function<bool()>& body)
{
    fs::permissions(dir,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    bool result = false;
    // Root may create files whatever the folder's permission bits say, so making it read-only has
    // an effect for ordinary users only.
    if (::geteuid() != 0) {
        result = body();
    } else {
        // The child works on a copy of this process's memory. Whatever body changes in variables
        // is lost to the parent, and only its result comes back, through the exit status; changes
        // to files do remain.
        pid_t pid = ::fork();
        if (pid == 0) {
            // The group has to be changed first: once the user id is no longer root's, the process
            // may not change its group any more.
            if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(2);
            ::_exit(body() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Exit status 0 stands for true and 1 for false. Status 2 means the ids could not be
        // changed, which is reported as a failure of its own so that it does not pass for a false
        // result.
        result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
    }
    // Without write permission on the folder, an ordinary user could not remove the files in it
    // when the test is torn down.
    fs::permissions(dir, fs::perms::owner_all);
    return result;
}

const char kSettings[] = "[HELP]\r\nLANG=NL\r\n[FIND]\r\nFIND0=abc\r\nFIND1=total\r\n";

TEST_F(ProfileTest, UnsafeFilesAreLeftWhole)
{
    // Each case makes the INI file, tries one write and says what must
    // hold after it: the write's result and the file's bytes.
    const std::string real = (m_dir / "real.INI").string();
    // A case makes its file through a function, because links and permissions cannot be described
    // by contents alone. The limit is set only after that function has run, so it bears on the
    // write under test and not on the preparation.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::int64_t writeLimit; // -1: no full disk
        bool written;
    } cases[] = {
        {"regular file, disk full", [&] { WriteRaw(kSettings); }, 10, false},
        {"link, disk full",
         [&] {
             std::ofstream(real, std::ios::binary) << kSettings;
             fs::create_symlink(real, m_ini);
         },
         10, false},
        {"link",
         [&] {
             std::ofstream(real, std::ios::binary) << kSettings;
             fs::create_symlink(real, m_ini);
         },
         -1, true},
        {"owner may not write (0444)",
         [&] {
             // The folder itself is writable, so a new file could be renamed over this one despite
             // its permissions. The write must respect the missing owner permission all the same.
             WriteRaw(kSettings);
             fs::permissions(m_ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         -1, false},
        {"owner may not write (0066)",
         [&] {
             // Here the group and others may write but the owner may not, and it is the owner's
             // permission that decides.
             WriteRaw(kSettings);
             fs::permissions(m_ini,
                             fs::perms::group_read | fs::perms::group_write | fs::perms::others_read |
                                 fs::perms::others_write);
         },
         -1, false},
        {"link to a file its owner may not write",
         [&] {
             // The permissions that count are those of the file the link leads to.
             std::ofstream(real, std::ios::binary) << kSettings;
             fs::permissions(real, fs::perms::owner_read);
             fs::create_symlink(real, m_ini);
         },
         -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away what the previous case made. Removing a file that is not there is no error,
        // so this also works the first time round.
        fs::remove(m_ini);
        fs::remove(real);
        c.make();
        const bool link = fs::is_symlink(m_ini);
        // For a link, the bytes to compare are in the target.
        const std::string file = link ? real : m_ini;
        const auto entries = FolderEntries(m_dir);
        {
            // The braces end the limit before the checks and before the next case prepares its
            // files.
            WriteLimit limit(c.writeLimit);
            EXPECT_EQ(WritePrivateProfileString("FIND", "FIND0", "a much longer find text", m_ini), c.written);
        }
        EXPECT_EQ(fs::is_symlink(m_ini), link);
        EXPECT_EQ(FolderEntries(m_dir), entries); // no temporary file left
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // A write that fails must leave the old text complete, not cut off at the limit.
        std::string expected = kSettings;
        if (c.written)
            expected.replace(expected.find("FIND0=abc"), 9, "FIND0=a much longer find text");
        EXPECT_EQ(ss.str(), expected);
        // The settings read as they are.
        EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "NL");
        fs::permissions(file, fs::perms::owner_all);
    }
}

TEST_F(ProfileTest, ANamedPipeCountsAsMissingAndStays)
{
    ASSERT_EQ(::mkfifo(m_ini.c_str(), 0644), 0);
    // No writer ever comes: a read that opened the pipe would wait for ever.
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", "EN", m_ini), "EN");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 3, m_ini), 3u);
    // Setting a value and removing a section are both refused. Replacing the pipe with a regular
    // file would also count as damage, hence the check that it is still a pipe.
    EXPECT_FALSE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("HELP", nullptr, nullptr, m_ini));
    EXPECT_TRUE(fs::is_fifo(m_ini));
    EXPECT_EQ(FolderEntries(m_dir), std::vector<std::string> {"viewer.INI"});
}

TEST_F(ProfileTest, WithoutATemporaryFileTheFileIsRewrittenOnlyWhenItsLengthIsReserved)
{
    // A file others may write in a folder where no file can be made: the
    // update goes into the file itself, after its new length was reserved.
    WriteRaw(kSettings);
    // In the child process the file belongs to another user, so the write permission for others is
    // what lets it in.
    fs::permissions(m_ini, fs::perms::all);
    const std::string ini = m_ini;
    EXPECT_FALSE(RunWhereNoFileCanBeMade(m_dir, [&] {
        // The update would make the file 69 bytes long, up from 49. Writing without reserving that
        // length first could stop halfway and lose settings.
        WriteLimit limit(20); // the new length does not fit
        return WritePrivateProfileString("FIND", "FIND0", "a much longer find text", ini);
    }));
    EXPECT_EQ(ReadRaw(), kSettings);

    EXPECT_TRUE(RunWhereNoFileCanBeMade(m_dir, [&] {
        // The first write grows the file to 69 bytes and the second shrinks it to 56. Unless the
        // file is cut, the last 13 old bytes would remain at its end.
        return WritePrivateProfileString("FIND", "FIND0", "a much longer find text", ini) &&
            WritePrivateProfileString("FIND", "FIND1", nullptr, ini); // shorter: the file is cut
    }));
    EXPECT_EQ(ReadRaw(), "[HELP]\r\nLANG=NL\r\n[FIND]\r\nFIND0=a much longer find text\r\n");
    EXPECT_EQ(FolderEntries(m_dir), std::vector<std::string> {"viewer.INI"});
}

TEST_F(ProfileTest, ALargeFileIsReadOnceAndAgainOnlyWhenItChanges)
{
    std::string big = kSettings;
    big += "[Filler]\r\n";
    for (int i = 0; i < 100000; ++i)
        big += "key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
    WriteRaw(big);
    // Last changed an hour ago, as a settings file usually is.
    const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, m_ini.c_str(), times, 0), 0);

    // The count may already include reads made by other tests, so only the difference from this
    // value is checked.
    const std::size_t before = klr::ProfileFileReads();
    for (int i = 0; i < 20; ++i) {
        // Only FIND0 and FIND1 exist; the other keys are missing and give an empty string for the
        // null default.
        EXPECT_EQ(GetPrivateProfileString("FIND", ("FIND" + std::to_string(i)).c_str(), nullptr, m_ini),
                  i == 0       ? "abc"
                      : i == 1 ? "total"
                               : "");
        // The highest number asked for is 19 * 4999 = 94981, so the keys are spread over nearly
        // the whole section. They are looked up in capitals though the file has them in small
        // letters.
        EXPECT_EQ(GetPrivateProfileString("Filler", ("KEY" + std::to_string(i * 4999)).c_str(), nullptr, m_ini),
                  "value number " + std::to_string(i * 4999));
    }
    // The value "value number 77" does not start with a digit and so reads as 0.
    EXPECT_EQ(GetPrivateProfileInt("filler", "key77", 0, m_ini), 0u);
    // Each write is one rewrite; the file written is not read back.
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND0", "new", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND2", "added", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("Filler", "key5", nullptr, m_ini));
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", nullptr, m_ini), "new");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND2", nullptr, m_ini), "added");
    EXPECT_EQ(GetPrivateProfileString("Filler", "key5", "gone", m_ini), "gone");
    // One read has served all the lookups and the three writes.
    EXPECT_EQ(klr::ProfileFileReads(), before + 1);

    // Another program changes the file: it is read again.
    std::string changed = ReadRaw();
    // The new text is one character longer than the old, so the file differs in size as well as in
    // time. The added blank is trimmed on reading, which leaves "FR".
    changed.replace(changed.find("LANG=NL"), 7, "LANG=FR ");
    WriteRaw(changed);
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "FR");
    EXPECT_EQ(klr::ProfileFileReads(), before + 2);
}

} // namespace
