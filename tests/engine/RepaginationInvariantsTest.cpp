// The working layout stays ordered under any filter on well-formed reports
// of every generation: each working page starts before it ends and lies
// below the page before it; clearing the filter restores the stored layout.
// What is found is what is drawn; and (tech 10, 35, 20) every working page
// fits its sheet, holds what it draws, and draws the same in every band
// and in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FilterFixture.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "LayoutInvariants.h"
#include "RecordingDC.h"
#include "ReportOperations.h"

namespace {

// A failed ASSERT leaves only this helper, so the calling test goes on after it. Tops are negative
// and fall down the report, so each page after the first must have a strictly smaller top than the
// one before; two pages with equal tops fail too.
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

// Meant to be called after a filter was cleared. The loop runs to m_nMaxPage and not to the
// working page count, so a page the filter left behind in the map is compared as well.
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

// The text of run number id: no run's text holds another's.
std::string RunText(int id)
{
    // The padding to four digits makes all texts equally long: unpadded, a search for R1 would
    // also hit R12. A report has at most 6 * 39 = 234 runs, so four digits are enough.
    char text[16];
    std::snprintf(text, sizeof text, "R%04d", id);
    return text;
}

// A report of pages of runs in stored order (tops going down the page),
// with random states, levels, blocks, frames, columns, codes and borders.
// Run k of the report has id k and the text RunText(k). With sheets, the
// landscape pages are as tall as a landscape sheet and some pages hold
// pictures.
klrtest::FilterFixture RandomReport(WORD generation, std::mt19937& rng, int layoutStep, bool sheets = false)
{
    int nextId = 1;
    klrtest::FilterFixture fx(generation);
    fx.header.layoutStep = static_cast<std::int16_t>(layoutStep);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int pages = 1 + pick(6);
    for (int p = 0; p < pages; ++p) {
        const std::uint16_t orientation = static_cast<std::uint16_t>(pick(3) ? 1 : 0);
        fx.AddPage(orientation, sheets && orientation == 0 ? 11906 : 16838);
        int top = -800 - pick(400);
        const int runs = pick(40);
        for (int k = 0; k < runs && top > (sheets ? -(fx.pages.back().height - 1000) : -16000); ++k) {
            if (sheets && pick(12) == 0) {
                klrtest::PictureRecord picture;
                // A frame: drawn where its record places it (its top
                // also in the extent pair).
                picture.type = 6;
                picture.x = 600;
                picture.y = picture.extY = static_cast<std::uint16_t>(-top);
                picture.width = picture.extX = 1200;
                picture.height = static_cast<std::uint16_t>(
                    std::max(1, std::min(200 + pick(1300), top + fx.pages.back().height - 720)));
                fx.AddRaw(klrtest::Record(10, picture.Payload()));
            }
            if (pick(8) == 0) {
                klrtest::BorderRecord border;
                border.y1 = static_cast<std::uint16_t>(top);
                int y2 = top - pick(600);
                if (sheets)
                    y2 = std::max(y2, -(fx.pages.back().height - 720));
                border.y2 = static_cast<std::uint16_t>(y2);
                fx.Add(border);
                continue;
            }
            int height = 100 + pick(2500);
            // A stored page of a sheet ends above its bottom margin.
            if (sheets && top - height < -(fx.pages.back().height - 720))
                height = std::max(1, top + fx.pages.back().height - 720);
            klrtest::TextRunRecord run =
                klrtest::TextAt(top, height, static_cast<std::uint8_t>(pick(32)), {1 + pick(3), pick(3) * 10});
            run.left = static_cast<std::int16_t>(pick(4) == 0 ? 12000 : pick(3) == 0 ? 8000 : 600);
            run.right = static_cast<std::int16_t>(run.left + 1500);
            run.runId = nextId;
            run.text = RunText(nextId++);
            if (pick(3) == 0)
                run.extension = static_cast<std::uint8_t>(pick(256) & 0x9F);
            if (generation == 3) {
                if (pick(2))
                    run.layoutCode = static_cast<std::int8_t>(pick(5));
                if (pick(2))
                    run.operations = {static_cast<std::int16_t>(1 + pick(3))};
            }
            fx.Add(run);
            if (pick(3))
                top -= height + pick(300); // otherwise the next run stands beside it
        }
    }
    return fx;
}

// The layout step of a random round's report: 0 every tenth round, else a
// random step of -200 to -2000.
int RandomLayoutStep(std::mt19937& rng, int round)
{
    return round % 10 == 9 ? 0 : -200 * (1 + static_cast<int>(rng() % 10));
}

// The level arrays that the random rounds' filters take by turns.
const int kLevelSets[][6] = {{0}, {1}, {2, 20}, {3, 0, 0, 0, 0, 0}};

TEST(RepaginationInvariants, RandomReportsAndFilters)
{
    std::mt19937 rng(20261219);
    for (int round = 0; round < 90; ++round) {
        const WORD generation = static_cast<WORD>(1 + round % 3);
        const int step = RandomLayoutStep(rng, round);
        klrtest::FilterFixture fx = RandomReport(generation, rng, step);
        const std::string path = fx.Write("inv" + std::to_string(round) + ".KLR");
        const std::string what = "round " + std::to_string(round) + " generation " + std::to_string(generation);
        for (int f = 0; f < 8; ++f) {
            const int* levels = kLevelSets[f % 4];
            const int a = f & 1, b = (f >> 1) & 1, c = f == 5;
            const int section = f % 3 == 0 ? -1 : f % 6;
            if (generation == 1) {
                CKlRepObj r;
                r.Load(path);
                r.ApplyFilter(a, b, c, f & 1, levels, section);
                ExpectConsistent(r, what);
                r.ApplyFilter(0, 0, 0, 0, kLevelSets[0], -1);
                ExpectRestored(r, what);
            } else if (generation == 2) {
                CKlRepObj16 r;
                r.Load(path);
                r.ApplyFilter(a, b, c, f == 3, f == 4, f == 6, f == 7, f >= 5, levels);
                ExpectConsistent(r, what);
                r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, kLevelSets[0]);
                ExpectRestored(r, what);
            } else {
                CKlRepObj20 r;
                r.Load(path);
                r.ApplyFilter(a, b, c, f == 3, f == 4, f == 6, f & 1, levels, static_cast<short>(f == 7 ? 2 : 0),
                              section);
                ExpectConsistent(r, what);
                r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, kLevelSets[0], 0, -1);
                ExpectRestored(r, what);
            }
        }
    }
}

