// The arithmetic of printing, kept apart from devices and windows: the
// sheets of two-pages-per-sheet printing, the page range of a print loop,
// the paper-orientation switches and the spool jobs they cut a report into,
// and the fitting of a page into a printer's printable area.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Gdi.h"
#include "WinTypes.h"

// Printer orientations of the printer settings.
enum : int { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
enum : unsigned { DM_ORIENTATION = 0x00000001 };

// One sheet of two-pages-per-sheet printing.
struct SheetEntry {
    std::int32_t nOrientation; // orientation word of the first page (1 portrait, 0 landscape)
    std::int32_t nFirstPage; // 1-based working page number
    std::int32_t nSecondPage; // 0 when the first page is alone on the sheet
};

inline bool operator==(const SheetEntry& a, const SheetEntry& b)
{
    return a.nOrientation == b.nOrientation && a.nFirstPage == b.nFirstPage && a.nSecondPage == b.nSecondPage;
}

namespace klr {

// The orientation word of a page that has no record in the page table: it
// shares a sheet with no other page.
inline constexpr int kNoPageWord = -1;

// Pairs pages 1..n, words[k - 1] being the orientation word of page k
// (kNoPageWord for a missing page): two consecutive pages share a sheet
// when their words are equal, pages keep their order and each page is on
// exactly one sheet. No pages, no sheets. bStacked (a portrait sheet with
// the pages one above the other): only landscape pages (word 0) pair, since
// a portrait page needs the whole sheet.
std::vector<SheetEntry> PairSheets(const std::vector<int>& words, bool bStacked = false);

// The pages a print loop visits: from the dialog's From/To clamped into
// [min, max], forwards or backwards. A range whose maximum is below its
// minimum (a report without pages) visits nothing.
struct PrintRange {
    UINT from = 1;
    UINT to = 0;
    int step = 1;
    bool empty = true;
    std::vector<UINT> Pages() const;
};
PrintRange MakePrintRange(UINT nFromPage, UINT nToPage, UINT nMinPage, UINT nMaxPage);

// What the print dialog asks of a print beyond its From/To range: copies
// and their collation, a page list, odd or even pages only, reverse order.
enum class PageSet { All, Odd, Even };
struct PrintChoices {
    int nCopies = 1;
    bool bCollate = false;
    // Page list ("1-3,7"), each entry a span first..last; empty: the
    // From/To range.
    std::vector<std::pair<UINT, UINT>> pageList;
    PageSet pageSet = PageSet::All;
    bool bReverse = false;
    bool operator==(const PrintChoices&) const = default;
};

// Reads a page list as "1-3,7" (spaces allowed, "5-" up to the end);
// false, and no entries, when the text is not one.
bool ParsePageList(const std::string& text, std::vector<std::pair<UINT, UINT>>& out);

// The pages (or sheets) a whole print visits, in order: the page list's
// pages within [nMinPage, nMaxPage] (or the range's), then only the odd or
// even ones, then reversed when asked.
std::vector<UINT> PrintSequence(const PrintRange& range, const PrintChoices& choices, UINT nMinPage, UINT nMaxPage);
// The pages of one output holding every copy: collated, the whole sequence
// once per copy; otherwise each page as often as there are copies.
std::vector<UINT> WithCopies(const std::vector<UINT>& sequence, int nCopies, bool bCollate);

// Whether a printer set to dmOrientation must be switched for a page with
// this orientation word (1 portrait, 0 landscape; other words never switch).
bool NeedsOrientationSwitch(int dmOrientation, int nPageWord);
// The printer orientation a page word asks for.
inline int OrientationForWord(int nPageWord)
{
    return nPageWord == 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

// One spool job of the print loop: the printer orientation it runs in and
// the pages (or sheets) it prints, in order. A job may hold no pages: the
// first one, when the first page needs the other orientation.
struct PrintJobPlan {
    int dmOrientation = DMORIENT_PORTRAIT;
    std::vector<UINT> pages;
    bool operator==(const PrintJobPlan&) const = default;
};

// The jobs the print loop makes of the pages of range, words[k - 1] being
// the orientation word of page k (pages without a word, beyond words or
// kNoPageWord, are printed in the job that runs). bSwitch false (two pages
// per sheet): one job in the starting orientation.
std::vector<PrintJobPlan> PlanPrintJobs(const std::vector<int>& words, const PrintRange& range, int dmStartOrientation,
                                        bool bSwitch = true);
// The same over a sequence of pages in print order.
std::vector<PrintJobPlan> PlanPrintJobs(const std::vector<int>& words, const std::vector<UINT>& sequence,
                                        int dmStartOrientation, bool bSwitch = true);

// One extent of the page fitted into the printable size (W or H) with the
// unprintable margin on both sides: int(e / (size + 2 off) * size), the
// extent unchanged when size + 2 off is 0.
int FitExtent(int e, int size, int off);
// An extent rounded towards zero to a multiple of 15.
int RoundExtentTo15(int e);
// An extent scaled by num / den (double arithmetic, truncated; unchanged
// when den is 0).
int ScaleExtent(int e, int num, int den);

// Where the second page of a two-pages sheet starts, in the first page's
// logical units: 12000 below it when stacked, 11100 to its right side by
// side (the window origin that would place it there).
POINT SecondPageOrigin(bool bStacked);
// A logical offset in device units for the viewport extent ve over the
// window extent we (rounded to the nearest unit; 0 when we is 0).
int ScaleOffset(int offset, int ve, int we);

// The frame of a two-pages sheet in device pixels: rectangles drawn as
// closed outlines and lines.
struct SheetFrame {
    std::vector<RECT> rects;
    std::vector<RECT> lines; // (left, top) to (right, bottom)
};
SheetFrame MakeSheetFrame(int W, int H, bool bStacked, const SheetEntry& sheet);

} // namespace klr
