/*
 * Builds small metafiles in memory, plays them into a device context that writes down what it is
 * asked to draw, and compares that log with the expected text. A writer collects the records and
 * gives the bytes; Play turns these into a handle, plays it and returns the log. The expected
 * lines are in device units, so they check the coordinate mapping together with the order of a
 * record's parameters. State that leaves no log line, such as the raster operation or the save
 * depth, is read from the same device context after the playback.
 */
#include "MetaFile.h"
#include "RecordingDC.h"

#include "../support/MetaFileWriter.h"

#include <gtest/gtest.h>

namespace {

// Bytes that are refused fail the test and give an empty log. The caller owns dc and can go on to
// check the state the playback left in it.
std::vector<std::string> Play(const std::vector<uint8_t>& bits, CRecordingDC& dc)
{
    HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
    EXPECT_NE(h, nullptr);
    if (!h)
        return {};
    EXPECT_TRUE(PlayMetaFile(&dc, h));
    DeleteMetaFile(h);
    return dc.Log();
}

TEST(MetaFile, RefusesBytesWithoutAMetafileHeader)
{
    klr::MetaFileWriter w;
    std::vector<uint8_t> good = w.Finish();
    HMETAFILE made = SetMetaFileBitsEx(static_cast<UINT>(good.size()), good.data());
    EXPECT_NE(made, nullptr);
    DeleteMetaFile(made);
    // The header takes 18 bytes, so 17 is one byte too few even though the bytes themselves are
    // good.
    EXPECT_EQ(SetMetaFileBitsEx(17, good.data()), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(100, nullptr), nullptr);
    // These offsets are the low bytes of the header's first three words: the type, the header size
    // and the version. One wrong word is enough for a refusal.
    for (int at : {0, 2, 4}) {
        std::vector<uint8_t> bad = good;
        bad[static_cast<std::size_t>(at)] = 7;
        EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(bad.size()), bad.data()), nullptr) << at;
    }
    EXPECT_FALSE(PlayMetaFile(nullptr, nullptr));
}

