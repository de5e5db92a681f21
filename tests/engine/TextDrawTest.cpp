#include "FntObj.h"
#include "RecordBuilders.h"
#include "RecordingDC.h"
#include "TextObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// Font 1 of 200 units: with the recording metric 'M' and 'F' measure 100,
// 'A' 125, 'C' 150.
class TextDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        klrtest::FontRecord f;
        f.id = 1;
        f.size = 20;
        auto payload = f.Payload();
        CFntObj font;
        ASSERT_GT(font.Parse(payload.data(), static_cast<WORD>(payload.size())), 0);
        fonts.AddFont(&font);
        dc.SelectObject(fonts.GetFont(1)->m_pFont.get());
    }
    CTextObj Run(const std::string& text, int left, int right, int runId = 7)
    {
        klrtest::TextRunRecord rec;
        rec.text = text;
        rec.left = static_cast<std::int16_t>(left);
        rec.right = static_cast<std::int16_t>(right);
        rec.top = -100;
        rec.bottom = -300;
        rec.runId = runId;
        CTextObj run;
        auto payload = rec.Payload();
        EXPECT_GT(run.Read(payload.data(), static_cast<WORD>(payload.size())), 0);
        return run;
    }
    std::vector<int> Advances(const std::string& text, int width, std::vector<short> tabs = {}, BOOL* result = nullptr)
    {
        CTextObj run;
        RECT r {0, -100, width, -300};
        std::vector<int> adv(text.size(), -1);
        BOOL ok = run.CalcSpacing(&dc, &r, text, static_cast<short>(text.size()), adv.data(),
                                  static_cast<short>(tabs.size()), tabs.empty() ? nullptr : tabs.data());
        if (result)
            *result = ok;
        return adv;
    }
    CFntMap fonts;
    CRecordingDC dc;
};

// Recording widths: 'M' 100, 'A' 125, 'C' 150, ' ' 150, 0x80 125, 0xD7 162.
TEST_F(TextDraw, AdvancesAddUpToEachPiecesTarget)
{
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<short> tabs;
        std::vector<int> advances;
        BOOL applies;
        // [from, to, target] of each piece spread to its width.
        std::vector<std::array<int, 3>> pieces;
    } cases[] = {
        // 100 and 100 in 240: each character takes its share, 120.
        {"two characters", "MM", 240, {}, {120, 120}, TRUE, {{0, 2, 240}}},
        {"narrower than its text", "MM", 160, {}, {80, 80}, TRUE, {{0, 2, 160}}},
        // Running positions 106.7, 240, 400 rounded: 107, 240, 400.
        {"uneven widths", "MAC", 400, {}, {107, 133, 160}, TRUE, {{0, 3, 400}}},
        // One character, a TAB, one more, with stops 300, 50, 200.
        {"tab stops", "M\tM", 0, {300, 50, 200}, {300, 50, 200}, TRUE, {{0, 1, 300}, {2, 3, 200}}},
        {"piece narrower than its stop", "MM\tM", 0, {150, 20, 50}, {75, 75, 20, 50}, TRUE, {{0, 2, 150}, {3, 4, 50}}},
        // A leading TAB takes the whole first stop; so does a TAB after a TAB.
        {"leading TAB", "\tM", 0, {300, 200}, {300, 200}, TRUE, {{1, 2, 200}}},
        {"TAB after TAB", "\t\tM", 0, {300, 50, 100}, {300, 50, 100}, TRUE, {{2, 3, 100}}},
        // Nothing to change still counts as applying with tab stops.
        {"piece at its stop", "M", 0, {100}, {100}, TRUE, {{0, 1, 100}}},
        // More pieces than stops: the TAB past them advances by a blank and
        // the piece keeps its widths.
        {"past the last stop", "M\tM", 0, {100}, {100, 150, 100}, TRUE, {{0, 1, 100}}},
        // The euro sign before a multiplication sign keeps no width, also
        // when the rest is spread.
        {"overlay pair fitting exactly", "M\x80\xD7", 262, {}, {100, 0, 162}, FALSE, {}},
        {"overlay pair with slack", "M\x80\xD7", 300, {}, {115, 0, 185}, TRUE, {{0, 3, 300}}},
        {"overlay pair narrower", "M\x80\xD7", 200, {}, {76, 0, 124}, TRUE, {{0, 3, 200}}},
    };
    for (const Case& c : cases) {
        BOOL ok = -1;
        const std::vector<int> adv = Advances(c.text, c.width, c.tabs, &ok);
        EXPECT_EQ(adv, c.advances) << c.name;
        EXPECT_EQ(ok, c.applies) << c.name;
        if (adv.size() != c.advances.size())
            continue; // already failed above; the pieces would read past adv
        for (const auto& [from, to, target] : c.pieces) {
            int sum = 0;
            for (int k = from; k < to; ++k) {
                EXPECT_GE(adv[static_cast<std::size_t>(k)], 0) << c.name;
                sum += adv[static_cast<std::size_t>(k)];
            }
            EXPECT_EQ(sum, target) << c.name << " piece " << from;
        }
    }
    // Already as wide as its rectangle: the font's own spacing.
    BOOL ok = TRUE;
    Advances("MM", 200, {}, &ok);
    EXPECT_FALSE(ok);
    CTextObj run;
    RECT r {0, 0, 100, 0};
    int adv[3];
    EXPECT_FALSE(run.CalcSpacing(&dc, &r, "M", 0, adv, 0, nullptr));
    // Tab stops announced but none given.
    EXPECT_FALSE(run.CalcSpacing(&dc, &r, "M\tM", 3, adv, 2, nullptr));
}

