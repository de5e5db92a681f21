// Where the settings live: next to the program when the user can write
// there, else in the user's configuration folder; saved at the end of a
// session and on SIGTERM and SIGHUP.
#include <QCoreApplication>

#include <csignal>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "File.h"
#include "Profile.h"
#include "RecentFileList.h"
#include "SettingsLocation.h"
#include "SmallDisk.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

// Sets an environment variable (nullptr: removes it) for one scope.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a string
    // literal does. The old value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist and is removed again. One that was set
    // but empty comes back as empty.
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Every path under root, relative to it.
std::vector<std::string> Listing(const fs::path& root)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    // Folders are listed too, each ahead of its contents.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the viewer a program folder and a home folder of its own inside m_dir. SetUp does not
// start the program, so a test can first change permissions or place an INI file.
class SettingsLocationTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        m_home = m_dir / "home";
        m_program_dir = m_dir / "program";
        fs::create_directories(m_home);
        fs::create_directories(m_program_dir);
        m_program = (m_program_dir / "klrviewer").string();
        m_ini = (m_program_dir / "klrviewer.INI").string();
        m_help = (m_program_dir / "klrviewer.HLP").string();
        m_userIni = (m_home / ".config" / "klrviewer.INI").string();
        m_homeEnv.emplace("HOME", m_home.c_str());
        // Removed so that a value from the tester's own environment cannot win over the home
        // folder set above.
        m_configEnv.emplace("XDG_CONFIG_HOME", nullptr);
        // The font library's cache is no setting of the program.
        m_cacheEnv.emplace("XDG_CACHE_HOME", (m_dir / "cache").c_str());
    }
    void TearDown() override
    {
        // Deleting files needs write permission on their folder, which a test may have taken away.
        fs::permissions(m_program_dir, fs::perms::owner_all);
        ViewerFixture::TearDown();
        // The variables are restored after the base class has finished, so that the viewer still
        // sees the test's folders while it closes. The order is the reverse of SetUp.
        m_cacheEnv.reset();
        m_configEnv.reset();
        m_homeEnv.reset();
    }
    void MakeProgramFolderReadOnly()
    {
        // Mode 0555: existing files can still be reached and read, but none can be added.
        fs::permissions(m_program_dir,
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
    }
    // Starts, searches text (the find history) and exits.
    void RunOnce(const std::string& findText)
    {
        Start();
        m_app->AddToFindHistory(findText);
        Exit();
        // Destroying the application makes the next Start begin afresh, with its settings coming
        // from disk and not from memory.
        m_app.reset();
    }

    fs::path m_home, m_program_dir;
    std::string m_userIni;
    std::optional<ScopedEnv> m_homeEnv, m_configEnv, m_cacheEnv;
};

TEST_F(SettingsLocationTest, AWritableProgramFolderKeepsTheSettingsAndTheHomeFolderStaysEmpty)
{
    RunOnce("first");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", "", m_ini), "first");
    EXPECT_TRUE(Listing(m_home).empty());
    RunOnce("second");
    // The second run puts "second" at FIND0 and moves "first" to FIND1. That works only if it had
    // read the first run's file.
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND1", "", m_ini), "first");
}

TEST_F(SettingsLocationTest, AReadOnlyProgramFolderSendsTheSettingsToTheConfigurationFolder)
{
    MakeProgramFolderReadOnly();
    Start();
    // The path is settled at the start, before anything is saved.
    EXPECT_EQ(m_app->m_strIniPath, m_userIni);
    m_app->AddToFindHistory("first");
    // The escapes are the UTF-8 bytes of an accented letter, so the path must survive the file
    // unchanged. A hex escape runs on over following hex digits; here "t" and "." end it.
    m_app->AddToRecentFileList("/r/\xC3\xA9t\xC3\xA9.KLR");
    Exit();
    m_app.reset();
    EXPECT_FALSE(fs::exists(m_ini));
    EXPECT_EQ(Listing(m_home), (std::vector<std::string> {".config", ".config/klrviewer.INI"}));
    // The folder the save had to create is open to its owner alone, mode 0700.
    EXPECT_EQ(fs::status(m_home / ".config").permissions() & fs::perms::all, fs::perms::owner_all);

    // Read back at the next start.
    Start();
    EXPECT_EQ(m_app->m_strFindHistory[0], "first");
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], "/r/\xC3\xA9t\xC3\xA9.KLR");
}

TEST_F(SettingsLocationTest, AReadOnlyIniFileIsReadAndItsCopyInTheConfigurationFolderWritten)
{
    const std::string programSettings = "[HELP]\r\nLANG=NL\r\nFRFILE=FR.HLP\r\n[FIND]\r\nFIND0=old\r\n";
    WriteFile(m_ini, programSettings);
    // Only the file is read-only here and its folder stays writable, so the choice has to come
    // from the file itself.
    fs::permissions(m_ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Start();
    // Already the user's file, although it does not exist yet and the values below come from the
    // program's file.
    EXPECT_EQ(m_app->m_strIniPath, m_userIni);
    EXPECT_EQ(m_app->m_nHelpLanguage, 2); // read from the program's file
    EXPECT_EQ(m_app->m_strFindHistory[0], "old");
    m_app->AddToFindHistory("new");
    Exit();
    m_app.reset();
    EXPECT_EQ(ReadFile(m_ini), programSettings); // untouched
    // The user's file starts as a copy: nothing of the program's file is lost.
    EXPECT_EQ(GetPrivateProfileString("HELP", "FRFILE", "", m_userIni), "FR.HLP");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", "", m_userIni), "new");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND1", "", m_userIni), "old");

    // From now on the user's file is read.
    Start();
    // The program's file still has "old" at FIND0, so "new" can only have come from the user's
    // file.
    EXPECT_EQ(m_app->m_strFindHistory[0], "new");
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
}

