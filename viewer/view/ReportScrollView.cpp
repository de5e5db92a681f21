/*
 * Scrolls and paints a paginated report in a Qt widget whose two scroll bars are the store of the
 * scroll position. OnDraw works out the scale from the window width or the real-size setting,
 * renews the scroll sizes and draws the pages from the first visible one down. Keys, wheel,
 * touchpad and bar actions become pixel positions held within the bars' ranges, which UpdateBars
 * recomputes when the sizes change. Report coordinates grow negative down the report while scroll
 * positions are positive pixels, so the sign turns between them.
 */
#include "ReportScrollView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "CommandIds.h"
#include "FrameServices.h"
#include "KlRepObj.h"
#include "ReportDocument.h"
#include "ReportViewServices.h"
#include "WidgetDC.h"

namespace klr {

// A wider window gives fewer units per inch and so a larger picture: a fit width of 750 in a
// window of 1500 pixels gives 720, in one of 750 pixels 1440. A width of 0 counts as a ratio of 1.
int FittedUnitsPerInch(int fitWidth, int windowWidth)
{
    const double ratio = windowWidth == 0 ? 1.0 : static_cast<double>(fitWidth) / windowWidth;
    const double u = ratio * 1440.0;
    // Converting a double beyond the range of int is undefined, so it is cut before the cast.
    if (u >= INT_MAX || u <= INT_MIN)
        return u > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(u);
}

int ScrollWidth(bool bLandscape)
{
    // 96 / 15 is 6.4 and rounds up to 7, so p is 105. The widths come out as 868 pixels upright
    // and 1227 in landscape.
    const float p = static_cast<float>(std::ceil(96.0 / 15.0) * 15.0);
    return bLandscape ? static_cast<int>(p * 11.6929f) : static_cast<int>(p * 8.2677f);
}

int ReachWidth(bool bLandscape, int nPageWidth, int nPageHeight, int nLeftMargin, double dScale)
{
    const int pageWidth = std::abs(nPageWidth);
    const int widest = bLandscape ? std::max(pageWidth, std::abs(nPageHeight)) : pageWidth;
    // A page width of 12000 with a margin of 500 leaves 11100 units; at a scale of 0.125 that is
    // 1387.5, rounded up to 1388 pixels. A result below ScrollWidth is raised to it.
    const double right = std::ceil((static_cast<double>(widest) - 2.0 * nLeftMargin + 100.0) * dScale);
    // Stopping at half of INT_MAX leaves room for the bar widths that GetScrollBarState adds.
    const double reach = std::clamp(right, 0.0, static_cast<double>(INT_MAX / 2));
    return std::max(ScrollWidth(bLandscape), static_cast<int>(reach));
}

// Working heights are negative, so the sign turns here: -30000 at a scale of 0.125 gives 3750, and
// 50 pixels more make 3800.
int TotalHeightDev(int nWorkTotalHeight, double dScale)
{
    // A height beyond the range of int stops well inside it.
    const double h = std::ceil(-static_cast<double>(nWorkTotalHeight) * dScale) + 50.0;
    if (h > INT_MAX / 2)
        return INT_MAX / 2;
    if (h < INT_MIN / 2)
        return INT_MIN / 2;
    return static_cast<int>(h);
}

// A height of 3800 gives 38, one of 50 gives 1 instead of 0, so that a line step always moves.
int LineStep(int nTotalHeightDev)
{
    return std::clamp(nTotalHeightDev / 100, 1, 327);
}

int PageStep(int nClientHeight, int nLineStep)
{
    // A window of 600 pixels with a line of 38 pages by 562; one no higher than a line still moves
    // by 1.
    return std::max(1, nClientHeight - nLineStep);
}

std::string PageStatusText(int page, int count)
{
    // Two numbers of 11 characters, the slash, two spaces and the end mark take 26 bytes, so 32
    // hold any pair.
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d/%d ", page, count);
    return buf;
}

// Cuts instead of wrapping: 40000 becomes 32767, and -120.7 loses its fraction and becomes -120.
short ClampShort(double v)
{
    if (v > 32767.0)
        return 32767;
    if (v < -32768.0)
        return -32768;
    return static_cast<short>(static_cast<int>(v));
}

short UnitsPerInch16(int nUnitsPerInch)
{
    // A narrow window can pass 16 bits: a fit width of 750 over 20 pixels gives 54000, cut here to
    // 32767.
    return static_cast<short>(std::clamp(nUnitsPerInch, 1, 32767));
}

} // namespace klr

using namespace klr;

