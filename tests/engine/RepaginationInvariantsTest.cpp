// The working layout stays ordered under any filter on well-formed reports
// of every generation: each working page starts before it ends and lies
// below the page before it; clearing the filter restores the stored layout.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "FilterFixture.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"

namespace {

void ExpectConsistent(const CKlRepObj& report, const std::string& what)
{
    const int count = report.m_pDoc->m_nWorkPageCount;
    ASSERT_GE(count, 1) << what;
    int prevTop = 0;
    for (int n = 1; n <= count; ++n) {
        const CPageInfoObj* page = report.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr) << what << " page " << n;
        EXPECT_LE(page->m_nWorkStart, page->m_nWorkEnd) << what << " page " << n;
        if (n > 1) {
            EXPECT_LT(page->m_nWorkTop, prevTop) << what << " page " << n;
        }
        prevTop = page->m_nWorkTop;
    }
}

void ExpectRestored(const CKlRepObj& report, const std::string& what)
{
    EXPECT_EQ(report.m_pDoc->m_nWorkPageCount, report.m_pDoc->m_nPageCount) << what;
    EXPECT_EQ(report.m_pDoc->m_nWorkTotalHeight, report.m_pDoc->m_nTotalHeight) << what;
    for (int n = 1; n <= report.m_pPages->m_nMaxPage; ++n) {
        const CPageInfoObj* page = report.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_nWorkStart, page->m_nStart) << what;
        EXPECT_EQ(page->m_nWorkEnd, page->m_nEnd) << what;
        EXPECT_EQ(page->m_nWorkTop, page->m_nTop) << what;
        EXPECT_EQ(page->m_nWorkOrientation, page->m_nOrientation) << what;
    }
}

// A report of pages of runs in stored order (tops going down the page),
// with random states, levels, blocks, frames, columns, codes and borders.
klrtest::FilterFixture RandomReport(WORD generation, std::mt19937& rng, int layoutStep)
{
    klrtest::FilterFixture fx(generation);
    fx.header.layoutStep = static_cast<std::int16_t>(layoutStep);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int pages = 1 + pick(6);
    for (int p = 0; p < pages; ++p) {
        fx.AddPage(static_cast<std::uint16_t>(pick(3) ? 1 : 0));
        int top = -800 - pick(400);
        const int runs = pick(40);
        for (int k = 0; k < runs && top > -16000; ++k) {
            if (pick(8) == 0) {
                klrtest::BorderRecord border;
                border.y1 = static_cast<std::uint16_t>(top);
                border.y2 = static_cast<std::uint16_t>(top - pick(600));
                fx.Add(border);
                continue;
            }
            const int height = 100 + pick(2500);
            klrtest::TextRunRecord run =
                klrtest::TextAt(top, height, static_cast<std::uint8_t>(pick(32)), {1 + pick(3), pick(3) * 10});
            run.left = static_cast<std::int16_t>(pick(4) == 0 ? 12000 : pick(3) == 0 ? 8000 : 600);
            if (pick(3) == 0) run.extension = static_cast<std::uint8_t>(pick(256) & 0x9F);
            if (generation == 3) {
                if (pick(2)) run.layoutCode = static_cast<std::int8_t>(pick(5));
                if (pick(2)) run.operations = {static_cast<std::int16_t>(1 + pick(3))};
            }
            fx.Add(run);
            if (pick(3)) top -= height + pick(300); // otherwise the next run stands beside it
        }
    }
    return fx;
}

TEST(RepaginationInvariants, RandomReportsAndFilters)
{
    std::mt19937 rng(20261219);
    const int levelSets[][6] = {{0}, {1}, {2, 20}, {3, 0, 0, 0, 0, 0}};
    for (int round = 0; round < 90; ++round) {
        const WORD generation = static_cast<WORD>(1 + round % 3);
        const int step = round % 10 == 9 ? 0 : -200 * (1 + static_cast<int>(rng() % 10));
        klrtest::FilterFixture fx = RandomReport(generation, rng, step);
        const std::string path = fx.Write("inv" + std::to_string(round) + ".KLR");
        const std::string what = "round " + std::to_string(round) + " generation " + std::to_string(generation);
        for (int f = 0; f < 8; ++f) {
            const int* levels = levelSets[f % 4];
            const int a = f & 1, b = (f >> 1) & 1, c = f == 5;
            const int section = f % 3 == 0 ? -1 : f % 6;
            if (generation == 1) {
                CKlRepObj r;
                r.Load(path);
                r.ApplyFilter(a, b, c, f & 1, levels, section);
                ExpectConsistent(r, what);
                r.ApplyFilter(0, 0, 0, 0, levelSets[0], -1);
                ExpectRestored(r, what);
            } else if (generation == 2) {
                CKlRepObj16 r;
                r.Load(path);
                r.ApplyFilter(a, b, c, f == 3, f == 4, f == 6, f == 7, f >= 5, levels);
                ExpectConsistent(r, what);
                r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, levelSets[0]);
                ExpectRestored(r, what);
            } else {
                CKlRepObj20 r;
                r.Load(path);
                r.ApplyFilter(a, b, c, f == 3, f == 4, f == 6, f & 1, levels, static_cast<short>(f == 7 ? 2 : 0),
                              section);
                ExpectConsistent(r, what);
                r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, levelSets[0], 0, -1);
                ExpectRestored(r, what);
            }
        }
    }
}

} // namespace
