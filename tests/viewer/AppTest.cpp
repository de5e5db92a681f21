/*
 * Starts the viewer application inside the test process and checks what it takes from its INI file
 * and command line, and what it writes back. The AppStartup tests share one path: put a file at
 * m_ini if needed, Start(), look at m_app and Frame(), then Exit() and read the file again. Tests
 * of printing and opening hand Start() an application subclass that records calls instead of
 * loading reports. The plain TEST cases need no running viewer and check path rules, the find
 * history, document templates and the recent file list directly.
 */
#include <QComboBox>
#include <QLabel>

#include "Commands.h"
#include "View.h"
#include "DocTemplates.h"
#include "MultiDocTemplate.h"
#include "Profile.h"
#include "RecentFileList.h"
#include "SplitFrame.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

using AppStartup = ViewerFixture;

// Fixes the defaults that the other startup tests compare against: language 3, 1728 units per
// inch, no preview pages, 8 empty recent entries.
TEST_F(AppStartup, WithoutIniFileUsesDefaultsAndWritesFindKeysAtExit)
{
    Start();
    EXPECT_EQ(m_app->m_strIniPath, m_ini);
    EXPECT_EQ(m_app->m_strHelpFilePath, m_help);
    EXPECT_EQ(m_app->m_nHelpLanguage, 3);
    EXPECT_FALSE(m_app->m_bRealSize);
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1728);
    EXPECT_EQ(m_app->m_nNumPreviewPages, 0);
    EXPECT_TRUE(m_app->m_strRegistryKey.empty());
    ASSERT_TRUE(m_app->m_pRecentFileList);
    EXPECT_EQ(m_app->m_pRecentFileList->GetSize(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE((*m_app->m_pRecentFileList)[i].empty());
    for (const std::string& f : m_app->m_strFindHistory)
        EXPECT_TRUE(f.empty());
    // Starting must not create the file; the settings are written by Exit().
    EXPECT_FALSE(fs::exists(m_ini));

    Exit();
    std::string ini = ReadFile(m_ini);
    // All 20 find keys are written even when empty, while PreviewPages and the recent file
    // section, still at their defaults, stay out of the file.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(ini.find("FIND" + std::to_string(i) + "=\r\n"), std::string::npos) << i;
    EXPECT_EQ(ini.find("PreviewPages"), std::string::npos);
    EXPECT_EQ(ini.find("Recent File List"), std::string::npos);
}

// Mixes what a hand-edited file can hold: section and key names in either letter case, blanks
// around "=", a quoted value, and a recent list with no File2. The CRLF line ends matter, since
// the test later checks that they are kept.
const char kWindowsIni[] = "; settings of the viewer\r\n"
                           "[help]\r\n"
                           "lang=NL\r\n"
                           "FRFILE=FR.HLP\r\n"
                           "[VIEW]\r\n"
                           "Size = TRUE\r\n"
                           "[Recent File List]\r\n"
                           "File1=C:\\Reports\\first.KLR\r\n"
                           "file3=/reports/third.KLR\r\n"
                           "[settings]\r\n"
                           "PreviewPages=2\r\n"
                           "[find]\r\n"
                           "find0=total\r\n"
                           "FIND1=\"  two words \"\r\n";

TEST_F(AppStartup, ReadsAWindowsWrittenIniFile)
{
    WriteFile(m_ini, kWindowsIni);
    Start();
    EXPECT_EQ(m_app->m_nHelpLanguage, 2);
    EXPECT_TRUE(m_app->m_bRealSize);
    // Size = TRUE switches real size on and with it the units per inch, from 1728 to 1440.
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1440);
    EXPECT_EQ(m_app->m_nNumPreviewPages, 2);
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], "C:\\Reports\\first.KLR");
    // Entries keep the slot their key names: the absent File2 leaves a gap and File3 is not moved
    // up.
    EXPECT_EQ((*m_app->m_pRecentFileList)[1], "");
    EXPECT_EQ((*m_app->m_pRecentFileList)[2], "/reports/third.KLR");
    EXPECT_EQ(m_app->m_strFindHistory[0], "total");
    // The double quotes are stripped on reading and protect the blanks at both ends of the value.
    EXPECT_EQ(m_app->m_strFindHistory[1], "  two words ");
    EXPECT_EQ(m_app->m_strFindHistory[2], "");

    // The quick-find box shows the history, and the File menu the recent files.
    QComboBox* box = Frame()->m_wndToolBar.m_wndQuickFind;
    ASSERT_NE(box, nullptr);
    // Only two of the 20 history slots hold text, and the empty ones give no item.
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("total"));
    // The menu texts are refreshed by UpdateCommandUI, so it has to run before the recent file
    // action is read.
    Frame()->UpdateCommandUI();
    auto mru = Frame()->ActionsFor(ID_FILE_MRU_FILE1);
    ASSERT_FALSE(mru.empty());
    EXPECT_EQ(mru.front()->text(), QStringLiteral("&1 C:\\Reports\\first.KLR"));

    // Each addition goes to the front, so the history becomes "new text", "'q'", "total", "  two
    // words ". The value with its own single quotes tests that quoting survives a write and a
    // read.
    m_app->AddToFindHistory("'q'");
    m_app->AddToFindHistory("new text");
    m_app->m_nNumPreviewPages = 1;
    Exit();
    std::string ini = ReadFile(m_ini);
    // Other lines stay as they were; the values are rewritten in place.
    EXPECT_EQ(
        ini.rfind("; settings of the viewer\r\n[help]\r\nlang=NL\r\nFRFILE=FR.HLP\r\n[VIEW]\r\nSize = TRUE\r\n", 0),
        0u);
    EXPECT_NE(ini.find("PreviewPages=1\r\n"), std::string::npos);
    // The existing keys keep their spelling, find0 and FIND1. The value 'q' is written inside
    // double quotes, so that reading strips those and gives back the single ones.
    EXPECT_NE(ini.find("find0=new text\r\nFIND1=\"'q'\"\r\n"), std::string::npos);
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND1", "x", m_ini), "'q'");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND2", "x", m_ini), "total");
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND3", "x", m_ini), "  two words ");
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "x", m_ini), "C:\\Reports\\first.KLR");
    // The gap in the list is not written as an empty key: the lookup falls back to the default
    // "none".
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File2", "none", m_ini), "none");
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File3", "none", m_ini), "/reports/third.KLR");
    EXPECT_EQ(ini.find("\n\n"), std::string::npos); // no bare line ends added
}

