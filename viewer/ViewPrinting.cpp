/*
 * Links each report view to one printing object that draws and previews pages to suit the view's
 * document. A command handler looks the printer up by its view, and the overrides then pick the
 * drawing, orientation and preview by dynamic_cast on the document the view has at that moment.
 * The two-pages flag starts in the view, is loaded when printing is prepared, and goes back with
 * the sheet data after preparing, beginning and ending. InstallPrintCommands has to run before the
 * commands can reach a printer.
 */
#include "ViewPrinting.h"

#include <map>
#include <memory>

#include <QFile>
#include <QObject>

#include "AnsiText.h"
#include "Commands.h"
#include "Document.h"
#include "DornickDoc.h"
#include "DornickDoc16.h"
#include "DornickDoc20.h"
#include "DornickDoc35.h"
#include "FilterState.h"
#include "PrintPageDraw.h"
#include "ReportPreviewView.h"
#include "ReportPrintView.h"
#include "ReportScrollView.h"
#include "ViewHooks.h"

namespace klr {

namespace {

// Serves both CDornickDoc and CDornickDoc35, which share these field names. What is not set here
// keeps FilterState's own defaults.
template <class TDoc>
FilterState FilterOf10(const TDoc& d)
{
    FilterState f;
    f.m_bWithObservation = d.m_bWithObservation;
    f.m_bWithoutObservation = d.m_bWithoutObservation;
    f.m_bNotPresented = d.m_bNotPresented;
    f.m_bActionFrame = d.m_bActionFrame;
    for (int i = 0; i < 6; ++i)
        f.m_nLevelFilter[i] = d.m_nLevelFilter[i];
    return f;
}

// m_bActionFrame is not carried over, so it stays at FilterState's default for these documents.
FilterState FilterOf16(const CDornickDoc16& d)
{
    FilterState f;
    f.m_bWithObservation = d.m_bWithObservation;
    f.m_bWithoutObservation = d.m_bWithoutObservation;
    f.m_bNotPresented = d.m_bNotPresented;
    f.m_bWithMeasure = d.m_bWithMeasure;
    f.m_bWithInfraction = d.m_bWithInfraction;
    f.m_bRegularControl = d.m_bRegularControl;
    f.m_bNonRegularControl = d.m_bNonRegularControl;
    f.m_bOfficialReport = d.m_bOfficialReport;
    for (int i = 0; i < 6; ++i)
        f.m_nLevelFilter[i] = d.m_nLevelFilter[i];
    return f;
}

// The only one of the three that passes on m_nOperationType; the page drawing of the other
// documents gets the default.
FilterState FilterOf20(const CDornickDoc20& d)
{
    FilterState f;
    f.m_bWithObservation = d.m_bWithObservation;
    f.m_bWithoutObservation = d.m_bWithoutObservation;
    f.m_bNotPresented = d.m_bNotPresented;
    f.m_bWithMeasure = d.m_bWithMeasure;
    f.m_bWithInfraction = d.m_bWithInfraction;
    f.m_bNotApplying = d.m_bNotApplying;
    f.m_bActionFrame = d.m_bActionFrame;
    f.m_nOperationType = d.m_nOperationType;
    for (int i = 0; i < 6; ++i)
        f.m_nLevelFilter[i] = d.m_nLevelFilter[i];
    return f;
}

// The printing members of one report view.
class ViewPrinter : public CReportPrintView {
public:
    // The view is borrowed, not owned. PrinterOf ties the printer's life to it, so m_pView needs
    // no null check in the members.
    explicit ViewPrinter(CReportScrollView* pView) : m_pView(pView) { }

