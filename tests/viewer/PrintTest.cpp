// Printing reports of every generation to PDF: one job per run of pages of
// equal orientation, two pages per sheet, page ranges, the printer
// selection with the forced orientation, cancel and failures.
#include <QApplication>

#include <algorithm>

#include "FittedReport.h"
#include "QPainterDevice.h"
#include "PrintFixture.h"
#include "PrintingDialog.h"

namespace {

using namespace printtest;

// PrintFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class PrintEachGeneration : public PrintFixture, public ::testing::WithParamInterface<int> { };

TEST_P(PrintEachGeneration, OneJobPerOrientationRunNamedAfterTheTitle)
{
    TestPrintView view(GetParam(), Services());
    Load(view, MakeReport(GetParam(), {1, 0, 0, 1}), "print.klr");
    view.OnFilePrint();

    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2, 3, 4}));
    ASSERT_EQ(JobFiles(), 3);
    const std::vector<std::vector<bool>> landscape = {{false}, {true, true}, {false}};
    for (int j = 0; j < 3; ++j) {
        std::vector<PdfPage> pages = PdfPages(Job(j + 1));
        ASSERT_EQ(pages.size(), landscape[j].size()) << "job " << j + 1;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            EXPECT_EQ(pages[k].landscape(), landscape[j][k]) << "job " << j + 1 << " page " << k + 1;
            EXPECT_NEAR(std::max(pages[k].width, pages[k].height), 842, 1); // A4
        }
        EXPECT_EQ(PdfTitle(Job(j + 1)), "Control report");
    }
    // The page's text run (600..5000, -1000..-1400 twips) is inked near the
    // sheet's top left, whatever the sheet's orientation.
    for (int j = 1; j <= 3; ++j) {
        QImage img = RenderPdfPage(Job(j), 1);
        ASSERT_FALSE(img.isNull());
        const double w = img.width() / 40.0, h = img.height() / 40.0; // inches
        EXPECT_GT(InkIn(img, 0.3 / w, 0.6 / h, 3.6 / w, 1.1 / h), 5) << "job " << j;
        EXPECT_EQ(InkIn(img, 0, 2.0 / h, 1, 1), 0) << "job " << j;
    }
}

// Parameters 1 to 4 become the test name suffixes tech10, tech16, tech20 and tech35.
INSTANTIATE_TEST_SUITE_P(Generations, PrintEachGeneration, ::testing::Values(1, 2, 3, 4), [](const auto& info) {
    return "tech" + std::to_string(info.param == 1 ? 10 : info.param == 2 ? 16 : info.param == 3 ? 20 : 35);
});

TEST_F(PrintFixture, PrintToAPdfFileWritesOneFileEachPageInItsOrientation)
{
    m_bToFile = true;
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 0, 0, 1, 0}), "onefile.klr");
    view.OnFilePrint();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_jobs.empty()); // nothing for a printer
    EXPECT_EQ(JobFiles(), 1); // no out-2.pdf
    EXPECT_EQ(PdfInfoLandscape(m_out), (std::vector<bool> {false, true, true, false, true}));
    EXPECT_EQ(PdfTitle(m_out), "Control report");

    // Reverse order, and copies the file holds itself.
    fs::remove(m_out);
    m_choices.bReverse = true;
    m_choices.nCopies = 2;
    m_choices.bCollate = false;
    view.m_drawn.clear();
    view.OnFilePrint();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {5, 5, 4, 4, 3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(PdfInfoLandscape(m_out),
              (std::vector<bool> {true, true, false, false, true, true, true, true, false, false}));
}