// What is found is what is drawn, in every generation under every filter:
// one report of a generation under one filter, repaginated, drawn and
// searched as the views do.
class Subject {
public:
    virtual ~Subject() = default;
    virtual CKlRepObj& Rep() = 0;
    // Repaginates under filter combination f; true when a filter is on.
    virtual bool Apply(int f, const int* levels) = 0;
    virtual short Draw(CPageInfoObj* page, CDC* dc) = 0;
    virtual int Find(const std::string& text, int yStart, bool up, int* run) = 0;
    // Find Next: on from the hit from in reading order; hit gets the new
    // one (its y is the result).
    virtual int FindNext(const std::string& text, const klr::FindResume& from, bool up, klr::FindResume& hit) = 0;

protected:
    template <class Report>
    static int FindNextIn(Report& rep, const klr::FilterState& filter, const std::string& text,
                          const klr::FindResume& from, bool up, klr::FindResume& hit)
    {
        klr::FindRequest request;
        request.text = text;
        request.filter = filter;
        request.bMatchCase = 1;
        request.bFindUp = up ? 1 : 0;
        request.resume = from;
        hit.y = rep.FindText(request, &hit.run, &hit.pos, &hit.x);
        return hit.y;
    }
    int m_f = 0;
    const int* m_levels = nullptr;
    bool Set(int f, const int* levels, bool stateOn)
    {
        m_f = f;
        m_levels = levels;
        return stateOn || levels[0] != 0 || levels[1] != 0;
    }
    int A() const { return m_f & 1; }
    int B() const { return (m_f >> 1) & 1; }
    int C() const { return m_f == 5; }
    int Section() const { return m_f % 3 == 0 ? -1 : m_f % 6; }
};

template <class Report>
class Subject10 : public Subject {
public:
    Report rep;
    CKlRepObj& Rep() override { return rep; }
    bool Apply(int f, const int* levels) override
    {
        const bool on = Set(f, levels, (f & 1) || ((f >> 1) & 1) || f == 5);
        rep.ApplyFilter(A(), B(), C(), A(), levels, Section());
        return on;
    }
    short Draw(CPageInfoObj* page, CDC* dc) override
    {
        return rep.DrawPage(page, dc, 32767, -32768, 0, A(), B(), C(), A(), -1, 0, 0, m_levels, 1440);
    }
    int Find(const std::string& text, int yStart, bool up, int* run) override
    {
        int pos = 0;
        return rep.FindText(text, yStart, A(), B(), C(), A(), m_levels, run, &pos, 1, up ? 1 : 0);
    }
    int FindNext(const std::string& text, const klr::FindResume& from, bool up, klr::FindResume& hit) override
    {
        return FindNextIn(rep, klr::FilterState::Of10(A(), B(), C(), A(), m_levels), text, from, up, hit);
    }
};

