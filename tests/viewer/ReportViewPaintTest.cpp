// Painting of the report views: scale, first visible page, the page draws
// and their bands, the page pane, ink where the runs are in every
// generation, the real-size command and the focus.
#include <QImage>

#include "DC.h"

#include "ReportViewFixture.h"

namespace {

using namespace klrtest;

struct DrawCall {
    WORD number;
    short yTop, yBottom;
    int units;
    POINT origin;
};

template <class Base>
class Recording : public Base {
public:
    using Base::Base;
    short DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnits) override
    {
        calls.push_back(DrawCall {pPage->m_nWorkNumber, yTop, yBottom, nUnits, pDC->GetViewportOrg()});
        return Base::DrawReportPage(pPage, pDC, yTop, yBottom, nUnits);
    }
    std::vector<DrawCall> calls;
};

using Rec10 = Recording<CDornickView>;

class ReportViewPaint : public ReportViewTest { };

TEST_F(ReportViewPaint, FirstVisiblePageAndBand)
{
    auto dv = Make<CDornickDoc, Rec10>(PagesReport(1, Pages(3)));
    Rec10* v = dv.view.get();
    const double s = 96.0 / 1440;
    Paint(v);
    ASSERT_EQ(v->calls.size(), 1u); // page 1 fills the window
    EXPECT_EQ(v->calls[0].number, 1);
    EXPECT_EQ(v->calls[0].yTop, 0);
    EXPECT_EQ(v->calls[0].yBottom, static_cast<short>(-static_cast<int>(600 / s) - 700));
    EXPECT_EQ(v->calls[0].units, 1440);
    EXPECT_EQ(v->calls[0].origin, (POINT {0, 0}));
    EXPECT_EQ(Pane(), " 1/3 ");

    // 1200 pixels down the window top lies on page 2.
    v->calls.clear();
    v->OnScroll((klr::SB_THUMBTRACK << 8) | 0xFF, 1200);
    v->ScrollToPosition(POINT {30, 1200});
    Paint(v);
    ASSERT_EQ(v->calls.size(), 1u);
    EXPECT_EQ(v->calls[0].number, 2);
    EXPECT_EQ(v->calls[0].yTop, static_cast<short>(static_cast<int>(-1200 / s) + 16838));
    EXPECT_EQ(v->calls[0].yBottom, static_cast<short>(-static_cast<int>(1800 / s) + 16838 - 700));
    EXPECT_EQ(v->calls[0].origin, (POINT {-30, static_cast<int>(16838 * s - 1200)}));
    EXPECT_EQ(Pane(), " 2/3 ");
}

TEST_F(ReportViewPaint, PagesStackUnderEachOtherUntilTheWindowIsFull)
{
    auto dv = Make<CDornickDoc, Rec10>(PagesReport(1, Pages(3)), 750, 2000);
    Rec10* v = dv.view.get();
    const QImage img = Paint(v);
    ASSERT_EQ(v->calls.size(), 2u);
    EXPECT_EQ(v->calls[1].number, 2);
    // The second page starts where the first one ends.
    EXPECT_EQ(v->calls[1].origin.y, static_cast<int>(16838 * 96.0 / 1440));
    EXPECT_EQ(Pane(), " 2/3 ");
    // Ink at both runs, none between them.
    EXPECT_GT(Ink(img, 0, 60, 750, 90), 20);
    EXPECT_GT(Ink(img, 0, 1122 + 60, 750, 1122 + 90), 20);
    EXPECT_EQ(Ink(img, 0, 95, 730, 1100), 0);

    // A filter change repaginates and returns to the top; the pane counts
    // the working pages.
    v->ScrollToPosition(POINT {0, 500});
    dv->m_filter.m_bWithObservation = 1;
    v->ApplyFilter();
    EXPECT_EQ(v->GetDeviceScrollPosition().y, 0);
    v->calls.clear();
    Paint(v);
    ASSERT_FALSE(v->calls.empty());
    EXPECT_EQ(v->calls[0].number, 1);
    EXPECT_EQ(Pane(), klr::PageStatusText(static_cast<int>(v->calls.size()), dv->m_pReport->m_pDoc->m_nWorkPageCount));
}

// A page draw that reports a reach of its own; the view does not go by it.
class ShortReach : public Rec10 {
public:
    using Rec10::Rec10;
    short DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnits) override
    {
        Rec10::DrawReportPage(pPage, pDC, yTop, yBottom, nUnits);
        return -100;
    }
};

