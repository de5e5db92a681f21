// Drawing half of the picture record: frames, the record's own metafile
// and the two built-in pictures.
#include "PictureObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "BuiltinPictures.h"
#include "DC.h"
#include "MetaFile.h"

namespace {

// Needs at least one point, because pts[0] is read before the loop; a closed outline has to repeat
// its first point at the end.
void Path(CDC* pDC, const POINT* pts, int n)
{
    pDC->MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i)
        pDC->LineTo(pts[i].x, pts[i].y);
}

// Negative when the flag says so, the magnitude kept.
double Signed(double magnitude, bool negative)
{
    return negative ? -std::fabs(magnitude) : std::fabs(magnitude);
}

} // namespace

void CPictureObj::Draw(CDC* pDC, short xOffset)
{
    if (!pDC)
        return;
    if (m_nX == 0 && m_nY == 0 && m_nWidth == 0 && m_nHeight == 0)
        return;
    switch (m_nType) {
    case 3:
        PlayInFrame(pDC, xOffset);
        break;
    case 6:
        DrawFrame(pDC, xOffset);
        break;
    case 7:
        DrawTickFrame(pDC);
        break;
    case 8:
        DrawBuiltin2(pDC, xOffset);
        break;
    case 0:
        // Set before the call, because DrawBuiltin2 turns the width into the horizontal extent.
        m_nWidth = m_nHeight;
        DrawBuiltin2(pDC, xOffset);
        break;
    case 9:
        DrawBuiltin1(pDC, xOffset);
        break;
    default:
        break;
    }
}

// Builds a temporary metafile from the held bytes, sets a viewport for it, plays it and puts the
// mapping back. The early returns come before SaveDC, so each saved state meets its RestoreDC.
void CPictureObj::PlayInFrame(CDC* pDC, short xOffset)
{
    if (!pDC || !m_pBits || m_nBitsSize <= 0)
        return;
    HMETAFILE hmf = SetMetaFileBitsEx(static_cast<UINT>(m_nBitsSize), m_pBits.get());
    if (!hmf)
        return;

    pDC->SaveDC();
    const POINT wOrg = pDC->GetWindowOrg();
    const SIZE wExt = pDC->GetWindowExt();
    const POINT vOrg = pDC->GetViewportOrg();
    const SIZE vExt = pDC->GetViewportExt();

    // Window extents are brought to 1440 (keeping their sign), the viewport
    // extent of that axis scaled alike, so that a picture grows and shrinks
    // with the page at every screen scale. Paper maps 1440 units already.
    auto clamp = [](LONG w, LONG p, LONG& w2, LONG& p2) {
        // A window extent of -2880 over a viewport extent of 960 becomes -1440 over 480: the scale
        // stays, only the units change.
        w2 = w == 0 ? 0 : (w < 0 ? -1440 : 1440);
        p2 = (w2 != w && w != 0) ? static_cast<LONG>(static_cast<double>(w2) / w * p) : p;
    };
    LONG wx, px, wy, py;
    clamp(wExt.cx, vExt.cx, wx, px);
    clamp(wExt.cy, vExt.cy, wy, py);

    // The extents are read before this and set after it, since GDI ignores new viewport extents in
    // the fixed mapping modes.
    const int prevMode = pDC->SetMapMode(MM_ANISOTROPIC);

    // Viewport units per window unit, negative when either extent is, even if both are and a plain
    // quotient would lose the sign. A zero extent gives 1 and avoids the division.
    const double sx = wx == 0 ? 1.0 : Signed(static_cast<double>(px) / wx, px < 0 || wx < 0);
    const double sy = wy == 0 ? 1.0 : Signed(static_cast<double>(py) / wy, py < 0 || wy < 0);
    const short width = static_cast<short>(m_nWidth), height = static_cast<short>(m_nHeight);
    const double rx = width == 0 ? 1.0 : static_cast<double>(m_nExtX) / width;
    const double ry = height == 0 ? 1.0 : static_cast<double>(m_nExtY) / height;

    const double dx = Signed(std::trunc(std::fabs((static_cast<double>(m_nX) - xOffset - wOrg.x) * sx)), sx < 0);
    const double dy = Signed(std::trunc(std::fabs(static_cast<double>(m_nY) * sy)), sy < 0);

    double X = px * rx, Y = py * ry;
    // Stretches one axis by the extents' ratio: 1000 by 500 gives r = 0.5 and doubles X, 500 by
    // 1000 gives r = 2 and doubles Y. With either extent zero this step changes nothing.
    if (m_nExtX != 0) {
        const double r = static_cast<double>(m_nExtY) / m_nExtX;
        if (r > 1)
            Y *= r;
        else if (r != 0)
            X /= r;
    }
    if (py < 0 && wy >= 0)
        Y = -Y;

    // Clamped before the cast, because converting a double outside the range of int is undefined.
    auto toInt = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0)); };
    // dy is subtracted because it carries the sign of sy: at a scale of -0.5 an m_nY of 400 gives
    // dy = -200, which moves the origin 200 down.
    const POINT prevOrg = pDC->SetViewportOrg(toInt(vOrg.x + dx), toInt(vOrg.y - dy));
    const SIZE prevExt = pDC->SetViewportExt(toInt(X), toInt(Y));
    PlayMetaFile(pDC, hmf);
    DeleteMetaFile(hmf);

    // The extent goes back while the mode is still anisotropic; after SetMapMode a fixed mode
    // would ignore it.
    pDC->SetViewportExt(prevExt);
    pDC->SetViewportOrg(prevOrg);
    pDC->SetMapMode(prevMode);
    pDC->RestoreDC(-1);
}

