/*
 * Drawing calls go into a device context in logical units, and the tests check what arrives at the
 * device end: a text log of shapes, recorded text runs, and values mapped there and back. A
 * recording DC serves as screen and printer alike; it starts at 96 pixels per inch, and a test
 * needing another device changes its caps in place. Text, pens and clips rest on the mapping, so
 * that is tested first. The last tests chain three contexts: a preview measures on a printer DC
 * and draws, scaled and shifted, on a screen DC.
 */
#include "DC.h"
#include "RecordingDC.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct MappingCase {
    const char* name;
    int mode;
    SIZE wExt, vExt; // applied only in the scalable modes
    POINT wOrg, vOrg;
    POINT lp, dp; // lp maps to dp
};

class Mapping : public ::testing::TestWithParam<MappingCase> { };

// Each axis follows (lp - wOrg) * vExt / wExt + vOrg. The mode is set before the extents because
// the fixed modes ignore extents: in the other order the scalable rows would run with those of the
// mode before.
TEST_P(Mapping, MapsLogicalPointsWithGdiRounding)
{
    const MappingCase& c = GetParam();
    CRecordingDC dc; // 96 pixels per inch
    dc.SetMapMode(c.mode);
    if (c.mode == MM_ISOTROPIC || c.mode == MM_ANISOTROPIC) {
        dc.SetWindowExt(c.wExt);
        dc.SetViewportExt(c.vExt);
    }
    dc.SetWindowOrg(c.wOrg);
    dc.SetViewportOrg(c.vOrg);
    POINT p = c.lp;
    dc.LPtoDP(&p);
    EXPECT_EQ(p, c.dp) << c.name;
}

// Worked rows: 8 twips are 8 * 96 / 1440 = 0.53 pixels, so 1, and -1 on y, which points up. With
// both origins, (103 - 100) * 1 / 2 = 1.5 rounds to 2, and the viewport origin makes it 12.
// Isotropic has scales 2 and 4 and uses the smaller for both axes, keeping the sign of y: 100
// gives 200 and -200. With an extent of INT_MIN, -1 maps to 2^31, one more than an int holds, and
// ends at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Modes, Mapping,
    ::testing::Values(
        MappingCase {"text", MM_TEXT, {}, {}, {0, 0}, {5, 7}, {10, 20}, {15, 27}},
        MappingCase {"text, window origin", MM_TEXT, {}, {}, {10, 10}, {0, 0}, {10, 20}, {0, 10}},
        MappingCase {"twips, one inch, y up", MM_TWIPS, {}, {}, {0, 0}, {0, 0}, {1440, -1440}, {96, 96}},
        MappingCase {"twips, 7/15 px rounds down", MM_TWIPS, {}, {}, {0, 0}, {0, 0}, {7, 7}, {0, 0}},
        MappingCase {"twips, 8/15 px rounds up", MM_TWIPS, {}, {}, {0, 0}, {0, 0}, {8, 8}, {1, -1}},
        MappingCase {"twips, negatives round away from zero", MM_TWIPS, {}, {}, {0, 0}, {0, 0}, {-8, -8}, {-1, 1}},
        MappingCase {"lometric", MM_LOMETRIC, {}, {}, {0, 0}, {0, 0}, {254, -254}, {96, 96}},
        MappingCase {"himetric", MM_HIMETRIC, {}, {}, {0, 0}, {0, 0}, {2540, 2540}, {96, -96}},
        MappingCase {"loenglish", MM_LOENGLISH, {}, {}, {0, 0}, {0, 0}, {100, 50}, {96, -48}},
        MappingCase {"hienglish", MM_HIENGLISH, {}, {}, {0, 0}, {0, 0}, {1000, 0}, {96, 0}},
        MappingCase {"anisotropic screen scale",
                     MM_ANISOTROPIC,
                     {1728, 1728},
                     {96, -96},
                     {0, 0},
                     {0, 0},
                     {1728, -1728},
                     {96, 96}},
        MappingCase {"anisotropic half rounds away from zero",
                     MM_ANISOTROPIC,
                     {1728, 1728},
                     {96, -96},
                     {0, 0},
                     {0, 0},
                     {-9, 9},
                     {-1, -1}},
        MappingCase {
            "anisotropic with both origins", MM_ANISOTROPIC, {2, 2}, {1, 1}, {100, 0}, {10, 0}, {103, 0}, {12, 0}},
        MappingCase {"isotropic shrinks the larger axis",
                     MM_ISOTROPIC,
                     {100, 100},
                     {200, -400},
                     {0, 0},
                     {0, 0},
                     {100, 100},
                     {200, -200}},
        // Beyond what an int holds: the point stays on its side, at the end.
        MappingCase {"far off, clamped",
                     MM_ANISOTROPIC,
                     {1, 1},
                     {100000, 100000},
                     {0, 0},
                     {0, 0},
                     {100000, -100000},
                     {INT_MAX, INT_MIN}},
        MappingCase {"origins a whole int range apart",
                     MM_TEXT,
                     {},
                     {},
                     {INT_MIN, INT_MAX},
                     {0, 0},
                     {INT_MAX, INT_MIN},
                     {INT_MAX, INT_MIN}},
        MappingCase {
            "viewport origin at the end", MM_TEXT, {}, {}, {0, 0}, {INT_MAX, INT_MIN}, {10, -10}, {INT_MAX, INT_MIN}},
        MappingCase {
            "flipped far off", MM_ANISOTROPIC, {1, 1}, {-3, 3}, {0, 0}, {0, 0}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}},
        MappingCase {"extents of the most negative int",
                     MM_ANISOTROPIC,
                     {1, 1},
                     {INT_MIN, INT_MIN},
                     {0, 0},
                     {0, 0},
                     {-1, 1},
                     {INT_MAX, INT_MIN}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A size loses its sign on the way: 3 * INT_MIN clamps to INT_MAX, while -3 / INT_MIN is nearly
// nothing and rounds to 0. Going back, INT_MIN / INT_MIN is exactly 1 and INT_MAX * INT_MIN stops
// at INT_MIN. Origin offsets add up with the same clamp, so a further -1 leaves INT_MIN as it is.
TEST(CDCMapping, FarOffSizesAndDistancesClamp)
{
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, INT_MIN);
    dc.SetViewportExt(INT_MIN, 1);
    SIZE s {3, -3};
    dc.LPtoDP(&s);
    EXPECT_EQ(s, (SIZE {INT_MAX, 0}));
    POINT p {INT_MIN, INT_MAX};
    dc.DPtoLP(&p);
    EXPECT_EQ(p, (POINT {1, INT_MIN}));
    dc.SetWindowOrg(INT_MAX, 0);
    dc.OffsetWindowOrg(INT_MAX, INT_MIN);
    dc.OffsetWindowOrg(0, -1);
    EXPECT_EQ(dc.GetWindowOrg(), (POINT {INT_MAX, INT_MIN}));
}

