// The print preview of the report views: pages shown one or two at a time
// as the printer would print them, with paging and three zoom levels.
// Before each page is drawn the printer DC is switched to that page's own
// paper orientation, so that a report mixing portrait and landscape pages
// shows each page in its own shape. The page content is the print view's
// OnPrint on a preview DC (the printer as attribute device, the output
// scaled onto the window).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "CmdTarget.h"
#include "Gdi.h"
#include "PrintServices.h"

class CDC;
class CPreviewDC;
class CPrintInfo;
class CPrintProtocol;
class QPushButton;
class QScrollBar;

// Preview commands (the preview tool bar's buttons).
enum : UINT {
    AFX_ID_PREVIEW_CLOSE = 58112,
    AFX_ID_PREVIEW_NUMPAGE = 58113,
    AFX_ID_PREVIEW_NEXT = 58114,
    AFX_ID_PREVIEW_PREV = 58115,
    AFX_ID_PREVIEW_PRINT = 58116,
    AFX_ID_PREVIEW_ZOOMIN = 58117,
    AFX_ID_PREVIEW_ZOOMOUT = 58118,
};

inline constexpr const char* kPreviewOnePage = "&One Page"; // 61505
inline constexpr const char* kPreviewTwoPage = "&Two Page"; // 61506
inline constexpr const char* kCommandFailed = "Command failed."; // 61705
// The status bar's idle text, shown again when the preview ends.
inline constexpr const char* kIdleMessage = "Ready";

// What the preview took over in its frame, given back when it ends.
struct CPrintPreviewState {
    QWidget* pViewActiveOld = nullptr;
    std::vector<QWidget*> hiddenWidgets;
};

struct PAGE_INFO {
    RECT rectScreen {};
    SIZE sizeUnscaled {};
    SIZE sizeScaleRatio {}; // numerator (cx) / denominator (cy); numerator 0: to be laid out
    SIZE sizeZoomOutRatio {};
};

class CReportPreviewView : public QWidget, public CCmdTarget {
public:
    enum : UINT { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };
    static constexpr int kMargin = 8;

    explicit CReportPreviewView(klr::PrintServices& services, QWidget* parent = nullptr);
    ~CReportPreviewView() override;

    bool SetPrintView(CPrintProtocol* pPrintView);
    void SetCurrentPage(UINT nPage, bool bClearRatios);
    SIZE CalcPageDisplaySize();
    virtual SIZE CalcScaleRatio(SIZE windowSize, SIZE actualSize);
    virtual void PositionPage(UINT nPage);
    void SetScaledSize(UINT nPage);
    virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);
    virtual void OnDraw(CDC* pDC);
    bool FindPageRect(POINT& point, UINT& nPage);
    void SetZoomState(UINT nNewState, UINT nPage, POINT point);
    void DoZoom(UINT nPage, POINT point);

    // Commands.
    void OnPreviewClose();
    void OnNumPageChange();
    void OnNextPage();
    void OnPrevPage();
    void OnPreviewPrint();
    void OnZoomIn();
    void OnZoomOut();
    // The tool bar's buttons take the state of the update handlers.
    void UpdateToolBar();
    QWidget* CreateToolBar(QWidget* parent);
    QPushButton* Button(UINT nID) const;

    // What the preview asks of the application: the status bar's message,
    // the kept number of pages, Print through the main window.
    klr::PrintServices& m_services;
    CPrintProtocol* m_pOrigView = nullptr;
    CPrintProtocol* m_pPrintView = nullptr;
    std::unique_ptr<CPreviewDC> m_pPreviewDC;
    CDC* m_dcPrint = nullptr; // the printer DC; owned by the print information
    CPrintPreviewState* m_pPreviewState = nullptr;
    QWidget* m_pToolBar = nullptr;
    PAGE_INFO* m_pPageInfo;
    PAGE_INFO m_pageInfoArray[2];
    UINT m_nZoomOutPages = 1;
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nMaxPages = 2;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;
    int m_nSecondPageOffset = 0;
    SIZE m_sizePrinterPPI {};
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    std::string m_strPageNumber; // the last page text sent to the status bar
    // Orientation words of the printer DC at each page drawn (tests read it).
    std::vector<int> m_drawnOrientations;
    // How far a zoomed page is scrolled; (0, 0) zoomed out.
    POINT ScrollPos() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Over a page that a click zooms: the magnifying glass, else the arrow.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool IsZoomed() const { return m_nZoomState != ZOOM_OUT; }
    UINT FirstPage() const;
    UINT LastPage() const;
    void UpdateScrollBars();
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    SIZE m_totalSize {};
    bool m_bInScrollUpdate = false;
};

// The preview classes of the other generations: they reach the report
// through their print view as tech 10 does.
class CReportPreviewView16 : public CReportPreviewView {
public:
    using CReportPreviewView::CReportPreviewView;
};
class CReportPreviewView20 : public CReportPreviewView {
public:
    using CReportPreviewView::CReportPreviewView;
};
class CReportPreviewView35 : public CReportPreviewView {
public:
    using CReportPreviewView::CReportPreviewView;
};
