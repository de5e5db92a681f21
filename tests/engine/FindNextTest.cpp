// Find Next in reading order, in every generation, with and without a
// filter: a second occurrence in the same run and a value stored before
// the label it stands beside are reached in turn, both ways; occurrences
// in one run do not overlap; a new search from a y keeps its rule
// (strictly below, one hit per run).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "ReportOperations.h"

namespace {

const int kNoLevels[6] = {};

// A report of the generation whose first line holds a label and, stored
// before it, its value beside it; the second line a run with two
// occurrences of "Box"; the third one more; page 2 one more.
fixture::Report Lines(WORD generation)
{
    fixture::Report r;
    r.generation = generation;
    fixture::Page p1;
    p1.records = {fixture::Run("Seal 4471", 5000, -1000, 6800, -1200, 2, 0x02),
                  fixture::Run("Seal number", 600, -1000, 2600, -1200, 1, 0x02),
                  fixture::Run("Box 3 and Box 4", 600, -2000, 3400, -2200, 3, 0x02),
                  fixture::Run("Box 5", 600, -3000, 1700, -3200, 4, 0x02)};
    fixture::Page p2;
    p2.records = {fixture::Run("Box 6 Seal", 600, -4000, 2600, -4200, 5, 0x02),
                  fixture::Run("WWWWW", 600, -5000, 2600, -5200, 6, 0x02)};
    r.pages = {p1, p2};
    return r;
}

struct Loaded {
    std::unique_ptr<CKlRepObj> rep;
    std::unique_ptr<klr::ReportOperations> ops;
};

template <class Rep>
Loaded LoadAs(const fixture::Report& r, const std::string& name)
{
    auto rep = std::make_unique<Rep>();
    fixture::Load(*rep, r, name);
    Loaded out;
    out.ops = klr::MakeReportOperations(*rep);
    out.rep = std::move(rep);
    return out;
}

Loaded Load(WORD generation, const std::string& name)
{
    const fixture::Report r = Lines(generation);
    switch (generation) {
    case 2:
        return LoadAs<CKlRepObj16>(r, name);
    case 3:
        return LoadAs<CKlRepObj20>(r, name);
    case 4:
        return LoadAs<CKlRepObj35>(r, name);
    default:
        return LoadAs<CKlRepObj>(r, name);
    }
}

// A hit: run id and position.
using Hit = std::pair<int, int>;

// The Find Next chain of text over the whole report, from its top down or
// from its end up.
std::vector<Hit> Chain(klr::ReportOperations& ops, const klr::FilterState& filter, const std::string& text, bool up)
{
    std::vector<Hit> hits;
    klr::FindRequest request;
    request.text = text;
    request.filter = filter;
    request.bFindUp = up ? 1 : 0;
    request.resume = up ? klr::FindResume::ReportEnd() : klr::FindResume::ReportTop();
    for (int k = 0; k < 20; ++k) {
        klr::FindResume hit;
        hit.y = ops.FindText(request, &hit.run, &hit.pos, &hit.x);
        if (hit.y == FIND_NOT_FOUND)
            break;
        hits.push_back({hit.run, hit.pos});
        request.resume = hit;
    }
    return hits;
}

TEST(FindNext, GoesOnInReadingOrderInEveryGenerationWithAndWithoutAFilter)
{
    klrtest::MessageRecorder messages;
    const struct {
        WORD generation;
        const char* name;
    } generations[] = {{1, "tech 10"}, {2, "tech 16"}, {3, "tech 20"}, {4, "tech 35"}};
    const struct {
        const char* name;
        klr::FilterState filter;
    } filters[] = {{"no filter", klr::FilterState {}},
                   {"with observation", klr::FilterState::Of20(1, 0, 0, 0, 0, 0, 0, kNoLevels, 0)}};
    const struct {
        const char* text;
        std::vector<Hit> down;
        std::vector<Hit> up = {}; // none: down backwards
    } cases[] = {
        // The label, then its value beside it, stored first.
        {"Seal", {{1, 0}, {2, 0}, {5, 6}}},
        // Both occurrences of the run, then the next line, then page 2.
        {"Box", {{3, 0}, {3, 10}, {4, 0}, {5, 0}}},
        // Letter case ignored: both of the label's, then the value's.
        {"E", {{1, 1}, {1, 9}, {2, 1}, {5, 7}}},
        // In one run the next occurrence begins after the last one ends,
        // going up the one before ends before the last one begins.
        {"WW", {{6, 0}, {6, 2}}, {{6, 3}, {6, 1}}},
    };
    for (const auto& g : generations)
        for (const auto& f : filters) {
            Loaded r = Load(g.generation, std::string("findnext") + std::to_string(g.generation) + ".KLR");
            ASSERT_TRUE(r.rep->m_pDoc) << g.name;
            r.ops->ApplyFilter(f.filter);
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(g.name) + ", " + f.name + ", \"" + c.text + "\"");
                EXPECT_EQ(Chain(*r.ops, f.filter, c.text, false), c.down);
                const std::vector<Hit> up = c.up.empty() ? std::vector<Hit>(c.down.rbegin(), c.down.rend()) : c.up;
                EXPECT_EQ(Chain(*r.ops, f.filter, c.text, true), up);
            }
        }
}

TEST(FindNext, ANewSearchFromAYGoesStrictlyBelowIt)
{
    klrtest::MessageRecorder messages;
    for (WORD generation : {1, 2, 3, 4}) {
        Loaded r = Load(generation, std::string("findfromy") + std::to_string(generation) + ".KLR");
        ASSERT_TRUE(r.rep->m_pDoc);
        klr::FindRequest request;
        request.text = "Box";
        request.yStart = 0;
        int run = 0, pos = 0, x = 0;
        const int y = r.ops->FindText(request, &run, &pos, &x);
        EXPECT_EQ(std::make_tuple(y, run, pos, x), std::make_tuple(-2000, 3, 0, 600)) << generation;
        // From that y the run is not compared again.
        request.yStart = y;
        EXPECT_EQ(r.ops->FindText(request, &run, &pos, &x), -3000) << generation;
        EXPECT_EQ(run, 4) << generation;
    }
}

} // namespace
