/*
 * Turns page numbers and orientation words into sheets, page sequences and spool jobs, and scales
 * extents for the page drawing. A range clamped by MakePrintRange, or a list read by
 * ParsePageList, goes through PrintSequence to become the pages in print order, and PlanPrintJobs
 * cuts such a sequence wherever the orientation has to change. Page numbers are 1-based
 * throughout, so page k finds its word at words[k - 1]. The functions share no state; each result
 * depends on the arguments alone.
 */
#include "PrintPlan.h"

#include <algorithm>
#include <cmath>

namespace klr {

std::vector<SheetEntry> PairSheets(const std::vector<int>& words, bool bStacked)
{
    std::vector<SheetEntry> sheets;
    const std::size_t n = words.size();
    if (n == 0)
        return sheets;
    sheets.reserve(n);
    std::size_t i = 1;
    while (i < n) {
        const int a = words[i - 1];
        const int b = words[i];
        // Side by side, words 1, 1, 0 give sheet 1+2 and page 3 alone; stacked, the portrait pages
        // 1 and 2 each get a sheet of their own.
        if (a == b && a != kNoPageWord && (!bStacked || a == 0)) {
            sheets.push_back({a, static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + 1)});
            i += 2;
        } else {
            sheets.push_back({a, static_cast<std::int32_t>(i), 0});
            i += 1;
        }
    }
    // After a pair that ends on page n, i is n + 1; i equals n only when the last page is still
    // without a sheet, which includes a single-page report.
    if (i == n)
        sheets.push_back({words[n - 1], static_cast<std::int32_t>(n), 0});
    return sheets;
}

std::vector<UINT> PrintRange::Pages() const
{
    std::vector<UINT> pages;
    if (empty)
        return pages;
    // The end is tested before the step, so from 5 to 3 with step -1 gives 5, 4, 3. The step must
    // lead from from to to, or the loop does not end.
    for (long p = from;; p += step) {
        pages.push_back(static_cast<UINT>(p));
        if (p == static_cast<long>(to))
            break;
    }
    return pages;
}

PrintRange MakePrintRange(UINT nFromPage, UINT nToPage, UINT nMinPage, UINT nMaxPage)
{
    PrintRange r;
    // std::clamp requires its lower bound not to exceed the upper one, so this return has to come
    // first.
    if (nMaxPage < nMinPage)
        return r;
    r.to = std::clamp(nToPage, nMinPage, nMaxPage);
    r.from = std::clamp(nFromPage, nMinPage, nMaxPage);
    r.step = r.to >= r.from ? 1 : -1;
    r.empty = false;
    return r;
}

bool NeedsOrientationSwitch(int dmOrientation, int nPageWord)
{
    return ((dmOrientation & DMORIENT_PORTRAIT) && nPageWord == 0) ||
        ((dmOrientation & DMORIENT_LANDSCAPE) && nPageWord == 1);
}

bool ParsePageList(const std::string& text, std::vector<std::pair<UINT, UINT>>& out)
{
    out.clear();
    // Entries gather here and reach out only after the whole text has parsed: "1-3,x" fails at x
    // and leaves out empty.
    std::vector<std::pair<UINT, UINT>> list;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    auto number = [&](UINT& n) {
        skipSpaces();
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
        unsigned long v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // The cap holds an overlong number at 0xFFFFFFFF instead of letting it wrap to a small
            // page number.
            v = std::min<unsigned long>(v * 10 + static_cast<unsigned long>(text[i] - '0'), 0xFFFFFFFFul);
            ++i;
        }
        n = static_cast<UINT>(v);
        skipSpaces();
        return true;
    };
    while (true) {
        UINT first = 0, last = 0;
        if (!number(first) || first == 0)
            return false;
        last = first;
        if (i < text.size() && text[i] == '-') {
            ++i;
            skipSpaces();
            // An open end such as "5-" becomes the largest UINT, which PrintSequence later cuts to
            // nMaxPage.
            if (i >= text.size() || text[i] == ',')
                last = 0xFFFFFFFFu;
            else if (!number(last) || last < first)
                return false;
        }
        list.emplace_back(first, last);
        if (i >= text.size())
            break;
        if (text[i] != ',')
            return false;
        ++i;
    }
    out = std::move(list);
    return true;
}

