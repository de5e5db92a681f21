// With no filter, the words listed for the independent writer's reports are
// found on their pages with their run ids and byte positions, downwards
// from the top and upwards from the bottom, and every page draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "RecordingDC.h"

namespace {

struct Word {
    const char* text;
    int page, runId, position;
};

std::string SamplePath(const char* file)
{
    return std::string(KLR_SAMPLES_DIR) + "/" + file;
}

// Six zero level values mean that no level is filtered.
const int kNoLevels[6] = {};

// The page whose working range holds report y.
int PageOf(const CKlRepObj& rep, int y)
{
    // A page holds y from its top down to, but not including, top minus height: with top -100 and
    // height 50 that is -100 to -149. The open end keeps a y on the border of two adjoining pages
    // from matching both. The height may be stored negative, hence the abs.
    for (int n = 1; n <= rep.m_pPages->m_nMaxPage; ++n) {
        const CPageInfoObj* p = rep.m_pPages->GetPage(static_cast<WORD>(n));
        const int h = std::abs(static_cast<short>(p ? p->m_nWorkHeight : 0));
        if (p && y <= p->m_nWorkTop && y > p->m_nWorkTop - h)
            return n;
    }
    // Pages count from 1, so 0 can't be mistaken for a real page.
    return 0;
}

TEST(SampleFind, Tech10WordsAreFoundOnTheirPages)
{
    klrtest::MessageRecorder messages;
    CKlRepObj rep;
    rep.Load(SamplePath("t10_report.KLR"));
    ASSERT_TRUE(rep.HasBodyWindow());
    const std::vector<Word> words = {{"XQ1001Z", 1, 8, 25}, {"XQ1002Z", 2, 75, 22}, {"XQ1003Z", 4, 191, 16}};
    for (const Word& w : words) {
        for (BOOL up : {0, 1}) {
            // No expected run id or position is -5, so a search that fails to write its results
            // shows up.
            int run = -5, pos = -5;
            // A downward search starts at 0, an upward one just beyond the total working height,
            // so both pass over the whole report. Each word must give the same place from either
            // side.
            const int y = rep.FindText(w.text, up ? rep.m_pDoc->m_nWorkTotalHeight - 1 : 0, 0, 0, 0, 0, kNoLevels, &run,
                                       &pos, 1, up);
            ASSERT_NE(y, FIND_NOT_FOUND) << w.text;
            EXPECT_EQ(PageOf(rep, y), w.page) << w.text;
            EXPECT_EQ(run, w.runId) << w.text;
            EXPECT_EQ(pos, w.position) << w.text;
            // Found again ignoring case, from a small-letter search text.
            std::string lower = w.text;
            // tolower is undefined for negative values other than EOF, and a char above 0x7F may
            // be negative, hence the cast to unsigned char.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            int run2 = -5, pos2 = -5;
            EXPECT_EQ(rep.FindText(lower, 0, 0, 0, 0, 0, kNoLevels, &run2, &pos2, 0, 0), up ? y : y);
            // The argument before the direction asks for exact case: with 0 the small-letter text
            // is found, with 1 it is not, as the report holds capitals.
            EXPECT_EQ(rep.FindText(lower, 0, 0, 0, 0, 0, kNoLevels, &run2, &pos2, 1, 0), FIND_NOT_FOUND);
        }
    }
    int run = -5, pos = -5;
    EXPECT_EQ(rep.FindText("NOWHERE-IN-IT", 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), FIND_NOT_FOUND);
    // A failed search must leave both results as the caller set them.
    EXPECT_EQ(run, -5);
    EXPECT_EQ(pos, -5);
    // Every page draws on paper and on screen.
    for (int n = 1; n <= rep.m_pDoc->m_nWorkPageCount; ++n) {
        CRecordingDC dc;
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        // DrawPage returns the height of the page it drew, cut to a short like the expected value.
        EXPECT_EQ(rep.DrawPage(page, &dc, 0, -32000, 0, 0, 0, 0, 0, -1, 0, 0, kNoLevels, 1440),
                  static_cast<short>(page->m_nHeight));
        EXPECT_FALSE(dc.Device().texts.empty());
    }
}

TEST(SampleFind, Tech20WordsAreFoundOnTheirPages)
{
    klrtest::MessageRecorder messages;
    // The tech 20 class has its own FindText and DrawPage with longer argument lists, so the tech
    // 10 calls can't be shared. The extra filters are all passed as 0.
    CKlRepObj20 rep;
    rep.Load(SamplePath("t20_report.KLR"));
    ASSERT_TRUE(rep.HasBodyWindow());
    const std::vector<Word> words = {{"XQ2001Z", 1, 8, 25}, {"XQ2002Z", 2, 73, 9}, {"XQ2003Z", 5, 252, 10}};
    for (const Word& w : words) {
        for (BOOL up : {0, 1}) {
            int run = -5, pos = -5;
            const int y = rep.FindText(w.text, up ? rep.m_pDoc->m_nWorkTotalHeight - 1 : 0, 0, 0, 0, 0, 0, 0, 0,
                                       kNoLevels, 0, &run, &pos, 0, up);
            ASSERT_NE(y, FIND_NOT_FOUND) << w.text;
            EXPECT_EQ(PageOf(rep, y), w.page) << w.text;
            EXPECT_EQ(run, w.runId) << w.text;
            EXPECT_EQ(pos, w.position) << w.text;
        }
    }
    for (int n = 1; n <= rep.m_pDoc->m_nWorkPageCount; ++n) {
        CRecordingDC dc;
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        rep.DrawPage(page, &dc, 0, -32000, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, 1440);
        // A page that drew no text at all would fail here; what was drawn is not compared.
        EXPECT_FALSE(dc.Device().texts.empty());
    }
}

} // namespace
