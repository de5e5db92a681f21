// Gives the report views their dialogs and find: the filter and
// operation-type dialogs, the Find command, Find next and the quick find.
// Installed once at start-up, before any view is made.
#pragma once
#include <string>

class CReportScrollView;

namespace klr {

void InstallDialogHooks();

// The Find of a report view with the steps of its generation: the hit's
// report y, FIND_NOT_FOUND when the reader cancelled after a miss, 0 for
// an empty text or a view that is not a report view with a document.
int FindInReportView(CReportScrollView* pView, const std::string& text);

} // namespace klr
