#include "MetaFile.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// A slot of the object table holding an object that cannot be selected
// (palette, region, pattern brush).
class CPlaceholder : public CGdiObject { };

struct Params {
    const BYTE* p;
    std::size_t words;
    int W(std::size_t i) const // signed 16-bit parameter i
    {
        if (i >= words)
            return 0;
        return static_cast<int16_t>(static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
    }
    unsigned U(std::size_t i) const { return static_cast<uint16_t>(W(i)); }
    COLORREF Color(std::size_t i) const { return (U(i) | (U(i + 1) << 16)) & 0xFFFFFF; }
    const BYTE* Bytes(std::size_t wordIndex) const { return p + 2 * wordIndex; }
};

DWORD ReadDword(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

class Player {
public:
    Player(CDC* dc, const std::vector<BYTE>& bits) : m_dc(dc), m_bits(bits) { }
    void Play();

private:
    void Record(WORD func, const Params& a);
    int AddObject(std::unique_ptr<CGdiObject> obj);
    void Select(std::size_t index);
    void Delete(std::size_t index);

    CDC* m_dc;
    const std::vector<BYTE>& m_bits;
    std::vector<std::unique_ptr<CGdiObject>> m_objects;
    std::vector<std::unique_ptr<CGdiObject>> m_deleted;
    int m_startDepth = 0;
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
    WORD nObjects = static_cast<WORD>(m_bits[10] | (m_bits[11] << 8));
    m_objects.resize(nObjects);
    CPen* pen = m_dc->GetCurrentPen();
    CBrush* brush = m_dc->GetCurrentBrush();
    CFont* font = m_dc->GetCurrentFont();
    m_startDepth = m_dc->GetSaveDepth();

    std::size_t pos = 18;
    while (pos + 6 <= size) {
        unsigned long long words = ReadDword(&m_bits[pos]);
        WORD func = static_cast<WORD>(m_bits[pos + 4] | (m_bits[pos + 5] << 8));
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
    CDC& dc = *m_dc;
    const std::size_t n = a.words;
    switch (func) {
    case META_SETBKCOLOR:
        if (n >= 2)
            dc.SetBkColor(a.Color(0));
        break;
    case META_SETTEXTCOLOR:
        if (n >= 2)
            dc.SetTextColor(a.Color(0));
        break;
    case META_SETBKMODE:
        if (n >= 1)
            dc.SetBkMode(a.W(0));
        break;
    case META_SETMAPMODE:
        if (n >= 1)
            dc.SetMapMode(a.W(0));
        break;
    case META_SETROP2:
        if (n >= 1)
            dc.SetROP2(a.W(0));
        break;
    case META_SETPOLYFILLMODE:
        if (n >= 1)
            dc.SetPolyFillMode(a.W(0));
        break;
    case META_SETTEXTALIGN:
        if (n >= 1)
            dc.SetTextAlign(a.U(0));
        break;
    case META_SETWINDOWORG:
        if (n >= 2)
            dc.SetWindowOrg(a.W(1), a.W(0));
        break;
    case META_SETWINDOWEXT:
        if (n >= 2)
            dc.SetWindowExt(a.W(1), a.W(0));
        break;
    case META_SETVIEWPORTORG:
        if (n >= 2)
            dc.SetViewportOrg(a.W(1), a.W(0));
        break;
    case META_SETVIEWPORTEXT:
        if (n >= 2)
            dc.SetViewportExt(a.W(1), a.W(0));
        break;
    case META_OFFSETWINDOWORG:
        if (n >= 2)
            dc.OffsetWindowOrg(a.W(1), a.W(0));
        break;
    case META_OFFSETVIEWPORTORG:
        if (n >= 2)
            dc.OffsetViewportOrg(a.W(1), a.W(0));
        break;
    case META_SCALEWINDOWEXT:
        if (n >= 4)
            dc.ScaleWindowExt(a.W(3), a.W(2), a.W(1), a.W(0));
        break;
    case META_SCALEVIEWPORTEXT:
        if (n >= 4)
            dc.ScaleViewportExt(a.W(3), a.W(2), a.W(1), a.W(0));
        break;
    case META_SAVEDC:
        dc.SaveDC();
        break;
    case META_RESTOREDC: {
        if (n < 1)
            break;
        int k = a.W(0);
        int depth = dc.GetSaveDepth();
        // Levels count from the playback's start; the states saved before
        // the playback stay out of reach.
        int index = k < 0 ? depth + k : m_startDepth + k - 1;
        if (k != 0 && index >= m_startDepth && index < depth)
            dc.RestoreDC(index + 1);
        break;
    }
    case META_CREATEPENINDIRECT:
        if (n >= 5) {
            auto pen = std::make_unique<CPen>();
            pen->CreatePen(a.W(0), a.W(1), a.Color(3));
            AddObject(std::move(pen));
        }
        break;
    case META_CREATEBRUSHINDIRECT:
        if (n >= 4) {
            LOGBRUSH lb;
            lb.lbStyle = a.U(0);
            lb.lbColor = a.Color(1);
            lb.lbHatch = a.W(3);
            auto brush = std::make_unique<CBrush>();
            brush->CreateBrushIndirect(&lb);
            AddObject(std::move(brush));
        }
        break;
    case META_CREATEFONTINDIRECT:
        if (n >= 9) {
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
            std::size_t faceBytes = (n - 9) * 2;
            if (faceBytes > LF_FACESIZE - 1)
                faceBytes = LF_FACESIZE - 1;
            const char* face = reinterpret_cast<const char*>(a.Bytes(9));
            std::size_t len = 0;
            while (len < faceBytes && face[len])
                ++len;
            SetFaceName(lf, std::string(face, len));
            auto font = std::make_unique<CFont>();
            font->CreateFontIndirect(&lf);
            AddObject(std::move(font));
        }
        break;
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        AddObject(std::make_unique<CPlaceholder>());
        break;
    case META_SELECTOBJECT:
        if (n >= 1)
            Select(a.U(0));
        break;
    case META_DELETEOBJECT:
        if (n >= 1)
            Delete(a.U(0));
        break;
    case META_MOVETO:
        if (n >= 2)
            dc.MoveTo(a.W(1), a.W(0));
        break;
    case META_LINETO:
        if (n >= 2)
            dc.LineTo(a.W(1), a.W(0));
        break;
    case META_RECTANGLE:
        if (n >= 4)
            dc.Rectangle(a.W(3), a.W(2), a.W(1), a.W(0));
        break;
    case META_ELLIPSE:
        if (n >= 4)
            dc.Ellipse(a.W(3), a.W(2), a.W(1), a.W(0));
        break;
    case META_ARC:
    case META_CHORD:
    case META_PIE:
        if (n >= 8) {
            int l = a.W(7), t = a.W(6), r = a.W(5), b = a.W(4);
            int x1 = a.W(3), y1 = a.W(2), x2 = a.W(1), y2 = a.W(0);
            if (func == META_ARC)
                dc.Arc(l, t, r, b, x1, y1, x2, y2);
            else if (func == META_CHORD)
                dc.Chord(l, t, r, b, x1, y1, x2, y2);
            else
                dc.Pie(l, t, r, b, x1, y1, x2, y2);
        }
        break;
    case META_FLOODFILL:
        if (n >= 4)
            dc.FloodFill(a.W(3), a.W(2), a.Color(0));
        break;
    case META_EXTFLOODFILL:
        if (n >= 5)
            dc.ExtFloodFill(a.W(4), a.W(3), a.Color(1), static_cast<UINT>(a.U(0)));
        break;
    case META_SETPIXEL:
        if (n >= 4)
            dc.SetPixel(a.W(3), a.W(2), a.Color(0));
        break;
    case META_PATBLT:
        if (n >= 6) {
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
        break;
    case META_POLYGON:
    case META_POLYLINE: {
        if (n < 1)
            break;
        int count = a.W(0);
        if (count <= 0 || static_cast<std::size_t>(count) * 2 + 1 > n)
            break;
        std::vector<POINT> pts(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            pts[static_cast<std::size_t>(i)] = {a.W(1 + 2 * static_cast<std::size_t>(i)),
                                                a.W(2 + 2 * static_cast<std::size_t>(i))};
        if (func == META_POLYGON)
            dc.Polygon(pts.data(), count);
        else
            dc.Polyline(pts.data(), count);
        break;
    }
    case META_POLYPOLYGON: {
        if (n < 1)
            break;
        int polys = a.W(0);
        if (polys <= 0 || static_cast<std::size_t>(polys) + 1 > n)
            break;
        std::vector<int> counts(static_cast<std::size_t>(polys));
        std::size_t total = 0;
        for (int i = 0; i < polys; ++i) {
            counts[static_cast<std::size_t>(i)] = static_cast<int>(a.U(1 + static_cast<std::size_t>(i)));
            total += counts[static_cast<std::size_t>(i)];
        }
        std::size_t first = 1 + static_cast<std::size_t>(polys);
        if (first + 2 * total > n)
            break;
        std::vector<POINT> pts(total);
        for (std::size_t i = 0; i < total; ++i)
            pts[i] = {a.W(first + 2 * i), a.W(first + 2 * i + 1)};
        dc.PolyPolygon(pts.data(), counts.data(), polys);
        break;
    }
    case META_TEXTOUT: {
        if (n < 1)
            break;
        int count = a.W(0);
        if (count < 0)
            break;
        std::size_t strWords = (static_cast<std::size_t>(count) + 1) / 2;
        if (1 + strWords + 2 > n)
            break;
        int y = a.W(1 + strWords), x = a.W(2 + strWords);
        dc.TextOut(x, y, reinterpret_cast<const char*>(a.Bytes(1)), count);
        break;
    }
    case META_EXTTEXTOUT: {
        if (n < 4)
            break;
        int y = a.W(0), x = a.W(1), count = a.W(2);
        UINT options = a.U(3);
        if (count < 0)
            break;
        std::size_t at = 4;
        RECT r {};
        bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (hasRect) {
            if (at + 4 > n)
                break;
            r = {a.W(at), a.W(at + 1), a.W(at + 2), a.W(at + 3)};
            at += 4;
        }
        std::size_t strWords = (static_cast<std::size_t>(count) + 1) / 2;
        if (at + strWords > n)
            break;
        const char* s = reinterpret_cast<const char*>(a.Bytes(at));
        at += strWords;
        std::vector<int> dx;
        if (count > 0 && at + static_cast<std::size_t>(count) <= n) {
            dx.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                dx[static_cast<std::size_t>(i)] = a.W(at + static_cast<std::size_t>(i));
        }
        dc.ExtTextOut(x, y, options, hasRect ? &r : nullptr, s, static_cast<UINT>(count),
                      dx.empty() ? nullptr : dx.data());
        break;
    }
    default:
        break; // unknown: skipped by its size
    }
}

} // namespace

HMETAFILE SetMetaFileBitsEx(UINT nSize, const BYTE* lpData)
{
    if (!lpData || nSize < 18)
        return nullptr;
    WORD type = static_cast<WORD>(lpData[0] | (lpData[1] << 8));
    WORD headerSize = static_cast<WORD>(lpData[2] | (lpData[3] << 8));
    WORD version = static_cast<WORD>(lpData[4] | (lpData[5] << 8));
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