CReportScrollView::CReportScrollView(ReportViewServices& services, FrameServices& frame, QWidget* parent,
                                     int nToolbarType, int nFitWidth, int nTotalWidth)
    : CView(parent),
      m_services(services),
      m_frame(frame),
      m_nToolbarType(nToolbarType),
      m_nFitWidth(nFitWidth)
{
    // The view is the parent of both bars, so Qt deletes them with it.
    m_pHBar = new QScrollBar(Qt::Horizontal, this);
    m_pVBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_pHBar, m_pVBar}) {
        bar->setRange(0, 0);
        // Without focus the bars leave the keys to the view.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // Lets eventFilter pass wheel turns over a bar to the view's own wheel code.
        bar->installEventFilter(this);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { OnBarAction(bar == m_pVBar, action); });
    }
    // Sized before the window counts as created: no scroll bar is touched.
    SetScrollSizes(MM_TEXT, SIZE {nTotalWidth, 32000});
    m_bCreated = true;

    AddCommand(ID_VIEW_REAL_SIZE, [this] { OnViewRealSize(); });
    AddUpdate(ID_VIEW_REAL_SIZE, [this](CCmdUI* p) { OnUpdateViewRealSize(p); });
    for (UINT id : {UINT(ID_EDIT_FIND), UINT(ID_EDIT_FIND_NEXT), UINT(ID_FILE_PRINT_TWO_PAGES), UINT(ID_QUICK_FIND)})
        AddUpdate(id, [this](CCmdUI* p) { OnUpdateNeedDocument(p); });
    AddCommand(ID_EDIT_FIND, [this] { m_services.EditFind(*this); });
    AddCommand(ID_EDIT_FIND_NEXT, [this] { m_services.EditFindNext(*this); });
    AddCommand(ID_FILE_PRINT, [this] { m_services.FilePrint(*this); });
    AddCommand(ID_FILE_PRINT_TWO_PAGES, [this] { m_services.PrintTwoPages(*this); });
    AddCommand(ID_FILE_PRINT_PREVIEW, [this] { m_services.FilePrintPreview(*this); });
    AddCommand(ID_FILE_CLOSE, [this] { m_services.FileClose(*this); });
}

CReportScrollView::~CReportScrollView() = default;

CReportDocument* CReportScrollView::GetReportDocument() const
{
    // Null both without a document and with one that is not a report document; callers test for
    // it.
    return dynamic_cast<CReportDocument*>(GetDocument());
}

const CKlRepObj* CReportScrollView::GetReport() const
{
    const CReportDocument* doc = GetReportDocument();
    return doc ? &doc->Report() : nullptr;
}

short CReportScrollView::DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnitsPerInch)
{
    CReportDocument* doc = GetReportDocument();
    if (!doc)
        return 0;
    return doc->Operations().DrawPage(pPage, doc->ScreenDrawRequest(pDC, yTop, yBottom, nUnitsPerInch));
}

// ---------------------------------------------------------------- updates

void CReportScrollView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // A provisional size, replaced by the report's own at the first OnDraw that has a report with
    // a body window.
    SetScrollSizes(MM_TEXT, SIZE {630, 32000});
    if (m_frame.HasMainFrame()) {
        m_frame.SetToolbarType(m_nToolbarType);
        // Tech 16 stays in scale-to-fit mode until its first paint.
        if (m_nToolbarType == 2)
            SetScaleToFitSize(m_totalLog);
    }
}

void CReportScrollView::OnUpdate(CView*, LPARAM lHint, void*)
{
    // Hint 2 comes from OnViewRealSize. The position is kept then, so that OnDraw can carry it
    // over to the new scale.
    if (lHint != 2)
        ScrollToPosition(POINT {0, 0});
    // Tech 16 leaves the repaint to the next paint; the others paint now.
    if (m_bDeferUpdatePaint)
        update();
    else
        RepaintNow();
}

void CReportScrollView::RepaintNow()
{
    // repaint draws before it returns, so the view keeps up with held keys and the wheel. It must
    // not be called from within OnDraw, where it would start a paint inside a paint.
    if (isVisible())
        repaint();
    else
        update();
}

void CReportScrollView::OnQuickFind(const std::string& text)
{
    m_services.QuickFind(*this, text);
}

// ---------------------------------------------------------------- paint

void CReportScrollView::paintEvent(QPaintEvent*)
{
    CWidgetDC dc(this);
    OnDraw(&dc);
    dc.End();
}

