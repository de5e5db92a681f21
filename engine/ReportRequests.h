// The values one page drawing, one text search, one repagination under a
// filter, one block and one placeholder field take: the reader's whole
// filter, the find hit, the band and where the page goes. Every generation
// reads the fields it knows and leaves the others.
#pragma once
#include <climits>
#include <optional>
#include <string>

#include "FilterState.h"
#include "Gdi.h"

class CDC;

namespace klr {

// The find hit to highlight: the run holding it (-1 none), the character
// offset in that run and the length found.
struct FindHit {
    int run = -1;
    int pos = 0;
    int length = 0;
};

// One page drawn onto pDC: records whose tops lie in [yBottom, yTop] (report
// units, y growing upwards), on screen (bScreen, mapped at nUnitsPerInch)
// or on paper, under filter, with hit highlighted.
struct DrawRequest {
    CDC* pDC = nullptr;
    short yTop = 0;
    short yBottom = -20000;
    BOOL bScreen = FALSE;
    FilterState filter;
    FindHit hit;
    int nUnitsPerInch = 1440;
};

// A hit as Find Next goes on from it: its report y, the left x of the
// run holding it, the run's id and the character offset in the run.
struct FindResume {
    int y = 0;
    int x = 0;
    int run = -1;
    int pos = 0;

    // Before the first and after the last place of any report: Find Next
    // from the report's top or from its end.
    static constexpr FindResume ReportTop() { return {INT_MAX, INT_MIN, INT_MIN, -1}; }
    static constexpr FindResume ReportEnd() { return {INT_MIN, INT_MAX, INT_MAX, INT_MAX}; }
    // A search in reading order from report y: downward after everything
    // on that line (so the first line strictly below it, from its left),
    // upward before everything on it (the nearest line strictly above, from
    // its right).
    static constexpr FindResume FromY(int y, bool up)
    {
        return up ? FindResume {y, INT_MIN, INT_MIN, -1} : FindResume {y, INT_MAX, INT_MAX, INT_MAX};
    }
};

// One search for text from report y yStart, up or down, with or without
// matching case, among what the filter shows. With resume the search goes
// on from that hit in reading order instead (Find Next), and yStart is
// not used.
struct FindRequest {
    std::string text;
    int yStart = 0;
    FilterState filter;
    BOOL bMatchCase = FALSE;
    BOOL bFindUp = FALSE;
    std::optional<FindResume> resume = std::nullopt;
};

// The placeholder fields of a text run filled in for page number nPage
// under filter, measured in the run's font on pDC (null: left unmeasured)
// for the screen (bScreen) or for paper.
struct FieldRequest {
    CDC* pDC = nullptr;
    BOOL bScreen = FALSE;
    int nPage = 0;
    FilterState filter;
};

// A page-header or page-end block drawn for a page: its fields as fields
// says, the find hit highlighted.
struct BlockRequest {
    FieldRequest fields;
    FindHit hit;
};

} // namespace klr
