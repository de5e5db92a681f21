// Tech-16 repagination: leading portrait pages, page width as the page
// length, rows of up to three text columns.
#include <gtest/gtest.h>

#include <string>

#include "FilterFixture.h"
#include "KlRepObj16.h"
#include "RecordingDC.h"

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

int ApplyObs(CKlRepObj16& r)
{
    return r.ApplyFilter(1, 0, 0, 0, 0, 0, 0, 0, kNoLevels);
}
int ApplyOfficial(CKlRepObj16& r)
{
    return r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 1, kNoLevels);
}

klrtest::TextRunRecord Official(int top, int height = 200)
{
    klrtest::TextRunRecord run = TextAt(top, height, kWithObs);
    run.extension = 0x10;
    return run;
}

TEST(Repagination16, LeadingPortraitPagesKeepTheirStoredLayout)
{
    FilterFixture fx(2);
    for (int p = 0; p < 5; ++p) {
        fx.AddPage(p < 3 ? 1 : 0, 16838);
        fx.Add(Official(-1000));
        fx.Add(TextAt(-1300, 200, kWithObs)); // not official
        fx.Add(Official(-1600));
    }
    const std::string path = fx.Write("lead16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ASSERT_TRUE(r.HasBodyWindow());
    ApplyOfficial(r);
    EXPECT_EQ(r.m_nLeadPortraitPages, 3);
    for (int n = 1; n <= 3; ++n) {
        const CPageInfoObj* page = r.m_pPages->GetPage(static_cast<WORD>(n));
        EXPECT_EQ(page->m_nWorkTop, page->m_nTop);
        EXPECT_EQ(page->m_nWorkStart, page->m_nStart);
        EXPECT_EQ(page->m_nWorkEnd, page->m_nEnd);
        EXPECT_EQ(page->m_nWorkNumber, n);
    }
    // The filtered pages are numbered from 4 and start below the lead pages.
    const CPageInfoObj* p4 = r.m_pPages->GetPage(4);
    EXPECT_EQ(p4->m_nWorkTop, -3 * 16838);
    EXPECT_EQ(p4->m_nWorkStart, fx.pages[3].offsets[0]);
    EXPECT_EQ(p4->m_nWorkNumber, 4);
    EXPECT_EQ(p4->m_nWorkOrientation, 0);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 4);
    ExpectConsistent(r);

    // Restoring puts every page, orientation included, back.
    r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, kNoLevels);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 5);
    for (int n = 1; n <= 5; ++n) {
        const CPageInfoObj* page = r.m_pPages->GetPage(static_cast<WORD>(n));
        EXPECT_EQ(page->m_nWorkOrientation, page->m_nOrientation);
        EXPECT_EQ(page->m_nWorkTop, page->m_nTop);
    }
}

TEST(Repagination16, FirstPageLandscapeMeansNoLeadPages)
{
    FilterFixture fx(2);
    fx.AddPage(0);
    fx.Add(Official(-1000));
    fx.AddPage(1);
    fx.Add(Official(-1000));
    const std::string path = fx.Write("nolead16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ApplyOfficial(r);
    EXPECT_EQ(r.m_nLeadPortraitPages, 0);
    EXPECT_EQ(r.m_pPages->GetPage(1)->m_nWorkStart, fx.pages[0].offsets[0]);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 1);
    ExpectConsistent(r);
}

TEST(Repagination16, PageIsFullAtThePageWidthAndAddedPagesAreLandscape)
{
    FilterFixture fx(2);
    fx.AddPage(1);
    for (int k = 0; k < 14; ++k)
        fx.Add(TextAt(-1000 - 1000 * k, 800, kWithObs));
    const std::string path = fx.Write("width16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ApplyObs(r);
    // Without a page-header block the first run stands 200 below the
    // page's top (a header bottom of 0); run k then ends at -1000 - 1000k,
    // and run 11 at -12000, past the page width 11906. The page ends with
    // run 10, where its drawing ends.
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    const CPageInfoObj* p2 = r.m_pPages->GetPage(2);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->m_nWorkEnd, fx.pages[0].offsets[11]);
    EXPECT_EQ(p1->m_nWorkHeight, static_cast<WORD>(-11000));
    EXPECT_EQ(p2->m_nWorkTop, -11000);
    EXPECT_EQ(p2->m_nWorkStart, fx.pages[0].offsets[11]);
    EXPECT_EQ(p2->m_nWorkHeight, static_cast<WORD>(-3000)) << "runs 11 to 13 laid out from a fresh page";
    EXPECT_EQ(p2->m_nOrientation, 0);
    EXPECT_EQ(p2->m_nWorkOrientation, 1) << "the orientation of the stored page it starts on";
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 2);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -11000 - 3000);
    ExpectConsistent(r);
}

