// A report of 65,535 pages, as many as a report holds and past the 32,767 a
// signed 16-bit number holds: the search reaches its last page, a search
// from a hit and Find Next go on to it, and its line is drawn highlighted
// where it is found; the page-header block shows page numbers and the page
// count past 32,767. A filter that would need more working pages than a
// report holds shows the first 65,535 and says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KlRepObj20.h"
#include "FilterFixture.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"
#include "Repagination.h"

namespace {

constexpr int kPages = 65535;
const int kNoLevels[6] = {};

// Each page holds one run with observation, "Row n"; the page-header block
// carries the page number and the page count.
fixture::Report LongReport(int pages = kPages)
{
    fixture::Report r;
    r.headerBlock = klrtest::Concat({fixture::Run("Page $$PAGENUM$", 600, -300, 3000, -500, 90),
                                     fixture::Run("$$PAGENUMTOT$", 4000, -300, 8000, -500, 91), klrtest::Bytes {255}});
    r.pages.resize(static_cast<std::size_t>(pages));
    for (int p = 0; p < pages; ++p)
        r.pages[static_cast<std::size_t>(p)].records = {
            fixture::Run("Row " + std::to_string(p + 1), 600, -1000, 3000, -1200, 100 + p, 0x02)};
    return r;
}

class LongReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_rep = new CKlRepObj;
        fixture::Load(*s_rep, LongReport(), "long65535.KLR");
    }
    static void TearDownTestSuite()
    {
        delete s_rep;
        s_rep = nullptr;
    }
    static int Find(const std::string& text, int start, BOOL bWithObservation, int* run)
    {
        int pos = 0;
        return s_rep->FindText(text, start, bWithObservation, 0, 0, 0, kNoLevels, run, &pos, 1, 0);
    }
    static CKlRepObj* s_rep;
};

CKlRepObj* LongReportTest::s_rep = nullptr;

TEST_F(LongReportTest, TheSearchReachesTheLastPage)
{
    ASSERT_TRUE(s_rep->m_pDoc);
    ASSERT_EQ(s_rep->m_pDoc->m_nWorkPageCount, kPages);
    const int lastTop = -(kPages - 1) * 16838;
    int run = 0;
    EXPECT_EQ(Find("Row 65535", 0, 0, &run), lastTop - 1000);
    EXPECT_EQ(run, 100 + kPages - 1);
    // From just above the last page.
    EXPECT_EQ(Find("Row 65535", lastTop + 100, 0, &run), lastTop - 1000);
    EXPECT_EQ(Find("Row 32768", -32766 * 16838, 0, &run), -32767 * 16838 - 1000);
    EXPECT_EQ(Find("Row 40000", 0, 0, &run), -39999 * 16838 - 1000);
    EXPECT_EQ(Find("Row 64000", 0, 0, &run), -63999 * 16838 - 1000);
}

TEST_F(LongReportTest, FromEachHitTheNextOneIsFoundDownToTheLastPage)
{
    // "Row 6553" stands on page 6553 and on pages 65530 to 65535: a search
    // from each hit and Find Next from each hit reach them all in turn.
    std::vector<int> pages = {6553};
    for (int n = 65530; n <= kPages; ++n)
        pages.push_back(n);
    int y = 0;
    klr::FindRequest next;
    next.text = "Row 6553";
    next.bMatchCase = 1;
    next.resume = klr::FindResume::ReportTop();
    for (int n : pages) {
        int run = 0;
        y = Find("Row 6553", y, 0, &run);
        EXPECT_EQ(y, -(n - 1) * 16838 - 1000) << n;
        EXPECT_EQ(run, 100 + n - 1);
        klr::FindResume hit;
        hit.y = s_rep->FindText(next, &hit.run, &hit.pos, &hit.x);
        EXPECT_EQ(hit.y, y) << n;
        EXPECT_EQ(hit.run, 100 + n - 1);
        next.resume = hit;
    }
    int run = 0;
    EXPECT_EQ(Find("Row 6553", y, 0, &run), FIND_NOT_FOUND);
    int pos = 0;
    EXPECT_EQ(s_rep->FindText(next, &run, &pos), FIND_NOT_FOUND);
    // Upward from the end the last page comes first.
    next.bFindUp = 1;
    next.resume = klr::FindResume::ReportEnd();
    EXPECT_EQ(s_rep->FindText(next, &run, &pos), y);
}

TEST_F(LongReportTest, TheLastLineIsDrawnHighlightedWhereItIsFound)
{
    int run = 0, pos = 0;
    const int y = s_rep->FindText("Row 65535", 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0);
    const WORD n = s_rep->m_pPages->PageAtPosition(y, s_rep->m_pDoc->m_nWorkPageCount);
    ASSERT_EQ(n, kPages);
    CPageInfoObj* page = s_rep->m_pPages->GetPage(n);
    CRecordingDC dc;
    s_rep->DrawPage(page, &dc, 0, -16838, 0, 0, 0, 0, 0, run, static_cast<short>(pos), 9, kNoLevels, 1440);
    std::vector<std::pair<std::string, int>> lit;
    for (const auto& t : dc.Device().texts)
        if (t.bkColor == GetSysColor(COLOR_HIGHLIGHT))
            lit.push_back({t.text, page->m_nWorkTop + t.y});
    EXPECT_EQ(lit, (std::vector<std::pair<std::string, int>> {{"Row 65535", y}}));
}

