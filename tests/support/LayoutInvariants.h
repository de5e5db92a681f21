// What must hold of every working layout under a filter, checked by drawing
// its pages on paper into a recording device context: each working page
// fits its sheet and ends above its bottom margin (at most 200 units into
// it); nothing is drawn above a page's top or below its working height; a
// band of a page draws exactly what the whole page draws in that band; a
// page draws the same whatever was drawn before it. The checks return the
// faults they find, as text, so that any test (and any generation) can use
// them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "FilterState.h"
#include "WinTypes.h"

class CKlRepObj;
class CPageInfoObj;

namespace klr {
class ReportOperations;
}

namespace klrtest {

// One drawing call of a page: the recorded call and the vertical extent of
// what it drew, in the page's report coordinates (y upward, 0 at the page's
// top, so top >= bottom).
struct DrawnItem {
    std::string call;
    int top = 0;
    int bottom = 0;
};

// What drawing page n of the report gave: its result and its calls.
struct DrawnPage {
    short result = 0;
    std::vector<DrawnItem> items;
    bool operator==(const DrawnPage& other) const;
};

struct LayoutCheck {
    // Whether a page's sheet follows its working orientation (tech 16) or
    // its stored one (the others), as printing takes it.
    bool workOrientation = false;
    // The height of the bands compared with the whole page, and their step.
    int bandHeight = 2900;
    int bandStep = 1700;
};

// Draws working page n on paper through ops under filter, in the band
// [yBottom, yTop].
DrawnPage DrawWorkingPage(klr::ReportOperations& ops, const klr::FilterState& filter, int n, short yTop = 32767,
                          short yBottom = -32768);

// The faults of the working layout that ops' report holds under filter
// (which has been applied): pages against their sheets, drawings against
// their pages, bands against whole pages, and drawings in other orders.
std::vector<std::string> LayoutFaults(klr::ReportOperations& ops, const klr::FilterState& filter,
                                      const LayoutCheck& check = {});

// A report and the operations made for it.
struct LoadedReport {
    std::unique_ptr<CKlRepObj> rep;
    std::unique_ptr<klr::ReportOperations> ops;
};

// The report at path, read as its generation's type (2 tech 16, 3 tech 20,
// 4 tech 35, any other tech 10), with its operations.
LoadedReport LoadWithOperations(WORD generation, const std::string& path);

} // namespace klrtest
