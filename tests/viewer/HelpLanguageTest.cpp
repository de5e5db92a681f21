/*
 * Switches the help language by renaming files in the help folder and checks what is left on disk,
 * in the ini file and in the menu. The active text lies at m_help, while the other languages wait
 * under the names given in the [HELP] section. A switch first moves the active file to its own
 * language's name, then moves the new one to m_help. The ini file records the new language only if
 * that second move succeeds, but the language in memory and the menu mark follow the choice either
 * way. The remaining tests cover which file names are accepted and the messages shown when help
 * cannot be opened.
 */
#include <QAction>

#include "Commands.h"
#include "Profile.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

class HelpLanguageTest : public ViewerFixture {
protected:
    // The settings are written before Start, so that the application finds them when it starts.
    void StartWith(const std::string& lang, const std::string& nlFile = "NL.HLP", const std::string& enFile = "EN.HLP")
    {
        WriteFile(m_ini,
                  "[HELP]\r\nLANG=" + lang + "\r\nFRFILE=FR.HLP\r\nNLFILE=" + nlFile + "\r\nENFILE=" + enFile + "\r\n");
        Start();
    }
    std::string At(const std::string& name) const { return (m_dir / name).string(); }
    std::string Lang() const { return GetPrivateProfileString("HELP", "LANG", "", m_ini); }
    bool Checked(UINT id)
    {
        // The check marks are brought up to date only by this call, so it has to come before the
        // action is read.
        Frame()->UpdateCommandUI();
        return Frame()->ActionsFor(id).front()->isChecked();
    }
};

TEST_F(HelpLanguageTest, FrenchToDutchSwapsTheFilesAndRecordsTheLanguage)
{
    WriteFile(m_help, "fr");
    WriteFile(At("NL.HLP"), "nl");
    StartWith("FR");
    // The languages are numbered 1 for French, 2 for Dutch and 3 for English.
    ASSERT_EQ(m_app->m_nHelpLanguage, 1);
    EXPECT_TRUE(Checked(ID_HELP_FRENCH));

    EXPECT_TRUE(Frame()->DispatchCommand(ID_HELP_DUTCH));
    EXPECT_EQ(ReadFile(At("FR.HLP")), "fr");
    EXPECT_EQ(ReadFile(m_help), "nl");
    EXPECT_FALSE(fs::exists(At("NL.HLP")));
    EXPECT_EQ(Lang(), "NL");
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
    EXPECT_TRUE(Checked(ID_HELP_DUTCH));
    EXPECT_FALSE(Checked(ID_HELP_FRENCH));
}

TEST_F(HelpLanguageTest, ChoosingTheActiveLanguageDoesNothing)
{
    WriteFile(m_help, "fr");
    StartWith("FR");
    // The whole file is compared, so that even rewriting it with the same language in another form
    // would show.
    std::string before = ReadFile(m_ini);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_HELP_FRENCH));
    EXPECT_EQ(ReadFile(m_help), "fr");
    EXPECT_FALSE(fs::exists(At("FR.HLP")));
    EXPECT_EQ(ReadFile(m_ini), before);
}

TEST_F(HelpLanguageTest, MissingNewFileLeavesNoHelpFileAndSwitchingBackRestoresIt)
{
    WriteFile(m_help, "fr");
    StartWith("FR");
    // The French file is put away before the Dutch one is found to be missing, so no active help
    // file remains. LANG stays FR, though 2 is now the language in memory.
    Frame()->ChangeHelpLanguage(2);
    EXPECT_FALSE(fs::exists(m_help));
    EXPECT_EQ(ReadFile(At("FR.HLP")), "fr");
    EXPECT_EQ(Lang(), "FR");
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
    EXPECT_TRUE(Checked(ID_HELP_DUTCH));

    // There is no active file to put away this time. That does not stop the French file from
    // coming back.
    Frame()->ChangeHelpLanguage(1);
    EXPECT_EQ(ReadFile(m_help), "fr");
    EXPECT_FALSE(fs::exists(At("FR.HLP")));
    EXPECT_EQ(Lang(), "FR");
    EXPECT_EQ(m_app->m_nHelpLanguage, 1);
}