TEST_F(PrintFixture, PrinterJobsCarryTheDialogsCopiesCollationAndOptions)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 0, 0}), "copies.klr");
    m_choices.nCopies = 3;
    m_choices.bCollate = true;
    m_options = {{"media", "A4"}};
    view.OnFilePrint();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2, 3})); // the printer makes the copies
    ASSERT_EQ(m_jobs.size(), 2u); // one job per orientation run
    for (const klr::PrintJobFile& job : m_jobs) {
        EXPECT_EQ(job.nCopies, 3);
        EXPECT_TRUE(job.bCollate);
        EXPECT_EQ(job.strTitle, "Control report");
        const klr::PrinterOptions options = klr::JobOptions(job);
        for (const std::pair<std::string, std::string>& want :
             {std::pair<std::string, std::string> {"copies", "3"}, {"collate", "true"}, {"media", "A4"}})
            EXPECT_NE(std::find(options.begin(), options.end(), want), options.end()) << want.first;
        // The job's temporary file is gone once handed over.
        EXPECT_FALSE(fs::exists(job.strFile));
    }
    EXPECT_EQ(PdfPages(Job(1)).size(), 1u);
    EXPECT_EQ(PdfPages(Job(2)).size(), 2u);
}

TEST_F(PrintFixture, PageListPageSetAndOrderChosenInTheDialogArePrinted)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1, 0, 0, 1, 1, 1}), "list.klr");
    struct Case {
        klr::PrintChoices choices;
        std::vector<int> drawn;
    };
    std::vector<Case> cases(3);
    cases[0].choices.pageList = {{1, 2}, {6, 6}};
    cases[0].drawn = {1, 2, 6};
    cases[1].choices.pageSet = klr::PageSet::Even;
    cases[1].drawn = {2, 4, 6};
    cases[2].choices.pageSet = klr::PageSet::Odd;
    cases[2].choices.bReverse = true;
    cases[2].drawn = {7, 5, 3, 1};
    for (const Case& c : cases) {
        m_choices = c.choices;
        view.m_drawn.clear();
        view.OnFilePrint();
        EXPECT_EQ(view.m_drawn, c.drawn);
    }
    // The page set over the sheets of two-pages printing, stacked (the
    // report has landscape pages): {1} {2} {3,4} {5} {6} {7}.
    m_choices = {};
    m_choices.pageSet = klr::PageSet::Even;
    view.m_drawn.clear();
    view.OnPrintTwoPages();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {2, 5, 7}));
}

TEST_F(PrintFixture, NoPageOfAStackedTwoPagesPrintOverlapsAnother)
{
    // Reports with landscape pages: portrait sheets, pages one above the
    // other.
    for (const std::vector<int>& words :
         {std::vector<int> {1, 1, 0, 0, 0, 1, 1}, std::vector<int> {0, 0, 0, 0, 1}, std::vector<int> {1, 1, 1, 0, 0}}) {
        TestPrintView view(1, Services());
        Load(view, MakeReport(1, words), "overlap.klr");
        int pairs = 0;
        view.m_onDraw = [&](int) {
            const std::vector<RECT>& r = view.m_lastSheetPageRects;
            if (r.size() != 2)
                return;
            ++pairs;
            const bool apart = r[0].right <= r[1].left || r[1].right <= r[0].left || r[0].bottom <= r[1].top ||
                r[1].bottom <= r[0].top;
            EXPECT_TRUE(apart) << "pages " << view.m_drawn.size() - 1 << " and " << view.m_drawn.size() << ": ("
                               << r[0].left << "," << r[0].top << "," << r[0].right << "," << r[0].bottom << ") ("
                               << r[1].left << "," << r[1].top << "," << r[1].right << "," << r[1].bottom << ")";
        };
        view.OnPrintTwoPages();
        EXPECT_GT(pairs, 0);
        EXPECT_EQ(view.m_drawn.size(), words.size());
    }
}

