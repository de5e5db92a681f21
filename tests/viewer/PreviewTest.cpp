// The print preview: each page in its own orientation, one or two pages,
// paging and its limits, the page text, the remembered page count, closing
// (also by a close request to the frame) and printing from the preview.
#include <QApplication>
#include <map>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "DC.h"
#include "PrintFixture.h"
#include "ReportPreviewView.h"

namespace {

using namespace printtest;

// Tests the print preview by calling its handlers and reading the state they leave. SetUp builds
// an MDI area with one subwindow and a pane in it. Open loads a report into a print view, ties the
// view to that pane and starts the preview, which takes the pane's place until it is closed. Page
// rectangles, drawn orientations and the page text are read after Paint, since drawing brings them
// up to date. The view points to a pane that the area owns, so the view must go before the area.
class PreviewTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(900, 700);
        // The bare pointers are owned through Qt: the area takes content with its subwindow, and
        // content is the parent of the pane.
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        m_viewWidget = new QWidget(content);
        column->addWidget(m_viewWidget);
        m_sub = m_area->addSubWindow(content);
        m_sub->resize(800, 600);
        // The tests ask isVisible of the pane and the preview, which is true only while their
        // parents are shown too.
        m_area->show();
        m_sub->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_view.reset();
        m_area.reset();
        QApplication::processEvents();
        PrintFixture::TearDown();
    }
    // A view of generation gen over pages with these words, its preview open.
    CReportPreviewView* Open(int gen, const std::vector<int>& words, int previewPages)
    {
        // Each entry of words makes one page: 1 gives a portrait page, 0 a landscape one. A second
        // call replaces the view, so the tests close the first preview before it.
        m_view = std::make_unique<TestPrintView>(gen, Services());
        m_view->m_rep->Load(fixture::Write(MakeReport(gen, words), "preview.klr"));
        m_view->m_pWindow = m_viewWidget;
        // Must be set before the preview starts, which takes its page count from here.
        m_app->m_nNumPreviewPages = previewPages;
        m_view->OnFilePrintPreview();
        QApplication::processEvents();
        // Null when the preview ended at once, as after a cancelled printer setup, so callers
        // check it first.
        return m_view->GetPreview();
    }
    // Paints the preview now.
    QImage Paint(CReportPreviewView* pv)
    {
        // The records are emptied so that they hold just the pages of this one paint.
        pv->m_drawnOrientations.clear();
        if (m_view)
            m_view->m_drawn.clear();
        // grab draws at once, without waiting for a paint event.
        return pv->grab().toImage();
    }
    static bool Tall(const RECT& r) { return r.bottom - r.top > r.right - r.left; }
    static bool Enabled(CReportPreviewView* pv, UINT id) { return pv->Button(id)->isEnabled(); }

    std::unique_ptr<QMdiArea> m_area;
    QMdiSubWindow* m_sub = nullptr;
    QWidget* m_viewWidget = nullptr;
    std::unique_ptr<TestPrintView> m_view;
};

class PreviewEachGeneration : public PreviewTest, public ::testing::WithParamInterface<int> { };