// The setters return the former mode or extent, and zero for a refused call, which changes
// nothing: after SetMapMode(0) the next call still reports MM_ANISOTROPIC. Unequal resolutions,
// 300 and 600, show that each axis takes its own.
TEST(CDCMapping, ModesKeepOrSetTheirExtents)
{
    CRecordingDC dc;
    dc.Device().caps.dpiX = 300;
    dc.Device().caps.dpiY = 600;
    EXPECT_EQ(dc.SetMapMode(MM_TWIPS), MM_TEXT);
    EXPECT_EQ(dc.GetWindowExt(), (SIZE {1440, 1440}));
    EXPECT_EQ(dc.GetViewportExt(), (SIZE {300, -600}));
    // The fixed modes ignore extents.
    dc.SetWindowExt(5, 5);
    EXPECT_EQ(dc.GetWindowExt(), (SIZE {1440, 1440}));
    // Anisotropic keeps the extents in force and takes new ones.
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TWIPS);
    EXPECT_EQ(dc.GetViewportExt(), (SIZE {300, -600}));
    EXPECT_EQ(dc.SetWindowExt(1728, 1728), (SIZE {1440, 1440}));
    EXPECT_EQ(dc.GetWindowExt(), (SIZE {1728, 1728}));
    // A zero extent is refused.
    EXPECT_EQ(dc.SetViewportExt(0, 10), (SIZE {0, 0}));
    EXPECT_EQ(dc.GetViewportExt(), (SIZE {300, -600}));
    EXPECT_EQ(dc.SetMapMode(0), 0);
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt(), (SIZE {1, 1}));
}

