// Tech 16 under a filter, on small reports: a rollback lays no run above
// the page's top or over a run drawn; a border measured from another
// stored page stays on its page; a filtered page, its page-end block
// included, stays above the bottom margin of its paper and is as tall as
// the lowest thing it draws; a band draws what the whole page draws in it;
// a filter that shows nothing gives a page of the first page's orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "KlRepObj16.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"
#include "RunPlacement16.h"

namespace {

constexpr std::uint8_t kWithObs = 0x02, kBlock = 0x08;
const int kNoLevels[6] = {};

// The state flags of a filter, in ApplyFilter's order.
struct Flags16 {
    BOOL obs = 0, noObs = 0, notPresented = 0;
};
const Flags16 kObs {1, 0, 0}, kNotPresented {0, 0, 1};

struct Tech16Fit : ::testing::Test {
    klrtest::MessageRecorder messages;
    CKlRepObj16 rep;
    Flags16 flags;

    void Apply(const Flags16& f, const int* levels = kNoLevels)
    {
        flags = f;
        rep.ApplyFilter(f.obs, f.noObs, f.notPresented, 0, 0, 0, 0, 0, levels);
    }
    const CPageInfoObj& Page(int n) { return *rep.m_pPages->GetPage(static_cast<WORD>(n)); }
    short Draw(int n, CRecordingDC& dc, short yTop = 32767, short yBottom = -32768)
    {
        return rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(n)), &dc, yTop, yBottom, 0, flags.obs, flags.noObs,
                            flags.notPresented, -1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 1440);
    }
    // The texts a drawing of page n shows, with their x and y.
    std::vector<std::tuple<std::string, int, int>> Texts(int n, short yTop = 32767, short yBottom = -32768)
    {
        CRecordingDC dc;
        Draw(n, dc, yTop, yBottom);
        std::vector<std::tuple<std::string, int, int>> out;
        for (const auto& t : dc.Device().texts)
            out.emplace_back(t.text, t.x, t.y);
        return out;
    }
    int Y(int n, const std::string& text)
    {
        for (const auto& [t, x, y] : Texts(n))
            if (t == text)
                return y;
        return 999;
    }
};

// Held-back first-column runs dropped at a block start: the layout goes
// back to before them, and the next block's run once came out 2600 above
// the page's top, over nothing but the page's header.
TEST_F(Tech16Fit, RollbackLaysNoRunAboveThePageTopOrOverARunDrawn)
{
    rep.Load(std::string(KLR_SAMPLES_DIR) + "/t16-above-top.KLR");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kNotPresented);
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, 1);
    // W0007 and its neighbour W0008 open the page 200 below its top (240
    // high); the next row goes under them.
    EXPECT_EQ(Y(1, "W0007 obj"), -200);
    EXPECT_EQ(Y(1, "W0008 obs"), -200);
    EXPECT_EQ(Y(1, "W0054 obj"), -440);
    EXPECT_EQ(Y(1, "W0055 obs"), -440);
    int run = 0, pos = 0;
    EXPECT_EQ(rep.FindText("W0054", 0, 0, 0, 1, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), -440)
        << "a downward search reaches it";
    EXPECT_EQ(run, 54);
}