// Runs of blanks and line ends become one blank.
std::string Squeezed(const std::string& s)
{
    std::string out;
    for (char c : s) {
        // Form feeds count as blanks too, since pdftotext puts one after each page. Blanks at the
        // start are dropped, while a run at the end leaves one blank.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

TEST_F(PrintFixture, PrintedPdfGivesTheWordsOfFittedRunsBack)
{
    m_bToFile = true;
    const int levels[6] = {7, 0, 0, 0, 0, 0};
    for (int gen = 1; gen <= 4; ++gen) {
        TestPrintView view(gen, Services());
        klrtest::FittedReport made;
        const std::string path = (m_dir / ("fitted" + std::to_string(gen) + ".klr")).string();
        klrtest::WriteFittedReport(path, static_cast<WORD>(gen), &made);
        view.m_rep->Load(path);
        ASSERT_TRUE(view.m_rep->m_pDoc) << gen;
        // Every body run shows with its level chosen.
        if (gen == 2)
            static_cast<CKlRepObj16&>(*view.m_rep).ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, levels);
        else if (gen == 3)
            static_cast<CKlRepObj20&>(*view.m_rep).ApplyFilter(0, 0, 0, 0, 0, 0, 0, levels, 0, -1);
        else
            view.m_rep->ApplyFilter(0, 0, 0, 0, levels, -1);
        std::copy(std::begin(levels), std::end(levels), view.m_filter.m_nLevelFilter);
        for (const bool twoPages : {false, true}) {
            fs::remove(m_out);
            if (twoPages)
                view.OnPrintTwoPages();
            else
                view.OnFilePrint();
            const std::string text = Squeezed(CommandOutput("pdftotext -enc UTF-8 '" + m_out + "' -"));
            ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) gave nothing";
            for (const klrtest::FittedRun& r : made.runs) {
                if (r.page == 0)
                    continue; // the page-header block is not part of the page drawing
                const std::string words =
                    Squeezed(klr::Cp1252ToQString(r.run.text.data(), static_cast<int>(r.run.text.size()))
                                 .toUtf8()
                                 .toStdString());
                EXPECT_NE(text.find(words), std::string::npos)
                    << "tech gen " << gen << (twoPages ? ", two pages" : "") << ": \"" << words << "\" not in:\n"
                    << text;
            }
        }
    }
}

TEST_F(PrintFixture, FirstPageOfTheOtherOrientationSendsNothingForTheEmptyFirstJob)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {0, 1}), "firstland.klr");
    view.OnFilePrint();
    ASSERT_EQ(JobFiles(), 2);
    ASSERT_EQ(PdfPages(Job(1)).size(), 1u);
    EXPECT_TRUE(PdfPages(Job(1))[0].landscape());
    ASSERT_EQ(PdfPages(Job(2)).size(), 1u);
    EXPECT_FALSE(PdfPages(Job(2))[0].landscape());
    // The switches changed the application's settings too.
    ASSERT_TRUE(m_app->m_hDevMode);
    EXPECT_EQ(m_app->m_hDevMode->dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(PrintFixture, SquarePageHeaderForcesLandscapeIntoTheDialog)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1}), "square.klr");
    view.m_rep->m_pDoc->m_nPageWidth = view.m_rep->m_pDoc->m_nPageHeight;
    view.OnFilePrint();
    ASSERT_EQ(m_dialogOrientation.size(), 1u);
    EXPECT_EQ(m_dialogOrientation[0], DMORIENT_LANDSCAPE);
    // The portrait page itself still prints portrait.
    ASSERT_EQ(JobFiles(), 1);
    EXPECT_FALSE(PdfPages(Job(1)).at(0).landscape());
}

TEST_F(PrintFixture, PrintSetupOrientationDoesNotSurviveTheNextPrint)
{
    m_dialogHook = [](CPrintDialog& dlg, unsigned*) {
        if (!dlg.m_pd.hDevMode)
            dlg.m_pd.hDevMode = std::make_shared<klr::DevMode>();
        if (!dlg.m_pd.hDevNames)
            dlg.m_pd.hDevNames = std::make_shared<klr::DevNames>();
        dlg.m_pd.hDevMode->dmOrientation = DMORIENT_LANDSCAPE;
        return IDOK;
    };
    m_app->OnFilePrintSetup();
    ASSERT_TRUE(m_app->m_hDevMode);
    EXPECT_EQ(m_app->m_hDevMode->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(m_dialogFlags.at(0) & PD_PRINTSETUP);
    m_dialogHook = nullptr;
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1}), "setup.klr");
    view.OnFilePrint();
    ASSERT_EQ(m_dialogOrientation.size(), 1u);
    EXPECT_EQ(m_dialogOrientation[0], DMORIENT_PORTRAIT);
}

