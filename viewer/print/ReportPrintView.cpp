#include "ReportPrintView.h"

#include <algorithm>

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QPrinter>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include "DC.h"
#include "KlRepObj.h"
#include "MessageBox.h"
#include "PagedDC.h"
#include "PageInfoObj.h"
#include "PrintingDialog.h"
#include "ReportPreviewView.h"

namespace {

// Returns nullptr for a missing report or a number outside 1 to 65535. The range is tested before
// the cast to WORD, which would otherwise turn 65537 into page 1.
CPageInfoObj* PageOf(const CKlRepObj* rep, long number)
{
    if (!rep || number < 1 || number > 0xFFFF)
        return nullptr;
    return rep->Pages().GetPage(static_cast<WORD>(number));
}

// The offset from the sheet's edge to the printable area, in device units. When the device does
// not answer the escape the result is (0, 0), even if the call had written something into off.
POINT PrintingOffset(CDC* pDC)
{
    POINT off {};
    if (!pDC->Escape(GETPRINTINGOFFSET, 0, nullptr, &off))
        off = POINT {};
    return off;
}

} // namespace

CReportPrintView::CReportPrintView(klr::PrintServices& services) : m_services(services) { }
CReportPrintView::~CReportPrintView() = default;

int CReportPrintView::PrintOrientationWord(const CPageInfoObj& page) const
{
    return page.m_nOrientation;
}

// Element k - 1 belongs to page k. A page without a record still gets an entry, since dropping it
// would shift the words of the pages behind it. Without a report the vector is empty.
std::vector<int> CReportPrintView::PrintOrientationWords() const
{
    std::vector<int> words;
    const CKlRepObj* rep = GetPrintReport();
    if (!rep)
        return words;
    const int count = rep->Doc().m_nWorkPageCount;
    words.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const CPageInfoObj* page = PageOf(rep, k);
        words.push_back(page ? PrintOrientationWord(*page) : klr::kNoPageWord);
    }
    return words;
}

void CReportPrintView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    // A maximum of 0xFFFF counts as no maximum set: page 1 is then still printed and page 2 clears
    // the flag, which PrintLoop tests straight after this call.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

bool CReportPrintView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo) {
        m_bTwoPagesPerSheet = 0;
        return false;
    }
    const CKlRepObj* rep = GetPrintReport();
    if (rep) {
        if (!m_bTwoPagesPerSheet) {
            // A square page counts as landscape.
            m_services.SetOrientation(rep->Doc().m_nPageWidth >= rep->Doc().m_nPageHeight ? 1 : 0);
        } else if (rep->Pages().HasLandscapePage()) {
            m_services.SetOrientation(0);
            m_bPagesStacked = 1;
        } else {
            m_services.SetOrientation(1);
            m_bPagesStacked = 0;
        }
    }
    CPrintDialog* pd = pInfo->m_pPD.get();
    bool ok = false;
    if (pInfo->m_bPreview || m_services.PrintAndExit()) {
        ok = m_services.GetPrinterDeviceDefaults(&pd->m_pd) || m_services.DoPrintDialog(pd) == IDOK;
        if (ok && !pd->m_pd.hDC)
            ok = pd->CreatePrinterDC() != nullptr;
        if (ok) {
            pd->m_pd.nFromPage = pd->m_pd.nMinPage;
            pd->m_pd.nToPage = pd->m_pd.nMaxPage;
        }
    } else {
        pd->m_pd.nFromPage = pd->m_pd.nMinPage;
        pd->m_pd.nToPage = pd->m_pd.nMaxPage;
        ok = m_services.DoPrintDialog(pd) == IDOK && pd->m_pd.hDC;
    }
    if (!ok) {
        m_bTwoPagesPerSheet = 0;
        return false;
    }
    pInfo->m_nNumPreviewPages = static_cast<UINT>(m_services.NumPreviewPages());
    pInfo->m_strPageDesc = kPrintPageDesc;
    return true;
}

// Sets the maximum page that PrintLoop reads for its range, so it has to run before the range is
// made. In two-page printing that maximum is the number of sheets, and m_nCurPage then numbers
// sheets.
void CReportPrintView::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    m_pSheets.reset();
    const CKlRepObj* rep = GetPrintReport();
    if (!rep || !pInfo)
        return;
    if (!m_bTwoPagesPerSheet) {
        pInfo->SetMaxPage(rep->Doc().m_nWorkPageCount);
        return;
    }
    m_pSheets =
        std::make_unique<std::vector<SheetEntry>>(klr::PairSheets(PrintOrientationWords(), m_bPagesStacked != 0));
    pInfo->SetMaxPage(static_cast<UINT>(m_pSheets->size()));
}

