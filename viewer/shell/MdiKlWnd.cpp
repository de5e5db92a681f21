/*
 * Paints the workspace backdrop with plain drawing calls: blue ground, white emblem, white band,
 * then a dark blue foot with lettering. A paint event wraps the viewport in a device context and
 * hands it, with the viewport's size, to the static drawing routine, which keeps no state between
 * calls. Later shapes cover earlier ones, so the drawing order matters.
 */
#include "MdiKlWnd.h"

#include <QResizeEvent>

#include "Brush.h"
#include "DC.h"
#include "Font.h"
#include "WidgetDC.h"

namespace {

constexpr COLORREF kBlue = RGB(36, 109, 170);
constexpr COLORREF kDarkBlue = RGB(36, 73, 170);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

CMdiKlWnd::CMdiKlWnd(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("mdiclient"));
}

void CMdiKlWnd::DrawBackground(CDC* pDC, int cx, int cy)
{
    if (!pDC || cx <= 0 || cy <= 0)
        return;

    // The saved state also takes back what a NULL previous object could
    // not restore.
    int saved = pDC->SaveDC();

    RECT client {0, 0, cx, cy};
    CBrush blue(kBlue);
    pDC->FillRect(&client, &blue);

    // The logo is 222 x 224 units, scaled to the height and centred.
    const double s = cy / 224.0;
    // Left edge of the logo. For 1000 x 448 pixels s is 2 and A is (1000 - 444) / 2 = 278, so
    // X(40) is 358 and Y(55) is 110. In a window narrower than the scaled logo A turns negative
    // and both sides are cut off.
    const int A = (cx - static_cast<int>(222 * s)) / 2;
    auto X = [&](int m) { return A + static_cast<int>(m * s); };
    auto Y = [&](int n) { return static_cast<int>(n * s); };

    CBrush white(kWhite);
    CBrush* pOldBrush = pDC->SelectObject(&white);
    const int emblem[9][2] = {{40, 55},  {79, 55},  {95, 82},   {88, 94}, {91, 100},
                              {138, 24}, {177, 24}, {118, 123}, {80, 123}};
    POINT pts[9];
    for (int i = 0; i < 9; ++i)
        pts[i] = POINT {X(emblem[i][0]), Y(emblem[i][1])};
    const int counts[1] = {9};
    pDC->PolyPolygon(pts, counts, 1);
    // The lower cap of the ellipse below the emblem's lower edge.
    pDC->Chord(X(79), Y(102), X(119), Y(134), X(80), Y(123), X(118), Y(123));
    // Everything inside the blue, outlines included, turns white.
    pDC->FloodFill(pts[0].x + 1, pts[0].y + 1, kBlue);

    RECT band {0, Y(151), cx, Y(158)};
    pDC->FillRect(&band, &white);
    // By GDI's rules a brush must be selected out before it is deleted.
    pDC->SelectObject(pOldBrush);
    white.DeleteObject();

    // Starts at the same Y(158) where the band ends, so rounding leaves no gap.
    RECT lower {0, Y(158), cx, cy};
    CBrush darkBlue(kDarkBlue);
    pDC->FillRect(&lower, &darkBlue);

    CFont font;
    if (font.CreateFont(-static_cast<int>(40 * s), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial")) {
        CFont* pOldFont = pDC->SelectObject(&font);
        TEXTMETRIC tm {};
        pDC->GetAttribDC()->GetTextMetrics(&tm);
        pDC->SetBkColor(kDarkBlue);
        pDC->SetTextColor(kWhite);
        // With the default top alignment this puts the baseline at Y(210) less the external
        // leading, whatever the font's ascent.
        pDC->TextOut(static_cast<int>(A + 10 * s), Y(210) - tm.tmExternalLeading - tm.tmAscent, "HALVORAN", 8);
        pDC->SelectObject(pOldFont);
        font.DeleteObject();
    }

    RECT box {X(88), Y(214), X(102), Y(221)};
    CBrush boxBrush(kWhite);
    pDC->FillRect(&box, &boxBrush);
    boxBrush.DeleteObject();
    pDC->RestoreDC(saved);
}

void CMdiKlWnd::OnEraseBkgnd(CDC* pDC)
{
    DrawBackground(pDC, viewport()->width(), viewport()->height());
}

void CMdiKlWnd::paintEvent(QPaintEvent*)
{
    CWidgetDC dc(viewport(), kBlue);
    OnEraseBkgnd(&dc);
    dc.End();
}

void CMdiKlWnd::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // Drawn again whole, centred and scaled for the new size.
    viewport()->update();
}