void CReportScrollView::OnDraw(CDC* pDC)
{
    // Without a report or its body window nothing is drawn, and the scale and scroll sizes stay as
    // they are.
    const CKlRepObj* pReport = GetReport();
    if (!pReport || !pReport->HasBodyWindow())
        return;
    const int nSaved = pDC->SaveDC();
    const POINT orgBefore = pDC->GetViewportOrg();
    const int W = width();
    const int Hw = height();
    const bool bLandscape = pReport->Pages().HasLandscapePage();

    int U;
    // Real size fixes 1440 units per inch, a scale of 96 / 1440. Otherwise the fitted value goes
    // to the frame, because the page draw below reads its units from there.
    if (m_frame.RealSize()) {
        U = 1440;
    } else {
        U = FittedUnitsPerInch(m_nFitWidth, W);
        m_frame.SetUnitsPerInch(U);
    }

    // The former scale and height are kept before they are overwritten; the position is carried
    // over with them further down.
    const double s0 = m_dScale;
    const int H0 = m_nTotalHeightDev;
    if (U != 0)
        m_dScale = std::fabs(96.0 / U);

    // Every part of the widest page can be scrolled to, at any scale.
    const CDocObj& header = pReport->Doc();
    const int nWidth =
        ReachWidth(bLandscape, header.m_nPageWidth, header.m_nPageHeight, header.m_nLeftMargin, m_dScale);
    // In scale-to-fit mode this is 0, 0. The SetScrollSizes call below switches to the text
    // mapping mode and so ends that state.
    const POINT p0 = GetScrollPosition();

    // Positions are device pixels. The line step is a hundredth of the
    // height, at most 327 pixels; the page step is the window less a line,
    // so that no Page Down passes over a line unseen.
    const int H = TotalHeightDev(header.m_nWorkTotalHeight, m_dScale);
    m_nTotalHeightDev = H;
    // The first call may show or hide a bar, and only then is ClientSize right for the page step.
    // The second call sets the vertical steps and keeps the horizontal ones the first has worked
    // out.
    SetScrollSizes(MM_TEXT, SIZE {nWidth, H});
    const int line = LineStep(H);
    SetScrollSizes(MM_TEXT, SIZE {nWidth, H}, SIZE {m_pageDev.cx, PageStep(ClientSize().cy, line)},
                   SIZE {m_lineDev.cx, line});

    // The same report line stays at the window top when the scale changed.
    int y1 = p0.y;
    // A height of 0 marks a first paint or a new filter, where no place is kept. Otherwise the
    // position grows with the scale: 300 at 0.125 becomes 600 at 0.25.
    if (H != H0 && H0 != 0 && s0 != 0 && H != 0) {
        const double d = p0.y / s0 * m_dScale;
        y1 = static_cast<int>(std::clamp(d, 0.0, static_cast<double>(INT_MAX)));
        ScrollToPosition(POINT {p0.x, y1});
    }

    const POINT p = GetScrollPosition();
    const int T = std::max(y1, p.y);
    const int B = T + Hw;
    // The window's upper edge in report units, negative as the page tops are; the lower edge on
    // the next line keeps its positive sign and is turned where it is used.
    const double yTopR = m_dScale != 0 ? -T / m_dScale : 0.0;
    const double yBottomR = m_dScale != 0 ? static_cast<int>(B / m_dScale) : 0.0;

    // With no working pages the first page number below is still 1, the loop does not run and the
    // pane shows 0/0.
    const int n = pReport->Doc().m_nWorkPageCount;
    // Pages are looked up among the working pages only: pages above the
    // working count keep the tops of an earlier layout.
    const int f =
        std::max(1, std::min<int>(pReport->Pages().PageAtPosition(static_cast<int>(yTopR), static_cast<WORD>(n)), n));
    const int nUnits = m_frame.UnitsPerInch();
    long long C = 0;
    int i = f;
    while (i <= n) {
        CPageInfoObj* pPage = pReport->Pages().GetPage(static_cast<WORD>(i));
        if (!pPage)
            break;
        // Every page stands at its working top, where the search finds its
        // text, and reaches down by its working height.
        const int t = pPage->m_nWorkTop;
        // The page's top in window pixels: a top of -15000 at a scale of 0.125 lies 1875 pixels
        // down, so with T at 1800 the page starts 75 pixels below the window's upper edge.
        const int first = static_cast<int>(-t * m_dScale - T);
        pDC->SetViewportOrg(-p.x, first);
        // The limits are relative to the page top. With T at 1800, a window 600 high, a scale of
        // 0.125 and a top of -15000, the upper one is -14400 + 15000 = 600 and the lower one
        // -19200 + 15000 - 700 = -4900. Both are cut to 16 bits for the draw call.
        DrawReportPage(pPage, pDC, ClampShort(static_cast<double>(static_cast<long long>(yTopR - t))),
                       ClampShort(-yBottomR - t - 700), nUnits);
        // Stored heights are positive, filtered ones negative: both reach down.
        const short h = static_cast<short>(pPage->m_nWorkHeight);
        C = static_cast<long long>(T) + first + static_cast<int>(std::abs(static_cast<int>(h)) * m_dScale);
        // Counted before the test below, so that i - 1 is the last page drawn on every way out of
        // the loop; the pane shows that number.
        ++i;
        // C is the drawn page's lower edge in scroll pixels; once it reaches the window's lower
        // edge, later pages are out of sight.
        if (C >= B)
            break;
    }
    // Inside a paint the pane is drawn with the next paint of the status
    // bar: Qt paints no other widget of the window while one is painting.
    m_frame.SetPaneText(1, PageStatusText(i - 1, n), false);

    pDC->SetViewportOrg(orgBefore);
    pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------- scrolling

void CReportScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    const int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // Logical units are device units in the text mapping mode.
    m_totalDev = SIZE {std::abs(sizeTotal.cx), std::abs(sizeTotal.cy)};
    m_pageDev = SIZE {std::abs(sizePage.cx), std::abs(sizePage.cy)};
    m_lineDev = SIZE {std::abs(sizeLine.cx), std::abs(sizeLine.cy)};
    // A step of 0 is derived, the page before the line because the line depends on it: a total
    // width of 630 gives a page of 63 and a line of 6.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_bCreated) {
        UpdateBars();
        if (nOldMapMode != m_nMapMode)
            update();
    }
}

