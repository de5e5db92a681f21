// Repagination of tech-10/35 reports under a filter, and the restore of
// the stored layout, on small reports from the writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FilterFixture.h"
#include "KlRepObj.h"
#include "KlRepObj35.h"

using klrtest::FilterFixture;
using klrtest::TextAt;

namespace {

constexpr std::uint8_t kWithObs = 0x02, kWithoutObs = 0x01, kBlock = 0x08, kAction = 0x10;
constexpr int kStep = -2000;

// Every working page 1..count exists, starts before it ends, lies below
// the page before it and carries its number.
void ExpectConsistent(const CKlRepObj& report)
{
    const int count = report.m_pDoc->m_nWorkPageCount;
    ASSERT_GE(count, 1);
    int prevTop = 0;
    for (int n = 1; n <= count; ++n) {
        const CPageInfoObj* page = report.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr) << "working page " << n;
        EXPECT_LE(page->m_nWorkStart, page->m_nWorkEnd) << "page " << n;
        if (n > 1) {
            EXPECT_LT(page->m_nWorkTop, prevTop) << "page " << n;
        }
        EXPECT_EQ(page->m_nWorkNumber, n);
        prevTop = page->m_nWorkTop;
    }
}

void ExpectStoredLayout(const CKlRepObj& report)
{
    EXPECT_EQ(report.m_pDoc->m_nWorkPageCount, report.m_pDoc->m_nPageCount);
    EXPECT_EQ(report.m_pDoc->m_nWorkTotalHeight, report.m_pDoc->m_nTotalHeight);
    EXPECT_EQ(report.m_pPages->m_nMaxPage, report.m_pDoc->m_nPageCount);
    for (int n = 1; n <= report.m_pPages->m_nMaxPage; ++n) {
        const CPageInfoObj* page = report.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_nWorkStart, page->m_nStart);
        EXPECT_EQ(page->m_nWorkEnd, page->m_nEnd);
        EXPECT_EQ(page->m_nWorkTop, page->m_nTop);
        EXPECT_EQ(page->m_nWorkHeight, page->m_nHeight);
        EXPECT_EQ(page->m_nWorkNumber, page->m_nNumber);
    }
}

const int kNoLevels[6] = {};

int ApplyObs(CKlRepObj& r, int section = -1)
{
    return r.ApplyFilter(1, 0, 0, 0, kNoLevels, section);
}

TEST(Repagination10, ClosesGapsLeftByHiddenRunsAndKeepsTheRunAtOffsetZero)
{
    FilterFixture fx;
    fx.AddPage();
    fx.Add(TextAt(-1000, 200, kWithObs)); // at body offset 0
    fx.Add(TextAt(-1300, 200, kWithoutObs)); // hidden
    fx.Add(TextAt(-1600, 200, kWithObs));
    const std::string path = fx.Write("gaps.KLR");
    CKlRepObj r;
    r.Load(path);
    ASSERT_TRUE(r.HasBodyWindow());

    EXPECT_EQ(ApplyObs(r), 0);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    // First run: 400 below the walk's top; the next visible one keeps the
    // distance to the first hidden run (100).
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 1);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, kStep - 400 - 200 - 100 - 200);
    EXPECT_EQ(p1->m_nWorkStart, 0) << "the visible run at body offset 0 starts the page";
    EXPECT_EQ(p1->m_nWorkEnd, p1->m_nEnd);
    EXPECT_EQ(p1->m_nWorkHeight, static_cast<WORD>(kStep - 900));
    ExpectConsistent(r);

    r.ApplyFilter(0, 0, 0, 0, kNoLevels, -1);
    ExpectStoredLayout(r);
}

// A column of runs 800 high, 200 apart, all visible.
FilterFixture Column(int runs, int blockAt = -1, int pages = 1)
{
    FilterFixture fx;
    for (int p = 0; p < pages; ++p) {
        fx.AddPage();
        for (int k = 0; k < runs; ++k)
            fx.Add(TextAt(-1000 - 1000 * k, 800, static_cast<std::uint8_t>(kWithObs | (k == blockAt ? kBlock : 0))));
    }
    return fx;
}

