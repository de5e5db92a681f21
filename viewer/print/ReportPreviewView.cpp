/*
 * Paints one or two pages of a print view into a window and handles paging, zooming and scrolling
 * over them. SetPrintView must succeed first: it gets the printer DC that the measuring and
 * drawing rely on. Layout is lazy: a page change or a resize only zeroes the numerator of a page's
 * scale ratio, and the next OnDraw lays that page out again. Zoom steps go through SetZoomState
 * and DoZoom, which keep a single page in slot 0 while zoomed. The two scroll bars change meaning
 * with the zoom state: page numbers when zoomed out, pixel offsets when zoomed.
 */
#include "ReportPreviewView.h"

#include <QHBoxLayout>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include "Brush.h"
#include "DC.h"
#include "FrameworkIds.h"
#include "ImageDC.h"
#include "KlRepObj.h"
#include "PageInfoObj.h"
#include "PagedDC.h"
#include "Pen.h"
#include "PreviewDC.h"
#include "PrintInfo.h"
#include "PrintProtocol.h"
#include "PrintText.h"
#include "WidgetDC.h"

CReportPreviewView::CReportPreviewView(klr::PrintServices& services, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_pPageInfo(m_pageInfoArray)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive with no button held, or mouseMoveEvent could not change the cursor
    // while the mouse merely passes over a page.
    setMouseTracking(true);
    m_pVScroll = new QScrollBar(Qt::Vertical, this);
    m_pHScroll = new QScrollBar(Qt::Horizontal, this);
    m_pVScroll->setTracking(false); // thumb tracking is ignored when zoomed out
    m_pVScroll->hide();
    m_pHScroll->hide();
    connect(m_pVScroll, &QScrollBar::valueChanged, this, [this](int v) {
        // setRange and setValue also emit valueChanged; without this test, UpdateScrollBars and
        // SetCurrentPage would re-enter SetCurrentPage through their own changes.
        if (m_bInScrollUpdate)
            return;
        if (!IsZoomed())
            SetCurrentPage(static_cast<UINT>(v), true);
        else
            update();
    });
    connect(m_pVScroll, &QScrollBar::sliderMoved, this, [this](int) {
        if (IsZoomed())
            update();
    });
    connect(m_pHScroll, &QScrollBar::valueChanged, this, [this](int) { update(); });
    AddCommand(AFX_ID_PREVIEW_CLOSE, [this] { OnPreviewClose(); });
    AddCommand(AFX_ID_PREVIEW_NUMPAGE, [this] { OnNumPageChange(); });
    AddCommand(AFX_ID_PREVIEW_NEXT, [this] { OnNextPage(); });
    AddCommand(AFX_ID_PREVIEW_PREV, [this] { OnPrevPage(); });
    AddCommand(AFX_ID_PREVIEW_PRINT, [this] { OnPreviewPrint(); });
    AddCommand(AFX_ID_PREVIEW_ZOOMIN, [this] { OnZoomIn(); });
    AddCommand(AFX_ID_PREVIEW_ZOOMOUT, [this] { OnZoomOut(); });
    // While zoomed m_nPages is 1 whatever the user chose, so the label is taken from
    // m_nZoomOutPages then. The label names the layout a click would switch to, not the current
    // one.
    AddUpdate(AFX_ID_PREVIEW_NUMPAGE, [this](CCmdUI* ui) {
        const UINT pages = m_nZoomState == ZOOM_OUT ? m_nPages : m_nZoomOutPages;
        ui->SetText(pages == 1 ? kPreviewTwoPage : kPreviewOnePage);
        ui->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && (LastPage() > 1 || m_nPages > 1));
    });
    // Compares the last page on show, not the first: with pages 3 and 4 of 4 displayed, 3 + 2 - 1
    // = 4 is not below 4 and Next is disabled.
    AddUpdate(AFX_ID_PREVIEW_NEXT, [this](CCmdUI* ui) { ui->Enable(m_nCurrentPage + m_nPages - 1 < LastPage()); });
    AddUpdate(AFX_ID_PREVIEW_PREV, [this](CCmdUI* ui) { ui->Enable(m_nCurrentPage > FirstPage()); });
    AddUpdate(AFX_ID_PREVIEW_ZOOMIN, [this](CCmdUI* ui) { ui->Enable(m_nZoomState != ZOOM_IN); });
    AddUpdate(AFX_ID_PREVIEW_ZOOMOUT, [this](CCmdUI* ui) { ui->Enable(m_nZoomState != ZOOM_OUT); });
}