klrtest::TextRunRecord Cell(int left, int top, int height, bool block)
{
    klrtest::TextRunRecord run = TextAt(top, height, static_cast<std::uint8_t>(kWithObs | (block ? kBlock : 0)));
    run.left = static_cast<std::int16_t>(left);
    run.right = static_cast<std::int16_t>(left + 3000);
    return run;
}

TEST(Repagination16, ThreeColumnsOfARowShareItsHeight)
{
    FilterFixture fx(2);
    fx.AddPage(1);
    fx.Add(Cell(600, -1000, 200, true)); // column 1 starts the row
    fx.Add(Cell(8000, -1000, 400, false)); // column 2, the lowest
    fx.Add(Cell(12000, -1000, 300, false)); // column 3
    fx.Add(Cell(600, -1500, 200, true)); // next row, 100 below the lowest
    const std::string path = fx.Write("columns16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ApplyObs(r);
    // Row 1 stands 200 below the page's top and ends 400 lower (the
    // column-2 run); row 2 follows 100 lower.
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -200 - 400 - 100 - 200);
    ExpectConsistent(r);
}

TEST(Repagination16, BlockInColumnTwoStartsAtTheRowsFirstY)
{
    FilterFixture fx(2);
    fx.AddPage(1);
    fx.Add(Cell(600, -1000, 200, true));
    fx.Add(Cell(600, -1200, 200, false));
    fx.Add(Cell(8000, -1000, 200, true)); // back to the row's start
    const std::string path = fx.Write("column2block16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ApplyObs(r);
    // The page ends under the row's lowest run, the second line of column 1,
    // the row standing 200 below the page's top.
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -200 - 200 - 200);
    ExpectConsistent(r);
}

TEST(Repagination16, FilterHidingEverything)
{
    FilterFixture fx(2);
    fx.AddPage(1);
    fx.Add(TextAt(-1000, 200, 0));
    const std::string path = fx.Write("none16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ApplyObs(r);
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 1);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -2000);
}

TEST(Repagination16, APageWhoseShownRunsAllGoIsNoPage)
{
    // The landscape pages hold first-column runs only: no later column
    // shows them, so they go, and the working pages there would draw
    // nothing. They are left out; the pages around them stand as they
    // were.
    FilterFixture fx(2);
    for (int p = 0; p < 8; ++p) {
        fx.AddPage(p % 4 == 3 ? 0 : 1);
        for (int k = 0; k < 12; ++k) {
            klrtest::TextRunRecord run = TextAt(-1000 - 1200 * k, 900, k % 2 ? kWithObs : 0x01);
            run.text = std::string(40, static_cast<char>('a' + k));
            run.runId = p * 100 + k;
            if (k == 0)
                run.flags |= kBlock;
            fx.Add(run);
        }
    }
    const std::string path = fx.Write("blank16.KLR");
    CKlRepObj16 r;
    r.Load(path);
    ApplyObs(r);
    ExpectConsistent(r);
    const int count = r.m_pDoc->m_nWorkPageCount;
    for (int n = 1; n <= count; ++n) {
        CPageInfoObj* page = r.m_pPages->GetPage(static_cast<WORD>(n));
        CRecordingDC dc;
        r.DrawPage(page, &dc, 32767, -32768, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 1440);
        EXPECT_FALSE(dc.Device().texts.empty()) << "page " << n << " of " << count << " draws nothing";
        EXPECT_LT(static_cast<short>(page->m_nWorkHeight), 0) << "page " << n;
    }
}

} // namespace