void CReportScrollView::SetScaleToFitSize(SIZE sizeTotal)
{
    // The whole logical size fits the client: no scroll bar, position 0.
    m_nMapMode = MM_SCALETOFIT;
    m_totalLog = sizeTotal;
    // Taking the client size as the device total leaves nothing to scroll; OnSize calls again to
    // keep the two equal.
    m_totalDev = SIZE {width(), height()};
    ShowBar(m_pHBar, false, 0);
    ShowBar(m_pVBar, false, 0);
    m_pHBar->setValue(0);
    m_pVBar->setValue(0);
    update();
}

POINT CReportScrollView::GetDeviceScrollPosition() const
{
    return POINT {m_pHBar->value(), m_pVBar->value()};
}

POINT CReportScrollView::GetScrollPosition() const
{
    if (m_nMapMode == MM_SCALETOFIT)
        return POINT {0, 0};
    return GetDeviceScrollPosition();
}

SIZE CReportScrollView::ClientSize() const
{
    // isVisibleTo tells whether a bar is switched on even while the view itself is not on screen;
    // isVisible would say no then.
    return SIZE {width() - (m_pVBar->isVisibleTo(this) ? m_pVBar->sizeHint().width() : 0),
                 height() - (m_pHBar->isVisibleTo(this) ? m_pHBar->sizeHint().height() : 0)};
}

void CReportScrollView::ShowBar(QScrollBar* bar, bool bShow, int nMax)
{
    // A hidden bar has no range, so nothing scrolls in its direction.
    bar->setRange(0, bShow ? std::max(0, nMax) : 0);
    // The range is renewed on each call, the layout only when a bar comes or goes, since the other
    // bar's length depends on it.
    if (bar->isVisibleTo(this) != bShow) {
        bar->setVisible(bShow);
        LayoutBars();
    }
}

void CReportScrollView::LayoutBars()
{
    const int sbw = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool h = m_pHBar->isVisibleTo(this), v = m_pVBar->isVisibleTo(this);
    // Each bar gives up the corner when the other is shown: in a window of 800 by 600 with bars of
    // 16, the vertical one is 584 high and the horizontal one 784 wide.
    m_pVBar->setGeometry(width() - sbw, 0, sbw, height() - (h ? sbw : 0));
    m_pHBar->setGeometry(0, height() - sbw, width() - (v ? sbw : 0), sbw);
}

