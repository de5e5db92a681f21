// Printing and print preview for the report views: the Print, Print
// Preview and "Print two pages on one" commands each report view gets,
// and the printing object behind them (one per view, made on first use and
// gone with the view). It reaches the report, the filter state and the
// title through the view's document.
#pragma once

class CReportPrintView;
class CReportScrollView;

namespace klr {

// Gives the report views made from now on their printing commands.
void InstallPrintCommands();
// The printing of a report view.
CReportPrintView* PrintingOf(CReportScrollView* pView);

} // namespace klr
