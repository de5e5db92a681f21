/*
 * Turns drawing calls in device pixels into QPainter calls, converting colours, rectangles, pens
 * and brushes on the way. Text measuring and text output both go through Realize, which builds a
 * table of glyphs, advances and ABC widths for the 256 byte values of a font and keeps it in a
 * cache shared by the whole process. GetPixel and FloodFill read the QImage given to the
 * constructor and fail without one. The drawing calls do nothing while Active() is false.
 */
#include "QPainterDevice.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Cp1252.h"
#include "DC.h"
#include "FontResolver.h"

namespace klr {
namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// The palette is read at each call, so a changed application palette shows at the next lookup.
// Without a QGuiApplication there is no palette to ask, and indexes not listed here have no
// counterpart in it: both get the default colour.
COLORREF QtSysColor(int nIndex)
{
    if (!qGuiApp)
        return GetDefaultSysColor(nIndex);
    QPalette pal = QGuiApplication::palette();
    switch (nIndex) {
    case COLOR_HIGHLIGHT:
        return FromQColor(pal.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
        return FromQColor(pal.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_WINDOW:
        return FromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return FromQColor(pal.color(QPalette::Text));
    case COLOR_BTNFACE:
        return FromQColor(pal.color(QPalette::Button));
    case COLOR_BTNSHADOW:
        return FromQColor(pal.color(QPalette::Dark));
    case COLOR_WINDOWFRAME:
        return FromQColor(pal.color(QPalette::Shadow));
    case COLOR_APPWORKSPACE:
        return FromQColor(pal.color(QPalette::Mid));
    default:
        return GetDefaultSysColor(nIndex);
    }
}

QRect ToQRect(const RECT& r)
{
    // Built from width and height because QRect's own right() is the last pixel inside: a RECT
    // from 10 to 20 gives width 10, pixels 10 to 19.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The outline rectangle of a GDI shape: right and bottom excluded.
QRectF ShapeRect(const RECT& r)
{
    // The pen adds its own width around this rectangle: a RECT from 0 to 10 gives width 9, and a
    // one-pixel outline then covers pixels 0 to 9. An empty or inverted RECT gives 0, never a
    // negative size.
    return QRectF(r.left, r.top, std::max<LONG>(0, r.right - r.left - 1), std::max<LONG>(0, r.bottom - r.top - 1));
}

// Parametric angle (degrees, counter-clockwise on the screen) of the
// radial through p of the ellipse in rect.
qreal RadialAngle(const QRectF& rect, POINT p)
{
    QPointF c = rect.center();
    qreal rx = rect.width() / 2, ry = rect.height() / 2;
    // A flat ellipse has no angles, and the division below needs both radii above zero.
    if (rx <= 0 || ry <= 0)
        return 0;
    // Dividing by the radii undoes the stretch of the ellipse, since QPainterPath counts its
    // angles on the unstretched circle; y is negated because it grows downwards. With radii 100
    // and 50, a point 100 right of and 50 above the centre gives atan2(1, 1), 45 degrees, not the
    // 26.6 seen on the screen.
    return std::atan2(-(p.y - c.y()) / ry, (p.x - c.x()) / rx) * 180.0 / M_PI;
}

} // namespace

// Gives one QChar per byte, so an index into the bytes is also an index into the string. The
// length is n alone; a zero byte does not end the text.
QString Cp1252ToQString(const char* bytes, int n)
{
    QString s;
    s.resize(n);
    for (int i = 0; i < n; ++i)
        s[i] = QChar(Cp1252ToUnicode(static_cast<BYTE>(bytes[i])));
    return s;
}

void InstallQtSysColors()
{
    SetSysColorProvider(&QtSysColor);
}

QPainterDevice::QPainterDevice(QPainter* painter, const DeviceCaps& caps, QImage* image)
    : m_painter(painter),
      m_caps(caps),
      m_image(image)
{
    // Whether pixels can be read back depends on the image alone, whatever the caller's caps say.
    m_caps.canReadBack = image != nullptr;
    Prepare();
}

// QPainter::begin resets the render hints, so this has to run again after each begin. Shapes are
// drawn without smoothing to keep their edges on whole pixels; only text is smoothed.
void QPainterDevice::Prepare()
{
    if (m_painter && m_painter->isActive()) {
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

// Returns the cached entry for f, building it at the first request. The reference stays valid when
// the map grows, because the map holds pointers to the entries and none is ever erased.
const QPainterDevice::RealFont& QPainterDevice::Realize(const DeviceFont& f)
{
    // The last font asked for is asked for again most of the time.
    if (m_last && m_lastHeight == f.pixelHeight && std::memcmp(&m_lastFont, &f.lf, sizeof f.lf) == 0)
        return *m_last;
    // The key is the raw bytes of the font description, so fonts that differ in any field,
    // underline included, get entries of their own.
    std::string key(reinterpret_cast<const char*>(&f.lf), sizeof f.lf);
    key.append(reinterpret_cast<const char*>(&f.pixelHeight), sizeof f.pixelHeight);
    key.append(reinterpret_cast<const char*>(&m_caps.dpiY), sizeof m_caps.dpiY); // the default height
    // Realised fonts are shared by all devices of the process and live until
    // it ends (never destroyed after the application).
    static auto* shared = new std::unordered_map<std::string, std::unique_ptr<RealFont>>;
    auto remember = [&](const RealFont* rf) -> const RealFont& {
        m_last = rf;
        m_lastFont = f.lf;
        m_lastHeight = f.pixelHeight;
        return *rf;
    };
    auto it = shared->find(key);
    if (it != shared->end())
        return remember(it->second.get());

    QString family = ResolveFontFamily(QString::fromLatin1(f.lf.lfFaceName));
    QFont qf(family);
    int weight = f.lf.lfWeight <= 0 ? 400 : std::clamp<int>(f.lf.lfWeight, 100, 900);
    qf.setWeight(static_cast<QFont::Weight>(weight));
    qf.setItalic(f.lf.lfItalic != 0);
    // Widths are kept per byte, so a glyph's advance must not depend on its neighbours, on hinting
    // or on a second font merged in for missing characters.
    qf.setKerning(false);
    qf.setHintingPreference(QFont::PreferNoHinting);
    qf.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoFontMerging | QFont::PreferOutline));
    int h = f.pixelHeight;
    // Made negative so that it counts as an em height and skips the cell correction below: 96 dpi
    // gives -16.
    if (h == 0)
        h = -std::max(1, m_caps.dpiY / 6); // the default height, 12 points
    int em = h < 0 ? -h : h;
    qf.setPixelSize(std::max(1, em));
    QRawFont raw = QRawFont::fromFont(qf);
    if (!raw.isValid()) {
        qf.setFamily(QStringLiteral("DejaVu Sans"));
        raw = QRawFont::fromFont(qf);
    }
    if (h > 0 && raw.isValid()) {
        // A positive height is the cell height: ascent plus descent.
        qreal cell = raw.ascent() + raw.descent();
        if (cell > 0) {
            // The cell grows in proportion to the em size, so em * em / cell is the em size whose
            // cell has the wanted height: 20 with a measured cell of 23 gives 400 / 23, rounded to
            // 17.
            em = std::max(1, static_cast<int>(std::lround(em * em / cell)));
            raw.setPixelSize(em);
        }
    }
    // An entry is stored even when no valid font was found, so the search is not repeated;
    // GetCharABC then fails and TextOut draws no glyphs.
    auto owned = std::make_unique<RealFont>();
    RealFont& rf = *owned;
    rf.raw = raw;
    if (raw.isValid()) {
        // Only the length of 256 matters here; the loop below replaces every character.
        QString all = Cp1252ToQString(std::string(256, '\0').data(), 256);
        for (int c = 0; c < 256; ++c)
            all[c] = QChar(Cp1252ToUnicode(static_cast<BYTE>(c)));
        QList<quint32> glyphs = raw.glyphIndexesForString(all);
        // Glyph c belongs to byte c only if each character gave exactly one glyph.
        if (glyphs.size() == 256) {
            QList<QPointF> adv = raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
            for (int c = 0; c < 256; ++c) {
                rf.glyphs[c] = glyphs[c];
                // Rounded per character, so text widths add up in whole pixels.
                rf.advances[c] = c < adv.size() ? static_cast<int>(std::lround(adv[c].x())) : 0;
                const QRectF ink = raw.boundingRect(glyphs[c]);
                ABC& abc = rf.abc[c];
                // The ink box is widened to whole pixels and C takes up the rest, so that A + B +
                // C is the advance. Ink from -0.4 to 6.2 with an advance of 7 gives A = -1, B = 8
                // and C = 0; ink beyond the advance makes C negative.
                if (ink.width() > 0 && ink.height() > 0) {
                    abc.abcA = static_cast<int>(std::floor(ink.left()));
                    abc.abcB = static_cast<UINT>(static_cast<int>(std::ceil(ink.right())) - abc.abcA);
                }
                abc.abcC = rf.advances[c] - abc.abcA - static_cast<int>(abc.abcB);
            }
        }
        TEXTMETRIC& tm = rf.tm;
        // Both are rounded up so that the cell holds the whole glyph height: 14.5 and 3.2 give 15
        // + 4 = 19, and with an em size of 16 the internal leading is 3.
        tm.tmAscent = static_cast<LONG>(std::ceil(raw.ascent()));
        tm.tmDescent = static_cast<LONG>(std::ceil(raw.descent()));
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - em);
        tm.tmExternalLeading = static_cast<LONG>(std::lround(raw.leading()));
        tm.tmAveCharWidth = rf.advances['x'];
        tm.tmMaxCharWidth = static_cast<LONG>(std::lround(raw.maxCharWidth()));
        tm.tmWeight = weight;
        tm.tmItalic = f.lf.lfItalic;
        tm.tmUnderlined = f.lf.lfUnderline;
        tm.tmStruckOut = f.lf.lfStrikeOut;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFF;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmCharSet = ANSI_CHARSET;
        rf.underlinePos = raw.underlinePosition();
        // At least one pixel, so that underlines do not vanish in small fonts.
        rf.lineThickness = std::max<qreal>(1, raw.lineThickness());
    }
    // Fetched before the move below, which leaves owned empty.
    const RealFont* stored = owned.get();
    shared->emplace(key, std::move(owned));
    return remember(stored);
}

void QPainterDevice::GetTextMetrics(const DeviceFont& font, TEXTMETRIC* tm)
{
    *tm = Realize(font).tm;
}

int QPainterDevice::GetCharAdvance(const DeviceFont& font, BYTE ch)
{
    return Realize(font).advances[ch];
}

// Fails, leaving abc untouched, when no valid font could be realised.
bool QPainterDevice::GetCharABC(const DeviceFont& font, BYTE ch, ABC* abc)
{
    const RealFont& rf = Realize(font);
    if (!rf.raw.isValid())
        return false;
    *abc = rf.abc[ch];
    return true;
}

// Styles not listed draw as solid lines. Thin pens get square caps, so the last point of a line is
// drawn too.
QPen QPainterDevice::MakePen(const DevicePen& pen) const
{
    if (pen.IsNull())
        return QPen(Qt::NoPen);
    QPen p(ToQColor(pen.color), pen.width);
    switch (pen.style) {
    case PS_DASH:
        p.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        p.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        p.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        p.setStyle(Qt::DashDotDotLine);
        break;
    default:
        p.setStyle(Qt::SolidLine);
        break;
    }
    // GDI's geometric pens have round ends and joins.
    p.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::SquareCap);
    p.setJoinStyle(pen.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    return p;
}

// A hatch value not listed falls back to horizontal lines.
QBrush QPainterDevice::MakeBrush(const DeviceBrush& brush) const
{
    if (brush.IsNull())
        return QBrush(Qt::NoBrush);
    if (brush.style == BS_HATCHED) {
        Qt::BrushStyle s = Qt::HorPattern;
        switch (brush.hatch) {
        case HS_VERTICAL:
            s = Qt::VerPattern;
            break;
        case HS_FDIAGONAL:
            s = Qt::FDiagPattern;
            break;
        case HS_BDIAGONAL:
            s = Qt::BDiagPattern;
            break;
        case HS_CROSS:
            s = Qt::CrossPattern;
            break;
        case HS_DIAGCROSS:
            s = Qt::DiagCrossPattern;
            break;
        default:
            break;
        }
        return QBrush(ToQColor(brush.color), s);
    }
    return QBrush(ToQColor(brush.color));
}

void QPainterDevice::Polyline(const POINT* pts, int n, const DevicePen& pen)
{
    if (!Active() || n < 2)
        return;
    std::vector<QPoint> q(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        q[static_cast<std::size_t>(i)] = QPoint(pts[i].x, pts[i].y);
    m_painter->setPen(MakePen(pen));
    m_painter->drawPolyline(q.data(), n);
}

// All polygons go into one path, so the fill rule works across them: with the odd-even rule a
// polygon inside another leaves a hole. The index k runs on from one polygon to the next; counts
// of 4 and 3 use points 0 to 3 and 4 to 6.
void QPainterDevice::PolyPolygon(const POINT* pts, const int* counts, int nPolys, int fillMode, const DevicePen& pen,
                                 const DeviceBrush& brush)
{
    if (!Active())
        return;
    QPainterPath path;
    path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int k = 0;
    for (int p = 0; p < nPolys; ++p) {
        for (int i = 0; i < counts[p]; ++i, ++k) {
            if (i == 0)
                path.moveTo(pts[k].x, pts[k].y);
            else
                path.lineTo(pts[k].x, pts[k].y);
        }
        path.closeSubpath();
    }
    m_painter->setPen(MakePen(pen));
    m_painter->setBrush(MakeBrush(brush));
    m_painter->drawPath(path);
}

void QPainterDevice::Rectangle(const RECT& r, const DevicePen& pen, const DeviceBrush& brush)
{
    if (!Active())
        return;
    m_painter->setPen(MakePen(pen));
    m_painter->setBrush(MakeBrush(brush));
    // With a null pen the fill ends one pixel short of the right and bottom edges that FillRect
    // would reach, since ShapeRect has left room for an outline.
    m_painter->drawRect(ShapeRect(r));
}

void QPainterDevice::Ellipse(const RECT& r, const DevicePen& pen, const DeviceBrush& brush)
{
    if (!Active())
        return;
    m_painter->setPen(MakePen(pen));
    m_painter->setBrush(MakeBrush(brush));
    m_painter->drawEllipse(ShapeRect(r));
}

void QPainterDevice::ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DevicePen& pen,
                              const DeviceBrush& brush)
{
    if (!Active())
        return;
    QRectF rect = ShapeRect(r);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    qreal a1 = RadialAngle(rect, start), a2 = RadialAngle(rect, end);
    // The sweep runs counter-clockwise from start to end: 90 to 0 degrees gives -90, which the
    // loop raises to 270.
    qreal span = a2 - a1;
    while (span <= 0)
        span += 360; // equal radials: the whole ellipse
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(rect.center());
        path.arcTo(rect, a1, span);
        path.closeSubpath();
    } else {
        // Without this move, arcTo would draw a line from the path's origin to the start of the
        // arc.
        path.arcMoveTo(rect, a1);
        path.arcTo(rect, a1, span);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    m_painter->setPen(MakePen(pen));
    // An open arc must not get a brush, because drawPath fills an open path as if it were closed.
    m_painter->setBrush(kind == ArcKind::Arc ? QBrush(Qt::NoBrush) : MakeBrush(brush));
    m_painter->drawPath(path);
}

void QPainterDevice::FillRect(const RECT& r, const DeviceBrush& brush)
{
    if (!Active() || brush.IsNull())
        return;
    m_painter->fillRect(ToQRect(r), MakeBrush(brush));
}

// Backgrounds are filled before the glyphs, which would otherwise be covered. The save and restore
// pair keeps the text's clip and pen from reaching later calls.
void QPainterDevice::TextOut(const DeviceText& t)
{
    if (!Active())
        return;
    const RealFont& rf = Realize(t.font);
    m_painter->save();
    if (t.clipped)
        m_painter->setClipRect(ToQRect(t.clip), Qt::IntersectClip);
    if (t.opaqueRect)
        m_painter->fillRect(ToQRect(t.clip), ToQColor(t.bkColor));
    // The entry after the last character is the total width: advances of 8, 9 and 7 give positions
    // 0, 8, 17 and 24.
    int width = t.count > 0 ? t.positions[t.count] : 0;
    if (t.opaqueBackground && t.count > 0)
        m_painter->fillRect(QRect(t.x, t.y, width, rf.tm.tmHeight), ToQColor(t.bkColor));
    if (t.count > 0 && rf.raw.isValid()) {
        QList<quint32> glyphs(t.count);
        QList<QPointF> positions(t.count);
        // t.y is the top of the character cell, while Qt places glyphs by their baseline.
        qreal baseline = t.y + rf.tm.tmAscent;
        for (int i = 0; i < t.count; ++i) {
            // The cast matters where char is signed: a byte above 127 would otherwise be a
            // negative index.
            glyphs[i] = rf.glyphs[static_cast<BYTE>(t.bytes[i])];
            positions[i] = QPointF(t.x + t.positions[i], baseline);
        }
        QGlyphRun run;
        run.setRawFont(rf.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_painter->setPen(ToQColor(t.textColor));
        m_painter->drawGlyphRun(QPointF(0, 0), run);
        // The glyph run is not told of these lines, so they are drawn as rectangles over the full
        // width. The strikeout starts 30 percent of the ascent above the baseline, 6 pixels for an
        // ascent of 20.
        if (t.font.lf.lfUnderline || t.font.lf.lfStrikeOut) {
            qreal thick = rf.lineThickness;
            if (t.font.lf.lfUnderline)
                m_painter->fillRect(QRectF(t.x, baseline + rf.underlinePos, width, thick), ToQColor(t.textColor));
            if (t.font.lf.lfStrikeOut)
                m_painter->fillRect(QRectF(t.x, baseline - rf.tm.tmAscent * 0.3, width, thick), ToQColor(t.textColor));
        }
    }
    m_painter->restore();
}

void QPainterDevice::SetPixel(int x, int y, COLORREF color)
{
    if (!Active())
        return;
    m_painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

COLORREF QPainterDevice::GetPixel(int x, int y)
{
    if (!m_image || !m_image->valid(x, y))
        return CLR_INVALID;
    return FromQColor(QColor::fromRgb(m_image->pixel(x, y)));
}

// Fills by horizontal runs: each point taken from the stack is widened left and right, and the
// run's neighbours above and below are pushed. The result is collected in a mask and painted at
// the end, so the image keeps its old colours during the search.
bool QPainterDevice::FloodFill(int x, int y, COLORREF color, int type, const DeviceBrush& brush)
{
    if (!m_image || !Active() || !m_image->valid(x, y))
        return false;
    const int w = m_image->width(), h = m_image->height();
    // Alpha is dropped here and in at(), so only red, green and blue are compared.
    const QRgb ref = QColor(ToQColor(color)).rgb() & 0xFFFFFF;
    auto at = [&](int px, int py) { return m_image->pixel(px, py) & 0xFFFFFF; };
    // Border: fill what is not the colour; surface: fill what is.
    auto inside = [&](int px, int py) {
        bool same = at(px, py) == ref;
        return type == FLOODFILLSURFACE ? same : !same;
    };
    if (!inside(x, y))
        return false;
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    // One flag per pixel at py * w + px, widened to size_t before multiplying so that a large
    // image does not overflow int.
    std::vector<unsigned char> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<QPoint> stack {QPoint(x, y)};
    // With full alpha the premultiplied value equals the plain colour; pixels not reached stay
    // transparent in the mask and leave the image alone.
    const QRgb fill = brush.IsNull() ? 0 : (0xFF000000u | ToQColor(brush.color).rgb());
    while (!stack.empty()) {
        QPoint p = stack.back();
        stack.pop_back();
        int px = p.x(), py = p.y();
        // Neighbours are pushed without a colour test, and the same point can be pushed more than
        // once, so both are checked here.
        if (seen[static_cast<std::size_t>(py) * w + px] || !inside(px, py))
            continue;
        int l = px, r = px;
        while (l > 0 && !seen[static_cast<std::size_t>(py) * w + l - 1] && inside(l - 1, py))
            --l;
        while (r < w - 1 && !seen[static_cast<std::size_t>(py) * w + r + 1] && inside(r + 1, py))
            ++r;
        QRgb* line = reinterpret_cast<QRgb*>(mask.scanLine(py));
        for (int i = l; i <= r; ++i) {
            seen[static_cast<std::size_t>(py) * w + i] = 1;
            line[i] = fill;
            if (py > 0 && !seen[static_cast<std::size_t>(py - 1) * w + i])
                stack.emplace_back(i, py - 1);
            if (py < h - 1 && !seen[static_cast<std::size_t>(py + 1) * w + i])
                stack.emplace_back(i, py + 1);
        }
    }
    // A null brush draws nothing, yet the call still succeeds.
    if (!brush.IsNull()) {
        m_painter->save();
        m_painter->setClipping(false);
        m_painter->drawImage(0, 0, mask);
        m_painter->restore();
    }
    return true;
}

// A new rectangle replaces the earlier clip, while TextOut narrows the one set here for a single
// call. A null r removes the limit.
void QPainterDevice::SetClip(const RECT* r)
{
    if (!Active())
        return;
    if (r)
        m_painter->setClipRect(ToQRect(*r));
    else
        m_painter->setClipping(false);
}

} // namespace klr