// Stored pages of two runs each, 16,000 units tall and with observation,
// on paper 20,000 units tall: under "with observation" each run takes a
// working page of its own, and 65,535 of them reach further down than 2^30
// units.
std::string TallRuns(WORD generation, int storedPages, const std::string& name)
{
    klrtest::FilterFixture fx(generation);
    fx.header.pageHeight = 20000;
    int id = 1;
    for (int p = 0; p < storedPages; ++p) {
        fx.AddPage(1, 32500);
        for (int k = 0; k < 2; ++k, ++id) {
            klrtest::TextRunRecord run = klrtest::TextAt(-500 - 15800 * k, 16000, 0x02);
            run.runId = id;
            run.text = "Tall " + std::to_string(id);
            fx.Add(run);
        }
    }
    return fx.Write(name);
}

template <class Rep>
void ExpectFirstPagesShownAndTold(WORD generation, const std::string& name)
{
    klrtest::MessageRecorder messages;
    Rep rep;
    rep.Load(TallRuns(generation, 32800, name));
    ASSERT_TRUE(rep.m_pDoc);
    ASSERT_TRUE(messages.texts.empty());
    rep.ApplyFilter(klr::FilterState::Of20(1, 0, 0, 0, 0, 0, 0, kNoLevels, 0));
    EXPECT_EQ(messages.texts, (std::vector<std::string> {klr::kTooManyPagesMessage})) << generation;
    ASSERT_EQ(rep.m_pDoc->m_nWorkPageCount, kPages) << generation;
    // The pages follow one another down the report, each with its own
    // records, the last one ending where the next would begin.
    int prevTop = 1, prevEnd = 0;
    for (int n = 1; n <= kPages; ++n) {
        const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr) << generation << " page " << n;
        ASSERT_LT(page->m_nWorkTop, prevTop) << generation << " page " << n;
        ASSERT_GE(page->m_nWorkStart, prevEnd) << generation << " page " << n;
        ASSERT_LT(page->m_nWorkStart, page->m_nWorkEnd) << generation << " page " << n;
        prevTop = page->m_nWorkTop;
        prevEnd = page->m_nWorkEnd;
    }
    EXPECT_LT(rep.m_pDoc->m_nWorkTotalHeight, prevTop) << generation;
    EXPECT_LT(prevTop, -(1 << 30)) << generation;
    // The last page shown is found where it is.
    const std::string last = "Tall " + std::to_string(kPages);
    klr::FindRequest request;
    request.text = last;
    request.bMatchCase = 1;
    request.filter = klr::FilterState::Of20(1, 0, 0, 0, 0, 0, 0, kNoLevels, 0);
    int run = 0, pos = 0;
    const int y = rep.FindText(request, &run, &pos);
    EXPECT_EQ(run, kPages) << generation;
    EXPECT_EQ(rep.m_pPages->PageAtPosition(y, rep.m_pDoc->m_nWorkPageCount), kPages) << generation;
    // Without the filter nothing is said.
    rep.ApplyFilter(klr::FilterState {});
    EXPECT_EQ(messages.texts.size(), 1u) << generation;
    EXPECT_EQ(rep.m_pDoc->m_nWorkPageCount, 32800) << generation;
}

TEST(LongFilteredReport, TheFirst65535PagesAreShownAndTheReaderIsToldOnce)
{
    ExpectFirstPagesShownAndTold<CKlRepObj>(1, "overlong10.KLR");
    ExpectFirstPagesShownAndTold<CKlRepObj20>(3, "overlong20.KLR");
}

TEST(LongReportHeader, ThePageHeaderBlockShowsTheNumbersPast32767)
{
    // Under a filter the page drawing puts the page-header block above the
    // first run shown, with the page's working number and the page count;
    // here a short report stands in for the working layout of a long one.
    CKlRepObj rep;
    fixture::Load(rep, LongReport(2), "long_header.KLR");
    rep.ApplyFilter(1, 0, 0, 0, kNoLevels, -1);
    CPageInfoObj* page = rep.m_pPages->GetPage(1);
    ASSERT_NE(page, nullptr);
    rep.m_pDoc->m_nWorkPageCount = kPages;
    for (int n : {32767, 32768, 40000, 65535}) {
        page->m_nWorkNumber = static_cast<WORD>(n);
        CRecordingDC dc;
        rep.DrawPage(page, &dc, 0, -16838, 1, 1, 0, 0, 0, -1, 0, 0, kNoLevels, 1440);
        auto drawn = [&](const std::string& text) {
            return std::any_of(dc.Log().begin(), dc.Log().end(),
                               [&](const std::string& l) { return l.find('"' + text + '"') != std::string::npos; });
        };
        EXPECT_TRUE(drawn("Page " + std::to_string(n))) << n;
        EXPECT_TRUE(drawn(std::to_string(n) + "/    65535")) << n;
    }
}

} // namespace
