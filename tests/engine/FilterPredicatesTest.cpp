// Object predicates of the three filter generations and the level match.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "FilterPredicates.h"
#include "FilterState.h"

namespace {

using Levels = std::array<int, 6>;

// Both paths have six places, and a zero stands for no value at that place. The name is printed
// when a row fails, so it should say which rule the row proves.
struct LevelCase {
    const char* name;
    Levels object;
    Levels filter;
    bool matched;
};

// The number of values compared is the smaller of the two depths, so a short path matches a longer
// one that begins with it. A depth of zero on either side never matches, even when both sides are
// empty.
TEST(LevelMatch, DepthsChooseHowManyValuesAreCompared)
{
    // Traced example: {7, 13, 5} has depth 3 and {7, 12} has depth 2, so two values are compared,
    // and 13 against 12 fails. {7, 12} against {7} compares one value and matches.
    const LevelCase cases[] = {
        {"object deeper than filter", {7, 12, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0}, true},
        {"filter deeper than object", {7, 0, 0, 0, 0, 0}, {7, 12, 0, 0, 0, 0}, true},
        {"first value differs", {8, 12, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0}, false},
        {"object without levels", {0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0}, false},
        {"both empty", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false},
        {"filter empty, object deep", {7, 12, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false},
        {"gap in the path counts to the last value", {7, 0, 3, 0, 0, 0}, {7, 0, 3, 0, 0, 0}, true},
        {"level 6 only", {0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 9}, true},
        {"level 6 only, other value", {0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 8}, false},
        {"second value compared at depth 2", {7, 13, 5, 0, 0, 0}, {7, 12, 0, 0, 0, 0}, false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, so one run shows
    // which rules broke.
    for (const auto& c : cases)
        EXPECT_EQ(klr::LevelsMatch(c.object.data(), c.filter.data()), c.matched) << c.name;
    // Depth is the place of the last non-zero value, not the count of non-zero values: {0, 0, 4}
    // holds one value but has depth 3. The temporary array lives until the call has returned, so
    // its pointer is valid throughout.
    EXPECT_EQ(klr::LevelDepth(Levels {0, 0, 4, 0, 0, 0}.data()), 3);
    EXPECT_EQ(klr::LevelDepth(Levels {}.data()), 0);
    // A missing path counts as no match; the function has to test the pointer before it looks at
    // any value.
    EXPECT_FALSE(klr::LevelsMatch(nullptr, Levels {7}.data()));
}

// Tech 10 and 35.
struct Case10 {
    const char* name;
    // The flags are independent. With all three at 0 no state is asked for, and the levels alone
    // decide.
    int wo, woo, np; // filter states
    Levels levels; // filter levels
    // An object marked as an action frame is normally hidden while this is 0, even if its states
    // and levels fit. The extract's first page is the exception.
    int actionFrame; // display action frames
    // Pairs with oext: the page's flag and the object's flag must both be set for an object to be
    // shown regardless of levels.
    int extract; // page is an extract's first page
    int owo, owoo, onp; // object states
    Levels objLevels;
    int oaf, oext;
    bool shown;
};

// A selected level and a selected state must both hold. An action frame is judged more strictly:
// its states have to equal the filter's, so with the display on, a filter of 1, 0, 0 rejects a
// frame holding 1, 1, 0.
TEST(MatchFilter10, Table)
{
    const Levels none {};
    const Levels l7 {7, 0, 0, 0, 0, 0};
    const Levels l7_12 {7, 12, 0, 0, 0, 0};
    // Rows that differ in one input are kept next to each other. The two extract first-page rows
    // share an object with level 9 under a filter for level 7; only the page flag changes, and
    // with it the result from shown to hidden.
    const Case10 cases[] = {
        {"level 1 only, deeper object shown", 0, 0, 0, l7, 0, 0, 0, 0, 0, l7_12, 0, 0, true},
        {"level 1 and 2, shallower object shown", 0, 0, 0, l7_12, 0, 0, 0, 0, 0, l7, 0, 0, true},
        {"object without levels hidden under a level", 0, 0, 0, l7, 0, 0, 1, 0, 0, none, 0, 0, false},
        {"with observation, no level: object with it shown", 1, 0, 0, none, 0, 0, 1, 0, 0, l7, 0, 0, true},
        {"with observation, no level: object without it hidden", 1, 0, 0, none, 0, 0, 0, 1, 0, l7, 0, 0, false},
        {"level matched, state selected and held", 1, 0, 0, l7, 0, 0, 1, 0, 0, l7, 0, 0, true},
        {"level matched, state selected not held", 1, 0, 0, l7, 0, 0, 0, 1, 0, l7, 0, 0, false},
        {"level not matched, state held", 1, 0, 0, l7, 0, 0, 1, 0, 0, Levels {8}, 0, 0, false},
        {"not presented selected", 0, 0, 1, none, 0, 0, 0, 0, 1, none, 0, 0, true},
        {"action frame, display off", 1, 0, 0, none, 0, 0, 1, 0, 0, l7, 1, 0, false},
        {"action frame, display on", 1, 0, 0, none, 1, 0, 1, 0, 0, l7, 1, 0, true},
        {"action frame, states differ", 1, 0, 0, none, 1, 0, 1, 1, 0, l7, 1, 0, false},
        {"action frame, extract flag differs", 0, 0, 0, l7, 1, 1, 0, 0, 0, l7, 1, 0, false},
        {"extract first-page object shown", 0, 0, 0, l7, 0, 1, 0, 0, 0, Levels {9}, 0, 1, true},
        {"extract first-page object outside extract", 0, 0, 0, l7, 0, 0, 0, 0, 0, Levels {9}, 0, 1, false},
        {"extract action frame shown without display", 0, 0, 0, l7, 0, 1, 0, 0, 0, none, 1, 1, true},
        {"nothing selected hides", 0, 0, 0, none, 0, 0, 1, 0, 0, l7, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(klr::MatchFilter10(c.wo, c.woo, c.np, c.levels.data(), c.actionFrame, c.extract, c.owo, c.owoo, c.onp,
                                     c.objLevels.data(), c.oaf, c.oext),
                  c.shown)
            << c.name;
    // A null filter path is not the same as six zeros. With zeros, the same state selection shows
    // an object that holds it; with null, the object is hidden.
    EXPECT_FALSE(klr::MatchFilter10(1, 0, 0, nullptr, 0, 0, 1, 0, 0, l7.data(), 0, 0));
    // Here null levels do no harm, because the page and object extract flags settle the result
    // without the filter's levels.
    EXPECT_TRUE(klr::MatchFilter10(0, 0, 0, nullptr, 0, 1, 0, 0, 0, l7.data(), 0, 1));
}

// The extract's first page needs page number 1, no state selected and something that picks an
// extract. What picks it differs: a level in tech 10, a level together with the official flag in
// tech 16, a level or an operation code in tech 20.
TEST(IsExtractFirstPage, EachGeneration)
{
    const Levels l7 {7};
    const Levels none {};
    EXPECT_TRUE(klr::IsExtractFirstPage10(0, 0, 0, l7.data(), 1));
    EXPECT_FALSE(klr::IsExtractFirstPage10(0, 0, 0, l7.data(), 2));
    EXPECT_FALSE(klr::IsExtractFirstPage10(1, 0, 0, l7.data(), 1));
    EXPECT_FALSE(klr::IsExtractFirstPage10(0, 0, 0, none.data(), 1));
    EXPECT_FALSE(klr::IsExtractFirstPage10(0, 0, 0, nullptr, 1));

    // The eighth argument is the official flag. The next line clears it alone and expects false,
    // so a level by itself is not enough in this generation.
    EXPECT_TRUE(klr::IsExtractFirstPage16(0, 0, 0, 0, 0, 0, 0, 1, l7.data(), 1));
    EXPECT_FALSE(klr::IsExtractFirstPage16(0, 0, 0, 0, 0, 0, 0, 0, l7.data(), 1));
    // Selecting a further state, here measure, ends the extract even with the official flag and a
    // level set.
    EXPECT_FALSE(klr::IsExtractFirstPage16(0, 0, 0, 1, 0, 0, 0, 1, l7.data(), 1));
    EXPECT_FALSE(klr::IsExtractFirstPage16(0, 0, 0, 0, 0, 0, 0, 1, none.data(), 1));
    EXPECT_FALSE(klr::IsExtractFirstPage16(0, 0, 0, 0, 0, 0, 0, 1, l7.data(), 2));

    EXPECT_TRUE(klr::IsExtractFirstPage20(0, 0, 0, 0, 0, 0, l7.data(), 0, 1));
    // Operation code 5 takes the place of the missing level; the next line drops the code as well
    // and expects false.
    EXPECT_TRUE(klr::IsExtractFirstPage20(0, 0, 0, 0, 0, 0, none.data(), 5, 1));
    EXPECT_FALSE(klr::IsExtractFirstPage20(0, 0, 0, 0, 0, 0, none.data(), 0, 1));
    EXPECT_FALSE(klr::IsExtractFirstPage20(0, 0, 0, 0, 0, 1, l7.data(), 0, 1));
    EXPECT_FALSE(klr::IsExtractFirstPage20(0, 0, 0, 0, 0, 0, l7.data(), 5, 2));
}

// Tech 16: filter wo woo np m i r nr off; object likewise plus extract flag.
struct Case16 {
    const char* name;
    // Filter and object use the same column order, so equal positions in the two arrays refer to
    // the same state.
    std::array<int, 8> filter;
    Levels levels;
    int extract;
    std::array<int, 8> object;
    int oext;
    Levels objLevels;
    int oaf;
    bool shown;
};

// Earlier conditions can hide an object before later states count. Regular rejects a non-regular
// object though it holds the selected observation and measure. Measure is required as well as an
// observation, whereas observation and infraction are alternatives: a filter for both shows an
// object with the infraction alone.
TEST(MatchFilter16, NineStepChain)
{
    const Levels none {};
    const Levels l7 {7};
    // The value stands in the sixth place with zeros before it, so the depth is 6 and all six
    // places are compared. That makes 9 against 8 a mismatch in the official rows.
    const Levels l6 {0, 0, 0, 0, 0, 9};
    using F = std::array<int, 8>;
    //                 wo woo np  m  i  r nr off
    const F official {0, 0, 0, 0, 0, 0, 0, 1};
    const F plain {};
    const Case16 cases[] = {
        {"official, no level: official object", official, none, 0, F {0, 0, 0, 0, 0, 0, 0, 1}, 0, l7, 0, true},
        {"official, no level: other object", official, none, 0, F {1, 0, 0, 0, 0, 0, 0, 0}, 0, l7, 0, false},
        {"official with level 6 value: official object of it", official, l6, 0, F {0, 0, 0, 0, 0, 0, 0, 1}, 0, l6, 0,
         true},
        {"official with level 6 value: other value", official, l6, 0, F {0, 0, 0, 0, 0, 0, 0, 1}, 0,
         Levels {0, 0, 0, 0, 0, 8}, 0, false},
        {"level alone, matched", plain, l7, 0, F {}, 0, Levels {7, 3}, 0, true},
        {"level alone, not matched", plain, l7, 0, F {}, 0, Levels {8}, 0, false},
        {"non-regular alone hides a matched object without it", F {0, 0, 0, 0, 0, 0, 1, 0}, l7, 0, F {}, 0, l7, 0,
         false},
        {"non-regular alone shows a non-regular object", F {0, 0, 0, 0, 0, 0, 1, 0}, l7, 0, F {0, 0, 0, 0, 0, 0, 1, 0},
         0, l7, 0, true},
        {"regular: non-regular object hidden whatever its states", F {1, 0, 0, 1, 0, 1, 0, 0}, none, 0,
         F {1, 0, 0, 1, 1, 0, 1, 0}, 0, l7, 0, false},
        {"regular alone: regular object shown", F {0, 0, 0, 0, 0, 1, 0, 0}, none, 0, F {0, 0, 0, 0, 0, 1, 0, 0}, 0, l7,
         0, true},
        {"measure: object without measure hidden", F {0, 0, 0, 1, 0, 0, 0, 0}, none, 0, F {1, 0, 0, 0, 0, 0, 0, 0}, 0,
         l7, 0, false},
        {"measure alone: object with measure shown", F {0, 0, 0, 1, 0, 0, 0, 0}, none, 0, F {0, 0, 0, 1, 0, 0, 0, 0}, 0,
         l7, 0, true},
        {"measure and observation: needs the observation", F {1, 0, 0, 1, 0, 0, 0, 0}, none, 0,
         F {0, 1, 0, 1, 0, 0, 0, 0}, 0, l7, 0, false},
        {"measure and infraction: infraction held", F {0, 0, 0, 1, 1, 0, 0, 0}, none, 0, F {0, 0, 0, 1, 1, 0, 0, 0}, 0,
         l7, 0, true},
        {"observation with infraction: infraction counts", F {1, 0, 0, 0, 1, 0, 0, 0}, none, 0,
         F {0, 0, 0, 0, 1, 0, 0, 0}, 0, l7, 0, true},
        {"observation: neither held", F {1, 0, 0, 0, 0, 0, 0, 0}, none, 0, F {0, 1, 0, 0, 0, 0, 0, 0}, 0, l7, 0, false},
        {"infraction alone", F {0, 0, 0, 0, 1, 0, 0, 0}, none, 0, F {0, 0, 0, 0, 1, 0, 0, 0}, 0, l7, 0, true},
        {"infraction alone, object without", F {0, 0, 0, 0, 1, 0, 0, 0}, none, 0, F {}, 0, l7, 0, false},
        {"action frame, states equal", F {1, 0, 0, 0, 0, 0, 0, 0}, none, 0, F {1, 0, 0, 0, 0, 0, 0, 0}, 0, l7, 1, true},
        {"action frame, states differ", F {1, 0, 0, 0, 0, 0, 0, 0}, none, 0, F {1, 1, 0, 0, 0, 0, 0, 0}, 0, l7, 1,
         false},
        {"extract action frame shown at once", F {1, 0, 0, 0, 0, 0, 0, 0}, none, 1, F {0, 1, 0, 0, 0, 0, 0, 0}, 1, l7,
         1, true},
    };
    for (const auto& c : cases) {
        const auto& f = c.filter;
        const auto& o = c.object;
        // The arguments are nearly all plain integers, so a swapped pair would compile silently.
        // The order is the filter's eight states, page extract flag and levels, then the object's
        // eight states, extract flag, levels and action frame flag.
        EXPECT_EQ(klr::MatchFilter16(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], c.extract, c.levels.data(), o[0],
                                     o[1], o[2], o[3], o[4], o[5], o[6], o[7], c.oext, c.objLevels.data(), c.oaf),
                  c.shown)
            << c.name;
    }
    // Official report without a level needs no level arrays at all.
    EXPECT_TRUE(klr::MatchFilter16(0, 0, 0, 0, 0, 0, 0, 1, 0, Levels {}.data(), 0, 0, 0, 0, 0, 0, 0, 1, 0, nullptr, 0));
    // The object holds the selected observation and has level 7, yet the missing filter path hides
    // it.
    EXPECT_FALSE(klr::MatchFilter16(1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 1, 0, 0, 0, 0, 0, 0, 0, 0, l7.data(), 0));
}

// Tech 20: filter wo woo np m i na; object likewise.
struct Case20 {
    const char* name;
    std::array<int, 6> filter;
    int actionFrame;
    Levels levels;
    // Zero means that no operation is asked for; any other value must be among the object's codes.
    short operation;
    int extract;
    std::array<int, 6> object;
    Levels objLevels;
    // An object may hold several codes, and one equal code is enough: {3, 5} satisfies operation
    // 5, {3, 4} does not.
    std::vector<short> ops;
    int oaf, oext;
    bool shown;
};

// Measure and not applying are alternatives here, so either one shows the object. A level that
// does not match hides it even if it holds a state.
TEST(MatchFilter20, OperationCodesStatesAndFrames)
{
    const Levels none {};
    const Levels l7 {7};
    using F = std::array<int, 6>;
    // The first and last rows both ask for operation 5 of an object without codes. The last is
    // shown because the page and object extract flags are both set, which has to be decided before
    // the codes are looked at.
    const Case20 cases[] = {
        {"operation 5, object without codes", F {}, 0, none, 5, 0, F {}, l7, {}, 0, 0, false},
        {"operation 5, object holds it", F {}, 0, none, 5, 0, F {}, l7, {3, 5}, 0, 0, true},
        {"operation 5, object holds others", F {}, 0, none, 5, 0, F {}, l7, {3, 4}, 0, 0, false},
        {"measure or not applying: measure",
         F {0, 0, 0, 1, 0, 1},
         0,
         none,
         0,
         0,
         F {0, 0, 0, 1, 0, 0},
         l7,
         {},
         0,
         0,
         true},
        {"measure or not applying: not applying",
         F {0, 0, 0, 1, 0, 1},
         0,
         none,
         0,
         0,
         F {0, 0, 0, 0, 0, 1},
         l7,
         {},
         0,
         0,
         true},
        {"measure or not applying: neither",
         F {0, 0, 0, 1, 0, 1},
         0,
         none,
         0,
         0,
         F {1, 0, 0, 0, 1, 0},
         l7,
         {},
         0,
         0,
         false},
        {"level, matched, no state", F {}, 0, l7, 0, 0, F {}, Levels {7, 2}, {}, 0, 0, true},
        {"level, not matched", F {}, 0, l7, 0, 0, F {1}, Levels {8}, {}, 0, 0, false},
        {"action frame, display off", F {1}, 0, none, 0, 0, F {1}, l7, {}, 1, 0, false},
        {"action frame, display on", F {1}, 1, none, 0, 0, F {1}, l7, {}, 1, 0, true},
        {"extract first-page object shown before the operation", F {}, 0, none, 5, 1, F {}, l7, {}, 0, 1, true},
    };
    for (const auto& c : cases) {
        const auto& f = c.filter;
        const auto& o = c.object;
        // An object without codes is passed as count 0 with a null pointer, so the function must
        // go by the count and not read the array.
        EXPECT_EQ(klr::MatchFilter20(f[0], f[1], f[2], f[3], f[4], f[5], c.actionFrame, c.levels.data(), c.operation,
                                     c.extract, o[0], o[1], o[2], o[3], o[4], o[5], c.objLevels.data(),
                                     static_cast<int>(c.ops.size()), c.ops.empty() ? nullptr : c.ops.data(), c.oaf,
                                     c.oext),
                  c.shown)
            << c.name;
    }
    // Unlike tech 10, where the matching extract flags win over a null filter path, tech 20
    // refuses null levels even with both extract flags set.
    EXPECT_FALSE(klr::MatchFilter20(0, 0, 0, 0, 0, 0, 0, nullptr, 0, 1, 0, 0, 0, 0, 0, 0, l7.data(), 0, nullptr, 0, 1));
}

TEST(FilterState, ActiveFlagsPerGeneration)
{
    // A default state must be inactive in all three generations; the checks below rely on it as
    // their starting point.
    klr::FilterState f;
    EXPECT_FALSE(f.IsActive10());
    EXPECT_FALSE(f.IsActive16());
    EXPECT_FALSE(f.IsActive20());
    f.m_bActionFrame = 1;
    f.m_nSectionLevel = 0;
    EXPECT_FALSE(f.IsActive10()) << "action frame and section level are no filter";
    EXPECT_FALSE(f.IsActive20());
    // The action frame and section level set above stay set, so the change in tech 16 comes from
    // this flag alone. Tech 10 and tech 20 ignore it.
    f.m_bOfficialReport = 1;
    EXPECT_FALSE(f.IsActive10());
    EXPECT_TRUE(f.IsActive16());
    EXPECT_FALSE(f.IsActive20());
    // Without this reset the official flag would still be set and the tech 16 check below would
    // find an active filter.
    f = {};
    f.m_nOperationType = 3;
    EXPECT_TRUE(f.IsActive20());
    EXPECT_FALSE(f.IsActive16());
    f = {};
    // Sets just the last of the six places, so a check that stopped at the first level or at the
    // first zero would miss it.
    f.m_nLevelFilter[5] = 2;
    EXPECT_TRUE(f.IsActive10() && f.IsActive16() && f.IsActive20());
}

} // namespace

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "RecordBuilders.h"

namespace {

// One stored run is parsed once and then judged by the object classes of all three generations,
// which proves that the flags and levels read from the record reach the predicates. A border goes
// through tech 16 in the same way.
TEST(ObjectPredicates, JudgeParsedRunsAndBordersAndRefuseMissingLevels)
{
    klrtest::TextRunRecord rec;
    rec.flags = 0x02; // with observation
    rec.levels = {7, 12};
    // Bit 0x10 has two meanings, so the same run passes as official in the tech 16 checks and as
    // not applying in the tech 20 checks.
    rec.extension = 0x01 | 0x10; // with measure; official (tech 16) or not applying (tech 20)
    rec.operations = {5};
    const klrtest::Bytes payload = rec.Payload();
    CTextObj run;
    // ASSERT, because the checks below mean nothing if the run could not be read.
    ASSERT_NE(run.Read(payload.data(), static_cast<WORD>(payload.size())), 0);
    const int level7[6] = {7, 0, 0, 0, 0, 0};
    const int level8[6] = {8, 0, 0, 0, 0, 0};

    // The run's levels are {7, 12} and the filter's depth is 1, so only the 7 is compared; the
    // next line asks for 8 and fails.
    EXPECT_TRUE(CKlRepObj::MatchTextFilter(1, 0, 0, level7, 0, 0, &run));
    EXPECT_FALSE(CKlRepObj::MatchTextFilter(1, 0, 0, level8, 0, 0, &run));
    EXPECT_FALSE(CKlRepObj::MatchTextFilter(1, 0, 0, nullptr, 0, 0, &run));
    EXPECT_TRUE(CKlRepObj::IsExtractFirstPage(0, 0, 0, level7, 1));

    EXPECT_TRUE(CKlRepObj16::MatchTextFilter(0, 0, 0, 0, 0, 0, 0, 1, 0, level7, &run)) << "official";
    // The official flag still fits, but null levels refuse the run.
    EXPECT_FALSE(CKlRepObj16::MatchTextFilter(0, 0, 0, 0, 0, 0, 0, 1, 0, nullptr, &run));

    klrtest::BorderRecord brec;
    brec.flags = 0x02;
    brec.levels = {7};
    const klrtest::Bytes bpayload = brec.Payload();
    CBorderObj border;
    ASSERT_NE(border.Parse(bpayload.data(), static_cast<WORD>(bpayload.size())), 0);
    EXPECT_TRUE(CKlRepObj16::MatchBorderFilter(1, 0, 0, 0, 0, 0, 0, 0, 0, level7, &border));
    // The border's flags hold the with-observation state, so asking for the second state instead
    // must hide it although level 7 matches.
    EXPECT_FALSE(CKlRepObj16::MatchBorderFilter(0, 1, 0, 0, 0, 0, 0, 0, 0, level7, &border));
    EXPECT_FALSE(CKlRepObj16::MatchBorderFilter(1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, &border));

    // Six zeros mean that no level is selected while still giving a valid pointer; null would be
    // refused, as the third check below shows.
    const int none[6] = {};
    EXPECT_TRUE(CKlRepObj20::MatchTextFilter(0, 0, 0, 0, 0, 1, 0, none, 5, 0, &run)) << "not applying, op 5";
    // With no state selected the operation decides alone: the run holds code 5, not 6.
    EXPECT_FALSE(CKlRepObj20::MatchTextFilter(0, 0, 0, 0, 0, 0, 0, none, 6, 0, &run));
    EXPECT_FALSE(CKlRepObj20::MatchTextFilter(0, 0, 0, 0, 0, 1, 0, nullptr, 0, 0, &run));
    EXPECT_TRUE(CKlRepObj20::IsExtractFirstPage(0, 0, 0, 0, 0, 0, none, 5, 1));
}

} // namespace
