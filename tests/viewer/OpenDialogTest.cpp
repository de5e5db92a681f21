// The report-open dialog: its filters, the description of the selected
// file, and File Open through it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Commands.h"
#include "DornickDoc16.h"
#include "KLROpenDlg.h"
#include "MultiDocTemplate.h"
#include "ReportWait.h"
#include "RichReport.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;
namespace fs = std::filesystem;

// Drives the report-open dialog in two ways: built directly, with its widgets and handlers used
// one by one, and through File Open, where a timer acts on the modal dialog while the command
// waits for it. Reports are written with a generation number, and Title gives the description
// expected for one, so the number at its end tells which file a description came from. The text is
// Latin-1, hence the fromLatin1 conversions wherever it is compared with a label. The last tests
// cover File New and the building of the filter string, which need no report.
std::string Title(WORD generation)
{
    return "Rapport de contr\xF4le " + std::to_string(generation);
}

class OpenDialogTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        // Retries do not wait during these tests; TearDown puts the previous function back.
        m_previousWait = klr::SetRetryWait([](int) {});
    }
    void TearDown() override
    {
        klr::SetRetryWait(m_previousWait);
        ViewerFixture::TearDown();
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void WriteReport(const std::string& path, WORD generation) const
    {
        // The title follows from the generation alone, so two reports of one generation cannot be
        // told apart by their description.
        klrtest::RichReportOptions options;
        options.generation = generation;
        options.pages = 1;
        klrtest::WriteRichReport(path, options);
    }
    // Runs action on the report-open dialog once it shows (modal). An
    // action that leaves the dialog open fails the test and the dialog is
    // cancelled, so that the test goes on.
    void WhenDialogShows(std::function<void(CKLROpenDlg*)> action)
    {
        // Arm this before the call that opens the dialog, which does not return until the dialog
        // ends. The frame owns the timer, so the timer goes with it even if no dialog appears.
        auto* timer = new QTimer(Frame());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            if (auto* dlg = dynamic_cast<CKLROpenDlg*>(QApplication::activeModalWidget())) {
                // Stopped first, because action may run events and a second tick would act on the
                // dialog again. Deletion is deferred since this runs in the timer's own signal.
                timer->stop();
                timer->deleteLater();
                action(dlg);
                // The dialog can still be used after accept or reject: the call that runs it
                // cannot return before this slot does.
                if (dlg->isVisible()) {
                    ADD_FAILURE() << "the dialog is still open";
                    static_cast<QDialog*>(dlg)->reject();
                }
            }
        });
        timer->start();
    }
    // Selects the item of list whose text (without its indent) is text.
    static bool Select(QListWidget* list, const char* text)
    {
        // The first match wins. Trimming is needed for the folder list, whose items are indented,
        // and setCurrentRow makes the dialog react as it does to a reader's selection.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == QString::fromLatin1(text)) {
                list->setCurrentRow(i);
                return true;
            }
        return false;
    }
    // The names the list shows.
    static std::vector<std::string> Names(const QListWidget* list)
    {
        // The order and any indent are kept, so a comparison also checks how the list is sorted.
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->item(i)->text().toStdString());
        return names;
    }
    klr::RetryWait m_previousWait;
};

TEST_F(OpenDialogTest, DescriptionIsTheReportTitleOrNothing)
{
    // The codes 0 and 9 stand beside 1 to 4 to show that the title is read whatever the code is.
    for (WORD g : {0, 1, 2, 3, 4, 9}) {
        std::string path = Path("g" + std::to_string(g) + ".KLR");
        WriteReport(path, g);
        EXPECT_EQ(CKLROpenDlg::ReadReportDescription(path), Title(g)) << g; // any generation code
    }
    WriteFile(Path("text.txt"), "A plain text file, long enough to hold a trailer.\n");
    WriteFile(Path("empty.KLR"), "");
    // One byte and 23 letters make 24 bytes, a file that has content but no description.
    WriteFile(Path("short.KLR"), std::string("\x01") + std::string(23, 'A'));
    // No report, no content and no file give the same answer, an empty string.
    for (const char* name : {"text.txt", "empty.KLR", "short.KLR", "missing.KLR"})
        EXPECT_EQ(CKLROpenDlg::ReadReportDescription(Path(name)), "") << name;
    EXPECT_EQ(CKLROpenDlg::ReadReportDescription(""), "");

    const std::string samples = KLR_SAMPLES_DIR;
    // The expected literal is split after \xE9 because a hex escape takes every hex digit that
    // follows it: the "c" of the next part would become part of the escape.
    EXPECT_EQ(CKLROpenDlg::ReadReportDescription(samples + "/t10_report.KLR"),
              "Rapport de contr\xF4le des installations de s\xE9"
              "curit\xE9");
    EXPECT_EQ(CKLROpenDlg::ReadReportDescription(samples + "/t20_report.KLR"),
              "Inspection report of the safety installations");
}