TEST_F(TextDraw, EuroSignIsDrawnOnTheMultiplicationSign)
{
    struct Case {
        const char* name;
        std::string text;
        int right;
        std::vector<int> positions;
    } cases[] = {
        // Drawing inserts the 0x80 in front of the first 0xD7: "M\x80\xD7"
        // is spread to 263 with the euro sign taking no width.
        {"spread", "M\xD7", 263, {0, 100, 100, 263}},
        // The rest already fills the rectangle: the measured widths, the
        // euro sign still without width.
        {"fitting without it", "M\xD7", 262, {0, 100, 100, 262}},
        // The whole text with the euro sign measures exactly the
        // rectangle's width, so that the spacing declines: the measured
        // widths are still spread over the rectangle, with no place of its
        // own for the euro sign.
        {"fitting with it", "M\xD7", 387, {0, 148, 148, 387}},
        // A pair already in the text gets no second euro sign.
        {"pair in the text", "M\x80\xD7", 263, {0, 100, 100, 263}},
    };
    for (const Case& c : cases) {
        CRecordingDC out;
        CTextObj run = Run(c.text, 0, c.right);
        for (int pass = 0; pass < 2; ++pass) {
            // Drawing the same run again draws the same.
            run.Draw(&out, &fonts, 0, 1, 0, nullptr, 0, 0, -1, 0, 0);
            ASSERT_EQ(out.Device().texts.size(), static_cast<std::size_t>(pass + 1)) << c.name;
            EXPECT_EQ(out.Device().texts[pass].text, "M\x80\xD7") << c.name;
            EXPECT_EQ(out.Device().texts[pass].positions, c.positions) << c.name << " pass " << pass;
        }
        EXPECT_EQ(run.m_strText, c.text) << c.name;
    }
}

TEST_F(TextDraw, AccentedLettersMeasureAsTheirPlainLetters)
{
    struct {
        UINT code, as;
    } cases[] = {{199, 'C'}, {231, 'c'}, {192, 'A'}, {228, 'a'}, {203, 'E'}, {239, 'i'},
                 {214, 'O'}, {252, 'u'}, {227, 227}, {209, 209}, {255, 255}, {'M', 'M'}};
    for (auto c : cases) {
        int folded = 0, plain = 0;
        ASSERT_TRUE(GetCharWidthFolded(&dc, c.code, c.code, &folded));
        dc.GetCharWidth(c.as, c.as, &plain);
        EXPECT_EQ(folded, plain) << c.code;
    }
    int a = 0, b = 0;
    GetCharWidthFolded(&dc, 227, 227, &a);
    dc.GetCharWidth('a', 'a', &b);
    EXPECT_NE(a, b); // 227 is measured as itself, not as 'a'
}

