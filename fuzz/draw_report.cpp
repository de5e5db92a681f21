// libFuzzer harness: the input is written to a report file and loaded as a
// report of each generation (tech 10, 16 and 20); under a filter chosen from
// the input's last bytes each report is repaginated, every working page is
// drawn on screen and on paper onto the recording device context, and text
// is searched downwards and upwards, with and without case.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "RecordingDC.h"
#include "ScratchReport.h"

namespace {

struct Choice {
    int flags = 0;    // state filter bits
    int levels[6] = {};
    short operation = 0;
    std::string word = "E";
};

Choice Choose(const std::uint8_t* data, std::size_t size)
{
    Choice c;
    if (size >= 4) {
        const std::uint8_t* t = data + size - 4;
        c.flags = t[0] & 0x7F;
        c.levels[0] = t[1] & 0x0F;
        c.levels[1] = t[2] & 0x03;
        c.operation = static_cast<short>(t[3] & 0x07);
        c.word = std::string(1, static_cast<char>(0x41 + t[3] % 26));
    }
    return c;
}

constexpr int kMaxPages = 64;

template <class Rep, class Draw, class Find>
void DrawAndSearch(Rep& rep, Draw&& draw, Find&& find)
{
    if (!rep.m_pBodyWindow || !rep.m_pDoc || !rep.m_pPages)
        return;
    const int count = static_cast<short>(rep.m_pDoc->m_nWorkPageCount);
    for (int n = 1; n <= count && n <= kMaxPages; ++n) {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const klr::ScratchReport scratch("klr-fuzz-draw-");
    const std::string& path = scratch.Write(data, size);
    const Choice c = Choose(data, size);
    const int* lv = c.levels;
    const BOOL f0 = c.flags & 1, f1 = (c.flags >> 1) & 1, f2 = (c.flags >> 2) & 1, f3 = (c.flags >> 3) & 1,
               f4 = (c.flags >> 4) & 1, f5 = (c.flags >> 5) & 1, f6 = (c.flags >> 6) & 1;
    try {
        CKlRepObj rep;
        rep.Load(path);
        if (rep.m_pBodyWindow)
            rep.ApplyFilter(f0, f1, f2, f3, lv, -1);
        DrawAndSearch(
            rep,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, f3, 3, 0, 1, lv, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep.FindText(c.word, y, f0, f1, f2, f3, lv, run, pos, mc, up);
            });

        CKlRepObj16 rep16;
        rep16.Load(path);
        if (rep16.m_pBodyWindow)
            rep16.ApplyFilter(f0, f1, f2, f3, f4, f5, f6, f3 & f4, lv);
        DrawAndSearch(
            rep16,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep16.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, 3, 0, 1, f3, f4, f5, f6, f3 & f4, lv, 1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep16.FindText(c.word, y, f0, f1, f2, f3, f4, f5, f6, f3 & f4, lv, run, pos, mc, up);
            });

        CKlRepObj20 rep20;
        rep20.Load(path);
        if (rep20.m_pBodyWindow)
            rep20.ApplyFilter(f0, f1, f2, f3, f4, f5, f6, lv, c.operation, -1);
        DrawAndSearch(
            rep20,
            [&](CPageInfoObj* p, CDC* dc, BOOL screen) {
                rep20.DrawPage(p, dc, 0, -32000, screen, f0, f1, f2, 3, 0, 1, f3, f4, f5, f6, lv, c.operation,
                               1440);
            },
            [&](int y, int* run, int* pos, BOOL mc, BOOL up) {
                rep20.FindText(c.word, y, f0, f1, f2, f3, f4, f5, f6, lv, c.operation, run, pos, mc, up);
            });
    } catch (...) {
        // File errors of the scratch file; the engine throws nothing else.
    }
    return 0;
}