void CReportScrollView::UpdateBars()
{
    // Changing the bars must not start a second round before the first has finished.
    if (m_bInsideUpdate)
        return;
    m_bInsideUpdate = true;
    const int sbw = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The true client size: the window as if it had no scroll bars.
    const SIZE sizeClient {width(), height()};
    // A window no larger than a bar keeps its ranges and position, but the disabled bars fail
    // BarUsable and nothing scrolls by steps.
    if (!(sizeClient.cx > sbw && sizeClient.cy > sbw)) {
        if (sizeClient.cx > 0 && sizeClient.cy > 0) {
            m_pHBar->setEnabled(false);
            m_pVBar->setEnabled(false);
        }
        // Needed on this way out too, or each later call would return at the top.
        m_bInsideUpdate = false;
        return;
    }
    m_pHBar->setEnabled(true);
    m_pVBar->setEnabled(true);
    SIZE need, range;
    POINT move;
    GetScrollBarState(sizeClient, need, range, move, TRUE);
    // Qt keeps a position inside its bar's range: the ranges are set
    // first, then the position, which comes out as the position set and
    // then cut back by the new ranges.
    ShowBar(m_pHBar, need.cx != 0, range.cx);
    ShowBar(m_pVBar, need.cy != 0, range.cy);
    ScrollToDevicePosition(move);
    m_bInsideUpdate = false;
}

void CReportScrollView::GetScrollBarState(SIZE sizeClient, SIZE& needSb, SIZE& sizeRange, POINT& ptMove,
                                          BOOL bInsideClient)
{
    const int sbw = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const SIZE sb {sbw, sbw};
    sizeRange = SIZE {m_totalDev.cx - sizeClient.cx, m_totalDev.cy - sizeClient.cy};
    ptMove = GetDeviceScrollPosition();
    needSb = SIZE {0, 0};
    // A bar in one direction takes room from the other. A total of 1000 by 5000 in a client of 800
    // by 600 with bars of 16 starts with ranges of 200 and 4400 and ends with 216 and 4416.
    if (sizeRange.cx > 0) {
        needSb.cx = 1;
        if (bInsideClient)
            sizeRange.cy += sb.cy;
    } else {
        ptMove.x = 0;
    }
    if (sizeRange.cy > 0) {
        needSb.cy = 1;
        if (bInsideClient)
            sizeRange.cx += sb.cx;
    } else {
        ptMove.y = 0;
    }
    // The vertical bar alone can make the horizontal one necessary: a total width of 790 fits into
    // 800 but not into the remaining 784, which leaves a range of 6.
    if (needSb.cy && !needSb.cx && sizeRange.cx > 0) {
        needSb.cx = 1;
        sizeRange.cy += sb.cy;
    }
    // A position beyond the new end is pulled back to it, as after the window has grown.
    if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx)
        ptMove.x = sizeRange.cx;
    if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy)
        ptMove.y = sizeRange.cy;
}

int CReportScrollView::VerticalLimit() const
{
    return m_pVBar->maximum();
}

// Takes any point and cuts it to the bars' ranges; a hidden bar has the range 0, so its direction
// goes to 0.
void CReportScrollView::ScrollToPosition(POINT pt)
{
    const int xMax = m_pHBar->maximum();
    const int yMax = VerticalLimit();
    pt.x = std::clamp<int>(pt.x, 0, std::max(0, xMax));
    pt.y = std::clamp<int>(pt.y, 0, std::max(0, yMax));
    ScrollToDevicePosition(pt);
}

void CReportScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // The positions are compared after Qt has cut them to the ranges, so a move that ends where it
    // began asks for no paint.
    const POINT before = GetDeviceScrollPosition();
    m_pHBar->setValue(ptDev.x);
    m_pVBar->setValue(ptDev.y);
    // The contents move with the positions; the whole window is drawn again.
    if (GetDeviceScrollPosition() != before)
        update();
}

BOOL CReportScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // One code serves both directions: the low byte moves x, the high byte y, and 0xFF leaves its
    // direction alone. With bDoScroll FALSE the result only tells whether a move is possible.
    const POINT orig = GetDeviceScrollPosition();
    int x = orig.x, y = orig.y;
    // SB_BOTTOM goes to the end of the range, which OnScrollBy keeps to.
    auto apply = [&](UINT code, int& v, int line, int page) {
        switch (code) {
        case SB_TOP:
            v = 0;
            break;
        case SB_BOTTOM:
            // Positions are never negative, so the difference taken below stays within int.
            v = INT_MAX;
            break;
        case SB_LINEUP:
            v -= line;
            break;
        case SB_LINEDOWN:
            v += line;
            break;
        case SB_PAGEUP:
            v -= page;
            break;
        case SB_PAGEDOWN:
            v += page;
            break;
        case SB_THUMBTRACK:
            v = static_cast<int>(nPos);
            break;
        default:
            break; // SB_THUMBPOSITION, SB_ENDSCROLL, the filler 0xFF
        }
    };
    apply(nScrollCode & 0xFF, x, m_lineDev.cx, m_pageDev.cx);
    apply((nScrollCode >> 8) & 0xFF, y, m_lineDev.cy, m_pageDev.cy);
    const BOOL bResult = OnScrollBy(SIZE {x - orig.x, y - orig.y}, bDoScroll);
    if (bResult && bDoScroll)
        RepaintNow();
    return bResult;
}