TEST_F(TextDraw, DrawsTheWholeRunClippedToItsRectangle)
{
    CTextObj run = Run("MM", 1000, 1240);
    run.Draw(&dc, &fonts, 300, 1, 0, nullptr, 0, 0, -1, 0, 0);
    ASSERT_EQ(dc.Log().size(), 1u);
    EXPECT_EQ(dc.Log()[0],
              "Text (1000,-100) \"MM\" pos=[0,120,240] clip=(1000,-300,1240,-100) "
              "font(Arial,-200,400,0,0) fg=#000000 bk=#ffffff");
    // On the screen the run moves by 100 - xOffset and uses the screen font.
    CRecordingDC screen;
    run.Draw(&screen, &fonts, 300, 1, 0, nullptr, 1, 0, -1, 0, 0);
    ASSERT_EQ(screen.Device().texts.size(), 1u);
    EXPECT_EQ(screen.Device().texts[0].x, 800);
    EXPECT_EQ(screen.Device().texts[0].clip, (RECT {800, -300, 1040, -100}));
    EXPECT_NE(fonts.GetFont(1)->m_pIndirectFont, nullptr);
    // The previous font is selected again.
    EXPECT_EQ(dc.GetCurrentFont(), fonts.GetFont(1)->m_pFont.get());
}

TEST_F(TextDraw, NothingWithoutTextOrFont)
{
    CTextObj empty = Run("", 0, 100);
    empty.Draw(&dc, &fonts, 0, 1, 0, nullptr, 0, 0, -1, 0, 0);
    CTextObj noFont = Run("MM", 0, 100);
    noFont.m_nFontId = 9;
    noFont.Draw(&dc, &fonts, 0, 1, 0, nullptr, 0, 0, -1, 0, 0);
    EXPECT_TRUE(dc.Log().empty());
}

TEST_F(TextDraw, TabsBecomeBlanksAndUseTheRunsStops)
{
    klrtest::TextRunRecord rec;
    rec.text = "M\tM";
    rec.tabs = {300, 50, 200};
    rec.left = 0;
    rec.right = 999;
    CTextObj run;
    auto payload = rec.Payload();
    run.Read(payload.data(), static_cast<WORD>(payload.size()));
    run.Draw(&dc, &fonts, 0, 1, 0, nullptr, 0, 0, -1, 0, 0);
    ASSERT_EQ(dc.Device().texts.size(), 1u);
    EXPECT_EQ(dc.Device().texts[0].text, "M M");
    // The first M spread to 300, the TAB 50, the last M spread to 200.
    EXPECT_EQ(dc.Device().texts[0].positions, (std::vector<int> {0, 300, 350, 550}));
}

struct Piece {
    std::string text;
    int x;
    RECT clip;
    bool highlighted;
};

std::vector<Piece> Pieces(CRecordingDC& dc)
{
    std::vector<Piece> out;
    for (auto& t : dc.Device().texts)
        out.push_back(
            {t.text, t.x, t.clip,
             t.bkColor == GetSysColor(COLOR_HIGHLIGHT) && t.textColor == GetSysColor(COLOR_HIGHLIGHTTEXT) && t.opaque});
    return out;
}

