// Tech-20 repagination: layout codes (groups with their rollback, the extra
// step, far-right lift), working positions written into the runs, extract
// pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilterFixture.h"
#include "KlRepObj20.h"

using klrtest::FilterFixture;
using klrtest::TextAt;

namespace {

constexpr std::uint8_t kWithObs = 0x02, kBlock = 0x08;
const int kNoLevels[6] = {};

void ExpectConsistent(const CKlRepObj& report)
{
    const int count = report.m_pDoc->m_nWorkPageCount;
    ASSERT_GE(count, 1);
    for (int n = 1; n <= count; ++n) {
        const CPageInfoObj* page = report.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr) << "working page " << n;
        EXPECT_LE(page->m_nWorkStart, page->m_nWorkEnd) << "page " << n;
        if (n > 1) {
            EXPECT_LT(page->m_nWorkTop, report.m_pPages->GetPage(static_cast<WORD>(n - 1))->m_nWorkTop);
        }
    }
}

int ApplyObs(CKlRepObj20& r, int section = -1)
{
    return r.ApplyFilter(1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, section);
}

klrtest::TextRunRecord Coded(int top, int height, int code, std::uint8_t flags = kWithObs, int left = 600)
{
    klrtest::TextRunRecord run = TextAt(top, height, flags);
    run.layoutCode = static_cast<std::int8_t>(code);
    run.left = static_cast<std::int16_t>(left);
    return run;
}

// A column of runs 800 high and 200 apart with the given layout codes; the
// y after run k is -3000 - 1000k, and run 13 is the first that does not fit.
FilterFixture Column(const std::vector<int>& codes, std::vector<int> blocks = {})
{
    FilterFixture fx(3);
    fx.AddPage();
    for (std::size_t k = 0; k < codes.size(); ++k) {
        bool block = false;
        for (int b : blocks)
            block = block || b == static_cast<int>(k);
        fx.Add(Coded(-1000 - 1000 * static_cast<int>(k), 800, codes[k],
                     static_cast<std::uint8_t>(kWithObs | (block ? kBlock : 0))));
    }
    return fx;
}

CKlRepObj20& Loaded(CKlRepObj20& r, FilterFixture& fx, const std::string& name)
{
    r.Load(fx.Write(name));
    EXPECT_TRUE(r.HasBodyWindow());
    return r;
}

TEST(Repagination20, PlacesRunsAndWritesTheirWorkingPosition)
{
    FilterFixture fx = Column({0, 0, 0});
    CKlRepObj20 r;
    Loaded(r, fx, "place20.KLR");
    ApplyObs(r);
    // First gap 200 (not 400 as in tech 10).
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -3000 - 2000);
    EXPECT_EQ(r.m_pText->m_rect.top, -4200);
    EXPECT_EQ(r.m_pText->m_rect.bottom, -5000);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkStart, 0);
    r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, -1);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, r.m_pDoc->m_nTotalHeight);
}

TEST(Repagination20, FarRightRunIsLiftedBesideThePreviousOne)
{
    struct Case {
        int left;
        int total;
    } cases[] = {{6000, -2400}, {4000, -2700}};
    for (const auto& c : cases) {
        FilterFixture fx(3);
        fx.AddPage();
        fx.Add(Coded(-1000, 200, 0));
        fx.Add(Coded(-1300, 200, 0, kWithObs, c.left));
        CKlRepObj20 r;
        Loaded(r, fx, "lift20.KLR");
        ApplyObs(r);
        EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, c.total) << "left " << c.left;
    }
}

TEST(Repagination20, GroupRolledBackMovesWholeToTheNextPage)
{
    // Run 10 is a block start; the group opens at run 11 (code 2); run 13,
    // itself a block start, breaks the page before it; the code-1 run 14
    // rolls back to the group's save point, so page 1 ends at the block
    // start before the group and page 2 begins there.
    std::vector<int> codes(16, 0);
    codes[11] = 2;
    codes[14] = 1;
    FilterFixture fx = Column(codes, {10, 13});
    CKlRepObj20 r;
    Loaded(r, fx, "group20.KLR");
    ApplyObs(r);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    const CPageInfoObj* p2 = r.m_pPages->GetPage(2);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 2);
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[0].offsets[10]);
    // Page 1 is as tall as its drawing: down to run 9's bottom.
    EXPECT_EQ(p1->m_nWorkHeight, static_cast<WORD>(-12000));
    EXPECT_EQ(p2->m_nWorkStart, fx.pages[0].offsets[10]);
    EXPECT_EQ(p2->m_nWorkTop, -12000);
    ExpectConsistent(r);
}

