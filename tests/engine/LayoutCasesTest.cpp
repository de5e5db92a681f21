// Small reports whose filtered pages once ran off their sheets, drew a run
// above the runs before it, a picture over later pages, or something else
// after another page was drawn: each is filtered, and its working layout
// checked as LayoutFaults checks every layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "KlRepObj.h"
#include "LayoutInvariants.h"
#include "ReportOperations.h"

namespace {

// The sample report file as tech 10, 20 or 35 reads it.
klrtest::LoadedReport Open(const std::string& file, int tech)
{
    const WORD generation = tech == 20 ? 3 : tech == 35 ? 4 : 1;
    return klrtest::LoadWithOperations(generation, std::string(KLR_SAMPLES_DIR) + "/" + file);
}

klr::FilterState Observations()
{
    klr::FilterState f;
    f.m_bWithObservation = f.m_bWithoutObservation = 1;
    return f;
}

klr::FilterState NotPresented()
{
    klr::FilterState f;
    f.m_bNotPresented = 1;
    return f;
}

klr::FilterState Levels(int level1, int level2)
{
    klr::FilterState f;
    f.m_nLevelFilter[0] = level1;
    f.m_nLevelFilter[1] = level2;
    return f;
}

// The report y of text on page n's drawing, 1 when it is not drawn.
int DrawnTop(klr::ReportOperations& ops, const klr::FilterState& f, int n, const std::string& text)
{
    for (const klrtest::DrawnItem& item : klrtest::DrawWorkingPage(ops, f, n).items)
        if (item.call.find("\"" + text) != std::string::npos)
            return item.top;
    return 1;
}

struct Case {
    const char* name;
    const char* file;
    int tech;
    klr::FilterState filter;
    // What else the case shows, on the filtered report.
    std::function<void(klr::ReportOperations&, const klr::FilterState&)> check;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutCases : public ::testing::TestWithParam<Case> { };

TEST_P(LayoutCases, PagesFitTheirSheetsAndDrawAlike)
{
    const Case& c = GetParam();
    klrtest::LoadedReport o = Open(c.file, c.tech);
    ASSERT_TRUE(o.rep->HasBodyWindow());
    o.ops->ApplyFilter(c.filter);
    for (const std::string& fault : klrtest::LayoutFaults(*o.ops, c.filter))
        ADD_FAILURE() << fault;
    if (c.check)
        c.check(*o.ops, c.filter);
}

const Case kCases[] = {
    // A landscape working page filled to the length of a portrait one.
    {"Tech10LandscapePage", "t10_report.KLR", 10, Observations(),
     [](klr::ReportOperations& ops, const klr::FilterState&) {
         const CPageInfoObj* page = ops.Report().m_pPages->GetPage(4);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->m_nOrientation, 0);
         EXPECT_GE(static_cast<short>(page->m_nWorkHeight), -(11906 - 720));
     }},
    {"Tech35LandscapePage", "t10_report.KLR", 35, Observations(), nullptr},
    {"Tech20LandscapePages", "t20_report.KLR", 20, Observations(), nullptr},
    // A run rolled back into the page-header area, above the runs before
    // it, drawn by no band of the view.
    {"Tech20RollbackBelowEarlierRuns", "t20-band.KLR", 20, NotPresented(),
     [](klr::ReportOperations& ops, const klr::FilterState& f) {
         const int rolledBack = DrawnTop(ops, f, 1, "W0046");
         ASSERT_LT(rolledBack, 1) << "W0046 not drawn";
         EXPECT_LT(rolledBack, DrawnTop(ops, f, 1, "W0014"));
         EXPECT_LT(rolledBack, DrawnTop(ops, f, 1, "W0012"));
     }},
    // A working page starting where the extract's stored first page ends
    // drew that page's picture far below itself.
    {"Tech10NoExtractPictureBelowThePage", "t10-extract-picture.KLR", 10, Levels(101, 0),
     [](klr::ReportOperations& ops, const klr::FilterState& f) {
         EXPECT_LT(DrawnTop(ops, f, 1, "W0050"), 1);
         EXPECT_EQ(DrawnTop(ops, f, 1, "HALVORAN"), 1);
     }},
    // A page whose border was judged by whatever run the drawing before
    // left in the working run.
    {"Tech20PageDrawsAloneAsAfterOthers", "t20-order.KLR", 20, Levels(102, 203),
     [](klr::ReportOperations& ops, const klr::FilterState& f) {
         const int count = ops.Report().m_pDoc->m_nWorkPageCount;
         const klrtest::DrawnPage last = klrtest::DrawWorkingPage(ops, f, count);
         for (int n = 1; n <= count; ++n) {
             klrtest::DrawWorkingPage(ops, f, n);
             EXPECT_EQ(klrtest::DrawWorkingPage(ops, f, count).result, last.result) << "after page " << n;
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Reports, LayoutCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
