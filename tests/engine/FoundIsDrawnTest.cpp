// Small reports in which the search once found text elsewhere than the
// drawing put it, working heights missed what the drawing drew, or a page
// drew differently after another: each is searched and drawn here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"

namespace {

using fixture::RunSpec;

const int kNoLevels[6] = {};
const int kLevel7[6] = {7, 0, 0, 0, 0, 0};

// The text and y of each text drawn on dc.
std::vector<std::pair<std::string, int>> Texts(CRecordingDC& dc)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& t : dc.Device().texts)
        out.push_back({t.text, t.y});
    return out;
}

// The y of each text drawn on page n (paper, the whole page; tech 10 with
// action frames shown).
std::vector<std::pair<std::string, int>> Drawn10(CKlRepObj& rep, int n, BOOL obs, const int* levels,
                                                 short* result = nullptr)
{
    CRecordingDC dc;
    const short r = rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(n)), &dc, 32767, -32768, 0, obs, 0, 0, 1, -1,
                                 0, 0, levels, 1440);
    if (result)
        *result = r;
    return Texts(dc);
}

std::vector<std::pair<std::string, int>> Drawn20(CKlRepObj20& rep, int n, BOOL obs, const int* levels,
                                                 short* result = nullptr)
{
    CRecordingDC dc;
    const short r = rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(n)), &dc, 32767, -32768, 0, obs, 0, 0, -1, 0,
                                 0, 0, 0, 0, 0, levels, 0, 1440);
    if (result)
        *result = r;
    return Texts(dc);
}

RunSpec Spec(const std::string& text, int top, int height, int id, std::uint8_t flags, std::vector<std::int32_t> levels,
             std::optional<std::uint8_t> extension = std::nullopt)
{
    RunSpec r;
    r.text = text;
    r.top = top;
    r.bottom = top - height;
    r.right = 4000;
    r.runId = id;
    r.flags = flags;
    r.levels = std::move(levels);
    r.extension = extension;
    return r;
}

// Tech 10: the extract's first page with hidden runs between its shown
// ones, and a second page opening with an action frame after a hidden run.
fixture::Report Extract10()
{
    fixture::Report r;
    r.levels = {fixture::Level(1, 7, 0, "North"), fixture::Level(1, 9, 0, "South")};
    fixture::Page p1;
    p1.records = {fixture::Text(Spec("TITLE", -3000, 400, 1, 0, {9}, 0x80)),
                  fixture::Text(Spec("south", -3600, 300, 2, 0x02, {9})),
                  fixture::Text(Spec("SUB", -4200, 300, 3, 0, {9}, 0x80))};
    fixture::Page p2;
    p2.records = {fixture::Text(Spec("hidden", -1000, 300, 4, 0x02, {9})),
                  fixture::Text(Spec("FRAME1", -1500, 300, 5, 0x12, {7})),
                  fixture::Text(Spec("FRAME2", -1800, 300, 6, 0x12, {7})),
                  fixture::Text(Spec("AFTER", -2400, 300, 7, 0x02, {7}))};
    r.pages = {p1, p2};
    return r;
}

TEST(FoundIsDrawn, Tech10HitsStandWhereTheRunsAreDrawn)
{
    klrtest::MessageRecorder messages;
    CKlRepObj rep;
    fixture::Load(rep, Extract10(), "found10.klr");
    struct Case {
        BOOL obs;
        const int* levels;
    } cases[] = {{0, kLevel7}, {1, kNoLevels}, {1, kLevel7}};
    for (const auto& c : cases) {
        rep.ApplyFilter(c.obs, 0, 0, 1, c.levels, -1);
        int searched = 0; // texts drawn and searched for
        for (int n = 1; n <= rep.m_pDoc->m_nWorkPageCount; ++n) {
            const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
            short result = 0;
            const auto drawn = Drawn10(rep, n, c.obs, c.levels, &result);
            EXPECT_EQ(result, static_cast<short>(page->m_nWorkHeight)) << "page " << n;
            for (const auto& [text, y] : drawn) {
                int run = 0, pos = 0;
                EXPECT_EQ(rep.FindText(text, 1, c.obs, 0, 0, 1, c.levels, &run, &pos, 1, 0), page->m_nWorkTop + y)
                    << text << " obs " << c.obs;
                // Find Next from the hit goes on below it.
                EXPECT_EQ(rep.FindText(text, page->m_nWorkTop + y, c.obs, 0, 0, 1, c.levels, &run, &pos, 1, 0),
                          FIND_NOT_FOUND)
                    << text;
                ++searched;
            }
        }
        EXPECT_GT(searched, 0) << "obs " << c.obs;
    }
}