CReportPreviewView::~CReportPreviewView()
{
    delete m_pPreviewState;
    // Only borrowed from the print information, so it is cleared before its owner goes.
    m_dcPrint = nullptr;
    m_pPreviewInfo.reset(); // deletes the printer DC
    m_pPreviewDC.reset();
}

// Before SetPrintView there is no print information; both limits are then 1, which leaves a single
// page and no page scrolling.
UINT CReportPreviewView::FirstPage() const
{
    return m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
}
UINT CReportPreviewView::LastPage() const
{
    return m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : 1;
}

QWidget* CReportPreviewView::CreateToolBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    const std::pair<UINT, const char*> buttons[] = {
        {AFX_ID_PREVIEW_PRINT, "&Print..."}, {AFX_ID_PREVIEW_NEXT, "&Next Page"},
        {AFX_ID_PREVIEW_PREV, "Pre&v Page"}, {AFX_ID_PREVIEW_NUMPAGE, kPreviewTwoPage},
        {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"}, {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
        {AFX_ID_PREVIEW_CLOSE, "&Close"},
    };
    for (const auto& [id, text] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(text), bar);
        // The command id doubles as the object name, by which Button finds the widget again.
        b->setObjectName(QString::number(id));
        b->setFocusPolicy(Qt::TabFocus);
        const UINT nID = id;
        connect(b, &QPushButton::clicked, this, [this, nID] {
            OnCommand(nID);
            // The command may have been Close, which clears m_pToolBar; hence the test after
            // OnCommand and not before.
            if (m_pToolBar)
                UpdateToolBar();
        });
        row->addWidget(b);
    }
    row->addStretch(1);
    m_pToolBar = bar;
    return bar;
}

QPushButton* CReportPreviewView::Button(UINT nID) const
{
    return m_pToolBar ? m_pToolBar->findChild<QPushButton*>(QString::number(nID)) : nullptr;
}

void CReportPreviewView::UpdateToolBar()
{
    for (UINT id : {AFX_ID_PREVIEW_CLOSE, AFX_ID_PREVIEW_NUMPAGE, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV,
                    AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT}) {
        QPushButton* b = Button(id);
        if (!b)
            continue;
        CCmdUI ui(id);
        // Enabled is the starting state and the update handlers may change it. The constructor
        // registers none for Print and Close.
        ui.m_bEnabled = true;
        OnUpdateCommand(&ui);
        b->setEnabled(ui.m_bEnabled);
        // Of the update handlers registered here only the one for the number of pages sets a text;
        // the other buttons keep the label from CreateToolBar.
        if (ui.m_bTextChanged)
            b->setText(QString::fromLatin1(ui.m_strText.c_str()));
    }
}

