/*
 * Takes drawing calls in logical units and passes them on to a device backend in pixels. The state
 * m_s holds the mapping, the selected objects, the colours and the current position; setters
 * change it, and drawing methods map their coordinates through MapAxis, realize pen, brush or font
 * for the device and call m_pDevice. Measuring and capability queries prefer the device of the
 * attribute DC, and text measurements are converted back to logical units. SaveDC and RestoreDC
 * copy the whole state, so whatever is kept in m_s is saved and restored together.
 */
#include "DC.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

COLORREF StandardSysColor(int nIndex)
{
    switch (nIndex) {
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_WINDOWFRAME:
        return RGB(100, 100, 100);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_APPWORKSPACE:
        return RGB(171, 171, 171);
    default:
        return RGB(0, 0, 0);
    }
}

// While this is null, GetSysColor answers from the built-in colours; GetDefaultSysColor does so
// whether or not a provider is set.
SysColorProvider g_sysColor = nullptr;

// Stock objects, created once and never deleted.
struct StockObjects {
    CBrush white {RGB(255, 255, 255)}, ltgray {RGB(192, 192, 192)}, gray {RGB(128, 128, 128)}, dkgray {RGB(64, 64, 64)},
        black {RGB(0, 0, 0)}, null;
    CPen whitePen {PS_SOLID, 0, RGB(255, 255, 255)}, blackPen {PS_SOLID, 0, RGB(0, 0, 0)}, nullPen {PS_NULL, 0, 0};
    CFont systemFont, guiFont;
    StockObjects()
    {
        // The null brush has to be created from a LOGBRUSH with BS_NULL, as the constructor that
        // takes a colour gives the other brushes their fill.
        LOGBRUSH lb;
        lb.lbStyle = BS_NULL;
        lb.lbColor = 0;
        null.CreateBrushIndirect(&lb);
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        SetFaceName(lf, "System");
        systemFont.CreateFontIndirect(&lf);
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        SetFaceName(lf, "MS Shell Dlg");
        guiFont.CreateFontIndirect(&lf);
    }
};

StockObjects& Stock()
{
    // Built on first use, so a CDC::State constructed during static initialization still finds its
    // default objects ready.
    static StockObjects s;
    return s;
}

// Relies on the fixed modes having consecutive numbers from MM_TEXT to MM_TWIPS, with the two
// scalable modes after them.
bool IsFixedMode(int m)
{
    return m >= MM_TEXT && m <= MM_TWIPS;
}

int Sign(long v)
{
    // Zero counts as positive, so multiplying by the result never wipes out a value.
    return v < 0 ? -1 : 1;
}

} // namespace

COLORREF GetSysColor(int nIndex)
{
    return g_sysColor ? g_sysColor(nIndex) : StandardSysColor(nIndex);
}

COLORREF GetDefaultSysColor(int nIndex)
{
    return StandardSysColor(nIndex);
}

void SetSysColorProvider(SysColorProvider provider)
{
    g_sysColor = provider;
}

namespace {

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// (v - from) * num / den + to, rounded as MulDiv rounds, worked out in 64
// bits (the product of a 33-bit difference and a 32-bit factor fits) and
// clamped to int: a position far off the device stays far off, on the
// side where it lies.
int MapAxis(long long v, long long from, long long num, long long den, long long to)
{
    if (den == 0)
        return ClampToInt(to - 1); // as MulDiv gives for a zero divisor
    long long product = (v - from) * num;
    if (den < 0) {
        product = -product;
        den = -den;
    }
    // Halves round away from zero. Division truncates towards zero, so a negative product is
    // negated, rounded and negated back: 1 * 1 / 2 gives 1 and -1 * 1 / 2 gives -1.
    long long q = product >= 0 ? (product + den / 2) / den : -((-product + den / 2) / den);
    // Far beyond int either way: the origin cannot bring it back.
    q = std::clamp<long long>(q, -(1LL << 40), 1LL << 40);
    return ClampToInt(q + to);
}

} // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long num = static_cast<long long>(a) * b;
    long long den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Adds half the divisor before dividing, on the magnitude, so that halves round away from zero
    // for both signs: MulDiv(5, 1, 2) is 3 and MulDiv(-5, 1, 2) is -3.
    long long q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    return static_cast<int>(q);
}

// Each default object is stored twice, as a pointer and as a copy of its description. The pointer
// is what SelectObject returns as the previous object; the Realize methods read the copy and do
// not follow the pointer.
CDC::State::State()
{
    StockObjects& s = Stock();
    pFont = &s.systemFont;
    font = s.systemFont.LogFont();
    stockFont = true;
    pPen = &s.blackPen;
    pen = s.blackPen.LogPen();
    pBrush = &s.white;
    brush = s.white.LogBrush();
}