TEST_F(ReportViewPaint, EveryPageStandsAtItsWorkingTop)
{
    auto dv = Make<CDornickDoc, ShortReach>(PagesReport(1, Pages(3)), 750, 2000);
    ShortReach* v = dv.view.get();
    const double s = 96.0 / 1440;
    for (BOOL obs : {0, 1}) {
        dv->m_filter.m_bWithObservation = obs;
        v->ApplyFilter();
        v->calls.clear();
        Paint(v);
        ASSERT_GE(v->calls.size(), obs ? 1u : 2u) << "obs " << obs;
        for (const DrawCall& c : v->calls) {
            const CPageInfoObj* page = dv->m_pReport->m_pPages->GetPage(c.number);
            EXPECT_EQ(c.origin.y, static_cast<int>(-page->m_nWorkTop * s)) << "page " << c.number << " obs " << obs;
        }
    }
}

TEST_F(ReportViewPaint, ShortReportShowsItsLastPageInThePane)
{
    auto dv = Make<CDornickDoc, Rec10>(PagesReport(1, Pages(2, 3000)), 750, 900);
    Paint(dv.view.get());
    EXPECT_EQ(dv.view->calls.size(), 2u);
    EXPECT_EQ(Pane(), " 2/2 ");
}

TEST_F(ReportViewPaint, FittedSizeFollowsTheWindowWidth)
{
    auto d10 = Make<CDornickDoc, Rec10>(PagesReport(1, Pages(3)), 1000, 600);
    Paint(d10.view.get());
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1080);
    EXPECT_DOUBLE_EQ(d10.view->m_dScale, 96.0 / 1080);
    EXPECT_EQ(d10.view->calls.at(0).units, 1080);

    auto d16 = Make<CDornickDoc16, Recording<CDornickView16>>(PagesReport(2, Pages(3)), 1000, 600);
    Paint(d16.view.get());
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1584);
    EXPECT_EQ(d16.view->calls.at(0).units, 1584);

    // At real size the width does not count and the setting is kept.
    m_app->m_bRealSize = true;
    m_app->m_nUnitsPerInch = 1440;
    d10.view->calls.clear();
    Paint(d10.view.get());
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1440);
    EXPECT_DOUBLE_EQ(d10.view->m_dScale, 96.0 / 1440);
}

TEST_F(ReportViewPaint, NarrowWindowDrawsAtTheLargestUnitsThePageDrawTakes)
{
    // 20 pixels fitted: 54000 units per inch, more than 16 bits hold.
    auto dv = Make<CDornickDoc, Rec10>(PagesReport(1, Pages(3)), 20, 300);
    Paint(dv.view.get());
    EXPECT_EQ(m_app->m_nUnitsPerInch, 54000);
    ASSERT_FALSE(dv.view->calls.empty());
    EXPECT_EQ(dv.view->calls[0].units, 54000);
    EXPECT_EQ(Pane(), " 3/3 ");
}

TEST_F(ReportViewPaint, LandscapePageWidensTheScrollSize)
{
    fixture::Report r = PagesReport(1, Pages(3));
    r.pages[1].orientation = 0;
    auto dv = Make<CDornickDoc, CDornickView>(r);
    Paint(dv.view.get());
    EXPECT_EQ(dv.view->m_totalDev.cx, 1227);
}

template <class TDoc, class TView>
void ExpectInk(ReportViewTest* t, DocView<TDoc, TView>& dv, const char* name)
{
    const QImage img = t->Paint(dv.view.get());
    const int w = img.width() - 20;
    EXPECT_GT(Ink(img, 0, 60, w, 90), 20) << name;
    EXPECT_EQ(Ink(img, 0, 95, w, 560), 0) << name;
}

TEST_F(ReportViewPaint, EveryGenerationDrawsItsRuns)
{
    auto d10 = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    ExpectInk(this, d10, "tech 10");
    auto d16 = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(3)), 1100, 600);
    ExpectInk(this, d16, "tech 16");
    auto d20 = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(3)));
    ExpectInk(this, d20, "tech 20");
    auto d35 = Make<CDornickDoc35, CDornickView35>(PagesReport(4, Pages(3)));
    ExpectInk(this, d35, "tech 35");
    EXPECT_EQ(Frame()->m_nToolbarType, 4);
}

