// The scroll view all report views derive from: a window with its own two
// scroll bars, the report painted page after page, and scrolling in device
// pixels. The bars hold 32-bit positions, so a report of any length keeps
// one position per pixel and every line of it can be brought into view.
// Keys, mouse wheel, context menu, focus and the real-size command are
// handled here for the four generations; the report, its filter and find
// state come from the view's report document, the dialogs, find, printing,
// pop-up tracking and wheel lines from the services the view is made with.
#pragma once
#include <string>

#include "Gdi.h"
#include "View.h"

class QScrollBar;
class CDC;
class CKlRepObj;
class CPageInfoObj;
class CReportDocument;
struct SheetEntry;

namespace klr {

class FrameServices;
class ReportViewServices;

inline constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFFu;

// Scroll-bar request codes of the scroll messages.
enum : UINT {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};
// Key codes the views handle.
enum : UINT {
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};
// Modifier flags of the wheel.
enum : UINT { MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };
enum : int { MM_SCALETOFIT = -1 };

// Units per inch of the fitted size: the window width fitW shows a page at
// real size, so U = (fitW / windowWidth) x 1440, truncated; 1440 for a
// zero-width window.
int FittedUnitsPerInch(int fitWidth, int windowWidth);
// Horizontal scroll size: 1227 with a landscape page, else 868.
int ScrollWidth(bool bLandscape);
// Horizontal scroll size at a scale: the fixed size above, or more when the
// widest page's text reaches further on the screen. A page's x stands at
// x - left margin + 100 there, and its text ends a margin (taken as wide as
// the left one) short of its right edge. The widest page is the page
// width, or for a report with a landscape page the larger of page width
// and height.
int ReachWidth(bool bLandscape, int nPageWidth, int nPageHeight, int nLeftMargin, double dScale);
// Device height of a report of the given (negative) total height at
// scale, with the 50 added.
int TotalHeightDev(int nWorkTotalHeight, double dScale);
// Vertical line step of a report nTotalHeightDev pixels high: a hundredth
// of it, at least 1 and at most 327 pixels.
int LineStep(int nTotalHeightDev);
// Vertical page step: the client height less one line step, at least 1.
int PageStep(int nClientHeight, int nLineStep);
// " %d/%d ".
std::string PageStatusText(int page, int count);
// A report coordinate as the 16-bit value the page draw takes: values
// beyond the range stop at its ends.
short ClampShort(double v);
// Units per inch as the 16-bit value the tech-10 page draw takes: 1 to 32767.
short UnitsPerInch16(int nUnitsPerInch);

} // namespace klr

class CReportScrollView : public CView {
public:
    // services: what the view asks of the application, frame: of the
    // application's main frame and settings, both for the view's whole
    // life; nToolbarType: 1 to 4 by generation; nFitWidth: the
    // window width at which the fitted size is the real size; nTotalWidth:
    // the initial logical width.
    CReportScrollView(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent, int nToolbarType,
                      int nFitWidth, int nTotalWidth);
    ~CReportScrollView() override;

    // The view's report document, or nullptr before the view is added to one.
    CReportDocument* GetReportDocument() const;
    // The report of the view's document, or nullptr.
    const CKlRepObj* GetReport() const;
    // Draws one page with the document's filter and find state.
    virtual short DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnitsPerInch);
    klr::ReportViewServices& Services() const { return m_services; }
    klr::FrameServices& Frame() const { return m_frame; }
    // Tracks a pop-up menu at a screen position; the chosen action or nullptr.
    QAction* TrackPopup(QMenu* pMenu, const QPoint& screenPos) const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, void* pHint) override;
    void OnQuickFind(const std::string& text) override;
    virtual void OnDraw(CDC* pDC);

    // Scroll machinery; positions are device pixels.
    virtual void UpdateBars();
    virtual void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = SIZE {},
                                const SIZE& sizeLine = SIZE {});
    virtual void ScrollToPosition(POINT pt);
    virtual void ScrollToDevicePosition(POINT ptDev);
    virtual void GetScrollBarState(SIZE sizeClient, SIZE& needSb, SIZE& sizeRange, POINT& ptMove, BOOL bInsideClient);
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(SIZE sizeScroll, BOOL bDoScroll = TRUE);
    void SetScaleToFitSize(SIZE sizeTotal);
    POINT GetScrollPosition() const;
    POINT GetDeviceScrollPosition() const;
    // Maximum of the vertical positions: the bar's range.
    int VerticalLimit() const;

    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnRButtonDown(UINT nFlags, POINT point);
    void OnSetFocus() override;

    void OnViewRealSize();
    void OnUpdateViewRealSize(CCmdUI* pCmdUI);
    // Find, find next, two pages per sheet and quick find need a document.
    void OnUpdateNeedDocument(CCmdUI* pCmdUI);

    QScrollBar* HorzBar() const { return m_pHBar; }
    QScrollBar* VertBar() const { return m_pVBar; }
    int GetToolbarType() const { return m_nToolbarType; }
    // Client size: the window less the scroll bars shown.
    SIZE ClientSize() const;

    int m_nTotalHeightDev = 0;
    double m_dScale = 0;
    int m_bTwoPagesPerSheet = 0;
    SheetEntry* m_pSheets = nullptr;
    int m_bPagesStacked = 0;

    int m_nMapMode = MM_TEXT;
    SIZE m_totalLog {};
    SIZE m_totalDev {};
    SIZE m_pageDev {};
    SIZE m_lineDev {};
    bool m_bInsideUpdate = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The wheel over the view's own scroll bars scrolls the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Tech 10 and 16 handle the wheel themselves; tech 20 and 35 leave it
    // to the scroll view's own handling.
    bool m_bOwnWheel = true;
    // Tech 16 also scrolls with Left and Right.
    bool m_bHorizontalKeys = false;
    // Tech 16 leaves the repaint after an update to the next paint.
    bool m_bDeferUpdatePaint = false;
    // Repaints the whole window now (a hidden one at its next paint).
    void RepaintNow();
    // Lines per wheel notch.
    UINT WheelScrollLines() const;
    // The framework's wheel: the same steps, without the repaint at once.
    BOOL DoFrameworkWheel(UINT nFlags, short zDelta);
    // A wheel's move in device pixels (a touchpad's): dx across, dy down.
    BOOL OnWheelPixels(int dx, int dy);

private:
    void LayoutBars();
    void OnBarAction(bool bVertical, int action);
    bool BarUsable(const QScrollBar* bar) const;
    void ShowBar(QScrollBar* bar, bool bShow, int nMax);
    // The vertical wheel step of zDelta (120 a notch, negative downward).
    int WheelStep(short zDelta, int lineStep, int pageStep) const;
    klr::ReportViewServices& m_services;
    klr::FrameServices& m_frame;
    int m_nToolbarType;
    int m_nFitWidth;
    bool m_bCreated = false;
    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    // Angle of wheel turns not yet added up to a whole notch.
    int m_nWheelAngle = 0;
};
