// A device context that records every drawing call in device terms, for
// tests. Text is measured with a fixed metric so that results do not depend
// on installed fonts:
//   H = the realised font's pixel height (its absolute value; 16 when 0),
//   advance of byte c = H * (8 + c % 7) / 16 (integer division),
//   ascent = H * 4 / 5, descent = H - ascent, height = H, no leading,
//   average width H / 2, maximum width H * 14 / 16,
//   overhang H / 10 for italic fonts, 0 otherwise.
// With H = 200, 'M' (77) and 'F' (70) advance 100 and 'A' (65) 125.
#pragma once
#include <string>
#include <vector>

#include "DC.h"
#include "DeviceBackend.h"

namespace klr {

class RecordingDevice : public DeviceBackend {
public:
    struct Text {
        int x = 0, y = 0;
        std::string text;
        std::vector<int> positions; // count + 1 entries
        bool clipped = false;
        RECT clip {};
        bool opaque = false;
        COLORREF textColor = 0, bkColor = 0;
        DeviceFont font;
    };

    static int Advance(int pixelHeight, BYTE c);

    DeviceCaps caps;
    std::vector<std::string> log;
    std::vector<Text> texts;

    DeviceCaps Caps() const override { return caps; }
    void GetTextMetrics(const DeviceFont& font, TEXTMETRIC* tm) override;
    int GetCharAdvance(const DeviceFont& font, BYTE ch) override;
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

    static std::string PenText(const DevicePen& pen);
    static std::string BrushText(const DeviceBrush& brush);
    static std::string ColorText(COLORREF c);
};

} // namespace klr

// A recording device context: MM_TEXT maps logical units one to one onto
// the recorded device units.
class CRecordingDC : public CDC {
public:
    CRecordingDC() : CDC(&m_device) { }
    klr::RecordingDevice& Device() { return m_device; }
    std::vector<std::string>& Log() { return m_device.log; }

private:
    klr::RecordingDevice m_device;
};