TEST_P(PreviewEachGeneration, TwoPagesOfDifferentOrientationShowInTheirOwnShapes)
{
    CReportPreviewView* pv = Open(GetParam(), {1, 0, 1}, 2);
    ASSERT_NE(pv, nullptr);
    EXPECT_TRUE(pv->isVisible());
    EXPECT_FALSE(m_viewWidget->isVisible()); // the frame's pane is hidden
    EXPECT_EQ(pv->m_nPages, 2u);
    EXPECT_EQ(pv->m_nCurrentPage, 1u);
    QImage shot = Paint(pv);
    EXPECT_EQ(pv->m_drawnOrientations, (std::vector<int> {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}));
    // Each page's run is inked near its outline's top left, in white paper.
    for (const PAGE_INFO& p : pv->m_pageInfoArray) {
        const RECT& r = p.rectScreen;
        const double w = r.right - r.left, h = r.bottom - r.top;
        // Cutting the page out lets InkIn work with fractions of the page, so the same limits hold
        // for a tall and a wide one.
        const QImage page = shot.copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
        EXPECT_GT(InkIn(page, 0.02, 0.02, 0.6, 0.2), 3) << w << "x" << h;
        EXPECT_EQ(InkIn(page, 0.1, 0.4, 0.9, 0.9), 0);
    }
    EXPECT_TRUE(Tall(pv->m_pageInfoArray[0].rectScreen));
    EXPECT_FALSE(Tall(pv->m_pageInfoArray[1].rectScreen));
    EXPECT_GT(pv->m_pageInfoArray[1].rectScreen.left, pv->m_pageInfoArray[0].rectScreen.right);
    EXPECT_EQ(pv->m_strPageNumber, "Pages 1-2");
    // The pages drawn are the report's, through the print view.
    EXPECT_EQ(m_view->m_drawn, (std::vector<int> {1, 2}));

    // Next moves by one page even when two are shown: 1-2 becomes 2-3, and the landscape page
    // passes from the right place to the left.
    pv->OnNextPage();
    Paint(pv);
    EXPECT_EQ(pv->m_drawnOrientations, (std::vector<int> {DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT}));
    EXPECT_FALSE(Tall(pv->m_pageInfoArray[0].rectScreen));
    EXPECT_TRUE(Tall(pv->m_pageInfoArray[1].rectScreen));
    EXPECT_EQ(pv->m_strPageNumber, "Pages 2-3");
}

INSTANTIATE_TEST_SUITE_P(Generations, PreviewEachGeneration, ::testing::Values(1, 2, 3, 4));

TEST_F(PreviewTest, PagingStopsAtTheEndsAndShowsThePageText)
{
    CReportPreviewView* pv = Open(1, {1, 1, 1, 1, 1, 1}, 1);
    ASSERT_NE(pv, nullptr);
    EXPECT_FALSE(Enabled(pv, AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(Enabled(pv, AFX_ID_PREVIEW_NEXT));
    // The button names the mode it switches to, not the one in use.
    EXPECT_EQ(pv->Button(AFX_ID_PREVIEW_NUMPAGE)->text(), "&Two Page");
    for (int i = 0; i < 4; ++i)
        pv->OnNextPage();
    Paint(pv);
    EXPECT_EQ(pv->m_nCurrentPage, 5u);
    EXPECT_EQ(pv->m_strPageNumber, "Page 5");
    // The switch keeps the current page: 5 stays on the left and 6 joins it.
    pv->OnNumPageChange();
    Paint(pv);
    EXPECT_EQ(pv->m_strPageNumber, "Pages 5-6");
    EXPECT_EQ(pv->Button(AFX_ID_PREVIEW_NUMPAGE)->text(), "&One Page");
    // Page 6 is shown as the right-hand page: Next is disabled.
    EXPECT_FALSE(Enabled(pv, AFX_ID_PREVIEW_NEXT));
    EXPECT_TRUE(Enabled(pv, AFX_ID_PREVIEW_PREV));
    // The handler is called although its button is disabled, so it must keep the limit itself.
    pv->OnNextPage(); // clamped to the last page: one page beyond it is empty
    Paint(pv);
    EXPECT_EQ(pv->m_nCurrentPage, 6u);
    // Five steps lead from page 6 to page 1; the other five must change nothing.
    for (int i = 0; i < 10; ++i)
        pv->OnPrevPage();
    EXPECT_EQ(pv->m_nCurrentPage, 1u);
    EXPECT_FALSE(Enabled(pv, AFX_ID_PREVIEW_PREV));
}

TEST_F(PreviewTest, PageCountToggleIsRememberedThroughTheIniFile)
{
    const std::string ini = (m_dir / "klrviewer.INI").string();
    // Keeps the settings in the test's folder, where the saved text can be read back.
    m_app->m_strIniPath = ini;
    CReportPreviewView* pv = Open(1, {1, 1, 1}, 1);
    ASSERT_NE(pv, nullptr);
    pv->OnNumPageChange();
    EXPECT_EQ(m_app->m_nNumPreviewPages, 2);
    pv->OnPreviewClose();
    QApplication::processEvents();
    m_app->SaveStdProfileSettings();
    EXPECT_NE(ReadAll(ini).find("PreviewPages=2"), std::string::npos);

    // The next preview opens with two pages.
    pv = Open(1, {1, 1, 1}, m_app->m_nNumPreviewPages);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->m_nPages, 2u);
    pv->OnPreviewClose();
    QApplication::processEvents();
}

TEST_F(PreviewTest, StoredPageCountsOutsideOneAndTwoAreClamped)
{
    CReportPreviewView* pv = Open(1, {1, 1, 1}, 0);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->m_nPages, 1u);
    pv->OnPreviewClose();
    QApplication::processEvents();
    // A count that is too high becomes 2 and one that is too low becomes 1; they do not share one
    // default.
    pv = Open(1, {1, 1, 1}, 7);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->m_nPages, 2u);
}