class Subject16 : public Subject {
public:
    CKlRepObj16 rep;
    CKlRepObj& Rep() override { return rep; }
    bool Apply(int f, const int* levels) override
    {
        const bool on = Set(f, levels, (f & 1) || ((f >> 1) & 1) || f >= 3);
        rep.ApplyFilter(A(), B(), C(), f == 3, f == 4, f == 6, f == 7, f >= 5, levels);
        return on;
    }
    short Draw(CPageInfoObj* page, CDC* dc) override
    {
        return rep.DrawPage(page, dc, 32767, -32768, 0, A(), B(), C(), -1, 0, 0, m_f == 3, m_f == 4, m_f == 6, m_f == 7,
                            m_f >= 5, m_levels, 1440);
    }
    int Find(const std::string& text, int yStart, bool up, int* run) override
    {
        int pos = 0;
        return rep.FindText(text, yStart, A(), B(), C(), m_f == 3, m_f == 4, m_f == 6, m_f == 7, m_f >= 5, m_levels,
                            run, &pos, 1, up ? 1 : 0);
    }
    int FindNext(const std::string& text, const klr::FindResume& from, bool up, klr::FindResume& hit) override
    {
        return FindNextIn(
            rep, klr::FilterState::Of16(A(), B(), C(), m_f == 3, m_f == 4, m_f == 6, m_f == 7, m_f >= 5, m_levels),
            text, from, up, hit);
    }
};

class Subject20 : public Subject {
public:
    CKlRepObj20 rep;
    CKlRepObj& Rep() override { return rep; }
    short Op() const { return static_cast<short>(m_f == 7 ? 2 : 0); }
    bool Apply(int f, const int* levels) override
    {
        const bool on = Set(f, levels, (f & 1) || ((f >> 1) & 1) || f == 3 || f == 4 || f == 5 || f == 6 || f == 7);
        rep.ApplyFilter(A(), B(), C(), f == 3, f == 4, f == 6, A(), levels, Op(), Section());
        return on;
    }
    short Draw(CPageInfoObj* page, CDC* dc) override
    {
        return rep.DrawPage(page, dc, 32767, -32768, 0, A(), B(), C(), -1, 0, 0, m_f == 3, m_f == 4, m_f == 6, A(),
                            m_levels, Op(), 1440);
    }
    int Find(const std::string& text, int yStart, bool up, int* run) override
    {
        int pos = 0;
        return rep.FindText(text, yStart, A(), B(), C(), m_f == 3, m_f == 4, m_f == 6, A(), m_levels, Op(), run, &pos,
                            1, up ? 1 : 0);
    }
    int FindNext(const std::string& text, const klr::FindResume& from, bool up, klr::FindResume& hit) override
    {
        return FindNextIn(rep, klr::FilterState::Of20(A(), B(), C(), m_f == 3, m_f == 4, m_f == 6, A(), m_levels, Op()),
                          text, from, up, hit);
    }
};

std::unique_ptr<Subject> MakeSubject(WORD generation)
{
    // Generation 4 takes the default branch: the 35 report has the same call signatures as the
    // first one and shares its template.
    switch (generation) {
    case 1:
        return std::make_unique<Subject10<CKlRepObj>>();
    case 2:
        return std::make_unique<Subject16>();
    case 3:
        return std::make_unique<Subject20>();
    default:
        return std::make_unique<Subject10<CKlRepObj35>>();
    }
}

// A text drawn on a page: its text and its y on the page.
using Drawn = std::vector<std::pair<std::string, int>>;

// A new recording device for each call keeps texts of earlier pages out of the result. The texts
// stay in drawing order, so comparing two results compares the order too.
Drawn DrawOne(Subject& s, int n, short* result = nullptr)
{
    CRecordingDC dc;
    const short r = s.Draw(s.Rep().m_pPages->GetPage(static_cast<WORD>(n)), &dc);
    if (result)
        *result = r;
    Drawn out;
    for (const auto& t : dc.Device().texts)
        out.push_back({t.text, t.y});
    return out;
}

