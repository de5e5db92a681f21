// Scale, scroll sizes, the tall-report mapping, scroll requests, keys and the
// mouse wheel of the report views.
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStyle>

#include "ReportViewFixture.h"

namespace {

using namespace klrtest;
using klr::kScrollMax;

TEST(ReportViewArithmetic, FittedUnitsPerInch)
{
    struct Case {
        int fit, width, units;
    } cases[] = {
        {750, 750, 1440},  {1100, 1100, 1440}, {750, 1000, 1080}, {1100, 1000, 1584},
        {750, 0, 1440},    {1100, 0, 1440},    {750, 1500, 720},  {750, 7, 154285},
    };
    for (const Case& c : cases)
        EXPECT_EQ(klr::FittedUnitsPerInch(c.fit, c.width), c.units) << c.fit << " on " << c.width;
}

TEST(ReportViewArithmetic, ScrollWidthFollowsLandscapePages)
{
    EXPECT_EQ(klr::ScrollWidth(true), 1227);
    EXPECT_EQ(klr::ScrollWidth(false), 868);
}

TEST(ReportViewArithmetic, HeightAndWindowTop)
{
    const double s = 96.0 / 1440;
    EXPECT_EQ(klr::TotalHeightDev(-50514, s), 3368 + 50);
    EXPECT_EQ(klr::TotalHeightDev(0, s), 50);
    EXPECT_EQ(klr::TotalHeightDev(-490747, s), 32767);
    EXPECT_EQ(klr::TotalHeightDev(-490762, s), 32768);
    // A height no int can hold stops inside the range.
    EXPECT_GT(klr::TotalHeightDev(INT_MIN, 1000.0), 0);
    // Positions are device units up to 32767, mapped beyond.
    EXPECT_EQ(klr::DeviceTop(1200, 32767), 1200);
    EXPECT_EQ(klr::DeviceTop(32767, 65534), 65534);
    EXPECT_EQ(klr::DeviceTop(16000, 65534), 32000);
    EXPECT_EQ(klr::DeviceTop(0, 100000), 0);
}

TEST(ReportViewArithmetic, PageStatusText)
{
    EXPECT_EQ(klr::PageStatusText(3, 7), " 3/7 ");
    EXPECT_EQ(klr::PageStatusText(0, 0), " 0/0 ");
    EXPECT_EQ(klr::PageStatusText(30, 30), " 30/30 ");
    EXPECT_EQ(klr::ClampShort(40000.0), 32767);
    EXPECT_EQ(klr::ClampShort(-40000.0), -32768);
    EXPECT_EQ(klr::ClampShort(-1200.7), -1200);
    EXPECT_EQ(klr::UnitsPerInch16(54000), 32767);
    EXPECT_EQ(klr::UnitsPerInch16(1440), 1440);
    EXPECT_EQ(klr::UnitsPerInch16(0), 1);
}

using View10 = DocView<CDornickDoc, CDornickView>;

class ReportViewScroll : public ReportViewTest {
protected:
    int Sb(CReportScrollView* v) const { return v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v); }
    static int Pos(CReportScrollView* v) { return v->GetDeviceScrollPosition().y; }
};