    CKlRepObj* GetPrintReport() const override { return m_pView->GetReport(); }
    void DrawPrintPage(CPageInfoObj* pPage, CDC* pDC) override
    {
        // The filter is rebuilt from the document for each page, so a page is drawn with the
        // settings in force at that moment. CDornickDoc is tested last, so that a document also
        // derived from it would still take its own branch. A document without a report, or of
        // another type, draws nothing.
        CDocument* doc = m_pView->GetDocument();
        if (auto* d16 = dynamic_cast<CDornickDoc16*>(doc)) {
            if (d16->m_pReport)
                DrawPrintPage16(*d16->m_pReport, pPage, pDC, FilterOf16(*d16));
        } else if (auto* d20 = dynamic_cast<CDornickDoc20*>(doc)) {
            if (d20->m_pReport)
                DrawPrintPage20(*d20->m_pReport, pPage, pDC, FilterOf20(*d20));
        } else if (auto* d35 = dynamic_cast<CDornickDoc35*>(doc)) {
            if (d35->m_pReport)
                DrawPrintPage10(*d35->m_pReport, pPage, pDC, FilterOf10(*d35));
        } else if (auto* d10 = dynamic_cast<CDornickDoc*>(doc)) {
            if (d10->m_pReport)
                DrawPrintPage10(*d10->m_pReport, pPage, pDC, FilterOf10(*d10));
        }
    }
    // A view without a document counts as not 16, since dynamic_cast of a null pointer gives null.
    bool IsTech16() const { return dynamic_cast<CDornickDoc16*>(m_pView->GetDocument()) != nullptr; }
    int PrintOrientationWord(const CPageInfoObj& page) const override
    {
        return IsTech16() ? page.m_nWorkOrientation : page.m_nOrientation;
    }
    bool RoundsPrintExtents() const override { return IsTech16(); }
    std::string GetPrintTitle() const override
    {
        // The title is the file's name in the system's encoding; the job
        // name and the progress dialog take Windows-1252 text.
        CDocument* doc = m_pView->GetDocument();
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
        // A missing document fails all three casts and gets the plain CReportPreviewView, as
        // CDornickDoc does.
        CDocument* doc = m_pView->GetDocument();
        if (dynamic_cast<CDornickDoc16*>(doc))
            return std::make_unique<CReportPreviewView16>();
        if (dynamic_cast<CDornickDoc20*>(doc))
            return std::make_unique<CReportPreviewView20>();
        if (dynamic_cast<CDornickDoc35*>(doc))
            return std::make_unique<CReportPreviewView35>();
        return std::make_unique<CReportPreviewView>();
    }

    // The view keeps the two-pages state where its own code reads it.
    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // Loaded before the base call so that the preparation sees the choice the command left in
        // the view. Sync then runs even when preparation fails, so the view matches the printer
        // either way.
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
    // Copies the printer's state to the view. The view gets a bare pointer into the printer's
    // sheet container, which goes stale when that container is refilled or released; hence the
    // call after each base step that may change it. No sheets, or an empty container, gives
    // nullptr.
    void Sync()
    {
        m_pView->m_bTwoPagesPerSheet = m_bTwoPagesPerSheet;
        m_pView->m_bPagesStacked = m_bPagesStacked;
        m_pView->m_pSheets = m_pSheets && !m_pSheets->empty() ? m_pSheets->data() : nullptr;
    }

private:
    CReportScrollView* m_pView;
};

// Owns the printers, keyed by view address. The function-local static is built on first call, so
// no start-up order matters.
std::map<CReportScrollView*, std::unique_ptr<ViewPrinter>>& Printers()
{
    static std::map<CReportScrollView*, std::unique_ptr<ViewPrinter>> printers;
    return printers;
}

// pView must not be null: it becomes a map key and a signal sender here. PrintingOf is the entry
// that accepts null.
ViewPrinter* PrinterOf(CReportScrollView* pView)
{
    auto& printers = Printers();
    auto it = printers.find(pView);
    if (it != printers.end())
        return it->second.get();
    auto printer = std::make_unique<ViewPrinter>(pView);
    // Taken before the move empties the unique_ptr. It stays valid because the map holds only the
    // owner, not the printer itself.
    ViewPrinter* p = printer.get();
    printers.emplace(pView, std::move(printer));
    // By the time destroyed is emitted the view's derived parts are gone, so the lambda uses the
    // pointer only as a key. Without the erase, a later view at the same address would be given
    // the old printer. Connecting in the creation path alone keeps it to one connection per view.
    QObject::connect(pView, &QObject::destroyed, [pView] { Printers().erase(pView); });
    return p;
}

} // namespace

CReportPrintView* PrintingOf(CReportScrollView* pView)
{
    return pView ? PrinterOf(pView) : nullptr;
}

void InstallPrintCommands()
{
    ReportViewHooks& hooks = ViewHooks();
    hooks.commands[ID_FILE_PRINT] = [](CReportScrollView* v) { PrinterOf(v)->OnFilePrint(); };
    hooks.commands[ID_FILE_PRINT_TWO_PAGES] = [](CReportScrollView* v) {
        // The flag is set in the view, not in the printer, because OnPreparePrinting overwrites
        // the printer's copy with the view's.
        v->m_bTwoPagesPerSheet = 1;
        PrinterOf(v)->OnPrintTwoPages();
    };
    hooks.commands[ID_FILE_PRINT_PREVIEW] = [](CReportScrollView* v) { PrinterOf(v)->OnFilePrintPreview(); };
    // File Close with a preview shown: the preview ends, then the document
    // closes as ever (a close request to the frame alone ends the preview).
    hooks.commands[ID_FILE_CLOSE] = [](CReportScrollView* v) {
        PrinterOf(v)->EndPrintPreview();
        // The document is fetched once the preview has ended, and v is not used after
        // OnCloseDocument, in case closing takes the view with it.
        if (CDocument* doc = v->GetDocument())
            doc->OnCloseDocument();
    };
}

} // namespace klr