TEST_F(ReportViewPaint, ReportNotLoadedDrawsNothing)
{
    CDornickDoc doc(AppServices());
    CDornickView view(m_services, AppServices());
    doc.AddView(&view);
    view.resize(750, 600);
    view.OnInitialUpdate();
    Frame()->m_wndStatusBar.SetPaneText(1, "kept");
    const QImage img = Paint(&view);
    // (the scroll bars of the initial size stand at the right and bottom)
    EXPECT_EQ(Ink(img, 0, 0, 720, 570), 0);
    EXPECT_EQ(Pane(), "kept");
    EXPECT_EQ(view.m_dScale, 0);
    // No scale yet: the focus writes neither the pane nor the tool bar.
    Frame()->SetToolbarType(0);
    view.OnSetFocus();
    EXPECT_EQ(m_app->m_pCurrentView, &view);
    EXPECT_EQ(Pane(), "kept");
    EXPECT_EQ(Frame()->m_nToolbarType, 0);
}

TEST_F(ReportViewPaint, RealSizeKeepsTheReadersPlace)
{
    ASSERT_FALSE(m_app->m_bRealSize);
    auto dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)), 1000, 600);
    CDornickView* v = dv.view.get();
    Paint(v);
    v->ScrollToPosition(POINT {0, 1000});
    v->OnViewRealSize();
    EXPECT_TRUE(m_app->m_bRealSize);
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1440);
    EXPECT_EQ(m_app->GetProfileString("VIEW", "SIZE", ""), "TRUE");
    EXPECT_EQ(v->GetDeviceScrollPosition().y, 1000); // no jump to the top
    Paint(v);
    EXPECT_EQ(v->GetDeviceScrollPosition().y, 750); // the same report line at the new scale
    CCmdUI ui(ID_VIEW_REAL_SIZE);
    ASSERT_TRUE(v->OnUpdateCommand(&ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 1);

    v->OnViewRealSize();
    EXPECT_FALSE(m_app->m_bRealSize);
    EXPECT_EQ(m_app->m_nUnitsPerInch, 1728);
    EXPECT_EQ(m_app->GetProfileString("VIEW", "SIZE", ""), "FALSE");
    Paint(v);
    EXPECT_EQ(v->GetDeviceScrollPosition().y, 1000);
}

TEST_F(ReportViewPaint, FocusShowsTheGenerationAndThePageAtTheBottom)
{
    auto d20 = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(3)));
    auto d10 = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    Paint(d20.view.get());
    Paint(d10.view.get());
    EXPECT_EQ(Frame()->m_nToolbarType, 1);
    d20.view->ScrollToPosition(POINT {0, 700});
    d20.view->OnSetFocus();
    EXPECT_EQ(m_app->m_pCurrentView, d20.view.get());
    EXPECT_EQ(Frame()->m_nToolbarType, 3);
    // The window's bottom (700 + client height) lies on page 2.
    EXPECT_EQ(Pane(), " 2/3 ");
    // Destroying the view forgets it and empties the pane.
    d20.view.reset();
    EXPECT_EQ(m_app->m_pCurrentView, nullptr);
    EXPECT_EQ(Pane(), "");
    EXPECT_EQ(Frame()->m_nToolbarType, 0);
}

} // namespace

namespace {

using namespace klrtest;

// The report y at the window top of a painted view.
double TopReportY(const CReportScrollView* v)
{
    return v->GetDeviceScrollPosition().y / v->m_dScale;
}

TEST_F(ReportViewPaint, ResizingKeepsTheLineAtTheTopAlsoInLongReports)
{
    auto dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(30)), 1500, 600);
    CDornickView* v = dv.view.get();
    Paint(v);
    ASSERT_EQ(v->m_nTotalHeightDev, 67402); // pixels at 720 units per inch
    v->OnScroll((klr::SB_THUMBTRACK << 8) | 0xFF, 33700);
    Paint(v);
    const double before = TopReportY(v);
    ASSERT_GT(before, 200000);
    for (int width : {750, 375, 1000, 1500}) {
        v->resize(width, 600);
        Paint(v);
        // The same report line, up to a pixel of truncation.
        EXPECT_NEAR(TopReportY(v), before, 2 / v->m_dScale) << width;
    }
}

} // namespace