// Names of sections and keys match in any letter case, but values do not: "true" is not "TRUE", so
// real size stays off and the units stay at 1728.
TEST_F(AppStartup, LowerCaseValuesCountAsAnyOtherText)
{
    WriteFile(m_ini, "[HELP]\r\nLANG=fr\r\n[VIEW]\r\nSIZE=true\r\n");
    Start();
    EXPECT_EQ(m_app->m_nHelpLanguage, 3);
    EXPECT_FALSE(m_app->m_bRealSize);
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1728);
}

// The two lists have different limits. The path of 412 characters (1 + 400 + 11) comes back whole
// and survives Exit(), while a find text of 300 is cut to its first 259.
TEST_F(AppStartup, LongRecentPathIsKeptWholeAndLongFindTextIsCut)
{
    std::string path = "/" + std::string(400, 'd') + "/report.KLR";
    std::string find(300, 'f');
    WriteFile(m_ini, "[Recent File List]\r\nFile1=" + path + "\r\n[FIND]\r\nFIND0=" + find + "\r\n");
    Start();
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], path);
    EXPECT_EQ(m_app->m_strFindHistory[0], std::string(259, 'f'));
    Exit();
    EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", nullptr, m_ini), path);
}

TEST_F(AppStartup, GarbageIniFileGivesDefaults)
{
    std::string junk;
    // 7919 is odd, so any 256 consecutive values of i give each byte value once, including NUL, CR
    // and LF.
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    // Adds near misses of INI syntax: a section without its closing bracket, keys without "=", a
    // "=" without a key, and a very long last line with no line end.
    junk += "\n[HELP\nLANG\n=\n[FIND]\n=x\nFIND0\n" + std::string(100000, 'z');
    WriteFile(m_ini, junk);
    Start();
    EXPECT_EQ(m_app->m_nHelpLanguage, 3);
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1728);
    EXPECT_TRUE(m_app->m_strFindHistory[0].empty());
    Exit();
    // The file is kept, with the settings added to it.
    std::string ini = ReadFile(m_ini);
    // The junk must still be the exact start of the file, byte for byte.
    EXPECT_EQ(ini.compare(0, junk.size(), junk), 0);
    // A result of "missing" would mean that the key was not written, or cannot be found behind the
    // junk.
    EXPECT_EQ(GetPrivateProfileString("FIND", "FIND19", "missing", m_ini), "");
}

