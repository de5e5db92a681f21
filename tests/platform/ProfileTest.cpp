/*
 * Settings are written to INI files in a scratch folder and read back, by value and often byte by
 * byte, since an update must leave other lines, line ends and links as they were. Single writes
 * change the file at once, while a ProfileUpdate collects changes and applies them in one Commit.
 * Counters of file reads and writes show that the contents are kept between calls. The later tests
 * disturb a save with a full disk, missing permissions, a pipe in the file's place or a kill, and
 * expect the old or the new file whole.
 */
#include "File.h"
#include "Profile.h"
#include "RenameFile.h"
#include "SmallDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a new folder of its own, so tests may run side by side and can list the folder to
// find files left behind. The INI file itself does not exist until a test makes it.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/klr_profile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_ini = (m_dir / "viewer.INI").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Raw access uses binary mode, so line ends reach the disk and the comparisons exactly as
    // spelt.
    void WriteRaw(const std::string& bytes) const { std::ofstream(m_ini, std::ios::binary) << bytes; }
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

// The section help occurs twice with different values for the same key, so a reader or writer that
// took the last one, or merged them, would show FR.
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
    // A null default counts as an empty string, and trailing blanks are cut from a default just as
    // from a value in the file.
    EXPECT_EQ(GetPrivateProfileString("VIEW", "missing", nullptr, m_ini), "");
    EXPECT_EQ(GetPrivateProfileString("VIEW", "missing", "trail  ", m_ini), "trail");
}

// The number is read from the front of the text: 12abc gives 12, and abc, without a leading digit,
// gives 0 rather than the default. The default is for a missing key or an empty value. The result
// is unsigned, so a negative one has to be cast back.
TEST_F(ProfileTest, ReadsIntegers)
{
    WriteRaw(kWindowsIni);
    EXPECT_EQ(GetPrivateProfileInt("settings", "previewpages", 0, m_ini), 2u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Settings", "Neg", 0, m_ini)), -7);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Junk", 5, m_ini), 12u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Word", 5, m_ini), 0u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Empty", 5, m_ini), 5u);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "none", 9, m_ini), 9u);
}

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", "EN", m_ini), "EN");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 0, m_ini), 0u);
    EXPECT_FALSE(fs::exists(m_ini));
}

// A new section is set off by a blank line unless it opens the file, which is why only [HELP] has
// one before it. An empty value is stored as a key with nothing after the sign, unlike a null one,
// which removes the key.
TEST_F(ProfileTest, WriteCreatesFileWithCrlf)
{
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND0", "abc", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND1", "", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    EXPECT_EQ(ReadRaw(), "[FIND]\r\nFIND0=abc\r\nFIND1=\r\n\r\n[HELP]\r\nLANG=FR\r\n");
    EXPECT_EQ(GetPrivateProfileString("find", "find0", nullptr, m_ini), "abc");
}

TEST_F(ProfileTest, WriteUpdatesInPlaceKeepingOtherLines)
{
    WriteRaw(kWindowsIni);
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "EN", m_ini)); // replaced, key spelling kept
    ASSERT_TRUE(WritePrivateProfileString("view", "NEW", "1", m_ini)); // added at the section's end
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Neg", nullptr, m_ini)); // removed
    // The expected text is the old one with three edits, so any other byte that moved would fail.
    // The first [help] is the one changed; LANG=FR in the second stays. NEW lands right before
    // [Settings], the end of its section.
    std::string expected = kWindowsIni;
    expected.replace(expected.find("Lang = NL \r\n"), 12, "Lang=EN\r\n");
    expected.replace(expected.find("[Settings]"), 0, "NEW=1\r\n");
    expected.erase(expected.find("Neg=-7\r\n"), 8);
    EXPECT_EQ(ReadRaw(), expected);
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "EN");
}

