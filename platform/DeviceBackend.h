// The drawing surface under a CDC. The device context does all of GDI's
// logical-to-device mapping itself and hands its backend device
// coordinates, realised pens, brushes and fonts only.
#pragma once
#include <string>

#include "Font.h"
#include "Gdi.h"

namespace klr {

// What GetDeviceCaps and the printer escapes report.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int dpiX = 96;
    int dpiY = 96;
    int horzRes = 0; // printable width, device pixels
    int vertRes = 0;
    int physWidth = 0; // whole sheet, device pixels
    int physHeight = 0;
    int physOffsetX = 0; // unprintable left and top margin
    int physOffsetY = 0;
    int bitsPixel = 32;
    bool canReadBack = true; // pixels can be read (flood fill, GetPixel)
};

// A pen in device terms: width in device pixels (at least 1), style one of
// PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL.
struct DevicePen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool IsNull() const { return style == PS_NULL; }
};

struct DeviceBrush {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    int hatch = 0;
    bool IsNull() const { return style == BS_NULL; }
};

// A font realised for the device: the logical description with its height
// in device pixels (negative: character height, positive: cell height,
// 0: the device's default height), as GDI transforms it.
struct DeviceFont {
    LOGFONT lf;
    int pixelHeight = 0;
};

// Text output in device terms. x and y are the top-left corner of the text
// cell of the first character; advances[i] is the device x of character i
// relative to x (advances has n + 1 entries, the last being the end).
struct DeviceText {
    int x = 0;
    int y = 0;
    const char* bytes = nullptr; // Windows-1252
    int count = 0;
    const int* positions = nullptr; // count + 1 entries
    bool clipped = false;
    RECT clip {}; // normalised, right and bottom excluded
    bool opaqueRect = false; // ETO_OPAQUE: fill clip with the background
    bool opaqueBackground = false; // OPAQUE mode: fill the text cell
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    DeviceFont font;
};

enum class ArcKind { Arc, Chord, Pie };

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    virtual DeviceCaps Caps() const = 0;

    // Text metrics and per-character advances of a realised font, in device
    // pixels. Advances are whole pixels, so that measured and drawn widths
    // agree.
    virtual void GetTextMetrics(const DeviceFont& font, TEXTMETRIC* tm) = 0;
    virtual int GetCharAdvance(const DeviceFont& font, BYTE ch) = 0;
    // The character's ABC widths in device pixels, the ink rounded outward;
    // false where the device knows no outlines (GDI's raster fonts).
    virtual bool GetCharABC(const DeviceFont& font, BYTE ch, ABC* abc)
    {
        (void)font;
        (void)ch;
        (void)abc;
        return false;
    }

    // Shapes. Rectangles are normalised with right and bottom excluded.
    virtual void Polyline(const POINT* pts, int n, const DevicePen& pen) = 0;
    virtual void PolyPolygon(const POINT* pts, const int* counts, int nPolys, int fillMode, const DevicePen& pen,
                             const DeviceBrush& brush) = 0;
    virtual void Rectangle(const RECT& r, const DevicePen& pen, const DeviceBrush& brush) = 0;
    virtual void Ellipse(const RECT& r, const DevicePen& pen, const DeviceBrush& brush) = 0;
    // Counter-clockwise in device space from the radial through start to
    // the radial through end.
    virtual void ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DevicePen& pen,
                          const DeviceBrush& brush) = 0;
    virtual void FillRect(const RECT& r, const DeviceBrush& brush) = 0;
    virtual void TextOut(const DeviceText& text) = 0;
    virtual void SetPixel(int x, int y, COLORREF color) = 0;
    virtual COLORREF GetPixel(int x, int y) = 0;
    // Fills from (x, y) bounded by color (FLOODFILLBORDER) or over color
    // (FLOODFILLSURFACE). False when the device cannot be read back or the
    // start point does not qualify.
    virtual bool FloodFill(int x, int y, COLORREF color, int type, const DeviceBrush& brush) = 0;
    // Limits all later output to r (device coordinates), or lifts the
    // limit for NULL.
    virtual void SetClip(const RECT* r) { (void)r; }
};

} // namespace klr
