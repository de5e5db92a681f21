// Drawing half of the border record.
#include "BorderObj.h"

#include "DC.h"

namespace {
// Joins the n points in order from pts[0]. The figure is closed only when the caller repeats the
// first point at the end, and n must be at least 1 because pts[0] is read unconditionally.
void Path(CDC* pDC, const POINT* pts, int n)
{
    pDC->MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i)
        pDC->LineTo(pts[i].x, pts[i].y);
}
void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}
} // namespace

void CBorderObj::Draw(CDC* pDC, short xOffset)
{
    if (!pDC)
        return;
    // The coordinates are stored unsigned but meant as signed 16-bit values, so the cast restores
    // the sign: a stored 65526 with offset 0 becomes -10, and 100 with offset 300 becomes -200.
    const int x1 = static_cast<short>(m_nX1 - xOffset);
    const int x2 = static_cast<short>(m_nX2 - xOffset);
    const int y1 = static_cast<short>(m_nY1);
    const int y2 = static_cast<short>(m_nY2);
    int w = m_nWidth;
    if (m_bThick)
        w *= 2;
    const bool doubled = m_nStyle == 2;
    const int d = w;

    CPen pen(PS_SOLID, doubled ? d / 2 : w, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    if (!doubled) {
        switch (m_nSide) {
        case 0:
            Line(pDC, x1, y1, x2, y1);
            break;
        case 1:
            Line(pDC, x2, y2, x1, y2);
            break;
        case 2:
            Line(pDC, x1, y2, x1, y1);
            break;
        case 3:
            Line(pDC, x2, y1, x2, y2);
            break;
        case 6: {
            const POINT p[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
            Path(pDC, p, 5);
            break;
        }
        default:
            break;
        }
    } else {
        switch (m_nSide) {
        case 0:
            Line(pDC, x1, y1 + d, x2, y1 + d);
            Line(pDC, x1, y1 - d, x2, y1 - d);
            break;
        case 1:
            Line(pDC, x2, y2 - d, x1, y2 - d);
            Line(pDC, x2, y2 + d, x1, y2 + d);
            break;
        case 2:
            Line(pDC, x1 - d, y2, x1 - d, y1);
            Line(pDC, x1 + d, y2, x1 + d, y1);
            break;
        case 3:
            Line(pDC, x2 + d, y1, x2 + d, y2);
            Line(pDC, x2 - d, y1, x2 - d, y2);
            break;
        case 6: {
            // Adding d to y1 and subtracting it from y2 moves outwards when y1 is the larger
            // value, with y growing upwards. For x 100..500, y -100..-300 and d 10, outer spans
            // 90..510 and -90..-310, inner 110..490 and -110..-290.
            const POINT outer[5] = {
                {x1 - d, y1 + d}, {x2 + d, y1 + d}, {x2 + d, y2 - d}, {x1 - d, y2 - d}, {x1 - d, y1 + d}};
            const POINT inner[5] = {
                {x1 + d, y1 - d}, {x2 - d, y1 - d}, {x2 - d, y2 + d}, {x1 + d, y2 + d}, {x1 + d, y1 - d}};
            Path(pDC, outer, 5);
            Path(pDC, inner, 5);
            break;
        }
        default:
            break;
        }
    }
    // The pen must leave the DC before it is deleted, since GDI does not delete a selected object
    // properly.
    if (old)
        pDC->SelectObject(old);
    pen.DeleteObject();
}