// One pixel is 1440 / 96 = 15 twips. Points and rectangles take the upward y as a negative number,
// but sizes do not. MulDiv rounds halves away from zero, 2.5 to 3 and -2.5 to -3, and answers -1
// for a zero divisor.
TEST(CDCMapping, DeviceToLogicalRoundsToo)
{
    CRecordingDC dc;
    dc.SetMapMode(MM_TWIPS);
    POINT p {1, 1};
    dc.DPtoLP(&p);
    EXPECT_EQ(p, (POINT {15, -15}));
    RECT r {0, 0, 96, 48};
    dc.DPtoLP(&r);
    EXPECT_EQ(r, (RECT {0, 0, 1440, -720}));
    SIZE s {96, 96};
    dc.DPtoLP(&s); // sizes stay positive
    EXPECT_EQ(s, (SIZE {1440, 1440}));
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(5, 1, -2), -3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// A saved level holds the state at the time of its SaveDC, and restoring it drops that level and
// those above. At depth 3, -1 takes back only the last save, made after TRANSPARENT was set, so
// the mode stays; level 2 was saved before it and brings OPAQUE back. Zero, a level above the
// depth and a count beyond it are refused without touching the stack.
TEST(CDCState, SaveAndRestoreByLevelAndByCount)
{
    CRecordingDC dc;
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetMapMode(MM_TWIPS);
    dc.SetTextColor(RGB(1, 2, 3));
    CPen* stock = dc.SelectObject(&red);
    EXPECT_EQ(stock, dc.GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(dc.SaveDC(), 3);
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(-4));
    EXPECT_FALSE(dc.RestoreDC(4));
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetSaveDepth(), 2);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_TRUE(dc.RestoreDC(2)); // level 2: the state before TRANSPARENT
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    EXPECT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetSaveDepth(), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_EQ(dc.GetCurrentPen(), stock);
}

// The DC hands back the very pointer that was selected before, so a selected object has to outlive
// its selection. An object that was never created gives null and leaves the current one in place.
TEST(CDCState, SelectObjectReturnsThePreviousAndRefusesUncreated)
{
    CRecordingDC dc;
    CFont a, b, none;
    a.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    b.CreateFont(-200, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    CFont* sys = dc.SelectObject(&a);
    EXPECT_EQ(sys, dc.GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.SelectObject(&b), &a);
    EXPECT_EQ(dc.SelectObject(&none), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), &b);
    CBrush br(RGB(9, 9, 9));
    EXPECT_EQ(dc.SelectObject(&br), dc.GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &br);
}

CFont MakeFont(int height, bool italic = false)
{
    CFont f;
    f.CreateFont(height, 0, 0, 0, FW_NORMAL, italic, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS,
                 PROOF_QUALITY, 0, "Arial");
    return f;
}

// In the recording device an M is half the font height wide, 100 of 200, and an A 125, which makes
// 225 for both. In twips the M is 48 pixels, and 48 * 15 = 720.
TEST(CDCText, MeasuresInLogicalUnitsOfTheMapping)
{
    CRecordingDC dc;
    CFont f = MakeFont(-200);
    dc.SelectObject(&f);
    SIZE s;
    ASSERT_TRUE(dc.GetTextExtentPoint32("MA", 2, &s));
    EXPECT_EQ(s, (SIZE {225, 200}));
    int w[3];
    ASSERT_TRUE(dc.GetCharWidth('A', 'C', w));
    EXPECT_EQ(w[0], 125);
    EXPECT_EQ(w[2], 150);

    // In twips the font is realised at its device size (1440 twips = 96 px)
    // and the device widths come back in twips.
    CFont big = MakeFont(-1440);
    dc.SelectObject(&big);
    dc.SetMapMode(MM_TWIPS);
    ASSERT_TRUE(dc.GetTextExtentPoint32("M", 1, &s));
    EXPECT_EQ(s, (SIZE {720, 1440}));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 1440);
    EXPECT_EQ(tm.tmAscent, 1140); // 76 px
    EXPECT_EQ(tm.tmOverhang, 0);
}

// An italic M advances by 100 and leans out by 20. A single width includes that lean, 120, but a
// run adds it once at its end: 2 * 100 + 20 = 220.
TEST(CDCText, CharWidthsCarryTheOverhangAndTheExtentCarriesItOnce)
{
    CRecordingDC dc;
    CFont f = MakeFont(-200, true);
    dc.SelectObject(&f);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmOverhang, 20);
    int w;
    dc.GetCharWidth('M', 'M', &w);
    EXPECT_EQ(w, 120);
    SIZE s;
    dc.GetTextExtentPoint32("MM", 2, &s);
    EXPECT_EQ(s.cx, 220);
}

