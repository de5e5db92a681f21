// The QPainter backend of the device context: draws in device pixels with
// an untransformed painter (the mapping is the device context's), aliased
// shapes as GDI draws them, and text glyph by glyph at the advances given,
// with kerning and hinting off, so that measured and drawn widths agree.
// Pixels can be read back (flood fill, GetPixel) only when the backend
// paints into a QImage.
#pragma once
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include "DeviceBackend.h"

namespace klr {

// Unicode text of Windows-1252 bytes.
QString Cp1252ToQString(const char* bytes, int n);

class QPainterDevice : public DeviceBackend {
public:
    // image: the painter's target when it is a QImage (enables read-back).
    QPainterDevice(QPainter* painter, const DeviceCaps& caps, QImage* image = nullptr);

    DeviceCaps Caps() const override { return m_caps; }
    void GetTextMetrics(const DeviceFont& font, TEXTMETRIC* tm) override;
    int GetCharAdvance(const DeviceFont& font, BYTE ch) override;
    bool GetCharABC(const DeviceFont& font, BYTE ch, ABC* abc) override;
    void Polyline(const POINT* pts, int n, const DevicePen& pen) override;
    void PolyPolygon(const POINT* pts, const int* counts, int nPolys, int fillMode, const DevicePen& pen,
                     const DeviceBrush& brush) override;
    void Rectangle(const RECT& r, const DevicePen& pen, const DeviceBrush& brush) override;
    void Ellipse(const RECT& r, const DevicePen& pen, const DeviceBrush& brush) override;
    void ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DevicePen& pen,
                  const DeviceBrush& brush) override;
    void FillRect(const RECT& r, const DeviceBrush& brush) override;
    void TextOut(const DeviceText& text) override;
    void SetPixel(int x, int y, COLORREF color) override;
    COLORREF GetPixel(int x, int y) override;
    bool FloodFill(int x, int y, COLORREF color, int type, const DeviceBrush& brush) override;
    void SetClip(const RECT* r) override;

    QPainter* Painter() const { return m_painter; }
    void SetCaps(const DeviceCaps& caps)
    {
        bool readBack = m_image != nullptr;
        m_caps = caps;
        m_caps.canReadBack = readBack;
    }
    // Sets the painter's render hints; call once the painter is active.
    void Prepare();

private:
    struct RealFont {
        QRawFont raw;
        quint32 glyphs[256] = {};
        int advances[256] = {};
        ABC abc[256] = {}; // the glyphs' ink, whole pixels around it
        TEXTMETRIC tm {};
        qreal underlinePos = 0, lineThickness = 1;
    };
    const RealFont& Realize(const DeviceFont& font);
    bool Active() const { return m_painter && m_painter->isActive(); }
    QPen MakePen(const DevicePen& pen) const;
    QBrush MakeBrush(const DeviceBrush& brush) const;

    QPainter* m_painter;
    DeviceCaps m_caps;
    QImage* m_image;
    const RealFont* m_last = nullptr;
    LOGFONT m_lastFont {};
    int m_lastHeight = 0;
};

// Installs the application palette as the desktop colours of GetSysColor
// (COLOR_HIGHLIGHT and COLOR_HIGHLIGHTTEXT among them).
void InstallQtSysColors();

} // namespace klr