TEST(MetaFile, PlaysEveryRecordKind)
{
    klr::MetaFileWriter w;
    // With this mapping a point (x, y) lands on (10 + 2x, 20 + 2y), so (10, 5) is logged as
    // (30,30). Sizes double as well: the pen width 3 becomes 6 and the font height -50 becomes
    // -100.
    w.SetMapMode(MM_ANISOTROPIC);
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(100, 100);
    w.SetViewportOrg(10, 20);
    w.SetViewportExt(200, 200); // two device units per logical unit
    int pen = w.CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    int brush = w.CreateBrush(BS_SOLID, RGB(0, 0, 0));
    int font = w.CreateFont(-50, FW_BOLD, 0, "Arial");
    w.SelectObject(pen);
    w.SelectObject(brush);
    w.SelectObject(font);
    w.MoveTo(0, 0);
    w.LineTo(10, 5);
    w.Polyline({{0, 0}, {1, 1}, {2, 0}});
    w.SetPolyFillMode(WINDING);
    w.Polygon({{0, 0}, {10, 0}, {0, 10}});
    w.PolyPolygon({{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {5, 6}, {6, 6}}});
    w.Rectangle(0, 0, 10, 10);
    w.Ellipse(1, 2, 3, 4);
    w.Chord(0, 0, 10, 10, 0, 5, 10, 5);
    w.ArcOnly(0, 0, 10, 10, 0, 5, 10, 5);
    w.Pie(0, 0, 10, 10, 0, 5, 10, 5);
    // The text colours and the background mode set from here on hold for the first text only.
    // After RestoreDC the second text is logged with black on an opaque white background again.
    w.SaveDC();
    w.SetTextColor(RGB(1, 2, 3));
    w.SetBkMode(TRANSPARENT);
    w.SetBkColor(RGB(4, 5, 6));
    w.TextOut(5, 5, "MF");
    w.RestoreDC(-1);
    int clip[4] = {0, 0, 50, 50};
    // The spacings 30 and 20 double to 60 and 40, and the log adds them up as pos=[0,60,100]. The
    // clip rectangle is mapped like a drawing, from (0,0,50,50) to (10,20,110,120).
    w.ExtTextOut(0, 0, ETO_CLIPPED, clip, "FM", {30, 20});
    w.FloodFill(3, 3, RGB(36, 109, 170));
    w.ExtFloodFill(3, 3, RGB(1, 1, 1), FLOODFILLSURFACE);
    w.Record(0x0F0F, {1, 2, 3}); // unknown: skipped
    w.DeleteObject(pen);
    int pen2 = w.CreatePen(PS_DOT, 1, RGB(0, 0, 255)); // reuses the freed slot
    EXPECT_EQ(pen2, pen);
    w.SelectObject(pen2);
    // This line starts at (30,30), the end of the first LineTo, because the shapes and texts in
    // between leave the current position alone. The dotted pen keeps its width of 1 in the log.
    w.LineTo(0, 0);

    CRecordingDC dc;
    // A pen unlike those in the metafile, so that the check after the playback can tell whether
    // the caller's own pen came back.
    CPen before(PS_SOLID, 7, RGB(9, 9, 9));
    dc.SelectObject(&before);
    auto log = Play(w.Finish(), dc);
    const std::string red = "pen(0,6,#ff0000)", black = "brush(0,#000000)";
    std::vector<std::string> want = {
        "Polyline " + red + " (10,20) (30,30)",
        "Polyline " + red + " (10,20) (12,22) (14,20)",
        "PolyPolygon winding " + red + " " + black + " [(10,20) (30,20) (10,40)]",
        "PolyPolygon winding " + red + " " + black + " [(10,20) (12,20) (10,22)] [(20,30) (22,30) (20,32) (22,32)]",
        "Rectangle (10,20,30,40) " + red + " " + black,
        "Ellipse (12,24,16,28) " + red + " " + black,
        "Chord (10,20,30,40) (10,30) (30,30) " + red + " " + black,
        "Arc (10,20,30,40) (10,30) (30,30) " + red,
        "Pie (10,20,30,40) (10,30) (30,30) " + red + " " + black,
        "Text (20,30) \"MF\" pos=[0,50,100] font(Arial,-100,700,0,0) fg=#010203 bk=transparent",
        "Text (10,20) \"FM\" pos=[0,60,100] clip=(10,20,110,120) font(Arial,-100,700,0,0) fg=#000000 bk=#ffffff",
        "FloodFill (16,26) #246daa border " + black,
        "FloodFill (16,26) #010101 surface " + black,
        "Polyline pen(2,1,#0000ff) (30,30) (10,20)",
    };
    EXPECT_EQ(log, want);
    // The objects selected before the playback are selected again.
    EXPECT_EQ(dc.GetCurrentPen(), &before);
    EXPECT_EQ(dc.GetCurrentFont(), dc.GetStockObject(SYSTEM_FONT));
}