// The sums 10, 20 and 30 twips are 0.67, 1.33 and 2 pixels, hence 1, 1, 2; rounding each step
// alone would give 3 at the end. In the second run the device receives the top left corner: right
// alignment takes the width of 200 from 1000, and the baseline takes the ascent of 160 from 500.
TEST(CDCText, ExtTextOutMapsRunningAdvancesAndClip)
{
    CRecordingDC dc;
    CFont f = MakeFont(-1440);
    dc.SelectObject(&f);
    dc.SetMapMode(MM_TWIPS);
    int dx[3] = {10, 10, 10}; // 2/3 px each: the running sums round, not each step
    RECT clip {0, 0, 1440, -1440};
    ASSERT_TRUE(dc.ExtTextOut(1440, -1440, ETO_CLIPPED, &clip, "abc", 3, dx));
    ASSERT_EQ(dc.Device().texts.size(), 1u);
    const auto& t = dc.Device().texts[0];
    EXPECT_EQ(t.x, 96);
    EXPECT_EQ(t.y, 96);
    EXPECT_EQ(t.positions, (std::vector<int> {0, 1, 1, 2}));
    EXPECT_TRUE(t.clipped);
    EXPECT_EQ(t.clip, (RECT {0, 0, 96, 96}));
    EXPECT_TRUE(t.opaque); // OPAQUE is the default background mode
    EXPECT_EQ(t.font.pixelHeight, -96);

    dc.SetBkMode(TRANSPARENT);
    dc.SetMapMode(MM_TEXT);
    dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
    CFont g = MakeFont(-200);
    dc.SelectObject(&g);
    dc.TextOut(1000, 500, "MM", 2);
    const auto& u = dc.Device().texts[1];
    EXPECT_EQ(u.x, 800);
    EXPECT_EQ(u.y, 340);
    EXPECT_FALSE(u.opaque);
    EXPECT_EQ(u.positions, (std::vector<int> {0, 100, 200}));
}

TEST(CDCText, AdvancesPastTheEndOfIntStayInOrder)
{
    // Each advance maps a thousandfold: after the first the running sum
    // lies beyond an int, and every later letter stays at its end instead
    // of wrapping back onto the page.
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(1000, 1000);
    const int dx[3] = {3000000, 3000000, 3000000};
    struct Case {
        UINT align;
        int x;
        int expectedX;
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_TOP, 0, -INT_MAX},
        {TA_CENTER | TA_TOP, 0, -(INT_MAX / 2)},
        {TA_RIGHT | TA_TOP, -3000000, INT_MIN},
        {TA_LEFT | TA_TOP | TA_UPDATECP, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        dc.SetTextAlign(c.align);
        // With TA_UPDATECP the text starts at the current position instead of the x passed in, so
        // both are given the same value and one table serves all alignments.
        dc.MoveTo(c.x, 0);
        ASSERT_TRUE(dc.ExtTextOut(c.x, 0, 0, nullptr, "abc", 3, dx));
        const auto& t = dc.Device().texts.back();
        EXPECT_EQ(t.positions, (std::vector<int> {0, INT_MAX, INT_MAX, INT_MAX}));
        EXPECT_EQ(t.x, c.expectedX);
    }
    // The current position moved to the far end, and stays there.
    POINT end = dc.GetCurrentPosition();
    // INT_MAX device units are about 2147484 logical ones at this scale, so the bound sits just
    // below the far end.
    EXPECT_GT(end.x, 2000000);
}

// The log shows a pen as style, width and colour. One twip is under a pixel, so the dotted pen is
// drawn one pixel wide and keeps its style 2; 30 twips make 2 pixels, and the pen turns solid. The
// null pen logs nothing, yet its LineTo still moves the current position.
TEST(CDCShapes, PensAreDevicePixelsAndStyledOnlyWhenThin)
{
    CRecordingDC dc;
    dc.SetMapMode(MM_TWIPS);
    CPen thin(PS_DOT, 1, RGB(0, 0, 255)), zero(PS_SOLID, 0, 0), wide(PS_DOT, 30, 0), none(PS_NULL, 1, 0);
    dc.SelectObject(&thin);
    dc.MoveTo(0, 0);
    dc.LineTo(1440, -720);
    dc.SelectObject(&zero);
    dc.LineTo(0, 0);
    dc.SelectObject(&wide);
    dc.LineTo(15, 0);
    dc.SelectObject(&none);
    dc.LineTo(30, 0);
    ASSERT_EQ(dc.Log().size(), 3u);
    EXPECT_EQ(dc.Log()[0], "Polyline pen(2,1,#0000ff) (0,0) (96,48)");
    EXPECT_EQ(dc.Log()[1], "Polyline pen(0,1,#000000) (96,48) (0,0)");
    EXPECT_EQ(dc.Log()[2], "Polyline pen(0,2,#000000) (0,0) (1,0)");
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT {30, 0}));
}