TEST_F(OpenDialogTest, SelectingAFileShowsItsDescriptionAndFoldersChangeNothing)
{
    Start();
    WriteReport(Path("a.KLR"), 3);
    WriteFile(Path("text.KLR"), "A plain text file, long enough to hold a trailer.\n");
    fs::create_directory(m_dir / "folder");
    // This dialog is never shown. The test works on its members directly, which needs no timer.
    CKLROpenDlg dlg(AppServices(), true, nullptr, OFN_HIDEREADONLY, nullptr, nullptr);
    ASSERT_NE(dlg.m_pDescription, nullptr);
    EXPECT_EQ(dlg.m_pDescription->objectName(), QStringLiteral("1006"));
    EXPECT_EQ(dlg.m_nIDHelp, 1536u);
    // The controls of the old-style dialog.
    for (const char* id : {"1152", "1120", "1121", "1088", "1136", "1137", "1", "2"})
        EXPECT_NE(dlg.findChild<QWidget*>(QString::fromLatin1(id)), nullptr) << id;
    dlg.SetDirectory(m_dir.string());
    // The tests that work on a dialog they built call this after SetDirectory, before they read
    // the lists. Those that meet the dialog already open through File Open need SetDirectory
    // alone.
    dlg.ApplyOpenFileName();
    // isHidden tells whether the box itself was hidden. isVisible would be false for any control
    // here, as the dialog is not on screen.
    EXPECT_TRUE(dlg.m_pReadOnly->isHidden()); // OFN_HIDEREADONLY

    ASSERT_TRUE(Select(dlg.m_pFiles, "a.KLR"));
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str()));
    EXPECT_EQ(dlg.m_pFileName->text(), QStringLiteral("a.KLR"));
    ASSERT_TRUE(Select(dlg.m_pFolders, "folder"));
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str())); // a folder: unchanged
    dlg.m_pFiles->clearSelection();
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str())); // no selection: unchanged
    // Unlike a folder or an empty selection, a file that is no report does change the text: its
    // description was looked up and is empty.
    ASSERT_TRUE(Select(dlg.m_pFiles, "text.KLR"));
    EXPECT_EQ(dlg.m_pDescription->text(), QString());

    // The second constructor argument chooses the help id: true gave 1536 above, false gives
    // 28677.
    EXPECT_EQ(CKLROpenDlg(AppServices(), false, nullptr, 0, nullptr, nullptr).m_nIDHelp, 28677u);
}

