/*
 * Turns drawing calls into text so that tests can compare what was drawn without a screen. The
 * drawing and clip calls each append one line to the shared log, built from the small formatters
 * for points, rectangles, pens, brushes and colours. Text calls also add a structured record to
 * texts. Measuring calls log nothing and answer from arithmetic on the font height alone, with the
 * same clamped height behind the metrics and the advances.
 */
#include "RecordingDC.h"

#include <cstdio>
#include <cstdlib>

namespace klr {
namespace {

int PixelHeight(const DeviceFont& f)
{
    long h = std::labs(static_cast<long>(f.pixelHeight));
    // The cap keeps later products small: the largest factor used is 14, and 14 * 1000000 still
    // fits an int.
    return h == 0 ? 16 : static_cast<int>(h > 1000000 ? 1000000 : h);
}

std::string Pt(POINT p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string Rc(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom) + ")";
}

} // namespace

std::string RecordingDevice::ColorText(COLORREF c)
{
    // Seven characters and the terminator fit with room to spare. RGB(255, 128, 0) gives #ff8000,
    // red first.
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

std::string RecordingDevice::PenText(const DevicePen& pen)
{
    return "pen(" + std::to_string(pen.style) + "," + std::to_string(pen.width) + "," + ColorText(pen.color) + ")";
}

std::string RecordingDevice::BrushText(const DeviceBrush& brush)
{
    // A null brush has no meaningful style or colour, so neither is printed.
    if (brush.IsNull())
        return "brush(null)";
    return "brush(" + std::to_string(brush.style) + "," + ColorText(brush.color) + ")";
}

int RecordingDevice::Advance(int pixelHeight, BYTE c)
{
    // The same clamp as PixelHeight, repeated because this static method can be called directly
    // with a raw height, negative or zero.
    long h = std::labs(static_cast<long>(pixelHeight));
    if (h == 0)
        h = 16;
    if (h > 1000000)
        h = 1000000;
    // c % 7 spreads the factor over 8 to 14, so different bytes get different widths. For height
    // 16, 'a' (97) has remainder 6 and advances 14. The multiplication comes first, or the integer
    // division would lose the fraction.
    return static_cast<int>(h * (8 + c % 7) / 16);
}

void RecordingDevice::GetTextMetrics(const DeviceFont& font, TEXTMETRIC* tm)
{
    int h = PixelHeight(font);
    *tm = TEXTMETRIC {};
    tm->tmHeight = h;
    tm->tmAscent = h * 4 / 5;
    // Taken as the remainder so that ascent and descent add up to the height despite rounding:
    // height 13 gives ascent 10 and descent 3.
    tm->tmDescent = h - tm->tmAscent;
    tm->tmAveCharWidth = h / 2;
    // 14 is the largest factor Advance can produce, so no byte is wider than this.
    tm->tmMaxCharWidth = h * 14 / 16;
    tm->tmWeight = font.lf.lfWeight ? font.lf.lfWeight : FW_NORMAL;
    tm->tmOverhang = font.lf.lfItalic ? h / 10 : 0;
    tm->tmItalic = font.lf.lfItalic;
    tm->tmUnderlined = font.lf.lfUnderline;
    tm->tmStruckOut = font.lf.lfStrikeOut;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmCharSet = ANSI_CHARSET;
}

int RecordingDevice::GetCharAdvance(const DeviceFont& font, BYTE ch)
{
    return Advance(PixelHeight(font), ch);
}

void RecordingDevice::Polyline(const POINT* pts, int n, const DevicePen& pen)
{
    std::string s = "Polyline " + PenText(pen);
    for (int i = 0; i < n; ++i)
        s += " " + Pt(pts[i]);
    log.push_back(s);
}

void RecordingDevice::PolyPolygon(const POINT* pts, const int* counts, int nPolys, int fillMode, const DevicePen& pen,
                                  const DeviceBrush& brush)
{
    std::string s = "PolyPolygon " + std::string(fillMode == WINDING ? "winding " : "alternate ") + PenText(pen) + " " +
        BrushText(brush);
    // k runs on across all polygons while i restarts in each: with counts 3 and 4, the second
    // polygon reads points 3 to 6.
    int k = 0;
    for (int p = 0; p < nPolys; ++p) {
        s += " [";
        for (int i = 0; i < counts[p]; ++i, ++k)
            s += (i ? " " : "") + Pt(pts[k]);
        s += "]";
    }
    log.push_back(s);
}

void RecordingDevice::Rectangle(const RECT& r, const DevicePen& pen, const DeviceBrush& brush)
{
    log.push_back("Rectangle " + Rc(r) + " " + PenText(pen) + " " + BrushText(brush));
}

void RecordingDevice::Ellipse(const RECT& r, const DevicePen& pen, const DeviceBrush& brush)
{
    log.push_back("Ellipse " + Rc(r) + " " + PenText(pen) + " " + BrushText(brush));
}

void RecordingDevice::ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DevicePen& pen,
                               const DeviceBrush& brush)
{
    const char* name = kind == ArcKind::Arc ? "Arc " : kind == ArcKind::Chord ? "Chord " : "Pie ";
    std::string s = name + Rc(r) + " " + Pt(start) + " " + Pt(end) + " " + PenText(pen);
    // An arc is an open line with nothing to fill, so its log line carries no brush.
    if (kind != ArcKind::Arc)
        s += " " + BrushText(brush);
    log.push_back(s);
}

void RecordingDevice::FillRect(const RECT& r, const DeviceBrush& brush)
{
    log.push_back("FillRect " + Rc(r) + " " + BrushText(brush));
}

// Adds one entry to both log and texts, so the entries of texts follow the order of the Text lines
// in the log.
void RecordingDevice::TextOut(const DeviceText& t)
{
    Text rec;
    rec.x = t.x;
    rec.y = t.y;
    rec.text.assign(t.bytes ? t.bytes : "", t.bytes ? static_cast<std::size_t>(t.count) : 0);
    // Positions must hold count + 1 values even when bytes is null; the last one is the end of the
    // text. A count of 0 still records one position.
    rec.positions.assign(t.positions, t.positions + t.count + 1);
    rec.clipped = t.clipped;
    rec.clip = t.clip;
    rec.opaque = t.opaqueBackground;
    rec.textColor = t.textColor;
    rec.bkColor = t.bkColor;
    rec.font = t.font;
    std::string s = "Text " + Pt({t.x, t.y}) + " \"" + rec.text + "\" pos=[";
    for (std::size_t i = 0; i < rec.positions.size(); ++i)
        s += (i ? "," : "") + std::to_string(rec.positions[i]);
    s += "]";
    if (t.clipped)
        s += " clip=" + Rc(t.clip);
    // The opaque rectangle has no field of its own in the record; it shares the clip rectangle and
    // shows only in the log.
    if (t.opaqueRect)
        s += " opaque=" + Rc(t.clip);
    s += " font(" + std::string(t.font.lf.lfFaceName) + "," + std::to_string(t.font.pixelHeight) + "," +
        std::to_string(t.font.lf.lfWeight) + "," + std::to_string(t.font.lf.lfItalic) + "," +
        std::to_string(t.font.lf.lfUnderline) + ")";
    s += " fg=" + ColorText(t.textColor);
    s += t.opaqueBackground ? " bk=" + ColorText(t.bkColor) : std::string(" bk=transparent");
    log.push_back(s);
    // Moved last, because the log line above still reads the text and positions from rec.
    texts.push_back(std::move(rec));
}

void RecordingDevice::SetPixel(int x, int y, COLORREF color)
{
    log.push_back("SetPixel " + Pt({x, y}) + " " + ColorText(color));
}

COLORREF RecordingDevice::GetPixel(int, int)
{
    // No pixels are kept, so there is no colour to return, even after SetPixel.
    return CLR_INVALID;
}

bool RecordingDevice::FloodFill(int x, int y, COLORREF color, int type, const DeviceBrush& brush)
{
    log.push_back("FloodFill " + Pt({x, y}) + " " + ColorText(color) +
                  (type == FLOODFILLSURFACE ? " surface " : " border ") + BrushText(brush));
    return true;
}

void RecordingDevice::SetClip(const RECT* r)
{
    log.push_back(r ? "SetClip " + Rc(*r) : std::string("SetClip none"));
}

} // namespace klr