// Every hit of "R" going one way, each search starting at the hit before:
// (run id, y).
std::vector<std::pair<int, int>> AllHits(Subject& s, bool up)
{
    std::vector<std::pair<int, int>> hits;
    // Down starts just above the report's top at 0, up starts far below any run.
    int y = up ? -(1 << 30) : 1;
    // The bound only stops a search that never ends; a report has far fewer runs than this.
    for (int k = 0; k < 5000; ++k) {
        int run = -1;
        const int hit = s.Find("R", y, up, &run);
        if (hit == FIND_NOT_FOUND)
            break;
        // Find Next moves on.
        EXPECT_TRUE(up ? hit > y : hit < y) << "from " << y << " to " << hit;
        // The expectation above does not stop the loop, so a hit that fails to move on has to end
        // it here. Runs standing beside each other at one y thus give a single entry.
        if (up ? hit <= y : hit >= y)
            break;
        hits.push_back({run, hit});
        y = hit;
    }
    return hits;
}

class FindDrawInvariants : public ::testing::TestWithParam<WORD> { };

TEST_P(FindDrawInvariants, HitsAreWhereTheRunsAreDrawn)
{
    const WORD generation = GetParam();
    std::mt19937 rng(1213 + generation);
    for (int round = 0; round < 36; ++round) {
        const int step = RandomLayoutStep(rng, round);
        klrtest::FilterFixture fx = RandomReport(generation, rng, step);
        const std::string path = fx.Write("found" + std::to_string(generation) + "_" + std::to_string(round) + ".KLR");
        int runs = 0;
        for (const auto& page : fx.pages)
            runs += static_cast<int>(page.records.size());
        for (int f = 0; f < 8; ++f) {
            const std::string what = "round " + std::to_string(round) + " filter " + std::to_string(f);
            SCOPED_TRACE(what);
            auto s = MakeSubject(generation);
            s->Rep().Load(path);
            const bool on = s->Apply(f, kLevelSets[f % 4]);
            const CKlRepObj& rep = s->Rep();
            const int count = rep.m_pDoc->m_nWorkPageCount;
            // Searches before any page is drawn.
            const auto downBefore = AllHits(*s, false);
            const auto upBefore = AllHits(*s, true);

            std::vector<Drawn> drawn(static_cast<std::size_t>(count) + 1);
            std::map<std::string, int> drawnAt; // report y of each drawn text
            for (int n = 1; n <= count; ++n) {
                short result = 0;
                drawn[n] = DrawOne(*s, n, &result);
                const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
                ASSERT_NE(page, nullptr);
                const short height = static_cast<short>(page->m_nWorkHeight);
                if (on) {
                    // The page is as tall as its drawing reaches, and no
                    // text stands below it.
                    EXPECT_EQ(result, height) << "page " << n;
                    for (const auto& [text, y] : drawn[n])
                        EXPECT_GE(y, height) << text << " on page " << n;
                }
                for (const auto& [text, y] : drawn[n]) {
                    EXPECT_EQ(drawnAt.count(text), 0u) << text << " drawn twice";
                    drawnAt[text] = page->m_nWorkTop + y;
                }
                // No record in two working pages.
                for (int m = 1; m < n; ++m) {
                    const CPageInfoObj* other = rep.m_pPages->GetPage(static_cast<WORD>(m));
                    if (page->m_nWorkEnd > page->m_nWorkStart && other->m_nWorkEnd > other->m_nWorkStart) {
                        EXPECT_TRUE(page->m_nWorkStart >= other->m_nWorkEnd || page->m_nWorkEnd <= other->m_nWorkStart)
                            << "pages " << m << " and " << n;
                    }
                }
            }
            // The same page draws the same way twice, backwards and after
            // any other page.
            for (int n = count; n >= 1; --n) {
                EXPECT_EQ(DrawOne(*s, n), drawn[n]) << "page " << n << " drawn again";
                if (n < count) {
                    EXPECT_EQ(DrawOne(*s, n), drawn[n]) << "page " << n << " after page " << n + 1;
                }
            }
            // Every run is found where it is drawn, and only there.
            for (int id = 1; id <= runs; ++id) {
                int run = -1;
                const int hit = s->Find(RunText(id), 1, false, &run);
                const auto at = drawnAt.find(RunText(id));
                if (at == drawnAt.end()) {
                    EXPECT_EQ(hit, FIND_NOT_FOUND) << RunText(id) << " found but not drawn";
                } else if (at->second < 1) {
                    // (A search from the report's top reaches the runs drawn
                    // below it.)
                    EXPECT_EQ(hit, at->second) << RunText(id);
                    EXPECT_EQ(run, id) << RunText(id);
                }
            }
            // A search gives the same hits after the pages were drawn.
            EXPECT_EQ(AllHits(*s, false), downBefore);
            EXPECT_EQ(AllHits(*s, true), upBefore);
            if (HasFailure())
                return;
        }
    }
}