TEST(Repagination10, BreaksBeforeTheRunThatDoesNotFit)
{
    FilterFixture fx = Column(16);
    const std::string path = fx.Write("break.KLR");
    CKlRepObj r;
    r.Load(path);
    ApplyObs(r);
    // y after run k (0-based) is -3200 - 1000k; run 13 is the first below
    // the usable limit -15398.
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    const CPageInfoObj* p2 = r.m_pPages->GetPage(2);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 2);
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[0].offsets[13]);
    EXPECT_EQ(p1->m_nWorkHeight, static_cast<WORD>(-15200));
    EXPECT_EQ(p2->m_nWorkStart, fx.pages[0].offsets[13]);
    EXPECT_EQ(p2->m_nWorkTop, -15200);
    EXPECT_EQ(p2->m_nOrientation, 1) << "added pages are portrait";
    // Runs 14 and 15 follow below the step; page 2 is as tall as its
    // drawing, whose first run comes 400 (not the chained 200) under it.
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -16200 + kStep - 2000 - 200);
    EXPECT_EQ(p2->m_nWorkEnd, static_cast<int>(fx.pages[0].offsets.back() + fx.pages[0].records.back().size()));
    ExpectConsistent(r);

    r.ApplyFilter(0, 0, 0, 0, kNoLevels, -1);
    ExpectStoredLayout(r);
    EXPECT_EQ(r.m_pPages->GetPage(2), nullptr) << "the added page is gone";
}

TEST(Repagination10, BlockMovesWholeToTheNextPage)
{
    FilterFixture fx = Column(16, 11);
    const std::string path = fx.Write("block.KLR");
    CKlRepObj r;
    r.Load(path);
    ApplyObs(r);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    const CPageInfoObj* p2 = r.m_pPages->GetPage(2);
    ASSERT_NE(p2, nullptr);
    // The block began at run 11, whose y before was -3200 - 10000.
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[0].offsets[11]);
    EXPECT_EQ(p1->m_nWorkHeight, static_cast<WORD>(-13200));
    EXPECT_EQ(p2->m_nWorkStart, fx.pages[0].offsets[11]);
    EXPECT_EQ(p2->m_nWorkTop, -13200);
    ExpectConsistent(r);
}

TEST(Repagination10, FilterHidingEverythingLeavesOneEmptyPage)
{
    FilterFixture fx = Column(5, -1, 3);
    const std::string path = fx.Write("none.KLR");
    CKlRepObj r;
    r.Load(path);
    r.ApplyFilter(0, 1, 0, 0, kNoLevels, -1); // nothing is without observation
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 1);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, kStep);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkStart, 0);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkEnd, 0);
    ExpectConsistent(r);
    r.ApplyFilter(0, 0, 0, 0, kNoLevels, -1);
    ExpectStoredLayout(r);
}

TEST(Repagination10, SectionLevelAloneIsNoFilter)
{
    FilterFixture fx = Column(20, -1, 2);
    const std::string path = fx.Write("sectiononly.KLR");
    CKlRepObj r;
    r.Load(path);
    ApplyObs(r); // some other layout first
    r.ApplyFilter(0, 0, 0, 1, kNoLevels, 0);
    ExpectStoredLayout(r);
}

TEST(Repagination10, SectionStartsOnALevelChange)
{
    FilterFixture fx;
    fx.AddPage();
    fx.Add(TextAt(-1000, 200, kWithObs, {1, 5}));
    fx.Add(TextAt(-1200, 200, kWithObs, {1, 6})); // level 1 unchanged
    fx.Add(TextAt(-1400, 200, kWithObs, {2, 6})); // level 1 changes: new page
    fx.Add(TextAt(-1600, 200, kWithObs, {0, 6})); // previous value 2: new page
    fx.Add(TextAt(-1800, 200, kWithObs, {3, 6})); // previous value 0: same page
    const std::string path = fx.Write("section.KLR");
    CKlRepObj r;
    r.Load(path);
    ApplyObs(r, 0);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 3);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkEnd, fx.pages[0].offsets[2]);
    EXPECT_EQ(r.m_pPages->GetPage(2)->m_nWorkStart, fx.pages[0].offsets[2]);
    EXPECT_EQ(r.m_pPages->GetPage(2)->m_nWorkEnd, fx.pages[0].offsets[3]);
    EXPECT_EQ(r.m_pPages->GetPage(3)->m_nWorkStart, fx.pages[0].offsets[3]);
    ExpectConsistent(r);

    // Section level 1 (level 2 values) on the same report: 5 -> 6 changes.
    // Every change of level 1 or 2 after a non-zero level-2 value breaks.
    ApplyObs(r, 1);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 5);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkEnd, fx.pages[0].offsets[1]);
    ExpectConsistent(r);
}