TEST_F(PreviewTest, OpensAtPageOneAndClosingGivesTheFrameBack)
{
    CReportPreviewView* pv = Open(1, {1, 0}, 1);
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->m_nCurrentPage, 1u);
    m_view->m_bTwoPagesPerSheet = 1; // OnEndPrinting clears it
    pv->OnPreviewClose();
    QApplication::processEvents();
    EXPECT_EQ(m_view->GetPreview(), nullptr);
    EXPECT_TRUE(m_viewWidget->isVisible());
    EXPECT_EQ(m_view->m_bTwoPagesPerSheet, 0);
    EXPECT_EQ(JobFiles(), 0); // a preview prints nothing
    EXPECT_EQ(m_nDialogs, 0); // and takes the default printer silently
}

TEST_F(PreviewTest, CloseRequestToTheFrameEndsThePreviewAndKeepsTheFrame)
{
    CReportPreviewView* pv = Open(1, {1, 1}, 1);
    ASSERT_NE(pv, nullptr);
    // The close request is used up by the preview: the subwindow stays and its pane comes back.
    m_sub->close();
    QApplication::processEvents();
    EXPECT_EQ(m_view->GetPreview(), nullptr);
    EXPECT_TRUE(m_sub->isVisible());
    EXPECT_TRUE(m_viewWidget->isVisible());
}

TEST_F(PreviewTest, NoPrinterAndCancelledSetupClosesAtOnceWithoutMessage)
{
    // Both must be set before Open, because the printer is looked for while the preview starts.
    m_bHavePrinter = false;
    m_dialogResult = IDCANCEL;
    CReportPreviewView* pv = Open(1, {1, 1}, 1);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(m_nDialogs, 1);
    ASSERT_EQ(m_dialogFlags.size(), 1u);
    // The one dialog shown was the printer setup, not the print dialog.
    EXPECT_TRUE(m_dialogFlags[0] & PD_PRINTSETUP);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_viewWidget->isVisible());
}

TEST_F(PreviewTest, ZoomInAndOutChangeTheScaleOfOnePage)
{
    CReportPreviewView* pv = Open(1, {1, 1, 1}, 2);
    ASSERT_NE(pv, nullptr);
    Paint(pv);
    // Copied, because the next paint changes the page's entry.
    const RECT out = pv->m_pageInfoArray[0].rectScreen;
    pv->OnZoomIn();
    Paint(pv);
    EXPECT_EQ(pv->m_nPages, 1u);
    EXPECT_EQ(pv->m_nZoomState, 1u);
    EXPECT_GT(pv->m_pageInfoArray[0].rectScreen.bottom - pv->m_pageInfoArray[0].rectScreen.top, out.bottom - out.top);
    EXPECT_FALSE(Enabled(pv, AFX_ID_PREVIEW_NUMPAGE));
    // This second step reaches the largest scale, where zooming in is disabled. Two steps out are
    // then needed to return.
    pv->OnZoomIn();
    EXPECT_FALSE(Enabled(pv, AFX_ID_PREVIEW_ZOOMIN));
    pv->OnZoomOut();
    pv->OnZoomOut();
    Paint(pv);
    EXPECT_EQ(pv->m_nZoomState, 0u);
    EXPECT_EQ(pv->m_nPages, 2u); // the zoomed-out page count comes back
    EXPECT_FALSE(Enabled(pv, AFX_ID_PREVIEW_ZOOMOUT));
}

