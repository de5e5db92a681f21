// Printing and print preview for the report views: the Print, Print
// Preview, "Print two pages on one" and Close commands each report view
// gets, and the printing object behind them (one per view, made on first
// use and gone with the view). It reaches the report, the filter state,
// the generation's print rules and the title through the view's document.
#pragma once

class CReportPrintView;
class CReportScrollView;

namespace klr {

// The printing of a report view.
CReportPrintView* PrintingOf(CReportScrollView* pView);
// Print, "Print two pages on one" and Print Preview of a report view.
void FilePrint(CReportScrollView& view);
void PrintTwoPages(CReportScrollView& view);
void FilePrintPreview(CReportScrollView& view);
// File Close with a preview shown: the preview ends, then the document
// closes as ever (a close request to the frame alone ends the preview).
void CloseWithPreview(CReportScrollView& view);

} // namespace klr