TEST(Repagination10, ExtractFirstPageKeepsItsPositionsAndEndsBelow5000)
{
    FilterFixture fx;
    fx.AddPage();
    fx.Add(TextAt(-1000, 200, kWithObs, {9})); // other level: hidden
    fx.Add(TextAt(-3000, 200, 0x20 | 0, {9})); // placeholder, replaced below
    fx.AddPage();
    fx.Add(TextAt(-1000, 3000, kWithObs, {7}));
    fx.Add(TextAt(-4200, 3000, kWithObs, {7}));
    // The run on the extract's first page.
    klrtest::TextRunRecord first = TextAt(-3000, 200, 0, {9});
    first.extension = 0x80;
    fx.pages[0].records[1] = klrtest::Record(9, first.Payload());
    const std::string path = fx.Write("extract.KLR");
    CKlRepObj r;
    r.Load(path);
    const int levels[6] = {7, 0, 0, 0, 0, 0};
    r.ApplyFilter(0, 0, 0, 0, levels, -1);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    // The extract run keeps its stored bottom as y; the first run of page 2
    // starts 400 below (not chained: a page top) and ends below -5000,
    // which closes the extract page before it.
    // The extract's first page is drawn from its stored start.
    EXPECT_EQ(p1->m_nWorkStart, fx.pages[0].offsets[0]);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 2);
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[1].offsets[0]);
    EXPECT_EQ(p1->m_nWorkHeight, static_cast<WORD>(-3200));
    EXPECT_EQ(r.m_pPages->GetPage(2)->m_nWorkTop, -3200);
    ExpectConsistent(r);
}

TEST(Repagination10, ActionFrameRunsFollowTheDisplayFlag)
{
    FilterFixture fx;
    fx.AddPage();
    fx.Add(TextAt(-1000, 200, kWithObs));
    fx.Add(TextAt(-1300, 200, kWithObs | kAction));
    const std::string path = fx.Write("frame.KLR");
    CKlRepObj r;
    r.Load(path);
    ApplyObs(r);
    const int hiddenFrame = r.m_pDoc->m_nWorkTotalHeight;
    EXPECT_EQ(hiddenFrame, kStep - 400 - 200);
    r.ApplyFilter(1, 0, 0, 1, kNoLevels, -1);
    // The frame group opens 200 lower; its run is then chained 300 - 200
    // below the group's reference bottom.
    EXPECT_LT(r.m_pDoc->m_nWorkTotalHeight, hiddenFrame);
    ExpectConsistent(r);
}

TEST(Repagination10, ShortPageRecordDoesNotTakeThePlaceOfPageOne)
{
    FilterFixture fx = Column(3);
    // A page record of 29 bytes: stored as page 0 with an empty range.
    klrtest::PageRecord shortPage;
    klrtest::Bytes payload = shortPage.Payload();
    payload.resize(29);
    fx.extraResources = klrtest::Record(5, payload);
    const std::string path = fx.Write("page0.KLR");
    CKlRepObj r;
    r.Load(path);
    ASSERT_NE(r.m_pPages->GetPage(0), nullptr);
    ApplyObs(r);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    EXPECT_EQ(p1->m_nWorkNumber, 1);
    EXPECT_EQ(p1->m_nWorkEnd, p1->m_nEnd);
    EXPECT_EQ(r.m_pPages->GetPage(0)->m_nWorkNumber, 0);
    ExpectConsistent(r);
}

// One page whose body is longer than the window.
FilterFixture LongPage(int runs)
{
    FilterFixture fx;
    fx.AddPage();
    for (int k = 0; k < runs; ++k) {
        klrtest::TextRunRecord run = TextAt(-1000 - 30 * (k % 400), 30, kWithObs);
        run.text = std::string(80, 'x');
        fx.Add(run);
    }
    return fx;
}

