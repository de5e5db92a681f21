/*
 * Draws borders into a recording device context and compares its log, line by line and in order,
 * with the expected strings. The parameterised test builds a record, parses it and draws it, so it
 * covers both the reading of the fields and the drawing. L and Box spell out the expected log
 * entries in the recorder's format, and any change to that format or to the drawing order breaks
 * the comparison. The last test sets the fields directly and checks the conversion from twips to
 * pixels.
 */
#include "BorderObj.h"
#include "RecordBuilders.h"
#include "RecordingDC.h"

#include <gtest/gtest.h>

namespace {

struct BorderCase {
    int side, style, thick, width;
    std::vector<std::string> lines; // recorded in order
};

std::string L(int pen, int x1, int y1, int x2, int y2)
{
    return "Polyline pen(0," + std::to_string(pen) + ",#000000) (" + std::to_string(x1) + "," + std::to_string(y1) +
        ") (" + std::to_string(x2) + "," + std::to_string(y2) + ")";
}

std::vector<std::string> Box(int pen, int l, int t, int r, int b)
{
    // The sides run top, right, bottom, left, each starting where the previous one ended. The
    // order and the direction both matter, since the log is compared as text.
    return {L(pen, l, t, r, t), L(pen, r, t, r, b), L(pen, r, b, l, b), L(pen, l, b, l, t)};
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BorderDraw : public ::testing::TestWithParam<BorderCase> { };

// The border from x 100 to 300 and y -50 to -150, drawn with x offset 20.
TEST_P(BorderDraw, DrawsEachSideAndStyle)
{
    const BorderCase& c = GetParam();
    klrtest::BorderRecord rec;
    rec.x1 = 100;
    rec.x2 = 300;
    // The record holds y as unsigned 16-bit words, so -50 is stored as 65486 and has to come back
    // as negative.
    rec.y1 = static_cast<std::uint16_t>(-50);
    rec.y2 = static_cast<std::uint16_t>(-150);
    rec.width = static_cast<std::uint16_t>(c.width);
    rec.side = static_cast<std::int16_t>(c.side);
    rec.style = static_cast<std::int16_t>(c.style);
    rec.thick = static_cast<std::int16_t>(c.thick);
    auto payload = rec.Payload();
    CBorderObj border;
    ASSERT_GT(border.Parse(payload.data(), static_cast<WORD>(payload.size())), 0);
    CRecordingDC dc;
    // Draw selects pens of its own; the one selected before must be back afterwards.
    CPen* before = dc.GetCurrentPen();
    border.Draw(&dc, 20);
    EXPECT_EQ(dc.Log(), c.lines);
    EXPECT_EQ(dc.GetCurrentPen(), before);
}

// The offset is subtracted, so x runs from 100 - 20 = 80 to 280. Style 2 draws two lines with a
// pen of half the width, each a full width away from the edge, the outer one first: width 4 on the
// top side gives pen 2 at -46 and -54.
INSTANTIATE_TEST_SUITE_P(
    Sides, BorderDraw,
    ::testing::Values(BorderCase {0, 0, 0, 4, {L(4, 80, -50, 280, -50)}},
                      BorderCase {1, 0, 0, 4, {L(4, 280, -150, 80, -150)}},
                      BorderCase {2, 0, 0, 4, {L(4, 80, -150, 80, -50)}},
                      BorderCase {3, 0, 0, 4, {L(4, 280, -50, 280, -150)}},
                      BorderCase {6, 0, 0, 4, Box(4, 80, -50, 280, -150)},
                      BorderCase {0, 1, 1, 4, {L(8, 80, -50, 280, -50)}}, // thick doubles the width
                      BorderCase {4, 0, 0, 4, {}}, BorderCase {5, 2, 0, 4, {}},
                      BorderCase {0, 2, 0, 4, {L(2, 80, -46, 280, -46), L(2, 80, -54, 280, -54)}},
                      BorderCase {1, 2, 0, 4, {L(2, 280, -154, 80, -154), L(2, 280, -146, 80, -146)}},
                      BorderCase {2, 2, 0, 4, {L(2, 76, -150, 76, -50), L(2, 84, -150, 84, -50)}},
                      BorderCase {3, 2, 0, 4, {L(2, 284, -50, 284, -150), L(2, 276, -50, 276, -150)}},
                      BorderCase {6, 2, 0, 4, Join(Box(2, 76, -46, 284, -154), Box(2, 84, -54, 276, -146))},
                      // Width 1: a pen of width 0 (one pixel), lines 1 unit away; thick:
                      // 2 units away with a pen of width 1.
                      BorderCase {0, 2, 0, 1, {L(1, 80, -49, 280, -49), L(1, 80, -51, 280, -51)}},
                      BorderCase {0, 2, 1, 1, {L(1, 80, -48, 280, -48), L(1, 80, -52, 280, -52)}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BorderDrawPen, WidthsAreLogicalUnits)
{
    // In twips a 30-unit pen is 2 pixels at 96 dpi.
    CBorderObj border;
    border.m_nX1 = 0;
    // 1440 twips are an inch, or 96 pixels, and y points up in this mode, so -1440 lands at 96.
    // Side 0 is the top one and does not use the second y.
    border.m_nX2 = 1440;
    border.m_nY1 = static_cast<WORD>(-1440);
    border.m_nY2 = static_cast<WORD>(-2880);
    border.m_nWidth = 30;
    border.m_nSide = 0;
    CRecordingDC dc;
    dc.SetMapMode(MM_TWIPS);
    border.Draw(&dc, 0);
    EXPECT_EQ(dc.Log(), (std::vector<std::string> {L(2, 0, 96, 96, 96)}));
}

} // namespace
