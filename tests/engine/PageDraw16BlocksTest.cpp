// Tech 16: the page-end block filled in and found where it is drawn, its
// pictures moved with it; the page-header block searched as drawn; the
// layout of a page the same for the drawing, the search and the
// repagination whatever band is drawn; an all-portrait official report
// without an empty page after its lead pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "KlRepObj16.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"

namespace {

const int kNoLevels[6] = {};

int TextY(CRecordingDC& dc, const std::string& text)
{
    for (const auto& t : dc.Device().texts)
        if (t.text == text)
            return t.y;
    return 999;
}

bool Logged(CRecordingDC& dc, const std::string& part)
{
    return std::any_of(dc.Log().begin(), dc.Log().end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

struct Tech16 : ::testing::Test {
    klrtest::MessageRecorder messages;
    CKlRepObj16 rep;

    // Filter: with observation, and with measure when measure is set.
    short Draw(int page, CRecordingDC& dc, BOOL measure = 0, short yTop = 32767, BOOL official = 0)
    {
        return rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(page)), &dc, yTop, -32768, 0, 1, 0, 0, -1, 0, 0,
                            measure, 0, 0, 0, official, kNoLevels, 1440);
    }
    int Find(const std::string& text, int yStart = 0, BOOL measure = 0, int* run = nullptr, BOOL official = 0)
    {
        int r = 0, pos = 0;
        const int y = rep.FindText(text, yStart, 1, 0, 0, measure, 0, 0, 0, official, kNoLevels, &r, &pos, 0, 0);
        if (run)
            *run = r;
        return y;
    }
};

fixture::Report TwoLandscapePages()
{
    fixture::Report r;
    r.generation = 2;
    r.headerBlock = klrtest::Concat({fixture::Run("HEAD", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    // A frame 300 high whose top lies 800 below the block's top: pictures
    // count y downward.
    r.pageEndBlock = klrtest::Concat({fixture::Run("Blad $$PAGENUM$", 600, -500, 3000, -700, 91),
                                      fixture::Frame(600, 800, 1000, 300), klrtest::Bytes {255}});
    for (int p = 0; p < 2; ++p) {
        fixture::Page page;
        page.orientation = 0;
        page.height = 11906;
        page.records = {
            fixture::Run("ROW " + std::to_string(p + 1), 9000, -1000 - 500 * p, 11000, -1200 - 500 * p, 1 + p, 0x0A)};
        r.pages.push_back(page);
    }
    return r;
}

TEST_F(Tech16, PageEndBlockIsFilledInMovedWholeAndFoundWhereDrawn)
{
    fixture::Load(rep, TwoLandscapePages(), "pageend16.klr");
    ASSERT_TRUE(rep.HasBodyWindow());
    rep.ApplyFilter(1, 0, 0, 0, 0, 0, 0, 0, kNoLevels);
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, 1) << "both rows fit on one working page";
    // Two pages of stored layout make one working page: HEAD ends at -500,
    // the rows follow 200 below it at -700 and at -1200 (the second keeps
    // its stored distance to the first), the page-end block stands under
    // them with its placeholder filled in, and its frame keeps its place in
    // the block, 300 below the run's top: from -1700 to -2000.
    CRecordingDC dc;
    const short bottom = Draw(1, dc);
    EXPECT_EQ(TextY(dc, "ROW 1"), -700);
    EXPECT_EQ(TextY(dc, "ROW 2"), -1200);
    EXPECT_EQ(TextY(dc, "Blad 1"), -1400);
    EXPECT_EQ(TextY(dc, "Blad $$PAGENUM$"), 999) << "no raw placeholder";
    EXPECT_TRUE(Logged(dc, "(600,-1700) (1600,-1700)")) << "the frame moved with the block";
    EXPECT_EQ(bottom, -2000) << "the frame's bottom ends the page, below its top";
    EXPECT_EQ(static_cast<short>(rep.m_pPages->GetPage(1)->m_nWorkHeight), bottom)
        << "the working height is what the drawing covers";
    // The search finds the filled-in text where it is drawn, and nothing of
    // the raw text.
    int run = 0;
    EXPECT_EQ(Find("blad 1", 0, 0, &run), -1400);
    EXPECT_EQ(run, 91);
    EXPECT_EQ(Find("$$PAGENUM$"), FIND_NOT_FOUND);
    EXPECT_EQ(Find("blad", -1400), FIND_NOT_FOUND) << "Find Next moves on";
}

TEST_F(Tech16, HeaderBlockEndingWithAPictureStartsTheRunsUnderIt)
{
    fixture::Report r = TwoLandscapePages();
    // The frame's top lies 300 below the page top and it is 200 high.
    r.headerBlock = klrtest::Concat(
        {fixture::Run("HEAD", 600, -100, 3000, -250, 90), fixture::Frame(600, 300, 1000, 200), klrtest::Bytes {255}});
    fixture::Load(rep, r, "headerframe16.klr");
    EXPECT_EQ(rep.HeaderBlockBottom(0), -500);
    // The first row stands 200 below the frame, clear of it.
    CRecordingDC dc;
    Draw(1, dc);
    EXPECT_EQ(TextY(dc, "ROW 1"), -700);
    EXPECT_EQ(Find("ROW 1"), -700);
}

TEST_F(Tech16, HeaderBlockIsSearchedAsDrawn)
{
    fixture::Report r = TwoLandscapePages();
    r.headerBlock = klrtest::Concat({fixture::Run("$$FILTEROBS$", 600, -300, 9000, -500, 90),
                                     fixture::Run("FRAMED", 600, -550, 3000, -750, 92, 0x10), klrtest::Bytes {255}});
    fixture::RunSpec measured;
    measured.text = "MEASURED";
    measured.left = 9000;
    measured.right = 11000;
    measured.flags = 0x0A;
    measured.extension = 0x11; // with measure, official
    r.pages[0].records = {fixture::Text(measured)};
    fixture::Load(rep, r, "header16.klr");
    rep.m_pDoc->m_nLanguage = 3;
    // With measure set the filter description names it, drawn and found.
    CRecordingDC dc;
    Draw(1, dc, 1);
    ASSERT_FALSE(dc.Device().texts.empty());
    EXPECT_NE(dc.Device().texts[0].text.find("with measure"), std::string::npos) << dc.Device().texts[0].text;
    EXPECT_EQ(Find("with measure", 0, 1), -300);
    // An action-frame run of the block is drawn and found only in the
    // official report.
    EXPECT_EQ(TextY(dc, "FRAMED"), 999);
    EXPECT_EQ(Find("FRAMED"), FIND_NOT_FOUND);
    CRecordingDC official;
    Draw(1, official, 0, 32767, 1);
    EXPECT_EQ(TextY(official, "FRAMED"), -550);
    EXPECT_EQ(Find("FRAMED", 0, 0, nullptr, 1), -550);
}

TEST_F(Tech16, BlocksAndHeldRunsLaidOutAlikeForDrawingSearchAndAnyBand)
{
    fixture::Report r;
    r.generation = 2;
    r.headerBlock = klrtest::Concat({fixture::Run("HEAD", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    fixture::Page page;
    page.orientation = 0;
    page.height = 11906;
    // A block whose second run also carries the block-start flag: one
    // block, so LEFT waits for MID and both are shown. Then first-column
    // runs that no later column follows, dropped at the next block start:
    // the layout goes back to where they began, under MID, not over it.
    page.records = {fixture::Run("LEFT", 600, -1000, 3000, -1200, 1, 0x0A),
                    fixture::Run("MID", 9000, -1000, 11000, -1200, 2, 0x0A),
                    fixture::Run("ALONE", 600, -1500, 3000, -1700, 3, 0x0A),
                    fixture::Run("ALONE2", 600, -1700, 3000, -1900, 6, 0x02),
                    fixture::Run("LAST", 600, -2000, 3000, -2200, 4, 0x02 | 0x08),
                    fixture::Run("RIGHT", 9000, -2000, 11000, -2200, 5, 0x02)};
    r.pages = {page};
    fixture::Load(rep, r, "blocks16.klr");
    CRecordingDC whole;
    Draw(1, whole);
    EXPECT_EQ(TextY(whole, "LEFT"), -700);
    EXPECT_EQ(TextY(whole, "MID"), -700);
    EXPECT_EQ(TextY(whole, "ALONE"), 999);
    EXPECT_EQ(TextY(whole, "ALONE2"), 999);
    const int last = TextY(whole, "LAST");
    EXPECT_EQ(last, -1700);
    EXPECT_EQ(TextY(whole, "RIGHT"), last);
    int run = 0;
    EXPECT_EQ(Find("LEFT", 0, 0, &run), -700);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(Find("LAST"), last);
    EXPECT_EQ(Find("ALONE"), FIND_NOT_FOUND);
    // A band that leaves LEFT above it draws LAST at the same place.
    CRecordingDC band;
    Draw(1, band, 0, static_cast<short>(last + 10));
    EXPECT_EQ(TextY(band, "LEFT"), 999);
    EXPECT_EQ(TextY(band, "LAST"), last);
}

TEST_F(Tech16, AllPortraitOfficialReportEndsWithItsLeadPages)
{
    fixture::Report r;
    r.generation = 2;
    r.headerBlock = klrtest::Concat({fixture::Run("HEAD", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    fixture::RunSpec s;
    s.text = "OFFICIAL";
    s.runId = 1;
    s.extension = 0x10;
    fixture::Page page;
    page.records = {fixture::Text(s)};
    r.pages = {page, page};
    fixture::Load(rep, r, "portrait16.klr");
    rep.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 1, kNoLevels);
    EXPECT_EQ(rep.m_nLeadPortraitPages, 2);
    EXPECT_EQ(rep.m_pDoc->m_nWorkPageCount, 2);
    EXPECT_EQ(rep.m_pDoc->m_nWorkTotalHeight, -2 * 16838);
    EXPECT_EQ(rep.m_pPages->GetPage(3), nullptr) << "no empty landscape page after the lead pages";
}

} // namespace