TEST(Repagination20, CodeFourKeepsTheGroupWhereItIs)
{
    // As above, but run 13 has code 4: the code-1 run no longer rolls back
    // and page 1 ends before run 13, the block start that broke it.
    std::vector<int> codes(16, 0);
    codes[11] = 2;
    codes[13] = 4;
    codes[14] = 1;
    FilterFixture fx = Column(codes, {10, 13});
    CKlRepObj20 r;
    Loaded(r, fx, "code4.KLR");
    ApplyObs(r);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    const CPageInfoObj* p2 = r.m_pPages->GetPage(2);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[0].offsets[13]);
    EXPECT_EQ(p2->m_nWorkStart, fx.pages[0].offsets[13]);
    EXPECT_EQ(p2->m_nWorkTop, -15000);
    ExpectConsistent(r);
}

TEST(Repagination20, RollbackOnPageOneWritesNoMissingPage)
{
    // A positive layout step puts the save point above page 1's top.
    FilterFixture fx(3);
    fx.header.layoutStep = 100;
    fx.AddPage();
    fx.Add(Coded(-1000, 200, 2)); // save point at y 100
    fx.Add(Coded(-1200, 200, 0));
    fx.Add(Coded(-1400, 200, 0));
    fx.Add(Coded(-1600, 200, 1)); // rolls back to it
    CKlRepObj20 r;
    Loaded(r, fx, "rollback1.KLR");
    ApplyObs(r);
    EXPECT_EQ(r.m_pPages->GetPage(0), nullptr);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 1);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkTop, 0);
}

TEST(Repagination20, BreakAtCodeThreeAddsOneStep)
{
    std::vector<int> plain(16, 0);
    std::vector<int> three = plain;
    three[13] = 3;
    FilterFixture a = Column(plain);
    FilterFixture b = Column(three);
    CKlRepObj20 ra, rb;
    Loaded(ra, a, "plain20.KLR");
    Loaded(rb, b, "three20.KLR");
    ApplyObs(ra);
    ApplyObs(rb);
    // The extra step moves the walk's later breaks; the pages are as tall
    // as their drawings, which have no such step.
    EXPECT_EQ(rb.m_pDoc->m_nWorkTotalHeight - ra.m_pDoc->m_nWorkTotalHeight, 0);

    // Not before a code-4 run: the step waits for the next other run.
    std::vector<int> four = three;
    four[14] = 4;
    FilterFixture c = Column(four);
    c.pages[0].records.pop_back(); // run 15 goes: only run 14 follows the break
    CKlRepObj20 rc;
    Loaded(rc, c, "four20.KLR");
    ApplyObs(rc);
    EXPECT_EQ(rc.m_pDoc->m_nWorkTotalHeight, ra.m_pDoc->m_nWorkTotalHeight + 1000);
}

TEST(Repagination20, TrailingOpenGroupIsDropped)
{
    FilterFixture fx = Column({0, 0, 2});
    CKlRepObj20 r;
    Loaded(r, fx, "trailing20.KLR");
    ApplyObs(r);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -4000);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkEnd, fx.pages[0].offsets[2]);
}

TEST(Repagination20, OperationTypeAndExtractPage)
{
    FilterFixture fx(3);
    fx.AddPage();
    klrtest::TextRunRecord first = Coded(-1000, 200, 0, 0);
    first.extension = 0x80; // on the extract's first page
    fx.Add(first);
    klrtest::TextRunRecord other = Coded(-1500, 200, 0, 0);
    fx.Add(other); // no operation 5: hidden
    fx.AddPage();
    klrtest::TextRunRecord op = Coded(-1000, 4000, 0, 0);
    op.operations = {5};
    fx.Add(op);
    fx.Add(op);
    CKlRepObj20 r;
    Loaded(r, fx, "op20.KLR");
    r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, kNoLevels, 5, -1);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    // Stored page 1 keeps its run where it was and never breaks; the first
    // operation run closes it (below -5000), the second one is on page 2.
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 2);
    // The extract page takes no working start of its own: it runs from the
    // body's start to the record that closed it.
    EXPECT_EQ(p1->m_nWorkStart, 0);
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[1].offsets[0]);
    EXPECT_EQ(r.m_pPages->GetPage(2)->m_nWorkStart, fx.pages[1].offsets[0]);
    ExpectConsistent(r);
}

TEST(Repagination20, SectionOnLevelChange)
{
    FilterFixture fx(3);
    fx.AddPage();
    for (int v : {1, 1, 2, 2, 3}) {
        klrtest::TextRunRecord run = Coded(-1000, 200, 0);
        run.levels = {v};
        fx.Add(run);
    }
    CKlRepObj20 r;
    Loaded(r, fx, "section20.KLR");
    ApplyObs(r, 0);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 3);
    EXPECT_EQ(r.m_pPages->GetPage(2)->m_nWorkStart, fx.pages[0].offsets[2]);
    EXPECT_EQ(r.m_pPages->GetPage(3)->m_nWorkStart, fx.pages[0].offsets[4]);
    ExpectConsistent(r);
}

} // namespace