TEST_F(OpenDialogTest, TheFolderListShowsThePathAndItsSubfoldersAndOpensThem)
{
    Start();
    fs::create_directories(m_dir / "reports" / "2026");
    fs::create_directory(m_dir / "reports" / "old");
    WriteReport((m_dir / "reports" / "2026" / "inner.KLR").string(), 1);
    CKLROpenDlg dlg(AppServices(), true, nullptr, OFN_HIDEREADONLY, nullptr, nullptr);
    dlg.SetDirectory((m_dir / "reports").string());
    dlg.ApplyOpenFileName();
    std::vector<std::string> shown;
    for (int i = 0; i < dlg.m_pFolders->count(); ++i)
        shown.push_back(dlg.m_pFolders->item(i)->text().trimmed().toStdString());
    // The list holds the root, one item for each part of the path, then the subfolders in order.
    // For /tmp/x/reports that is "/", "tmp", "x", "reports", "2026", "old".
    std::vector<std::string> expected {"/"};
    for (const auto& part : fs::path(m_dir / "reports").relative_path())
        expected.push_back(part.string());
    expected.push_back("2026");
    expected.push_back("old");
    EXPECT_EQ(shown, expected);
    // The current folder's item is selected; a subfolder opens on a double click.
    EXPECT_EQ(dlg.m_pFolders->currentRow(), static_cast<int>(expected.size()) - 3);
    EXPECT_EQ(dlg.m_pFolder->text().toStdString(), (m_dir / "reports").string());
    // Emitting the signal stands for the double click and needs no dialog on screen.
    emit dlg.m_pFolders->itemActivated(dlg.m_pFolders->item(static_cast<int>(expected.size()) - 2));
    EXPECT_EQ(dlg.Directory(), (m_dir / "reports" / "2026").string());
    ASSERT_EQ(dlg.m_pFiles->count(), 1);
    EXPECT_EQ(dlg.m_pFiles->item(0)->text(), QStringLiteral("inner.KLR"));
    // Enter in the folder list opens the folder and chooses no file.
    dlg.show();
    // With a valid name in the field, an Enter that reached the OK button would end the dialog
    // with this file. IsEnded below shows that it did not.
    dlg.m_pFileName->setText(QStringLiteral("inner.KLR"));
    dlg.m_pFolders->setFocus();
    ASSERT_TRUE(Select(dlg.m_pFolders, "reports"));
    QTest::keyClick(dlg.m_pFolders, Qt::Key_Return);
    EXPECT_EQ(dlg.Directory(), (m_dir / "reports").string());
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_TRUE(m_messages.empty());
    // A level of the path opens its folder.
    emit dlg.m_pFolders->itemActivated(dlg.m_pFolders->item(0));
    EXPECT_EQ(dlg.Directory(), "/");
    // A folder typed as the name opens too.
    dlg.m_pFileName->setText(QString::fromStdString((m_dir / "reports").string()));
    // OK on a folder's path moves the dialog there and leaves it open instead of returning the
    // folder as a file name.
    dlg.OnOK();
    EXPECT_EQ(dlg.Directory(), (m_dir / "reports").string());
    EXPECT_FALSE(dlg.IsEnded());
}

TEST_F(OpenDialogTest, ATypedNameShowsTheDescriptionOfTheFileOkOpens)
{
    Start();
    WriteReport(Path("a.KLR"), 3);
    WriteReport(Path("b.KLR"), 1);
    WriteFile(Path("text.KLR"), "A plain text file, long enough to hold a trailer.\n");
    CKLROpenDlg dlg(AppServices(), true, nullptr, OFN_HIDEREADONLY, nullptr, nullptr);
    dlg.SetDirectory(m_dir.string());
    dlg.ApplyOpenFileName();
    QLineEdit* edit = dlg.m_pFileName;
    ASSERT_TRUE(Select(dlg.m_pFiles, "a.KLR"));
    ASSERT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str()));

    struct Case {
        const char* typed;
        std::string description;
    } cases[] = {
        {"b.KLR", Title(1)},
        {"text.KLR", ""}, // no report
        {"missing.KLR", ""}, // no file
        {"", ""}, // no name
    };
    for (const Case& c : cases) {
        // keyClicks sends key events, so the description is looked up again as the name grows and
        // just the final text is compared. The last case types nothing and checks the state that
        // clear leaves.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(c.description.c_str())) << c.typed;
    }
    // The last case left the field empty, so the path typed here is the whole name.
    QTest::keyClicks(edit, QString::fromStdString(Path("a.KLR"))); // a full path
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str()));
}