CGdiObject* CDC::GetStockObject(int nIndex)
{
    StockObjects& s = Stock();
    switch (nIndex) {
    case WHITE_BRUSH:
        return &s.white;
    case LTGRAY_BRUSH:
        return &s.ltgray;
    case GRAY_BRUSH:
        return &s.gray;
    case DKGRAY_BRUSH:
        return &s.dkgray;
    case BLACK_BRUSH:
        return &s.black;
    case NULL_BRUSH:
        return &s.null;
    case WHITE_PEN:
        return &s.whitePen;
    case BLACK_PEN:
        return &s.blackPen;
    case NULL_PEN:
        return &s.nullPen;
    case SYSTEM_FONT:
        return &s.systemFont;
    case DEFAULT_GUI_FONT:
        return &s.guiFont;
    default:
        return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    // An unknown index gives null here; every dynamic_cast then gives null too, and the selection
    // stays as it was.
    CGdiObject* obj = GetStockObject(nIndex);
    if (auto* f = dynamic_cast<CFont*>(obj))
        return SelectObject(f);
    if (auto* p = dynamic_cast<CPen*>(obj))
        return SelectObject(p);
    if (auto* b = dynamic_cast<CBrush*>(obj))
        return SelectObject(b);
    return nullptr;
}

// ---- mapping -------------------------------------------------------------

klr::DeviceCaps CDC::AttribCaps()
{
    // The attribute DC may differ from the DC drawn on, so the fixed modes take their resolution
    // from its device. Without a device there, default capabilities are used.
    CDC* a = GetAttribDC();
    if (a->m_pDevice)
        return a->m_pDevice->Caps();
    return klr::DeviceCaps {};
}

// Sets the extents that the current map mode prescribes, so m_s.mapMode must already hold the new
// mode. The metric, English and twips modes share the code at the end; MM_ANISOTROPIC falls to the
// default and keeps its extents.
void CDC::FixExtents()
{
    int unitsPerInch = 0;
    switch (m_s.mapMode) {
    case MM_TEXT:
        m_s.wExt = {1, 1};
        m_s.vExt = {1, 1};
        return;
    case MM_LOMETRIC:
        unitsPerInch = 254;
        break;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        break;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        break;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        break;
    case MM_TWIPS:
        unitsPerInch = 1440;
        break;
    // Compares the two scales by cross-multiplying, which avoids division. With a window of 100 x
    // 100 and a viewport of 200 x 50, ax is 20000 and ay is 5000, so the viewport width shrinks to
    // 50. The signs are put back afterwards, so the axis directions survive.
    case MM_ISOTROPIC: {
        // Shrink the viewport extent of the axis whose units would be
        // larger, so that a logical unit has the same size on both axes.
        long long ax = std::llabs(static_cast<long long>(m_s.vExt.cx)) * std::labs(m_s.wExt.cy);
        long long ay = std::llabs(static_cast<long long>(m_s.vExt.cy)) * std::labs(m_s.wExt.cx);
        if (ax < ay)
            m_s.vExt.cy = Sign(m_s.vExt.cy) *
                MapAxis(std::llabs(m_s.wExt.cy), 0, std::llabs(m_s.vExt.cx), std::llabs(m_s.wExt.cx), 0);
        else if (ay < ax)
            m_s.vExt.cx = Sign(m_s.vExt.cx) *
                MapAxis(std::llabs(m_s.wExt.cx), 0, std::llabs(m_s.vExt.cy), std::llabs(m_s.wExt.cy), 0);
        // Shrinking can round an extent down to zero. DPtoLP divides by the viewport extent, so it
        // is kept at one pixel or more in magnitude.
        if (m_s.vExt.cx == 0)
            m_s.vExt.cx = 1;
        if (m_s.vExt.cy == 0)
            m_s.vExt.cy = 1;
        return;
    }
    default:
        return;
    }
    klr::DeviceCaps caps = AttribCaps();
    // One inch of logical units maps to one inch of device pixels. The negative y extent makes
    // logical y grow upwards: with MM_TWIPS at 96 dpi, (720, 720) lands at (48, -48) when both
    // origins are zero.
    m_s.wExt = {unitsPerInch, unitsPerInch};
    m_s.vExt = {caps.dpiX, -caps.dpiY};
}

int CDC::SetMapMode(int nMapMode)
{
    if (nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    int prev = m_s.mapMode;
    // Must be stored before FixExtents runs, because that method chooses its extents by
    // m_s.mapMode.
    m_s.mapMode = nMapMode;
    // Fixed modes set their own extents; the two scalable modes keep the
    // extents in force, so that a fixed mode can be taken as their start.
    if (nMapMode != MM_ANISOTROPIC)
        FixExtents();
    return prev;
}

POINT CDC::SetWindowOrg(int x, int y)
{
    return std::exchange(m_s.wOrg, POINT {x, y});
}

POINT CDC::OffsetWindowOrg(int dx, int dy)
{
    // The sum is formed in 64 bits and clamped, so a large offset stops at the end of the int
    // range instead of wrapping round.
    return std::exchange(m_s.wOrg,
                         POINT {ClampToInt(static_cast<long long>(m_s.wOrg.x) + dx),
                                ClampToInt(static_cast<long long>(m_s.wOrg.y) + dy)});
}

POINT CDC::SetViewportOrg(int x, int y)
{
    return std::exchange(m_s.vOrg, POINT {x, y});
}

POINT CDC::OffsetViewportOrg(int dx, int dy)
{
    return std::exchange(m_s.vOrg,
                         POINT {ClampToInt(static_cast<long long>(m_s.vOrg.x) + dx),
                                ClampToInt(static_cast<long long>(m_s.vOrg.y) + dy)});
}

// Here ext refers to m_s.wExt or m_s.vExt itself, so the old value must be copied before it is
// overwritten. A zero extent changes nothing and returns {0, 0}; success returns the previous
// extent.
SIZE CDC::SetExtent(SIZE& ext, int cx, int cy)
{
    SIZE prev = ext;
    if (IsFixedMode(m_s.mapMode))
        return prev; // ignored, as GDI does
    if (cx == 0 || cy == 0)
        return SIZE {0, 0};
    // The new value has to be in place before FixExtents, which reads both extents from m_s. In
    // MM_ISOTROPIC the viewport is shrunk at once and its earlier size is not remembered, so the
    // window extent should be set before the viewport extent.
    ext = {cx, cy};
    if (m_s.mapMode == MM_ISOTROPIC)
        FixExtents();
    return prev;
}

SIZE CDC::ScaleExtent(SIZE& ext, int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE prev = ext;
    if (IsFixedMode(m_s.mapMode) || xDenom == 0 || yDenom == 0)
        return prev;
    // Multiplies before dividing, in 64 bits, and truncates: 100 scaled by 1/3 gives 33. A result
    // of zero on either axis leaves both axes unchanged.
    int cx = ClampToInt(static_cast<long long>(prev.cx) * xNum / xDenom);
    int cy = ClampToInt(static_cast<long long>(prev.cy) * yNum / yDenom);
    if (cx == 0 || cy == 0)
        return prev;
    // Goes through SetExtent so that MM_ISOTROPIC evens out the axes after scaling as well.
    SetExtent(ext, cx, cy);
    return prev;
}

SIZE CDC::SetWindowExt(int cx, int cy)
{
    return SetExtent(m_s.wExt, cx, cy);
}

SIZE CDC::SetViewportExt(int cx, int cy)
{
    return SetExtent(m_s.vExt, cx, cy);
}

SIZE CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return ScaleExtent(m_s.wExt, xNum, xDenom, yNum, yDenom);
}

SIZE CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return ScaleExtent(m_s.vExt, xNum, xDenom, yNum, yDenom);
}

