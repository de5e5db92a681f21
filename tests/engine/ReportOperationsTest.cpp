// The operations object of each generation, made from the report's own
// generation while the report is seen as the base class, draws, finds and repaginates as the
// generation's own named operations do, and not by the tech-10 rules of the
// base class.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"
#include "ReportOperations.h"

namespace {

// Two pages of runs with and without observation on level 7 (of operation
// type 5 in tech 20), a border, both blocks with a page-number field.
fixture::Report Spec(WORD generation)
{
    // The generation passed here is 1 for tech10, 2 for tech16, 3 for tech20 and 4 for tech35, as
    // the Open calls below give it. Apart from the operation data added for 3, the content is the
    // same for all of them.
    fixture::Report r;
    r.generation = generation;
    r.headerBlock = klrtest::Concat({fixture::Run("HEAD $$PAGENUM$", 600, -300, 3000, -500, 90), klrtest::Bytes {255}});
    r.pageEndBlock = klrtest::Concat({fixture::Run("END", 600, -500, 3000, -700, 91), klrtest::Bytes {255}});
    r.levels = {fixture::Level(1, 7, 0, "North")};
    // Only generation 3 gets an operation record. Its code 5 must match the type set on the
    // flagged runs below and in the operation filters.
    if (generation == 3) {
        klrtest::OperationRecord op;
        op.code = 5;
        op.name = "Lift";
        r.operations = {op};
    }
    // Runs are 2000 wide and 200 high, and Y falls going down the page: a top of -1000 gives a
    // bottom of -1200.
    auto run = [&](const char* text, int left, int top, int id, std::uint8_t flags) {
        fixture::RunSpec s;
        s.text = text;
        s.left = left;
        s.right = left + 2000;
        s.top = top;
        s.bottom = top - 200;
        s.runId = id;
        s.flags = flags;
        s.levels = {7};
        // Unflagged runs stay without an operation, so in generation 3 a filter on type 5 has runs
        // of both kinds to tell apart.
        if (generation == 3 && flags != 0)
            s.operations = {5};
        return fixture::Text(s);
    };
    fixture::Page p;
    // The two runs at -1000 share a line. The mixed spelling of OBS and obs gives the match-case
    // searches something to distinguish: with case, "obs" stands only in "MID obs".
    p.records = {run("OBS one", 600, -1000, 1, 0x02), run("MID obs", 9000, -1000, 2, 0x02),
                 run("PLAIN one", 600, -1600, 3, 0), fixture::Border(600, 11000, -1900, -1900),
                 run("OBS two", 600, -2400, 4, 0x02)};
    r.pages = {p, p};
    return r;
}

// A drawing as recorded: the device log, each text with its place, and
// the extent the drawing returns.
struct Drawing {
    std::vector<std::string> log;
    std::vector<std::tuple<std::string, int, int>> texts;
    short extent = 0;
    // Compares log, texts and extent member by member. The test relies on it both for equality
    // and, negated, to detect a difference from the base class.
    bool operator==(const Drawing&) const = default;
};

// Takes any callable that draws on a CDC pointer and returns the extent. Each call gets a new
// device, so two recordings never share log entries.
template <class Draw>
Drawing Record(Draw&& draw)
{
    CRecordingDC dc;
    Drawing d;
    d.extent = draw(&dc);
    d.log = dc.Log();
    for (const auto& t : dc.Device().texts)
        d.texts.emplace_back(t.text, t.x, t.y);
    return d;
}

// The working layout a repagination leaves.
std::vector<std::tuple<int, int, int, int, int>> Layout(const CKlRepObj& rep)
{
    // The first row holds the page count and total height, padded with zeros to the width of the
    // page rows, so one vector comparison covers the document and its pages.
    std::vector<std::tuple<int, int, int, int, int>> out {
        {rep.Doc().m_nWorkPageCount, rep.Doc().m_nWorkTotalHeight, 0, 0, 0}};
    // Page numbers start at 1. A page that cannot be got adds no row, which shows as a shorter
    // vector if the other report has it.
    for (int n = 1; n <= rep.Doc().m_nWorkPageCount; ++n)
        if (const CPageInfoObj* page = rep.Pages().GetPage(static_cast<WORD>(n)))
            out.emplace_back(page->m_nWorkStart, page->m_nWorkEnd, page->m_nWorkTop, page->m_nWorkHeight,
                             page->m_nWorkNumber);
    return out;
}

// A report made as its most-derived type and the operations made for it.
struct Opened {
    // Declared before the operations so that it is destroyed after them; the operations refer to
    // this report.
    std::unique_ptr<CKlRepObj> report;
    std::unique_ptr<klr::ReportOperations> operations;
};

template <class Rep>
Opened Open(WORD generation)
{
    std::unique_ptr<CKlRepObj> rep = std::make_unique<Rep>();
    // Loading has to come before the operations are made, since the choice of rules depends on the
    // generation of the report. The downcast holds because the object was made as Rep just above.
    fixture::Load(static_cast<Rep&>(*rep), Spec(generation), "operations.klr");
    // Made from the report seen as the base class: its own generation picks the rules.
    auto operations = klr::MakeReportOperations(*rep);
    // Moving the pointer leaves the report at the same address, so the operations still refer to
    // the right object.
    return {std::move(rep), std::move(operations)};
}

// A generation: how its report is opened, and its own named operations
// with their argument lists, called on the report of that generation.
struct Generation {
    const char* name;
    std::function<Opened()> open;
    // All three calls take the report as the base class, so one test body serves every generation;
    // each callable casts down where it needs its own type.
    std::function<short(CKlRepObj&, CPageInfoObj*, const klr::DrawRequest&)> draw;
    std::function<int(CKlRepObj&, const klr::FindRequest&, int*, int*)> find;
    std::function<int(CKlRepObj&, const klr::FilterState&)> filter;
    // The test expects at least one drawing to differ from the base class's when this is false,
    // and none when it is true.
    bool baseRules; // the generation's rules are the base class's (tech 10, 35)
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Generation& g, std::ostream* os)
{
    *os << g.name;
}

// Serves both tech10 and tech35, which differ only in the report type and generation that open
// creates.
Generation Tech10(const char* name, std::function<Opened()> open)
{
    return {name,
            std::move(open),
            [](CKlRepObj& rep, CPageInfoObj* page, const klr::DrawRequest& r) {
                const klr::FilterState& f = r.filter;
                return rep.DrawPage(page, r.pDC, r.yTop, r.yBottom, r.bScreen, f.m_bWithObservation,
                                    f.m_bWithoutObservation, f.m_bNotPresented, f.m_bActionFrame, r.hit.run,
                                    static_cast<short>(r.hit.pos), static_cast<short>(r.hit.length), f.m_nLevelFilter,
                                    static_cast<short>(r.nUnitsPerInch));
            },
            [](CKlRepObj& rep, const klr::FindRequest& r, int* run, int* pos) {
                const klr::FilterState& f = r.filter;
                return rep.FindText(r.text, r.yStart, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                                    f.m_bActionFrame, f.m_nLevelFilter, run, pos, r.bMatchCase, r.bFindUp);
            },
            [](CKlRepObj& rep, const klr::FilterState& f) {
                return rep.ApplyFilter(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                                       f.m_bActionFrame, f.m_nLevelFilter, f.m_nSectionLevel);
            },
            true};
}

Generation Tech16()
{
    // The cast has no runtime check. It is valid because this generation's open makes a
    // CKlRepObj16. The callables hold the lambda by value, so they outlive this function.
    auto as16 = [](CKlRepObj& rep) -> CKlRepObj16& { return static_cast<CKlRepObj16&>(rep); };
    return {"tech16",
            [] { return Open<CKlRepObj16>(2); },
            [as16](CKlRepObj& rep, CPageInfoObj* page, const klr::DrawRequest& r) {
                const klr::FilterState& f = r.filter;
                // Called through the derived type to reach its own argument list. Many
                // neighbouring arguments are flags, so two swapped ones could compile unnoticed;
                // the order has to follow the declaration.
                return as16(rep).DrawPage(
                    page, r.pDC, r.yTop, r.yBottom, r.bScreen, f.m_bWithObservation, f.m_bWithoutObservation,
                    f.m_bNotPresented, r.hit.run, static_cast<short>(r.hit.pos), static_cast<short>(r.hit.length),
                    f.m_bWithMeasure, f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl,
                    f.m_bOfficialReport, f.m_nLevelFilter, r.nUnitsPerInch);
            },
            [as16](CKlRepObj& rep, const klr::FindRequest& r, int* run, int* pos) {
                const klr::FilterState& f = r.filter;
                return as16(rep).FindText(r.text, r.yStart, f.m_bWithObservation, f.m_bWithoutObservation,
                                          f.m_bNotPresented, f.m_bWithMeasure, f.m_bWithInfraction, f.m_bRegularControl,
                                          f.m_bNonRegularControl, f.m_bOfficialReport, f.m_nLevelFilter, run, pos,
                                          r.bMatchCase, r.bFindUp);
            },
            [as16](CKlRepObj& rep, const klr::FilterState& f) {
                // Unlike the tech10 list, this one takes neither the action frame nor the section
                // level.
                return as16(rep).ApplyFilter(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                                             f.m_bWithMeasure, f.m_bWithInfraction, f.m_bRegularControl,
                                             f.m_bNonRegularControl, f.m_bOfficialReport, f.m_nLevelFilter);
            },
            false};
}

Generation Tech20()
{
    auto as20 = [](CKlRepObj& rep) -> CKlRepObj20& { return static_cast<CKlRepObj20&>(rep); };
    return {"tech20",
            [] { return Open<CKlRepObj20>(3); },
            [as20](CKlRepObj& rep, CPageInfoObj* page, const klr::DrawRequest& r) {
                const klr::FilterState& f = r.filter;
                // Where tech16 takes the regular, non-regular and official flags, this list has
                // the not-applying flag and the action frame, and the operation type follows the
                // level filter.
                return as20(rep).DrawPage(page, r.pDC, r.yTop, r.yBottom, r.bScreen, f.m_bWithObservation,
                                          f.m_bWithoutObservation, f.m_bNotPresented, r.hit.run,
                                          static_cast<short>(r.hit.pos), static_cast<short>(r.hit.length),
                                          f.m_bWithMeasure, f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame,
                                          f.m_nLevelFilter, f.m_nOperationType, r.nUnitsPerInch);
            },
            [as20](CKlRepObj& rep, const klr::FindRequest& r, int* run, int* pos) {
                const klr::FilterState& f = r.filter;
                return as20(rep).FindText(r.text, r.yStart, f.m_bWithObservation, f.m_bWithoutObservation,
                                          f.m_bNotPresented, f.m_bWithMeasure, f.m_bWithInfraction, f.m_bNotApplying,
                                          f.m_bActionFrame, f.m_nLevelFilter, f.m_nOperationType, run, pos,
                                          r.bMatchCase, r.bFindUp);
            },
            [as20](CKlRepObj& rep, const klr::FilterState& f) {
                return as20(rep).ApplyFilter(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                                             f.m_bWithMeasure, f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame,
                                             f.m_nLevelFilter, f.m_nOperationType, f.m_nSectionLevel);
            },
            false};
}

// The reader's filters: none, observations, level 7 with observations,
// operation type 5 alone (which only tech 20 reads), and one with a field
// of every generation set, of which each reads only its own.
std::vector<klr::FilterState> Filters()
{
    klr::FilterState none, obs, level, operation, mixed;
    obs.m_bWithObservation = 1;
    level.m_bWithObservation = 1;
    // Level 7 is the one that all the runs in Spec carry.
    level.m_nLevelFilter[0] = 7;
    operation.m_nOperationType = 5;
    // Starts as a copy, so the observation flag and level 7 stay set beneath the fields added
    // here.
    mixed = level;
    mixed.m_bWithMeasure = 1;
    mixed.m_bRegularControl = 1;
    mixed.m_bNotApplying = 1;
    mixed.m_bActionFrame = 1;
    mixed.m_nOperationType = 5;
    return {none, obs, level, operation, mixed};
}

class EachGeneration : public ::testing::TestWithParam<Generation> {
protected:
    klrtest::MessageRecorder messages;
};

// For each filter, two equally loaded reports are repaginated, drawn page by page and searched,
// one through the operations object and one through the named calls, and every result is compared.
// Further reports supply the base class's drawings.
TEST_P(EachGeneration, OperationsFollowTheGenerationsOwnRules)
{
    const Generation& g = GetParam();
    bool differsFromBaseRules = false;
    int found = 0;
    for (const klr::FilterState& filter : Filters()) {
        // Through operations made for the most-derived type, and through
        // the named operations, on two reports that take the same steps.
        Opened viaOperations = g.open();
        // Both reports are opened anew for each filter, so the layout left by one filter cannot
        // affect the next.
        Opened viaNamed = g.open();
        CKlRepObj& base = *viaOperations.report;
        ASSERT_EQ(&viaOperations.operations->Report(), &base);
        ASSERT_TRUE(base.HasBodyWindow());
        // Repagination comes first because the layout check, the page loop and the search start
        // all read the working layout it leaves.
        EXPECT_EQ(viaOperations.operations->ApplyFilter(filter), g.filter(*viaNamed.report, filter));
        // Stops the test on a mismatch, since the loops below take the page count and height of
        // one report and use them for both.
        ASSERT_EQ(Layout(base), Layout(*viaNamed.report));
        for (int n = 1; n <= base.Doc().m_nWorkPageCount; ++n) {
            for (BOOL screen : {0, 1}) {
                klr::DrawRequest request;
                // The limits of a signed 16-bit value, with the larger on top because Y falls
                // going down.
                request.yTop = 32767;
                request.yBottom = -32768;
                request.bScreen = screen;
                request.filter = filter;
                request.hit = klr::FindHit {4, 1, 3};
                request.nUnitsPerInch = screen ? 96 : 1440;
                // Looks the page up in the report that will draw it, as each report has page
                // objects of its own.
                auto pageOf = [n](CKlRepObj& rep) { return rep.m_pPages->GetPage(static_cast<WORD>(n)); };
                const Drawing drawn = Record([&](CDC* pDC) {
                    klr::DrawRequest r = request;
                    r.pDC = pDC;
                    return viaOperations.operations->DrawPage(pageOf(base), r);
                });
                const Drawing named = Record([&](CDC* pDC) {
                    klr::DrawRequest r = request;
                    r.pDC = pDC;
                    return g.draw(*viaNamed.report, pageOf(*viaNamed.report), r);
                });
                EXPECT_EQ(drawn, named) << g.name << " page " << n << " screen " << screen;
                // The base class's own drawing, on a report of its own.
                Opened byBase = g.open();
                // Called through the base type. A separate report is used so that this
                // repagination leaves the compared pair untouched.
                byBase.report->ApplyFilter(filter);
                const Drawing baseDrawn = Record([&](CDC* pDC) {
                    klr::DrawRequest r = request;
                    r.pDC = pDC;
                    return byBase.report->DrawPage(pageOf(*byBase.report), r);
                });
                // One differing drawing among all filters, pages and screen modes is enough to set
                // this, and it is never cleared again.
                differsFromBaseRules = differsFromBaseRules || !(baseDrawn == drawn);
            }
        }
        // The words reach for flagged and plain body runs and for both blocks. "1" stands in no
        // literal text of Spec, only where a page number is filled in.
        for (const char* word : {"obs", "PLAIN", "HEAD", "1", "END"})
            for (BOOL up : {0, 1})
                for (BOOL matchCase : {0, 1}) {
                    // An upward search starts at the last position of the layout, a downward one
                    // at 0: with a total height of 500, up starts at 499.
                    const klr::FindRequest find {word, up ? base.Doc().m_nWorkTotalHeight - 1 : 0, filter, matchCase,
                                                 up};
                    // Both sides start from the same marker value, so an output that only one of
                    // them writes shows up as a difference.
                    int run1 = -7, pos1 = -7, run2 = -7, pos2 = -7;
                    const int y1 = viaOperations.operations->FindText(find, &run1, &pos1);
                    const int y2 = g.find(*viaNamed.report, find, &run2, &pos2);
                    found += y1 != FIND_NOT_FOUND ? 1 : 0;
                    EXPECT_EQ(std::make_tuple(y1, run1, pos1), std::make_tuple(y2, run2, pos2))
                        << g.name << " " << word << " up " << up << " case " << matchCase;
                }
    }
    // Guards against an empty success: if no search found anything on either side, all the
    // comparisons above would still agree.
    EXPECT_GT(found, 0) << g.name;
    EXPECT_EQ(differsFromBaseRules, !g.baseRules) << g.name;
}

// The last argument names each case after its generation. GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Generations, EachGeneration,
                         ::testing::Values(Tech10("tech10", [] { return Open<CKlRepObj>(1); }), Tech16(), Tech20(),
                                           Tech10("tech35", [] { return Open<CKlRepObj35>(4); })),
                         [](const ::testing::TestParamInfo<Generation>& info) { return std::string(info.param.name); });

} // namespace
