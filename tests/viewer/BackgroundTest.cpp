#include <QImage>

#include <gtest/gtest.h>

#include "ImageDC.h"
#include "MdiKlWnd.h"

namespace {

const QRgb kBlue = qRgb(36, 109, 170);
const QRgb kDark = qRgb(36, 73, 170);
const QRgb kWhite = qRgb(255, 255, 255);

QImage Draw(int cx, int cy)
{
    QImage image(cx, cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        CImageDC dc(&image);
        CMdiKlWnd::DrawBackground(&dc, cx, cy);
        dc.End();
    }
    return image;
}

int WhiteIn(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == kWhite)
                ++n;
    return n;
}

// Pixel of logo coordinate (m, n) at scale s with offset A.
struct Logo {
    double s;
    int A;
    QPoint At(int m, int n) const { return QPoint(A + static_cast<int>(m * s), static_cast<int>(n * s)); }
};

TEST(Background, LogoAtScaleOne)
{
    const int cx = 400, cy = 224;
    QImage img = Draw(cx, cy);
    Logo logo {1.0, (400 - 222) / 2};
    EXPECT_EQ(img.pixel(0, 0), kBlue);
    EXPECT_EQ(img.pixel(cx - 1, 100), kBlue);
    // The white band from edge to edge, rows 151 to 157.
    for (int x : {0, 200, cx - 1}) {
        EXPECT_EQ(img.pixel(x, 150), kBlue) << x;
        EXPECT_EQ(img.pixel(x, 151), kWhite) << x;
        EXPECT_EQ(img.pixel(x, 157), kWhite) << x;
        EXPECT_EQ(img.pixel(x, 158), kDark) << x;
        EXPECT_EQ(img.pixel(x, cy - 1), kDark) << x;
    }
    // The emblem: filled white inside, the notch stays blue, the chord below it.
    EXPECT_EQ(img.pixel(logo.At(100, 110)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(60, 70)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(150, 40)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(100, 60)), kBlue);
    EXPECT_EQ(img.pixel(logo.At(99, 130)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(30, 60)), kBlue);
    EXPECT_EQ(img.pixel(logo.At(99, 140)), kBlue);
    // Its outline turned white too (the left point of the emblem).
    EXPECT_EQ(img.pixel(logo.At(41, 56)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(40, 55) + QPoint(-2, 0)), kBlue);
    // The small white box under the name.
    EXPECT_EQ(img.pixel(logo.At(95, 217)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(88, 214)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(102, 217)), kDark);
    EXPECT_EQ(img.pixel(logo.At(95, 221)), kDark);
    // The name in white on the dark blue, right of A + 10, above the baseline.
    EXPECT_GT(WhiteIn(img, QRect(logo.At(10, 170), logo.At(222, 209))), 400);
    EXPECT_EQ(WhiteIn(img, QRect(QPoint(0, 159), QPoint(logo.A + 8, 212))), 0);
}

TEST(Background, ScalesWithTheHeight)
{
    QImage img = Draw(800, 448);
    Logo logo {2.0, (800 - 444) / 2};
    EXPECT_EQ(img.pixel(0, 301), kBlue);
    EXPECT_EQ(img.pixel(0, 302), kWhite);
    EXPECT_EQ(img.pixel(799, 315), kWhite);
    EXPECT_EQ(img.pixel(799, 316), kDark);
    EXPECT_EQ(img.pixel(logo.At(100, 110)), kWhite);
    EXPECT_EQ(img.pixel(logo.At(100, 60)), kBlue);
    EXPECT_EQ(img.pixel(logo.At(95, 217)), kWhite);
}

TEST(Background, NarrowAreaCutsTheLogoAtTheLeft)
{
    QImage img = Draw(100, 224);
    Logo logo {1.0, (100 - 222) / 2}; // A = -61
    ASSERT_EQ(logo.A, -61);
    EXPECT_EQ(img.pixel(logo.At(100, 110)), kWhite);
    EXPECT_EQ(img.pixel(0, 151), kWhite);
    EXPECT_EQ(img.pixel(99, 157), kWhite);
}

TEST(Background, OddSizeUsesTruncatedCoordinates)
{
    QImage img = Draw(333, 300); // s = 1.339...
    const double s = 300 / 224.0;
    int band = static_cast<int>(151 * s);
    int below = static_cast<int>(158 * s);
    EXPECT_EQ(img.pixel(5, band - 1), kBlue);
    EXPECT_EQ(img.pixel(5, band), kWhite);
    EXPECT_EQ(img.pixel(5, below - 1), kWhite);
    EXPECT_EQ(img.pixel(5, below), kDark);
}

} // namespace