std::vector<UINT> PrintSequence(const PrintRange& range, const PrintChoices& choices, UINT nMinPage, UINT nMaxPage)
{
    std::vector<UINT> pages;
    if (choices.pageList.empty()) {
        pages = range.Pages();
    } else if (nMinPage <= nMaxPage) {
        for (auto [first, last] : choices.pageList) {
            const UINT a = std::max(first, nMinPage), b = std::min(last, nMaxPage);
            // A span wholly outside the limits has a above b and adds nothing. List order and
            // repeats are kept, so "7,1-3" visits 7, 1, 2, 3. Leaving at b avoids stepping p past
            // the largest UINT.
            for (UINT p = a; p <= b && p >= a; ++p) {
                pages.push_back(p);
                if (p == b)
                    break;
            }
        }
    }
    if (choices.pageSet != PageSet::All) {
        const UINT keep = choices.pageSet == PageSet::Odd ? 1 : 0;
        std::erase_if(pages, [keep](UINT p) { return p % 2 != keep; });
    }
    if (choices.bReverse)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

std::vector<UINT> WithCopies(const std::vector<UINT>& sequence, int nCopies, bool bCollate)
{
    // A count below 1 still gives one copy. Two copies of pages 1, 2 come out as 1, 2, 1, 2
    // collated and as 1, 1, 2, 2 otherwise.
    const int n = std::max(1, nCopies);
    std::vector<UINT> out;
    out.reserve(sequence.size() * static_cast<std::size_t>(n));
    if (bCollate) {
        for (int c = 0; c < n; ++c)
            out.insert(out.end(), sequence.begin(), sequence.end());
    } else {
        for (UINT p : sequence)
            out.insert(out.end(), static_cast<std::size_t>(n), p);
    }
    return out;
}

std::vector<PrintJobPlan> PlanPrintJobs(const std::vector<int>& words, const PrintRange& range, int dmStartOrientation,
                                        bool bSwitch)
{
    return PlanPrintJobs(words, range.Pages(), dmStartOrientation, bSwitch);
}

std::vector<PrintJobPlan> PlanPrintJobs(const std::vector<int>& words, const std::vector<UINT>& sequence,
                                        int dmStartOrientation, bool bSwitch)
{
    std::vector<PrintJobPlan> jobs(1);
    jobs.back().dmOrientation = dmStartOrientation;
    for (UINT page : sequence) {
        if (bSwitch && page >= 1 && page <= words.size()) {
            const int word = words[page - 1];
            // The word is compared with the running job, not the starting orientation: words 1, 1,
            // 0, 1 from portrait give the jobs 1-2, 3 and 4.
            if (word != kNoPageWord && NeedsOrientationSwitch(jobs.back().dmOrientation, word)) {
                PrintJobPlan next;
                next.dmOrientation = OrientationForWord(word);
                jobs.push_back(next);
            }
        }
        jobs.back().pages.push_back(page);
    }
    return jobs;
}

int FitExtent(int e, int size, int off)
{
    const double total = static_cast<double>(size) + 2.0 * off;
    if (total == 0)
        return e;
    return static_cast<int>(e / total * size);
}

int RoundExtentTo15(int e)
{
    // The sign is taken off first and put back after the division: -47 becomes -45, and 0 stays 0.
    const int sign = e > 0 ? 1 : -1;
    return sign * (std::abs(e) / 15) * 15;
}

int ScaleExtent(int e, int num, int den)
{
    if (den == 0)
        return e;
    return static_cast<int>(static_cast<double>(e) * num / den);
}

POINT SecondPageOrigin(bool bStacked)
{
    return bStacked ? POINT {0, 12000} : POINT {-11100, 0};
}

int ScaleOffset(int offset, int ve, int we)
{
    if (we == 0)
        return 0;
    // Halves round away from zero, so 7.5 gives 8 and -7.5 gives -8, where ScaleExtent would
    // truncate to 7 and -7.
    return static_cast<int>(std::llround(static_cast<double>(offset) * ve / we));
}

SheetFrame MakeSheetFrame(int W, int H, bool bStacked, const SheetEntry& sheet)
{
    SheetFrame f;
    const int m = static_cast<int>(W / 700.0);
    const bool two = sheet.nSecondPage != 0;
    if (bStacked) {
        if (two) {
            f.rects.push_back({m, m, W - m, H - m});
            f.lines.push_back({m, H / 2, W - m, H / 2});
        } else if (sheet.nOrientation == 0) {
            f.rects.push_back({m, m, W - m, H / 2});
        }
    } else if (two) {
        f.rects.push_back({m, 0, W - m, H});
        f.lines.push_back({W / 2, 0, W / 2, H});
    } else {
        f.rects.push_back({m, 0, W / 2, H});
    }
    return f;
}

} // namespace klr