TEST_F(TextDraw, FindHitSplitsIntoHeadTailAndHighlightedHit)
{
    struct Case {
        int pos, len, right;
        std::vector<std::string> texts;
        std::vector<int> xs;
    } cases[] = {
        // Font spacing (400 wide in 400): head "M", tail "M", hit "MM".
        {1, 2, 400, {"M", "M", "MM"}, {0, 300, 100}},
        // With advances (440): 110 each.
        {1, 2, 440, {"M", "M", "MM"}, {0, 330, 110}},
        // A hit at 0 draws no head; one reaching the end no tail.
        {0, 2, 400, {"MM", "MM"}, {200, 0}},
        {2, 2, 400, {"MM", "MM"}, {0, 200}},
        // A hit past the text is bounded by it.
        {3, 9, 400, {"MMM", "M"}, {0, 300}},
    };
    for (const Case& c : cases) {
        CRecordingDC out;
        CTextObj run = Run("MMMM", 0, c.right, 7);
        run.Draw(&out, &fonts, 0, 1, 0, nullptr, 0, 0, 7, c.pos, c.len);
        auto pieces = Pieces(out);
        ASSERT_EQ(pieces.size(), c.texts.size()) << c.pos;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, c.texts[i]) << c.pos << " " << i;
            EXPECT_EQ(pieces[i].x, c.xs[i]) << c.pos << " " << i;
            EXPECT_EQ(pieces[i].highlighted, i + 1 == pieces.size()) << c.pos << " " << i;
        }
    }
    // The hit is clipped to itself, the head before it, the tail after it.
    CRecordingDC out;
    CTextObj run = Run("MMMM", 0, 400, 7);
    run.Draw(&out, &fonts, 0, 1, 0, nullptr, 0, 0, 7, 1, 2);
    auto p = Pieces(out);
    EXPECT_EQ(p[0].clip, (RECT {0, -300, 100, -100}));
    EXPECT_EQ(p[1].clip, (RECT {300, -300, 400, -100}));
    EXPECT_EQ(p[2].clip, (RECT {100, -300, 300, -100}));
    // The colours are put back.
    EXPECT_EQ(out.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(out.GetTextColor(), 0u);
    // Another run id, a negative position or no length: no hit.
    for (auto [id, pos, len] : {std::tuple {8, 1, 2}, std::tuple {7, -1, 2}, std::tuple {7, 1, 0}}) {
        CRecordingDC o;
        CTextObj r = Run("MMMM", 0, 400, 7);
        r.Draw(&o, &fonts, 0, 1, 0, nullptr, 0, 0, id, pos, len);
        EXPECT_EQ(o.Device().texts.size(), 1u);
    }
}

TEST_F(TextDraw, FindHitIsPlacedFromTheAdvances)
{
    // "2\xD7" "3 KEY" is drawn as "2\x80\xD7" "3 KEY"; the find position
    // counts the run's own text, without the inserted euro sign.
    struct Case {
        const char* name;
        std::string text;
        int right, pos, len;
        std::vector<std::string> texts; // head, tail, hit (those drawn)
    } cases[] = {
        {"after the overlay pair",
         "2\xD7"
         "3 KEY",
         1200,
         4,
         3,
         {"2\x80\xD7"
          "3 ",
          "KEY"}},
        {"before it",
         "KEY 2\xD7"
         "3",
         1200,
         0,
         3,
         {" 2\x80\xD7"
          "3",
          "KEY"}},
        // A hit starting at the multiplication sign takes the euro sign.
        {"at it",
         "2\xD7"
         "3 KEY",
         1200,
         1,
         2,
         {"2", " KEY",
          "\x80\xD7"
          "3"}},
        {"ending before it", "KEY\xD7", 900, 0, 3, {"\x80\xD7", "KEY"}},
        {"fitting exactly",
         "2\xD7"
         "3 KEY",
         1048,
         4,
         3,
         {"2\x80\xD7"
          "3 ",
          "KEY"}},
        {"spread", "MMMM", 440, 1, 2, {"M", "M", "MM"}},
    };
    for (const Case& c : cases) {
        CRecordingDC out;
        CTextObj run = Run(c.text, 0, c.right, 7);
        run.Draw(&out, &fonts, 0, 1, 0, nullptr, 0, 0, 7, c.pos, c.len);
        auto pieces = Pieces(out);
        ASSERT_EQ(pieces.size(), c.texts.size()) << c.name;
        const auto& texts = out.Device().texts;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, c.texts[i]) << c.name << " " << i;
            EXPECT_EQ(pieces[i].highlighted, i + 1 == pieces.size()) << c.name << " " << i;
            // Each piece ends at its clip's right edge: the head at the
            // hit, the hit at the tail, the tail at the rectangle's edge.
            EXPECT_EQ(pieces[i].x + texts[i].positions.back(), pieces[i].clip.right) << c.name << " " << i;
            EXPECT_EQ(pieces[i].x, pieces[i].clip.left) << c.name << " " << i;
        }
        EXPECT_EQ(std::max_element(pieces.begin(), pieces.end(),
                                   [](const Piece& a, const Piece& b) { return a.clip.right < b.clip.right; })
                      ->clip.right,
                  c.right)
            << c.name;
    }
}