// Two-page printing holds for one job only; clearing the flag here returns the next print to one
// page per sheet.
void CReportPrintView::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_bTwoPagesPerSheet = 0;
    m_pSheets.reset();
}

void CReportPrintView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    if (m_bTwoPagesPerSheet)
        PrintSheet(pDC, pInfo);
    else
        PrintOnePage(pDC, pInfo);
}

// MM_TWIPS is selected first only to obtain the extents for 1440 units per inch. MM_ANISOTROPIC
// keeps those extents but lets them be changed, so shrinking the viewport shrinks the whole page
// while DrawPrintPage goes on drawing in the same logical units, with y growing upwards.
void CReportPrintView::PrintOnePage(CDC* pDC, CPrintInfo* pInfo)
{
    CPageInfoObj* page = PageOf(GetPrintReport(), pInfo->m_nCurPage);
    if (!page)
        return;
    const int saved = pDC->SaveDC();
    const int W = pDC->GetDeviceCaps(HORZRES);
    const int H = pDC->GetDeviceCaps(VERTRES);
    const POINT off = PrintingOffset(pDC);
    const int oldMode = pDC->SetMapMode(MM_TWIPS);
    const POINT vOrg = pDC->GetViewportOrg();
    const SIZE vExt = pDC->GetViewportExt();
    pDC->SetMapMode(MM_ANISOTROPIC);
    // The page is laid out for the whole sheet; it is shrunk to fit
    // between symmetric margins.
    int cx = klr::FitExtent(vExt.cx, W, off.x);
    int cy = klr::FitExtent(vExt.cy, H, off.y);
    if (RoundsPrintExtents()) {
        cx = klr::RoundExtentTo15(cx);
        cy = klr::RoundExtentTo15(cy);
    }
    pDC->SetViewportExt(cx, cy);
    DrawPrintPage(page, pDC);
    // The old extents are put back before the old mapping mode, since GDI ignores extent changes
    // in the fixed modes.
    pDC->SetViewportExt(vExt);
    pDC->SetViewportOrg(vOrg);
    pDC->SetMapMode(oldMode);
    pDC->RestoreDC(saved);
}

