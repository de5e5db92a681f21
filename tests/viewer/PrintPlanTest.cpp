// Sheets of two-pages printing, page ranges, orientation switches and the
// spool jobs of the print loop, and the fitting arithmetic of a page.
#include <gtest/gtest.h>

#include "PrintPlan.h"

namespace klr {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// PrintJobPlan. A failed comparison then shows a portrait job of pages 1 and 2 as {1: 1 2}.
void PrintTo(const PrintJobPlan& j, std::ostream* os)
{
    *os << "{" << j.dmOrientation << ":";
    for (UINT p : j.pages)
        *os << " " << p;
    *os << "}";
}
} // namespace klr

// SheetEntry is a global type, so its printer must stay outside klr to be found. A second page of
// 0 means that the sheet holds one page only.
void PrintTo(const SheetEntry& s, std::ostream* os)
{
    *os << "{" << s.nOrientation << "," << s.nFirstPage << "," << s.nSecondPage << "}";
}

namespace {

using klr::kNoPageWord;

// words[i] is the orientation word of page i + 1, while the sheets hold page numbers that start at
// 1.
struct PairingCase {
    const char* name;
    std::vector<int> words;
    std::vector<SheetEntry> sheets;
};

class PairSheetsTest : public ::testing::TestWithParam<PairingCase> { };

TEST_P(PairSheetsTest, PairsConsecutivePagesOfEqualOrientation)
{
    const PairingCase& c = GetParam();
    EXPECT_EQ(klr::PairSheets(c.words), c.sheets);
}

// In mixed_runs pages 1 and 2 share word 1 and pair, then 3 and 4 share word 0. Page 5 is followed
// by a page with another word, so it stands alone, and so does page 6. Missing pages stay alone
// even next to each other, although their words are equal.
INSTANTIATE_TEST_SUITE_P(
    Table, PairSheetsTest,
    ::testing::Values(PairingCase {"mixed_runs", {1, 1, 0, 0, 0, 1}, {{1, 1, 2}, {0, 3, 4}, {0, 5, 0}, {1, 6, 0}}},
                      PairingCase {"alternating", {1, 0, 1}, {{1, 1, 0}, {0, 2, 0}, {1, 3, 0}}},
                      PairingCase {"two_equal", {1, 1}, {{1, 1, 2}}}, PairingCase {"one_portrait", {1}, {{1, 1, 0}}},
                      PairingCase {"one_landscape", {0}, {{0, 1, 0}}},
                      PairingCase {"odd_equal", {0, 0, 0}, {{0, 1, 2}, {0, 3, 0}}},
                      PairingCase {"even_equal", {1, 1, 1, 1}, {{1, 1, 2}, {1, 3, 4}}},
                      PairingCase {"last_differs", {1, 1, 0}, {{1, 1, 2}, {0, 3, 0}}},
                      PairingCase {"first_alone", {0, 1, 1}, {{0, 1, 0}, {1, 2, 3}}},
                      PairingCase {"other_words_pair_alike", {5, 5, 1}, {{5, 1, 2}, {1, 3, 0}}},
                      PairingCase {"missing_pages_stand_alone",
                                   {1, kNoPageWord, kNoPageWord, 1},
                                   {{1, 1, 0}, {kNoPageWord, 2, 0}, {kNoPageWord, 3, 0}, {1, 4, 0}}},
                      PairingCase {"no_pages", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairSheets, EveryPageOnExactlyOneSheetInOrder)
{
    // A long report beyond the 16-bit signed range of page numbers.
    std::vector<int> words(40000);
    // Runs of three equal words force both kinds of sheet: pages 1 and 2 pair, 3 stays alone, 4
    // and 5 pair, 6 stays alone, and so on.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (i / 3) % 2 == 0 ? 1 : 0;
    std::vector<SheetEntry> sheets = klr::PairSheets(words);
    // The page that the next sheet has to start with. Any gap, repeat or wrong order makes the
    // comparison in the loop fail.
    std::int32_t next = 1;
    for (const SheetEntry& s : sheets) {
        ASSERT_EQ(s.nFirstPage, next);
        ASSERT_EQ(s.nOrientation, words[s.nFirstPage - 1]);
        next = s.nFirstPage + 1;
        if (s.nSecondPage != 0) {
            ASSERT_EQ(s.nSecondPage, s.nFirstPage + 1);
            ASSERT_EQ(words[s.nFirstPage - 1], words[s.nSecondPage - 1]);
            next = s.nSecondPage + 1;
        }
    }
    // One past the last page. Without this check an empty or shortened sheet list would pass the
    // loop.
    EXPECT_EQ(next, 40001);
}

// min and max bound the pages that exist; from and to are what was asked for and may lie outside
// them.
struct RangeCase {
    UINT from, to, min, max;
    std::vector<UINT> pages;
};

TEST(PrintRange, ClampsAndRunsBackwardsWhenFromIsAboveTo)
{
    // In the last case max is below min, which stands for a report without pages, so the result is
    // empty although from and to are both valid numbers.
    const RangeCase cases[] = {
        {1, 0xFFFF, 1, 4, {1, 2, 3, 4}}, // the dialog's default range, clamped
        {2, 3, 1, 4, {2, 3}},
        {4, 2, 1, 4, {4, 3, 2}}, // From above To prints backwards
        {0, 9, 1, 3, {1, 2, 3}},
        {3, 3, 1, 3, {3}},
        {1, 1, 1, 0, {}}, // no pages
    };
    for (const RangeCase& c : cases) {
        klr::PrintRange r = klr::MakePrintRange(c.from, c.to, c.min, c.max);
        EXPECT_EQ(r.Pages(), c.pages) << c.from << ".." << c.to << " in " << c.min << ".." << c.max;
    }
}

// Word 0 asks for landscape and word 1 for portrait. A switch is needed only when that differs
// from the current setting; other words, such as 2 or 7, accept whatever is set.
TEST(OrientationSwitch, OnlyWordsZeroAndOneSwitchAgainstTheSetting)
{
    EXPECT_TRUE(klr::NeedsOrientationSwitch(DMORIENT_PORTRAIT, 0));
    EXPECT_FALSE(klr::NeedsOrientationSwitch(DMORIENT_PORTRAIT, 1));
    EXPECT_TRUE(klr::NeedsOrientationSwitch(DMORIENT_LANDSCAPE, 1));
    EXPECT_FALSE(klr::NeedsOrientationSwitch(DMORIENT_LANDSCAPE, 0));
    EXPECT_FALSE(klr::NeedsOrientationSwitch(DMORIENT_PORTRAIT, 2));
    EXPECT_FALSE(klr::NeedsOrientationSwitch(DMORIENT_LANDSCAPE, 7));
    EXPECT_EQ(klr::OrientationForWord(0), DMORIENT_LANDSCAPE);
    EXPECT_EQ(klr::OrientationForWord(1), DMORIENT_PORTRAIT);
}

// start is the orientation the printer has before the first page. bSwitch is false for printing
// that must keep one orientation throughout.
struct JobCase {
    const char* name;
    std::vector<int> words;
    UINT from, to;
    int start;
    bool bSwitch;
    std::vector<klr::PrintJobPlan> jobs;
};

class PlanPrintJobsTest : public ::testing::TestWithParam<JobCase> { };

TEST_P(PlanPrintJobsTest, OneJobPerRunOfEqualOrientation)
{
    const JobCase& c = GetParam();
    // The upper bound is the number of words, so a to of 0xFFFF means up to the last page. With no
    // words the bound is 0 and the range is empty.
    klr::PrintRange range = klr::MakePrintRange(c.from, c.to, 1, static_cast<UINT>(c.words.size()));
    EXPECT_EQ(klr::PlanPrintJobs(c.words, range, c.start, c.bSwitch), c.jobs);
}

constexpr int P = DMORIENT_PORTRAIT, L = DMORIENT_LANDSCAPE;

// The plan opens with a job in the start orientation before it looks at a page. If page 1 needs
// the other one, that job is closed empty, as in {P, {}}, {L, {1, 2}}; a report without pages
// still gives one empty job. Callers must therefore cope with jobs that have no pages.
INSTANTIATE_TEST_SUITE_P(
    Table, PlanPrintJobsTest,
    ::testing::Values(
        JobCase {"all_portrait", {1, 1, 1}, 1, 0xFFFF, P, true, {{P, {1, 2, 3}}}},
        JobCase {"runs", {1, 1, 0, 0, 1}, 1, 0xFFFF, P, true, {{P, {1, 2}}, {L, {3, 4}}, {P, {5}}}},
        JobCase {
            "alternating_one_job_per_page", {1, 0, 1, 0}, 1, 0xFFFF, P, true, {{P, {1}}, {L, {2}}, {P, {3}}, {L, {4}}}},
        JobCase {"first_page_other_orientation_gives_empty_job",
                 {0, 0, 1},
                 1,
                 0xFFFF,
                 P,
                 true,
                 {{P, {}}, {L, {1, 2}}, {P, {3}}}},
        JobCase {"landscape_start", {0, 1}, 1, 0xFFFF, L, true, {{L, {1}}, {P, {2}}}},
        JobCase {"backwards", {1, 0, 0}, 3, 1, P, true, {{P, {}}, {L, {3, 2}}, {P, {1}}}},
        JobCase {"other_words_keep_the_job", {1, 3, 0}, 1, 0xFFFF, P, true, {{P, {1, 2}}, {L, {3}}}},
        JobCase {"two_pages_never_switch", {1, 0, 1}, 1, 0xFFFF, L, false, {{L, {1, 2, 3}}}},
        JobCase {"no_pages", {}, 1, 0xFFFF, P, true, {{P, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairSheets, StackedLayoutNeverPutsTwoPortraitPagesOnOneSheet)
{
    // A portrait sheet holds two landscape pages one above the other; a
    // portrait page needs the whole sheet.
    EXPECT_EQ(klr::PairSheets({1, 1, 0, 0, 0, 1}, true),
              (std::vector<SheetEntry> {{1, 1, 0}, {1, 2, 0}, {0, 3, 4}, {0, 5, 0}, {1, 6, 0}}));
    // Landscape pages still pair when stacked, while the portrait pages of the next check do not;
    // only the flag separates that check from the last one.
    EXPECT_EQ(klr::PairSheets({0, 0, 0, 0}, true), (std::vector<SheetEntry> {{0, 1, 2}, {0, 3, 4}}));
    EXPECT_EQ(klr::PairSheets({1, 1}, true), (std::vector<SheetEntry> {{1, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(klr::PairSheets({1, 1}, false), (std::vector<SheetEntry> {{1, 1, 2}}));
}

TEST(PageList, ReadsSpansAndSinglePagesAndRefusesAnythingElse)
{
    using List = std::vector<std::pair<UINT, UINT>>;
    // The spans keep the order they were written in, so "3,1" is not sorted. An open span such as
    // "5-" ends at the largest UINT, because the parser does not know the page count;
    // PrintSequence clamps it later.
    const std::pair<const char*, List> good[] = {
        {"1-3,7", {{1, 3}, {7, 7}}}, {" 2 - 4 , 9 ", {{2, 4}, {9, 9}}}, {"5-", {{5, 0xFFFFFFFFu}}}, {"4", {{4, 4}}},
        {"3,1", {{3, 3}, {1, 1}}},
    };
    for (const auto& [text, list] : good) {
        List out;
        EXPECT_TRUE(klr::ParsePageList(text, out)) << text;
        EXPECT_EQ(out, list) << text;
    }
    // A span may not run backwards here: "3-1" is refused, unlike a print range whose from is
    // above its to.
    for (const char* text : {"", "0", "3-1", "a", "1,,2", "1-2-3", "-4", "2,"}) {
        // The list starts with an entry so that the test can tell a cleared result from one that
        // was left untouched.
        List out {{1, 1}};
        EXPECT_FALSE(klr::ParsePageList(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

struct SequenceCase {
    const char* name;
    UINT from, to;
    klr::PrintChoices choices;
    std::vector<UINT> pages;
};

class PrintSequenceTest : public ::testing::TestWithParam<SequenceCase> { };

TEST_P(PrintSequenceTest, PageListThenPageSetThenOrder)
{
    const SequenceCase& c = GetParam();
    // The report has eight pages in each case of the table, which is where results such as {7, 8}
    // for an open span from 7 end.
    const klr::PrintRange range = klr::MakePrintRange(c.from, c.to, 1, 8);
    EXPECT_EQ(klr::PrintSequence(range, c.choices, 1, 8), c.pages);
}

klr::PrintChoices Choices(std::vector<std::pair<UINT, UINT>> list, klr::PageSet set = klr::PageSet::All,
                          bool bReverse = false)
{
    klr::PrintChoices c;
    c.pageList = std::move(list);
    c.pageSet = set;
    c.bReverse = bReverse;
    return c;
}

// Odd and even go by page number, not by position in the list: span 2 to 5 gives 2, 3, 4, 5, of
// which 3 and 5 are odd. Spans are cut to the report, so 6 to 12 leaves 6, 7, 8 and 20 to 30
// leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintSequenceTest,
    ::testing::Values(SequenceCase {"range", 2, 4, {}, {2, 3, 4}},
                      SequenceCase {"list_prints_only_its_pages", 1, 0xFFFF, Choices({{1, 3}, {7, 7}}), {1, 2, 3, 7}},
                      SequenceCase {"list_clamped_to_the_report", 1, 0xFFFF, Choices({{6, 12}, {20, 30}}), {6, 7, 8}},
                      SequenceCase {"open_span_to_the_end", 1, 0xFFFF, Choices({{7, 0xFFFFFFFFu}}), {7, 8}},
                      SequenceCase {"odd", 1, 0xFFFF, Choices({}, klr::PageSet::Odd), {1, 3, 5, 7}},
                      SequenceCase {"even_reversed", 1, 0xFFFF, Choices({}, klr::PageSet::Even, true), {8, 6, 4, 2}},
                      SequenceCase {"odd_of_a_list", 1, 0xFFFF, Choices({{2, 5}}, klr::PageSet::Odd), {3, 5}},
                      SequenceCase {"reverse_of_a_range", 3, 5, Choices({}, klr::PageSet::All, true), {5, 4, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintSequence, PageChoicesApplyAcrossTheOrientationJobs)
{
    // Even pages in reverse order of a report whose orientation changes:
    // the printer is switched as the sequence needs it.
    const std::vector<int> words = {1, 1, 0, 0, 1, 0};
    // The even pages backwards are 6, 4, 2 with words 0, 0, 1. Printing starts in portrait, so the
    // first job is empty, pages 6 and 4 go to a landscape job and page 2 to a portrait one.
    const std::vector<UINT> seq =
        klr::PrintSequence(klr::MakePrintRange(1, 0xFFFF, 1, 6), Choices({}, klr::PageSet::Even, true), 1, 6);
    EXPECT_EQ(klr::PlanPrintJobs(words, seq, P, true),
              (std::vector<klr::PrintJobPlan> {{P, {}}, {L, {6, 4}}, {P, {2}}}));
}

TEST(WithCopies, CollatedRepeatsTheSequenceUncollatedEachPage)
{
    EXPECT_EQ(klr::WithCopies({1, 2, 3}, 2, true), (std::vector<UINT> {1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(klr::WithCopies({1, 2, 3}, 2, false), (std::vector<UINT> {1, 1, 2, 2, 3, 3}));
    // Zero copies count as one, so the sequence comes back unchanged.
    EXPECT_EQ(klr::WithCopies({4, 1}, 0, true), (std::vector<UINT> {4, 1}));
    EXPECT_TRUE(klr::WithCopies({}, 3, true).empty());
}

// The arguments are the extent, the printable size and the margin on one side. The physical size
// is the printable size plus both margins, and the extent is scaled by printable over physical;
// the sign is kept.
TEST(FitExtent, ShrinksThePhysicalPageIntoThePrintableArea)
{
    // 4800 device units of a 4800-pixel sheet with 100-pixel margins on a
    // printable width of 4600: 4800 / 4800 * 4600.
    EXPECT_EQ(klr::FitExtent(4800, 4600, 100), 4600);
    EXPECT_EQ(klr::FitExtent(-7000, 6800, 100), -6800);
    EXPECT_EQ(klr::FitExtent(1000, 0, 0), 1000); // no size: unchanged
    EXPECT_EQ(klr::FitExtent(1000, 3, 1), 600); // 1000 / 5 * 3
    // 999 / 5 * 3 is 599.4. Dividing in whole numbers first would give 199 * 3 = 597, so the
    // fraction has to survive until the end.
    EXPECT_EQ(klr::FitExtent(999, 3, 1), 599); // truncated
}

TEST(RoundExtentTo15, RoundsTowardsZero)
{
    EXPECT_EQ(klr::RoundExtentTo15(44), 30);
    EXPECT_EQ(klr::RoundExtentTo15(45), 45);
    // Rounding down instead of towards zero would give -45 here.
    EXPECT_EQ(klr::RoundExtentTo15(-44), -30);
    EXPECT_EQ(klr::RoundExtentTo15(14), 0);
    EXPECT_EQ(klr::RoundExtentTo15(0), 0);
}

TEST(ScaleExtent, ScalesByPageWidthOverHeight)
{
    EXPECT_EQ(klr::ScaleExtent(16838, 11906, 16838), 11906);
    EXPECT_EQ(klr::ScaleExtent(-100, 1, 3), -33);
    // A height of 0 cannot divide, so the extent is returned unchanged.
    EXPECT_EQ(klr::ScaleExtent(100, 5, 0), 100);
}

TEST(SheetFrame, FramesEachLayout)
{
    // The inset m is the width divided by 700 in whole numbers: 1400 / 700 = 2, while 699 / 700 =
    // 0.
    const int W = 1400, H = 2000; // m = 2
    using F = klr::SheetFrame;
    auto same = [](const F& a, const F& b) { return a.rects == b.rects && a.lines == b.lines; };
    // Stacked pages get a frame inset on all four sides and a dividing line at half the height,
    // 2000 / 2 = 1000.
    EXPECT_TRUE(same(klr::MakeSheetFrame(W, H, true, {1, 1, 2}), F {{{2, 2, 1398, 1998}}, {{2, 1000, 1398, 1000}}}));
    // A lone landscape page is framed in the upper half only and needs no dividing line.
    EXPECT_TRUE(same(klr::MakeSheetFrame(W, H, true, {0, 3, 0}), F {{{2, 2, 1398, 1000}}, {}}));
    EXPECT_TRUE(same(klr::MakeSheetFrame(W, H, true, {1, 3, 0}), F {}));
    // Side by side the inset applies only left and right; the frame runs the full height, and the
    // line stands at half the width.
    EXPECT_TRUE(same(klr::MakeSheetFrame(W, H, false, {1, 1, 2}), F {{{2, 0, 1398, 2000}}, {{700, 0, 700, 2000}}}));
    EXPECT_TRUE(same(klr::MakeSheetFrame(W, H, false, {1, 5, 0}), F {{{2, 0, 700, 2000}}, {}}));
    // A printable width below 700 pixels: no inset.
    EXPECT_TRUE(same(klr::MakeSheetFrame(699, 1000, false, {1, 5, 0}), F {{{0, 0, 349, 1000}}, {}}));
}

} // namespace