bool CReportScrollView::BarUsable(const QScrollBar* bar) const
{
    return bar->isVisibleTo(this) && bar->isEnabled();
}

BOOL CReportScrollView::OnScrollBy(SIZE sizeScroll, BOOL bDoScroll)
{
    // A direction whose bar is hidden or disabled does not move, whatever distance was asked for.
    if (!BarUsable(m_pHBar))
        sizeScroll.cx = 0;
    if (!BarUsable(m_pVBar))
        sizeScroll.cy = 0;
    // The sum is formed in 64 bits, so that a distance near INT_MAX, as SB_BOTTOM gives, cannot
    // overflow before it is cut.
    const POINT orig = GetDeviceScrollPosition();
    const int x =
        std::clamp<long long>(static_cast<long long>(orig.x) + sizeScroll.cx, 0, std::max(0, m_pHBar->maximum()));
    const int y =
        std::clamp<long long>(static_cast<long long>(orig.y) + sizeScroll.cy, 0, std::max(0, VerticalLimit()));
    // FALSE at the end of the range travels back to wheelEvent, which then leaves the event
    // unaccepted.
    if (x == orig.x && y == orig.y)
        return FALSE;
    if (bDoScroll) {
        m_pHBar->setValue(x);
        m_pVBar->setValue(y);
        update();
    }
    return TRUE;
}

void CReportScrollView::OnBarAction(bool bVertical, int action)
{
    QScrollBar* bar = bVertical ? m_pVBar : m_pHBar;
    // Read before the next line puts the slider back; for a drag it is the target position handed
    // to OnScroll.
    const int tracked = bar->sliderPosition();
    // The bar does not move by itself: the view's scroll code sets it.
    bar->setSliderPosition(bar->value());
    UINT code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    // The other direction's byte is 0xFF, so only the bar that was used moves.
    OnScroll(bVertical ? (code << 8) | 0xFF : 0xFF00 | code, static_cast<UINT>(tracked), TRUE);
    // Qt takes over the slider position as the value after this signal; setting it to the view's
    // result keeps Qt from adding its own step.
    bar->setSliderPosition(bar->value());
}

// ---------------------------------------------------------------- keys, wheel, mouse

void CReportScrollView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
{
    // Each step is applied once, in pixels; the last step towards either
    // end may be shorter, so that the first and the last line are reached.
    const POINT orig = GetDeviceScrollPosition();
    // The steps are widened to 64 bits, so that a large repeat count cannot overflow the products.
    const long long l = m_lineDev.cy;
    const long long g = m_pageDev.cy;
    const long long n = nRepCnt;
    long long x = orig.x, y = orig.y;
    switch (nChar) {
    case VK_UP:
        y = std::max<long long>(0, orig.y - l * n);
        break;
    case VK_DOWN:
        y = orig.y + l * n;
        break;
    case VK_PRIOR:
        y = std::max<long long>(0, orig.y - g * n);
        break;
    case VK_NEXT:
        y = orig.y + g * n;
        break;
    case VK_HOME:
        x = 0;
        y = 0;
        break;
    case VK_END:
        // The end of the last page at the window's bottom.
        y = VerticalLimit();
        break;
    case VK_LEFT:
        if (m_bHorizontalKeys && orig.x > 0)
            x = std::max<long long>(0, orig.x - m_lineDev.cx);
        break;
    case VK_RIGHT:
        // The total width is only a first limit; ScrollToPosition cuts x to the bar's range.
        if (m_bHorizontalKeys && orig.x < m_totalLog.cx)
            x = std::min<long long>(m_totalLog.cx, orig.x + m_lineDev.cx);
        break;
    default:
        break;
    }
    y = std::min<long long>(y, std::max(0, VerticalLimit()));
    // A key at the end of the range causes no repaint.
    if (x == orig.x && y == orig.y)
        return;
    // Turns device into logical units. In the text mapping mode both totals are equal for positive
    // sizes and the position is unchanged; a total of 0 is left out as divisor.
    if (m_totalDev.cy != 0)
        y = y * m_totalLog.cy / m_totalDev.cy;
    if (m_totalDev.cx != 0)
        x = x * m_totalLog.cx / m_totalDev.cx;
    ScrollToPosition(POINT {static_cast<LONG>(std::clamp<long long>(x, INT_MIN, INT_MAX)),
                            static_cast<LONG>(std::clamp<long long>(y, INT_MIN, INT_MAX))});
    RepaintNow();
}

