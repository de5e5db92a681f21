// The printing of the report views: the views' own print loop, which
// follows each page's paper orientation by ending the spool job and
// starting a new one on a printer DC made with the other orientation,
// "Print two pages on one", and the printing protocol the print preview
// runs as well. The four report views derive from it and tell it how their
// generation reaches and draws its pages.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PrintInfo.h"
#include "PrintPlan.h"
#include "PrintProtocol.h"
#include "PrintServices.h"
#include "PrintText.h"

class CDC;
class CKlRepObj;
class CPageInfoObj;
class QObject;
class QWidget;
class CReportPreviewView;
struct CPrintPreviewState;

// Texts of the printing.
inline constexpr const char* kPrintOnPort = "on %1"; // 61504
inline constexpr const char* kPrintPageText = "Page %u"; // 61507
inline constexpr const char* kPrintPageDesc = "Page %u\nPages %u-%u\n"; // 61508

class CReportPrintView : public CPrintProtocol {
public:
    explicit CReportPrintView(klr::PrintServices& services);
    ~CReportPrintView() override;
    CReportPrintView(const CReportPrintView&) = delete;
    CReportPrintView& operator=(const CReportPrintView&) = delete;

    // What the generation's view gives its printing.
    // The report object of the view's document, or nullptr.
    const CKlRepObj* GetPrintReport() const override = 0;
    // The generation's DrawPage of a page onto a printer (or preview) DC:
    // band 0 to -20000, not for the screen, the document's filter state, no
    // find hit, 1440 units per inch.
    virtual void DrawPrintPage(CPageInfoObj* pPage, CDC* pDC) = 0;
    // The orientation word printing pairs and switches by: the stored one
    // (tech 16: the working one).
    virtual int PrintOrientationWord(const CPageInfoObj& page) const;
    // Tech 16: one page per sheet, the extents become multiples of 15.
    virtual bool RoundsPrintExtents() const { return false; }
    // The document title (jobs and the progress dialog are named after it).
    virtual std::string GetPrintTitle() const = 0;
    // The report's file (a print to PDF is first offered next to it).
    virtual std::string GetPrintPathName() const { return {}; }
    // The window the progress dialog belongs to.
    virtual QWidget* GetPrintWindow() = 0;
    // The view's mapping for printing: text mapping, the origin at the
    // printable area's top left; printing goes on while a maximum page is
    // set or the page is page 1.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;

    // The printing protocol.
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    // Print (57607): the print loop with the orientation switch.
    void OnFilePrint() override;
    // "Print two pages on one" (32778): the print loop without switches,
    // two pages on each sheet.
    void OnPrintTwoPages();

    // Print Preview (57609): the generation's preview takes over the view's
    // frame until it is closed; "Command failed." when it cannot start.
    void OnFilePrintPreview();
    // The generation's preview class.
    virtual std::unique_ptr<CReportPreviewView> CreatePreviewView();
    virtual bool DoPrintPreview(UINT nIDResource, CReportPrintView* pPrintView, CPrintPreviewState* pState);
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CReportPreviewView* pView) override;
    // Ends the running preview, if any, as its Close button does.
    void EndPrintPreview();
    // The running preview, or nullptr.
    CReportPreviewView* GetPreview() const { return m_pPreview; }
    // What the printing and its preview ask of the application.
    klr::PrintServices& Services() const { return m_services; }

    // The orientation words of the working pages 1..count (kNoPageWord for
    // a page without record).
    std::vector<int> PrintOrientationWords() const;

    int m_bTwoPagesPerSheet = 0;
    std::unique_ptr<std::vector<SheetEntry>> m_pSheets; // the running two-pages job's sheets
    int m_bPagesStacked = 0;
    // The device rectangles of the report pages drawn on the last sheet of
    // two-pages printing, in order (tests read them).
    std::vector<RECT> m_lastSheetPageRects;

private:
    klr::PrintServices& m_services;
    CReportPreviewView* m_pPreview = nullptr;
    QWidget* m_pPreviewPane = nullptr; // tool bar and preview, over the frame's pane
    QObject* m_pPreviewFilter = nullptr;

    // The framework's print loop; bSwitch: with the per-page orientation.
    void PrintLoop(bool bSwitch);
    // Whether a print went through (not cancelled, nothing failed).
    void NotePrintResult(bool bPrinted);
    void PrintOnePage(CDC* pDC, CPrintInfo* pInfo);
    void PrintSheet(CDC* pDC, CPrintInfo* pInfo);
};

namespace klr {
// The progress dialog's port field: "on <port>", or the printer's name
// when it has no port.
std::string PortText(const std::string& device, const std::string& port);
} // namespace klr
