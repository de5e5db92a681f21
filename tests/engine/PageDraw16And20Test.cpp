// Page drawing and text search of tech 16 (columns, pending first-column
// runs, official lead pages, the page-end block) and tech 20 (layout codes,
// rollback, alignment of runs far to the right) on the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"

namespace {

using fixture::Run;

const int kNoLevels[6] = {};

// The y of each drawn text, in drawing order.
std::vector<std::pair<std::string, int>> Texts(CRecordingDC& dc)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& t : dc.Device().texts)
        out.push_back({t.text, t.y});
    return out;
}

using Placed = std::vector<std::pair<std::string, int>>;

bool Logged(CRecordingDC& dc, const std::string& part)
{
    return std::any_of(dc.Log().begin(), dc.Log().end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

fixture::Report Tech16()
{
    fixture::Report r;
    r.generation = 2;
    r.headerBlock = klrtest::Concat({Run("HEAD", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    r.pageEndBlock = klrtest::Concat({Run("END", 600, -500, 3000, -700, 91), klrtest::Bytes {255}});
    r.levels = {fixture::Level(1, 7, 0, "North")};
    fixture::Page landscape;
    landscape.orientation = 0;
    landscape.height = 11906;
    landscape.records = {Run("LEFT", 600, -1000, 3000, -1200, 1, 0x0A, {7}),
                         Run("MID", 9000, -1000, 11000, -1200, 2, 0x02, {7}),
                         Run("ALONE", 600, -1500, 3000, -1700, 3, 0x0A, {7})};
    fixture::Page portrait;
    portrait.records = {Run("PORT", 600, -1000, 3000, -1200, 4, 0x0A, {7}), fixture::Frame(600, 2500, 1000, 500)};
    r.pages = {landscape, portrait, portrait};
    return r;
}

class Draw16 : public ::testing::Test {
protected:
    void SetUp() override { fixture::Load(rep, Tech16(), "draw16.klr"); }
    short Draw(int page, CRecordingDC& dc, BOOL screen, BOOL obs, BOOL official = 0, int units = 1440)
    {
        return rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(page)), &dc, 0, -32000, screen, obs, 0, 0, -1, 0, 0,
                            0, 0, 0, 0, official, kNoLevels, units);
    }
    klrtest::MessageRecorder messages;
    CKlRepObj16 rep;
};

TEST_F(Draw16, LandscapeFirstColumnWaitsForALaterColumn)
{
    ASSERT_TRUE(rep.HasBodyWindow());
    CRecordingDC dc;
    // The header block ends at -500: runs start 200 below it, at -700;
    // LEFT and MID share a line; ALONE is never followed by a later column
    // and is dropped with the layout going back to its block; the page-end
    // block stands where that leaves the running y.
    EXPECT_EQ(Draw(1, dc, 0, 1), -1100);
    EXPECT_EQ(Texts(dc), (Placed {{"HEAD", -300}, {"LEFT", -700}, {"MID", -700}, {"END", -900}}));
    EXPECT_EQ(rep.m_pDoc->m_nLayoutStep, -500) << "the header block's bottom becomes the layout step";
    // A portrait page draws its first column at once; pictures vanish.
    CRecordingDC dc2;
    Draw(2, dc2, 0, 1);
    EXPECT_EQ(Texts(dc2), (Placed {{"HEAD", -300}, {"PORT", -700}, {"END", -900}}));
    EXPECT_FALSE(Logged(dc2, "pen(0,2,"));
}

TEST_F(Draw16, NoFilterAndSeparator)
{
    CRecordingDC dc;
    EXPECT_EQ(Draw(1, dc, 0, 0), 11906);
    EXPECT_EQ(Texts(dc), (Placed {{"LEFT", -1000}, {"MID", -1000}, {"ALONE", -1500}}));
    // On screen at 96 units to the inch the separator of a landscape page is
    // as long as the page is high (y grows upward: -(-1140)).
    CRecordingDC screen;
    Draw(1, screen, 1, 1, 0, 96);
    EXPECT_TRUE(Logged(screen, "pen(2,1,#0000ff) (0,1140) (16838,1140)"));
    CRecordingDC last;
    Draw(3, last, 1, 1, 0, 96);
    EXPECT_FALSE(Logged(last, "pen(2,"));
}

TEST_F(Draw16, OfficialLeadPagesKeepTheirStoredLayout)
{
    rep.m_nLeadPortraitPages = 1;
    // With official report on and no level, only official objects show.
    fixture::Report r = Tech16();
    fixture::RunSpec off;
    off.text = "OFFICIAL";
    off.top = -1000;
    off.bottom = -1200;
    off.runId = 9;
    off.extension = 0x10;
    r.pages[0].orientation = 1;
    // An official border above the run: on the lead page it keeps its
    // stored place too.
    klrtest::BorderRecord line;
    line.x1 = 500;
    line.x2 = 11000;
    line.y1 = line.y2 = static_cast<std::uint16_t>(-900);
    line.side = 0;
    line.flags = 0x10;
    line.extension = 0x10;
    r.pages[0].records = {klrtest::Record(8, line.Payload()), fixture::Text(off), fixture::Frame(600, 2500, 1000, 500)};
    r.pages[1].records = {fixture::Text(off)};
    CKlRepObj16 official;
    fixture::Load(official, r, "official16.klr");
    official.m_nLeadPortraitPages = 1;
    CRecordingDC lead, after;
    official.DrawPage(official.m_pPages->GetPage(1), &lead, 0, -32000, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1, kNoLevels,
                      1440);
    EXPECT_EQ(Texts(lead), (Placed {{"OFFICIAL", -1000}}));
    EXPECT_TRUE(Logged(lead, "pen(0,2,")) << "pictures are drawn on lead pages";
    EXPECT_TRUE(Logged(lead, "(500,-900) (11000,-900)")) << ::testing::PrintToString(lead.Log());
    official.DrawPage(official.m_pPages->GetPage(2), &after, 0, -32000, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1, kNoLevels,
                      1440);
    EXPECT_EQ(Texts(after), (Placed {{"HEAD", -300}, {"OFFICIAL", -700}, {"END", -900}}));
}

TEST_F(Draw16, FindReplaysColumnsPendingRunsAndBlocks)
{
    CRecordingDC dc;
    Draw(1, dc, 0, 1); // sets the layout step the search reads
    int run = 0, pos = 0;
    EXPECT_EQ(rep.FindText("MID", 0, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -700);
    EXPECT_EQ(run, 2);
    // LEFT is pending until MID comes, then found at its placed y.
    EXPECT_EQ(rep.FindText("LEFT", 0, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -700);
    EXPECT_EQ(run, 1);
    // ALONE stays pending and is never searched; on screen it is never drawn.
    run = 77;
    EXPECT_EQ(rep.FindText("ALONE", 0, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
    EXPECT_EQ(run, 77);
    EXPECT_EQ(pos, -1) << "the tech-16 search sets the position to -1 on entry";
    // Both blocks are searched under a filter; the page-end block where the
    // drawing puts it, under the page's last object.
    EXPECT_EQ(rep.FindText("head", 0, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), -300);
    EXPECT_EQ(rep.FindText("END", 0, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -900);
    EXPECT_EQ(run, 91);
    // Up: of the hits above yStart the last in walk order wins (LEFT, found
    // among the pending runs, after HEAD); the page-end block counts too.
    EXPECT_EQ(rep.FindText("E", -850, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 1), -700);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(rep.FindText("END", -1000, 1, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 1), -900);
    // No filter: stored places, no blocks.
    EXPECT_EQ(rep.FindText("ALONE", 0, 0, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -1500);
    EXPECT_EQ(rep.FindText("HEAD", 0, 0, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
}

fixture::Report Tech20()
{
    fixture::Report r;
    r.generation = 3;
    r.headerBlock = klrtest::Concat({Run("H20 $$FILTEROPE$", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    r.levels = {fixture::Level(1, 7, 0, "North")};
    r.operations = {};
    klrtest::OperationRecord op;
    op.code = 5;
    op.name = "Lift";
    r.operations.push_back(op);
    auto coded = [](const char* text, int left, int top, int id, int code) {
        fixture::RunSpec s;
        s.text = text;
        s.left = left;
        s.right = left + 2000;
        s.top = top;
        s.bottom = top - 200;
        s.runId = id;
        s.flags = 0x02;
        s.levels = {7};
        s.layoutCode = static_cast<std::int8_t>(code);
        s.operations = {5};
        return fixture::Text(s);
    };
    fixture::Page p;
    p.records = {coded("G1", 600, -1000, 1, 2),   coded("G2", 600, -1300, 2, 3), coded("N0", 600, -1600, 3, 0),
                 coded("FAR", 6000, -2000, 4, 0), coded("G3", 600, -2400, 5, 2), coded("C1", 600, -2700, 6, 1)};
    r.pages = {p, p};
    return r;
}

TEST(Draw20, LayoutCodesRollbackAndAlignment)
{
    klrtest::MessageRecorder messages;
    CKlRepObj20 rep;
    fixture::Load(rep, Tech20(), "draw20.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    ASSERT_NE(rep.m_operations.GetOperation(5), nullptr);
    CRecordingDC dc;
    // Codes 2 and 3 wait for a run of another code; FAR, more than 4000
    // right of N0, goes onto N0's line; the code-1 run after G3 with no
    // code-4 run rolls G3 back undrawn.
    EXPECT_EQ(
        rep.DrawPage(rep.m_pPages->GetPage(1), &dc, 0, -32000, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, 1440),
        -3300);
    EXPECT_EQ(Texts(dc),
              (Placed {{"H20 ", -300}, {"G1", -2200}, {"G2", -2500}, {"N0", -2800}, {"FAR", -2800}, {"C1", -3100}}));
    // The operation type alone is a filter (page 1 is then the extract's
    // first page, drawn as stored), and fills FILTEROPE$ on page 2.
    CRecordingDC op;
    rep.m_pDoc->m_nLanguage = 3;
    rep.DrawPage(rep.m_pPages->GetPage(2), &op, 0, -32000, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, kNoLevels, 5, 1440);
    ASSERT_FALSE(op.Device().texts.empty());
    EXPECT_EQ(op.Device().texts[0].text, "H20 Controle = Lift");
    // No filter: stored places and the stored height.
    CRecordingDC plain;
    EXPECT_EQ(
        rep.DrawPage(rep.m_pPages->GetPage(1), &plain, 0, -32000, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, 1440),
        16838);
    EXPECT_EQ(plain.Device().texts.size(), 6u);
}

TEST(Find20, SearchPlacesWithoutPendingRuns)
{
    klrtest::MessageRecorder messages;
    CKlRepObj20 rep;
    fixture::Load(rep, Tech20(), "find20.klr");
    int run = 0, pos = 0;
    EXPECT_EQ(rep.FindText("FAR", 0, 1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 1, 0), -2800);
    // G3, held back and then dropped by the drawing, is not found either.
    run = 0;
    EXPECT_EQ(rep.FindText("G3", 0, 1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 1, 0), FIND_NOT_FOUND);
    EXPECT_EQ(run, 0);
    EXPECT_EQ(rep.FindText("C1", 0, 1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 1, 0), -3100);
    // The header block with its operation filled in; page 1 is the
    // extract's first page, which has no header block.
    rep.m_pDoc->m_nLanguage = 3;
    EXPECT_EQ(rep.FindText("controle = lift", 0, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 5, &run, &pos, 0, 0), -16838 - 300);
    EXPECT_EQ(run, 90);
    EXPECT_EQ(pos, 4);
    // Up: the last hit above yStart in walk order is page 1's C1.
    EXPECT_EQ(rep.FindText("C1", -16838, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 1, 1), -2700);
    EXPECT_EQ(rep.FindText("C1", -40000, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 1, 1), -16838 - 2700);
    EXPECT_EQ(rep.FindText("nothing", 0, 1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 0, 0), FIND_NOT_FOUND);
}

} // namespace