// The record kinds that no drawing above uses, each with its fields told
// apart by distinct values.
TEST(MetaFile, PlaysTheRemainingRecordKinds)
{
    using Records = std::vector<std::pair<uint16_t, klr::MetaFileWriter::Words>>;
    // The words of a record stand in the reverse order of the call's arguments: y before x, and
    // height before width. PatBlt's {3, 4, 1, 2} after the raster operation is height 3, width 4,
    // top 1, left 2, which gives the rectangle (2,1,6,4).
    struct Case {
        const char* what;
        Records records;
        std::vector<std::string> log;
    };
    const std::pair<uint16_t, klr::MetaFileWriter::Words> moveTo {META_MOVETO, {0, 0}}, lineTo {META_LINETO, {10, 10}};
    // Extents count only in a mode that allows them, hence the mode comes first. The two equal
    // extents give a scale of one, so what the line shows comes from the scaling record alone: x
    // by 2/1 and y by 5/1. A window five times as high turns 10 into 2, a viewport five times as
    // high turns it into 50.
    const std::pair<uint16_t, klr::MetaFileWriter::Words> mapMode {META_SETMAPMODE, {MM_ANISOTROPIC}},
        windowExt {META_SETWINDOWEXT, {10, 10}}, viewportExt {META_SETVIEWPORTEXT, {10, 10}};
    const std::string line = "Polyline pen(0,1,#000000) ";
    const Case cases[] = {
        {"SetPixel", {{META_SETPIXEL, {0x0201, 0x03, 4, 5}}}, {"SetPixel (5,4) #010203"}},
        {"PatBlt BLACKNESS", {{META_PATBLT, {0x0042, 0x0000, 3, 4, 1, 2}}}, {"FillRect (2,1,6,4) brush(0,#000000)"}},
        {"PatBlt WHITENESS", {{META_PATBLT, {0x0062, 0x00FF, 3, 4, 1, 2}}}, {"FillRect (2,1,6,4) brush(0,#ffffff)"}},
        {"PatBlt SRCCOPY draws nothing", {{META_PATBLT, {0x0020, 0x00CC, 3, 4, 1, 2}}}, {}},
        {"OffsetWindowOrg", {{META_OFFSETWINDOWORG, {2, 3}}, moveTo, lineTo}, {line + "(-3,-2) (7,8)"}},
        {"OffsetViewportOrg", {{META_OFFSETVIEWPORTORG, {2, 3}}, moveTo, lineTo}, {line + "(3,2) (13,12)"}},
        {"ScaleWindowExt",
         {mapMode, windowExt, viewportExt, {META_SCALEWINDOWEXT, {1, 5, 1, 2}}, moveTo, lineTo},
         {line + "(0,0) (5,2)"}},
        {"ScaleViewportExt",
         {mapMode, windowExt, viewportExt, {META_SCALEVIEWPORTEXT, {1, 5, 1, 2}}, moveTo, lineTo},
         {line + "(0,0) (20,50)"}},
    };
    for (const Case& c : cases) {
        klr::MetaFileWriter w;
        for (const auto& [func, words] : c.records)
            w.Record(func, words);
        CRecordingDC dc;
        EXPECT_EQ(Play(w.Finish(), dc), c.log) << c.what;
    }

    // These two settings draw nothing, so they are checked on the device context, where they
    // remain after the playback.
    klr::MetaFileWriter w;
    w.Record(META_SETROP2, {R2_XORPEN});
    w.SetTextAlign(TA_BASELINE | TA_CENTER);
    CRecordingDC dc;
    Play(w.Finish(), dc);
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(dc.GetTextAlign(), static_cast<UINT>(TA_BASELINE | TA_CENTER));
}

// Palettes, regions and pattern brushes cannot be selected, but each takes
// a slot of the object table, so an object made after it takes the next.
TEST(MetaFile, UnselectableObjectsTakeTheirSlot)
{
    for (uint16_t func : {META_CREATEPALETTE, META_CREATEPATTERNBRUSH, META_DIBCREATEPATTERNBRUSH, META_CREATEREGION}) {
        klr::MetaFileWriter w;
        int first = w.CreatePen(PS_SOLID, 0, 0), second = w.CreatePen(PS_SOLID, 0, 0);
        w.DeleteObject(first); // a table of two free slots
        w.DeleteObject(second);
        w.Record(func, {}); // slot 0
        // The words are the style, the width as x and y, and the colour as low and high word;
        // 0x00FF in the low word is pure red. The red second line proves that this pen went to
        // slot 1.
        w.Raw(META_CREATEPENINDIRECT, {PS_SOLID, 0, 0, 0x00FF, 0}); // slot 1
        w.SelectObject(0); // the placeholder: nothing changes
        w.LineTo(1, 1);
        w.SelectObject(1);
        w.LineTo(2, 2);
        CRecordingDC dc;
        std::vector<std::string> want = {"Polyline pen(0,1,#000000) (0,0) (1,1)",
                                         "Polyline pen(0,1,#ff0000) (1,1) (2,2)"};
        EXPECT_EQ(Play(w.Finish(), dc), want) << std::hex << func;
    }
}

