// Printing through the report views of the running program: "-p" and "-p2"
// on the command line print with the default printer and close, the Print
// command goes through the dialog, and Print Preview takes over the report
// window until it is closed.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <typeinfo>

#include "Commands.h"
#include "MultiDocTemplate.h"
#include "PageInfoObj.h"
#include "DornickView.h"
#include "PrintFixture.h"
#include "PrintingDialog.h"
#include "ReportPreviewView.h"
#include "ReportScrollView.h"
#include "SplitFrame.h"
#include "ViewPrinting.h"
#include "ViewerFixture.h"

namespace {

using namespace printtest;

// Runs the whole viewer with the printer system swapped for three hooks: a default printer, a
// dialog that answers at once and a job receiver. The tests then judge a print by the PDF files
// that arrive, by m_nDialogs and by the state of the windows.
class PrintCommandsTest : public klrtest::ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        m_out = (m_dir / "out.pdf").string();
        klr::PrinterSystem sys;
        // The driver is "CUPS" and not klr::kPdfDriver, which PrintFixture uses for a print
        // straight to a file; the tests here need jobs that go through submitJob.
        sys.defaultPrinter = [this](klr::PrinterHandles& h) {
            h.hDevNames = std::make_shared<klr::DevNames>();
            h.hDevNames->strDriver = "CUPS";
            h.hDevNames->strDevice = "PDF";
            h.hDevNames->strOutput = m_out;
            h.hDevNames->wDefault = klr::DN_DEFAULTPRN;
            h.hDevMode = std::make_shared<klr::DevMode>();
            h.hDevMode->dmPaperSize = QPageSize::A4;
            return true;
        };
        // Accepts whatever the program proposes, unchanged. The count is how a test tells a print
        // through the dialog from one that went past it.
        sys.runDialog = [this](CPrintDialog&, unsigned*) {
            ++m_nDialogs;
            return IDOK;
        };
        // Copies the job's file to the first free name, out.pdf, then out-2.pdf and so on. A
        // failed copy returns false, which the program takes as a refused job.
        sys.submitJob = [this](const klr::PrintJobFile& job, std::string*) { return CaptureJob(job, m_out, m_jobs); };
        klr::SetPrinterSystem(sys);
    }
    void TearDown() override
    {
        // The hooks hold this, so they are dropped before the fixture goes away.
        klr::SetPrinterSystem({});
        ViewerFixture::TearDown();
    }
    // Lets closes and repaints take effect. processEvents() alone does not carry out deleteLater()
    // when no event loop is running, so the deferred deletions are sent explicitly first.
    void Settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Writes a report with one page per orientation word (1 portrait, 0 landscape) and copies it
    // into the test's own folder under the given name, which later shows up as the job title.
    std::string Report(int gen, const std::vector<int>& words, const std::string& name)
    {
        const std::string tmp = fixture::Write(MakeReport(gen, words), name);
        const std::string path = (m_dir / name).string();
        fs::copy_file(tmp, path, fs::copy_options::overwrite_existing);
        return path;
    }
    std::string Job(int n) const { return JobOutputPath(m_out, n); }
    // Null when no view is active or the active one is of another type, so callers assert on it
    // before use.
    CReportScrollView* ActiveReportView() const { return dynamic_cast<CReportScrollView*>(Frame()->GetActiveView()); }

    std::string m_out;
    int m_nDialogs = 0;
    std::vector<klr::PrintJobFile> m_jobs;
};

// Each run of equal orientation becomes a job of its own. The words {1, 0, 0} give the runs {1}
// and {0, 0}: out.pdf holds page 1, out-2.pdf holds pages 2 and 3, and there is no third job.
TEST_F(PrintCommandsTest, DashPPrintsEachPageInItsOrientationWithoutDialogThenCloses)
{
    Start({"-p", Report(1, {1, 0, 0}, "p.KLR")});
    Settle();
    EXPECT_EQ(m_nDialogs, 0);
    ASSERT_TRUE(fs::exists(Job(1)));
    ASSERT_TRUE(fs::exists(Job(2)));
    EXPECT_FALSE(fs::exists(Job(3)));
    ASSERT_EQ(PdfPages(Job(1)).size(), 1u);
    EXPECT_FALSE(PdfPages(Job(1))[0].landscape());
    ASSERT_EQ(PdfPages(Job(2)).size(), 2u);
    EXPECT_TRUE(PdfPages(Job(2))[1].landscape());
    EXPECT_EQ(PdfTitle(Job(1)), "p.KLR");
    // The main window may be destroyed already or merely hidden; both count as closed.
    EXPECT_TRUE(!m_app->m_pMainWnd || !m_app->m_pMainWnd->isVisible());
}

TEST_F(PrintCommandsTest, AnAccentedReportNameNamesItsJobAsShown)
{
    // A hex escape runs on for as long as hex digits follow. Here "t" and "." end it; a letter
    // from a to f in their place would have to start a new string literal.
    Start({"-p", Report(1, {1}, "Rapport-\xC3\xA9t\xC3\xA9.KLR")}); // UTF-8, as the system names it
    Settle();
    // The title is read with pdfinfo. Without that tool it comes back empty and the test fails
    // instead of being skipped.
    EXPECT_EQ(PdfTitle(Job(1)), "Rapport-\xC3\xA9t\xC3\xA9.KLR");
}