TEST_F(PrintFixture, TwoPagesStackedOnPortraitPaperWhenAnyPageIsLandscape)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1, 0, 0, 0, 1}), "two.klr");
    view.OnPrintTwoPages();
    EXPECT_EQ(view.m_bPagesStacked, 1);
    EXPECT_EQ(view.m_bTwoPagesPerSheet, 0);
    EXPECT_EQ(view.m_pSheets, nullptr);
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(JobFiles(), 1); // never switched
    // Two portrait pages never share a portrait sheet: {1}, {2}, {3,4},
    // {5}, {6}.
    std::vector<PdfPage> sheets = PdfPages(Job(1));
    ASSERT_EQ(sheets.size(), 5u);
    for (const PdfPage& s : sheets)
        EXPECT_FALSE(s.landscape());
    QImage pair = RenderPdfPage(Job(1), 3);
    // Both landscape pages' runs: the upper one near the top, the lower one
    // below the middle line.
    EXPECT_GT(InkIn(pair, 0.03, 0.02, 0.4, 0.08), 5);
    EXPECT_GT(InkIn(pair, 0.03, 0.52, 0.4, 0.58), 5);
    // A lone landscape page is framed in the upper half only: the frame's
    // bottom edge sits at the middle, nothing below it.
    QImage loneLandscape = RenderPdfPage(Job(1), 4);
    EXPECT_GT(InkIn(loneLandscape, 0.2, 0.47, 0.8, 0.53), 10);
    EXPECT_EQ(InkIn(loneLandscape, 0.0, 0.6, 1.0, 1.0), 0);
    // A lone portrait page has no frame: no ink along the sheet's edges.
    for (int sheet : {1, 2, 5}) {
        QImage lonePortrait = RenderPdfPage(Job(1), sheet);
        EXPECT_EQ(InkIn(lonePortrait, 0.0, 0.3, 0.05, 0.7), 0) << "sheet " << sheet;
        EXPECT_GT(InkIn(lonePortrait, 0.03, 0.02, 0.4, 0.08), 5) << "sheet " << sheet;
    }
}

// A picture of the built-in kind (a black field in a frame) at x, y twips
// from the page's top left, one inch square.
klrtest::Bytes InchPicture(int x, int y)
{
    klrtest::PictureRecord p;
    p.type = 9;
    p.x = static_cast<std::uint16_t>(x);
    p.y = static_cast<std::uint16_t>(y);
    p.width = p.height = p.extX = p.extY = 1440;
    return klrtest::Record(10, p.Payload());
}

class TwoPagesPictures : public PrintFixture, public ::testing::WithParamInterface<int> { };

