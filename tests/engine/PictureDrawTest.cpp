#include "BuiltinPictures.h"
#include "KlRepObj.h"
#include "MetaFile.h"
#include "PictureObj.h"
#include "RecordBuilders.h"
#include "RecordingDC.h"

#include "MetaFileWriter.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds one expected log line. The pen part is fixed, so a change of line width or colour in Draw
// fails the frame comparisons just as a change of coordinates does.
std::string L(int x1, int y1, int x2, int y2)
{
    return "Polyline pen(0,2,#000000) (" + std::to_string(x1) + "," + std::to_string(y1) + ") (" + std::to_string(x2) +
        "," + std::to_string(y2) + ")";
}

// The payload lives only until this returns, so the picture must hold its own copy of the metafile
// bytes to be drawn later. A refused record fails the test through EXPECT_GT but the picture is
// still returned, and the payload size has to fit a WORD.
CPictureObj Parsed(const klrtest::PictureRecord& rec)
{
    CPictureObj pic;
    auto payload = rec.Payload();
    EXPECT_GT(pic.Parse(payload.data(), static_cast<WORD>(payload.size())), 0);
    return pic;
}

TEST(PictureDraw, FrameAndTickFrame)
{
    klrtest::PictureRecord frame;
    frame.type = 6;
    // This x must not show in the result: the left edge is extX less the offset, 500 - 100 = 400,
    // and the right edge 400 + 300 = 700. Y is negated, so the frame runs from -1000 down to
    // -(1000 + 200) = -1200.
    frame.x = 1;
    frame.extX = 500;
    frame.extY = 1000;
    frame.width = 300;
    frame.height = 200;
    CRecordingDC dc;
    Parsed(frame).Draw(&dc, 100);
    EXPECT_EQ(dc.Log(),
              (std::vector<std::string> {L(400, -1000, 700, -1000), L(700, -1000, 700, -1200),
                                         L(700, -1200, 400, -1200), L(400, -1200, 400, -1000)}));

    // The tick frame starts at x 0 whatever its x fields and the offset.
    klrtest::PictureRecord tick;
    tick.type = 7;
    tick.x = 777;
    tick.extX = 555;
    tick.extY = 1000;
    tick.width = 800;
    tick.height = 400;
    CRecordingDC dc2;
    Parsed(tick).Draw(&dc2, 123);
    EXPECT_EQ(dc2.Log(),
              (std::vector<std::string> {L(0, -1000, 800, -1000), L(800, -1000, 800, -1400), L(800, -1400, 0, -1400),
                                         L(0, -1400, 0, -1000), L(400, -1600, 900, -1100), L(900, -1100, 400, -1550),
                                         L(400, -1500, 900, -1100), L(400, -1600, 100, -800), L(100, -800, 400, -1550),
                                         L(400, -1550, 75, -750), L(75, -750, 400, -1500)}));
}

TEST(PictureDraw, NothingForEmptyFramesAndOtherTypes)
{
    // Only the extents are set in this loop, so the missing width and height stop the drawing. The
    // second loop gives every field a size and leaves the type as the only reason for an empty
    // log.
    for (int type : {3, 6, 7, 8, 0, 9}) {
        klrtest::PictureRecord rec;
        rec.type = static_cast<std::int16_t>(type);
        rec.extX = rec.extY = 100;
        CRecordingDC dc;
        Parsed(rec).Draw(&dc, 0);
        EXPECT_TRUE(dc.Log().empty()) << type;
    }
    for (int type : {1, 2, 4, 5, 10, 11, -1}) {
        klrtest::PictureRecord rec;
        rec.type = static_cast<std::int16_t>(type);
        rec.x = rec.y = rec.width = rec.height = rec.extX = rec.extY = 100;
        CRecordingDC dc;
        Parsed(rec).Draw(&dc, 0);
        EXPECT_TRUE(dc.Log().empty()) << type;
    }
}

// The rectangle fills the whole 100 x 100 window, so the rectangle logged after playing shows
// exactly the frame the metafile was mapped to.
std::vector<BYTE> SquareMetafile()
{
    klr::MetaFileWriter w;
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(100, 100);
    w.Rectangle(0, 0, 100, 100);
    return w.Finish();
}