// A border measured from the bottom of a run far down another stored page
// came out above the page's top.
TEST_F(Tech16Fit, BorderMeasuredFromAnotherStoredPageStaysOnThePage)
{
    fixture::Report r;
    r.generation = 2;
    fixture::Page one, two;
    one.records = {fixture::Run("LOW", 600, -14000, 3000, -14200, 1, kWithObs)};
    two.records = {fixture::Border(500, 11000, -1000, -1000, 0, kWithObs),
                   fixture::Run("NEXT", 600, -1100, 3000, -1300, 2, kWithObs)};
    r.pages = {one, two};
    fixture::Load(rep, r, "border16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, 1);
    CRecordingDC dc;
    const short height = Draw(1, dc);
    bool line = false;
    for (const std::string& s : dc.Log()) {
        if (s.rfind("Polyline", 0) != 0)
            continue;
        line = true;
        for (std::size_t at = s.find(" ("); at != std::string::npos; at = s.find(" (", at + 1)) {
            const int y = std::atoi(s.c_str() + s.find(',', at) + 1);
            EXPECT_LE(y, 0) << s;
            EXPECT_GE(y, height) << s;
        }
    }
    EXPECT_TRUE(line);
}

// One stored landscape page of 36 rows of 250 under a page-end block 1,200
// high: with observation the rows and the page-end block fill working
// pages down to the bottom margin of their 11,906-unit paper at most (the
// page-end block once went down to 12,500).
TEST_F(Tech16Fit, FilteredPageWithItsPageEndBlockStaysAboveTheBottomMargin)
{
    fixture::Report r;
    r.generation = 2;
    r.pageEndBlock = klrtest::Concat({fixture::Run("END A", 600, -200, 3000, -500, 91),
                                      fixture::Run("END B", 600, -600, 3000, -900, 92),
                                      fixture::Run("END C", 600, -1100, 3000, -1400, 93), klrtest::Bytes {255}});
    fixture::Page page;
    page.orientation = 0;
    page.height = 11906;
    for (int k = 0; k < 36; ++k) {
        const int top = -1000 - 300 * k;
        page.records.push_back(fixture::Run("ROW " + std::to_string(k), 9000, top, 11000, top - 250, 1 + k, kWithObs));
    }
    r.pages = {page};
    fixture::Load(rep, r, "fit16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, 2);
    int rows = 0;
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(Page(n).m_nWorkOrientation, 0);
        CRecordingDC dc;
        const short height = Draw(n, dc);
        EXPECT_EQ(height, static_cast<short>(Page(n).m_nWorkHeight));
        EXPECT_GE(height, -(11906 - 720)) << "page " << n;
        for (const auto& t : dc.Device().texts) {
            EXPECT_GE(t.y - 300, height) << t.text;
            rows += t.text.rfind("ROW", 0) == 0;
        }
    }
    EXPECT_EQ(rows, 36) << "every row on one of the pages";
    // Rows of 250, 50 apart, from 200 below the page's top: 32 rows end at
    // -9,750 and the page-end block (1,200 below where it starts) at
    // -10,950; a 33rd row would take it to -11,250, past the margin at
    // -11,186.
    EXPECT_EQ(static_cast<short>(Page(1).m_nWorkHeight), -10950);
}

// A border that no longer fits under the rows of a page starts the next
// working page, with no row above it there to measure its place from: it
// once went to its stored distance from the top margin, deep into the
// bottom margin of a page holding nothing else, and the row after it took
// a page of its own. It stands in the gap above the page's first row.
TEST_F(Tech16Fit, BorderOpeningAPageStandsAboveItsFirstRow)
{
    fixture::Report r;
    r.generation = 2;
    r.headerBlock = klrtest::Concat({fixture::Run("HEAD", 600, -1500, 3000, -2000, 90), klrtest::Bytes {255}});
    fixture::Page page;
    page.orientation = 0;
    page.height = 11906;
    // Rows 500 high, 100 apart, from -1000 down to -9900; on the working
    // page from -2200 (200 under the block) down to -11100. (Right of the
    // first column, so that they are not held back.)
    for (int k = 0; k < 15; ++k) {
        const int top = -1000 - 600 * k;
        page.records.push_back(fixture::Run("ROW " + std::to_string(k), 9000, top, 11000, top - 500, 1 + k, kWithObs));
    }
    // 100 under the last row: past the bottom margin of the first page.
    page.records.push_back(fixture::Border(500, 11000, -10000, -10000, 0, kWithObs));
    page.records.push_back(fixture::Run("AFTER", 9000, -10100, 11000, -10600, 20, kWithObs));
    r.pages = {page};
    fixture::Load(rep, r, "lone16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, 2) << "the border and the row after it share a page";
    EXPECT_EQ(Y(1, "ROW 14"), -11100 + 500);
    // Page 2: the border 100 under the block, the row 200 under it.
    CRecordingDC dc;
    const short height = Draw(2, dc);
    EXPECT_TRUE(std::any_of(dc.Log().begin(), dc.Log().end(), [](const std::string& s) {
        return s.rfind("Polyline", 0) == 0 && s.find("(500,-2100) (11000,-2100)") != std::string::npos;
    })) << ::testing::PrintToString(dc.Log());
    EXPECT_EQ(Y(2, "AFTER"), -2200);
    EXPECT_EQ(height, -2700);
    EXPECT_EQ(static_cast<short>(Page(2).m_nWorkHeight), height);
}

// On a landscape page a first-column run waits for the run of a later
// column beside it; when that one no longer fits, the page closes before
// both, so that the first-column run is not dropped with the page's end.
TEST_F(Tech16Fit, PageClosesBeforeTheFirstColumnRunsWaitingForALaterColumn)
{
    fixture::Report r;
    r.generation = 2;
    fixture::Page page;
    page.orientation = 0;
    page.height = 11906;
    for (int k = 0; k < 30; ++k) {
        const int top = -1000 - 500 * k;
        page.records.push_back(
            fixture::Run("LEFT " + std::to_string(k), 600, top, 3000, top - 400, 1 + 2 * k, kWithObs));
        page.records.push_back(
            fixture::Run("RIGHT " + std::to_string(k), 9000, top, 11000, top - 400, 2 + 2 * k, kWithObs));
    }
    r.pages = {page};
    fixture::Load(rep, r, "held16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    const int count = rep.m_pDoc->m_nWorkPageCount;
    ASSERT_GE(count, 2);
    std::vector<std::string> drawn;
    for (int n = 1; n <= count; ++n)
        for (const auto& [text, x, y] : Texts(n))
            drawn.push_back(text);
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "LEFT " + std::to_string(k)), 1) << k;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "RIGHT " + std::to_string(k)), 1) << k;
    }
}

