/*
 * Shows printer-laid-out drawing on a screen by rewriting coordinates on the way through. The
 * preview DC draws into its ScaledDevice member, whose drawing calls map points, pens and text,
 * then pass them to the target backend, while measuring calls go to the metrics backend unscaled.
 * The CPreviewDC methods set the state those calls read: the two raw backend pointers and the
 * ratio. Without a target, drawing does nothing.
 */
#include "PreviewDC.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace klr {

namespace {

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

int ScaledDevice::Scale(int v) const
{
    // In 64 bits, rounded as MulDiv, and clamped: a position far off the
    // page stays far off.
    if (den == 0)
        return -1;
    long long product = static_cast<long long>(v) * num, d = den;
    // The sign moves to the product so that the rounding below sees a positive divisor.
    if (d < 0) {
        product = -product;
        d = -d;
    }
    // Halves round away from zero on both sides: at 1/2, 5 gives (5 + 1) / 2 = 3 and -5 gives -3.
    return ClampToInt(product >= 0 ? (product + d / 2) / d : -((-product + d / 2) / d));
}

// The offset is added after rounding, so moving the page shifts every point by the same whole
// pixels.
POINT ScaledDevice::Map(POINT p) const
{
    return {ClampToInt(static_cast<long long>(Scale(p.x)) + offset.x),
            ClampToInt(static_cast<long long>(Scale(p.y)) + offset.y)};
}

// Corners are mapped, not the size, so rectangles sharing an edge still share it. At 1/4, 0..2 and
// 2..5 become 0..1 and 1..1, the second left without width.
RECT ScaledDevice::Map(const RECT& r) const
{
    POINT a = Map(POINT {r.left, r.top}), b = Map(POINT {r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

DevicePen ScaledDevice::MapPen(const DevicePen& pen) const
{
    DevicePen p = pen;
    // A thin pen must not vanish: width 10 at 1/40 scales to 0 and is raised to 1.
    p.width = std::max(1, ClampToInt(std::llabs(Scale(pen.width))));
    return p;
}

DeviceCaps ScaledDevice::Caps() const
{
    DeviceCaps c = metrics ? metrics->Caps() : (target ? target->Caps() : DeviceCaps {});
    // Reading pixels back is the screen's business.
    c.canReadBack = target && target->Caps().canReadBack;
    return c;
}

// The font goes on at its printer size and the results stay in printer pixels, so layout does not
// depend on the zoom.
void ScaledDevice::GetTextMetrics(const DeviceFont& font, TEXTMETRIC* tm)
{
    if (metrics)
        metrics->GetTextMetrics(font, tm);
    else if (target)
        target->GetTextMetrics(font, tm);
    else
        *tm = TEXTMETRIC {};
}

int ScaledDevice::GetCharAdvance(const DeviceFont& font, BYTE ch)
{
    if (metrics)
        return metrics->GetCharAdvance(font, ch);
    return target ? target->GetCharAdvance(font, ch) : 0;
}

bool ScaledDevice::GetCharABC(const DeviceFont& font, BYTE ch, ABC* abc)
{
    if (metrics)
        return metrics->GetCharABC(font, ch, abc);
    return target && target->GetCharABC(font, ch, abc);
}

void ScaledDevice::Polyline(const POINT* pts, int n, const DevicePen& pen)
{
    if (!target)
        return;
    std::vector<POINT> q(pts, pts + n);
    for (POINT& p : q)
        p = Map(p);
    target->Polyline(q.data(), n, MapPen(pen));
}

void ScaledDevice::PolyPolygon(const POINT* pts, const int* counts, int nPolys, int fillMode, const DevicePen& pen,
                               const DeviceBrush& brush)
{
    if (!target)
        return;
    // The polygons lie end to end in pts, so the sum of counts is the number of points to map;
    // counts itself stays valid.
    long long total = 0;
    for (int i = 0; i < nPolys; ++i)
        total += counts[i];
    std::vector<POINT> q(pts, pts + total);
    for (POINT& p : q)
        p = Map(p);
    target->PolyPolygon(q.data(), counts, nPolys, fillMode, MapPen(pen), brush);
}

void ScaledDevice::Rectangle(const RECT& r, const DevicePen& pen, const DeviceBrush& brush)
{
    if (target)
        target->Rectangle(Map(r), MapPen(pen), brush);
}

void ScaledDevice::Ellipse(const RECT& r, const DevicePen& pen, const DeviceBrush& brush)
{
    if (target)
        target->Ellipse(Map(r), MapPen(pen), brush);
}

void ScaledDevice::ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DevicePen& pen,
                            const DeviceBrush& brush)
{
    if (target)
        target->ArcShape(kind, Map(r), Map(start), Map(end), MapPen(pen), brush);
}

void ScaledDevice::FillRect(const RECT& r, const DeviceBrush& brush)
{
    if (target)
        target->FillRect(Map(r), brush);
}

void ScaledDevice::TextOut(const DeviceText& text)
{
    if (!target)
        return;
    DeviceText t = text;
    POINT p = Map(POINT {text.x, text.y});
    t.x = p.x;
    t.y = p.y;
    // There are count + 1 positions, each scaled from the text origin so that rounding does not
    // add up: 0, 3, 6, 9 at 1/2 become 0, 2, 3, 5. The offset is already in t.x. The target gets a
    // pointer into this local vector, valid only during the call.
    std::vector<int> pos(static_cast<std::size_t>(text.count) + 1);
    for (int i = 0; i <= text.count; ++i)
        pos[static_cast<std::size_t>(i)] = Scale(text.positions[i]);
    t.positions = pos.data();
    // The sign of the height is kept and a nonzero height never becomes 0: -12 at 1/40 gives -1.
    if (text.font.pixelHeight != 0) {
        int h = std::max(1, ClampToInt(std::llabs(Scale(text.font.pixelHeight))));
        t.font.pixelHeight = text.font.pixelHeight < 0 ? -h : h;
    }
    if (t.clipped || t.opaqueRect)
        t.clip = Map(text.clip);
    target->TextOut(t);
}

void ScaledDevice::SetPixel(int x, int y, COLORREF color)
{
    if (!target)
        return;
    POINT p = Map(POINT {x, y});
    target->SetPixel(p.x, p.y, color);
}

COLORREF ScaledDevice::GetPixel(int x, int y)
{
    if (!target)
        return CLR_INVALID;
    POINT p = Map(POINT {x, y});
    return target->GetPixel(p.x, p.y);
}

bool ScaledDevice::FloodFill(int x, int y, COLORREF color, int type, const DeviceBrush& brush)
{
    if (!target)
        return false;
    POINT p = Map(POINT {x, y});
    return target->FloodFill(p.x, p.y, color, type, brush);
}

} // namespace klr

void CPreviewDC::SetAttribDC(CDC* pPrinterDC)
{
    CDC::SetAttribDC(pPrinterDC);
    m_scaled.metrics = pPrinterDC ? pPrinterDC->GetOutputDevice() : nullptr;
}

void CPreviewDC::ReleaseAttribDC()
{
    CDC::ReleaseAttribDC();
    m_scaled.metrics = nullptr;
}

void CPreviewDC::ReleaseOutputDC()
{
    // The clip is lifted while the target is still known; once the pointer is cleared it can't be
    // reached from here.
    if (m_scaled.target)
        m_scaled.target->SetClip(nullptr);
    m_scaled.target = nullptr;
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    // A zero denominator leaves the previous ratio in force.
    if (nDenominator == 0)
        return;
    m_scaled.num = nNumerator;
    m_scaled.den = nDenominator;
}

void CPreviewDC::PrinterDPtoScreenDP(POINT* pt) const
{
    if (pt)
        *pt = {m_scaled.Scale(pt->x), m_scaled.Scale(pt->y)};
}

// The clip is computed once from the current ratio, offset and target, so set those first; later
// changes don't move it.
void CPreviewDC::ClipToPage()
{
    // The page's printable area starts at the printer's device origin; the
    // sheet reaches back by the unprintable margin.
    klr::DeviceCaps c = m_scaled.Caps();
    // With physOffsetX 100 and physWidth 5000 the sheet spans -100..4900; at 1/10 and offset 20
    // that is 10..510 on the screen.
    RECT page {-c.physOffsetX, -c.physOffsetY, c.physWidth - c.physOffsetX, c.physHeight - c.physOffsetY};
    RECT screen = m_scaled.Map(page);
    if (m_scaled.target)
        m_scaled.target->SetClip(&screen);
}