// A text drawn on a page as a place of the reading order: its report y,
// its x and its text.
struct DrawnRun {
    int y = 0;
    int x = 0;
    std::string text;
};

// Every text drawn in the report, page after page.
std::vector<DrawnRun> DrawAll(Subject& s)
{
    std::vector<DrawnRun> out;
    const int count = s.Rep().m_pDoc->m_nWorkPageCount;
    for (int n = 1; n <= count; ++n) {
        CRecordingDC dc;
        CPageInfoObj* page = s.Rep().m_pPages->GetPage(static_cast<WORD>(n));
        s.Draw(page, &dc);
        for (const auto& t : dc.Device().texts)
            out.push_back({page->m_nWorkTop + t.y, t.x, t.text});
    }
    return out;
}

// Whether a drawn text stands above its page's top: a layout that the
// chain below cannot be judged on.
bool AboveItsPage(Subject& s)
{
    const int count = s.Rep().m_pDoc->m_nWorkPageCount;
    for (int n = 1; n <= count; ++n)
        for (const auto& [text, y] : DrawOne(s, n))
            if (y > 0)
                return true;
    return false;
}

// Whether some page draws otherwise after the page before it than drawn
// first (fresh is the report freshly loaded and filtered, each time): a
// search that goes on from a page then lays it out otherwise than the one
// that found the hit there, so the chain below cannot be judged on it.
bool DependsOnThePageBefore(Subject& s, const std::function<std::unique_ptr<Subject>()>& fresh)
{
    const int count = s.Rep().m_pDoc->m_nWorkPageCount;
    for (int n = 2; n <= count; ++n) {
        DrawOne(s, n - 1);
        const Drawn after = DrawOne(s, n);
        if (DrawOne(*fresh(), n) != after)
            return true;
    }
    return false;
}

// The texts of a Find Next chain of "R" over the whole report, from its
// top down or from its end up: (text, y) of each hit in turn.
std::vector<std::pair<std::string, int>> Chain(Subject& s, bool up, int limit)
{
    std::vector<std::pair<std::string, int>> hits;
    klr::FindResume from = up ? klr::FindResume::ReportEnd() : klr::FindResume::ReportTop();
    for (int k = 0; k <= limit; ++k) {
        klr::FindResume hit;
        if (s.FindNext("R", from, up, hit) == FIND_NOT_FOUND)
            break;
        hits.push_back({RunText(hit.run), hit.y});
        from = hit;
    }
    return hits;
}

TEST_P(FindDrawInvariants, FindNextVisitsEveryDrawnRunOnceInReadingOrderBothWays)
{
    const WORD generation = GetParam();
    std::mt19937 rng(2207 + generation);
    for (int round = 0; round < 300; ++round) {
        const int step = RandomLayoutStep(rng, round);
        klrtest::FilterFixture fx = RandomReport(generation, rng, step);
        const std::string path = fx.Write("chain" + std::to_string(generation) + "_" + std::to_string(round) + ".KLR");
        for (int f = 0; f < 8; ++f) {
            SCOPED_TRACE("round " + std::to_string(round) + " filter " + std::to_string(f));
            auto make = [&] {
                auto made = MakeSubject(generation);
                made->Rep().Load(path);
                made->Apply(f, kLevelSets[f % 4]);
                return made;
            };
            auto s = make();
            // The layout the chain walks: nothing drawn above its page, and
            // each page drawn alike whatever was drawn before it.
            ASSERT_FALSE(AboveItsPage(*s));
            ASSERT_FALSE(DependsOnThePageBefore(*s, make));
            // The drawn runs in reading order: lines from the top down, on
            // a line from left to right, runs at one place by id.
            std::vector<DrawnRun> drawn = DrawAll(*s);
            std::stable_sort(drawn.begin(), drawn.end(), [](const DrawnRun& a, const DrawnRun& b) {
                return a.y != b.y ? a.y > b.y : a.x != b.x ? a.x < b.x : a.text < b.text;
            });
            std::vector<std::pair<std::string, int>> expected;
            for (const DrawnRun& d : drawn)
                expected.push_back({d.text, d.y});
            const int limit = static_cast<int>(expected.size()) + 5;
            EXPECT_EQ(Chain(*s, false, limit), expected) << "down";
            std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(Chain(*s, true, limit), expected) << "up";
            if (HasFailure())
                return;
        }
    }
}