TEST_F(ReportViewScroll, ShortReportScrollsInDeviceUnits)
{
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    CDornickView* v = dv.view.get();
    Paint(v);
    EXPECT_EQ(v->m_nTotalHeightDev, 3418);
    EXPECT_DOUBLE_EQ(v->m_dScale, 96.0 / 1440);
    EXPECT_EQ(v->m_totalDev, (SIZE{868, 3418}));
    EXPECT_EQ(v->m_pageDev.cy, 341);
    EXPECT_EQ(v->m_lineDev.cy, 34);
    // The page is wider than the window: both bars, the vertical range
    // grows by the horizontal bar's height.
    EXPECT_TRUE(v->HorzBar()->isVisibleTo(v));
    EXPECT_TRUE(v->VertBar()->isVisibleTo(v));
    EXPECT_EQ(v->VertBar()->maximum(), 3418 - 600 + Sb(v));
    EXPECT_EQ(v->HorzBar()->maximum(), 868 - 750 + Sb(v));

    struct Step {
        UINT code;
        UINT pos;
        int expect;
        BOOL moved;
    } steps[] = {
        {klr::SB_LINEUP, 0, 0, FALSE},         {klr::SB_LINEDOWN, 0, 34, TRUE},
        {klr::SB_PAGEDOWN, 0, 375, TRUE},      {klr::SB_PAGEUP, 0, 34, TRUE},
        {klr::SB_THUMBTRACK, 1200, 1200, TRUE}, {klr::SB_THUMBPOSITION, 50, 1200, FALSE},
        {klr::SB_ENDSCROLL, 0, 1200, FALSE},   {klr::SB_BOTTOM, 0, 3418 - 600 + Sb(v), TRUE},
        {klr::SB_TOP, 0, 0, TRUE},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(v->OnScroll((s.code << 8) | 0xFF, s.pos), s.moved) << s.code;
        EXPECT_EQ(Pos(v), s.expect) << s.code;
    }
    // Horizontal requests move the horizontal position only.
    EXPECT_TRUE(v->OnScroll(0xFF00 | klr::SB_LINEDOWN, 0));
    EXPECT_EQ(v->GetDeviceScrollPosition(), (POINT{8, 0}));
    // The bar's own actions go through the same code.
    v->VertBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Pos(v), 341);
    v->VertBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Pos(v), 3418 - 600 + Sb(v));
}

struct TallCase {
    int lastPageHeight;
    int height;
    int verticalMax; // without the horizontal bar's share (tall) or with it
};

class ReportViewTall : public ReportViewScroll, public ::testing::WithParamInterface<TallCase> {};

TEST_P(ReportViewTall, RangeAtMost32767AndPositionsMapped)
{
    const TallCase c = GetParam();
    std::vector<int> heights = Pages(29);
    heights.push_back(c.lastPageHeight);
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, heights));
    CDornickView* v = dv.view.get();
    Paint(v);
    ASSERT_EQ(v->m_nTotalHeightDev, c.height);
    const bool tall = c.height > kScrollMax;
    EXPECT_EQ(v->IsTallReport(), tall);
    const int limit = tall ? kScrollMax - static_cast<int>(600LL * kScrollMax / c.height) : c.height - 600 + Sb(v);
    EXPECT_EQ(v->VertBar()->maximum(), limit);
    EXPECT_EQ(v->VerticalLimit(), limit);
    // Page and line steps in positions: a tenth and a hundredth of the
    // range, scaled once more for a tall report.
    EXPECT_EQ(v->m_lineDev.cy, tall ? 327 * kScrollMax / c.height : c.height / 100);
    v->OnKeyDown(klr::VK_DOWN, 1, 0);
    EXPECT_EQ(Pos(v), tall ? v->m_lineDev.cy * kScrollMax / c.height : v->m_lineDev.cy);

    // At the bottom the window top is the mapped position; the last page
    // is drawn first and the pane says so.
    EXPECT_TRUE(v->OnScroll((klr::SB_BOTTOM << 8) | 0xFF, 0));
    EXPECT_EQ(Pos(v), limit);
    Paint(v);
    EXPECT_EQ(Pane(), " 30/30 ");
    // Position p stands for device y p x H / 32767: half way down is the
    // middle of the report (page 15 of 30 equal pages).
    v->OnScroll((klr::SB_THUMBTRACK << 8) | 0xFF, 16383);
    Paint(v);
    const int deviceTop = klr::DeviceTop(16383, c.height);
    EXPECT_NEAR(deviceTop, tall ? c.height / 2 : 16383, 1);
    v->OnSetFocus();
    const int bottom = static_cast<int>(-(deviceTop + v->ClientSize().cy) / v->m_dScale);
    EXPECT_EQ(Pane(), klr::PageStatusText(dv->m_pReport->m_pPages->PageAtPosition(bottom, 0), 30));
}

INSTANTIATE_TEST_SUITE_P(Boundary, ReportViewTall,
                         ::testing::Values(TallCase{2445, 32767, 0}, TallCase{2460, 32768, 0},
                                           TallCase{16838, 33726, 0}));

TEST_F(ReportViewScroll, Keys)
{
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    CDornickView* v = dv.view.get();
    Paint(v);
    const int max = v->VertBar()->maximum();
    struct Case {
        POINT start;
        UINT key;
        UINT repeat;
        POINT expect;
    } cases[] = {
        {{0, 0}, klr::VK_UP, 1, {0, 0}},         {{0, 0}, klr::VK_PRIOR, 1, {0, 0}},
        {{0, 0}, klr::VK_DOWN, 1, {0, 34}},      {{0, 0}, klr::VK_DOWN, 3, {0, 102}},
        {{0, 0}, klr::VK_NEXT, 1, {0, 341}},     {{0, 100}, klr::VK_PRIOR, 1, {0, 0}},
        {{0, 100}, klr::VK_UP, 1, {0, 66}},      {{0, 0}, klr::VK_END, 1, {0, max}},
        {{50, 500}, klr::VK_HOME, 1, {0, 0}},    {{0, 100}, klr::VK_RIGHT, 1, {0, 100}},
        {{50, 100}, klr::VK_LEFT, 1, {50, 100}},
    };
    for (const Case& c : cases) {
        v->ScrollToPosition(c.start);
        ASSERT_EQ(v->GetDeviceScrollPosition(), c.start);
        v->OnKeyDown(c.key, c.repeat, 0);
        EXPECT_EQ(v->GetDeviceScrollPosition(), c.expect) << "key " << c.key << " x" << c.repeat;
    }
    // From the keyboard through the widget.
    v->ScrollToPosition(POINT{0, 0});
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &down);
    EXPECT_EQ(Pos(v), 341);
}

TEST_F(ReportViewScroll, Tech16LeftAndRightKeys)
{
    auto dv = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(3)), 550, 600);
    CDornickView16* v = dv.view.get();
    Paint(v);
    ASSERT_TRUE(v->HorzBar()->isVisibleTo(v));
    v->OnKeyDown(klr::VK_RIGHT, 5, 0); // the repeat count does not count
    EXPECT_EQ(v->GetDeviceScrollPosition().x, 8);
    v->OnKeyDown(klr::VK_LEFT, 1, 0);
    EXPECT_EQ(v->GetDeviceScrollPosition().x, 0);
    v->OnKeyDown(klr::VK_LEFT, 1, 0);
    EXPECT_EQ(v->GetDeviceScrollPosition().x, 0);
}

TEST_F(ReportViewScroll, Tech16StaysScaleToFitUntilItsFirstPaint)
{
    auto dv = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(3)), 550, 600);
    CDornickView16* v = dv.view.get();
    EXPECT_EQ(v->m_nMapMode, klr::MM_SCALETOFIT);
    EXPECT_FALSE(v->VertBar()->isVisibleTo(v));
    EXPECT_EQ(Frame()->m_nToolbarType, 2);
    Paint(v);
    EXPECT_EQ(v->m_nMapMode, MM_TEXT);
    EXPECT_TRUE(v->VertBar()->isVisibleTo(v));
}

TEST_F(ReportViewScroll, Wheel)
{
    UINT lines = 3;
    klr::ViewHooks().wheelScrollLines = [&] { return lines; };
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    CDornickView* v = dv.view.get();
    Paint(v);
    EXPECT_TRUE(v->OnMouseWheel(0, -120, POINT{}));
    EXPECT_EQ(Pos(v), 102);
    EXPECT_FALSE(v->OnMouseWheel(klr::MK_SHIFT, -120, POINT{}));
    EXPECT_FALSE(v->OnMouseWheel(klr::MK_CONTROL, 120, POINT{}));
    EXPECT_EQ(Pos(v), 102);
    EXPECT_TRUE(v->OnMouseWheel(0, 120, POINT{}));
    EXPECT_EQ(Pos(v), 0);
    // A whole page a notch; one line up counts as a page too.
    lines = klr::WHEEL_PAGESCROLL;
    EXPECT_TRUE(v->OnMouseWheel(0, -120, POINT{}));
    EXPECT_EQ(Pos(v), 341);
    lines = 1;
    v->ScrollToPosition(POINT{0, 500});
    EXPECT_TRUE(v->OnMouseWheel(0, 120, POINT{}));
    EXPECT_EQ(Pos(v), 500 - 341);

    // Tech 20 leaves the wheel to the scroll view: one line up is a line.
    auto d20 = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(3)));
    CDornickView20* v20 = d20.view.get();
    Paint(v20);
    v20->ScrollToPosition(POINT{0, 500});
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v20, &up);
    EXPECT_EQ(Pos(v20), 500 - 34);
}

} // namespace