void CReportScrollView::keyPressEvent(QKeyEvent* event)
{
    UINT vk = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        vk = VK_UP;
        break;
    case Qt::Key_Down:
        vk = VK_DOWN;
        break;
    case Qt::Key_PageUp:
        vk = VK_PRIOR;
        break;
    case Qt::Key_PageDown:
        vk = VK_NEXT;
        break;
    case Qt::Key_Home:
        vk = VK_HOME;
        break;
    case Qt::Key_End:
        vk = VK_END;
        break;
    case Qt::Key_Left:
        vk = VK_LEFT;
        break;
    case Qt::Key_Right:
        vk = VK_RIGHT;
        break;
    default:
        break;
    }
    // 0 means that the key is not a scrolling one and goes on to the base class. The repeat count
    // is 1 because Qt sends an event for each repeat.
    if (vk) {
        OnKeyDown(vk, 1, 0);
        event->accept();
        return;
    }
    CView::keyPressEvent(event);
}

UINT CReportScrollView::WheelScrollLines() const
{
    return m_services.WheelScrollLines();
}

int CReportScrollView::WheelStep(short zDelta, int lineStep, int pageStep) const
{
    // A notch moves the desktop's lines per notch, at most a page, or a
    // page for WHEEL_PAGESCROLL: the same distance up and down.
    const UINT L = WheelScrollLines();
    // With 3 lines per notch, a line of 38 and a page of 562, a notch is 114 pixels: a delta of
    // -120 gives 114, one of 120 gives -114. A page of only 100 would limit it to 100.
    long long perNotch = pageStep;
    if (L != WHEEL_PAGESCROLL)
        perNotch = std::min<long long>(static_cast<long long>(L) * lineStep, pageStep);
    return static_cast<int>(-static_cast<long long>(zDelta) * perNotch / 120);
}

BOOL CReportScrollView::OnMouseWheel(UINT nFlags, short zDelta, POINT)
{
    const BOOL bResult = DoFrameworkWheel(nFlags, zDelta);
    if (bResult)
        RepaintNow();
    return bResult;
}

BOOL CReportScrollView::DoFrameworkWheel(UINT nFlags, short zDelta)
{
    // Turns with Shift or Ctrl are not scrolled here and count as not handled.
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    // The wheel moves vertically when it can and goes across only if there is no usable vertical
    // bar.
    if (BarUsable(m_pVBar))
        return OnScrollBy(SIZE {0, WheelStep(zDelta, m_lineDev.cy, m_pageDev.cy)}, TRUE);
    if (BarUsable(m_pHBar))
        return OnScrollBy(SIZE {WheelStep(zDelta, m_lineDev.cx, m_pageDev.cx), 0}, TRUE);
    return FALSE;
}

BOOL CReportScrollView::OnWheelPixels(int dx, int dy)
{
    // Without a vertical bar the vertical move goes across, as a notch does.
    if (!BarUsable(m_pVBar)) {
        dx += dy;
        dy = 0;
    }
    const BOOL bResult = OnScrollBy(SIZE {dx, dy}, TRUE);
    if (bResult && m_bOwnWheel)
        RepaintNow();
    return bResult;
}

void CReportScrollView::wheelEvent(QWheelEvent* event)
{
    UINT flags = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    if (flags & (MK_SHIFT | MK_CONTROL)) {
        event->ignore();
        return;
    }
    // A touchpad tells its move in pixels: the view follows it exactly.
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        // Qt's deltas point the way the contents move, the scroll position runs the other way,
        // hence the signs.
        event->setAccepted(OnWheelPixels(-pixels.x(), -pixels.y()) != 0);
        return;
    }
    // Angles add up to whole notches of 120, so that many small turns move
    // as far as one notch of the same size.
    m_nWheelAngle = std::clamp(m_nWheelAngle + event->angleDelta().y(), -120 * 270, 120 * 270);
    const int notches = m_nWheelAngle / 120;
    // Part of a notch is accepted although nothing moves, so that no parent widget acts on it.
    if (notches == 0) {
        event->accept();
        return;
    }
    // The rest is kept for the next turn: three turns of 50 add up to 150, which gives one notch
    // and leaves 30.
    m_nWheelAngle -= notches * 120;
    const short zDelta = static_cast<short>(notches * 120);
    const QPoint pos = event->position().toPoint();
    const BOOL handled =
        m_bOwnWheel ? OnMouseWheel(flags, zDelta, POINT {pos.x(), pos.y()}) : DoFrameworkWheel(flags, zDelta);
    event->setAccepted(handled != 0);
}