// Binds the preview to a print view and prepares its printing. After a failed first call m_dcPrint
// is still null, so OnDraw paints nothing.
bool CReportPreviewView::SetPrintView(CPrintProtocol* pPrintView)
{
    m_pPrintView = pPrintView;
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    m_pPreviewInfo->m_pPD->m_pd.Flags |= PD_PRINTSETUP;
    m_pPreviewInfo->m_pPD->m_pd.Flags &= ~PD_RETURNDC;
    // Set before OnPreparePrinting, which receives this object and can tell a preview from a real
    // job by it.
    m_pPreviewInfo->m_bPreview = true;
    m_pPreviewDC = std::make_unique<CPreviewDC>();
    if (!m_pPrintView || !m_pPrintView->OnPreparePrinting(m_pPreviewInfo.get()))
        return false;

    // Relies on OnPreparePrinting leaving a printer DC here when it returns true. The DC stays
    // owned by the print information.
    m_dcPrint = m_pPreviewInfo->m_pPD->m_pd.hDC;
    m_dcPrint->SetPrinting(true);
    m_pPreviewDC->SetAttribDC(m_dcPrint);
    m_pPreviewDC->SetPrinting(true);
    {
        const int saved = m_dcPrint->SaveDC();
        // OnBeginPrinting gets a preview DC that has an output, but no paint is under way yet, so
        // a one-pixel image stands in for the window. Saving the printer DC keeps what the view
        // sets up in it from lasting into the first page.
        QImage scratch(1, 1, QImage::Format_RGB32);
        CImageDC screen(&scratch);
        m_pPreviewDC->SetOutputDC(&screen);
        m_pPrintView->OnBeginPrinting(m_pPreviewDC.get(), m_pPreviewInfo.get());
        // The image DC is local to this block and must be detached before it is destroyed.
        m_pPreviewDC->ReleaseOutputDC();
        m_dcPrint->RestoreDC(saved);
    }
    m_sizePrinterPPI = {m_dcPrint->GetDeviceCaps(LOGPIXELSX), m_dcPrint->GetDeviceCaps(LOGPIXELSY)};
    // These values become divisors in PositionPage and in the scale ratio of OnDraw, so a device
    // that reports no resolution counts as 96 dpi.
    if (m_sizePrinterPPI.cx <= 0 || m_sizePrinterPPI.cy <= 0)
        m_sizePrinterPPI = {96, 96};

    // The wanted number of pages is brought into 1 to m_nMaxPages: 0 gives 1, and 5 gives 2 with
    // the default maximum.
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    if (m_nPages == 0)
        m_nPages = 1;
    else if (m_nPages > m_nMaxPages)
        m_nPages = m_nMaxPages;
    m_nZoomOutPages = m_nPages;
    UpdateScrollBars();
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, true);
    return true;
}

// Sets ranges, steps and places of both bars for the current zoom state. When zoomed it depends on
// m_totalSize, so SetScaledSize stores that before calling here.
void CReportPreviewView::UpdateScrollBars()
{
    m_bInScrollUpdate = true;
    const UINT first = FirstPage(), last = LastPage();
    if (!IsZoomed()) {
        m_pHScroll->hide();
        // The bar counts pages here, so it needs at least two of them and a last page below
        // 0x8000; a last page of 0xFFFF hides it.
        if (last < 0x8000 && last >= first && last - first <= 32767 && last > first) {
            m_pVScroll->setRange(static_cast<int>(first), static_cast<int>(last));
            m_pVScroll->setSingleStep(1);
            // A tenth of the range, rounded up: pages 1 to 25 give (24 + 9) / 10 = 3.
            m_pVScroll->setPageStep(static_cast<int>((last - first + 9) / 10));
            m_pVScroll->setValue(static_cast<int>(m_nCurrentPage));
            m_pVScroll->show();
        } else {
            m_pVScroll->hide();
        }
    } else {
        const SIZE display = CalcPageDisplaySize();
        // Adding 16 undoes the two margins CalcPageDisplaySize took off, giving the whole window.
        // A total width of 1000 in a window 600 wide then scrolls from 0 to 400.
        const int pageW = static_cast<int>(display.cx) + 16, pageH = static_cast<int>(display.cy) + 16;
        m_pVScroll->setRange(0, std::max(0, static_cast<int>(m_totalSize.cy) - pageH));
        m_pVScroll->setPageStep(std::max(1, pageH));
        m_pVScroll->setSingleStep(std::max(1, pageH / 10));
        m_pHScroll->setRange(0, std::max(0, static_cast<int>(m_totalSize.cx) - pageW));
        m_pHScroll->setPageStep(std::max(1, pageW));
        m_pHScroll->setSingleStep(std::max(1, pageW / 10));
        m_pVScroll->setVisible(m_pVScroll->maximum() > 0);
        m_pHScroll->setVisible(m_pHScroll->maximum() > 0);
    }
    const int sb = m_pVScroll->sizeHint().width();
    m_pVScroll->setGeometry(width() - sb, 0, sb, height() - (m_pHScroll->isVisible() ? sb : 0));
    m_pHScroll->setGeometry(0, height() - sb, width() - (m_pVScroll->isVisible() ? sb : 0), sb);
    m_bInScrollUpdate = false;
}