TEST_F(OpenDialogTest, AMissingFileIsRefusedAndThePatternTypedListsItsFiles)
{
    Start();
    WriteReport(Path("a.KLR"), 1);
    WriteFile(Path("notes.txt"), "notes");
    CKLROpenDlg dlg(AppServices(), true, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Reports (*.KLR)|*.KLR|",
                    nullptr);
    dlg.SetDirectory(m_dir.string());
    dlg.ApplyOpenFileName();
    // The filter given to the constructor applies from the start: notes.txt lies in the same
    // folder and is not listed.
    EXPECT_EQ(Names(dlg.m_pFiles), std::vector<std::string> {"a.KLR"});
    dlg.m_pFileName->setText(QStringLiteral("missing.KLR"));
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded());
    // The message gives the name as typed, without the folder. Comparing the whole vector also
    // shows that it came once.
    EXPECT_EQ(
        m_messages,
        std::vector<std::string> {"missing.KLR\nFile not found.\nPlease verify the correct file name was given."});
    // A name with a wildcard is taken as a pattern and not as a file, so OFN_FILEMUSTEXIST does
    // not refuse it.
    dlg.m_pFileName->setText(QStringLiteral("*.txt"));
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(Names(dlg.m_pFiles), std::vector<std::string> {"notes.txt"});
    // Letter case does not count in the patterns.
    WriteFile(Path("lower.klr"), "x");
    // lower.klr was written after the previous listing, so finding it also shows that a pattern
    // reads the folder again.
    dlg.m_pFileName->setText(QStringLiteral("*.KLR"));
    dlg.OnOK();
    EXPECT_EQ(Names(dlg.m_pFiles), (std::vector<std::string> {"a.KLR", "lower.klr"}));
}

TEST_F(OpenDialogTest, FileOpenStartsInTheFolderOfTheLastReportOpened)
{
    fs::create_directory(m_dir / "reports");
    const std::string report = (m_dir / "reports" / "last.KLR").string();
    WriteReport(report, 1);
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(report), nullptr);
    std::string folder;
    // The folder is read while the dialog is open and compared after it has closed.
    WhenDialogShows([&](CKLROpenDlg* dlg) {
        folder = dlg->Directory();
        static_cast<QDialog*>(dlg)->reject();
    });
    std::string name;
    // Blocks until the timer's action has rejected the dialog; a cancelled dialog makes it return
    // false.
    EXPECT_FALSE(m_app->DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true));
    EXPECT_EQ(folder, (m_dir / "reports").string());
}