TEST_F(SettingsLocationTest, ConfigurationFolderFollowsXdgConfigHome)
{
    EXPECT_EQ(klr::UserIniPath(), m_userIni);
    {
        // Lasts to the end of the block, after which the variable is unset again as SetUp left it.
        ScopedEnv config("XDG_CONFIG_HOME", (m_dir / "cfg").c_str());
        EXPECT_EQ(klr::UserIniPath(), (m_dir / "cfg" / "klrviewer.INI").string());
        MakeProgramFolderReadOnly();
        RunOnce("there");
        EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", "", (m_dir / "cfg" / "klrviewer.INI").string()), "there");
    }
    // A relative folder is no configuration folder.
    ScopedEnv relative("XDG_CONFIG_HOME", "cfg");
    EXPECT_EQ(klr::UserIniPath(), m_userIni);
}

TEST_F(SettingsLocationTest, WhatCountsAsWritable)
{
    const fs::path d = m_program_dir;
    WriteFile((d / "plain.INI").string(), "[A]\r\n");
    WriteFile((d / "readonly.INI").string(), "[A]\r\n");
    fs::permissions(d / "readonly.INI", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(d / "folder.INI");
    // Opening a FIFO for writing alone waits for a reader, so a check that simply tried this would
    // hang.
    ASSERT_EQ(mkfifo((d / "fifo.INI").c_str(), 0666), 0);
    fs::create_symlink(d / "plain.INI", d / "link.INI");
    fs::create_symlink(d / "readonly.INI", d / "readonly-link.INI");
    fs::create_directory(d / "locked");
    // TearDown restores the program folder but not this one inside it, so the test gives the
    // permission back itself at its end.
    fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    struct Case {
        fs::path path;
        bool writable;
    } cases[] = {
        {d / "plain.INI", true},
        {d / "readonly.INI", false}, // also for root
        {d / "folder.INI", false},
        {d / "fifo.INI", false},
        {d / "link.INI", true},
        {d / "readonly-link.INI", false},
        {d / "new.INI", true}, // a folder where files can be made
        {d / "locked" / "new.INI", false}, // a folder without write permission
        {d / "missing" / "new.INI", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(klr::CanWriteIniAt(c.path.string()), c.writable) << c.path;
    // The first path is taken when it can be written, otherwise the second.
    EXPECT_EQ(klr::ChooseIniPath((d / "plain.INI").string(), m_userIni), (d / "plain.INI").string());
    EXPECT_EQ(klr::ChooseIniPath((d / "readonly.INI").string(), m_userIni), m_userIni);
    fs::permissions(d / "locked", fs::perms::owner_all);
}

// An application whose end is recorded instead of ending the tests.
class EndRecordingApp : public CDornickApp {
public:
    std::vector<int> m_ends;

protected:
    void EndProcess(int status) override { m_ends.push_back(status); }
};

TEST_F(SettingsLocationTest, TerminationSignalsSaveTheSettingsAndEndTheProgram)
{
    for (int signo : {SIGTERM, SIGHUP}) {
        auto app = std::make_unique<EndRecordingApp>();
        EndRecordingApp* recorder = app.get();
        Start(std::move(app));
        m_app->AddToFindHistory("before " + std::to_string(signo));
        ASSERT_EQ(raise(signo), 0); // handled in the event loop
        QCoreApplication::processEvents();
        EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", "", m_ini), "before " + std::to_string(signo));
        EXPECT_EQ(recorder->m_ends, std::vector<int> {128 + signo});
        Exit();
        m_app.reset();
    }
}

TEST_F(SettingsLocationTest, ASignalDuringTheExitSaveGivesItsStatus)
{
    Start();
    ASSERT_EQ(raise(SIGTERM), 0); // comes while no event loop runs
    EXPECT_EQ(m_app->ExitInstance(), 143);
    m_app.reset();
    Start();
    EXPECT_EQ(m_app->ExitInstance(), 0);
    m_app.reset();
}

// The settings of a program's INI file that only a whole copy keeps.
const char kProgramSettings[] = "[HELP]\r\nLANG=NL\r\nFRFILE=FR.HLP\r\n[VIEW]\r\nSIZE=TRUE\r\n";

TEST_F(SettingsLocationTest, AFailedCopyOfTheProgramsFileIsSaidOnceAndTriedAgain)
{
    // The program's file is read-only; the configuration folder lies on a
    // full disk (a small file system of the test's own, or the simulated
    // full disk).
    klrtest::SmallDisk disk(64 * 1024);
    const std::string config = disk.Mounted() ? disk.Path() + "/config" : (m_dir / "config").string();
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.c_str());
    const std::string userIni = config + "/klrviewer.INI";
    WriteFile(m_ini, kProgramSettings);
    fs::permissions(m_ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct FullDisk {
        klrtest::SmallDisk& disk;
        explicit FullDisk(klrtest::SmallDisk& d) : disk(d)
        {
            if (disk.Mounted())
                disk.FillLeaving(1);
            else
                klr::SetWriteLimit(0);
        }
        ~FullDisk()
        {
            klr::SetWriteLimit(-1);
            disk.Unfill();
        }
    };

    std::optional<FullDisk> full(std::in_place, disk);
    Start();
    EXPECT_EQ(m_app->m_strIniPath, userIni);
    m_app->AddToFindHistory("first");
    EXPECT_FALSE(m_app->WriteProfileString("VIEW", "SIZE", "FALSE"));
    EXPECT_FALSE(m_app->WriteProfileString("VIEW", "SIZE", "FALSE"));
    Exit();
    m_app.reset();
    ASSERT_EQ(m_messages.size(), 1u); // said once
    EXPECT_NE(m_messages[0].find(userIni), std::string::npos);
    EXPECT_NE(m_messages[0].find("No space left on device"), std::string::npos);
    m_messages.clear();
    EXPECT_FALSE(fs::exists(userIni));
    EXPECT_TRUE(Listing(config).empty()); // nothing half-made left

    // The next start still reads the program's file whole.
    Start();
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
    EXPECT_TRUE(m_app->m_bRealSize);
    EXPECT_EQ(m_app->m_strFindHistory[0], "");
    m_app->AddToFindHistory("second");
    full.reset(); // room again: the next save makes the copy
    Exit();
    m_app.reset();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(ReadFile(m_ini), kProgramSettings);
    EXPECT_EQ(GetPrivateProfileString("HELP", "FRFILE", "", userIni), "FR.HLP");
    EXPECT_EQ(GetPrivateProfileString("VIEW", "SIZE", "", userIni), "TRUE");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", "", userIni), "second");
    Start();
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
    EXPECT_EQ(m_app->m_strFindHistory[0], "second");
    // Ended while the disk is still there.
    Exit();
    m_app.reset();
}

// An INI file of 4,300 bytes: five recent files and long find texts.
std::string FullSettings()
{
    std::string ini = "[HELP]\r\nLANG=NL\r\n[Recent File List]\r\n";
    for (int i = 1; i <= 5; ++i)
        ini += "File" + std::to_string(i) + "=/reports/site " + std::to_string(i) + "/report.KLR\r\n";
    ini += "[FIND]\r\n";
    for (int i = 0; i < 20; ++i)
        ini += "FIND" + std::to_string(i) + "=" + std::string(190, static_cast<char>('a' + i)) + "\r\n";
    return ini;
}

TEST_F(SettingsLocationTest, AFullDiskKeepsTheSettingsFileAsItWas)
{
    klrtest::SmallDisk disk(64 * 1024);
    if (disk.Mounted()) {
        // The program and its INI file on the small disk.
        m_program = disk.Path() + "/klrviewer";
        m_ini = disk.Path() + "/klrviewer.INI";
    }
    const std::string before = FullSettings();
    ASSERT_GT(before.size(), 4096u);
    WriteFile(m_ini, before);
    if (disk.Mounted()) {
        ASSERT_TRUE(disk.FillLeaving(4096)); // less than a page free
    } else {
        klr::SetWriteLimit(4000);
    }
    Start();
    ASSERT_EQ(m_app->m_pRecentFileList->GetSize(), 8);
    EXPECT_EQ((*m_app->m_pRecentFileList)[4], "/reports/site 5/report.KLR");
    m_app->AddToFindHistory("one more");
    m_app->AddToRecentFileList("/reports/new.KLR");
    Exit();
    m_app.reset();
    klr::SetWriteLimit(-1);
    EXPECT_EQ(ReadFile(m_ini), before);
    if (disk.Mounted()) {
        EXPECT_EQ(Listing(disk.Path()), (std::vector<std::string> {"filler", "klrviewer.INI"}));
    }

    // With room again the one save goes through: one new file.
    disk.Unfill();
    Start();
    m_app->AddToFindHistory("one more");
    m_app->AddToRecentFileList("/reports/new.KLR");
    const std::size_t writes = klr::ProfileFileWrites();
    Exit();
    m_app.reset();
    EXPECT_EQ(klr::ProfileFileWrites(), writes + 1);
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "", m_ini), "/reports/new.KLR");
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File6", "", m_ini), "/reports/site 5/report.KLR");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND0", "", m_ini), "one more");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND19", "", m_ini), std::string(190, 's'));
    EXPECT_EQ(GetPrivateProfileString("HELP", "LANG", "", m_ini), "NL");
    // Nothing changed since: the exit writes nothing.
    Start();
    Exit();
    m_app.reset();
    EXPECT_EQ(klr::ProfileFileWrites(), writes + 1);
}

} // namespace
