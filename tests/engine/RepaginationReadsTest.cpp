// The repagination reads the body once: one ApplyFilter fills the body
// window from the file once for each window's length of the body (the
// first one after the load as well as later ones), on a report whose body
// spans several windows, and the pages it lays out are as tall as their
// drawing there too.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"
#include "ReportOperations.h"

namespace {

constexpr int kWindow = klr::ReportBodyWindow::kMaxWindowSize;

// Pages of a heading and eleven runs in two columns, the runs alternately
// with and without observation and in one of two sites, under a border;
// every third page is landscape. The page count puts the body's end in the
// middle of its fourth window.
fixture::Report ManyWindowReport(WORD generation)
{
    fixture::Report r;
    r.generation = generation;
    r.levels = {fixture::Level(1, 7, 0, "North"), fixture::Level(1, 8, 0, "South")};
    r.headerBlock =
        klrtest::Concat({fixture::Run("Page $$PAGENUM$", 600, -300, 4000, -500, 90000), klrtest::Bytes {255}});
    r.pageEndBlock = klrtest::Concat({fixture::Run("End of page", 600, -200, 4000, -400, 91000), klrtest::Bytes {255}});
    int id = 1;
    for (int p = 0; p < 470; ++p) {
        fixture::Page page;
        page.orientation = p % 3 == 2 ? 0 : 1;
        page.height = page.orientation ? 16838 : 11906;
        page.records.push_back(fixture::Run("Heading " + std::to_string(p), 600, -1000, 6000, -1300, id++, 0x08));
        for (int k = 0; k < 11; ++k) {
            const int top = -1400 - 700 * (k / 2);
            const int left = k % 2 ? 8500 : 600;
            const auto flags = static_cast<std::uint8_t>(k % 2 ? 0x02 : 0x01);
            page.records.push_back(fixture::Run("Item " + std::to_string(id), left, top, left + 3000, top - 500, id,
                                                flags, {7 + (p + k) % 2}));
            ++id;
        }
        page.records.push_back(fixture::Border(500, 12000, -1000, -5500, 6));
        r.pages.push_back(page);
    }
    return r;
}

struct ReadCase {
    const char* name;
    WORD generation;
    klr::FilterState filter;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

klr::FilterState Flags(int withObservation, int officialReport = 0, int site = 0)
{
    klr::FilterState f;
    f.m_bWithObservation = withObservation;
    f.m_bOfficialReport = officialReport;
    f.m_nLevelFilter[0] = site;
    return f;
}

// Each generation under filters that show some or none of the body, and
// without a filter.
std::vector<ReadCase> Cases()
{
    return {
        {"Tech16NoFilter", 2, Flags(0)},
        {"Tech16WithObservation", 2, Flags(1)},
        {"Tech16Site", 2, Flags(0, 0, 7)},
        {"Tech16OfficialReport", 2, Flags(0, 1)},
        {"Tech16NothingShown", 2, Flags(0, 0, 99)},
        {"Tech10NoFilter", 1, Flags(0)},
        {"Tech10WithObservation", 1, Flags(1)},
        {"Tech10Site", 1, Flags(0, 0, 7)},
        {"Tech10NothingShown", 1, Flags(0, 0, 99)},
        {"Tech35WithObservation", 4, Flags(1)},
        {"Tech20NoFilter", 3, Flags(0)},
        {"Tech20WithObservation", 3, Flags(1)},
        {"Tech20Site", 3, Flags(0, 0, 7)},
        {"Tech20NothingShown", 3, Flags(0, 0, 99)},
    };
}

std::unique_ptr<CKlRepObj> MakeReport(WORD generation)
{
    switch (generation) {
    case 2:
        return std::make_unique<CKlRepObj16>();
    case 3:
        return std::make_unique<CKlRepObj20>();
    case 4:
        return std::make_unique<CKlRepObj35>();
    default:
        return std::make_unique<CKlRepObj>();
    }
}

class RepaginationReads : public ::testing::TestWithParam<ReadCase> { };

TEST_P(RepaginationReads, OneApplyFilterReadsEachWindowOfTheBodyOnce)
{
    klrtest::MessageRecorder messages;
    const ReadCase& c = GetParam();
    std::unique_ptr<CKlRepObj> rep = MakeReport(c.generation);
    fixture::Load(*rep, ManyWindowReport(c.generation), std::string("reads_") + c.name + ".klr");
    ASSERT_TRUE(rep->HasBodyWindow());
    const std::unique_ptr<klr::ReportOperations> ops = klr::MakeReportOperations(*rep);
    const klr::ReportBodyWindow& window = rep->BodyWindow();
    const int body = window.BodyLength();
    // The fixture: a body of three and a half windows.
    ASSERT_GT(body, 3 * kWindow + kWindow / 4);
    ASSERT_LT(body, 4 * kWindow - kWindow / 4);
    const long long windows = (body + kWindow - 1) / kWindow;

    // From a window at the body's end, as a search near the end of the
    // report leaves it.
    rep->LoadBodyWindowAt(body - 1);
    const long long before = window.ReadCount();
    ops->ApplyFilter(c.filter);
    const long long reads = window.ReadCount() - before;
    if (!c.filter.AnyStateOrPositiveLevel()) {
        EXPECT_EQ(reads, 0) << "the stored layout is put back without reading the body";
        return;
    }
    EXPECT_EQ(reads, windows) << "body of " << body << " bytes";
    // And so again, with what the first filter left behind.
    rep->LoadBodyWindowAt(body - 1);
    const long long again = window.ReadCount();
    ops->ApplyFilter(c.filter);
    EXPECT_EQ(window.ReadCount() - again, windows) << "the second time";

    // Laid out in that one pass, each page is as tall as its drawing.
    const int count = rep->m_pDoc->m_nWorkPageCount;
    ASSERT_GE(count, 1);
    for (int n = 1; n <= count; ++n) {
        CPageInfoObj* page = rep->m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr) << "page " << n;
        CRecordingDC dc;
        klr::DrawRequest draw;
        draw.pDC = &dc;
        draw.yTop = 32767;
        draw.yBottom = -32768;
        draw.filter = c.filter;
        EXPECT_EQ(ops->DrawPage(page, draw), static_cast<short>(page->m_nWorkHeight)) << "page " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, RepaginationReads, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