POINT CReportPreviewView::ScrollPos() const
{
    if (!IsZoomed())
        return {};
    return {m_pHScroll->value(), m_pVScroll->value()};
}

// Accepts page numbers out of range and clamps them. Clearing the ratios makes the next OnDraw lay
// the pages out again; DoZoom passes false when zooming in because it computes the scale itself.
void CReportPreviewView::SetCurrentPage(UINT nPage, bool bClearRatios)
{
    const UINT first = FirstPage(), last = LastPage();
    m_nCurrentPage = nPage;
    if (m_nCurrentPage > last)
        m_nCurrentPage = last;
    // Tested after the upper limit, so the first page wins should the range be empty.
    if (m_nCurrentPage < first)
        m_nCurrentPage = first;
    if (!IsZoomed() && m_pVScroll->isVisible()) {
        m_bInScrollUpdate = true;
        m_pVScroll->setValue(static_cast<int>(m_nCurrentPage));
        m_bInScrollUpdate = false;
    }
    if (bClearRatios)
        for (PAGE_INFO& p : m_pageInfoArray)
            p.sizeScaleRatio.cx = 0;
    update();
    if (m_pToolBar)
        UpdateToolBar();
}

// Gives the room for one page inside the margins. It also sets m_nSecondPageOffset, which
// SetScaledSize needs for the right-hand page, so it is more than a query.
SIZE CReportPreviewView::CalcPageDisplaySize()
{
    int w = width(), h = height();
    if (!IsZoomed() && LastPage() != 0xFFFF && LastPage() > FirstPage())
        w -= m_pVScroll->sizeHint().width();
    // With 824 pixels left and two pages, the offset is (824 - 8) / 2 = 408 and each page gets
    // (824 - 24) / 2 = 400: the slots start at 8 and 416, with 8 pixels between them.
    m_nSecondPageOffset = (w - kMargin) / 2;
    w = m_nPages == 2 ? (w - 3 * kMargin) / 2 : w - 2 * kMargin;
    h -= 2 * kMargin;
    return {w, h};
}

// Returns the fraction that fits the page into the window with its proportions kept. An empty page
// size gives 1/1, so the divisor is not zero.
SIZE CReportPreviewView::CalcScaleRatio(SIZE windowSize, SIZE actualSize)
{
    if (actualSize.cy == 0 || actualSize.cx == 0)
        return {1, 1};
    // Fits the height first and turns to the width only if that overflows. A page of 800 x 1000 in
    // 400 x 600 would be 480 wide at 600/1000, so 400/800 is used and the page becomes 400 x 500.
    SIZE ratio {windowSize.cy, actualSize.cy};
    if (MulDiv(actualSize.cx, ratio.cx, ratio.cy) > windowSize.cx)
        ratio = {windowSize.cx, actualSize.cx};
    return ratio;
}

// Measures the paper as the printer DC stands now, so the DC must already have the orientation of
// this page; OnDraw switches it first.
void CReportPreviewView::PositionPage(UINT nPage)
{
    if (!m_dcPrint || nPage >= 2)
        return;
    POINT phys {};
    m_dcPrint->Escape(GETPHYSPAGESIZE, 0, nullptr, &phys);
    PAGE_INFO& info = m_pPageInfo[nPage];
    // Converts printer pixels to screen pixels at natural size: 4960 pixels at 600 dpi become 794
    // on a 96 dpi screen.
    info.sizeUnscaled = {MulDiv(phys.x, logicalDpiX(), m_sizePrinterPPI.cx),
                         MulDiv(phys.y, logicalDpiY(), m_sizePrinterPPI.cy)};
    info.sizeZoomOutRatio = CalcScaleRatio(CalcPageDisplaySize(), info.sizeUnscaled);
    SetScaledSize(nPage);
}

