// The two reports of an independent writer load with every fact listed
// beside them, and the body window finds their words on their pages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "ReportWriter.h"
#include "SecurityObj.h"

namespace {

struct Word {
    const char* text;
    int page, runId, position;
};

// The offsets count from the start of the file. orientations holds one digit for each page in page
// order, and operations lists the codes in the order the loaded map yields them.
struct Sample {
    const char* file;
    WORD generation, language;
    int headerLength;
    const char* title;
    std::array<const char*, 6> levelNames;
    int body, levelsStart, levelsEnd, headerBlockStart, headerBlockEnd, operationsStart, operationsEnd;
    const char* orientations;
    int levelValues;
    std::vector<WORD> operations;
    std::vector<Word> words;
};

// Accented letters are single bytes written as hex escapes. The French title is split after \xE9
// because a hex escape takes in every hex digit that follows, and the "c" of the next letters
// would become part of it. The report without operations has 0 for both their start and end.
const Sample kSamples[] = {
    {"t10_report.KLR",
     1,
     1,
     140,
     "Rapport de contr\xF4le des installations de s\xE9"
     "curit\xE9",
     {"R\xE9gion", "Site", "B\xE2timent", "\xC9tage", "", ""},
     1859,
     528,
     1346,
     1346,
     1859,
     0,
     0,
     "11101101",
     30,
     {},
     {{"XQ1001Z", 1, 8, 25}, {"XQ1002Z", 2, 75, 22}, {"XQ1003Z", 4, 191, 16}}},
    {"t20_report.KLR",
     3,
     3,
     157,
     "Inspection report of the safety installations",
     {"Region", "Site", "Building", "Floor", "Room", "Equipment"},
     2318,
     545,
     1650,
     1650,
     2198,
     2198,
     2318,
     "11110011",
     35,
     {1, 2, 3, 4, 12},
     {{"XQ2001Z", 1, 8, 25}, {"XQ2002Z", 2, 73, 9}, {"XQ2003Z", 5, 252, 10}}},
};

std::string SamplePath(const char* file)
{
    return std::string(KLR_SAMPLES_DIR) + "/" + file;
}

struct Hit {
    int page, runId, position;
};

// Walks every page's records through the body window, as the page walkers
// do, and finds the first text run holding word.
std::optional<Hit> FindWord(CKlRepObj& rep, const std::string& word)
{
    // Page numbers may have gaps, so an absent page is skipped and does not end the search.
    for (int n = 1; n <= rep.m_pPages->m_nMaxPage; ++n) {
        const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        if (!page)
            continue;
        int off = page->m_nStart;
        while (off < page->m_nEnd) {
            // Only part of the body is in memory. The 3-byte head must be inside the window before
            // the length can be read, so the window is moved to off when needed. If the head is
            // still missing after that, it lies beyond what can be loaded and the search gives up.
            if (!rep.WindowHolds(off, 3))
                rep.LoadBodyWindowAt(off);
            if (!rep.WindowHolds(off, 3))
                return std::nullopt;
            klr::ByteSpan w(rep.BodyWindow().Data(), rep.BodyWindow().WindowSize());
            // off counts in body offsets, pos within the window; the window's base is the
            // difference.
            int pos = off - rep.BodyWindow().Base();
            const int length = w.I16(pos + 1);
            // A negative length would stop the walk from moving on: with -3 the step 3 + length is
            // 0 and the loop would not end. The rest of the page is left and the next page tried.
            if (length < 0)
                break;
            // The head can be in the window while the payload runs past its end, so the whole
            // record is checked as well before it is read.
            if (!rep.WindowHolds(off, 3 + length)) {
                rep.LoadBodyWindowAt(off);
                if (!rep.WindowHolds(off, 3 + length))
                    return std::nullopt;
                // Moving the window changes its base, so the position in it has to be worked out
                // again.
                pos = off - rep.BodyWindow().Base();
            }
            if (w.U8(pos) == klr::REC_TEXT) {
                // Each text run is read into the report's own m_pText, replacing the previous run.
                rep.m_pText->Read(rep.BodyWindow().Data() + pos + 3, static_cast<WORD>(length));
                const auto at = rep.m_pText->m_strText.find(word);
                // The position is a byte index into the text of this one run. A word divided
                // between two runs would not be found.
                if (at != std::string::npos)
                    return Hit {n, rep.m_pText->m_nRunId, static_cast<int>(at)};
            }
            // Other record kinds are passed over by their length too: a record at 100 with 20
            // bytes of payload is followed by one at 123.
            off += 3 + length;
        }
    }
    return std::nullopt;
}

class SampleLoad : public testing::TestWithParam<Sample> { };

TEST_P(SampleLoad, LoadsWithEveryListedFact)
{
    const Sample& s = GetParam();
    const std::string path = SamplePath(s.file);
    CSecurityObj security;
    ASSERT_TRUE(security.CheckFile(path));
    const klrtest::Bytes file = klrtest::ReadFile(path);
    // The header length is a 16-bit value at byte 1, behind the marker byte.
    EXPECT_EQ(klr::ByteSpan(file.data(), 3).I16(1), s.headerLength);

    klrtest::MessageRecorder messages;
    CKlRepObj20 rep; // tech 20 adds the operations; the rest is common
    rep.Load(path);
    // Loading reports trouble through messages, so an empty list shows that it had nothing to
    // report.
    EXPECT_TRUE(messages.texts.empty());
    const CDocObj& d = *rep.m_pDoc;
    EXPECT_EQ(d.m_nGeneration, s.generation);
    EXPECT_EQ(d.m_nLanguage, s.language);
    EXPECT_EQ(d.m_strTitle, s.title);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.m_strLevelName[static_cast<std::size_t>(i)], s.levelNames[static_cast<std::size_t>(i)]);
    EXPECT_EQ(d.m_nPageCount, 8);
    EXPECT_EQ(d.m_nWorkPageCount, 8);
    EXPECT_EQ(d.m_nPageWidth, 11906);
    EXPECT_EQ(d.m_nPageHeight, 16838);
    EXPECT_EQ(d.m_nLeftMargin, 567);
    EXPECT_EQ(d.m_nTopMargin, 720);
    EXPECT_EQ(d.m_nBottomMargin, 720);
    EXPECT_EQ(d.m_nLayoutStep, -2000);
    EXPECT_EQ(d.m_nTotalHeight, -124840);
    EXPECT_EQ(d.m_nBodyStart, s.body);
    EXPECT_EQ(d.m_nLevelsStart, s.levelsStart);
    EXPECT_EQ(d.m_nLevelsEnd, s.levelsEnd);
    EXPECT_EQ(d.m_nHeaderBlockStart, s.headerBlockStart);
    EXPECT_EQ(d.m_nHeaderBlockEnd, s.headerBlockEnd);
    EXPECT_EQ(d.m_nOperationsStart, s.operationsStart);
    EXPECT_EQ(d.m_nOperationsEnd, s.operationsEnd);
    // The loaded block has the size its offsets give, for example 1859 - 1346 = 513 bytes in the
    // first sample.
    EXPECT_EQ(rep.HeaderBlock().Size(), s.headerBlockEnd - s.headerBlockStart);