void CReportPrintView::PrintSheet(CDC* pDC, CPrintInfo* pInfo)
{
    const CKlRepObj* rep = GetPrintReport();
    if (!m_pSheets || !rep || pInfo->m_nCurPage < 1 || pInfo->m_nCurPage > m_pSheets->size())
        return;
    const SheetEntry sheet = (*m_pSheets)[pInfo->m_nCurPage - 1];
    CPageInfoObj* first = PageOf(rep, sheet.nFirstPage);
    if (!first)
        return;
    const int saved = pDC->SaveDC();
    const int W = pDC->GetDeviceCaps(HORZRES);
    const int H = pDC->GetDeviceCaps(VERTRES);
    const POINT off = PrintingOffset(pDC);

    const klr::SheetFrame frame = klr::MakeSheetFrame(W, H, m_bPagesStacked != 0, sheet);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    for (const RECT& r : frame.rects) {
        pDC->MoveTo(r.left, r.top);
        pDC->LineTo(r.right, r.top);
        pDC->LineTo(r.right, r.bottom);
        pDC->LineTo(r.left, r.bottom);
        pDC->LineTo(r.left, r.top);
    }
    for (const RECT& l : frame.lines) {
        pDC->MoveTo(l.left, l.top);
        pDC->LineTo(l.right, l.bottom);
    }
    if (oldPen)
        pDC->SelectObject(oldPen);
    pen.DeleteObject();

    const int oldMode = pDC->SetMapMode(MM_TWIPS);
    const SIZE wExt = pDC->GetWindowExt();
    const POINT vOrg = pDC->GetViewportOrg();
    const SIZE vExt = pDC->GetViewportExt();
    pDC->SetMapMode(MM_ANISOTROPIC);
    const int pw = rep->Doc().m_nPageWidth, ph = rep->Doc().m_nPageHeight;
    int cx = klr::FitExtent(klr::ScaleExtent(vExt.cx, pw, ph), W, off.x);
    int cy = klr::FitExtent(klr::ScaleExtent(vExt.cy, pw, ph), H, off.y);
    pDC->SetViewportExt(cx, cy);
    pDC->SetWindowExt(wExt);

    // Where a page lands on the sheet: its paper, in its own orientation,
    // from its top-left corner at the logical origin.
    m_lastSheetPageRects.clear();
    auto notePage = [&](const CPageInfoObj& page) {
        const int a = std::min<int>(pw, ph), b = std::max<int>(pw, ph);
        const bool landscape = PrintOrientationWord(page) == 0;
        POINT corners[2] = {{0, 0}, {landscape ? b : a, -(landscape ? a : b)}};
        pDC->LPtoDP(corners, 2);
        m_lastSheetPageRects.push_back({std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                                        std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)});
    };
    notePage(*first);
    const int s = pDC->SaveDC();
    DrawPrintPage(first, pDC);
    pDC->RestoreDC(s);
    if (sheet.nSecondPage != 0) {
        if (CPageInfoObj* second = PageOf(rep, sheet.nSecondPage)) {
            // The second page starts 12000 units below, or 11100 units to
            // the right of, the first page's origin. The viewport origin
            // moves there (as a window origin of (0, 12000) or (-11100, 0)
            // would), so that everything the page draws lands in its half:
            // its pictures are placed from the viewport origin.
            const POINT shift = klr::SecondPageOrigin(m_bPagesStacked != 0);
            const POINT org = pDC->GetViewportOrg();
            pDC->SetViewportOrg(org.x - klr::ScaleOffset(shift.x, cx, wExt.cx),
                                org.y - klr::ScaleOffset(shift.y, cy, wExt.cy));
            notePage(*second);
            DrawPrintPage(second, pDC);
        }
    }
    pDC->SetWindowExt(wExt);
    pDC->SetViewportExt(vExt);
    pDC->SetViewportOrg(vOrg);
    pDC->SetMapMode(oldMode);
    pDC->RestoreDC(saved);
}

void CReportPrintView::OnFilePrint()
{
    PrintLoop(true);
}

void CReportPrintView::OnPrintTwoPages()
{
    // Set before the loop because OnPreparePrinting already reads it. The sheets share one
    // orientation, so no switching is requested.
    m_bTwoPagesPerSheet = 1;
    PrintLoop(false);
}

namespace klr {

// A port "LPT1:" gives "on LPT1:". The replacement relies on kPrintOnPort containing "%1".
std::string PortText(const std::string& device, const std::string& port)
{
    if (port.empty())
        return device;
    std::string text = kPrintOnPort;
    text.replace(text.find("%1"), 2, port);
    return text;
}

} // namespace klr

