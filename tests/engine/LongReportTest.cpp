// A report of 40,000 pages, past the 32,767 a signed 16-bit number holds:
// the search reaches its last page, and the page-header block shows page
// numbers and the page count past 32,767.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PageFixture.h"
#include "RecordingDC.h"

namespace {

constexpr int kPages = 40000;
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
        fixture::Load(*s_rep, LongReport(), "long40000.KLR");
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
    EXPECT_EQ(Find("Row 40000", 0, 0, &run), lastTop - 1000);
    EXPECT_EQ(run, 100 + kPages - 1);
    // From just above the last page.
    EXPECT_EQ(Find("Row 40000", lastTop + 100, 0, &run), lastTop - 1000);
    EXPECT_EQ(Find("Row 32768", -32766 * 16838, 0, &run), -32767 * 16838 - 1000);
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
        EXPECT_TRUE(drawn(std::to_string(n) + "/    40000")) << n;
    }
}

} // namespace