TEST_P(TwoPagesPictures, EachPagesPictureIsPrintedInItsOwnHalfOfTheSheet)
{
    // Landscape pages 2 and 3 share a stacked sheet, each with a picture of
    // its own: page 2's 6000 twips from the left, page 3's 9000. (The body
    // ends in a paragraph record: a record within the body's last 24 bytes
    // is never read.)
    fixture::Report r = MakeReport(GetParam(), {1, 0, 0});
    r.pages[1].records.push_back(InchPicture(6000, 2000));
    r.pages[2].records.push_back(InchPicture(9000, 2000));
    r.pages[2].records.push_back(fixture::Paragraph());
    TestPrintView view(GetParam(), Services());
    Load(view, r, "stacked-pictures.klr");
    view.OnPrintTwoPages();
    ASSERT_EQ(view.m_bPagesStacked, 1);
    ASSERT_EQ(JobFiles(), 1);
    // On the portrait sheet a page is 0.707 of its size, the lower page
    // starts 12000 twips (0.504 of the sheet's height) down: page 2's
    // picture spans x 0.36..0.42, y 0.08..0.14; page 3's x 0.53..0.60 and
    // y 0.59..0.65.
    const QImage sheet = RenderPdfPage(Job(1), 2);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GT(InkIn(sheet, 0.37, 0.09, 0.41, 0.13), 10); // page 2's, upper half
    EXPECT_GT(InkIn(sheet, 0.54, 0.60, 0.59, 0.64), 10); // page 3's, lower half
    EXPECT_EQ(InkIn(sheet, 0.45, 0.03, 0.97, 0.47), 0); // nothing of page 3 above
    EXPECT_EQ(InkIn(sheet, 0.34, 0.55, 0.46, 0.70), 0); // nothing of page 2 below

    // Portrait pages side by side on a landscape sheet: both pictures 3000
    // twips from their page's left and top; the right page starts 11100
    // twips (0.466 of the sheet's width) to the right.
    fixture::Report side = MakeReport(GetParam(), {1, 1});
    for (fixture::Page& p : side.pages)
        p.records.push_back(InchPicture(3000, 3000));
    side.pages[1].records.push_back(fixture::Paragraph());
    TestPrintView sideView(GetParam(), Services());
    Load(sideView, side, "side-pictures.klr");
    fs::remove(Job(1));
    sideView.OnPrintTwoPages();
    ASSERT_EQ(sideView.m_bPagesStacked, 0);
    const QImage wide = RenderPdfPage(Job(1), 1);
    ASSERT_FALSE(wide.isNull());
    EXPECT_GT(InkIn(wide, 0.13, 0.19, 0.18, 0.25), 10); // page 1's
    EXPECT_GT(InkIn(wide, 0.60, 0.19, 0.64, 0.25), 10); // page 2's
}

INSTANTIATE_TEST_SUITE_P(Generations, TwoPagesPictures, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "tech10" : "tech16"; });

TEST_F(PrintFixture, TwoPagesSideBySideOnLandscapePaperWithoutLandscapePages)
{
    TestPrintView view(2, Services());
    Load(view, MakeReport(2, {1, 1, 1}), "side.klr");
    view.OnPrintTwoPages();
    EXPECT_EQ(view.m_bPagesStacked, 0);
    ASSERT_EQ(m_dialogOrientation.size(), 1u);
    EXPECT_EQ(m_dialogOrientation[0], DMORIENT_LANDSCAPE);
    std::vector<PdfPage> sheets = PdfPages(Job(1));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_TRUE(sheets[0].landscape());
    EXPECT_TRUE(sheets[1].landscape());
    QImage pair = RenderPdfPage(Job(1), 1);
    EXPECT_GT(InkIn(pair, 0.03, 0.04, 0.3, 0.12), 5); // left page's run
    EXPECT_GT(InkIn(pair, 0.52, 0.04, 0.75, 0.12), 5); // right page's run
    QImage lone = RenderPdfPage(Job(1), 2);
    EXPECT_GT(InkIn(lone, 0.45, 0.3, 0.55, 0.7), 10); // the left half's frame edge
    EXPECT_EQ(InkIn(lone, 0.6, 0.0, 1.0, 1.0), 0); // nothing on the right half
}

TEST_F(PrintFixture, PageRangeRunsBackwardsAndCountsSheetsInTwoPagesMode)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1, 1, 1, 1}), "range.klr");
    m_nFrom = 3;
    m_nTo = 1;
    view.OnFilePrint();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {3, 2, 1}));
    view.m_drawn.clear();
    m_nFrom = 2;
    m_nTo = 3; // sheets {3,4} and {5}
    view.OnPrintTwoPages();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {3, 4, 5}));
}