void CReportPrintView::PrintLoop(bool bSwitch)
{
    CPrintInfo printInfo;
    printInfo.m_pPD->m_pd.strDocumentPath = GetPrintPathName();
    if (!OnPreparePrinting(&printInfo)) {
        NotePrintResult(false); // the dialog was cancelled, or no printer
        return;
    }
    CPrintDialog* pd = printInfo.m_pPD.get();
    CDC* dc = pd->m_pd.hDC;
    dc->SetPrinting(true);
    OnBeginPrinting(dc, &printInfo);

    const std::string title = GetPrintTitle();
    // The progress dialog is a window of its own over the view's window:
    // the main window is disabled while printing, and its Cancel must not be.
    auto progress = std::make_unique<CPrintingDialog>(nullptr); // clears the user-abort flag
    if (QWidget* w = GetPrintWindow())
        progress->CenterOver(w->window());
    progress->SetDlgItemText(201, title);
    progress->SetDlgItemText(202, pd->GetDeviceName());
    progress->SetDlgItemText(203, klr::PortText(pd->GetDeviceName(), pd->GetPortName()));
    progress->show();

    DOCINFO docInfo;
    docInfo.lpszDocName = title.substr(0, 31);
    if (printInfo.StartDoc(docInfo) == SP_ERROR) {
        OnEndPrinting(dc, &printInfo);
        progress.reset();
        AfxMessageBox(kCouldNotStartPrintJob);
        NotePrintResult(false);
        return;
    }
    m_services.EnableMainWindow(false);

    // The pages of the whole print: range or page list, odd or even pages,
    // order; a PDF file holds every copy itself, a printer makes them.
    const klr::PrintRange range = klr::MakePrintRange(printInfo.GetFromPage(), printInfo.GetToPage(),
                                                      printInfo.GetMinPage(), printInfo.GetMaxPage());
    const klr::PrintChoices& choices = pd->m_pd.choices;
    std::vector<UINT> pages = klr::PrintSequence(range, choices, printInfo.GetMinPage(), printInfo.GetMaxPage());
    if (printInfo.IsFileOutput())
        pages = klr::WithCopies(pages, choices.nCopies, choices.bCollate);
    bool failed = false;
    for (UINT page : pages) {
        printInfo.m_nCurPage = page;
        if (bSwitch) {
            if (CPageInfoObj* rec = PageOf(GetPrintReport(), page))
                if (!SwitchPageOrientation(dc, &printInfo, PrintOrientationWord(*rec), &docInfo))
                    dc = pd->m_pd.hDC; // a new printer DC and a new job
            if (!dc || printInfo.HasFailed()) {
                failed = true;
                break;
            }
        }
        OnPrepareDC(dc, &printInfo);
        if (!printInfo.m_bContinuePrinting)
            break;
        RECT draw {0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
        dc->DPtoLP(&draw);
        printInfo.m_rectDraw = draw;
        progress->SetDlgItemText(204, klr::FormatPrintText(kPrintPageText, page));
        // A page that cannot start (no job file, a refused job) ends the
        // loop before anything is drawn.
        if (printInfo.StartPage() <= 0) {
            failed = true;
            break;
        }
        OnPrint(dc, &printInfo);
        // A failing page, or Cancel in the progress dialog, ends the loop.
        if (printInfo.EndPage() <= 0 || !klr::AbortProc()) {
            failed = true;
            break;
        }
    }
    // A finished job goes to the printer; a cancelled or failed one sends
    // nothing more.
    if (!failed)
        failed = printInfo.EndDoc() < 0;
    else
        printInfo.AbortDoc();
    m_services.EnableMainWindow(true);
    OnEndPrinting(dc, &printInfo);
    progress.reset();
    // A job that did not go through is said; a cancelled print is not.
    if (printInfo.HasFailed())
        AfxMessageBox(printInfo.Failure());
    NotePrintResult(!failed);
}

void CReportPrintView::NotePrintResult(bool bPrinted)
{
    // A print from the command line that did not print everything makes
    // the program's exit status tell it.
    if (Services().PrintAndExit() && !bPrinted)
        Services().SetExitCode(1);
}

// Print preview: the preview pane covers the frame's own pane (which is
// hidden) until the preview ends; a close request to the frame ends the
// preview and leaves the frame open.
namespace {

// A child of the pane, so it is deleted with it. The watched widgets are held in QPointers because
// they can be destroyed while the preview is open, and a pointer then reads as null.
class PreviewModeFilter : public QObject {
public:
    PreviewModeFilter(QWidget* host, QWidget* pane, QWidget* frame, CReportPreviewView* preview)
        : QObject(pane),
          m_host(host),
          m_pane(pane),
          m_frame(frame),
          m_preview(preview)
    {
        host->installEventFilter(this);
        if (frame) {
            frame->installEventFilter(this);
            m_top = frame->window();
            if (m_top && m_top != frame)
                m_top->installEventFilter(this);
        }
    }
    // Called before the pane's deferred deletion, so that a resize or close arriving in between no
    // longer reaches a preview that has ended.
    void Remove()
    {
        if (m_host)
            m_host->removeEventFilter(this);
        if (m_frame)
            m_frame->removeEventFilter(this);
        if (m_top)
            m_top->removeEventFilter(this);
    }
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj == m_host && event->type() == QEvent::Resize && m_pane)
            m_pane->setGeometry(m_host->rect());
        // The main window closing closes its report windows: the preview
        // ends and lets its frame go.
        if (obj == m_top && event->type() == QEvent::Close)
            m_bTopClosing = true;
        // A close of the frame alone is ignored and consumed, so only the preview ends. When the
        // main window's close came first, the event is passed on and the frame closes too.
        if (obj == m_frame && event->type() == QEvent::Close && m_preview) {
            if (m_bTopClosing) {
                m_preview->OnPreviewClose();
                return false;
            }
            event->ignore();
            m_preview->OnPreviewClose();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_pane;
    QPointer<QWidget> m_frame;
    QPointer<CReportPreviewView> m_preview;
    QPointer<QWidget> m_top;
    bool m_bTopClosing = false;
};

} // namespace

std::unique_ptr<CReportPreviewView> CReportPrintView::CreatePreviewView()
{
    return std::make_unique<CReportPreviewView>(m_services);
}

void CReportPrintView::OnFilePrintPreview()
{
    if (m_pPreview)
        return;
    auto* pState = new CPrintPreviewState;
    // On false the state still belongs to this method, because DoPrintPreview stores it in the
    // preview only after its last failing return. On true it must not be deleted here.
    if (!DoPrintPreview(30723, this, pState)) {
        AfxMessageBox(kCommandFailed);
        delete pState;
    }
}

bool CReportPrintView::DoPrintPreview(UINT, CReportPrintView* pPrintView, CPrintPreviewState* pState)
{
    QWidget* view = GetPrintWindow();
    if (!view)
        return false;
    QWidget* frame = nullptr;
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            frame = sub;
            break;
        }
    QWidget* host = frame ? static_cast<QMdiSubWindow*>(frame)->widget() : view->window();
    if (!host)
        return false;
    std::unique_ptr<CReportPreviewView> preview = CreatePreviewView();
    if (!preview)
        return false;

    // Preview mode: the frame's pane is hidden, the preview pane with its
    // tool bar takes its place.
    for (QObject* child : host->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden() && !w->isWindow()) {
            pState->hiddenWidgets.push_back(w);
            w->hide();
        }
    pState->pViewActiveOld = view;
    auto* pane = new QWidget(host);
    pane->setObjectName("PreviewPane");
    pane->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CReportPreviewView* pv = preview.release();
    pv->setParent(pane);
    pv->m_pOrigView = this;
    pv->m_pPreviewState = pState;
    column->addWidget(pv->CreateToolBar(pane));
    column->addWidget(pv, 1);
    auto key = [pane, pv](QKeySequence seq, UINT id) {
        auto* sc = new QShortcut(seq, pane);
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(sc, &QShortcut::activated, pv, [pv, id] {
            CCmdUI ui(id);
            ui.m_bEnabled = true;
            pv->OnUpdateCommand(&ui);
            if (ui.m_bEnabled)
                pv->OnCommand(id);
        });
    };
    key(QKeySequence(Qt::Key_Escape), AFX_ID_PREVIEW_CLOSE);
    key(QKeySequence(Qt::Key_PageDown), AFX_ID_PREVIEW_NEXT);
    key(QKeySequence(Qt::Key_PageUp), AFX_ID_PREVIEW_PREV);
    pane->setGeometry(host->rect());
    pane->show();
    m_pPreview = pv;
    m_pPreviewPane = pane;
    m_pPreviewFilter = new PreviewModeFilter(host, pane, frame, pv);
    // The report cannot change under the preview: the main frame's
    // commands wait until it ends.
    m_services.SetPreviewLock(true);

    if (!pv->SetPrintView(pPrintView)) {
        pv->OnPreviewClose(); // ends again at once, without a message
        return true;
    }
    // The preview starts with the focus on its Print button.
    if (QWidget* print = pv->Button(AFX_ID_PREVIEW_PRINT))
        print->setFocus();
    else
        pv->setFocus();
    pv->UpdateToolBar();
    pane->update();
    return true;
}

void CReportPrintView::EndPrintPreview()
{
    if (m_pPreview)
        m_pPreview->OnPreviewClose();
}

void CReportPrintView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CReportPreviewView* pView)
{
    OnEndPrinting(pDC, pInfo);
    if (m_pPreviewFilter)
        static_cast<PreviewModeFilter*>(m_pPreviewFilter)->Remove();
    m_pPreviewFilter = nullptr;
    CPrintPreviewState* state = pView ? pView->m_pPreviewState : nullptr;
    if (state) {
        for (QWidget* w : state->hiddenWidgets)
            w->show();
        if (state->pViewActiveOld)
            state->pViewActiveOld->setFocus();
    }
    if (m_pPreviewPane) {
        m_pPreviewPane->hide();
        m_pPreviewPane->deleteLater(); // with the preview, its state and its printer DC
    }
    m_pPreviewPane = nullptr;
    m_pPreview = nullptr;
    m_services.SetPreviewLock(false);
    m_services.SetMessageText(kIdleMessage);
}