TEST_F(OpenDialogTest, FileOpenOffersTheReportFilterAndAllFilesAndOpensTheChoice)
{
    Start();
    WriteReport(Path("chosen.dat"), 2); // a report under another extension
    WriteFile(Path("no dot"), "a file without a dot in its name");
    QStringList filters;
    QString title;
    bool help = false;
    std::vector<std::string> reportFiles, allFiles;
    // What the dialog shows is copied into locals, and most of it is checked once the command has
    // returned.
    WhenDialogShows([&](CKLROpenDlg* dlg) {
        filters = dlg->NameFilters();
        title = dlg->windowTitle();
        help = dlg->m_pHelp != nullptr && dlg->m_pHelp->text() == QStringLiteral("&Help");
        EXPECT_TRUE(dlg->m_ofn.Flags & OFN_FILEMUSTEXIST);
        dlg->SetDirectory(m_dir.string());
        // Taken under the report filter, before the type changes. Neither file in the folder ends
        // in .KLR, so this list must be empty.
        reportFiles = Names(dlg->m_pFiles);
        // The reader picks "All Files (*.*)", which lists every file, also
        // those without a dot in their name.
        QComboBox* types = dlg->m_pTypes;
        // setCurrentIndex does not emit activated, which Qt sends for a reader's choice, so the
        // signal is emitted by hand.
        types->setCurrentIndex(1);
        emit types->activated(1);
        allFiles = Names(dlg->m_pFiles);
        EXPECT_TRUE(Select(dlg->m_pFiles, "chosen.dat"));
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_OPEN));
    EXPECT_EQ(filters,
              (QStringList {QStringLiteral("Halvoran Report Files (*.KLR)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(title, QStringLiteral("Open"));
    EXPECT_TRUE(help);
    EXPECT_TRUE(reportFiles.empty());
    EXPECT_EQ(allFiles, (std::vector<std::string> {"chosen.dat", "no dot"}));
    // The content decides the document kind, not the extension: a report of generation 2 lands in
    // the IDR_TECH16 template although its file ends in .dat.
    const auto& docs = m_app->FindTemplate(IDR_TECH16)->GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetPathName(), Path("chosen.dat"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OpenDialogTest, ANameThatIsNoUtf8IsListedAndOpensUnderItsOwnBytes)
{
    Start();
    const std::string latin1 = "contr\xF4le \xE9t\xE9.KLR"; // Latin-1 bytes
    WriteReport(Path(latin1), 4);
    std::vector<std::string> listed;
    QString shown;
    WhenDialogShows([&](CKLROpenDlg* dlg) {
        dlg->SetDirectory(m_dir.string());
        // The item's text is for display and cannot be turned back into the name. The file's own
        // bytes are kept under Qt::UserRole.
        for (int i = 0; i < dlg->m_pFiles->count(); ++i)
            listed.push_back(dlg->m_pFiles->item(i)->data(Qt::UserRole).toByteArray().toStdString());
        shown = dlg->m_pFiles->count() ? dlg->m_pFiles->item(0)->text() : QString();
        dlg->m_pFiles->setCurrentRow(0);
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_OPEN));
    EXPECT_EQ(listed, std::vector<std::string> {latin1});
    EXPECT_TRUE(shown.contains(QChar::ReplacementCharacter));
    const auto& docs = m_app->FindTemplate(IDR_TECH35)->GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    // This path could not come from the text shown, where each accented letter has become a
    // replacement character.
    EXPECT_EQ(docs[0]->GetPathName(), Path(latin1));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OpenDialogTest, CancellingFileOpenOpensNothing)
{
    Start();
    WhenDialogShows([](CKLROpenDlg* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    std::string name = "untouched";
    EXPECT_FALSE(m_app->DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true));
    // Every template is checked, since a document of any kind would mean that the cancel was
    // ignored.
    for (const auto& t : m_app->GetDocTemplates())
        EXPECT_TRUE(t->GetDocuments().empty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OpenDialogTest, FileNewOffersTheFourKindsAndLeavesNoDocument)
{
    Start({"-EN"});
    QStringList kinds;
    // WhenDialogShows looks for the report-open dialog alone, so the kind prompt gets a timer of
    // its own.
    auto* timer = new QTimer(Frame());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &kinds] {
        if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            kinds = input->comboBoxItems();
            // The prompt is accepted with the second kind and not cancelled, so the absence of a
            // document below is the result of a real choice.
            input->setTextValue(kinds.value(1));
            input->accept();
        }
    });
    timer->start();
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_NEW));
    // The spaces at the end of three names belong to the template names and are shown unchanged.
    EXPECT_EQ(kinds,
              (QStringList {QStringLiteral("Report tech 10"), QStringLiteral("Report tech 16 "),
                            QStringLiteral("Report tech 20 "), QStringLiteral("Report tech 35 ")}));
    for (const auto& t : m_app->GetDocTemplates())
        EXPECT_TRUE(t->GetDocuments().empty());
    EXPECT_TRUE(Frame()->m_wndMdiClient.subWindowList().isEmpty());
    EXPECT_TRUE(m_messages.empty());
}

TEST(OpenDialogFilters, TemplateFilterIsAppendedInTheListForm)
{
    OPENFILENAME ofn;
    std::string filter;
    CMultiDocTemplate report(IDR_TECH10, "\nDornick\nReport tech 10\nHalvoran Report Files (*.KLR)\n.KLR\n", {}, {},
                             {});
    CMultiDocTemplate noExt(IDR_TECH16, "\nDornick\nReport tech 16 \nH Report Files (*.KLR)\n\n", {}, {}, {});
    // The extension field of this template is empty, so nothing is appended, not even the filter's
    // name.
    CDornickApp::AppendFilterSuffix(filter, ofn, &noExt);
    EXPECT_EQ(filter, "");
    CDornickApp::AppendFilterSuffix(filter, ofn, &report);
    // The length is given because the string holds NULs: 29 characters and a NUL, then "*.KLR" and
    // a NUL, 36 in all. Without it the string would end at the first NUL.
    EXPECT_EQ(filter, std::string("Halvoran Report Files (*.KLR)\0*.KLR\0", 36));
    // Two calls were made but one filter was appended, and the count follows the filters.
    EXPECT_EQ(ofn.nMaxCustFilter, 1u);
}

} // namespace
