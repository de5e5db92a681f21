// Action frames (runs flagged as such and the box bordering them) in the
// pages of tech 10, 35 and 20. Under a state filter with the action-frame
// display on, what follows a frame's box keeps its stored distance to the
// box, as a run keeps its distance to the run before it. With the display
// on and no other filter, the stored pages show the frames where they are
// stored, in the drawing and the search alike; with it off they are hidden.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "LayoutInvariants.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "ReportOperations.h"

namespace {

using fixture::Border;
using fixture::Run;

constexpr std::uint8_t kObs = 0x02, kWithout = 0x01, kFrame = 0x10;

// One page of level 7: a run with observation, a frame with its box, a
// run 200 under the box; a second frame and box, a run without observation
// 200 under that box, a run with observation 200 under that.
fixture::Report FramedPage(WORD generation)
{
    fixture::Report r;
    r.generation = generation;
    r.headerBlock = klrtest::Concat({Run("HEAD", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    r.levels = {fixture::Level(1, 7, 0, "North")};
    fixture::Page p;
    p.records = {fixture::Paragraph(),
                 Run("AAA", 600, -1000, 3000, -1200, 1, kObs, {7}),
                 Run("FRAME one", 1000, -1400, 5000, -1600, 2, kObs | kFrame, {7}),
                 Border(880, 9000, -1340, -1660, 6, 0, {7}),
                 Run("BBB", 600, -1860, 3000, -2060, 3, kObs, {7}),
                 Run("FRAME two", 1000, -2260, 5000, -2460, 4, kObs | kFrame, {7}),
                 Border(880, 9000, -2200, -2520, 6, 0, {7}),
                 Run("HIDDEN", 600, -2720, 3000, -2920, 5, kWithout, {7}),
                 Run("CCC", 600, -3120, 3000, -3320, 6, kObs, {7})};
    r.pages = {p};
    return r;
}

struct Tech {
    const char* name;
    WORD generation;
};

void PrintTo(const Tech& t, std::ostream* os)
{
    *os << t.name;
}

class ActionFrames : public ::testing::TestWithParam<Tech> {
protected:
    void SetUp() override
    {
        const WORD g = GetParam().generation;
        if (g == 3)
            m_rep = std::make_unique<CKlRepObj20>();
        else if (g == 4)
            m_rep = std::make_unique<CKlRepObj35>();
        else
            m_rep = std::make_unique<CKlRepObj>();
        fixture::Load(*m_rep, FramedPage(g), std::string("frames-") + GetParam().name + ".klr");
        ASSERT_TRUE(m_rep->HasBodyWindow());
        m_ops = klr::MakeReportOperations(*m_rep);
    }

    // The drawn item of page 1 whose call holds part, or nullptr.
    static const klrtest::DrawnItem* Item(const klrtest::DrawnPage& page, const std::string& part)
    {
        for (const klrtest::DrawnItem& item : page.items)
            if (item.call.find(part) != std::string::npos)
                return &item;
        return nullptr;
    }
    // The lowest point of the box drawn around the frame run at top
    // frameTop: the lowest bottom of the non-text items that reach up to
    // it.
    static int BoxBottom(const klrtest::DrawnPage& page, int frameTop)
    {
        int bottom = 1;
        for (const klrtest::DrawnItem& item : page.items)
            if (item.call.find('"') == std::string::npos && item.top >= frameTop && item.bottom < frameTop &&
                (bottom == 1 || item.bottom < bottom))
                bottom = item.bottom;
        return bottom;
    }
    int Find(const std::string& text, const klr::FilterState& f)
    {
        klr::FindRequest request;
        request.text = text;
        request.yStart = 0;
        request.filter = f;
        request.bMatchCase = 1;
        int run = -1, pos = -1;
        return m_ops->FindText(request, &run, &pos);
    }

    klrtest::MessageRecorder m_messages;
    std::unique_ptr<CKlRepObj> m_rep;
    std::unique_ptr<klr::ReportOperations> m_ops;
};

TEST_P(ActionFrames, WhatFollowsABoxKeepsItsStoredDistanceToIt)
{
    klr::FilterState f;
    f.m_bWithObservation = 1;
    f.m_bActionFrame = 1;
    m_ops->ApplyFilter(f);
    for (const std::string& fault : klrtest::LayoutFaults(*m_ops, f))
        ADD_FAILURE() << fault;
    const klrtest::DrawnPage page = klrtest::DrawWorkingPage(*m_ops, f, 1);
    const auto *frame1 = Item(page, "\"FRAME one"), *frame2 = Item(page, "\"FRAME two");
    const auto *bbb = Item(page, "\"BBB"), *ccc = Item(page, "\"CCC");
    ASSERT_TRUE(frame1 && frame2 && bbb && ccc);
    EXPECT_EQ(Item(page, "\"HIDDEN"), nullptr);
    const int box1 = BoxBottom(page, frame1->top), box2 = BoxBottom(page, frame2->top);
    ASSERT_LT(box1, frame1->bottom);
    ASSERT_LT(box2, frame2->bottom);
    // BBB stood 200 under the first box; CCC takes the place of the hidden
    // run, 200 under the second. (Measured from AAA, the run above the
    // frame, the gaps counted the frame's height a second time.)
    EXPECT_EQ(bbb->top, box1 - 200);
    EXPECT_EQ(ccc->top, box2 - 200);
    // The search finds them where they are drawn.
    const int pageTop = m_rep->m_pPages->GetPage(1)->m_nWorkTop;
    EXPECT_EQ(Find("BBB", f), pageTop + bbb->top);
    EXPECT_EQ(Find("CCC", f), pageTop + ccc->top);
}

TEST_P(ActionFrames, TheDisplayAloneShowsTheFramesOnTheStoredPages)
{
    klr::FilterState off, on;
    on.m_bActionFrame = 1;
    for (const klr::FilterState& f : {off, on}) {
        m_ops->ApplyFilter(f);
        // The display makes no filter: the stored pages stay.
        const CPageInfoObj* stored = m_rep->m_pPages->GetPage(1);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(m_rep->m_pDoc->m_nWorkPageCount, 1);
        EXPECT_EQ(stored->m_nWorkHeight, stored->m_nHeight);
        EXPECT_EQ(stored->m_nWorkStart, stored->m_nStart);
        const klrtest::DrawnPage page = klrtest::DrawWorkingPage(*m_ops, f, 1);
        EXPECT_EQ(page.result, static_cast<short>(stored->m_nHeight));
        // The other runs where they are stored, either way.
        ASSERT_NE(Item(page, "\"HIDDEN"), nullptr);
        EXPECT_EQ(Item(page, "\"HIDDEN")->top, -2720);
        EXPECT_EQ(Find("HIDDEN", f), -2720);
        const klrtest::DrawnItem* frame = Item(page, "\"FRAME two");
        const bool shown = f.m_bActionFrame != 0;
        if (!shown) {
            EXPECT_EQ(frame, nullptr);
            EXPECT_EQ(BoxBottom(page, -2260), 1) << "box drawn without its frame";
            EXPECT_EQ(Find("FRAME two", f), FIND_NOT_FOUND);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->top, -2260);
        EXPECT_EQ(BoxBottom(page, -2260), -2520) << "the box where it is stored";
        EXPECT_EQ(Find("FRAME two", f), -2260);
        EXPECT_EQ(Find("FRAME one", f), -1400);
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, ActionFrames,
                         ::testing::Values(Tech {"Tech10", 1}, Tech {"Tech35", 4}, Tech {"Tech20", 3}),
                         [](const ::testing::TestParamInfo<Tech>& i) { return std::string(i.param.name); });

} // namespace