    ASSERT_EQ(rep.m_pFonts->m_pMap->size(), 6u);
    // Together with the size of 6, finding ids 1 to 6 proves that there are no other fonts in the
    // map.
    for (WORD id = 1; id <= 6; ++id) {
        ASSERT_NE(rep.m_pFonts->GetFont(id), nullptr) << id;
        EXPECT_NE(rep.m_pFonts->GetFont(id)->m_pFont, nullptr);
    }
    ASSERT_EQ(rep.m_pPages->m_nMaxPage, 8);
    std::string orientations;
    for (WORD n = 1; n <= 8; ++n) {
        ASSERT_NE(rep.m_pPages->GetPage(n), nullptr) << n;
        // Each orientation must be a single digit for the string to line up with the pages:
        // "11101101" puts 0 on pages 4 and 7.
        orientations += std::to_string(rep.m_pPages->GetPage(n)->m_nOrientation);
    }
    EXPECT_EQ(orientations, s.orientations);
    EXPECT_EQ(static_cast<int>(rep.m_pLevels->m_pMap->size()), s.levelValues);

    std::vector<WORD> codes;
    for (const auto& [code, op] : *rep.m_operations.m_pMap)
        codes.push_back(code);
    EXPECT_EQ(codes, s.operations);

    ASSERT_TRUE(rep.HasBodyWindow());
    // The body runs from its start to the 24-byte trailer, which is not part of it.
    EXPECT_EQ(rep.BodyWindow().BodyLength(), static_cast<int>(file.size()) - s.body - 24);
    for (const Word& w : s.words) {
        const auto hit = FindWord(rep, w.text);
        ASSERT_TRUE(hit.has_value()) << w.text;
        EXPECT_EQ(hit->page, w.page) << w.text;
        EXPECT_EQ(hit->runId, w.runId) << w.text;
        EXPECT_EQ(hit->position, w.position) << w.text;
    }
}

// The suffix is cut to "t10" and "t20" because googletest allows no dot in a test name. A new
// sample needs three first characters of its own, as names must also be unique.
INSTANTIATE_TEST_SUITE_P(Independent, SampleLoad, testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 3); });

} // namespace
