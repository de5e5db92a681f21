// What the report harnesses do with a loaded report of each generation:
// repaginate under a filter, draw every working page on screen and on
// paper onto the recording device context, and search text downwards and
// upwards, with and without case, from a y and by Find Next from hit to
// hit.
#pragma once
#include <string>

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "RecordingDC.h"

namespace klr {

// A reader's filter: state bits, chosen level ids, an operation code, and
// the text searched.
struct FuzzFilter {
    int flags = 0;
    int levels[6] = {};
    short operation = 0;
    std::string word = "E";
};

constexpr int kFuzzMaxPages = 64;

template <class Rep, class Draw, class Find>
void DrawAndSearch(Rep& rep, Draw&& draw, Find&& find)
{
    if (!rep.HasBodyWindow())
        return;
    const int count = static_cast<short>(rep.m_pDoc->m_nWorkPageCount);
    for (int n = 1; n <= count && n <= kFuzzMaxPages; ++n) {
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        if (!page)
            continue;
        for (BOOL screen : {0, 1}) {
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
                   f4 = (c.flags >> 4) & 1, f5 = (c.flags >> 5) & 1, f6 = (c.flags >> 6) & 1;
        if (rep.HasBodyWindow())
            rep.ApplyFilter(f0, f1, f2, f3, lv, -1);
        DrawAndSearch(
            rep,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, f3, 3, 0, 1, lv, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep.FindText(c.word, y, f0, f1, f2, f3, lv, run, pos, mc, up);
            });
        FindNextSteps(rep, c.word, FilterState::Of10(f0, f1, f2, f3, lv));
        if (rep16.HasBodyWindow())
            rep16.ApplyFilter(f0, f1, f2, f3, f4, f5, f6, f3 & f4, lv);
        DrawAndSearch(
            rep16,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep16.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, 3, 0, 1, f3, f4, f5, f6, f3 & f4, lv, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep16.FindText(c.word, y, f0, f1, f2, f3, f4, f5, f6, f3 & f4, lv, run, pos, mc, up);
            });
        FindNextSteps(rep16, c.word, FilterState::Of16(f0, f1, f2, f3, f4, f5, f6, f3 & f4, lv));
        if (rep20.HasBodyWindow())
            rep20.ApplyFilter(f0, f1, f2, f3, f4, f5, f6, lv, c.operation, -1);
        DrawAndSearch(
            rep20,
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