TEST_F(PrintCommandsTest, DashP2PrintsTwoPagesPerSheetThenCloses)
{
    Start({"-p2", Report(3, {1, 1, 1}, "p2.KLR")});
    Settle();
    EXPECT_EQ(m_nDialogs, 0);
    std::vector<PdfPage> sheets = PdfPages(Job(1));
    ASSERT_EQ(sheets.size(), 2u); // {1,2} and {3}
    // The pages are portrait, but two of them side by side need a landscape sheet.
    EXPECT_TRUE(sheets[0].landscape());
    EXPECT_FALSE(fs::exists(Job(2)));
    EXPECT_TRUE(!m_app->m_pMainWnd || !m_app->m_pMainWnd->isVisible());
}

TEST_F(PrintCommandsTest, PrintCommandOfAnOpenReportGoesThroughTheDialog)
{
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(Report(2, {1, 1}, "menu.KLR")), nullptr);
    Settle();
    ASSERT_NE(ActiveReportView(), nullptr);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT));
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(PdfPages(Job(1)).size(), 2u);
    EXPECT_TRUE(Frame()->isEnabled());
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT_TWO_PAGES));
    // Two-page printing is set on the view for the length of one print. If it stayed set, the next
    // plain print would also come out two to a sheet.
    EXPECT_EQ(ActiveReportView()->m_bTwoPagesPerSheet, 0);
    EXPECT_EQ(ActiveReportView()->m_pSheets, nullptr);
    EXPECT_EQ(PdfPages(Job(2)).size(), 1u); // the next job: both pages on one sheet
}

TEST_F(PrintCommandsTest, ProgressDialogsCancelStaysEnabledWhileTheMainWindowIsDisabled)
{
    Start();
    // Thirty pages of one orientation make a single job. With mixed orientations, the jobs of
    // earlier runs could have been sent before the cancel.
    ASSERT_NE(m_app->OpenDocumentFile(Report(1, std::vector<int>(30, 1), "cancel.KLR")), nullptr);
    Settle();
    bool sawDialog = false, frameDisabled = false, cancelEnabled = false;
    QTimer clicker;
    // DispatchCommand does not return until the print ends, so the dialog can only be observed
    // from a timer that fires while the print processes events.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<CPrintingDialog*>(w); dlg && dlg->isVisible() && !sawDialog) {
                // Set before the click, so that later ticks neither click again nor overwrite what
                // was observed the first time.
                sawDialog = true;
                frameDisabled = !Frame()->isEnabled();
                // Takes the first push button found, whatever its label; a second button in the
                // dialog would call for a more exact search.
                if (auto* cancel = dlg->findChild<QPushButton*>()) {
                    cancelEnabled = cancel->isEnabled();
                    cancel->click(); // as the user does: a disabled button would not react
                }
            }
    });
    clicker.start(0);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT));
    clicker.stop();
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(frameDisabled);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_TRUE(m_jobs.empty()); // the one job was cancelled: nothing went to the printer
    EXPECT_TRUE(Frame()->isEnabled());
}

TEST_F(PrintCommandsTest, PreviewTakesOverTheReportWindowUntilClosed)
{
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(Report(4, {1, 0, 1}, "pv.KLR")), nullptr);
    Settle();
    CReportScrollView* view = ActiveReportView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT_PREVIEW));
    Settle();
    CReportPreviewView* pv = klr::PrintingOf(view)->GetPreview();
    ASSERT_NE(pv, nullptr);
    EXPECT_NE(dynamic_cast<CReportPreviewView35*>(pv), nullptr);
    EXPECT_TRUE(pv->isVisible());
    EXPECT_FALSE(view->isVisible());
    pv->OnNextPage();
    (void)pv->grab();
    // grab() paints the preview at once, so the pane is read after page 2 has been drawn, without
    // waiting for a paint event.
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "Page 2");
    // A close request to the report window ends the preview only.
    Frame()->GetActiveFrame()->close();
    Settle();
    EXPECT_EQ(klr::PrintingOf(view)->GetPreview(), nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "Ready"); // the idle text as before
    // The report's window is still there: the close request was used up by the preview.
    EXPECT_EQ(Frame()->m_wndMdiClient.subWindowList().size(), 1);
}