TEST_F(PrintFixture, CancelledDialogPrintsNothingAndLeavesTwoPagesMode)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1}), "cancel.klr");
    m_dialogResult = IDCANCEL;
    view.OnPrintTwoPages();
    EXPECT_EQ(view.m_bTwoPagesPerSheet, 0);
    EXPECT_TRUE(view.m_drawn.empty());
    EXPECT_EQ(JobFiles(), 0);
    // The application took the dialog's handles as the dialog left them.
    EXPECT_TRUE(m_app->m_hDevNames);
}

TEST_F(PrintFixture, PrintAndExitTakesTheDefaultPrinterWithoutADialog)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1}), "pande.klr");
    m_app->m_bPrintAndExit = true;
    view.OnFilePrint();
    EXPECT_EQ(m_nDialogs, 0);
    EXPECT_EQ(JobFiles(), 1);
}

TEST_F(PrintFixture, PrintAndExitWithoutPrinterShowsTheDialogAndItsCancelPrintsNothing)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1}), "noprinter.klr");
    m_app->m_bPrintAndExit = true;
    m_bHavePrinter = false;
    m_dialogResult = IDCANCEL;
    view.OnFilePrint();
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(JobFiles(), 0);
    m_dialogResult = IDOK;
    view.OnFilePrint();
    EXPECT_EQ(JobFiles(), 1);
}

TEST_F(PrintFixture, JobThatCannotStartSaysSoAndPrintsNothing)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1}), "nostart.klr");
    m_bToFile = true;
    m_out = (m_dir / "missing-folder" / "out.pdf").string();
    view.OnPrintTwoPages();
    EXPECT_EQ(m_messages, (std::vector<std::string> {"Could not start print job."}));
    EXPECT_TRUE(view.m_drawn.empty());
    EXPECT_EQ(view.m_bTwoPagesPerSheet, 0);
}

TEST_F(PrintFixture, CancelInTheProgressDialogStopsAtOnceAndTheNextJobRuns)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1, 1, 1}), "abort.klr");
    std::string shownTitle;
    view.m_title = "A report title longer than thirty-one characters";
    view.m_onDraw = [&](int page) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<CPrintingDialog*>(w)) {
                shownTitle = dlg->GetDlgItemText(201);
                if (page == 2)
                    dlg->OnCancel();
            }
    };
    view.OnFilePrint();
    EXPECT_EQ(shownTitle, view.m_title); // in full
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2}));
    view.m_drawn.clear();
    view.m_onDraw = nullptr;
    fs::remove_all(m_dir / "out.pdf");
    view.OnFilePrint();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2, 3, 4}));
    ASSERT_EQ(JobFiles(), 1);
    EXPECT_EQ(PdfPages(Job(1)).size(), 4u);
    EXPECT_EQ(PdfTitle(Job(1)), "A report title longer than thir"); // 31 characters
}

TEST_F(PrintFixture, ReportWithoutPagesPrintsNothing)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {}), "empty.klr");
    view.OnFilePrint();
    view.OnPrintTwoPages();
    EXPECT_TRUE(view.m_drawn.empty());
    EXPECT_EQ(JobFiles(), 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PrintFixture, PageCountBeyondThePageTablePrintsThePagesThereAre)
{
    TestPrintView view(1, Services());
    Load(view, MakeReport(1, {1, 1, 1}), "holes.klr");
    view.m_rep->m_pDoc->m_nWorkPageCount = 6; // pages 4 to 6 have no record
    view.OnFilePrint();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2, 3}));
    ASSERT_EQ(JobFiles(), 1);
    EXPECT_EQ(PdfPages(Job(1)).size(), 6u); // the missing pages are empty sheets
    view.m_drawn.clear();
    fs::remove(Job(1));
    view.OnPrintTwoPages();
    EXPECT_EQ(view.m_drawn, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(PdfPages(Job(1)).size(), 5u); // {1,2}, {3}, {4}, {5}, {6}
}

} // namespace