void CDC::LPtoDP(POINT* pts, int n) const
{
    // Subtracts the window origin, scales by viewport over window extent and adds the viewport
    // origin. A null array or a count of zero or less is left alone.
    for (int i = 0; pts && i < n; ++i) {
        pts[i].x = MapAxis(pts[i].x, m_s.wOrg.x, m_s.vExt.cx, m_s.wExt.cx, m_s.vOrg.x);
        pts[i].y = MapAxis(pts[i].y, m_s.wOrg.y, m_s.vExt.cy, m_s.wExt.cy, m_s.vOrg.y);
    }
}

void CDC::DPtoLP(POINT* pts, int n) const
{
    // The inverse of LPtoDP, with the two origins and extents exchanged. Rounding means a round
    // trip need not be exact: with extents 96 and 1440, logical 7 maps to pixel 0 and comes back
    // as 0.
    for (int i = 0; pts && i < n; ++i) {
        pts[i].x = MapAxis(pts[i].x, m_s.vOrg.x, m_s.wExt.cx, m_s.vExt.cx, m_s.wOrg.x);
        pts[i].y = MapAxis(pts[i].y, m_s.vOrg.y, m_s.wExt.cy, m_s.vExt.cy, m_s.wOrg.y);
    }
}

// A rectangle's corners as two points and back (a RECT is not two POINTs
// to the compiler: reading one through the other is undefined).
namespace {
template <class Map>
void MapCorners(RECT* r, Map&& map)
{
    if (!r)
        return;
    // The corners are mapped but not put in order. When an extent is negative the result can have
    // top greater than bottom; MapRect is the variant that sorts them.
    POINT corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
    map(corners);
    *r = RECT {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
} // namespace

void CDC::LPtoDP(RECT* r) const
{
    MapCorners(r, [&](POINT* corners) { LPtoDP(corners, 2); });
}

void CDC::DPtoLP(RECT* r) const
{
    MapCorners(r, [&](POINT* corners) { DPtoLP(corners, 2); });
}

void CDC::LPtoDP(SIZE* s) const
{
    if (!s)
        return;
    // A size has no position and no axis direction, so the origins are left out and the extents
    // are taken as magnitudes. The sign of the input is kept.
    s->cx = MapAxis(s->cx, 0, std::llabs(m_s.vExt.cx), std::llabs(m_s.wExt.cx), 0);
    s->cy = MapAxis(s->cy, 0, std::llabs(m_s.vExt.cy), std::llabs(m_s.wExt.cy), 0);
}

void CDC::DPtoLP(SIZE* s) const
{
    if (!s)
        return;
    s->cx = MapAxis(s->cx, 0, std::llabs(m_s.wExt.cx), std::llabs(m_s.vExt.cx), 0);
    s->cy = MapAxis(s->cy, 0, std::llabs(m_s.wExt.cy), std::llabs(m_s.vExt.cy), 0);
}

// This and the three methods after it convert a length and return its magnitude, whatever the
// direction of the axis. Callers that need a sign, such as GetCharABCWidths, must restore it
// themselves.
int CDC::ToLogicalX(int dx) const
{
    return ClampToInt(std::llabs(MapAxis(dx, 0, m_s.wExt.cx, m_s.vExt.cx, 0)));
}
int CDC::ToLogicalY(int dy) const
{
    return ClampToInt(std::llabs(MapAxis(dy, 0, m_s.wExt.cy, m_s.vExt.cy, 0)));
}
int CDC::ToDeviceX(int lx) const
{
    return ClampToInt(std::llabs(MapAxis(lx, 0, m_s.vExt.cx, m_s.wExt.cx, 0)));
}
int CDC::ToDeviceY(int ly) const
{
    return ClampToInt(std::llabs(MapAxis(ly, 0, m_s.vExt.cy, m_s.wExt.cy, 0)));
}

RECT CDC::MapRect(int l, int t, int r, int b) const
{
    POINT p[2] = {{l, t}, {r, b}};
    LPtoDP(p, 2);
    RECT d {p[0].x, p[0].y, p[1].x, p[1].y};
    // A mirrored axis swaps the mapped edges. Sorting them gives the backend left <= right and top
    // <= bottom.
    if (d.left > d.right)
        std::swap(d.left, d.right);
    if (d.top > d.bottom)
        std::swap(d.top, d.bottom);
    return d;
}

// ---- saved states --------------------------------------------------------

int CDC::SaveDC()
{
    m_saved.push_back(m_s);
    // The number of saved states doubles as the 1-based handle that RestoreDC accepts.
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    int size = static_cast<int>(m_saved.size());
    // Negative numbers count back from the latest save and positive ones name a level. With three
    // saved states, -1 gives index 2 and 1 gives index 0. Zero and levels that do not exist fail
    // without changing anything.
    int index = nSavedDC < 0 ? size + nSavedDC : nSavedDC - 1;
    if (nSavedDC == 0 || index < 0 || index >= size)
        return FALSE;
    // Copy first, then cut: the resize drops the restored state along with those saved after it,
    // so the same level cannot be restored twice.
    m_s = m_saved[static_cast<std::size_t>(index)];
    m_saved.resize(static_cast<std::size_t>(index));
    return TRUE;
}

// ---- objects -------------------------------------------------------------

CFont* CDC::SelectObject(CFont* pFont)
{
    // A missing or uncreated object is refused and the current selection stays. The overloads for
    // pens and brushes do the same.
    if (!pFont || !pFont->IsCreated())
        return nullptr;
    CFont* prev = m_s.pFont;
    m_s.pFont = pFont;
    // The description is copied at selection, so a later change to the font object has no effect
    // here until it is selected again.
    m_s.font = pFont->LogFont();
    StockObjects& s = Stock();
    m_s.stockFont = pFont == &s.systemFont || pFont == &s.guiFont;
    return prev;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (!pPen || !pPen->IsCreated())
        return nullptr;
    CPen* prev = m_s.pPen;
    m_s.pPen = pPen;
    m_s.pen = pPen->LogPen();
    return prev;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (!pBrush || !pBrush->IsCreated())
        return nullptr;
    CBrush* prev = m_s.pBrush;
    m_s.pBrush = pBrush;
    m_s.brush = pBrush->LogBrush();
    return prev;
}

klr::DeviceFont CDC::RealizeFont() const
{
    klr::DeviceFont f;
    f.lf = m_s.font;
    int h = m_s.font.lfHeight;
    // The height of a stock font is already in pixels and must not be scaled by the mapping. A
    // height of zero is passed on as zero.
    if (m_s.stockFont || h == 0) {
        f.pixelHeight = h; // stock fonts are device fonts
    } else {
        // Only the height follows the mapping (y axis), as GDI's
        // compatible graphics mode does.
        int d = ToDeviceY(h == INT32_MIN ? INT32_MAX : std::abs(h));
        // A very small font must not shrink to zero, which would read as the height of zero
        // handled above. The sign survives the scaling: -240 with extents 96 and 1440 becomes -16.
        if (d == 0)
            d = 1;
        f.pixelHeight = h < 0 ? -d : d;
    }
    return f;
}

klr::DevicePen CDC::RealizePen() const
{
    klr::DevicePen p;
    // Strips the flag bits beside the style. PS_NULL lies below PS_INSIDEFRAME, so it passes the
    // next test unchanged, while inside-frame and higher styles become solid.
    int style = static_cast<int>(m_s.pen.lopnStyle) & PS_STYLE_MASK;
    int w = m_s.pen.lopnWidth.x;
    if (style == PS_INSIDEFRAME || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    // Styled lines exist for pens of at most one unit only.
    if (w > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT)
        style = PS_SOLID;
    p.style = style;
    // Widths 0 and 1 are one device pixel whatever the mapping.
    int dw = w <= 1 ? 1 : ToDeviceX(w);
    // A visible pen is at least one pixel wide. With extents 96 and 1440, a width of 30 gives 2
    // pixels, and a width of 5 rounds to 0 and is raised to 1.
    p.width = dw < 1 ? 1 : dw;
    // The top byte of a COLORREF can hold palette flags, so just the three colour bytes go to the
    // device.
    p.color = m_s.pen.lopnColor & 0xFFFFFF;
    return p;
}

klr::DeviceBrush CDC::RealizeBrush() const
{
    klr::DeviceBrush b;
    b.style = static_cast<int>(m_s.brush.lbStyle);
    // Backends get solid, null or hatched brushes from here; any other style is drawn as a solid
    // fill in the brush's colour.
    if (b.style != BS_SOLID && b.style != BS_NULL && b.style != BS_HATCHED)
        b.style = BS_SOLID;
    b.color = m_s.brush.lbColor & 0xFFFFFF;
    b.hatch = static_cast<int>(m_s.brush.lbHatch);
    return b;
}

// ---- colours and modes ---------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF c)
{
    return std::exchange(m_s.textColor, c);
}

COLORREF CDC::SetBkColor(COLORREF c)
{
    return std::exchange(m_s.bkColor, c);
}

int CDC::SetBkMode(int nMode)
{
    // A mode outside the valid ones returns 0 and keeps the current mode, as do the fill mode,
    // ROP2 and arc direction setters below.
    if (nMode != TRANSPARENT && nMode != OPAQUE)
        return 0;
    return std::exchange(m_s.bkMode, nMode);
}

int CDC::SetPolyFillMode(int nMode)
{
    if (nMode != ALTERNATE && nMode != WINDING)
        return 0;
    return std::exchange(m_s.polyFillMode, nMode);
}

int CDC::SetROP2(int nMode)
{
    if (nMode < 1 || nMode > 16)
        return 0;
    return std::exchange(m_s.rop2, nMode);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    return std::exchange(m_s.textAlign, nFlags);
}

int CDC::SetArcDirection(int nDirection)
{
    if (nDirection != AD_COUNTERCLOCKWISE && nDirection != AD_CLOCKWISE)
        return 0;
    return std::exchange(m_s.arcDirection, nDirection);
}

// ---- text ----------------------------------------------------------------

klr::DeviceBackend* CDC::MeasureDevice()
{
    // Measures with the attribute DC's device if it has one, so that text is laid out for that
    // device, and otherwise with this DC's own.
    CDC* a = GetAttribDC();
    return a->m_pDevice ? a->m_pDevice : m_pDevice;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* pTm)
{
    klr::DeviceBackend* dev = MeasureDevice();
    if (!dev || !pTm)
        return FALSE;
    TEXTMETRIC d;
    dev->GetTextMetrics(RealizeFont(), &d);
    *pTm = d;
    // The copy carries over the fields that are not lengths; the lengths are then replaced one by
    // one with their logical values.
    pTm->tmHeight = ToLogicalY(d.tmHeight);
    pTm->tmAscent = ToLogicalY(d.tmAscent);
    pTm->tmDescent = ToLogicalY(d.tmDescent);
    pTm->tmInternalLeading = ToLogicalY(d.tmInternalLeading);
    pTm->tmExternalLeading = ToLogicalY(d.tmExternalLeading);
    pTm->tmAveCharWidth = ToLogicalX(d.tmAveCharWidth);
    pTm->tmMaxCharWidth = ToLogicalX(d.tmMaxCharWidth);
    pTm->tmOverhang = ToLogicalX(d.tmOverhang);
    return TRUE;
}

BOOL CDC::GetTextExtentPoint32(const char* s, int n, SIZE* pSize)
{
    klr::DeviceBackend* dev = MeasureDevice();
    if (!dev || !pSize || n < 0 || (n > 0 && !s))
        return FALSE;
    klr::DeviceFont f = RealizeFont();
    TEXTMETRIC tm;
    dev->GetTextMetrics(f, &tm);
    // The advances are added in device pixels and converted once at the end, so the rounding of
    // single characters does not add up. The overhang counts once for the whole string and not at
    // all for an empty one.
    long long w = 0;
    for (int i = 0; i < n; ++i)
        w += dev->GetCharAdvance(f, static_cast<BYTE>(s[i]));
    if (n > 0)
        w += tm.tmOverhang;
    if (w > INT32_MAX)
        w = INT32_MAX;
    pSize->cx = ToLogicalX(static_cast<int>(w));
    pSize->cy = ToLogicalY(tm.tmHeight);
    return TRUE;
}

SIZE CDC::GetTextExtent(const std::string& s)
{
    SIZE size;
    GetTextExtentPoint32(s.data(), static_cast<int>(s.size()), &size);
    return size;
}

BOOL CDC::GetCharWidth(UINT nFirst, UINT nLast, int* pWidths)
{
    klr::DeviceBackend* dev = MeasureDevice();
    if (!dev || !pWidths || nLast < nFirst)
        return FALSE;
    klr::DeviceFont f = RealizeFont();
    TEXTMETRIC tm;
    dev->GetTextMetrics(f, &tm);
    for (UINT c = nFirst; c <= nLast; ++c) {
        // Codes above 0xFF have no single byte and are measured as a question mark.
        BYTE b = c <= 0xFF ? static_cast<BYTE>(c) : static_cast<BYTE>('?');
        // Every width includes the overhang, so adding up these widths can give more than
        // GetTextExtentPoint32 returns. The array needs nLast - nFirst + 1 entries.
        pWidths[c - nFirst] = ToLogicalX(dev->GetCharAdvance(f, b) + tm.tmOverhang);
        // Without this exit, c would wrap to 0 after the largest UINT and the loop would not end.
        if (c == 0xFFFFFFFFu)
            break;
    }
    return TRUE;
}

BOOL CDC::GetCharABCWidths(UINT nFirst, UINT nLast, ABC* pAbc)
{
    klr::DeviceBackend* dev = MeasureDevice();
    if (!dev || !pAbc || nLast < nFirst)
        return FALSE;
    klr::DeviceFont f = RealizeFont();
    // Signed lengths: the mapping's lengths are magnitudes.
    auto logical = [&](int d) { return d < 0 ? -ToLogicalX(-d) : ToLogicalX(d); };
    for (UINT c = nFirst; c <= nLast; ++c) {
        BYTE b = c <= 0xFF ? static_cast<BYTE>(c) : static_cast<BYTE>('?');
        ABC d;
        // A failure part way returns at once; the entries already written stay in the caller's
        // array.
        if (!dev->GetCharABC(f, b, &d))
            return FALSE;
        ABC& out = pAbc[c - nFirst];
        out.abcA = logical(d.abcA);
        // Edges are converted, not single widths, so that A + B + C matches the converted total
        // unless B is held at 0. With two pixels per logical unit and A, B and C of one pixel
        // each, the results are 1, 0 and 1: a total of 2, as for 3 pixels, where separate rounding
        // would give 3.
        const int right = logical(d.abcA + static_cast<int>(d.abcB));
        out.abcB = static_cast<UINT>(std::max(0, right - out.abcA));
        out.abcC = logical(d.abcA + static_cast<int>(d.abcB) + d.abcC) - right;
        if (c == 0xFFFFFFFFu)
            break;
    }
    return TRUE;
}

void CDC::DevicePositions(const char* s, int n, const int* pDx, int xLogical, std::vector<int>& out)
{
    // Entry i is the pixel offset at which character i starts, and the last entry is the full
    // width. The array has n + 1 entries, so pos.back() works for empty text too.
    out.assign(static_cast<std::size_t>(n) + 1, 0);
    if (pDx) {
        // Map the running logical positions, so that rounding does not add up.
        POINT start {xLogical, 0};
        LPtoDP(&start);
        // Starts from the real logical x so that rounding matches the mapped start. With zero
        // origins, extents 96 and 1440 and spacings of 100, the offsets are 7, 13 and 20, where
        // adding rounded steps would give 21.
        long long cum = xLogical;
        for (int i = 0; i < n; ++i) {
            cum += pDx[i];
            if (cum > INT32_MAX)
                cum = INT32_MAX;
            if (cum < INT32_MIN)
                cum = INT32_MIN;
            POINT p {static_cast<int>(cum), 0};
            LPtoDP(&p);
            out[static_cast<std::size_t>(i) + 1] = ClampToInt(std::llabs(static_cast<long long>(p.x) - start.x));
        }
        return;
    }
    // Without given spacings the realized font's advances are already in pixels and need no
    // mapping. This path uses m_pDevice directly, so the caller must have checked it.
    klr::DeviceFont f = RealizeFont();
    long long cum = 0;
    for (int i = 0; i < n; ++i) {
        cum += m_pDevice->GetCharAdvance(f, static_cast<BYTE>(s[i]));
        out[static_cast<std::size_t>(i) + 1] = ClampToInt(cum);
    }
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, const RECT* pRect, const char* s, UINT n, const int* pDx)
{
    if (!m_pDevice || (n > 0 && !s))
        return FALSE;
    if (n > 0x7FFFFFFF)
        return FALSE;
    int count = static_cast<int>(n);
    // With TA_UPDATECP the arguments x and y are ignored. This has to come before DevicePositions,
    // which measures from x.
    if (m_s.textAlign & TA_UPDATECP) {
        x = m_s.pos.x;
        y = m_s.pos.y;
    }
    klr::DeviceText t;
    t.font = RealizeFont();
    std::vector<int> pos;
    DevicePositions(s, count, pDx, x, pos);
    POINT p {x, y};
    LPtoDP(&p);
    int width = pos.back();
    TEXTMETRIC tm;
    m_pDevice->GetTextMetrics(t.font, &tm);
    // TA_CENTER contains the bit of TA_RIGHT, so the masked value must be compared as a whole;
    // testing the TA_RIGHT bit alone would also catch centred text. TA_BASELINE and TA_BOTTOM
    // below overlap in the same way.
    UINT h = m_s.textAlign & TA_CENTER;
    if (h == TA_CENTER)
        p.x = ClampToInt(static_cast<long long>(p.x) - width / 2);
    else if (h == TA_RIGHT)
        p.x = ClampToInt(static_cast<long long>(p.x) - width);
    UINT v = m_s.textAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        p.y = ClampToInt(static_cast<long long>(p.y) - tm.tmAscent);
    else if (v == TA_BOTTOM)
        p.y = ClampToInt(static_cast<long long>(p.y) - tm.tmHeight);
    // From here on the position is the top left corner of the text in pixels, whatever the
    // alignment was, so the backend needs no alignment flags.
    t.x = p.x;
    t.y = p.y;
    t.bytes = s;
    t.count = count;
    // Points into the local vector, which has to stay alive and unresized until TextOut returns.
    t.positions = pos.data();
    // The rectangle counts just when clipping or opaque filling is asked for; otherwise it is
    // ignored, even if given.
    if (pRect && (nOptions & (ETO_CLIPPED | ETO_OPAQUE))) {
        RECT c = MapRect(pRect->left, pRect->top, pRect->right, pRect->bottom);
        t.clip = c;
        t.clipped = (nOptions & ETO_CLIPPED) != 0;
        t.opaqueRect = (nOptions & ETO_OPAQUE) != 0;
    }
    t.opaqueBackground = m_s.bkMode == OPAQUE;
    t.textColor = m_s.textColor & 0xFFFFFF;
    t.bkColor = m_s.bkColor & 0xFFFFFF;
    m_pDevice->TextOut(t);
    if (m_s.textAlign & TA_UPDATECP) {
        // The current position is kept in logical units, so the end in pixels is mapped back. Only
        // x is taken over; y stays.
        POINT end {ClampToInt(static_cast<long long>(t.x) + width), p.y};
        DPtoLP(&end);
        m_s.pos.x = end.x;
    }
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* s, int n)
{
    // Must be rejected before the cast, which would turn a negative count into a huge one.
    if (n < 0)
        return FALSE;
    return ExtTextOut(x, y, 0, nullptr, s, static_cast<UINT>(n), nullptr);
}

// ---- lines and shapes ----------------------------------------------------

POINT CDC::MoveTo(int x, int y)
{
    POINT prev = m_s.pos;
    m_s.pos = {x, y};
    return prev;
}

BOOL CDC::LineTo(int x, int y)
{
    // The old position is read before the next line replaces it. The position moves even when
    // there is no device and the call fails.
    POINT pts[2] = {m_s.pos, {x, y}};
    m_s.pos = {x, y};
    if (!m_pDevice)
        return FALSE;
    LPtoDP(pts, 2);
    klr::DevicePen pen = RealizePen();
    // A null pen draws nothing, but the call still succeeds.
    if (!pen.IsNull())
        m_pDevice->Polyline(pts, 2, pen);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int n)
{
    if (!m_pDevice || !pts || n < 2)
        return FALSE;
    // LPtoDP works in place and the caller's points are const, so a copy is mapped.
    std::vector<POINT> d(pts, pts + n);
    LPtoDP(d.data(), n);
    klr::DevicePen pen = RealizePen();
    if (!pen.IsNull())
        m_pDevice->Polyline(d.data(), n, pen);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int n)
{
    // Passes n as a one-element count array, so the null and minimum point checks are those of
    // PolyPolygon.
    return PolyPolygon(pts, &n, 1);
}

BOOL CDC::PolyPolygon(const POINT* pts, const int* counts, int nPolys)
{
    if (!m_pDevice || !pts || !counts || nPolys <= 0)
        return FALSE;
    long long total = 0;
    for (int i = 0; i < nPolys; ++i) {
        // Every polygon is checked before anything is drawn, so one count below 2 rejects the
        // whole call.
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    std::vector<POINT> d(pts, pts + total);
    LPtoDP(d.data(), static_cast<int>(total));
    // The counts are not affected by the mapping and go through unchanged. A null pen does not end
    // the call as it does in Polyline, since the brush may still fill.
    m_pDevice->PolyPolygon(d.data(), counts, nPolys, m_s.polyFillMode, RealizePen(), RealizeBrush());
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    if (!m_pDevice)
        return FALSE;
    m_pDevice->Rectangle(MapRect(l, t, r, b), RealizePen(), RealizeBrush());
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    if (!m_pDevice)
        return FALSE;
    m_pDevice->Ellipse(MapRect(l, t, r, b), RealizePen(), RealizeBrush());
    return TRUE;
}

BOOL CDC::ArcShape(klr::ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    if (!m_pDevice)
        return FALSE;
    // The two points give the directions in which the curve starts and ends. Going clockwise from
    // the first to the second covers the same curve as going counterclockwise from the second to
    // the first, so a swap is enough and the backend gets no direction argument.
    POINT p[2] = {{x1, y1}, {x2, y2}};
    LPtoDP(p, 2);
    // The direction is that of device space in GDI's compatible mode.
    if (m_s.arcDirection == AD_CLOCKWISE)
        std::swap(p[0], p[1]);
    klr::DeviceBrush brush = RealizeBrush();
    // An open arc has no interior, so the selected brush must not reach the backend.
    if (kind == klr::ArcKind::Arc)
        brush.style = BS_NULL;
    m_pDevice->ArcShape(kind, MapRect(l, t, r, b), p[0], p[1], RealizePen(), brush);
    return TRUE;
}

BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ArcShape(klr::ArcKind::Arc, l, t, r, b, x1, y1, x2, y2);
}

BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ArcShape(klr::ArcKind::Chord, l, t, r, b, x1, y1, x2, y2);
}

BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    return ArcShape(klr::ArcKind::Pie, l, t, r, b, x1, y1, x2, y2);
}

void CDC::FillRect(const RECT* r, CBrush* pBrush)
{
    if (!m_pDevice || !r || !pBrush || !pBrush->IsCreated())
        return;
    // Built from the brush passed in, because RealizeBrush would take the one selected in the DC.
    klr::DeviceBrush b;
    b.style = static_cast<int>(pBrush->LogBrush().lbStyle);
    b.color = pBrush->LogBrush().lbColor & 0xFFFFFF;
    b.hatch = static_cast<int>(pBrush->LogBrush().lbHatch);
    m_pDevice->FillRect(MapRect(r->left, r->top, r->right, r->bottom), b);
}

void CDC::FillSolidRect(const RECT* r, COLORREF c)
{
    // A temporary brush does the fill, so the selected brush is untouched.
    CBrush b(c);
    FillRect(r, &b);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c)
{
    if (!m_pDevice)
        return CLR_INVALID;
    POINT p {x, y};
    LPtoDP(&p);
    m_pDevice->SetPixel(p.x, p.y, c & 0xFFFFFF);
    // Returns the colour asked for without reading the pixel back, so a device that stores it
    // differently does not show here.
    return c & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y)
{
    if (!m_pDevice)
        return CLR_INVALID;
    POINT p {x, y};
    LPtoDP(&p);
    return m_pDevice->GetPixel(p.x, p.y);
}

BOOL CDC::FloodFill(int x, int y, COLORREF c)
{
    // In this form c is the colour of the border at which the filling stops, not the fill colour;
    // the fill comes from the selected brush.
    return ExtFloodFill(x, y, c, FLOODFILLBORDER);
}

BOOL CDC::ExtFloodFill(int x, int y, COLORREF c, UINT nFillType)
{
    if (!m_pDevice || nFillType > FLOODFILLSURFACE)
        return FALSE;
    // Only devices whose pixels can be read back fill; printers and PDF
    // writers fail the call and draw nothing, as GDI's printer drivers do.
    if (!m_pDevice->Caps().canReadBack)
        return FALSE;
    POINT p {x, y};
    LPtoDP(&p);
    klr::DeviceBrush b = RealizeBrush();
    return m_pDevice->FloodFill(p.x, p.y, c & 0xFFFFFF, static_cast<int>(nFillType), b) ? TRUE : FALSE;
}

// ---- device capabilities -------------------------------------------------

int CDC::GetDeviceCaps(int nIndex)
{
    klr::DeviceCaps c = AttribCaps();
    switch (nIndex) {
    case TECHNOLOGY:
        return c.technology;
    case HORZRES:
        return c.horzRes;
    case VERTRES:
        return c.vertRes;
    case HORZSIZE:
        // Millimetres are pixels * 25.4 / dpi, with both factors multiplied by ten to stay in
        // integers: 4960 pixels at 600 dpi give 4960 * 254 / 6000, rounded to 210. The test on dpi
        // returns 0 where MulDiv would give -1.
        return c.dpiX > 0 ? MulDiv(c.horzRes, 254, c.dpiX * 10) : 0;
    case VERTSIZE:
        return c.dpiY > 0 ? MulDiv(c.vertRes, 254, c.dpiY * 10) : 0;
    case LOGPIXELSX:
        return c.dpiX;
    case LOGPIXELSY:
        return c.dpiY;
    case BITSPIXEL:
        return c.bitsPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // Up to 8 bits per pixel the count is a power of two, such as 256 for 8 bits; deeper
        // devices report -1.
        return c.bitsPixel > 8 ? -1 : (1 << c.bitsPixel);
    case RASTERCAPS:
        return c.canReadBack ? (RC_BITBLT | RC_FLOODFILL) : 0;
    case PHYSICALWIDTH:
        return c.physWidth;
    case PHYSICALHEIGHT:
        return c.physHeight;
    case PHYSICALOFFSETX:
        return c.physOffsetX;
    case PHYSICALOFFSETY:
        return c.physOffsetY;
    default:
        return 0;
    }
}

int CDC::Escape(int nEscape, int /*nInCount*/, const char* /*pIn*/, void* pOut)
{
    // Both supported escapes answer from the attribute DC's capabilities and return 1; any other
    // returns 0 and leaves pOut untouched.
    klr::DeviceCaps c = AttribCaps();
    POINT pt;
    if (nEscape == GETPHYSPAGESIZE)
        pt = {c.physWidth, c.physHeight};
    else if (nEscape == GETPRINTINGOFFSET)
        pt = {c.physOffsetX, c.physOffsetY};
    else
        return 0;
    // A caller may pass null just to ask whether the escape is supported. Otherwise the buffer
    // must have room for a POINT; copying bytes makes no demand on its alignment.
    if (pOut)
        std::memcpy(pOut, &pt, sizeof pt);
    return 1;
}