TEST(MetaFile, RestoreNeverReachesStatesSavedBeforeThePlayback)
{
    klr::MetaFileWriter w;
    // The metafile has saved nothing yet, so both restores must do nothing. If they reached the
    // caller's saved state, the save depth would fall to 0.
    w.RestoreDC(-1);
    w.RestoreDC(1);
    w.SetTextColor(RGB(7, 7, 7));
    w.SaveDC(); // left behind: dropped at the end
    w.SetTextColor(RGB(8, 8, 8));
    CRecordingDC dc;
    dc.SetTextColor(RGB(1, 1, 1));
    dc.SaveDC();
    dc.SetTextColor(RGB(2, 2, 2));
    Play(w.Finish(), dc);
    // One level is left, the caller's own. Dropping the metafile's level also takes the colour
    // back from 8,8,8 to the 7,7,7 that was current when it was saved.
    EXPECT_EQ(dc.GetSaveDepth(), 1);
    EXPECT_EQ(dc.GetTextColor(), RGB(7, 7, 7));
    dc.RestoreDC(-1);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
}

TEST(MetaFile, CorruptRecordsDrawWhatTheyCan)
{
    klr::MetaFileWriter w;
    w.MoveTo(0, 0);
    w.LineTo(1, 1);
    w.Record(META_POLYGON, {1000, 1, 1}); // more points than the record holds
    w.Record(META_POLYPOLYGON, {2, 3}); // counts past the record
    w.Record(META_TEXTOUT, {40, 0}); // text past the record
    w.Record(META_EXTTEXTOUT, {0, 0, 2, 4}); // clip rectangle missing
    w.Record(META_CREATEFONTINDIRECT, {1}); // too short: not made
    w.SelectObject(0); // the table holds nothing
    w.SelectObject(40000);
    w.Record(META_LINETO, {}); // no parameters
    // The line must start at (1,1), which shows that none of the broken records moved the current
    // position.
    w.LineTo(2, 2);
    std::vector<uint8_t> bits = w.Finish();
    CRecordingDC dc;
    auto log = Play(bits, dc);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Polyline pen(0,1,#000000) (1,1) (2,2)");

    // A record whose size runs past the bytes ends the playback.
    std::vector<uint8_t> cut(bits.begin(), bits.begin() + 18 + 10 + 4);
    // The cut keeps the 18 header bytes, the 10 bytes of MoveTo and only the size field of LineTo,
    // so nothing is drawn.
    CRecordingDC dc2;
    EXPECT_TRUE(Play(cut, dc2).empty());
    // A zero-sized record ends it too, without looping.
    std::vector<uint8_t> zero = bits;
    // Bytes 18 to 21 hold the size of the first record. Stepping on by a size of zero would read
    // the same record for ever.
    zero[18] = zero[19] = zero[20] = zero[21] = 0;
    CRecordingDC dc3;
    EXPECT_TRUE(Play(zero, dc3).empty());
}

} // namespace

namespace {

TEST(MetaFile, ObjectsDeletedWhileSelectedStayUsable)
{
    klr::MetaFileWriter w;
    int brush = w.CreateBrush(BS_SOLID, RGB(1, 2, 3));
    w.SelectObject(brush);
    w.DeleteObject(brush);
    // The words after the raster operation are height, width, top and left.
    w.Record(META_PATBLT, {0x0021, 0x00F0, 5, 5, 0, 0}); // PATCOPY with the deleted brush
    int pen = w.CreatePen(PS_SOLID, 0, RGB(4, 5, 6)); // takes the freed slot
    w.SelectObject(pen);
    w.Rectangle(0, 0, 2, 2);
    CRecordingDC dc;
    auto log = Play(w.Finish(), dc);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "FillRect (0,0,5,5) brush(0,#010203)");
    // The pen now sits in the slot that was the brush's, yet the brush is still the one selected.
    // Reusing a slot must not touch an object in use.
    EXPECT_EQ(log[1], "Rectangle (0,0,2,2) pen(0,1,#040506) brush(0,#010203)");
    // The device context has its stock brush back and no longer refers to one made by the
    // metafile.
    EXPECT_EQ(dc.GetCurrentBrush(), dc.GetStockObject(WHITE_BRUSH));
}

} // namespace