TEST_F(PreviewTest, PrintFromThePreviewClosesItAndPrintsOnePagePerSheetWithTheDialog)
{
    CReportPreviewView* pv = Open(1, {1, 0}, 1);
    ASSERT_NE(pv, nullptr);
    // The preview opened without a dialog, so the one counted below belongs to the printing that
    // follows its closing.
    pv->OnPreviewPrint();
    QApplication::processEvents();
    EXPECT_EQ(m_view->GetPreview(), nullptr);
    EXPECT_EQ(m_nDialogs, 1);
    ASSERT_EQ(JobFiles(), 2); // one page per sheet, each in its orientation
    EXPECT_FALSE(PdfPages(Job(1)).at(0).landscape());
    EXPECT_TRUE(PdfPages(Job(2)).at(0).landscape());
}

TEST_F(PreviewTest, ScrollBarPagesByATenthOfTheRangeRoundedUp)
{
    CReportPreviewView* pv = Open(1, std::vector<int>(25, 1), 1);
    // Round brackets matter: they make 25 entries of 1, while braces would make the two entries 25
    // and 1.
    ASSERT_NE(pv, nullptr);
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : pv->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 25);
    // Adding 9 before the division rounds up: 24 / 10 would give 2, 33 / 10 gives 3, and page 1
    // becomes page 4.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd); // (25 - 1 + 9) / 10 = 3
    EXPECT_EQ(pv->m_nCurrentPage, 4u);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(pv->m_nCurrentPage, 5u);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(pv->m_nCurrentPage, 25u);
    // The bar also follows a page change that did not start from it.
    pv->OnPrevPage();
    EXPECT_EQ(bar->value(), 24);
}

TEST_F(PreviewTest, PageDownAndPageUpKeysPageByOnePage)
{
    CReportPreviewView* pv = Open(1, {1, 1, 1}, 1);
    ASSERT_NE(pv, nullptr);
    // The preview's keys (Esc, Page Down, Page Up) are shortcuts of its pane.
    std::map<int, QShortcut*> keys;
    for (QShortcut* sc : pv->parentWidget()->findChildren<QShortcut*>())
        keys[sc->key()[0].key()] = sc;
    // The lookups below rely on this: the map would add a null pointer for a key that is missing.
    ASSERT_EQ(keys.size(), 3u);
    // Emitting the signal runs the shortcut's action without needing keyboard focus.
    emit keys[Qt::Key_PageDown]->activated();
    EXPECT_EQ(pv->m_nCurrentPage, 2u);
    emit keys[Qt::Key_PageDown]->activated();
    emit keys[Qt::Key_PageDown]->activated(); // disabled on the last page
    EXPECT_EQ(pv->m_nCurrentPage, 3u);
    emit keys[Qt::Key_PageUp]->activated();
    EXPECT_EQ(pv->m_nCurrentPage, 2u);
    emit keys[Qt::Key_Escape]->activated();
    QApplication::processEvents();
    EXPECT_EQ(m_view->GetPreview(), nullptr);
}

TEST_F(PreviewTest, ClicksOnAPageCycleTheZoomAndBesideItDoNothing)
{
    CReportPreviewView* pv = Open(1, {1, 1}, 1);
    ASSERT_NE(pv, nullptr);
    Paint(pv);
    // A press without a release is enough, as the zoom acts on the press. sendEvent delivers it
    // before returning.
    auto click = [pv](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, pv->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pv, &press);
    };
    click(QPoint(2, 2)); // beside the page
    EXPECT_EQ(pv->m_nZoomState, 0u);
    const RECT r = pv->m_pageInfoArray[0].rectScreen;
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    click(centre);
    EXPECT_EQ(pv->m_nZoomState, 1u);
    // The enlarged rectangle is known after painting.
    Paint(pv);
    const RECT middle = pv->m_pageInfoArray[0].rectScreen;
    EXPECT_GT(middle.bottom - middle.top, r.bottom - r.top);
    click(QPoint(pv->width() / 2, pv->height() / 2));
    EXPECT_EQ(pv->m_nZoomState, 2u);
    // The third click closes the cycle: 0, 1, 2 and back to 0.
    click(QPoint(pv->width() / 2, pv->height() / 2));
    EXPECT_EQ(pv->m_nZoomState, 0u);
}