TEST(PictureDraw, PlaysItsMetafileIntoTheFrameWithClampedExtents)
{
    // The screen mapping of 1728 units to 96 pixels plays as 1440 to 80.
    klrtest::PictureRecord rec;
    rec.type = 3;
    // Left is 1440 x 96 / 1728 = 80 and top 720 x 96 / 1728 = 40; the side of 1440 units also
    // becomes 80 pixels, so right is 160 and bottom 120.
    rec.x = 1440;
    rec.y = 720;
    rec.width = rec.height = rec.extX = rec.extY = 1440;
    rec.bits = SquareMetafile();
    CPictureObj pic = Parsed(rec);
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1728, 1728);
    dc.SetViewportExt(96, -96);
    pic.Draw(&dc, 0);
    ASSERT_EQ(dc.Log().size(), 1u);
    EXPECT_EQ(dc.Log()[0], "Rectangle (80,40,160,120) pen(0,1,#000000) brush(0,#ffffff)");
    // Playing changes the mapping, so the caller's mode, extents and origin must be back
    // afterwards and no saved state left over; otherwise whatever is drawn next on the page would
    // be misplaced.
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), (SIZE {1728, 1728}));
    EXPECT_EQ(dc.GetViewportExt(), (SIZE {96, -96}));
    EXPECT_EQ(dc.GetViewportOrg(), (POINT {0, 0}));
    EXPECT_EQ(dc.GetSaveDepth(), 0);

    // Width and extents scale it: twice the extent x, twice as wide; the
    // x offset moves it left.
    rec.extX = 2880;
    rec.extY = 2880; // ratio 1: no aspect correction
    CPictureObj wide = Parsed(rec);
    CRecordingDC dc2;
    dc2.SetMapMode(MM_ANISOTROPIC);
    dc2.SetWindowExt(1440, 1440);
    dc2.SetViewportExt(80, -80);
    // With the offset the left edge is (1440 - 720) x 80 / 1440 = 40, and the side follows the
    // extents, 2880 x 80 / 1440 = 160, which puts right and bottom at 200.
    wide.Draw(&dc2, 720);
    ASSERT_EQ(dc2.Log().size(), 1u);
    EXPECT_EQ(dc2.Log()[0], "Rectangle (40,40,200,200) pen(0,1,#000000) brush(0,#ffffff)");
}

TEST(PictureDraw, AScreenPictureScalesWithThePageAtEveryScale)
{
    // The picture at x 1440, y 720, 1440 units square: where the page is
    // drawn at U units per inch (window extent U to 96 pixels) it covers
    // 1440 x 96 / U pixels, as the page's text does; on paper (1440 units
    // to the printer's pixels) it keeps its size.
    klrtest::PictureRecord rec;
    rec.type = 3;
    rec.x = 1440;
    rec.y = 720;
    rec.width = rec.height = rec.extX = rec.extY = 1440;
    rec.bits = SquareMetafile();
    // For a window of 480 the edges are 1440 x 96 / 480 = 288 and 720 x 96 / 480 = 144, and the
    // side is 288, giving 576 and 432.
    struct Case {
        int window, viewport;
        const char* drawn;
    } cases[] = {
        {1728, 96, "Rectangle (80,40,160,120) pen(0,1,#000000) brush(0,#ffffff)"},
        {1440, 96, "Rectangle (96,48,192,144) pen(0,1,#000000) brush(0,#ffffff)"},
        {720, 96, "Rectangle (192,96,384,288) pen(0,1,#000000) brush(0,#ffffff)"},
        {480, 96, "Rectangle (288,144,576,432) pen(0,1,#000000) brush(0,#ffffff)"},
        {1440, 600, "Rectangle (600,300,1200,900) pen(0,1,#000000) brush(0,#ffffff)"},
    };
    for (const Case& c : cases) {
        CPictureObj pic = Parsed(rec);
        CRecordingDC dc;
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(c.window, c.window);
        dc.SetViewportExt(c.viewport, -c.viewport);
        pic.Draw(&dc, 0);
        ASSERT_EQ(dc.Log().size(), 1u) << c.window;
        EXPECT_EQ(dc.Log()[0], c.drawn) << c.window << " to " << c.viewport;
        EXPECT_EQ(dc.GetWindowExt(), (SIZE {c.window, c.window}));
    }
}

TEST(PictureDraw, BadMetafileBytesDrawNothing)
{
    klrtest::PictureRecord rec;
    rec.type = 3;
    rec.x = rec.y = rec.width = rec.height = rec.extX = rec.extY = 100;
    // Five bytes cannot hold a metafile header of 9 words, and the frame is not empty, so the
    // bytes alone stop the drawing. The save depth checked below shows that giving up leaves no
    // saved state behind.
    rec.bits = {1, 2, 3, 4, 5};
    CRecordingDC dc;
    Parsed(rec).Draw(&dc, 0);
    EXPECT_TRUE(dc.Log().empty());
    EXPECT_EQ(dc.GetSaveDepth(), 0);
}

