// The find of the report views: Find with its dialog, Find next and the
// quick find, each searching the view's report through its document's
// operations by the steps of its generation.
#pragma once
#include <string>

class CReportScrollView;

namespace klr {

// The Find of a report view: the hit's report y, FIND_NOT_FOUND when the
// reader cancelled after a miss, 0 for an empty text or a view without a
// document.
int FindInReportView(CReportScrollView* pView, const std::string& text);
// The Find command, Find next and the quick find of a report view.
void EditFindInView(CReportScrollView& view);
void EditFindNextInView(CReportScrollView& view);
void QuickFindInView(CReportScrollView& view, const std::string& text);

} // namespace klr