// Turns the fitting ratio and the zoom state into the page's scale and window rectangle.
// sizeUnscaled and sizeZoomOutRatio must be set before, by PositionPage or by DoZoom.
void CReportPreviewView::SetScaledSize(UINT nPage)
{
    PAGE_INFO& info = m_pPageInfo[nPage];
    const SIZE Z = info.sizeZoomOutRatio;
    const bool larger = Z.cx < Z.cy; // the paper is larger than the window
    switch (m_nZoomState) {
    case ZOOM_OUT:
        info.sizeScaleRatio = Z;
        break;
    case ZOOM_MIDDLE:
        // Halfway between fitting and natural size: 400/800 becomes 600/800, and full zoom is 1/1.
        // Where the page already fits enlarged, the steps go on upwards: 1200/800 gives 1400/800,
        // then 1600/800.
        info.sizeScaleRatio = larger ? SIZE {(Z.cx + Z.cy) / 2, Z.cy} : SIZE {(3 * Z.cx - Z.cy) / 2, Z.cy};
        break;
    default:
        info.sizeScaleRatio = larger ? SIZE {1, 1} : SIZE {2 * Z.cx - Z.cy, Z.cy};
        break;
    }
    // A page that was never laid out has a zero ratio; natural size keeps the divisions below
    // valid.
    if (info.sizeScaleRatio.cy == 0)
        info.sizeScaleRatio = {1, 1};
    const SIZE scaled {MulDiv(info.sizeUnscaled.cx, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy),
                       MulDiv(info.sizeUnscaled.cy, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy)};
    // The 3 extra pixels are for the frame: OnDraw fills from left + 1 to right - 2, which leaves
    // exactly the scaled size for the paper.
    info.rectScreen = {kMargin, kMargin, scaled.cx + kMargin + 3, scaled.cy + kMargin + 3};
    if (!IsZoomed()) {
        const SIZE display = CalcPageDisplaySize();
        const int dx = (display.cx - (info.rectScreen.right - info.rectScreen.left)) / 2 - 1;
        const int dy = (display.cy - (info.rectScreen.bottom - info.rectScreen.top)) / 2 - 1;
        info.rectScreen.left += dx;
        info.rectScreen.right += dx;
        info.rectScreen.top += dy;
        info.rectScreen.bottom += dy;
        // The offset was refreshed by the CalcPageDisplaySize call just above.
        if (nPage == 1) {
            info.rectScreen.left += m_nSecondPageOffset;
            info.rectScreen.right += m_nSecondPageOffset;
        }
    } else {
        // Taken before the page is centred, so the scroll ranges count the page and its margins
        // but not the centring shift.
        m_totalSize = {info.rectScreen.right - info.rectScreen.left + 16,
                       info.rectScreen.bottom - info.rectScreen.top + 16};
        UpdateScrollBars();
        // A zoomed page narrower (or lower) than the window stands in its
        // middle, not at its left (or top) edge.
        const SIZE display = CalcPageDisplaySize();
        const int dx = std::max(0, static_cast<int>(display.cx + 16 - m_totalSize.cx) / 2);
        const int dy = std::max(0, static_cast<int>(display.cy + 16 - m_totalSize.cy) / 2);
        info.rectScreen.left += dx;
        info.rectScreen.right += dx;
        info.rectScreen.top += dy;
        info.rectScreen.bottom += dy;
    }
}

// m_strPageDesc holds two formats, the first for a single page and the second for a pair; page 3
// with two displayed is formatted with 3 and 4.
void CReportPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    if (!m_pPreviewInfo)
        return;
    std::string format;
    if (!klr::ExtractSubString(format, m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1))
        return;
    m_strPageNumber = nPagesDisplayed == 1 ? klr::FormatPrintText(format.c_str(), nPage)
                                           : klr::FormatPrintText(format.c_str(), nPage, nPage + nPagesDisplayed - 1);
    m_services.SetMessageText(m_strPageNumber);
}