TEST(CDCShapes, ShapesAreNormalisedInDeviceSpace)
{
    CRecordingDC dc;
    dc.SetMapMode(MM_TWIPS);
    dc.Rectangle(0, 0, 1440, -1440);
    dc.SetPolyFillMode(WINDING);
    POINT tri[3] = {{0, 0}, {150, 0}, {0, -150}};
    dc.Polygon(tri, 3);
    dc.SetArcDirection(AD_CLOCKWISE);
    dc.Chord(0, 0, 1440, -1440, 0, 0, 1440, 0);
    EXPECT_EQ(dc.Log()[0], "Rectangle (0,0,96,96) pen(0,1,#000000) brush(0,#ffffff)");
    EXPECT_EQ(dc.Log()[1], "PolyPolygon winding pen(0,1,#000000) brush(0,#ffffff) [(0,0) (10,0) (0,10)]");
    // Clockwise swaps the radials, the device drawing counter-clockwise.
    EXPECT_EQ(dc.Log()[2], "Chord (0,0,96,96) (96,0) (0,0) pen(0,1,#000000) brush(0,#ffffff)");
}

// One capability, canReadBack, decides both whether the fill is drawn and whether RASTERCAPS
// announces it, so a caller that asks first gets the same answer.
TEST(CDCShapes, FloodFillFailsWhereTheDeviceCannotBeRead)
{
    CRecordingDC screen;
    EXPECT_TRUE(screen.FloodFill(1, 2, RGB(36, 109, 170)));
    EXPECT_EQ(screen.Log().back(), "FloodFill (1,2) #246daa border brush(0,#ffffff)");
    EXPECT_EQ(screen.GetDeviceCaps(RASTERCAPS) & RC_FLOODFILL, RC_FLOODFILL);

    CRecordingDC printer;
    printer.Device().caps.technology = DT_RASPRINTER;
    printer.Device().caps.canReadBack = false;
    EXPECT_FALSE(printer.FloodFill(1, 2, 0));
    EXPECT_TRUE(printer.Log().empty());
    EXPECT_EQ(printer.GetDeviceCaps(RASTERCAPS), 0);
}

// HORZSIZE is derived from pixels and resolution: 4800 / 600 * 25.4 = 203.2 millimetres, cut to
// 203. Once the attribute DC is released the queries give 0.
TEST(CDCDevice, CapsAndEscapesComeFromTheAttributeDevice)
{
    CRecordingDC printer;
    klr::DeviceCaps& c = printer.Device().caps;
    c.technology = DT_RASPRINTER;
    c.dpiX = c.dpiY = 600;
    c.horzRes = 4800;
    c.vertRes = 6600;
    c.physWidth = 5100;
    c.physHeight = 7014;
    c.physOffsetX = 150;
    c.physOffsetY = 207;
    CRecordingDC screen;
    screen.SetAttribDC(&printer);
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 4800);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(screen.GetDeviceCaps(HORZSIZE), 203);
    EXPECT_EQ(screen.GetDeviceCaps(PHYSICALOFFSETY), 207);
    POINT p;
    EXPECT_EQ(screen.Escape(GETPHYSPAGESIZE, 0, nullptr, &p), 1);
    EXPECT_EQ(p, (POINT {5100, 7014}));
    EXPECT_EQ(screen.Escape(GETPRINTINGOFFSET, 0, nullptr, &p), 1);
    EXPECT_EQ(p, (POINT {150, 207}));
    EXPECT_EQ(screen.Escape(99, 0, nullptr, &p), 0);
    // Twips on the screen DC are then printer twips.
    screen.SetMapMode(MM_TWIPS);
    EXPECT_EQ(screen.GetViewportExt(), (SIZE {600, -600}));
    screen.ReleaseAttribDC();
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 0);
}