// The values are the generation numbers given to MakeSubject; the names show them as tech10,
// tech16, tech20 and tech35.
INSTANTIATE_TEST_SUITE_P(Generations, FindDrawInvariants, ::testing::Values(1, 2, 3, 4), [](const auto& info) {
    return "tech" + std::to_string(info.param == 1 ? 10 : info.param == 2 ? 16 : info.param == 3 ? 20 : 35);
});

// Every filter a tech 10/35 or tech 20 view can set, alone and in the
// pairs the filter menus make: each state, the action frames, levels, the
// section levels and (tech 20) the operation type.
std::vector<klr::FilterState> ViewFilters(WORD generation)
{
    std::vector<klr::FilterState> out(1);
    auto add = [&](auto set) {
        klr::FilterState f;
        set(f);
        out.push_back(f);
    };
    add([](klr::FilterState& f) { f.m_bWithObservation = 1; });
    add([](klr::FilterState& f) { f.m_bWithoutObservation = 1; });
    add([](klr::FilterState& f) { f.m_bWithObservation = f.m_bWithoutObservation = 1; });
    add([](klr::FilterState& f) { f.m_bNotPresented = 1; });
    add([](klr::FilterState& f) { f.m_bNotPresented = f.m_bActionFrame = 1; });
    add([](klr::FilterState& f) { f.m_bWithObservation = f.m_bActionFrame = 1; });
    add([](klr::FilterState& f) { f.m_nLevelFilter[0] = 1; });
    add([](klr::FilterState& f) { f.m_nLevelFilter[0] = 3; });
    add([](klr::FilterState& f) {
        f.m_nLevelFilter[0] = 2;
        f.m_nLevelFilter[1] = 20;
    });
    add([](klr::FilterState& f) {
        f.m_bWithoutObservation = 1;
        f.m_nSectionLevel = 0;
    });
    add([](klr::FilterState& f) {
        f.m_nLevelFilter[0] = 1;
        f.m_nSectionLevel = 1;
    });
    if (generation == 3) {
        add([](klr::FilterState& f) { f.m_bWithMeasure = 1; });
        add([](klr::FilterState& f) { f.m_bWithInfraction = 1; });
        add([](klr::FilterState& f) { f.m_bNotApplying = 1; });
        add([](klr::FilterState& f) { f.m_nOperationType = 2; });
        add([](klr::FilterState& f) {
            f.m_nOperationType = 1;
            f.m_bWithObservation = 1;
        });
    }
    return out;
}

class LayoutInvariants : public ::testing::TestWithParam<WORD> { };

// Under every filter of the views, every working page fits its sheet and
// holds what it draws; bands draw what the whole page draws; a page draws
// the same in any order.
TEST_P(LayoutInvariants, PagesFitTheirSheetsAndDrawTheSameInAnyBandAndOrder)
{
    const WORD generation = GetParam();
    std::mt19937 rng(4107 + generation);
    const std::vector<klr::FilterState> filters = ViewFilters(generation);
    for (int round = 0; round < 400; ++round) {
        const int step = RandomLayoutStep(rng, round);
        klrtest::FilterFixture fx = RandomReport(generation, rng, step, true);
        const std::string path = fx.Write("sheets" + std::to_string(generation) + "_" + std::to_string(round) + ".KLR");
        klrtest::LoadedReport r = klrtest::LoadWithOperations(generation, path);
        ASSERT_TRUE(r.rep->HasBodyWindow());
        for (std::size_t f = 0; f < filters.size(); ++f) {
            r.ops->ApplyFilter(filters[f]);
            const std::vector<std::string> faults = klrtest::LayoutFaults(*r.ops, filters[f]);
            EXPECT_TRUE(faults.empty()) << "round " << round << " filter " << f << ": " << faults.size()
                                        << " faults, the first: " << faults.front();
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, LayoutInvariants, ::testing::Values(1, 3, 4), [](const auto& info) {
    return "tech" + std::to_string(info.param == 1 ? 10 : info.param == 3 ? 20 : 35);
});

} // namespace
