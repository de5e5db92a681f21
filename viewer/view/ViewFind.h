// The find steps the report views share: where a search starts, the
// search with its "Text not found" retries, the hit remembered in the
// document's find state and scrolled into view; the Find command with its
// dialog, Find next and the quick find. The views give their geometry,
// their generation's text search and their scrolling.
#pragma once
#include <functional>
#include <string>

#include "FindState.h"
#include "Gdi.h"
#include "TextObj.h"

namespace klr {

class FrameServices;

// What a view reads of itself before a search. Scroll positions are
// device pixels.
struct FindGeometry {
    int nScrollY = 0; // S: the scroll position's y
    int nScrollHeight = 0; // Ht: height of the total scroll size
    int nDeviceScrollY = 0; // D: the device scroll position's y
    int nScrollLimit = 0; // E: the last vertical position of the range
    int nClientHeight = 0; // h: the client height, device pixels
    double dScale = 0.0; // device pixels per report unit; 0 before the first drawing
    int nReportBottom = 0; // report y of the report's end (a search start before the first drawing)
};

// What a search gives beside the hit's report y: the run holding the hit,
// the character offset in it and the run's left x.
struct FindFound {
    int run = 0;
    int pos = 0;
    int x = 0;
};

// The generation's text search under the document's filter: the request's
// text, start y or resume point, letter case and direction (its filter is
// the document's). Returns the hit's y and fills found.
using FindSearch = std::function<int(const FindRequest&, FindFound&)>;

// Report y of a scroll position (the window's top edge), never above 0;
// 0 before the first drawing.
int ReportYOfScroll(const FindGeometry& g, int scrollY);
// Scroll position of a report y.
int ScrollOfReportY(const FindGeometry& g, int reportY);
// Whether a search starts at the last hit: the view still shows it (at
// its top, at the end of the range, or with the whole report in the
// window).
bool FindStartsAtLastHit(const FindGeometry& g, int nFindScrollY);
// The start of a search: the last hit while the view still shows it, else
// the window's top edge; so find next always moves on.
int FindStartY(const FindGeometry& g, int nFindY, int nFindScrollY);
// The start of a search after "Retry": the report's top downward, the
// bottom of the scroll range upward.
int FindRetryStartY(const FindGeometry& g, BOOL bFindUp);

// Searches text in a view and remembers the outcome in find. scrollTo
// moves the view (its own clamping applies), redraw repaints it at once.
// A new search goes from its start y; with bFindNext, a search that
// starts at the last hit goes on from it in reading order (the next
// occurrence in its run, then the runs to its right, then the lines
// below; upward the other way), and Retry after a miss starts over from
// the report's top or end in that order. unreadable, when given, tells
// after a search whether it could not read the whole report: such a miss
// ends the find at once, without "Text not found" (the caller tells why).
// Returns the hit's report y, FIND_NOT_FOUND when the reader cancelled
// after a miss or the report could not be read, 0 for an empty text.
int FindInView(FindState& find, const std::string& text, const FindGeometry& g, const FindVariant& v,
               const FindSearch& search, const std::function<void(int)>& scrollTo, const std::function<void()>& redraw,
               bool bFindNext = false, const std::function<bool()>& unreadable = {});

// Find command: the Find dialog; on IDOK the quick-find box shows the new
// history, find takes the direction and letter case, and the search runs
// with the text (a new search). The dialog and the quick-find box are
// those of frame.
void OnEditFind(FrameServices& frame, FindState& find, const std::function<int(const std::string&)>& search);
// Find next: the last text found, as last set; search is the view's Find
// next.
void OnEditFindNext(const FindState& find, const std::function<int(const std::string&)>& search);
// The quick find of a view: downward, letter case ignored, and so for
// Find next afterwards; search is the view's Find next.
void OnQuickFind(FindState& find, const std::string& text, const std::function<int(const std::string&)>& search);

} // namespace klr
