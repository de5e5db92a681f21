#include "MetaFile.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// A slot of the object table holding an object that cannot be selected
// (palette, region, pattern brush).
class CPlaceholder : public CGdiObject { };

// Little-endian words and double words; the caller bounds the read.
WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD ReadDword(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

struct Params {
    const BYTE* p;
    std::size_t words;
    int W(std::size_t i) const // signed 16-bit parameter i
    {
        if (i >= words)
            return 0;
        return static_cast<int16_t>(ReadWord(p + 2 * i));
    }
    unsigned U(std::size_t i) const { return static_cast<uint16_t>(W(i)); }
    COLORREF Color(std::size_t i) const { return (U(i) | (U(i + 1) << 16)) & 0xFFFFFF; }
    const BYTE* Bytes(std::size_t wordIndex) const { return p + 2 * wordIndex; }
};

// The record parsers. Each layout table gives the parameter words (after
// the record's size and function number) in file order; coordinates are
// stored last to first. The caller has checked that the record holds the
// fixed words; counted parts are checked against the record here.

// META_CREATEPENINDIRECT, at least 5 words:
//   0     style (PS_*)
//   1     width
//   2     (height of the width point, unused)
//   3-4   colour
std::unique_ptr<CGdiObject> ReadPenIndirect(const Params& a)
{
    auto pen = std::make_unique<CPen>();
    pen->CreatePen(a.W(0), a.W(1), a.Color(3));
    return pen;
}

// META_CREATEBRUSHINDIRECT, at least 4 words:
//   0     style (BS_*)
//   1-2   colour
//   3     hatch (HS_*)
std::unique_ptr<CGdiObject> ReadBrushIndirect(const Params& a)
{
    LOGBRUSH lb;
    lb.lbStyle = a.U(0);
    lb.lbColor = a.Color(1);
    lb.lbHatch = a.W(3);
    auto brush = std::make_unique<CBrush>();
    brush->CreateBrushIndirect(&lb);
    return brush;
}

// META_CREATEFONTINDIRECT, at least 9 words:
//   0     height
//   1     width
//   2     escapement
//   3     orientation
//   4     weight
//   5     italic (low byte), underline (high byte)
//   6     strike-out, character set
//   7     output precision, clip precision
//   8     quality, pitch and family
//   9-    face name, up to its first zero byte, the end of the record or
//         LF_FACESIZE - 1 bytes
std::unique_ptr<CGdiObject> ReadFontIndirect(const Params& a)
{
    LOGFONT lf;
    lf.lfHeight = a.W(0);
    lf.lfWidth = a.W(1);
    lf.lfEscapement = a.W(2);
    lf.lfOrientation = a.W(3);
    lf.lfWeight = a.W(4);
    const BYTE* b = a.Bytes(5);
    lf.lfItalic = b[0];
    lf.lfUnderline = b[1];
    lf.lfStrikeOut = b[2];
    lf.lfCharSet = b[3];
    lf.lfOutPrecision = b[4];
    lf.lfClipPrecision = b[5];
    lf.lfQuality = b[6];
    lf.lfPitchAndFamily = b[7];
    std::size_t faceBytes = (a.words - 9) * 2;
    if (faceBytes > LF_FACESIZE - 1)
        faceBytes = LF_FACESIZE - 1;
    const char* face = reinterpret_cast<const char*>(a.Bytes(9));
    std::size_t len = 0;
    while (len < faceBytes && face[len])
        ++len;
    SetFaceName(lf, std::string(face, len));
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    return font;
}

// META_ARC, META_CHORD, META_PIE, at least 8 words:
//   0     end point y
//   1     end point x
//   2     start point y
//   3     start point x
//   4     bottom
//   5     right
//   6     top
//   7     left
using ArcShape = BOOL (CDC::*)(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
void PlayArcShape(CDC& dc, const Params& a, ArcShape shape)
{
    (dc.*shape)(a.W(7), a.W(6), a.W(5), a.W(4), a.W(3), a.W(2), a.W(1), a.W(0));
}

// META_PATBLT, at least 6 words:
//   0-1   raster operation: PATCOPY, BLACKNESS and WHITENESS fill the
//         rectangle, any other draws nothing
//   2     height
//   3     width
//   4     top
//   5     left
void PlayPatBlt(CDC& dc, const Params& a)
{
    DWORD rop = a.U(0) | (a.U(1) << 16);
    int h = a.W(2), w = a.W(3), y = a.W(4), x = a.W(5);
    RECT r {x, y, x + w, y + h};
    if (rop == 0x00F00021) { // PATCOPY
        CBrush brush;
        brush.CreateBrushIndirect(&dc.GetCurrentLogBrush());
        dc.FillRect(&r, &brush);
    } else if (rop == 0x00000042) { // BLACKNESS
        dc.FillSolidRect(&r, RGB(0, 0, 0));
    } else if (rop == 0x00FF0062) { // WHITENESS
        dc.FillSolidRect(&r, RGB(255, 255, 255));
    }
}

// META_POLYGON, META_POLYLINE, at least 1 word:
//   0     n, number of points; nothing is drawn unless 0 < n and the
//         record holds all n points
//   1-2n  the points, x then y
using PolyShape = BOOL (CDC::*)(const POINT* pts, int n);
void PlayPoly(CDC& dc, const Params& a, PolyShape shape)
{
    int count = a.W(0);
    if (count <= 0 || static_cast<std::size_t>(count) * 2 + 1 > a.words)
        return;
    std::vector<POINT> pts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        pts[static_cast<std::size_t>(i)] = {a.W(1 + 2 * static_cast<std::size_t>(i)),
                                            a.W(2 + 2 * static_cast<std::size_t>(i))};
    (dc.*shape)(pts.data(), count);
}

// META_POLYPOLYGON, at least 1 word:
//   0     p, number of polygons; nothing is drawn unless 0 < p and the
//         record holds all counts and all points
//   1-p   number of points of each polygon (unsigned)
//   p+1-  all polygons' points, x then y
void PlayPolyPolygon(CDC& dc, const Params& a)
{
    const std::size_t n = a.words;
    int polys = a.W(0);
    if (polys <= 0 || static_cast<std::size_t>(polys) + 1 > n)
        return;
    std::vector<int> counts(static_cast<std::size_t>(polys));
    std::size_t total = 0;
    for (int i = 0; i < polys; ++i) {
        counts[static_cast<std::size_t>(i)] = static_cast<int>(a.U(1 + static_cast<std::size_t>(i)));
        total += counts[static_cast<std::size_t>(i)];
    }
    std::size_t first = 1 + static_cast<std::size_t>(polys);
    if (first + 2 * total > n)
        return;
    std::vector<POINT> pts(total);
    for (std::size_t i = 0; i < total; ++i)
        pts[i] = {a.W(first + 2 * i), a.W(first + 2 * i + 1)};
    dc.PolyPolygon(pts.data(), counts.data(), polys);
}

// META_TEXTOUT, at least 1 word; nothing is drawn unless 0 <= c and the
// record holds the string and the position:
//   0     c, number of bytes of the string
//   1-    the string, padded to a whole word (s words)
//   s+1   y
//   s+2   x
void PlayTextOut(CDC& dc, const Params& a)
{
    int count = a.W(0);
    if (count < 0)
        return;
    std::size_t strWords = (static_cast<std::size_t>(count) + 1) / 2;
    if (1 + strWords + 2 > a.words)
        return;
    int y = a.W(1 + strWords), x = a.W(2 + strWords);
    dc.TextOut(x, y, reinterpret_cast<const char*>(a.Bytes(1)), count);
}

// META_EXTTEXTOUT, at least 4 words; nothing is drawn unless 0 <= c and
// the record holds the rectangle (when the options ask for one) and the
// string:
//   0     y
//   1     x
//   2     c, number of bytes of the string
//   3     options (ETO_*)
//   4-7   left, top, right, bottom of the clip or opaque rectangle: only
//         with ETO_OPAQUE or ETO_CLIPPED
//   then  the string, padded to a whole word
//   then  c advances, used only when the record holds all of them
void PlayExtTextOut(CDC& dc, const Params& a)
{
    const std::size_t n = a.words;
    int y = a.W(0), x = a.W(1), count = a.W(2);
    UINT options = a.U(3);
    if (count < 0)
        return;
    std::size_t at = 4;
    RECT r {};
    bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect) {
        if (at + 4 > n)
            return;
        r = {a.W(at), a.W(at + 1), a.W(at + 2), a.W(at + 3)};
        at += 4;
    }
    std::size_t strWords = (static_cast<std::size_t>(count) + 1) / 2;
    if (at + strWords > n)
        return;
    const char* s = reinterpret_cast<const char*>(a.Bytes(at));
    at += strWords;
    std::vector<int> dx;
    if (count > 0 && at + static_cast<std::size_t>(count) <= n) {
        dx.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            dx[static_cast<std::size_t>(i)] = a.W(at + static_cast<std::size_t>(i));
    }
    dc.ExtTextOut(x, y, options, hasRect ? &r : nullptr, s, static_cast<UINT>(count), dx.empty() ? nullptr : dx.data());
}

class Player {
public:
    Player(CDC* dc, const std::vector<BYTE>& bits) : m_dc(dc), m_bits(bits) { }
    void Play();

private:
    // A record kind that the player knows: its function number, the
    // parameter words of its fixed fields (a shorter record does nothing)
    // and how it plays.
    struct Kind {
        WORD func;
        std::size_t minWords;
        void (*play)(Player& player, CDC& dc, const Params& a);
    };
    static const Kind kKinds[];

    void Record(WORD func, const Params& a);
    void RestoreDC(const Params& a);
    // Palettes, regions and pattern brushes cannot be selected but take
    // their slot in the object table.
    static void AddPlaceholder(Player& player, CDC&, const Params&)
    {
        player.AddObject(std::make_unique<CPlaceholder>());
    }
    int AddObject(std::unique_ptr<CGdiObject> obj);
    void Select(std::size_t index);
    void Delete(std::size_t index);

    CDC* m_dc;
    const std::vector<BYTE>& m_bits;
    std::vector<std::unique_ptr<CGdiObject>> m_objects;
    std::vector<std::unique_ptr<CGdiObject>> m_deleted;
    int m_startDepth = 0;
};

// Coordinates are stored last to first: (y, x), (bottom, right, top, left).
const Player::Kind Player::kKinds[] = {
    {META_SETBKCOLOR, 2, [](Player&, CDC& dc, const Params& a) { dc.SetBkColor(a.Color(0)); }},
    {META_SETTEXTCOLOR, 2, [](Player&, CDC& dc, const Params& a) { dc.SetTextColor(a.Color(0)); }},
    {META_SETBKMODE, 1, [](Player&, CDC& dc, const Params& a) { dc.SetBkMode(a.W(0)); }},
    {META_SETMAPMODE, 1, [](Player&, CDC& dc, const Params& a) { dc.SetMapMode(a.W(0)); }},
    {META_SETROP2, 1, [](Player&, CDC& dc, const Params& a) { dc.SetROP2(a.W(0)); }},
    {META_SETPOLYFILLMODE, 1, [](Player&, CDC& dc, const Params& a) { dc.SetPolyFillMode(a.W(0)); }},
    {META_SETTEXTALIGN, 1, [](Player&, CDC& dc, const Params& a) { dc.SetTextAlign(a.U(0)); }},
    {META_SETWINDOWORG, 2, [](Player&, CDC& dc, const Params& a) { dc.SetWindowOrg(a.W(1), a.W(0)); }},
    {META_SETWINDOWEXT, 2, [](Player&, CDC& dc, const Params& a) { dc.SetWindowExt(a.W(1), a.W(0)); }},
    {META_SETVIEWPORTORG, 2, [](Player&, CDC& dc, const Params& a) { dc.SetViewportOrg(a.W(1), a.W(0)); }},
    {META_SETVIEWPORTEXT, 2, [](Player&, CDC& dc, const Params& a) { dc.SetViewportExt(a.W(1), a.W(0)); }},
    {META_OFFSETWINDOWORG, 2, [](Player&, CDC& dc, const Params& a) { dc.OffsetWindowOrg(a.W(1), a.W(0)); }},
    {META_OFFSETVIEWPORTORG, 2, [](Player&, CDC& dc, const Params& a) { dc.OffsetViewportOrg(a.W(1), a.W(0)); }},
    {META_SCALEWINDOWEXT, 4,
     [](Player&, CDC& dc, const Params& a) { dc.ScaleWindowExt(a.W(3), a.W(2), a.W(1), a.W(0)); }},
    {META_SCALEVIEWPORTEXT, 4,
     [](Player&, CDC& dc, const Params& a) { dc.ScaleViewportExt(a.W(3), a.W(2), a.W(1), a.W(0)); }},
    {META_SAVEDC, 0, [](Player&, CDC& dc, const Params&) { dc.SaveDC(); }},
    {META_RESTOREDC, 1, [](Player& p, CDC&, const Params& a) { p.RestoreDC(a); }},
    {META_CREATEPENINDIRECT, 5, [](Player& p, CDC&, const Params& a) { p.AddObject(ReadPenIndirect(a)); }},
    {META_CREATEBRUSHINDIRECT, 4, [](Player& p, CDC&, const Params& a) { p.AddObject(ReadBrushIndirect(a)); }},
    {META_CREATEFONTINDIRECT, 9, [](Player& p, CDC&, const Params& a) { p.AddObject(ReadFontIndirect(a)); }},
    {META_CREATEPALETTE, 0, &Player::AddPlaceholder},
    {META_CREATEPATTERNBRUSH, 0, &Player::AddPlaceholder},
    {META_DIBCREATEPATTERNBRUSH, 0, &Player::AddPlaceholder},
    {META_CREATEREGION, 0, &Player::AddPlaceholder},
    {META_SELECTOBJECT, 1, [](Player& p, CDC&, const Params& a) { p.Select(a.U(0)); }},
    {META_DELETEOBJECT, 1, [](Player& p, CDC&, const Params& a) { p.Delete(a.U(0)); }},
    {META_MOVETO, 2, [](Player&, CDC& dc, const Params& a) { dc.MoveTo(a.W(1), a.W(0)); }},
    {META_LINETO, 2, [](Player&, CDC& dc, const Params& a) { dc.LineTo(a.W(1), a.W(0)); }},
    {META_RECTANGLE, 4, [](Player&, CDC& dc, const Params& a) { dc.Rectangle(a.W(3), a.W(2), a.W(1), a.W(0)); }},
    {META_ELLIPSE, 4, [](Player&, CDC& dc, const Params& a) { dc.Ellipse(a.W(3), a.W(2), a.W(1), a.W(0)); }},
    {META_ARC, 8, [](Player&, CDC& dc, const Params& a) { PlayArcShape(dc, a, &CDC::Arc); }},
    {META_CHORD, 8, [](Player&, CDC& dc, const Params& a) { PlayArcShape(dc, a, &CDC::Chord); }},
    {META_PIE, 8, [](Player&, CDC& dc, const Params& a) { PlayArcShape(dc, a, &CDC::Pie); }},
    // Colour in words 0-1, then y, x; META_EXTFLOODFILL has the fill type first.
    {META_FLOODFILL, 4, [](Player&, CDC& dc, const Params& a) { dc.FloodFill(a.W(3), a.W(2), a.Color(0)); }},
    {META_EXTFLOODFILL, 5,
     [](Player&, CDC& dc, const Params& a) { dc.ExtFloodFill(a.W(4), a.W(3), a.Color(1), static_cast<UINT>(a.U(0))); }},
    {META_SETPIXEL, 4, [](Player&, CDC& dc, const Params& a) { dc.SetPixel(a.W(3), a.W(2), a.Color(0)); }},
    {META_PATBLT, 6, [](Player&, CDC& dc, const Params& a) { PlayPatBlt(dc, a); }},
    {META_POLYGON, 1, [](Player&, CDC& dc, const Params& a) { PlayPoly(dc, a, &CDC::Polygon); }},
    {META_POLYLINE, 1, [](Player&, CDC& dc, const Params& a) { PlayPoly(dc, a, &CDC::Polyline); }},
    {META_POLYPOLYGON, 1, [](Player&, CDC& dc, const Params& a) { PlayPolyPolygon(dc, a); }},
    {META_TEXTOUT, 1, [](Player&, CDC& dc, const Params& a) { PlayTextOut(dc, a); }},
    {META_EXTTEXTOUT, 4, [](Player&, CDC& dc, const Params& a) { PlayExtTextOut(dc, a); }},
};

int Player::AddObject(std::unique_ptr<CGdiObject> obj)
{
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i]) {
            m_objects[i] = std::move(obj);
            return static_cast<int>(i);
        }
    }
    return -1; // the table is full: the object is not made
}

