// What the report harnesses do with a loaded report of each generation:
// repaginate under a filter, draw every working page on screen and on
// paper onto the recording device context, and search text downwards and
// upwards, with and without case, from a y and by Find Next from hit to
// hit. The pages drawn are a few of the report's own (the first two, one in
// the middle, the last), whatever its length.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "RecordingDC.h"

namespace klr {

// A reader's filter: state bits (bit 7 tech 16's official report), chosen
// level ids, an operation code, and the text searched.
struct FuzzFilter {
    int flags = 0;
    int levels[6] = {};
    short operation = 0;
    std::string word = "E";
};

// The working pages an input draws: the first two (the extract page and a
// page after it), one in the middle and the last; under a filter the first
// and the last. A report of many pages costs no more than a short one.
inline std::vector<int> PagesToDraw(int count, bool bFiltered)
{
    std::vector<int> pages;
    for (int n :
         bFiltered ? std::initializer_list<int> {1, count} : std::initializer_list<int> {1, 2, count / 2, count})
        if (n >= 1 && n <= count && std::find(pages.begin(), pages.end(), n) == pages.end())
            pages.push_back(n);
    return pages;
}

template <class Rep, class Draw, class Find>
void DrawAndSearch(Rep& rep, bool bFiltered, Draw&& draw, Find&& find)
{
    if (!rep.HasBodyWindow())
        return;
    const std::vector<int> pages = PagesToDraw(static_cast<WORD>(rep.m_pDoc->m_nWorkPageCount), bFiltered);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(pages[k]));
        if (!page)
            continue;
        // Unfiltered, the first and the last page on screen and on paper,
        // the others on one of them each; filtered, the first on screen and
        // the last on paper.
        for (BOOL screen : {0, 1}) {
            const bool bBoth = !bFiltered && (k == 0 || k + 1 == pages.size());
            if (!bBoth && screen != static_cast<BOOL>(bFiltered ? k == 0 : k % 2))
                continue;
            CRecordingDC dc;
            draw(page, &dc, screen);
        }
    }
    int run = -1, pos = 0;
    for (BOOL up : {0, 1})
        for (BOOL matchCase : {0, 1})
            find(up ? rep.m_pDoc->m_nWorkTotalHeight - 1 : 0, &run, &pos, matchCase, up);
}

// A few steps of Find Next each way from the report's ends, under filter.
template <class Rep>
void FindNextSteps(Rep& rep, const std::string& word, const FilterState& filter)
{
    if (!rep.HasBodyWindow())
        return;
    for (BOOL up : {0, 1}) {
        FindRequest request {word, 0, filter, 0, up};
        request.resume = up ? FindResume::ReportEnd() : FindResume::ReportTop();
        for (int k = 0; k < 8; ++k) {
            FindResume hit;
            hit.y = rep.FindText(request, &hit.run, &hit.pos, &hit.x);
            if (hit.y == FIND_NOT_FOUND)
                break;
            request.resume = hit;
        }
    }
}

// The three generations' objects of one report file.
struct FuzzReports {
    CKlRepObj rep;
    CKlRepObj16 rep16;
    CKlRepObj20 rep20;
    void Load(const std::string& path)
    {
        rep.Load(path);
        rep16.Load(path);
        rep20.Load(path);
    }
    // Repaginates each report under c, then draws and searches it.
    void Use(const FuzzFilter& c)
    {
        const int* lv = c.levels;
        const BOOL f0 = c.flags & 1, f1 = (c.flags >> 1) & 1, f2 = (c.flags >> 2) & 1, f3 = (c.flags >> 3) & 1,
                   f4 = (c.flags >> 4) & 1, f5 = (c.flags >> 5) & 1, f6 = (c.flags >> 6) & 1, f7 = (c.flags >> 7) & 1;
        if (rep.HasBodyWindow())
            rep.ApplyFilter(f0, f1, f2, f3, lv, -1);
        const bool bFiltered = c.flags || c.operation ||
            std::any_of(std::begin(c.levels), std::end(c.levels), [](int id) { return id != 0; });
        DrawAndSearch(
            rep, bFiltered,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, f3, 3, 0, 1, lv, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep.FindText(c.word, y, f0, f1, f2, f3, lv, run, pos, mc, up);
            });
        FindNextSteps(rep, c.word, FilterState::Of10(f0, f1, f2, f3, lv));
        if (rep16.HasBodyWindow())
            rep16.ApplyFilter(f0, f1, f2, f3, f4, f5, f6, f7, lv);
        DrawAndSearch(
            rep16, bFiltered,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep16.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, 3, 0, 1, f3, f4, f5, f6, f7, lv, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep16.FindText(c.word, y, f0, f1, f2, f3, f4, f5, f6, f7, lv, run, pos, mc, up);
            });
        FindNextSteps(rep16, c.word, FilterState::Of16(f0, f1, f2, f3, f4, f5, f6, f7, lv));
        if (rep20.HasBodyWindow())
            rep20.ApplyFilter(f0, f1, f2, f3, f4, f5, f6, lv, c.operation, -1);
        DrawAndSearch(
            rep20, bFiltered,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep20.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, 3, 0, 1, f3, f4, f5, f6, lv, c.operation, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep20.FindText(c.word, y, f0, f1, f2, f3, f4, f5, f6, lv, c.operation, run, pos, mc, up);
            });
        FindNextSteps(rep20, c.word, FilterState::Of20(f0, f1, f2, f3, f4, f5, f6, lv, c.operation));
    }
};

} // namespace klr