// The help path is derived from the program path and the INI path from the help path, so each case
// runs through both steps. Only an extension of the last path part is replaced: the dot in
// "/opt/zkt.d" is left alone.
TEST(AppPaths, IniFileLiesNextToTheProgram)
{
    struct Case {
        const char* program;
        const char* help;
        const char* ini;
    } cases[] = {
        {"/opt/zkt/klrviewer", "/opt/zkt/klrviewer.HLP", "/opt/zkt/klrviewer.INI"},
        {"/opt/zkt/viewer.exe", "/opt/zkt/viewer.HLP", "/opt/zkt/viewer.INI"},
        {"/opt/zkt.d/klrviewer", "/opt/zkt.d/klrviewer.HLP", "/opt/zkt.d/klrviewer.INI"},
        // a ".HLP" in a folder name does not move the INI file out of the folder
        {"/opt/old.HLP/klrviewer", "/opt/old.HLP/klrviewer.HLP", "/opt/old.HLP/klrviewer.INI"},
    };
    for (const Case& c : cases) {
        std::string help = klr::HelpPathFromProgramPath(c.program);
        EXPECT_EQ(help, c.help);
        EXPECT_EQ(klr::IniPathFromHelpPath(help), c.ini);
    }
    EXPECT_EQ(klr::IniPathFromHelpPath("/opt/viewer.hlp"), "");
}

TEST(FindHistory, MovesEqualEntriesUpAndDropsTheOldest)
{
    CDornickApp app;
    // Adds t19 first and t0 last, so that entry i holds "t" followed by i.
    for (int i = 19; i >= 0; --i)
        app.AddToFindHistory("t" + std::to_string(i));
    ASSERT_EQ(app.m_strFindHistory[0], "t0");
    ASSERT_EQ(app.m_strFindHistory[19], "t19");

    app.AddToFindHistory("t5"); // equal to entry 5: to the front, no duplicate
    EXPECT_EQ(app.m_strFindHistory[0], "t5");
    EXPECT_EQ(app.m_strFindHistory[1], "t0");
    // Only the entries ahead of the old position move down: t0 to t4 go from 0-4 to 1-5, and t6
    // onwards stay where they were.
    EXPECT_EQ(app.m_strFindHistory[5], "t4");
    EXPECT_EQ(app.m_strFindHistory[6], "t6");
    EXPECT_EQ(app.m_strFindHistory[19], "t19");

    app.AddToFindHistory("T5"); // letter case counts: a new entry
    EXPECT_EQ(app.m_strFindHistory[0], "T5");
    EXPECT_EQ(app.m_strFindHistory[1], "t5");
    EXPECT_EQ(app.m_strFindHistory[19], "t18"); // t19 dropped

    app.AddToFindHistory("T5"); // already first: nothing changes
    EXPECT_EQ(app.m_strFindHistory[0], "T5");
    EXPECT_EQ(app.m_strFindHistory[1], "t5");
}

// The combo is rebuilt rather than extended: the item "old" is gone afterwards. Slots 0, 3 and 19
// become items 0, 1 and 2, and the Windows-1252 bytes are converted to Unicode.
TEST(FindHistory, FillsTheComboWithNonEmptyEntriesMostRecentFirst)
{
    CDornickApp app;
    app.m_strFindHistory[0] = "b";
    app.m_strFindHistory[3] = "a";
    app.m_strFindHistory[19] = "\xE9t\xE9"; // Windows-1252
    QComboBox box;
    box.addItem(QStringLiteral("old"));
    app.FillFindCombo(&box);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("b"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("a"));
    EXPECT_EQ(box.itemText(2), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
}

TEST(DocTemplates, FourGenerationsInOrder)
{
    CDornickApp app;
    const auto t = klr::MakeReportTemplates(app.Services());
    ASSERT_EQ(t.size(), 4u);
    // The trailing blanks in the last three names are part of the expected text.
    const char* newNames[4] = {"Report tech 10", "Report tech 16 ", "Report tech 20 ", "Report tech 35 "};
    const char* filters[4] = {"Halvoran Report Files (*.KLR)", "H Report Files (*.KLR)", "H Report Files (*.KLR)",
                              "H Report Files (*.KLR)"};
    for (int i = 0; i < 4; ++i) {
        // Resource ids run from 3 to 6 in the order of the generations, so a reordered template
        // list fails here.
        EXPECT_EQ(t[static_cast<std::size_t>(i)]->GetResourceId(), static_cast<UINT>(3 + i));
        std::string s;
        EXPECT_FALSE(t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::windowTitle));
        t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::docName);
        EXPECT_EQ(s, "Dornick");
        t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::fileNewName);
        EXPECT_EQ(s, newNames[i]);
        t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::filterName);
        EXPECT_EQ(s, filters[i]);
        t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::filterExt);
        EXPECT_EQ(s, ".KLR");
        t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::regFileTypeId);
        EXPECT_EQ(s, "Dornik.Document");
        t[static_cast<std::size_t>(i)]->GetDocString(s, CMultiDocTemplate::regFileTypeName);
        EXPECT_EQ(s, "Dornik Document");
    }
}