void Player::Select(std::size_t index)
{
    if (index >= m_objects.size() || !m_objects[index])
        return;
    CGdiObject* o = m_objects[index].get();
    if (auto* pen = dynamic_cast<CPen*>(o))
        m_dc->SelectObject(pen);
    else if (auto* brush = dynamic_cast<CBrush*>(o))
        m_dc->SelectObject(brush);
    else if (auto* font = dynamic_cast<CFont*>(o))
        m_dc->SelectObject(font);
}

void Player::Delete(std::size_t index)
{
    // The slot is free at once; the object itself lives until the playback
    // ends, since the device context may still have it selected.
    if (index < m_objects.size() && m_objects[index])
        m_deleted.push_back(std::move(m_objects[index]));
}

void Player::Play()
{
    const std::size_t size = m_bits.size();
    WORD nObjects = ReadWord(&m_bits[10]);
    m_objects.resize(nObjects);
    CPen* pen = m_dc->GetCurrentPen();
    CBrush* brush = m_dc->GetCurrentBrush();
    CFont* font = m_dc->GetCurrentFont();
    m_startDepth = m_dc->GetSaveDepth();

    std::size_t pos = 18;
    while (pos + 6 <= size) {
        unsigned long long words = ReadDword(&m_bits[pos]);
        WORD func = ReadWord(&m_bits[pos + 4]);
        if (func == META_EOF || words < 3)
            break;
        if (words * 2 > size - pos)
            break; // a truncated record ends the playback
        Params a {&m_bits[pos + 6], static_cast<std::size_t>(words - 3)};
        Record(func, a);
        pos += static_cast<std::size_t>(words * 2);
    }

    while (m_dc->GetSaveDepth() > m_startDepth)
        m_dc->RestoreDC(-1);
    if (pen)
        m_dc->SelectObject(pen);
    if (brush)
        m_dc->SelectObject(brush);
    if (font)
        m_dc->SelectObject(font);
}