void CPictureObj::DrawBuiltin1(CDC* pDC, short xOffset)
{
    int size = 0;
    const BYTE* bits = GetBuiltinPicture1(&size);
    // A record with bytes of its own keeps them and their size, so that
    // playback never reads past them; records without bytes play the
    // built-in picture.
    if (!m_pBits) {
        m_pBits = std::make_unique<BYTE[]>(static_cast<std::size_t>(size));
        std::memcpy(m_pBits.get(), bits, static_cast<std::size_t>(size));
        m_nBitsSize = size;
    }
    PlayInFrame(pDC, xOffset);
}

// Rewrites the size and extent fields that PlayInFrame reads. Width 2000 and height 1000 become
// extents 2000 and 1150 with sizes 1440 and 1656, so the scale factors are 2000 / 1440 and 1000 /
// 1440 while the aspect ratio uses the height raised by 15%.
void CPictureObj::DrawBuiltin2(CDC* pDC, short xOffset)
{
    int size = 0;
    const BYTE* bits = GetBuiltinPicture2(&size);
    if (!m_pBits) {
        m_pBits = std::make_unique<BYTE[]>(static_cast<std::size_t>(size));
        std::memcpy(m_pBits.get(), bits, static_cast<std::size_t>(size));
        m_nBitsSize = size;
    }
    const short h = static_cast<short>(m_nHeight);
    m_nExtX = m_nWidth;
    const int t = static_cast<int>(std::trunc(h * 1.15));
    m_nHeight = static_cast<WORD>(t);
    m_nExtY = static_cast<WORD>(t);
    if (m_nWidth != 0)
        m_nWidth = 1440;
    if (h != 0)
        m_nHeight = static_cast<WORD>(static_cast<int>(std::trunc(t * 1440.0 / h)));
    PlayInFrame(pDC, xOffset);
}

void CPictureObj::DrawFrame(CDC* pDC, short xOffset)
{
    if (!pDC)
        return;
    // For this type the extent fields hold the top left corner. Y is negated because the page runs
    // down into negative values: m_nExtY 300 and height 200 give T = -300 and B = -500.
    const int L = m_nExtX - xOffset;
    const int T = -static_cast<int>(m_nExtY);
    const int R = L + static_cast<short>(m_nWidth);
    const int B = T - static_cast<short>(m_nHeight);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT p[5] = {{L, T}, {R, T}, {R, B}, {L, B}, {L, T}};
    Path(pDC, p, 5);
    // The old pen is selected back first, since a pen should not be deleted while a device context
    // still uses it.
    if (old)
        pDC->SelectObject(old);
    pen.DeleteObject();
}

void CPictureObj::DrawTickFrame(CDC* pDC)
{
    if (!pDC)
        return;
    const int T = -static_cast<int>(m_nExtY);
    const int B = T - static_cast<short>(m_nHeight);
    const int W = static_cast<short>(m_nWidth);
    // The tick is sized from the frame's width alone: W = 800 gives f = 100, m = 400, f15 = 150
    // and f25 = 250.
    const int f = W / 8, m = W / 2;
    const int f15 = static_cast<int>(1.5 * f), f25 = static_cast<int>(2.5 * f);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT frame[5] = {{0, T}, {W, T}, {W, B}, {0, B}, {0, T}};
    Path(pDC, frame, 5);
    // The tick's long strokes start at three heights on the middle line and meet at one point, f
    // to the right of the frame.
    const POINT a[3] = {{m, B - 2 * f}, {W + f, T - f}, {m, B - f15}};
    Path(pDC, a, 3);
    const POINT b[2] = {{m, B - f}, {W + f, T - f}};
    Path(pDC, b, 2);
    const POINT c[5] = {{m, B - 2 * f}, {f, T + 2 * f}, {m, B - f15}, {f - f / 4, T + f25}, {m, B - f}};
    Path(pDC, c, 5);
    if (old)
        pDC->SelectObject(old);
    pen.DeleteObject();
}
