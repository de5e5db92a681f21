/*
 * Connects each report view to a printing object that lives beside it in a map keyed by the view's
 * address. The commands at the end look that object up, creating it on first use, and pass the
 * request on. Its overrides fetch report, filter, print rules and title through the view at each
 * call, so they follow the view's current document, and the print stages copy the page layout
 * state back into the view.
 */
#include "ViewPrinting.h"

#include <map>
#include <memory>

#include <QFile>
#include <QObject>

#include "AnsiText.h"
#include "FrameServices.h"
#include "PrintPageDraw.h"
#include "ReportDocument.h"
#include "ReportPreviewView.h"
#include "ReportPrintView.h"
#include "ReportScrollView.h"

namespace klr {

namespace {

// The printing members of one report view.
class ViewPrinter : public CReportPrintView {
public:
    explicit ViewPrinter(CReportScrollView* pView) : CReportPrintView(pView->Frame()), m_pView(pView) { }

    const CKlRepObj* GetPrintReport() const override { return m_pView->GetReport(); }
    void DrawPrintPage(CPageInfoObj* pPage, CDC* pDC) override
    {
        // The klr:: qualifier is required: inside the class the plain name finds this two-argument
        // member and hides the free function.
        if (CReportDocument* doc = m_pView->GetReportDocument())
            klr::DrawPrintPage(doc->Operations(), pPage, pDC, doc->m_filter);
    }
    int PrintOrientationWord(const CPageInfoObj& page) const override
    {
        const CReportDocument* doc = m_pView->GetReportDocument();
        return doc ? doc->PrintOrientationWord(page) : CReportPrintView::PrintOrientationWord(page);
    }
    bool RoundsPrintExtents() const override
    {
        const CReportDocument* doc = m_pView->GetReportDocument();
        return doc && doc->RoundsPrintExtents();
    }
    std::string GetPrintTitle() const override
    {
        // The title is the file's name in the system's encoding; the job
        // name and the progress dialog take Windows-1252 text.
        CDocument* doc = m_pView->GetDocument();
        // The bytes are decoded to Unicode first, then narrowed: on a UTF-8 system "ü" arrives as
        // C3 BC and leaves as the single byte FC.
        return doc ? klr::ToAnsi(QFile::decodeName(QByteArray::fromStdString(doc->GetTitle()))) : std::string();
    }
    std::string GetPrintPathName() const override
    {
        CDocument* doc = m_pView->GetDocument();
        return doc ? doc->GetPathName() : std::string();
    }
    QWidget* GetPrintWindow() override { return m_pView; }
    std::unique_ptr<CReportPreviewView> CreatePreviewView() override
    {
        const CReportDocument* doc = m_pView->GetReportDocument();
        return doc ? doc->CreatePreviewView(Services()) : CReportPrintView::CreatePreviewView();
    }

    // The view keeps the two-pages state where its own code reads it.
    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The view's flag overwrites the printer's own here, so a caller choosing two pages must
        // set it on the view.
        m_bTwoPagesPerSheet = m_pView->m_bTwoPagesPerSheet;
        const bool ok = CReportPrintView::OnPreparePrinting(pInfo);
        Sync();
        return ok;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        CReportPrintView::OnBeginPrinting(pDC, pInfo);
        Sync();
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        CReportPrintView::OnEndPrinting(pDC, pInfo);
        Sync();
    }
    void Sync()
    {
        m_pView->m_bTwoPagesPerSheet = m_bTwoPagesPerSheet;
        m_pView->m_bPagesStacked = m_bPagesStacked;
        // The view borrows this pointer and owns nothing; it is refreshed after each stage because
        // the base class may have changed the sheets, and an empty list becomes null.
        m_pView->m_pSheets = m_pSheets && !m_pSheets->empty() ? m_pSheets->data() : nullptr;
    }

private:
    CReportScrollView* m_pView;
};

std::map<CReportScrollView*, std::unique_ptr<ViewPrinter>>& Printers()
{
    static std::map<CReportScrollView*, std::unique_ptr<ViewPrinter>> printers;
    return printers;
}

ViewPrinter* PrinterOf(CReportScrollView* pView)
{
    auto& printers = Printers();
    auto it = printers.find(pView);
    if (it != printers.end())
        return it->second.get();
    auto printer = std::make_unique<ViewPrinter>(pView);
    // Taken before the move, which leaves the unique_ptr null.
    ViewPrinter* p = printer.get();
    printers.emplace(pView, std::move(printer));
    // By the time this signal fires the view's own destructor has run, so pView serves only as a
    // key. Without the erase, a new view at the same address would get the old printer.
    QObject::connect(pView, &QObject::destroyed, [pView] { Printers().erase(pView); });
    return p;
}

} // namespace

CReportPrintView* PrintingOf(CReportScrollView* pView)
{
    return pView ? PrinterOf(pView) : nullptr;
}

void FilePrint(CReportScrollView& view)
{
    PrinterOf(&view)->OnFilePrint();
}

void PrintTwoPages(CReportScrollView& view)
{
    view.m_bTwoPagesPerSheet = 1;
    PrinterOf(&view)->OnPrintTwoPages();
}

void FilePrintPreview(CReportScrollView& view)
{
    PrinterOf(&view)->OnFilePrintPreview();
}

void CloseWithPreview(CReportScrollView& view)
{
    // The preview must end while the view and its document still exist; view is not touched after
    // the close.
    PrinterOf(&view)->EndPrintPreview();
    if (CDocument* doc = view.GetDocument())
        doc->OnCloseDocument();
}

} // namespace klr