void Player::Record(WORD func, const Params& a)
{
    for (const Kind& kind : kKinds) {
        if (kind.func == func) {
            if (a.words >= kind.minWords)
                kind.play(*this, *m_dc, a);
            return;
        }
    }
    // unknown: skipped by its size
}

// META_RESTOREDC, at least 1 word:
//   0     k: the state saved k levels back when negative, the k-th saved
//         state when positive, nothing when 0. Levels count from the
//         playback's start; the states saved before the playback stay out
//         of reach.
void Player::RestoreDC(const Params& a)
{
    int k = a.W(0);
    int depth = m_dc->GetSaveDepth();
    int index = k < 0 ? depth + k : m_startDepth + k - 1;
    if (k != 0 && index >= m_startDepth && index < depth)
        m_dc->RestoreDC(index + 1);
}

} // namespace

HMETAFILE SetMetaFileBitsEx(UINT nSize, const BYTE* lpData)
{
    if (!lpData || nSize < 18)
        return nullptr;
    WORD type = ReadWord(lpData);
    WORD headerSize = ReadWord(lpData + 2);
    WORD version = ReadWord(lpData + 4);
    if ((type != 1 && type != 2) || headerSize != 9 || (version != 0x100 && version != 0x300))
        return nullptr;
    auto* mf = new klr::MetaFile;
    mf->bits.assign(lpData, lpData + nSize);
    return mf;
}

BOOL DeleteMetaFile(HMETAFILE hmf)
{
    if (!hmf)
        return FALSE;
    delete hmf;
    return TRUE;
}

BOOL PlayMetaFile(CDC* pDC, HMETAFILE hmf)
{
    if (!pDC || !hmf || hmf->bits.size() < 18)
        return FALSE;
    Player(pDC, hmf->bits).Play();
    return TRUE;
}