// Draws each visible page in two layers: the blank paper straight on the window DC, then the
// content through the preview DC. The printer DC is saved and restored around each page, so the
// mapping of one does not reach the next.
void CReportPreviewView::OnDraw(CDC* pDC)
{
    if (!m_pPrintView || !m_dcPrint || !m_pPreviewInfo)
        return;
    const POINT scroll = ScrollPos();
    POINT vOrg {-scroll.x, -scroll.y};
    CPen framePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
    CPen shadowPen(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
    CPrintInfo* info = m_pPreviewInfo.get();
    info->m_bContinuePrinting = true;
    const CKlRepObj* rep = m_pPrintView->GetPrintReport();
    for (UINT i = 0; i < m_nPages && i < 2; ++i) {
        const UINT nPage = m_nCurrentPage + i;
        // The limit keeps the cast from wrapping: page 65536 would become 0. Without a report or a
        // page object the printer keeps its present orientation.
        CPageInfoObj* page = (rep && nPage <= 0xFFFF) ? rep->Pages().GetPage(static_cast<WORD>(nPage)) : nullptr;
        // The switch may change the printer DC in the print information, so it comes before
        // SaveDC: saving and restoring must act on the same DC.
        if (page && !CPrintProtocol::SwitchPageOrientation(m_pPreviewDC.get(), info, page->m_nWorkOrientation, nullptr))
            m_dcPrint = info->m_pPD->m_pd.hDC; // the preview DC already measures with it
        if (!m_dcPrint)
            return;
        const int saved = m_dcPrint->SaveDC();
        m_pPreviewDC->SetOutputDC(pDC);
        info->m_nCurPage = nPage;
        const bool beyond = nPage > LastPage();
        if (!beyond)
            m_pPrintView->OnPrepareDC(m_pPreviewDC.get(), info);
        // Converted after OnPrepareDC, so that the drawing area comes out in the logical units the
        // view has just chosen.
        RECT draw {0, 0, m_pPreviewDC->GetDeviceCaps(HORZRES), m_pPreviewDC->GetDeviceCaps(VERTRES)};
        m_pPreviewDC->DPtoLP(&draw);
        info->m_rectDraw = draw;

        // The empty page.
        const int paintSaved = pDC->SaveDC();
        // Left until here because the paper size depends on the orientation switched above.
        if (m_pPageInfo[i].sizeScaleRatio.cx == 0)
            PositionPage(i);
        // The paper is drawn in plain window pixels, whatever mapping the DC arrived with; only
        // the origin follows the scrolling.
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(vOrg);
        pDC->SetWindowOrg(0, 0);
        pDC->SelectStockObject(HOLLOW_BRUSH);
        const RECT r = m_pPageInfo[i].rectScreen;
        CPen* oldPen = pDC->SelectObject(&framePen);
        pDC->Rectangle(&r);
        pDC->SelectObject(&shadowPen);
        pDC->MoveTo(r.right + 1, r.top + 3);
        pDC->LineTo(r.right + 1, r.bottom + 1);
        pDC->MoveTo(r.left + 3, r.bottom + 1);
        pDC->LineTo(r.right + 1, r.bottom + 1);
        if (oldPen)
            pDC->SelectObject(oldPen);
        const RECT inside {r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
        pDC->FillSolidRect(&inside, RGB(255, 255, 255));
        pDC->RestoreDC(paintSaved);

        // OnPrepareDC can end the document by clearing m_bContinuePrinting. A second page past the
        // end stays as blank paper.
        if (!info->m_bContinuePrinting || beyond) {
            m_pPreviewDC->ReleaseOutputDC();
            m_dcPrint->RestoreDC(saved);
            // If even the first visible page does not exist, the preview goes back one: stopping
            // at page 7 shows page 6 at the next paint.
            if (i == 0 && m_nCurrentPage > 1)
                SetCurrentPage(m_nCurrentPage - 1, true);
            break;
        }
        // Sent once per page drawn, so the text for two pages appears only if the second one
        // really exists.
        OnDisplayPageNumber(m_nCurrentPage, i + 1);
        if (klr::DevMode* mode = info->m_pPD->GetDevMode())
            m_drawnOrientations.push_back(mode->dmOrientation);

        // The ratio scales screen-sized pages; the preview DC takes screen
        // pixels per printer pixel.
        m_pPreviewDC->SetScaleRatio(m_pPageInfo[i].sizeScaleRatio.cx * logicalDpiX(),
                                    m_pPageInfo[i].sizeScaleRatio.cy * m_sizePrinterPPI.cx);
        // Content starts at the printable area, not at the paper's edge. That offset is in printer
        // pixels and is converted with the ratio just set, then moved to the paper's corner inside
        // the frame and by the scrolling.
        POINT off {};
        m_dcPrint->Escape(GETPRINTINGOFFSET, 0, nullptr, &off);
        m_pPreviewDC->PrinterDPtoScreenDP(&off);
        off.x += r.left + 1 + vOrg.x;
        off.y += r.top + 1 + vOrg.y;
        m_pPreviewDC->SetTopLeftOffset(off);
        m_pPreviewDC->ClipToPage();
        m_pPrintView->OnPrint(m_pPreviewDC.get(), info);
        m_pPreviewDC->ReleaseOutputDC();
        m_dcPrint->RestoreDC(saved);
    }
    framePen.DeleteObject();
    shadowPen.DeleteObject();
}

void CReportPreviewView::paintEvent(QPaintEvent*)
{
    CWidgetDC dc(this, GetSysColor(COLOR_APPWORKSPACE));
    OnDraw(&dc);
}

void CReportPreviewView::resizeEvent(QResizeEvent*)
{
    // Only the zoomed-out scale is fitted to the window; a zoomed page keeps its scale and just
    // gets new scroll ranges.
    if (!IsZoomed())
        for (PAGE_INFO& p : m_pageInfoArray)
            p.sizeScaleRatio.cx = 0;
    UpdateScrollBars();
}

// On a hit, nPage is the slot (0 or 1), not a page number, and the point is rewritten as a
// position on the unscaled page: 100 pixels in at 1/2 becomes 200. On a miss the point may still
// have been moved by the scroll position.
bool CReportPreviewView::FindPageRect(POINT& point, UINT& nPage)
{
    if (IsZoomed()) {
        const POINT s = ScrollPos();
        point.x += s.x;
        point.y += s.y;
    }
    for (UINT i = 0; i < m_nPages && i < 2; ++i) {
        const RECT& r = m_pPageInfo[i].rectScreen;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            nPage = i;
            point.x -= r.left;
            point.y -= r.top;
            const SIZE ratio = m_pPageInfo[i].sizeScaleRatio;
            // A numerator of 0 means the page awaits layout; dividing by it is avoided and the
            // point stays in screen pixels.
            if (ratio.cx != 0) {
                point.x = MulDiv(point.x, ratio.cy, ratio.cx);
                point.y = MulDiv(point.y, ratio.cy, ratio.cx);
            }
            return true;
        }
    }
    return false;
}

void CReportPreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    POINT point {event->position().toPoint().x(), event->position().toPoint().y()};
    UINT nPage = 0;
    if (!FindPageRect(point, nPage))
        return;
    // Clicks go round the states: fitted, middle, full zoom, then fitted again.
    SetZoomState(m_nZoomState == ZOOM_IN ? ZOOM_OUT : m_nZoomState + 1, nPage, point);
}

