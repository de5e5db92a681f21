// The report-open dialog: its filters, the description of the selected
// file, and File Open through it.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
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

std::string Title(WORD generation)
{
    return "Rapport de contr\xF4le " + std::to_string(generation);
}

class OpenDialogTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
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
        auto* timer = new QTimer(Frame());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            if (auto* dlg = dynamic_cast<CKLROpenDlg*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                action(dlg);
                if (dlg->isVisible()) {
                    ADD_FAILURE() << "the dialog is still open";
                    static_cast<QDialog*>(dlg)->reject();
                }
            }
        });
        timer->start();
    }
    // Types a file name into the dialog's name field, as a user does
    // (QFileDialog::selectFile leaves the field alone while it has the
    // focus).
    static void TypeFileName(CKLROpenDlg* dlg, const std::string& name)
    {
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(name));
    }
    klr::RetryWait m_previousWait;
};

TEST_F(OpenDialogTest, DescriptionIsTheReportTitleOrNothing)
{
    for (WORD g : {0, 1, 2, 3, 4, 9}) {
        std::string path = Path("g" + std::to_string(g) + ".KLR");
        WriteReport(path, g);
        EXPECT_EQ(CKLROpenDlg::ReadReportDescription(path), Title(g)) << g; // any generation code
    }
    WriteFile(Path("text.txt"), "A plain text file, long enough to hold a trailer.\n");
    WriteFile(Path("empty.KLR"), "");
    WriteFile(Path("short.KLR"), std::string("\x01") + std::string(23, 'A'));
    for (const char* name : {"text.txt", "empty.KLR", "short.KLR", "missing.KLR"})
        EXPECT_EQ(CKLROpenDlg::ReadReportDescription(Path(name)), "") << name;
    EXPECT_EQ(CKLROpenDlg::ReadReportDescription(""), "");

    const std::string samples = KLR_SAMPLES_DIR;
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
    CKLROpenDlg dlg(true, nullptr, OFN_HIDEREADONLY, nullptr, nullptr);
    ASSERT_NE(dlg.m_pDescription, nullptr);
    EXPECT_EQ(dlg.m_pDescription->objectName(), QStringLiteral("1006"));
    EXPECT_EQ(dlg.m_nIDHelp, 1536u);
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));

    emit dlg.currentChanged(QString::fromStdString(Path("a.KLR")));
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str()));
    emit dlg.currentChanged(QString::fromStdString((m_dir / "folder").string()));
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str())); // a folder: unchanged
    emit dlg.currentChanged(QString());
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str())); // no selection: unchanged
    emit dlg.currentChanged(QString::fromStdString(Path("text.KLR")));
    EXPECT_EQ(dlg.m_pDescription->text(), QString());

    EXPECT_EQ(CKLROpenDlg(false, nullptr, 0, nullptr, nullptr).m_nIDHelp, 28677u);
}

TEST_F(OpenDialogTest, ATypedNameShowsTheDescriptionOfTheFileOkOpens)
{
    Start();
    WriteReport(Path("a.KLR"), 3);
    WriteReport(Path("b.KLR"), 1);
    WriteFile(Path("text.KLR"), "A plain text file, long enough to hold a trailer.\n");
    CKLROpenDlg dlg(true, nullptr, OFN_HIDEREADONLY, nullptr, nullptr);
    dlg.setDirectory(QString::fromStdString(m_dir.string()));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    emit dlg.currentChanged(QString::fromStdString(Path("a.KLR")));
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
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(c.description.c_str())) << c.typed;
    }
    QTest::keyClicks(edit, QString::fromStdString(Path("a.KLR"))); // a full path
    EXPECT_EQ(dlg.m_pDescription->text(), QString::fromLatin1(Title(3).c_str()));
}

TEST_F(OpenDialogTest, FileOpenStartsInTheFolderOfTheLastReportOpened)
{
    fs::create_directory(m_dir / "reports");
    const std::string report = (m_dir / "reports" / "last.KLR").string();
    WriteReport(report, 1);
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(report), nullptr);
    QString folder;
    WhenDialogShows([&](CKLROpenDlg* dlg) {
        folder = dlg->directory().absolutePath();
        static_cast<QDialog*>(dlg)->reject();
    });
    std::string name;
    EXPECT_FALSE(m_app->DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true));
    EXPECT_EQ(folder, QString::fromStdString((m_dir / "reports").string()));
}

TEST_F(OpenDialogTest, FileOpenOffersTheReportFilterAndAllFilesAndOpensTheChoice)
{
    Start();
    WriteReport(Path("chosen.dat"), 2); // a report under another extension
    QStringList filters;
    QString title;
    bool help = false;
    WhenDialogShows([&](CKLROpenDlg* dlg) {
        filters = dlg->nameFilters();
        title = dlg->windowTitle();
        help = dlg->m_pHelp != nullptr && dlg->m_pHelp->text() == QStringLiteral("&Help");
        EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFile);
        // The reader picks "All Files (*.*)", which lists every file, also
        // those without a dot in their name.
        auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        emit types->activated(1); // as the combo box tells a choice: index, then text
        emit types->textActivated(types->itemText(1));
        auto* model = dlg->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->nameFilters(), QStringList {QStringLiteral("*")});
        dlg->setDirectory(QString::fromStdString(m_dir.string()));
        TypeFileName(dlg, "chosen.dat");
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_OPEN));
    EXPECT_EQ(filters,
              (QStringList {QStringLiteral("Halvoran Report Files (*.KLR)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(title, QStringLiteral("Open"));
    EXPECT_TRUE(help);
    const auto& docs = m_app->FindTemplate(IDR_TECH16)->GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetPathName(), Path("chosen.dat"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OpenDialogTest, CancellingFileOpenOpensNothing)
{
    Start();
    WhenDialogShows([](CKLROpenDlg* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    std::string name = "untouched";
    EXPECT_FALSE(m_app->DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true));
    for (const auto& t : m_app->GetDocTemplates())
        EXPECT_TRUE(t->GetDocuments().empty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OpenDialogTest, FileNewOffersTheFourKindsAndLeavesNoDocument)
{
    Start({"-EN"});
    QStringList kinds;
    auto* timer = new QTimer(Frame());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &kinds] {
        if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            kinds = input->comboBoxItems();
            input->setTextValue(kinds.value(1));
            input->accept();
        }
    });
    timer->start();
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_NEW));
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
    CDornickApp::AppendFilterSuffix(filter, ofn, &noExt);
    EXPECT_EQ(filter, "");
    CDornickApp::AppendFilterSuffix(filter, ofn, &report);
    EXPECT_EQ(filter, std::string("Halvoran Report Files (*.KLR)\0*.KLR\0", 36));
    EXPECT_EQ(ofn.nMaxCustFilter, 1u);
}

} // namespace