TEST_F(PrintCommandsTest, PreviewLocksTheMainFramesCommandsAndKeysUntilItEnds)
{
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(Report(1, {1, 0, 1}, "lock.KLR")), nullptr);
    Settle();
    CReportScrollView* view = ActiveReportView();
    ASSERT_NE(view, nullptr);
    // True only if the command has at least one action and all of them are enabled. The empty case
    // is tested apart because all_of is true for an empty range.
    auto enabled = [this](UINT id) {
        std::vector<QAction*> actions = Frame()->ActionsFor(id);
        return !actions.empty() &&
            std::all_of(actions.begin(), actions.end(), [](QAction* a) { return a->isEnabled(); });
    };
    const UINT locked[] = {ID_WITH_OBSERVATION, ID_FILE_PRINT_TWO_PAGES, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW};
    // Checked before the preview opens, so that a disabled action found later can be put down to
    // the preview.
    for (UINT id : locked)
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT_PREVIEW));
    Settle();
    CReportPreviewView* pv = klr::PrintingOf(view)->GetPreview();
    ASSERT_NE(pv, nullptr);
    // Menu items, tool-bar buttons and their keys (a disabled action's
    // shortcut does not act) are off; a command sent anyway does nothing.
    for (UINT id : locked) {
        EXPECT_FALSE(enabled(id)) << id;
        EXPECT_FALSE(Frame()->DispatchCommand(id)) << id;
    }
    // Gives a dialog or a second preview that was merely queued the chance to appear before the
    // checks below.
    Settle();
    EXPECT_EQ(m_nDialogs, 0);
    EXPECT_EQ(klr::PrintingOf(view)->GetPreview(), pv);
    // The preview's own keys still act.
    pv->OnNextPage();
    EXPECT_EQ(pv->m_nCurrentPage, 2u);
    pv->OnPreviewClose();
    Settle();
    for (UINT id : locked)
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "Ready");
}

TEST_F(PrintCommandsTest, FileCloseAndProgramExitDuringThePreviewCloseTheReport)
{
    Start();
    ASSERT_NE(m_app->OpenDocumentFile(Report(1, {1, 1}, "fc.KLR")), nullptr);
    Settle();
    CReportScrollView* view = ActiveReportView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT_PREVIEW));
    Settle();
    ASSERT_NE(klr::PrintingOf(view)->GetPreview(), nullptr);
    // Unlike a close request to the report window, which ends the preview only, this command
    // closes the report along with its preview.
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_CLOSE));
    Settle();
    EXPECT_EQ(Frame()->m_wndMdiClient.subWindowList().size(), 0);

    ASSERT_NE(m_app->OpenDocumentFile(Report(1, {1, 1}, "exit.KLR")), nullptr);
    Settle();
    // The earlier pointer belonged to the closed report, so the view is fetched again.
    view = ActiveReportView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT_PREVIEW));
    Settle();
    ASSERT_NE(klr::PrintingOf(view)->GetPreview(), nullptr);
    Frame()->close();
    Settle();
    // Frame() is used after its close, so the frame object has to outlive both the close and the
    // settling.
    EXPECT_EQ(Frame()->m_wndMdiClient.subWindowList().size(), 0);
}

} // namespace

namespace {

using namespace printtest;

// A report of each generation opened through its template prints, orients
// its pages and previews by its generation's rules, reached through the
// view's report document alone.
class PrintEachGeneration : public klrtest::ViewerFixture { };

TEST_F(PrintEachGeneration, TheViewsPrintingFollowsItsDocumentsGeneration)
{
    struct Case {
        int gen;
        UINT nID;
        bool bWorkingWord; // orients by the working word, not the stored one
        bool bRounds;
        // A reference, because type_info cannot be copied; the objects typeid yields last until
        // the program ends.
        const std::type_info& preview;
    };
    const Case cases[] = {
        {1, IDR_TECH10, false, false, typeid(CReportPreviewView)},
        {2, IDR_TECH16, true, true, typeid(CReportPreviewView16)},
        {3, IDR_TECH20, false, false, typeid(CReportPreviewView20)},
        {4, IDR_TECH35, false, false, typeid(CReportPreviewView35)},
    };
    Start();
    for (const Case& c : cases) {
        const std::string path =
            fixture::Write(MakeReport(c.gen, {1, 1}), "generation" + std::to_string(c.gen) + ".klr");
        // Opens through the template chosen by its ID, so the generation under test does not
        // depend on how the application picks a template.
        CDocument* doc = m_app->FindTemplate(c.nID)->OpenDocumentFile(path, Frame());
        ASSERT_NE(doc, nullptr) << c.gen;
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<CReportScrollView*>(Frame()->GetActiveView());
        ASSERT_NE(view, nullptr) << c.gen;
        CReportPrintView* printing = klr::PrintingOf(view);
        EXPECT_EQ(printing->GetPrintReport(), view->GetReport()) << c.gen;
        CPageInfoObj page;
        // The two words differ on purpose, so the result shows which one was read: generation 2
        // returns the working 0, the others the stored 1.
        page.m_nOrientation = 1;
        page.m_nWorkOrientation = 0;
        EXPECT_EQ(printing->PrintOrientationWord(page), c.bWorkingWord ? 0 : 1) << c.gen;
        EXPECT_EQ(printing->RoundsPrintExtents(), c.bRounds) << c.gen;
        std::unique_ptr<CReportPreviewView> preview = printing->CreatePreviewView();
        ASSERT_NE(preview, nullptr);
        // Compares the exact dynamic type. A dynamic_cast would also accept a derived class and
        // could not tell the base preview of generation 1 from the others.
        EXPECT_EQ(typeid(*preview), c.preview) << c.gen;
        // Closed before the next case, so that the active view found there is the new report's.
        doc->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace
