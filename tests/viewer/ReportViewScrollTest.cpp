// Scale, scroll sizes, scroll positions in device pixels for reports of any
// length, scroll requests, keys and the mouse wheel of the report views.
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStyle>

#include "ReportViewFixture.h"

namespace {

using namespace klrtest;

TEST(ReportViewArithmetic, FittedUnitsPerInch)
{
    struct Case {
        int fit, width, units;
    } cases[] = {
        {750, 750, 1440}, {1100, 1100, 1440}, {750, 1000, 1080}, {1100, 1000, 1584},
        {750, 0, 1440},   {1100, 0, 1440},    {750, 1500, 720},  {750, 7, 154285},
    };
    for (const Case& c : cases)
        EXPECT_EQ(klr::FittedUnitsPerInch(c.fit, c.width), c.units) << c.fit << " on " << c.width;
}

TEST(ReportViewArithmetic, ScrollWidthFollowsLandscapePages)
{
    EXPECT_EQ(klr::ScrollWidth(true), 1227);
    EXPECT_EQ(klr::ScrollWidth(false), 868);
    // At real size the fixed widths cover an A4 page's text either way; at
    // a larger scale the widest page's text: x - left margin + 100, up to a
    // margin short of the page's right edge.
    struct Case {
        bool landscape;
        double scale;
        int width;
    } cases[] = {
        {false, 96.0 / 1440, 868}, {true, 96.0 / 1440, 1227},
        {false, 96.0 / 720, 1450}, // ceil((11906 - 2 x 567 + 100) / 7.5)
        {true, 96.0 / 720, 2108}, // ceil((16838 - 2 x 567 + 100) / 7.5)
        {false, 96.0 / 480, 2175},
    };
    for (const Case& c : cases)
        EXPECT_EQ(klr::ReachWidth(c.landscape, 11906, 16838, 567, c.scale), c.width) << c.landscape << " " << c.scale;
    // Page sizes from the file, whatever they hold, stay within bounds.
    EXPECT_EQ(klr::ReachWidth(true, -32768, -32768, 32767, 1.0), 1227);
    EXPECT_GT(klr::ReachWidth(true, 32767, -32768, -32768, 1000.0), 0);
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
    // A hundredth of the height, 1 to 327 pixels; the page step leaves one
    // line of the window in view.
    EXPECT_EQ(klr::LineStep(3418), 34);
    EXPECT_EQ(klr::LineStep(32768), 327);
    EXPECT_EQ(klr::LineStep(22450000), 327);
    EXPECT_EQ(klr::LineStep(50), 1);
    EXPECT_EQ(klr::PageStep(585, 34), 551);
    EXPECT_EQ(klr::PageStep(20, 327), 1);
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
    EXPECT_EQ(v->m_totalDev, (SIZE {868, 3418}));
    EXPECT_EQ(v->m_lineDev.cy, 34);
    // The window less one line: the next page shows the line last seen.
    const int page = 600 - Sb(v) - 34;
    EXPECT_EQ(v->m_pageDev.cy, page);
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
        {klr::SB_LINEUP, 0, 0, FALSE},
        {klr::SB_LINEDOWN, 0, 34, TRUE},
        {klr::SB_PAGEDOWN, 0, 34 + page, TRUE},
        {klr::SB_PAGEUP, 0, 34, TRUE},
        {klr::SB_THUMBTRACK, 1200, 1200, TRUE},
        {klr::SB_THUMBPOSITION, 50, 1200, FALSE},
        {klr::SB_ENDSCROLL, 0, 1200, FALSE},
        {klr::SB_BOTTOM, 0, 3418 - 600 + Sb(v), TRUE},
        {klr::SB_TOP, 0, 0, TRUE},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(v->OnScroll((s.code << 8) | 0xFF, s.pos), s.moved) << s.code;
        EXPECT_EQ(Pos(v), s.expect) << s.code;
    }
    // Horizontal requests move the horizontal position only.
    EXPECT_TRUE(v->OnScroll(0xFF00 | klr::SB_LINEDOWN, 0));
    EXPECT_EQ(v->GetDeviceScrollPosition(), (POINT {8, 0}));
    // The bar's own actions go through the same code.
    v->VertBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Pos(v), page);
    v->VertBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Pos(v), 3418 - 600 + Sb(v));
}

// Reports around and far past 32767 pixels: one position per pixel, steps
// applied once, and every end reached.
struct LengthCase {
    int pages;
    int lastPageHeight; // of a page of 16838 units otherwise
    int height; // pixels at real size, with the 50 added
};

class ReportViewLength : public ReportViewScroll, public ::testing::WithParamInterface<LengthCase> { };

TEST_P(ReportViewLength, EveryLineIsReachedInDevicePixels)
{
    const LengthCase c = GetParam();
    std::vector<int> heights = Pages(c.pages - 1);
    heights.push_back(c.lastPageHeight);
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, heights));
    CDornickView* v = dv.view.get();
    Paint(v);
    ASSERT_EQ(v->m_nTotalHeightDev, c.height);
    const int client = 600 - Sb(v); // the horizontal bar shows: 868 > 750
    ASSERT_EQ(v->ClientSize().cy, client);
    const int limit = c.height - client;
    EXPECT_EQ(v->m_totalDev.cy, c.height);
    EXPECT_EQ(v->VertBar()->maximum(), limit);
    EXPECT_EQ(v->VerticalLimit(), limit);
    const int line = std::min(c.height / 100, 327);
    const int page = client - line;
    EXPECT_EQ(v->m_lineDev.cy, line);
    EXPECT_EQ(v->m_pageDev.cy, page);

    // Down, Page Down, their bar requests and the wheel each move their
    // step once, in pixels.
    struct Step {
        const char* name;
        std::function<void()> act;
        int from, distance;
    } steps[] = {
        {"Down", [&] { v->OnKeyDown(klr::VK_DOWN, 1, 0); }, 0, line},
        {"Down x3", [&] { v->OnKeyDown(klr::VK_DOWN, 3, 0); }, 0, 3 * line},
        {"Page Down", [&] { v->OnKeyDown(klr::VK_NEXT, 1, 0); }, 0, page},
        {"Page Up", [&] { v->OnKeyDown(klr::VK_PRIOR, 1, 0); }, 2 * page, -page},
        {"Up", [&] { v->OnKeyDown(klr::VK_UP, 1, 0); }, 2 * page, -line},
        {"line down", [&] { v->OnScroll((klr::SB_LINEDOWN << 8) | 0xFF, 0); }, 0, line},
        {"page down", [&] { v->OnScroll((klr::SB_PAGEDOWN << 8) | 0xFF, 0); }, 0, page},
        {"wheel notch", [&] { v->OnMouseWheel(0, -120, POINT {}); }, 0, std::min(3 * line, page)},
        {"wheel up", [&] { v->OnMouseWheel(0, 120, POINT {}); }, 2 * page, -std::min(3 * line, page)},
        // The last step before the end is cut short, not refused.
        {"last Page Down", [&] { v->OnKeyDown(klr::VK_NEXT, 1, 0); }, limit - 10, 10},
        {"last Down", [&] { v->OnKeyDown(klr::VK_DOWN, 1, 0); }, limit - 1, 1},
        {"Down at the end", [&] { v->OnKeyDown(klr::VK_DOWN, 1, 0); }, limit, 0},
        {"End", [&] { v->OnKeyDown(klr::VK_END, 1, 0); }, 0, limit},
        {"Home", [&] { v->OnKeyDown(klr::VK_HOME, 1, 0); }, limit, -limit},
        {"thumb to the end", [&] { v->OnScroll((klr::SB_THUMBTRACK << 8) | 0xFF, limit); }, 0, limit},
        {"bottom", [&] { v->OnScroll((klr::SB_BOTTOM << 8) | 0xFF, 0); }, 0, limit},
        {"bar to its maximum", [&] { v->VertBar()->triggerAction(QAbstractSlider::SliderToMaximum); }, 0, limit},
    };
    for (const Step& st : steps) {
        v->ScrollToPosition(POINT {0, st.from});
        ASSERT_EQ(Pos(v), st.from) << st.name;
        st.act();
        EXPECT_EQ(Pos(v) - st.from, st.distance) << st.name << " at " << c.pages << " pages";
    }

    // At the end the last page's bottom is the window's bottom, and the
    // pane names the last page.
    v->OnKeyDown(klr::VK_END, 1, 0);
    Paint(v);
    EXPECT_EQ(Pane(), klr::PageStatusText(c.pages, c.pages));
    // The focus handler names the page at the window's bottom: the page of
    // the pixel row just under the window.
    const int pageTop = 16838 * (c.pages / 2);
    v->ScrollToPosition(POINT {0, static_cast<int>(pageTop * v->m_dScale) - client - 10});
    v->OnSetFocus();
    EXPECT_EQ(Pane(), klr::PageStatusText(c.pages / 2, c.pages));
    v->ScrollToPosition(POINT {0, static_cast<int>(pageTop * v->m_dScale) - client + 10});
    v->OnSetFocus();
    EXPECT_EQ(Pane(), klr::PageStatusText(c.pages / 2 + 1, c.pages));
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReportViewLength,
                         ::testing::Values(LengthCase {8, 16838, 9031}, LengthCase {30, 2445, 32767},
                                           LengthCase {30, 2460, 32768}, LengthCase {200, 16838, 224557},
                                           LengthCase {1000, 16838, 1122584}, LengthCase {20000, 16838, 22450717}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                             return std::to_string(info.param.pages) + "Pages" + std::to_string(info.param.height) +
                                 "Pixels";
                         });

TEST_F(ReportViewScroll, RepeatedPageDownShowsEveryLineOnce)
{
    for (int pages : {1, 8, 200}) {
        View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(pages)));
        CDornickView* v = dv.view.get();
        Paint(v);
        const int client = v->ClientSize().cy;
        int shownTo = client; // pixel rows seen so far: 0 .. shownTo
        int presses = 0;
        while (Pos(v) < v->VerticalLimit() && presses < 1000) {
            v->OnKeyDown(klr::VK_NEXT, 1, 0);
            ++presses;
            // The new window starts inside the rows already seen.
            ASSERT_LT(Pos(v), shownTo) << pages << " pages: rows " << shownTo << ".." << Pos(v) << " skipped";
            shownTo = Pos(v) + client;
        }
        EXPECT_EQ(shownTo, std::max(client, v->m_nTotalHeightDev)) << pages << " pages";
        EXPECT_EQ(presses, (v->VerticalLimit() + v->m_pageDev.cy - 1) / v->m_pageDev.cy) << pages << " pages";
    }
}

TEST_F(ReportViewScroll, FittedLandscapePagesAreReachedToTheirRightEdge)
{
    // In a wide fitted window the page is drawn larger than at real size:
    // the horizontal range grows with it, so that the right end of a
    // landscape line can be scrolled into view.
    fixture::Report r = PagesReport(1, Pages(3));
    r.pages[1].orientation = 0;
    r.pages[1].records.push_back(fixture::Run("Far right", 14500, -3000, 16000, -3260, 900));
    m_app->m_bRealSize = false;
    View10 dv = Make<CDornickDoc, CDornickView>(r, 1400, 700);
    CDornickView* v = dv.view.get();
    Paint(v);
    ASSERT_GT(v->m_dScale, 96.0 / 1440);
    const int reach = klr::ReachWidth(true, 11906, 16838, 567, v->m_dScale);
    EXPECT_GT(reach, 1400);
    EXPECT_EQ(v->m_totalDev.cx, reach);
    ASSERT_TRUE(v->HorzBar()->isVisibleTo(v));
    // At the right end the run's right edge (x - left margin + 100) is
    // inside the window.
    v->OnScroll((klr::SB_BOTTOM << 8) | klr::SB_BOTTOM, 0);
    const int right = static_cast<int>((16000 - 567 + 100) * v->m_dScale) - v->GetDeviceScrollPosition().x;
    EXPECT_LE(right, v->ClientSize().cx);
    v->ScrollToPosition(POINT {v->HorzBar()->maximum(), static_cast<int>(16838 * v->m_dScale)});
    const QImage img = Paint(v);
    const int left = static_cast<int>((14500 - 567 + 100) * v->m_dScale) - v->GetDeviceScrollPosition().x;
    const int top = static_cast<int>(3000 * v->m_dScale);
    EXPECT_GT(Ink(img, left, top - 5, right, top + 30), 20);
}

TEST_F(ReportViewScroll, Keys)
{
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    CDornickView* v = dv.view.get();
    Paint(v);
    const int max = v->VertBar()->maximum();
    const int page = v->ClientSize().cy - 34;
    struct Case {
        POINT start;
        UINT key;
        UINT repeat;
        POINT expect;
    } cases[] = {
        {{0, 0}, klr::VK_UP, 1, {0, 0}},         {{0, 0}, klr::VK_PRIOR, 1, {0, 0}},
        {{0, 0}, klr::VK_DOWN, 1, {0, 34}},      {{0, 0}, klr::VK_DOWN, 3, {0, 102}},
        {{0, 0}, klr::VK_NEXT, 1, {0, page}},    {{0, 100}, klr::VK_PRIOR, 1, {0, 0}},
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
    v->ScrollToPosition(POINT {0, 0});
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &down);
    EXPECT_EQ(Pos(v), page);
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

// A wheel event at the view or at one of its widgets.
void Wheel(QWidget* w, QPoint angle, QPoint pixels = QPoint(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(ReportViewScroll, WheelNotchesAndPixels)
{
    UINT lines = 3;
    m_services.wheelScrollLines = [&] { return lines; };
    View10 dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    CDornickView* v = dv.view.get();
    Paint(v);
    const int page = v->m_pageDev.cy;
    EXPECT_TRUE(v->OnMouseWheel(0, -120, POINT {}));
    EXPECT_EQ(Pos(v), 102);
    EXPECT_FALSE(v->OnMouseWheel(klr::MK_SHIFT, -120, POINT {}));
    EXPECT_FALSE(v->OnMouseWheel(klr::MK_CONTROL, 120, POINT {}));
    EXPECT_EQ(Pos(v), 102);
    EXPECT_TRUE(v->OnMouseWheel(0, 120, POINT {}));
    EXPECT_EQ(Pos(v), 0);
    // A whole page a notch, up as down.
    lines = klr::WHEEL_PAGESCROLL;
    EXPECT_TRUE(v->OnMouseWheel(0, -120, POINT {}));
    EXPECT_EQ(Pos(v), page);
    EXPECT_TRUE(v->OnMouseWheel(0, 120, POINT {}));
    EXPECT_EQ(Pos(v), 0);
    // One line up is one line, as one line down is.
    lines = 1;
    v->ScrollToPosition(POINT {0, 500});
    EXPECT_TRUE(v->OnMouseWheel(0, 120, POINT {}));
    EXPECT_EQ(Pos(v), 500 - 34);
    // Many lines a notch stop at a page.
    lines = 100;
    EXPECT_TRUE(v->OnMouseWheel(0, -120, POINT {}));
    EXPECT_EQ(Pos(v), 500 - 34 + page);

    // Through the widget: small turns add up to whole notches.
    lines = 3;
    struct Case {
        const char* name;
        std::vector<QPoint> angles, pixels;
        int distance;
    } cases[] = {
        {"one notch", {{0, -120}}, {}, 102},
        {"eight eighths of a notch", std::vector<QPoint>(8, QPoint(0, -15)), {}, 102},
        {"seven eighths", std::vector<QPoint>(7, QPoint(0, -15)), {}, 0},
        {"a small turn up", {{0, 15}}, {}, 0},
        {"two notches up at once", {{0, 240}}, {}, -204},
        {"back and forth", {{0, -60}, {0, 60}, {0, -60}}, {}, 0},
        // A touchpad's pixels are taken as they are.
        {"pixels down", {{0, -1}}, {{0, -7}}, 7},
        {"pixels up", {{0, 1}, {0, 1}}, {{0, 5}, {0, 6}}, -11},
    };
    for (const Case& c : cases) {
        v->ScrollToPosition(POINT {0, 1000});
        for (std::size_t i = 0; i < c.angles.size(); ++i)
            Wheel(v, c.angles[i], i < c.pixels.size() ? c.pixels[i] : QPoint());
        EXPECT_EQ(Pos(v) - 1000, c.distance) << c.name;
        // What is left of a notch is used up by the opposite turn, so that
        // the next case starts on a whole notch.
        if (c.distance == 0 && c.pixels.empty()) {
            int rest = 0;
            for (const QPoint& a : c.angles)
                rest += a.y();
            if (rest != 0)
                Wheel(v, QPoint(0, -rest));
        }
    }
    // Shift or Ctrl with the wheel scrolls nothing.
    v->ScrollToPosition(POINT {0, 1000});
    Wheel(v, QPoint(0, -120), QPoint(), Qt::ShiftModifier);
    Wheel(v, QPoint(0, -120), QPoint(0, -30), Qt::ControlModifier);
    EXPECT_EQ(Pos(v), 1000);

    // The wheel over the view's own scroll bars scrolls the view, not by
    // the bar's own single steps.
    for (QScrollBar* bar : {v->VertBar(), v->HorzBar()}) {
        v->ScrollToPosition(POINT {0, 1000});
        Wheel(bar, QPoint(0, -120));
        EXPECT_EQ(Pos(v), 1102) << (bar == v->VertBar() ? "vertical" : "horizontal");
        EXPECT_EQ(v->GetDeviceScrollPosition().x, 0);
    }

    // Tech 20 leaves the wheel to the scroll view: the same steps.
    auto d20 = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(3)));
    CDornickView20* v20 = d20.view.get();
    Paint(v20);
    v20->ScrollToPosition(POINT {0, 500});
    Wheel(v20, QPoint(0, 120));
    EXPECT_EQ(Pos(v20), 500 - 102);
    for (int i = 0; i < 4; ++i)
        Wheel(v20, QPoint(0, -30));
    EXPECT_EQ(Pos(v20), 500);
}

} // namespace
