// Pieces the filter commands of the report views share: flag toggling, the
// level tests and the section-level items and pop-up.
#pragma once
#include "CmdTarget.h"

class CKlRepObj;
class CReportScrollView;

namespace klr {

class ReportViewServices;

// A flag that is 1 becomes 0, any other value 1. True when it became 1.
bool Toggle(int& flag);
// True when one of the six level values is not 0 / greater than 0.
bool AnyLevelSet(const int* pLevels);
bool AnyLevelPositive(const int* pLevels);
// The level-filter command: clears the six level values when one is set,
// otherwise runs the services' filter dialog over report and takes its
// values on OK. True when the values changed hands (cleared, or taken from
// the dialog).
bool ChooseLevelFilter(int* pLevels, const CKlRepObj& report, ReportViewServices& services);
// The new section level after choosing level k: -1 when k is the current one.
int NextSectionLevel(int nSectionLevel, int k);
// Enables, names and ticks the section-level item k (pReport: nullptr
// without a document).
void UpdateSectionLevelItem(CCmdUI* pCmdUI, const CKlRepObj* pReport, bool bFilterActive, int nSectionLevel, int k);
// Shows the level pop-up of the report's named levels at the mouse cursor,
// tracked by the view's services; the command id of the chosen item, or 0.
UINT TrackSectionLevelPopup(CReportScrollView* pView, const CKlRepObj& report, int nSectionLevel);

} // namespace klr