namespace {
// The magnifying glass shown over a page that a click zooms.
const QCursor& MagnifyCursor()
{
    static const QCursor cursor = [] {
        QPixmap pix(32, 32);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(QPoint(12, 12), 8, 8);
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(18, 18, 28, 28);
        // The painter has to let go of the pixmap before the cursor is made from it. The hot spot
        // (12, 12) is the centre of the lens.
        p.end();
        return QCursor(pix, 12, 12);
    }();
    return cursor;
}
} // namespace

void CReportPreviewView::mouseMoveEvent(QMouseEvent* event)
{
    POINT point {event->position().toPoint().x(), event->position().toPoint().y()};
    UINT nPage = 0;
    // At full zoom a click leads back out, so the arrow is shown there.
    if (FindPageRect(point, nPage) && m_nZoomState != ZOOM_IN)
        setCursor(MagnifyCursor());
    else
        setCursor(Qt::ArrowCursor);
}

void CReportPreviewView::SetZoomState(UINT nNewState, UINT nPage, POINT point)
{
    if (m_nZoomState == nNewState)
        return;
    // Stored first, because DoZoom and the layout methods it calls read the new state from the
    // member.
    m_nZoomState = nNewState;
    DoZoom(nPage, point);
}

// nPage is the slot clicked and point a position on its unscaled page, as FindPageRect returns
// them.
void CReportPreviewView::DoZoom(UINT nPage, POINT point)
{
    if (m_nZoomState == ZOOM_OUT) {
        // m_nPages was 1 while zoomed; the number chosen by the user comes back before the pages
        // are laid out again.
        m_nPages = m_nZoomOutPages;
        UpdateScrollBars();
        SetCurrentPage(m_nCurrentPage, true);
    } else {
        m_nPages = 1;
        // The clicked page moves to slot 0, the only one used while zoomed. Its sizes are copied
        // because no PositionPage call follows here to measure it.
        m_pPageInfo[0].sizeZoomOutRatio = m_pPageInfo[nPage].sizeZoomOutRatio;
        m_pPageInfo[0].sizeUnscaled = m_pPageInfo[nPage].sizeUnscaled;
        SetCurrentPage(m_nCurrentPage + nPage, false);
        // This also updates the scroll ranges, which must precede the setValue calls below: a bar
        // clamps its value to the range it has at that moment.
        SetScaledSize(0);
        const SIZE ratio = m_pPageInfo[nPage].sizeScaleRatio;
        POINT c = point;
        if (ratio.cy != 0) {
            // Brings the point to the new scale: 200 on the unscaled page at 600/800 is 150, to
            // which the page's corner is added.
            c.x = MulDiv(c.x, m_pPageInfo[0].sizeScaleRatio.cx, m_pPageInfo[0].sizeScaleRatio.cy);
            c.y = MulDiv(c.y, m_pPageInfo[0].sizeScaleRatio.cx, m_pPageInfo[0].sizeScaleRatio.cy);
        }
        c.x += m_pPageInfo[0].rectScreen.left;
        c.y += m_pPageInfo[0].rectScreen.top;
        // Centre the point.
        m_pHScroll->setValue(c.x - width() / 2);
        m_pVScroll->setValue(c.y - height() / 2);
        update();
    }
    if (m_pToolBar)
        UpdateToolBar();
}