bool CReportScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == m_pVBar || watched == m_pHBar)) {
        // Returning true afterwards keeps the bar from also scrolling by itself.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return CView::eventFilter(watched, event);
}

QAction* CReportScrollView::TrackPopup(QMenu* pMenu, const QPoint& screenPos) const
{
    return m_services.TrackPopup(pMenu, screenPos);
}

void CReportScrollView::OnRButtonDown(UINT, POINT point)
{
    const QPoint screen = mapToGlobal(QPoint(point.x, point.y));
    QMenu* menu = m_frame.ContextMenu();
    if (!menu)
        return;
    // Brings the items' ticks and enabled states up to date before the menu opens.
    m_frame.UpdateCommandUI();
    // The view owns the menu: a chosen item's command goes to the view, its
    // document, then the rest of the main frame's route, once; the items'
    // own main-frame route stays silent while the menu is up.
    const QList<QAction*> items = menu->actions();
    std::vector<bool> wasBlocked;
    for (QAction* a : items)
        wasBlocked.push_back(a->blockSignals(true));
    QAction* chosen = TrackPopup(menu, screen);
    // Each item gets back its own former state, before the command runs and also when nothing was
    // chosen.
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->blockSignals(wasBlocked[static_cast<std::size_t>(i)]);
    if (!chosen)
        return;
    const UINT id = chosen->data().toUInt();
    // The first receiver that takes the command ends the route, so it runs only once.
    if (OnCommand(id))
        return;
    if (CDocument* doc = GetDocument())
        if (doc->OnCommand(id))
            return;
    m_frame.DispatchCommand(id);
}

void CReportScrollView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QPoint p = event->position().toPoint();
        OnRButtonDown(0, POINT {p.x(), p.y()});
        event->accept();
        return;
    }
    CView::mousePressEvent(event);
}

// ---------------------------------------------------------------- size, focus

void CReportScrollView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // The bars must follow the window's edges even when their visibility does not change; OnSize
    // then renews the ranges.
    LayoutBars();
    OnSize(0, width(), height());
}

void CReportScrollView::OnSize(UINT, int, int)
{
    if (m_nMapMode == MM_SCALETOFIT)
        SetScaleToFitSize(m_totalLog);
    else
        UpdateBars();
}

void CReportScrollView::OnSetFocus()
{
    CView::OnSetFocus();
    const CKlRepObj* pReport = GetReport();
    // The scale is a divisor below, so a scale of 0 ends here.
    if (!m_frame.HasMainFrame() || !pReport || m_dScale == 0)
        return;
    const long long y = GetScrollPosition().y;
    const long long c = ClientSize().cy;
    m_frame.SetToolbarType(m_nToolbarType);
    // The window's lower edge with its sign turned to report direction: position 1800 plus 600
    // visible pixels gives -2400, which at a scale of 0.125 is -19200 units. The page found there
    // is the one shown in the pane.
    const long long w = -(y + c);
    const WORD page = pReport->Pages().PageAtPosition(
        static_cast<int>(std::clamp<double>(w / m_dScale, INT_MIN, INT_MAX)), pReport->Doc().m_nWorkPageCount);
    m_frame.SetPaneText(1, PageStatusText(page, pReport->Doc().m_nWorkPageCount), true);
}

// ---------------------------------------------------------------- commands

void CReportScrollView::OnViewRealSize()
{
    if (m_frame.RealSize()) {
        m_frame.SetRealSize(false);
        // Stands only until a fitted OnDraw stores the value for its window width.
        m_frame.SetUnitsPerInch(1728);
        m_frame.WriteProfileString("VIEW", "SIZE", "FALSE");
    } else {
        m_frame.SetRealSize(true);
        m_frame.SetUnitsPerInch(1440);
        m_frame.WriteProfileString("VIEW", "SIZE", "TRUE");
    }
    // Hint 2 lets the views keep their place, and the null sender includes this view in the
    // repaint.
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr, 2, nullptr);
}

void CReportScrollView::OnUpdateViewRealSize(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(m_frame.RealSize() ? 1 : 0);
}

void CReportScrollView::OnUpdateNeedDocument(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetDocument() != nullptr);
}
