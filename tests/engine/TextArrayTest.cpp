/*
 * Checks that an array of text runs searches and draws what was added to it, and is empty after
 * either. Each run is packed as a record, parsed back and added by pointer. The search cases share
 * one set of three runs, while drawing goes to a recording device context whose texts are compared
 * in order.
 */
#include "FntObj.h"
#include "RecordBuilders.h"
#include "RecordingDC.h"
#include "TextObj.h"

#include <gtest/gtest.h>

namespace {

CTextObj MakeRun(const std::string& text, int top, int id)
{
    klrtest::TextRunRecord rec;
    rec.text = text;
    rec.top = static_cast<std::int16_t>(top);
    rec.bottom = static_cast<std::int16_t>(top - 200);
    rec.runId = id;
    CTextObj run;
    // Read gets a raw pointer, so the payload needs a name to outlive the call's arguments.
    auto payload = rec.Payload();
    run.Read(payload.data(), static_cast<WORD>(payload.size()));
    return run;
}

struct FindCase {
    const char* what;
    std::string find;
    int yStart;
    BOOL matchCase, up;
    int y, run, pos;
    BOOL done;
};

class TextArrayFind : public ::testing::TestWithParam<FindCase> { };

// Runs at page y -100 "alpha", -300 "BETA", -500 "ALPHA BETA"; page top 1000.
TEST_P(TextArrayFind, FindsTheNearestHitInItsDirection)
{
    const FindCase& c = GetParam();
    CTextArray runs;
    CTextObj a = MakeRun("alpha", -100, 1), b = MakeRun("BETA", -300, 2), ab = MakeRun("ALPHA BETA", -500, 3);
    runs.Add(&a);
    runs.Add(&b);
    runs.Add(&ab);
    // A null run is ignored, so the size stays 3.
    runs.Add(nullptr);
    EXPECT_EQ(runs.GetSize(), 3);
    int run = -1, pos = -1;
    BOOL done = 0;
    // The y returned is the page top plus the run's top: 1000 - 300 = 700 for run 2.
    EXPECT_EQ(runs.Find(c.find, c.yStart, 1000, &run, &pos, c.matchCase, c.up, &done), c.y) << c.what;
    EXPECT_EQ(run, c.run) << c.what;
    EXPECT_EQ(pos, c.pos) << c.what;
    EXPECT_EQ(done, c.done) << c.what;
    EXPECT_TRUE(runs.IsEmpty());
}

// The start itself is excluded: going down from 700, BETA at 700 is passed over for position 6 of
// the run at 500. Going up from 0, a hit comes back with done still 0. Cases are named by index
// because test names cannot hold blanks or colons.
INSTANTIATE_TEST_SUITE_P(
    Directions, TextArrayFind,
    ::testing::Values(FindCase {"down from the top", "BETA", 1000, 0, 0, 700, 2, 0, 1},
                      FindCase {"down skips runs at or above the start", "BETA", 700, 0, 0, 500, 3, 6, 1},
                      FindCase {"down ignoring case", "ALPHA", 1000, 0, 0, 900, 1, 0, 1},
                      FindCase {"down matching case", "ALPHA", 1000, 1, 0, 500, 3, 0, 1},
                      FindCase {"up: the hit nearest above the start", "BETA", 500, 0, 1, 700, 2, 0, 1},
                      FindCase {"up: the last hit above", "ALPHA", 0, 0, 1, 500, 3, 0, 0},
                      FindCase {"not found", "GAMMA", 1000, 0, 0, FIND_NOT_FOUND, -1, -1, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TextArray, DrawAllDrawsInOrderAndEmpties)
{
    klrtest::FontRecord f;
    f.size = 20;
    auto payload = f.Payload();
    CFntObj font;
    font.Parse(payload.data(), static_cast<WORD>(payload.size()));
    CFntMap fonts;
    fonts.AddFont(&font);
    CTextArray runs;
    EXPECT_TRUE(runs.IsEmpty());
    CTextObj a = MakeRun("FIRST", -100, 1), b = MakeRun("SECOND", -300, 2);
    runs.Add(&a);
    runs.Add(&b);
    CRecordingDC dc;
    // The closing 2, 0, 3 mark three characters from position 0 of run 2, so two runs give three
    // texts.
    runs.DrawAll(&dc, &fonts, 0, 1, 0, nullptr, 0, 0, 2, 0, 3);
    EXPECT_TRUE(runs.IsEmpty());
    ASSERT_EQ(dc.Device().texts.size(), 3u);
    EXPECT_EQ(dc.Device().texts[0].text, "FIRST");
    EXPECT_EQ(dc.Device().texts[1].text, "OND"); // tail, then the hit "SEC"
    EXPECT_EQ(dc.Device().texts[2].text, "SEC");
    // Runs added after a draw start a new list.
    runs.Add(&a);
    runs.RemoveAll();
    EXPECT_TRUE(runs.IsEmpty());
}

} // namespace