// Uses a list of 3 entries with names shortened to 30 characters. Adding a, b, c and a again gives
// a, c, b, since a repeated path moves to the front. Adding d then drops b, and Remove(0) closes
// the gap at the top.
TEST(RecentFiles, AddsRemovesAndShortensForTheMenu)
{
    CRecentFileList list(0, "Recent File List", "File%d", 3, 30);
    list.Add("/a.KLR");
    list.Add("/b.KLR");
    list.Add("/c.KLR");
    list.Add("/a.KLR");
    EXPECT_EQ(list[0], "/a.KLR");
    EXPECT_EQ(list[1], "/c.KLR");
    EXPECT_EQ(list[2], "/b.KLR");
    list.Add("/d.KLR");
    EXPECT_EQ(list[2], "/c.KLR");
    list.Remove(0);
    EXPECT_EQ(list[0], "/a.KLR");
    EXPECT_EQ(list[2], "");
    std::string text;
    EXPECT_FALSE(list.GetDisplayName(text, 2));
    EXPECT_TRUE(list.GetDisplayName(text, 0));
    EXPECT_EQ(text, "&1 /a.KLR");
    // Middle folders give way to "..." while as many trailing folders as fit are kept. This result
    // is exactly 30 characters long; at a limit of 26 "march/" has to go too, leaving 24.
    EXPECT_EQ(klr::AbbreviatePath("/home/reader/reports/2024/march/final&copy.KLR", 30),
              "/home/.../march/final&copy.KLR");
    EXPECT_EQ(klr::AbbreviatePath("/home/reader/reports/2024/march/final-copy.KLR", 26), "/home/.../final-copy.KLR");
    EXPECT_EQ(klr::AbbreviatePath("/home/reader/reports/m/final.KLR", 30), "/home/.../reports/m/final.KLR");
    // A file name that is itself over the limit is returned whole, without its folders.
    EXPECT_EQ(klr::AbbreviatePath("/x/" + std::string(40, 'n'), 30), std::string(40, 'n'));
}

// Records the paths it is asked to open and returns nullptr, so to the application every open has
// failed. Tests keep a raw pointer to it, taken before Start() receives the unique_ptr; it is
// valid only as long as m_app holds the object.
class CountingApp : public CDornickApp {
public:
    CDocument* OpenDocumentFile(const std::string& path) override
    {
        m_opened.push_back(path);
        return nullptr;
    }
    std::vector<std::string> m_opened;
};

// Opens every path in a document whose view records the commands it gets.
class PrintRecordingApp : public CDornickApp {
public:
    // Logs the two print commands in place of printing. The log belongs to the application, so it
    // must outlive the views.
    class RecordingView : public CView {
    public:
        RecordingView(QWidget* parent, std::vector<UINT>* log) : CView(parent)
        {
            for (UINT id : {UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_TWO_PAGES)})
                AddCommand(id, [log, id] { log->push_back(id); });
        }
    };
    PrintRecordingApp()
        : m_template(
              IDR_TECH10, "\nDornick\nReport tech 10\n", [] { return std::make_unique<CDocument>(); },
              [this](QWidget* parent) { return new RecordingView(parent, &m_commands); }, klr::CreateSplitFrame)
    { }
    CDocument* OpenDocumentFile(const std::string& path) override
    {
        return m_template.OpenDocumentFile(path, m_pMainWnd);
    }
    // Members are destroyed after this body, so ExitInstance still finds m_template and m_commands
    // alive. Left to the base class destructor, it would run too late for both.
    ~PrintRecordingApp() override { ExitInstance(); }
    CMultiDocTemplate m_template;
    std::vector<UINT> m_commands;
};