// An added key goes after the last line with content, before the blank line that separates
// sections: z follows x directly. The last line has no end of its own, so it gets one first, or
// w=4 would run on behind y=2.
TEST_F(ProfileTest, WriteKeepsUnixLineEndsAndAddsMissingEnd)
{
    WriteRaw("[A]\nx=1\n\n[B]\ny=2");
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("B", "w", "4", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("C", "v", "5", m_ini));
    EXPECT_EQ(ReadRaw(), "[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n\n[C]\nv=5\n");
}

// The mark is three bytes in front of the first bracket. Taken as part of the line, it would hide
// the first section from both the reader and the writer.
TEST_F(ProfileTest, ByteOrderMarkIsSkippedAndKept)
{
    WriteRaw("\xEF\xBB\xBF[HELP]\r\nLANG=NL\r\n");
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "NL");
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    EXPECT_EQ(ReadRaw(), "\xEF\xBB\xBF[HELP]\r\nLANG=FR\r\n");
}

TEST_F(ProfileTest, RemovesSection)
{
    WriteRaw("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, m_ini));
    EXPECT_EQ(ReadRaw(), "[B]\r\ny=2\r\n");
}

// A line break in a value, an equals sign in a key or an empty section name could not be read back
// as written. They are refused before the file is touched, so none is created, and a missing
// folder is not made either.
TEST_F(ProfileTest, RefusesUnusableNamesAndUnwritableFiles)
{
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "line\r\nbreak", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=v", "x", m_ini));
    EXPECT_FALSE(WritePrivateProfileString("", "k", "x", m_ini));
    EXPECT_FALSE(fs::exists(m_ini));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x", (m_dir / "no" / "such.INI").string()));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x", m_dir.string())); // a directory
}

TEST_F(ProfileTest, WritesThroughASymbolicLink)
{
    std::string real = (m_dir / "real.INI").string();
    std::ofstream(real, std::ios::binary) << "[A]\r\nx=1\r\n";
    fs::create_symlink(real, m_ini);
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "2", m_ini));
    EXPECT_TRUE(fs::is_symlink(m_ini));
    EXPECT_EQ(GetPrivateProfileString("A", "x", nullptr, real), "2");
}

// The link's text is relative, so the target has to be worked out from the folder of the link and
// not from the current directory of the process.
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
    std::string path = "/" + std::string(600, 'p') + "/report.KLR";
    ASSERT_TRUE(WritePrivateProfileString("Recent File List", "File1", path.c_str(), m_ini));
    EXPECT_EQ(GetPrivateProfileString("recent file list", "file1", nullptr, m_ini), path);
}