TEST_F(HelpLanguageTest, TakenOldNameIsNeverOverwritten)
{
    WriteFile(m_help, "fr");
    WriteFile(At("FR.HLP"), "other");
    WriteFile(At("NL.HLP"), "nl");
    StartWith("FR");
    Frame()->ChangeHelpLanguage(2);
    EXPECT_EQ(ReadFile(At("FR.HLP")), "other"); // the existing file is intact
    EXPECT_EQ(ReadFile(m_help), "fr"); // the help file stayed in place
    EXPECT_EQ(ReadFile(At("NL.HLP")), "nl"); // so the new one could not come in
    EXPECT_EQ(Lang(), "FR");
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
    EXPECT_TRUE(Checked(ID_HELP_DUTCH));
}

TEST_F(HelpLanguageTest, NamesLeavingTheHelpFolderCountAsFailedRenames)
{
    fs::create_directory(m_dir / "sub");
    WriteFile(m_help, "fr");
    WriteFile(At("sub/NL.HLP"), "nl");
    WriteFile(At("EN.HLP"), "en");
    StartWith("FR", "sub/NL.HLP", At("EN.HLP")); // a relative path and an absolute one
    // sub/NL.HLP exists but is refused because its name has a folder part. The French file has a
    // plain name and is still moved away.
    Frame()->ChangeHelpLanguage(2);
    EXPECT_EQ(ReadFile(At("FR.HLP")), "fr");
    EXPECT_FALSE(fs::exists(m_help));
    EXPECT_EQ(ReadFile(At("sub/NL.HLP")), "nl");
    EXPECT_EQ(Lang(), "FR");

    // An absolute path is refused even though it points into the help folder itself.
    Frame()->ChangeHelpLanguage(3);
    EXPECT_EQ(ReadFile(At("EN.HLP")), "en");
    EXPECT_FALSE(fs::exists(m_help));
    EXPECT_EQ(Lang(), "FR");
    EXPECT_EQ(m_app->m_nHelpLanguage, 3);
}

TEST(HelpFileNames, JoinedToTheFolderOrRefused)
{
    struct Case {
        const char* folder;
        const char* name;
        bool ok;
        const char* path;
    } cases[] = {
        {"/opt/zkt/", "FR.HLP", true, "/opt/zkt/FR.HLP"},
        {"", "FR.HLP", true, "FR.HLP"}, // no folder: the name as it stands
        {"/opt/zkt/", "", false, ""},
        {"/opt/zkt/", "/etc/passwd", false, ""},
        {"/opt/zkt/", "../FR.HLP", false, ""},
        {"/opt/zkt/", "..", false, ""},
        {"/opt/zkt/", "a/b.HLP", false, ""},
        {"/opt/zkt/", "C:\\HELP\\FR.HLP", false, ""},
        {"/opt/zkt/", "fr..HLP", true, "/opt/zkt/fr..HLP"},
    };
    for (const Case& c : cases) {
        std::string path;
        // The path starts empty and must still be empty after a refusal. Two dots inside a name
        // are fine, as in fr..HLP, while a name with a slash or backslash, or ".." alone, is
        // refused.
        EXPECT_EQ(klr::HelpFileInFolder(c.folder, c.name, path), c.ok) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
    }
}

TEST_F(HelpLanguageTest, HelpCommandsSayWhenNoHelpFileIsInstalled)
{
    StartWith("EN");
    EXPECT_TRUE(Frame()->DispatchCommand(ID_HELP_INDEX));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "No help file is installed.");
}

TEST_F(HelpLanguageTest, AHelpFileTheDesktopCannotOpenIsNamedWithItsPath)
{
    WriteFile(m_help, "help");
    StartWith("EN");
    // No program on the search path opens files.
    fs::create_directory(m_dir / "nothing");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (m_dir / "nothing").c_str(), 1);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_HELP_INDEX));
    // Put back before the assertions, since a failing ASSERT leaves the test at once and would
    // skip it.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The help file " + m_help + " could not be opened.");
}

} // namespace
