// The walk's own reading of text runs gives every field the layout uses
// exactly as CTextObj::Read does, on whole, cut and hostile records.
#include <gtest/gtest.h>

#include <vector>

#include "RecordBuilders.h"
#include "Repagination.h"
#include "TextObj.h"

namespace {

// Compares only what the layout reads, so the text itself is left out. The operation counts use
// ASSERT because the loop after them indexes both arrays by that count; a failure there leaves
// this helper, but the calling test goes on.
void ExpectSameLayoutFields(const CTextObj& a, const CTextObj& b, const std::string& what)
{
    EXPECT_EQ(a.m_nFontId, b.m_nFontId) << what;
    EXPECT_EQ(a.m_rect.left, b.m_rect.left) << what;
    EXPECT_EQ(a.m_rect.top, b.m_rect.top) << what;
    EXPECT_EQ(a.m_rect.right, b.m_rect.right) << what;
    EXPECT_EQ(a.m_rect.bottom, b.m_rect.bottom) << what;
    EXPECT_EQ(a.m_nRunId, b.m_nRunId) << what;
    // The two arrays must list the flags in the same order, since a failure names only the index:
    // "flag 3" is m_bBlockStart. A flag added here also needs the loop bound of 11 raised.
    const int fa[] = {a.m_bWithObservation,   a.m_bWithoutObservation,    a.m_bNotPresented,      a.m_bBlockStart,
                      a.m_bActionFrame,       a.m_bWithMeasure,           a.m_bWithInfraction,    a.m_bRegularControl,
                      a.m_bNonRegularControl, a.m_bOfficialOrNotApplying, a.m_bOnExtractFirstPage};
    const int fb[] = {b.m_bWithObservation,   b.m_bWithoutObservation,    b.m_bNotPresented,      b.m_bBlockStart,
                      b.m_bActionFrame,       b.m_bWithMeasure,           b.m_bWithInfraction,    b.m_bRegularControl,
                      b.m_bNonRegularControl, b.m_bOfficialOrNotApplying, b.m_bOnExtractFirstPage};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(fa[i], fb[i]) << what << " flag " << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.m_nLevelValue[i], b.m_nLevelValue[i]) << what << " level " << i;
    ASSERT_EQ(a.m_nOperationCount, b.m_nOperationCount) << what;
    for (int i = 0; i < a.m_nOperationCount; ++i)
        EXPECT_EQ(a.m_pOperations[i], b.m_pOperations[i]) << what;
    EXPECT_EQ(a.m_nLayoutCode, b.m_nLayoutCode) << what;
}

TEST(ReadRunForLayout, AgreesWithTheRunParser)
{
    // The order of the runs matters, because both objects are reused: noLayout must come after
    // full, so that there is a layout code of -3 to keep.
    std::vector<klrtest::TextRunRecord> runs;
    klrtest::TextRunRecord plain;
    plain.text = "Texte";
    plain.levels = {1, 10, 100};
    plain.flags = 0x02 | 0x08;
    runs.push_back(plain);
    klrtest::TextRunRecord full = plain;
    full.tabs = {300, 50, 200};
    full.extension = 0x01 | 0x10 | 0x80;
    full.operations = {1, 12, 5};
    full.layoutCode = -3;
    full.flags = 0x1F;
    runs.push_back(full);
    klrtest::TextRunRecord noLayout = plain; // keeps the previous layout code
    noLayout.extension = 0x02;
    runs.push_back(noLayout);
    klrtest::TextRunRecord many = full;
    // Eight levels are more than the six values compared, so both readers must treat the surplus
    // alike and still find the fields behind it.
    many.levels = {1, 2, 3, 4, 5, 6, 7, 8};
    runs.push_back(many);
    klrtest::TextRunRecord lying = full; // counts beyond the payload
    lying.textLengthOverride = 4000;
    runs.push_back(lying);
    klrtest::TextRunRecord lyingLevels = full;
    lyingLevels.levelCountOverride = 900;
    runs.push_back(lyingLevels);

    // One pair of objects serves all the reads, so whatever a cut record leaves from the read
    // before it has to match too.
    CTextObj a, b;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // Cutting at each length from 0 upwards ends the record inside every field in turn, so
        // each length check of both readers is met.
        const klrtest::Bytes payload = runs[r].Payload();
        // Every cut of the payload, the whole one last.
        for (std::size_t len = 0; len <= payload.size(); ++len) {
            const short ra = a.Read(payload.data(), static_cast<WORD>(len));
            const short rb = klr::ReadRunForLayout(b, payload.data(), static_cast<WORD>(len));
            EXPECT_EQ(ra, rb);
            ExpectSameLayoutFields(a, b, "run " + std::to_string(r) + " cut at " + std::to_string(len));
        }
    }
    // A null payload returns 0 even with a length of 30, and the level value is 0 in spite of the
    // earlier reads.
    EXPECT_EQ(klr::ReadRunForLayout(b, nullptr, 30), 0);
    EXPECT_EQ(b.m_nLevelValue[0], 0);
}

} // namespace