TEST(PictureDraw, BuiltinPicturesTakeTheirBitsAndFrame)
{
    int size1 = 0, size2 = 0;
    const BYTE* p1 = GetBuiltinPicture1(&size1);
    const BYTE* p2 = GetBuiltinPicture2(&size2);
    EXPECT_EQ(size1, 1920);
    EXPECT_EQ(size2, 3680);
    // The size pointer may be null, and repeated calls return the same address.
    EXPECT_EQ(GetBuiltinPicture1(nullptr), p1);
    for (const BYTE* p : {p1, p2}) {
        EXPECT_EQ(p[0] | (p[1] << 8), 1); // memory metafile
        EXPECT_EQ(p[2] | (p[3] << 8), 9); // 9-word header
        EXPECT_EQ(p[4] | (p[5] << 8), 0x300); // version
    }
    // The header gives the metafile's size in 16-bit words: 960 x 2 = 1920 and 1840 x 2 = 3680.
    EXPECT_EQ((p1[6] | (p1[7] << 8)) * 2, 1920);
    EXPECT_EQ((p2[6] | (p2[7] << 8)) * 2, 3680);

    // Type 0 with width 100 and height 200 is type 8 with width 200.
    klrtest::PictureRecord rec;
    rec.type = 0;
    rec.x = 10;
    rec.y = 20;
    rec.width = 100;
    rec.height = 200;
    // Kept in a variable because Draw itself fills in the bits, extents and size that are checked
    // below.
    CPictureObj pic = Parsed(rec);
    CRecordingDC dc;
    pic.Draw(&dc, 0);
    EXPECT_FALSE(dc.Log().empty());
    EXPECT_EQ(pic.m_nBitsSize, 3680);
    EXPECT_EQ(std::memcmp(pic.m_pBits.get(), p2, 3680), 0);
    EXPECT_EQ(pic.m_nExtX, 200);
    // 200 x 1.15 is 229.99... in double arithmetic, truncated to 229.
    EXPECT_EQ(pic.m_nExtY, 229);
    EXPECT_EQ(pic.m_nWidth, 1440);
    EXPECT_EQ(pic.m_nHeight, 1648); // trunc(229 x 1440 / 200)

    rec.type = 9;
    CPictureObj one = Parsed(rec);
    CRecordingDC dc1;
    one.Draw(&dc1, 0);
    EXPECT_EQ(one.m_nBitsSize, 1920);
    EXPECT_FALSE(dc1.Log().empty());
}

TEST(PictureDraw, BuiltinTypeWithItsOwnBytesPlaysThemWithinTheirSize)
{
    // The record's own bytes stay with their own size: playing never reads
    // past them (the built-in size would run 1900 bytes beyond).
    klrtest::PictureRecord rec;
    rec.type = 9;
    rec.x = rec.y = 10;
    rec.width = rec.height = rec.extX = rec.extY = 100;
    rec.bits = SquareMetafile();
    CPictureObj pic = Parsed(rec);
    CRecordingDC dc;
    pic.Draw(&dc, 0);
    EXPECT_EQ(pic.m_nBitsSize, static_cast<int>(rec.bits.size()));
    ASSERT_EQ(dc.Log().size(), 1u);
    // Searching backwards from position 0 matches only a prefix, so this accepts any coordinates
    // and checks just that the record's own rectangle was played.
    EXPECT_EQ(dc.Log()[0].rfind("Rectangle", 0), 0u);
}

TEST(PictureDraw, ExtentsBeyondIntKeepItsTextInOrderFarOffThePaper)
{
    // The picture's extents carry its text's advances past what an int
    // holds when the page is drawn on paper: the text lies far off to the
    // right, its letters in order, and the page's own line is drawn as it
    // is.
    CKlRepObj rep;
    rep.Load(std::string(KLR_SAMPLES_DIR) + "/t10-picture-extents.KLR");
    ASSERT_EQ(rep.m_pPages->m_nMaxPage, 1);
    const int levels[6] = {};
    CRecordingDC dc;
    dc.SetPrinting(true);
    rep.DrawPage(rep.m_pPages->GetPage(1), &dc, 32767, -32768, 0, 0, 0, 0, 1, -1, 0, 0, levels, 1440);
    bool pageLine = false, farOff = false;
    for (const auto& t : dc.Device().texts) {
        EXPECT_TRUE(std::is_sorted(t.positions.begin(), t.positions.end())) << t.text;
        if (t.text == "Picture XQPIC1Z")
            pageLine = t.x == 567 && t.y == -700;
        else
            farOff = t.x > 100000;
    }
    EXPECT_TRUE(pageLine);
    EXPECT_TRUE(farOff);
}

} // namespace
