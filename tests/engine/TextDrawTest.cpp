#include "FntObj.h"
#include "RecordBuilders.h"
#include "RecordingDC.h"
#include "TextObj.h"

#include <gtest/gtest.h>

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
        RECT r{0, -100, width, -300};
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

TEST_F(TextDraw, SpreadsARunOverItsRectangle)
{
    BOOL ok = FALSE;
    // 100 and 100 in 240: D = 40, f = 0.1, c = 10 for both.
    EXPECT_EQ(Advances("MM", 240, {}, &ok), (std::vector<int>{100, 110}));
    EXPECT_TRUE(ok);
    // Narrower than measured (D = -40, c = -10): the first character
    // shrinks by 10 and gives 10 more to the second, which gains them.
    EXPECT_EQ(Advances("MM", 160, {}, &ok), (std::vector<int>{80, 110}));
    EXPECT_TRUE(ok);
    // Already as wide as its rectangle: the font's own spacing.
    Advances("MM", 200, {}, &ok);
    EXPECT_FALSE(ok);
    CTextObj run;
    RECT r{0, 0, 100, 0};
    int adv[1];
    EXPECT_FALSE(run.CalcSpacing(&dc, &r, "M", 0, adv, 0, nullptr));
}

TEST_F(TextDraw, TabStopsGivePiecesTheirWidths)
{
    BOOL ok = FALSE;
    // One character, a TAB, one more, with tab stops 300, 50, 200: the
    // first piece is spread with target 300 (it gains half the difference),
    // the TAB takes 50, and the last piece's spreading takes its gain from
    // the TAB before it.
    EXPECT_EQ(Advances("M\tM", 0, {300, 50, 200}, &ok), (std::vector<int>{200, 0, 150}));
    EXPECT_TRUE(ok);
    // A leading TAB takes the first stop; so does a TAB after a TAB.
    EXPECT_EQ(Advances("\t\tM", 0, {300, 50, 100}, &ok), (std::vector<int>{300, 50, 100}));
    EXPECT_TRUE(ok);
    // Nothing to change still counts as applying.
    EXPECT_EQ(Advances("M", 0, {100}, &ok), (std::vector<int>{100}));
    EXPECT_TRUE(ok);
    // More pieces than stops: a TAB past them advances by a blank (' ' is
    // 150 here) and the piece keeps its widths.
    EXPECT_EQ(Advances("M\tM", 0, {100}), (std::vector<int>{100, 150, 100}));
    // Tab stops announced but none given.
    CTextObj run;
    RECT r{0, 0, 0, 0};
    int adv[3];
    EXPECT_FALSE(run.CalcSpacing(&dc, &r, "M\tM", 3, adv, 2, nullptr));
}

TEST_F(TextDraw, EuroBeforeMultiplicationSignTakesNoWidth)
{
    // 0x80 before 0xD7 measures 0, so both are drawn at one place.
    EXPECT_EQ(Advances("M\x80\xD7", 263), (std::vector<int>{100, 0, 162}));
    // Drawing inserts the 0x80 itself, in front of the first 0xD7.
    CTextObj run = Run("M\xD7", 0, 263);
    run.Draw(&dc, &fonts, 0, 1, 0, nullptr, 0, 0, -1, 0, 0);
    EXPECT_EQ(run.m_strText, "M\x80\xD7");
    ASSERT_EQ(dc.Device().texts.size(), 1u);
    EXPECT_EQ(dc.Device().texts[0].positions, (std::vector<int>{0, 100, 100, 262}));
}

TEST_F(TextDraw, AccentedLettersMeasureAsTheirPlainLetters)
{
    struct {
        UINT code, as;
    } cases[] = {{199, 'C'}, {231, 'c'}, {192, 'A'}, {228, 'a'}, {203, 'E'}, {239, 'i'}, {214, 'O'},
                 {252, 'u'}, {227, 227}, {209, 209}, {255, 255}, {'M', 'M'}};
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
    EXPECT_EQ(dc.Log()[0], "Text (1000,-100) \"MM\" pos=[0,100,210] clip=(1000,-300,1240,-100) "
                           "font(Arial,-200,400,0,0) fg=#000000 bk=#ffffff");
    // On the screen the run moves by 100 - xOffset and uses the screen font.
    CRecordingDC screen;
    run.Draw(&screen, &fonts, 300, 1, 0, nullptr, 1, 0, -1, 0, 0);
    ASSERT_EQ(screen.Device().texts.size(), 1u);
    EXPECT_EQ(screen.Device().texts[0].x, 800);
    EXPECT_EQ(screen.Device().texts[0].clip, (RECT{800, -300, 1040, -100}));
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
    EXPECT_EQ(dc.Device().texts[0].positions, (std::vector<int>{0, 200, 200, 350}));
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
        out.push_back({t.text, t.x, t.clip, t.bkColor == GetSysColor(COLOR_HIGHLIGHT) &&
                                               t.textColor == GetSysColor(COLOR_HIGHLIGHTTEXT) && t.opaque});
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
        // With advances (440): 100, 100, 100, 105.
        {1, 2, 440, {"M", "M", "MM"}, {0, 300, 100}},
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
    EXPECT_EQ(p[0].clip, (RECT{0, -300, 100, -100}));
    EXPECT_EQ(p[1].clip, (RECT{300, -300, 400, -100}));
    EXPECT_EQ(p[2].clip, (RECT{100, -300, 300, -100}));
    // The colours are put back.
    EXPECT_EQ(out.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(out.GetTextColor(), 0u);
    // Another run id, a negative position or no length: no hit.
    for (auto [id, pos, len] : {std::tuple{8, 1, 2}, std::tuple{7, -1, 2}, std::tuple{7, 1, 0}}) {
        CRecordingDC o;
        CTextObj r = Run("MMMM", 0, 400, 7);
        r.Draw(&o, &fonts, 0, 1, 0, nullptr, 0, 0, id, pos, len);
        EXPECT_EQ(o.Device().texts.size(), 1u);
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
    EXPECT_EQ(p[0].clip, (RECT{300, -300, 500, -100}));
}

} // namespace