TEST(CDCDevice, SystemColours)
{
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    SetSysColorProvider([](int i) -> COLORREF { return i == COLOR_HIGHLIGHT ? RGB(1, 2, 3) : 0; });
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(1, 2, 3));
    // The provider is shared by the whole process, so it is taken out again before later tests ask
    // for colours.
    SetSysColorProvider(nullptr);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
}

} // namespace

#include "PreviewDC.h"

namespace {

// A point goes through two steps: 1440 twips are 600 printer pixels, and 600 * 96 / 600 plus the
// offset (10,20) is (106,116) on the screen. PrinterDPtoScreenDP does the scaling without the
// offset, so 150 gives 24.
TEST(CPreviewDC, LaysOutInPrinterTermsAndDrawsScaledOnTheScreen)
{
    CRecordingDC printer;
    klr::DeviceCaps& c = printer.Device().caps;
    c.technology = DT_RASPRINTER;
    c.canReadBack = false;
    c.dpiX = c.dpiY = 600;
    c.horzRes = 4800;
    c.vertRes = 6600;
    c.physWidth = 5100;
    c.physHeight = 6900;
    c.physOffsetX = c.physOffsetY = 150;
    CRecordingDC screen;
    CPreviewDC preview;
    preview.SetAttribDC(&printer);
    preview.SetOutputDC(&screen);
    preview.SetScaleRatio(96, 600);
    preview.SetTopLeftOffset(POINT {10, 20});
    EXPECT_EQ(preview.GetDeviceCaps(HORZRES), 4800);
    POINT off {150, 150};
    preview.PrinterDPtoScreenDP(&off);
    EXPECT_EQ(off, (POINT {24, 24}));

    preview.SetMapMode(MM_TWIPS); // printer twips: 600 pixels an inch
    EXPECT_EQ(preview.GetViewportExt(), (SIZE {600, -600}));
    preview.MoveTo(0, 0);
    preview.LineTo(1440, -1440);
    CFont f;
    f.CreateFont(-1440, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    preview.SelectObject(&f);
    SIZE s;
    preview.GetTextExtentPoint32("M", 1, &s); // measured on the printer
    EXPECT_EQ(s, (SIZE {720, 1440}));
    preview.TextOut(0, 0, "MM", 2);
    preview.ClipToPage();
    // Nothing reaches the printer; the screen gets printer pixels scaled.
    EXPECT_TRUE(printer.Log().empty());
    ASSERT_EQ(screen.Log().size(), 3u);
    EXPECT_EQ(screen.Log()[0], "Polyline pen(0,1,#000000) (10,20) (106,116)");
    EXPECT_EQ(screen.Device().texts[0].positions, (std::vector<int> {0, 48, 96}));
    EXPECT_EQ(screen.Device().texts[0].font.pixelHeight, -96);
    // The clip is the physical sheet, which starts 150 printer pixels before the printable area:
    // 10 - 24 = -14 on the left, and (5100 - 150) * 0.16 + 10 = 802 on the right.
    EXPECT_EQ(screen.Log()[2], "SetClip (-14,-4,802,1100)");
    // Flood fill works where the screen can be read, though the printer cannot.
    EXPECT_TRUE(preview.FloodFill(1440, -1440, 0));
    EXPECT_EQ(screen.Log()[3], "FloodFill (106,116) #000000 border brush(0,#ffffff)");
    preview.ReleaseOutputDC();
    EXPECT_EQ(screen.Log().back(), "SetClip none");
    preview.LineTo(0, 0); // without an output DC the drawing goes nowhere
    EXPECT_EQ(screen.Log().size(), 5u);
}

// The scaled value is rounded before the offset is added: -1 * 3 / 2 = -1.5 becomes -2, and with
// 10 it is 8. The sum is clamped as well, so an offset at the end of the int range cannot wrap a
// point to the other side.
TEST(CPreviewDC, FarOffPrinterPositionsStayFarOffOnTheScreen)
{
    klr::ScaledDevice scaled;
    scaled.num = 3;
    scaled.den = 2;
    scaled.offset = POINT {10, -10};
    EXPECT_EQ(scaled.Map(POINT {INT_MAX, INT_MIN}), (POINT {INT_MAX, INT_MIN}));
    EXPECT_EQ(scaled.Map(POINT {-1, 1}), (POINT {8, -8})); // halves round away from zero
    scaled.offset = POINT {INT_MIN, INT_MAX};
    EXPECT_EQ(scaled.Map(POINT {-5, 5}), (POINT {INT_MIN, INT_MAX}));
}

} // namespace
