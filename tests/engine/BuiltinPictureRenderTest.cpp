// The built-in pictures rendered through the QPainter backend on the
// offscreen platform; the PNGs are left in the test's working directory
// (builtin1.png, builtin2.png, builtin-page.png) for a look.
#if __has_include("ImageDC.h")
#include "BuiltinPictures.h"
#include "ImageDC.h"
#include "MetaFile.h"
#include "PictureObj.h"
#include "QtGuiEnvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QRgb kPaper = qRgb(200, 200, 200);

// Plays a built-in picture over the whole image (two pixels a unit).
QImage Render(const BYTE* bits, int size, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kPaper);
    CImageDC dc(&img);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(width / 2, height / 2);
    dc.SetViewportExt(width, height);
    HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(size), bits);
    EXPECT_NE(h, nullptr);
    PlayMetaFile(&dc, h);
    DeleteMetaFile(h);
    dc.End();
    return img;
}

bool Black(const QImage& img, int ux, int uy)
{
    return (img.pixel(2 * ux, 2 * uy) & 0xFFFFFF) == 0;
}
bool White(const QImage& img, int ux, int uy)
{
    return (img.pixel(2 * ux, 2 * uy) & 0xFFFFFF) == 0xFFFFFF;
}
bool Paper(const QImage& img, int ux, int uy)
{
    return img.pixel(2 * ux, 2 * uy) == kPaper;
}

// Pixels of colour c (or not c) in the unit rectangle.
int Count(const QImage& img, int l, int t, int r, int b, QRgb c)
{
    int n = 0;
    for (int y = 2 * t; y < 2 * b; ++y)
        for (int x = 2 * l; x < 2 * r; ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
    return n;
}

TEST(BuiltinPictureRender, PictureOneHasItsSquareFieldTickAndBand)
{
    int size = 0;
    const BYTE* bits = GetBuiltinPicture1(&size);
    QImage img = Render(bits, size, 332, 334);
    img.save("builtin1.png");
    EXPECT_TRUE(Paper(img, 2, 2)); // outside the square
    EXPECT_TRUE(Black(img, 5, 80)); // the outline
    EXPECT_TRUE(Black(img, 20, 100)); // the black field
    EXPECT_TRUE(White(img, 80, 114)); // white between field and band
    EXPECT_TRUE(Black(img, 10, 140)); // the band, left of the name
    EXPECT_TRUE(Paper(img, 164, 165)); // outside, bottom right
    EXPECT_GT(Count(img, 20, 10, 150, 105, 0xFFFFFF), 2000); // the tick
    EXPECT_GT(Count(img, 20, 120, 150, 155, 0xFFFFFF), 1000); // white capitals
}

TEST(BuiltinPictureRender, PictureTwoHasItsFrameEmblemWordsAndRule)
{
    int size = 0;
    const BYTE* bits = GetBuiltinPicture2(&size);
    QImage img = Render(bits, size, 1418, 1630);
    img.save("builtin2.png");
    EXPECT_TRUE(Black(img, 16, 300)); // the left side of the square
    EXPECT_TRUE(Black(img, 685, 300)); // the right side
    EXPECT_TRUE(Black(img, 350, 9)); // the top
    EXPECT_TRUE(Black(img, 350, 678)); // the bottom
    EXPECT_TRUE(Paper(img, 8, 300)); // outside
    EXPECT_TRUE(Paper(img, 60, 60)); // inside, not inked
    EXPECT_GT(Count(img, 120, 30, 580, 440, 0), 60000); // the emblem
    EXPECT_GT(Count(img, 100, 440, 600, 670, 0), 10000); // acronym and name
    EXPECT_GT(Count(img, 100, 690, 600, 780, 0), 3000); // the country line
    EXPECT_TRUE(Black(img, 30, 792)); // the rule
    EXPECT_TRUE(Black(img, 670, 792));
    EXPECT_TRUE(Paper(img, 350, 805));
}

TEST(BuiltinPictureRender, PictureRecordDrawsTheBuiltinPictureOnAScreenPage)
{
    // A type-9 picture one inch square, one inch from the left and the top,
    // drawn in the view's mapping (1440 units to 96 pixels, y upward).
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    CImageDC dc(&img);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, 1440);
    dc.SetViewportExt(96, -96);
    CPictureObj pic;
    pic.m_nType = 9;
    pic.m_nX = 1440;
    pic.m_nY = 1440;
    pic.m_nWidth = pic.m_nHeight = pic.m_nExtX = pic.m_nExtY = 1440;
    pic.Draw(&dc, 0);
    dc.End();
    img.save("builtin-page.png");
    auto black = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; };
    EXPECT_FALSE(black(90, 90)); // above and left of the frame
    EXPECT_TRUE(black(96 + 10, 96 + 40)); // the black field
    EXPECT_FALSE(black(96 + 40, 96 + 110 * 96 / 166 / 1 + 2)); // white strip
    EXPECT_FALSE(black(96 + 100, 96 + 100)); // beyond the picture
}

} // namespace
#endif