// First-column runs held back on a landscape page that no later column
// shows are not drawn, but they fill the page all the same: the portrait
// pages after it start their own working pages and are drawn.
TEST_F(Tech16Fit, HeldBackRunsFillALandscapePage)
{
    fixture::Report r;
    r.generation = 2;
    for (int p = 0; p < 4; ++p) {
        fixture::Page page;
        page.orientation = p == 1 ? 0 : 1;
        page.height = p == 1 ? 11906 : 16838;
        for (int k = 0; k < 12; ++k) {
            const int top = -1000 - 1200 * k;
            page.records.push_back(fixture::Run("P" + std::to_string(p) + " " + std::to_string(k), 600, top, 3000,
                                                top - 900, 100 * p + k, kWithObs));
        }
        r.pages.push_back(page);
    }
    fixture::Load(rep, r, "heldfill16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    std::vector<std::string> drawn;
    for (int n = 1; n <= rep.m_pDoc->m_nWorkPageCount; ++n)
        for (const auto& [text, x, y] : Texts(n))
            drawn.push_back(text);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "P3 " + std::to_string(k)), 1) << k;
}

// The page reaches down to the lowest object of its page-end block, not
// to the last one in block order.
TEST_F(Tech16Fit, PageReachesDownToItsPageEndBlocksLowestObject)
{
    fixture::Report r;
    r.generation = 2;
    r.pageEndBlock = klrtest::Concat({fixture::Run("END LOW", 600, -200, 3000, -1200, 91),
                                      fixture::Run("END HIGH", 4000, -200, 6000, -400, 92), klrtest::Bytes {255}});
    fixture::Page page;
    page.records = {fixture::Run("ROW", 600, -1000, 3000, -1250, 1, kWithObs)};
    r.pages = {page};
    fixture::Load(rep, r, "lowest16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    // ROW at -200..-450; the block from -450: END LOW to -1450, END HIGH to
    // -650.
    CRecordingDC dc;
    EXPECT_EQ(Draw(1, dc), -1450);
    EXPECT_EQ(static_cast<short>(Page(1).m_nWorkHeight), -1450);
}

// A run beside a taller one stands higher than that one's bottom: a band
// that ends above that bottom still draws it.
TEST_F(Tech16Fit, BandDrawsTheRunsBesideATallerOne)
{
    fixture::Report r;
    r.generation = 2;
    fixture::Page page;
    page.records = {fixture::Run("TALL", 600, -1000, 3000, -3000, 1, kWithObs | kBlock),
                    fixture::Run("BESIDE", 9000, -1000, 11000, -1200, 2, kWithObs)};
    r.pages = {page};
    fixture::Load(rep, r, "band16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    Apply(kObs);
    const auto full = Texts(1);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(Texts(1, 0, -1000), full);
}

// A filter that shows nothing leaves one empty working page, of the
// orientation of the report's first page whatever the filter before it.
TEST_F(Tech16Fit, EmptyPageTakesTheFirstPagesOrientation)
{
    for (const int first : {0, 1}) {
        fixture::Report r;
        r.generation = 2;
        fixture::Page a, b;
        a.orientation = first;
        a.height = first ? 16838 : 11906;
        b.orientation = 1 - first;
        b.height = first ? 11906 : 16838;
        a.records = {fixture::Run("A", 600, -1000, 3000, -1200, 1, 0x01)};
        b.records = {fixture::Run("B", 9000, -1000, 11000, -1200, 2, kWithObs)};
        r.pages = {a, b};
        CKlRepObj16 report;
        fixture::Load(report, r, "empty16_" + std::to_string(first) + ".klr");
        ASSERT_TRUE(report.HasBodyWindow());
        // Only B shows: one working page of B's orientation.
        report.ApplyFilter(1, 0, 0, 0, 0, 0, 0, 0, kNoLevels);
        EXPECT_EQ(report.m_pPages->GetPage(1)->m_nWorkOrientation, 1 - first);
        const int none[6] = {9};
        report.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, none);
        ASSERT_EQ(report.m_pDoc->m_nWorkPageCount, 1);
        EXPECT_EQ(report.m_pPages->GetPage(1)->m_nWorkOrientation, first) << "first page's orientation " << first;
    }
}

// The floor under the runs laid out keeps every stretch of x apart, also
// on a page whose runs stand at many more places than most pages have, and
// a copy (the snapshot a rollback goes back to) keeps what it was.
TEST(RunFloor16, KeepsEveryStretchOfAPageOfManyColumns)
{
    klr::RunFloor16 floor;
    floor.Reset(-500);
    constexpr int kRuns = 30;
    for (int i = 0; i < kRuns; ++i)
        floor.Lay(1000 + 300 * i, 1200 + 300 * i, static_cast<short>(-1000 - 10 * i));
    const klr::RunFloor16 snapshot = floor;
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(floor.Below(1000 + 300 * i, 1200 + 300 * i), -1000 - 10 * i) << "run " << i;
        EXPECT_EQ(floor.Below(1200 + 300 * i, 1300 + 300 * i), -500) << "gap after run " << i;
    }
    EXPECT_EQ(floor.Below(1100, 1000 + 300 * kRuns), -1000 - 10 * (kRuns - 1));
    floor.Lay(0, 100000, -2000);
    EXPECT_EQ(floor.Below(1200, 1300), -2000);
    EXPECT_EQ(snapshot.Below(1200, 1300), -500);
    EXPECT_EQ(snapshot.Below(1000 + 300 * 20, 1200 + 300 * 20), -1200);
    floor.Reset(-100);
    EXPECT_EQ(floor.Below(1000, 1200), -100);
}

} // namespace