TEST(Repagination10, PageLongerThanTheWindowIsWalkedByMovingIt)
{
    FilterFixture fx = LongPage(1200); // about 130 kB
    const std::string path = fx.Write("long.KLR");
    CKlRepObj r;
    r.Load(path);
    ASSERT_LT(r.BodyWindow().WindowSize(), r.m_pPages->GetPage(1)->m_nEnd);
    ApplyObs(r);
    const int count = r.m_pDoc->m_nWorkPageCount;
    const CPageInfoObj* last = r.m_pPages->GetPage(static_cast<WORD>(count));
    EXPECT_EQ(last->m_nWorkEnd, r.m_pPages->GetPage(1)->m_nEnd) << "every record was walked";
    EXPECT_GT(count, 1);
    ExpectConsistent(r);
}

TEST(Repagination10, WindowThatCannotMoveStopsTheWalk)
{
    FilterFixture fx = LongPage(1200);
    const std::string path = fx.Write("gone.KLR");
    CKlRepObj r;
    r.Load(path);
    std::remove(path.c_str());
    ApplyObs(r);
    const int count = r.m_pDoc->m_nWorkPageCount;
    const CPageInfoObj* last = r.m_pPages->GetPage(static_cast<WORD>(count));
    EXPECT_LE(last->m_nWorkEnd, r.BodyWindow().WindowSize()) << "nothing beyond the window is laid out";
    EXPECT_GT(last->m_nWorkEnd, 0);
    ExpectConsistent(r);
}

TEST(Repagination35, RunsTheTech10Walk)
{
    FilterFixture fx = Column(16, 11);
    fx.header.generation = 4;
    const std::string path = fx.Write("t35.KLR");
    CKlRepObj35 r;
    r.Load(path);
    ApplyObs(r);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkEnd, fx.pages[0].offsets[11]);
    ExpectConsistent(r);
}

} // namespace

namespace {

TEST(Repagination10, OverlappingPageRangesAreWalkedAtMostTwice)
{
    FilterFixture fx = Column(30);
    fx.Build();
    // 60 more stored pages, each claiming the whole body of page 1.
    for (int n = 2; n <= 61; ++n) {
        klrtest::PageRecord page;
        page.start = 0;
        page.end = static_cast<std::int32_t>(fx.pages[0].offsets.back() + fx.pages[0].records.back().size());
        page.top = -16838 * (n - 1);
        page.height = 16838;
        page.number = static_cast<std::uint16_t>(n);
        klrtest::PutBytes(fx.extraResources, klrtest::Record(5, page.Payload()));
    }
    const std::string path = fx.Write("overlap.KLR");
    CKlRepObj r;
    r.Load(path);
    ASSERT_EQ(r.m_pPages->m_nMaxPage, 61);
    ApplyObs(r);
    // One pass over the 30 runs makes 3 working pages.
    EXPECT_LE(r.m_pDoc->m_nWorkPageCount, 3 * 3);
    ExpectConsistent(r);
}

} // namespace

namespace {

TEST(Repagination10, RecordReachingPastItsPageEndsThatPageOnly)
{
    FilterFixture fx;
    fx.AddPage();
    fx.Add(TextAt(-1000, 200, kWithObs));
    // Claims 400 payload bytes, more than the page holds after it.
    fx.AddRaw(klrtest::RecordWithLength(9, 400, TextAt(-1300, 200, kWithObs).Payload()));
    fx.AddPage();
    fx.Add(TextAt(-1000, 200, kWithObs));
    fx.Add(TextAt(-1300, 200, kWithObs));
    const std::string path = fx.Write("pastend.KLR");
    CKlRepObj r;
    r.Load(path);
    ApplyObs(r);
    // The walk takes page 1's first run (to -2600), then both runs of page
    // 2; the drawing reads the long record over page 2's runs, so the page
    // shows the first run only and is as tall as that.
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -2600);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkEnd, r.m_pPages->GetPage(2)->m_nEnd);
    ExpectConsistent(r);
}

} // namespace