TEST_F(TextDraw, ScreenTailIsClippedAtTheShiftedRightEdge)
{
    // On the screen the drawing rectangle is shifted by 100 - xOffset; the
    // tail's clip follows it, so that the tail is not cut off.
    CRecordingDC screen;
    CTextObj run = Run("MMMM", 0, 400, 7);
    run.Draw(&screen, &fonts, 0, 1, 0, nullptr, 1, 0, 7, 0, 2);
    auto p = Pieces(screen);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "MM");
    EXPECT_EQ(p[0].clip, (RECT {300, -300, 500, -100}));
}

// A recording device whose 'p' leans out of its advance cell, as an italic
// glyph does: its ink starts 20 units before its pen position and ends 30
// past its advance.
class LeaningDevice : public klr::RecordingDevice {
public:
    bool GetCharABC(const klr::DeviceFont& font, BYTE ch, ABC* abc) override
    {
        const int advance = GetCharAdvance(font, ch);
        *abc = ch == 'p' ? ABC {-20, static_cast<UINT>(advance + 50), -30} : ABC {0, static_cast<UINT>(advance), 0};
        return true;
    }
};
class LeaningDC : public CDC {
public:
    LeaningDC() : CDC(&device) { }
    LeaningDevice device;
};

TEST_F(TextDraw, GlyphsLeaningOutOfTheRunAreNotCut)
{
    // 'M' and 'p' advance 100. The clip reaches out as far as the outer
    // glyphs' ink and no further; the glyphs stay at their advances.
    struct Case {
        const char* text;
        int right, pos, len;
        std::vector<std::string> texts;
        std::vector<RECT> clips;
    } cases[] = {
        // Spread to 120 each: the 'p' at 120 inks 100 to 250.
        {"Mp", 240, -1, 0, {"Mp"}, {{0, -300, 250, -100}}},
        // Leaning at both ends; the inner edges stay where they were.
        {"pMMp", 400, -1, 0, {"pMMp"}, {{-20, -300, 430, -100}}},
        {"pMMp", 400, 1, 2, {"p", "p", "MM"}, {{-20, -300, 100, -100}, {300, -300, 430, -100}, {100, -300, 300, -100}}},
        {"pMMp", 400, 0, 4, {"pMMp"}, {{-20, -300, 430, -100}}},
        // Nothing leans out: the clip is the rectangle.
        {"MM", 240, -1, 0, {"MM"}, {{0, -300, 240, -100}}},
    };
    for (const Case& c : cases) {
        LeaningDC out;
        CTextObj run = Run(c.text, 0, c.right, 7);
        run.Draw(&out, &fonts, 0, 1, 0, nullptr, 0, 0, 7, c.pos, c.len);
        const auto& texts = out.device.texts;
        ASSERT_EQ(texts.size(), c.texts.size()) << c.text << " " << c.pos;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.texts[i]) << c.text << " " << c.pos << " " << i;
            EXPECT_EQ(texts[i].clip, c.clips[i]) << c.text << " " << c.pos << " " << i;
        }
        // The same places as on a device that knows no ink.
        CRecordingDC plain;
        run.Draw(&plain, &fonts, 0, 1, 0, nullptr, 0, 0, 7, c.pos, c.len);
        ASSERT_EQ(plain.Device().texts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].x, plain.Device().texts[i].x) << c.text << " " << i;
            EXPECT_EQ(texts[i].positions, plain.Device().texts[i].positions) << c.text << " " << i;
        }
    }
}

} // namespace