TEST(FoundIsDrawn, Tech10ExtractPageKeepsItsRunsAndIsNotBrokenNearItsFoot)
{
    klrtest::MessageRecorder messages;
    // The extract's title stands 100 above the usable limit's foot; the
    // level's runs follow on page 2.
    fixture::Report r = Extract10();
    r.pages[0].records.push_back(fixture::Text(Spec("FOOT", -15300, 200, 8, 0, {9}, 0x80)));
    CKlRepObj rep;
    fixture::Load(rep, r, "foot10.klr");
    rep.ApplyFilter(0, 0, 0, 0, kLevel7, -1);
    const int count = rep.m_pDoc->m_nWorkPageCount;
    ASSERT_EQ(count, 2);
    const CPageInfoObj* p1 = rep.m_pPages->GetPage(1);
    const CPageInfoObj* p2 = rep.m_pPages->GetPage(2);
    EXPECT_EQ(p1->m_nWorkStart, p1->m_nStart) << "drawn from its stored start";
    EXPECT_LE(p1->m_nWorkEnd, p2->m_nWorkStart) << "no record on two pages";
    const auto drawn = Drawn10(rep, 1, 0, kLevel7);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].first, "FOOT");
    EXPECT_EQ(drawn[2].second, -15300);
    EXPECT_EQ(static_cast<short>(p1->m_nWorkHeight), -15500);
}

TEST(FoundIsDrawn, SearchLooksUpOnlyTheWorkingPages)
{
    klrtest::MessageRecorder messages;
    // Three short stored pages that one working page holds under a filter;
    // pages 2 and 3 keep their stored tops above the working page's runs.
    fixture::Report r;
    for (int k = 0; k < 3; ++k) {
        fixture::Page p;
        p.height = 2000;
        p.records = {fixture::Text(Spec("RUN" + std::to_string(k), -1000 - 200 * k, 300, k + 1, 0x02, {}))};
        r.pages.push_back(p);
    }
    CKlRepObj rep;
    fixture::Load(rep, r, "stale10.klr");
    rep.ApplyFilter(1, 0, 0, 0, kNoLevels, -1);
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, 1);
    int run = 0, pos = 0;
    const int y1 = rep.FindText("RUN1", 1, 1, 0, 0, 0, kNoLevels, &run, &pos, 1, 0);
    ASSERT_NE(y1, FIND_NOT_FOUND);
    ASSERT_LT(y1, -2000) << "below stale page 2's top";
    EXPECT_NE(rep.FindText("RUN2", y1, 1, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
    EXPECT_EQ(rep.m_pPages->PageAtPosition(y1, rep.m_pDoc->m_nWorkPageCount), 1);
}

// Tech 20: the extract's first page under a level filter, then the
// level's runs on page 2.
fixture::Report Extract20()
{
    fixture::Report r = Extract10();
    r.generation = 3;
    return r;
}

TEST(FoundIsDrawn, Tech20ExtractPageIsShownAndPageOneStartsThere)
{
    klrtest::MessageRecorder messages;
    CKlRepObj20 rep;
    fixture::Load(rep, Extract20(), "extract20.klr");
    rep.ApplyFilter(0, 0, 0, 0, 0, 0, 1, kLevel7, 0, -1);
    const CPageInfoObj* p1 = rep.m_pPages->GetPage(1);
    EXPECT_EQ(p1->m_nWorkStart, p1->m_nStart);
    short result = 0;
    const auto drawn = Drawn20(rep, 1, 0, kLevel7, &result);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].first, "TITLE");
    EXPECT_EQ(drawn[0].second, -3000) << "at its stored place";
    EXPECT_EQ(result, static_cast<short>(p1->m_nWorkHeight));
    int run = 0, pos = 0;
    EXPECT_EQ(rep.FindText("TITLE", 1, 0, 0, 0, 0, 0, 0, 1, kLevel7, 0, &run, &pos, 1, 0), -3000);
    EXPECT_EQ(run, 1);
}

// Tech 20 layout codes: a run without a layout byte carries the code of the
// body run before it, whichever page was drawn last.
TEST(FoundIsDrawn, Tech20LayoutCodeComesFromTheBodyRunBefore)
{
    klrtest::MessageRecorder messages;
    fixture::Report r;
    r.generation = 3;
    auto coded = [](const std::string& text, int top, int id, std::optional<std::int8_t> code) {
        RunSpec s = Spec(text, top, 300, id, 0x02, {});
        s.layoutCode = code;
        return fixture::Text(s);
    };
    fixture::Page p1, p2;
    p1.records = {coded("A", -1000, 1, 3), coded("B", -1400, 2, std::nullopt)};
    p2.records = {coded("C", -1000, 3, std::nullopt), coded("D", -1400, 4, 4), coded("E", -1800, 5, std::nullopt)};
    r.pages = {p1, p2};
    CKlRepObj20 rep;
    fixture::Load(rep, r, "codes20.klr");
    const CPageInfoObj* s1 = rep.m_pPages->GetPage(1);
    const CPageInfoObj* s2 = rep.m_pPages->GetPage(2);
    EXPECT_EQ(rep.LayoutCodeAt(s1->m_nStart), 0);
    EXPECT_EQ(rep.LayoutCodeAt(s2->m_nStart), 3);
    EXPECT_EQ(rep.LayoutCodeAt(s2->m_nEnd), 4);
    // Page 1 draws the same after page 2 was drawn.
    const auto first = Drawn20(rep, 1, 1, kNoLevels);
    ASSERT_EQ(first.size(), 2u);
    Drawn20(rep, 2, 1, kNoLevels);
    EXPECT_EQ(Drawn20(rep, 1, 1, kNoLevels), first);
}

} // namespace