TEST_F(PreviewTest, EachZoomStepCentresOnThePointClickedAndTheCycleGoesOn)
{
    CReportPreviewView* pv = Open(1, {1, 1, 1}, 2);
    ASSERT_NE(pv, nullptr);
    pv->resize(900, 700);
    Paint(pv);
    ASSERT_EQ(pv->m_nPages, 2u);
    auto click = [pv](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, pv->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pv, &press);
    };
    // Where a point of the paper (1:1 screen units from its corner) is now
    // shown in the window.
    auto shownAt = [pv](QPoint paper) {
        // Entry 0 is right after a zoom, when the clicked page is the one page shown. Its
        // rectangle does not include scrolling, so the scroll position is taken off.
        const RECT& r = pv->m_pageInfoArray[0].rectScreen;
        const SIZE ratio = pv->m_pageInfoArray[0].sizeScaleRatio;
        const POINT scroll = pv->ScrollPos();
        return QPoint(r.left + MulDiv(paper.x(), ratio.cx, ratio.cy) - scroll.x,
                      r.top + MulDiv(paper.y(), ratio.cx, ratio.cy) - scroll.y);
    };
    const QPoint viewCentre(pv->width() / 2, pv->height() / 2);
    // A click on the right-hand page, a little above its middle.
    const RECT right = pv->m_pageInfoArray[1].rectScreen;
    const SIZE rightRatio = pv->m_pageInfoArray[1].sizeScaleRatio;
    const QPoint at((right.left + right.right) / 2, (right.top + right.bottom) / 3);
    // The reverse of shownAt, with the two parts of the ratio swapped. At a ratio of 1 to 4, 100
    // pixels from the corner are 400 units on paper, and shownAt turns 400 back into 100.
    const QPoint paper(MulDiv(at.x() - right.left, rightRatio.cy, rightRatio.cx),
                       MulDiv(at.y() - right.top, rightRatio.cy, rightRatio.cx));
    click(at);
    Paint(pv);
    ASSERT_EQ(pv->m_nZoomState, 1u);
    EXPECT_EQ(pv->m_nCurrentPage, 2u); // the right-hand page is the one shown
    for (int step = 1; step <= 2; ++step) {
        const RECT& r = pv->m_pageInfoArray[0].rectScreen;
        const int outlineW = r.right - r.left;
        // With the whole width in view there is nothing to scroll sideways, so the page is centred
        // whatever point was clicked.
        if (outlineW + 16 <= pv->width()) {
            // The whole width fits: the page stands in the middle.
            EXPECT_NEAR((r.left + r.right) / 2 - pv->ScrollPos().x, viewCentre.x(), 12) << "step " << step;
        } else {
            EXPECT_NEAR(shownAt(paper).x(), viewCentre.x(), 12) << "step " << step;
        }
        // Centred, unless the page's edge stops the scrolling first.
        QScrollBar* vbar = nullptr;
        for (QScrollBar* b : pv->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical)
                vbar = b;
        ASSERT_NE(vbar, nullptr);
        // Strictly between its ends, the bar could scroll as far as needed, so the point must be
        // centred within 12 pixels. At an end, the point must merely be no farther from the centre
        // than the first click was, with the same allowance.
        if (vbar->value() > vbar->minimum() && vbar->value() < vbar->maximum())
            EXPECT_NEAR(shownAt(paper).y(), viewCentre.y(), 12) << "step " << step;
        else
            EXPECT_LT(std::abs(shownAt(paper).y() - viewCentre.y()), std::abs(at.y() - viewCentre.y()) + 12)
                << "step " << step << " scrolled to " << vbar->value();
        // The click at the end of the first pass leads to the second scale, which the second pass
        // checks. That pass does not click, so the state is still 2 after the loop.
        if (step == 1) {
            click(shownAt(paper)); // the same paper point, where it is shown now
            Paint(pv);
            ASSERT_EQ(pv->m_nZoomState, 2u);
        }
    }
    click(viewCentre);
    EXPECT_EQ(pv->m_nZoomState, 0u);
    // The page count from before the zoom comes back with the full view.
    EXPECT_EQ(pv->m_nPages, 2u);
}

} // namespace