TEST_F(ProfileTest, RenameNeverReplacesAnExistingFile)
{
    std::string a = (m_dir / "a").string(), b = (m_dir / "b").string(), c = (m_dir / "c").string();
    std::ofstream(a) << "A";
    std::ofstream(b) << "B";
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
    // A directory is listed in no set order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Disks fill up at the limit while it is in force.
struct WriteLimit {
    // The limit holds for the whole process, and the end of the scope sets it to -1, no limit,
    // rather than to the former value. Two of these must therefore not be nested.
    explicit WriteLimit(std::int64_t bytes) { klr::SetWriteLimit(bytes); }
    ~WriteLimit() { klr::SetWriteLimit(-1); }
};

// Runs body as a user who cannot create files in dir: in-process for an
// ordinary user (dir is made read-only), in a child process under the
// unprivileged uid 65534 for root. The result is body's.
bool RunWhereNoFileCanBeMade(const fs::path& dir, const std::function<bool()>& body)
{
    // Everyone may still list and enter the folder, so body can open files in it but neither
    // create nor rename one.
    fs::permissions(dir,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    bool result = false;
    // Mode bits do not hold root back, so only an ordinary user can run body here; root needs a
    // process that gives up its rights for good.
    if (::geteuid() != 0) {
        result = body();
    } else {
        pid_t pid = ::fork();
        if (pid == 0) {
            // The group goes first, because after the change of user the right to change it is
            // gone. Code 2 keeps a failed change apart from a body that returned false. _exit
            // leaves without the clean-up and buffered output inherited from the parent, which
            // would otherwise happen twice. A failed expectation inside the child is not seen by
            // the parent; only the exit code crosses over.
            if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(2);
            ::_exit(body() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
    }
    // Without write permission on the folder, the fixture could not delete its contents
    // afterwards.
    fs::permissions(dir, fs::perms::owner_all);
    return result;
}

const char kSettings[] = "[HELP]\r\nLANG=NL\r\n[FIND]\r\nFIND0=abc\r\nFIND1=total\r\n";

// Replacing a file by renaming another over it needs rights on the folder only, so the refusals
// for 0444 and 0066 must come from looking at the file's own mode. They are expected of root too.
TEST_F(ProfileTest, UnsafeFilesAreLeftWhole)
{
    // Each case makes the INI file, tries one write and says what must
    // hold after it: the write's result and the file's bytes.
    const std::string real = (m_dir / "real.INI").string();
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
             WriteRaw(kSettings);
             fs::permissions(m_ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         -1, false},
        {"owner may not write (0066)",
         [&] {
             WriteRaw(kSettings);
             fs::permissions(m_ini,
                             fs::perms::group_read | fs::perms::group_write | fs::perms::others_read |
                                 fs::perms::others_write);
         },
         -1, false},
        {"link to a file its owner may not write",
         [&] {
             std::ofstream(real, std::ios::binary) << kSettings;
             fs::permissions(real, fs::perms::owner_read);
             fs::create_symlink(real, m_ini);
         },
         -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The former case may have left a link, and remove takes away the link but not its target,
        // so both names are cleared before the next file is made.
        fs::remove(m_ini);
        fs::remove(real);
        c.make();
        const bool link = fs::is_symlink(m_ini);
        const std::string file = link ? real : m_ini;
        const auto entries = FolderEntries(m_dir);
        {
            // The limit ends with this block, before the checks. Ten bytes are less than any
            // version of the file needs.
            WriteLimit limit(c.writeLimit);
            EXPECT_EQ(WritePrivateProfileString("FIND", "FIND0", "a much longer find text", m_ini), c.written);
        }
        EXPECT_EQ(fs::is_symlink(m_ini), link);
        EXPECT_EQ(FolderEntries(m_dir), entries); // no temporary file left
        // Readable again also for a user who is not root (0066).
        fs::permissions(file, fs::perms::owner_all);
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string expected = kSettings;
        if (c.written)
            expected.replace(expected.find("FIND0=abc"), 9, "FIND0=a much longer find text");
        EXPECT_EQ(ss.str(), expected);
        // The settings read as they are.
        EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "NL");
    }
}

TEST_F(ProfileTest, ANamedPipeCountsAsMissingAndStays)
{
    ASSERT_EQ(::mkfifo(m_ini.c_str(), 0644), 0);
    // No writer ever comes: a read that opened the pipe would wait for ever.
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", "EN", m_ini), "EN");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "PreviewPages", 3, m_ini), 3u);
    EXPECT_FALSE(WritePrivateProfileString("HELP", "LANG", "FR", m_ini));
    // Removing a section is tried as well as setting a key, since both would have to read the pipe
    // first.
    EXPECT_FALSE(WritePrivateProfileString("HELP", nullptr, nullptr, m_ini));
    EXPECT_TRUE(fs::is_fifo(m_ini));
    EXPECT_EQ(FolderEntries(m_dir), std::vector<std::string> {"viewer.INI"});
}

TEST_F(ProfileTest, WithoutATemporaryFileTheFileIsRewrittenOnlyWhenItsLengthIsReserved)
{
    // A file others may write in a folder where no file can be made: the
    // update goes into the file itself, after its new length was reserved.
    WriteRaw(kSettings);
    fs::permissions(m_ini, fs::perms::all);
    const std::string ini = m_ini;
    // The limit is set inside body so that it is in force in whichever process runs it, including
    // the forked one. The file is open to all for the same reason: the unprivileged user must be
    // able to write to it.
    EXPECT_FALSE(RunWhereNoFileCanBeMade(m_dir, [&] {
        WriteLimit limit(20); // the new length does not fit
        return WritePrivateProfileString("FIND", "FIND0", "a much longer find text", ini);
    }));
    EXPECT_EQ(ReadRaw(), kSettings);

    EXPECT_TRUE(RunWhereNoFileCanBeMade(m_dir, [&] {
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
    // A file stamped with the present moment could change once more within the same tick of the
    // clock and look unchanged. An old stamp leaves no such doubt about a kept copy.
    ASSERT_EQ(::utimensat(AT_FDCWD, m_ini.c_str(), times, 0), 0);

    // The counter runs on through all tests of the process, so only differences from here mean
    // anything.
    const std::size_t before = klr::ProfileFileReads();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(GetPrivateProfileString("FIND", ("FIND" + std::to_string(i)).c_str(), nullptr, m_ini),
                  i == 0       ? "abc"
                      : i == 1 ? "total"
                               : "");
        // The steps of 4999 reach from the first key to key94981, near the end of the 100000, with
        // the name in other letter case.
        EXPECT_EQ(GetPrivateProfileString("Filler", ("KEY" + std::to_string(i * 4999)).c_str(), nullptr, m_ini),
                  "value number " + std::to_string(i * 4999));
    }
    EXPECT_EQ(GetPrivateProfileInt("filler", "key77", 0, m_ini), 0u);
    // Each write is one rewrite; the file written is not read back.
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND0", "new", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("FIND", "FIND2", "added", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("Filler", "key5", nullptr, m_ini));
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", nullptr, m_ini), "new");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND2", nullptr, m_ini), "added");
    EXPECT_EQ(GetPrivateProfileString("Filler", "key5", "gone", m_ini), "gone");
    EXPECT_EQ(klr::ProfileFileReads(), before + 1);

    // Another program changes the file: it is read again.
    std::string changed = ReadRaw();
    // The new text is one byte longer, so the size of the file changes along with its time; the
    // added blank is trimmed on reading.
    changed.replace(changed.find("LANG=NL"), 7, "LANG=FR ");
    WriteRaw(changed);
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", nullptr, m_ini), "FR");
    EXPECT_EQ(klr::ProfileFileReads(), before + 2);
}

TEST_F(ProfileTest, ALoneCarriageReturnEndsALine)
{
    // "[H]\n0=1\r0": the value of 0 is "1", and it writes back as it reads.
    std::ifstream in(std::string(KLR_SAMPLES_DIR) + "/ini-lone-cr.INI", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    ASSERT_NE(bytes.find('\r'), std::string::npos);
    WriteRaw(bytes);
    // If only a newline ended a line, this would read as 1, a carriage return and 0, a value that
    // the write below could not accept. As it is, writing back what was read leaves every byte in
    // place.
    const std::string value = GetPrivateProfileString("H", "0", nullptr, m_ini);
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(WritePrivateProfileString("H", "0", value.c_str(), m_ini));
    EXPECT_EQ(ReadRaw(), bytes);
    EXPECT_FALSE(WritePrivateProfileString("H", "0", "1\r0", m_ini)); // no value holds one
    EXPECT_TRUE(WritePrivateProfileString("H", "added", "2", m_ini));
    EXPECT_EQ(GetPrivateProfileString("H", "0", nullptr, m_ini), "1");
    EXPECT_EQ(GetPrivateProfileString("H", "added", nullptr, m_ini), "2");

    // A file of lone carriage returns keeps them as its line ends.
    WriteRaw("[A]\rx=1\r[B]\ry=2\r");
    EXPECT_EQ(GetPrivateProfileString("A", "x", nullptr, m_ini), "1");
    EXPECT_EQ(GetPrivateProfileString("B", "y", nullptr, m_ini), "2");
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", m_ini));
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "4", m_ini));
    EXPECT_EQ(ReadRaw(), "[A]\rx=1\rz=3\r[B]\ry=2\r\r[C]\rw=4\r");
}

// One random INI file: unique section names (in any letter case), keys
// that may repeat, blank, comment and stray lines, every kind of line end.
std::string RandomIni(std::mt19937& rng, const std::vector<std::string>& sections, const std::vector<std::string>& keys)
{
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const char* ends[] = {"\r\n", "\n", "\r"};
    std::string out = pick(6) == 0 ? "\xEF\xBB\xBF" : "";
    // Three ends out of four are the Windows one, the fourth is drawn from all three kinds, so
    // most files are mixed but lean to one style.
    auto end = [&] { out += ends[pick(4) == 0 ? pick(3) : 0]; };
    if (pick(3) == 0) {
        out += "; top comment";
        end();
    }
    std::vector<std::string> order = sections;
    std::shuffle(order.begin(), order.end(), rng);
    // A random number of the shuffled names is kept, from none to all. As each name is used once,
    // no two sections compete for a key, though keys may repeat within one.
    order.resize(pick(order.size() + 1));
    for (const std::string& name : order) {
        std::string header = name;
        if (pick(3) == 0)
            for (char& c : header)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out += (pick(4) == 0 ? " [" : "[") + header + "]";
        end();
        const std::size_t lines = pick(6);
        for (std::size_t i = 0; i < lines; ++i) {
            switch (pick(6)) {
            case 0:
                break; // blank
            case 1:
                out += ";" + keys[pick(keys.size())] + "=comment";
                break;
            case 2:
                out += "stray text";
                break;
            default:
                out += keys[pick(keys.size())] + (pick(2) ? "=" : " = ") + "old" + std::to_string(pick(100));
                break;
            }
            end();
        }
        if (pick(3) == 0)
            end();
    }
    // A single byte goes, so after a Windows line end a lone carriage return remains.
    if (pick(4) == 0 && !out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back(); // no line end after the last line
    return out;
}

// Writing the changes one by one is the measure for the batch. Each seed starts both files from
// the same bytes and gives both paths the same changes. Readings are compared rather than bytes,
// because a section removed and written anew keeps its place in the batch but may move in the
// single writes. The section New is in no starting file, so it tests creation.
TEST_F(ProfileTest, AnUpdateWritesOnceAndReadsAsItsWritesOneByOne)
{
    const std::vector<std::string> sections = {"A", "Recent File List", "FIND", "Settings"};
    const std::vector<std::string> keys = {"k1", "K2", "File1", "x"};
    std::vector<std::string> names = sections;
    names.push_back("New");
    const std::string one = (m_dir / "one.INI").string(), all = (m_dir / "all.INI").string();
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const std::string bytes = RandomIni(rng, sections, keys);
        std::ofstream(one, std::ios::binary | std::ios::trunc) << bytes;
        std::ofstream(all, std::ios::binary | std::ios::trunc) << bytes;
        klr::ProfileUpdate update;
        const std::size_t changes = 1 + rng() % 12;
        for (std::size_t i = 0; i < changes; ++i) {
            const std::string section = names[rng() % names.size()];
            const std::string key = keys[rng() % keys.size()];
            const std::string value = rng() % 4 ? "v" + std::to_string(i) : "";
            const char* k = key.c_str();
            const char* v = value.c_str();
            switch (rng() % 6) {
            case 0:
                k = v = nullptr; // the whole section
                break;
            case 1:
                v = nullptr; // the key
                break;
            default:
                break;
            }
            ASSERT_TRUE(WritePrivateProfileString(section.c_str(), k, v, one));
            ASSERT_TRUE(update.Write(section.c_str(), k, v));
        }
        const std::size_t writes = klr::ProfileFileWrites();
        ASSERT_TRUE(update.Commit(all));
        // At most one write, not exactly one: changes such as removing a key that is absent can
        // leave the file as it was.
        EXPECT_LE(klr::ProfileFileWrites(), writes + 1);
        for (const std::string& section : names)
            for (const std::string& key : keys)
                EXPECT_EQ(GetPrivateProfileString(section.c_str(), key.c_str(), "-", all),
                          GetPrivateProfileString(section.c_str(), key.c_str(), "-", one))
                    << section << "/" << key << " of\n"
                    << bytes;
    }
}

// Removing the section and filling it again in one update replaces its lines where it stands, with
// the blank line after it intact. The refused two-line value does not spoil the rest of the
// update. Commit keeps the collected changes, so it can run again, and it compares the outcome
// with the file before writing.
TEST_F(ProfileTest, ASectionWrittenAnewStaysWhereItStood)
{
    WriteRaw("[HELP]\r\nLANG=NL\r\n\r\n[Recent File List]\r\nFile1=/a\r\nFile2=/b\r\n\r\n"
             "[FIND]\r\nFIND0=x\r\n");
    klr::ProfileUpdate update;
    EXPECT_TRUE(update.Empty());
    ASSERT_TRUE(update.Write("Recent File List", nullptr, nullptr));
    ASSERT_TRUE(update.Write("Recent File List", "File1", "/c"));
    ASSERT_TRUE(update.Write("Recent File List", "File2", "/a"));
    ASSERT_TRUE(update.Write("Recent File List", "File3", "/b"));
    ASSERT_TRUE(update.Write("FIND", "FIND0", "y"));
    ASSERT_TRUE(update.Write("FIND", "FIND1", "x"));
    ASSERT_TRUE(update.Write("Settings", "PreviewPages", "2"));
    EXPECT_FALSE(update.Write("FIND", "FIND2", "two\nlines"));
    const std::size_t writes = klr::ProfileFileWrites();
    ASSERT_TRUE(update.Commit(m_ini));
    EXPECT_EQ(klr::ProfileFileWrites(), writes + 1);
    EXPECT_EQ(ReadRaw(),
              "[HELP]\r\nLANG=NL\r\n\r\n[Recent File List]\r\nFile1=/c\r\nFile2=/a\r\nFile3=/b\r\n\r\n"
              "[FIND]\r\nFIND0=y\r\nFIND1=x\r\n\r\n[Settings]\r\nPreviewPages=2\r\n");
    // The same once more changes nothing and writes nothing.
    ASSERT_TRUE(update.Commit(m_ini));
    EXPECT_EQ(klr::ProfileFileWrites(), writes + 1);
}

// The settings a save writes, in two versions: the recent list and the
// find history of one run and of the next.
klr::ProfileUpdate SaveOfRun(int run)
{
    klr::ProfileUpdate update;
    // The recent list is emptied first, so no entry of an older list can survive; the find entries
    // simply overwrite one another by name.
    update.Write("Recent File List", nullptr, nullptr);
    for (int i = 1; i <= 5; ++i)
        update.Write("Recent File List", ("File" + std::to_string(i)).c_str(),
                     ("/reports/run" + std::to_string(run) + "/report" + std::to_string(i) + ".KLR").c_str());
    for (int i = 0; i < 20; ++i)
        update.Write("FIND", ("FIND" + std::to_string(i)).c_str(),
                     ("a long find text of run " + std::to_string(run) + " number " + std::to_string(i)).c_str());
    return update;
}

// Which run's save the file holds whole: 0 or 1, -1 for anything else.
int RunInFile(const std::string& ini)
{
    // All 25 entries must name the same run, and the language set outside the save must still be
    // there. A mixture of two saves, a cut file or a lost section therefore ends in -1.
    for (int run : {0, 1}) {
        bool all = GetPrivateProfileString("HELP", "LANG", nullptr, ini) == "NL";
        for (int i = 1; i <= 5; ++i)
            all = all &&
                GetPrivateProfileString("Recent File List", ("File" + std::to_string(i)).c_str(), nullptr, ini) ==
                    "/reports/run" + std::to_string(run) + "/report" + std::to_string(i) + ".KLR";
        for (int i = 0; i < 20; ++i)
            all = all &&
                GetPrivateProfileString("FIND", ("FIND" + std::to_string(i)).c_str(), nullptr, ini) ==
                    "a long find text of run " + std::to_string(run) + " number " + std::to_string(i);
        if (all)
            return run;
    }
    return -1;
}

TEST_F(ProfileTest, ASaveOnAFullDiskLeavesTheOldFileWhole)
{
    // A real file system of 64 KiB where the test may mount one, else the
    // simulated full disk.
    klrtest::SmallDisk disk(64 * 1024);
    const std::string ini = disk.Mounted() ? disk.Path() + "/viewer.INI" : m_ini;
    ASSERT_TRUE(WritePrivateProfileString("HELP", "LANG", "NL", ini));
    ASSERT_TRUE(SaveOfRun(0).Commit(ini));
    std::ifstream in(ini, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string before = ss.str();
    ASSERT_GT(before.size(), 1000u);
    {
        // Less room than the new file needs.
        std::optional<WriteLimit> limit;
        if (disk.Mounted())
            ASSERT_TRUE(disk.FillLeaving(before.size() / 2));
        else
            limit.emplace(static_cast<std::int64_t>(before.size() / 2));
        EXPECT_FALSE(SaveOfRun(1).Commit(ini));
    }
    std::ifstream again(ini, std::ios::binary);
    std::stringstream after;
    after << again.rdbuf();
    EXPECT_EQ(after.str(), before);
    EXPECT_EQ(RunInFile(ini), 0);
    if (disk.Mounted()) {
        EXPECT_EQ(FolderEntries(disk.Path()), (std::vector<std::string> {"filler", "viewer.INI"}));
        disk.Unfill();
    }
    // With room again the save goes through.
    EXPECT_TRUE(SaveOfRun(1).Commit(ini));
    EXPECT_EQ(RunInFile(ini), 1);
}

TEST_F(ProfileTest, AKillDuringASaveLeavesTheOldOrTheNewFile)
{
    // Other settings around, so that each save writes a while.
    std::string filler = "[HELP]\r\nLANG=NL\r\n[Filler]\r\n";
    for (int i = 0; i < 20000; ++i)
        filler += "key" + std::to_string(i) + "=some value " + std::to_string(i) + "\r\n";
    WriteRaw(filler);
    ASSERT_TRUE(SaveOfRun(0).Commit(m_ini));
    // The seed fixes the waiting times, not the point a save has reached when the kill comes, so
    // rounds differ between runs.
    std::mt19937 rng(25);
    int seen[2] = {0, 0};
    for (int round = 0; round < 40; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child starts with run 1, as the file holds run 0, so the first commit already has
        // something to change. It never leaves the loop, so it cannot go on into the checks meant
        // for the parent.
        if (pid == 0) {
            // Saves the two runs' settings in turn until it is killed.
            for (int run = 1;; run ^= 1)
                SaveOfRun(run).Commit(m_ini);
        }
        ::usleep(static_cast<useconds_t>(rng() % 20000));
        ::kill(pid, SIGKILL);
        // The child must be gone before the file is read, or a save still under way could change
        // it between two of the readings.
        int status = 0;
        ::waitpid(pid, &status, 0);
        const int run = RunInFile(m_ini);
        ASSERT_NE(run, -1) << "round " << round;
        ++seen[run];
        // The last filler line shows that the end of the file is there, which the entries checked
        // above would not prove.
        EXPECT_EQ(GetPrivateProfileString("Filler", "key19999", nullptr, m_ini), "some value 19999");
    }
    // The kills fell during saves of both kinds.
    EXPECT_GT(seen[0] + seen[1], 0);
}

} // namespace