TEST_F(AppStartup, PrintTwoPagesOptionPrintsInTheFirstViewThenCloses)
{
    // With -p2 present the two-page command is expected, even though -p follows it; with -p alone,
    // the plain print command.
    for (auto args : {std::vector<std::string> {"-p2", "-p", "/r/a.KLR"}, {"-p", "/r/a.KLR"}}) {
        auto app = std::make_unique<PrintRecordingApp>();
        PrintRecordingApp* rec = app.get();
        Start(std::move(app), args);
        UINT expected = args[0] == "-p2" ? ID_FILE_PRINT_TWO_PAGES : ID_FILE_PRINT;
        EXPECT_EQ(rec->m_commands, std::vector<UINT> {expected});
        // The close is posted, not carried out at once, so the window is hidden only after the
        // event loop has run.
        QCoreApplication::processEvents();
        EXPECT_FALSE(Frame()->isVisible());
        // Ends this application before the next round starts another; rec dangles from here on.
        m_app.reset();
    }
}

// -EN enables File New and is not taken for a path: nothing is opened and the window stays
// visible.
TEST_F(AppStartup, CommandLineOptionsAndPrintAndClose)
{
    auto app = std::make_unique<CountingApp>();
    CountingApp* counting = app.get();
    Start(std::move(app), {"-EN"});
    EXPECT_TRUE(m_app->m_bFileNewEnabled);
    EXPECT_FALSE(m_app->m_bPrintAndExit);
    EXPECT_TRUE(counting->m_opened.empty());
    EXPECT_TRUE(Frame()->isVisible());

    Frame()->UpdateCommandUI();
    auto fileNew = Frame()->ActionsFor(ID_FILE_NEW);
    ASSERT_FALSE(fileNew.empty());
    EXPECT_TRUE(fileNew.front()->isEnabled());
}

TEST_F(AppStartup, PrintOptionWithAPathOpensAndClosesTheWindow)
{
    auto app = std::make_unique<CountingApp>();
    CountingApp* counting = app.get();
    Start(std::move(app), {"-p", "/r/\"a\".KLR"});
    ASSERT_EQ(counting->m_opened.size(), 1u);
    // The double quotes inside the argument are removed before the path is opened.
    EXPECT_EQ(counting->m_opened[0], "/r/a.KLR");
    EXPECT_TRUE(m_app->m_bPrintAndExit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame()->isVisible()); // the close posted to the main window ran
    EXPECT_EQ(m_app->ExitInstance(), 1); // no report opened: nothing printed
}

// Without a path, -p still sets m_bPrintAndExit but posts no close. The exit code is 0 here and 1
// in the test above, where a path was given and could not be opened.
TEST_F(AppStartup, PrintOptionAloneOpensNothingAndStaysOpen)
{
    auto app = std::make_unique<CountingApp>();
    CountingApp* counting = app.get();
    Start(std::move(app), {"-p"});
    EXPECT_TRUE(counting->m_opened.empty());
    EXPECT_TRUE(m_app->m_bPrintAndExit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame()->isVisible());
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Frame()->ActionsFor(ID_FILE_NEW).front()->isEnabled()); // no -EN
    EXPECT_EQ(m_app->ExitInstance(), 0); // nothing was asked to be printed
}

// Each dropped path goes through OpenDocumentFile, in the order of the drop.
TEST_F(AppStartup, DroppedFilesOpenAsReports)
{
    auto app = std::make_unique<CountingApp>();
    CountingApp* counting = app.get();
    Start(std::move(app));
    EXPECT_TRUE(Frame()->acceptDrops());
    Frame()->OnDropFiles({"/r/one.KLR", "/r/two.KLR"});
    EXPECT_EQ(counting->m_opened, (std::vector<std::string> {"/r/one.KLR", "/r/two.KLR"}));
}

TEST_F(AppStartup, AboutBoxShowsTheVersion)
{
    Start();
    CAboutDlg dlg(Frame());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Halvoran Quellmark Report"));
    // The version text is checked only after this call, both in the member and in the label that
    // shows it.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_strVersion, "Version 1.5.7 (64 bits)");
    EXPECT_EQ(dlg.m_pVersion->text(), QStringLiteral("Version 1.5.7 (64 bits)"));
    EXPECT_EQ(dlg.m_pVersion->objectName(), QStringLiteral("1016"));
}

} // namespace