// Moves by one page even when two are shown, so pages 1 and 2 are followed by 2 and 3.
void CReportPreviewView::OnNextPage()
{
    SetCurrentPage(m_nCurrentPage + 1, true);
}
void CReportPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, true);
}

void CReportPreviewView::OnNumPageChange()
{
    // Toggles between 1 and 2, which holds only while m_nPages is one of them. The choice is also
    // passed to the application and kept for the return from a zoom.
    m_nPages = 3 - m_nPages;
    m_services.SetNumPreviewPages(static_cast<int>(m_nPages));
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_nCurrentPage, true);
}

void CReportPreviewView::OnZoomIn()
{
    // The tool bar has no clicked point, so the top left corner of the left-hand page is used; the
    // scroll bars clamp the negative positions this gives to 0.
    if (m_nZoomState != ZOOM_IN)
        SetZoomState(m_nZoomState + 1, 0, POINT {});
}

void CReportPreviewView::OnZoomOut()
{
    if (m_nZoomState != ZOOM_OUT)
        SetZoomState(m_nZoomState - 1, 0, POINT {});
}

void CReportPreviewView::OnPreviewClose()
{
    if (m_pToolBar) {
        m_pToolBar->hide();
        // Deleted later, not at once: the call may come from the clicked signal of a button inside
        // this very bar.
        m_pToolBar->deleteLater();
        m_pToolBar = nullptr;
    }
    // Hands the page on show to OnEndPrintPreview through the print information.
    if (m_pPreviewInfo)
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    if (m_pOrigView)
        m_pOrigView->OnEndPrintPreview(m_pPreviewDC.get(), m_pPreviewInfo.get(), POINT {}, this);
}

// The preview is closed before the print command runs, so the tool bar is already gone when the
// job starts.
void CReportPreviewView::OnPreviewPrint()
{
    CPrintProtocol* view = m_pOrigView;
    OnPreviewClose();
    // The main window routes Print to the active report view; without one
    // the view that showed the preview prints.
    if (m_services.DispatchCommand(ID_FILE_PRINT))
        return;
    if (view)
        view->OnFilePrint();
}
