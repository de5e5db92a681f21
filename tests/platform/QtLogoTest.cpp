// The drawn background logo of the main window's client area, drawn the
// way the viewer draws it (polygon, chord, flood fill bounded by the
// background colour, bands, text on an opaque background), checked for
// the colours where they must be. The PNG is left as logo.png.
#include "ImageDC.h"

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(QPainterBackend, DrawsTheClientLogo)
{
    ASSERT_NE(QGuiApplication::instance(), nullptr);
    const int W = 400, H = 224;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    CImageDC dc(&img);
    const double s = H / 224.0;
    const int A = (W - static_cast<int>(222 * s)) / 2;
    auto X = [&](int m) { return A + static_cast<int>(m * s); };
    auto Y = [&](int n) { return static_cast<int>(n * s); };
    const COLORREF blue = RGB(36, 109, 170), dark = RGB(36, 73, 170), white = RGB(255, 255, 255);
    RECT all {0, 0, W, H};
    dc.FillSolidRect(&all, blue);
    CBrush wb(white);
    CBrush* old = dc.SelectObject(&wb);
    const int m[9] = {40, 79, 95, 88, 91, 138, 177, 118, 80}, n[9] = {55, 55, 82, 94, 100, 24, 24, 123, 123};
    POINT pts[9];
    for (int i = 0; i < 9; ++i)
        pts[i] = {X(m[i]), Y(n[i])};
    int count = 9;
    dc.PolyPolygon(pts, &count, 1);
    dc.Chord(X(79), Y(102), X(119), Y(134), X(80), Y(123), X(118), Y(123));
    EXPECT_TRUE(dc.FloodFill(pts[0].x + 1, pts[0].y + 1, blue));
    RECT band {0, Y(151), W, Y(158)};
    dc.FillRect(&band, &wb);
    dc.SelectObject(old);
    RECT lower {0, Y(158), W, H};
    dc.FillSolidRect(&lower, dark);
    CFont f;
    ASSERT_TRUE(f.CreateFont(-static_cast<int>(40 * s), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial"));
    CFont* oldFont = dc.SelectObject(&f);
    TEXTMETRIC tm;
    dc.GetAttribDC()->GetTextMetrics(&tm);
    dc.SetBkColor(dark);
    dc.SetTextColor(white);
    dc.TextOut(static_cast<int>(A + 10 * s), Y(210) - tm.tmExternalLeading - tm.tmAscent, "HALVORAN", 8);
    dc.SelectObject(oldFont);
    dc.End();
    img.save("logo.png");

    auto at = [&](int mm, int nn) { return static_cast<COLORREF>(img.pixel(X(mm), Y(nn)) & 0xFFFFFF); };
    auto rgb = [](COLORREF c) {
        return static_cast<COLORREF>(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF);
    };
    EXPECT_EQ(at(60, 60), rgb(white)); // inside the emblem, filled
    EXPECT_EQ(at(99, 130), rgb(white)); // the chord's lower cap
    EXPECT_EQ(at(99, 104), rgb(white)); // above the cap's line, inside the polygon
    EXPECT_EQ(at(20, 20), rgb(blue)); // background
    EXPECT_EQ(at(150, 100), rgb(blue)); // right of the emblem
    EXPECT_EQ(at(10, 154), rgb(white)); // the band
    EXPECT_EQ(at(5, 220), rgb(dark)); // below the band
}

} // namespace
