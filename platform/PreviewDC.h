// The print preview's device context: the printer DC is its attribute
// device (capabilities, mapping resolution, text metrics: the page is laid
// out exactly as on paper), and what is drawn goes, in printer pixels
// scaled by a ratio and moved by a top-left offset, to an output DC on the
// screen.
#pragma once
#include "DC.h"
#include "DeviceBackend.h"

namespace klr {

// Forwards drawing to a target backend after scaling printer pixels by
// num / den and adding an offset; measures with the metrics backend.
class ScaledDevice : public DeviceBackend {
public:
    DeviceBackend* target = nullptr;
    DeviceBackend* metrics = nullptr;
    int num = 1, den = 1;
    POINT offset {};

    int Scale(int v) const;
    POINT Map(POINT p) const;
    RECT Map(const RECT& r) const;

    DeviceCaps Caps() const override;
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

private:
    DevicePen MapPen(const DevicePen& pen) const;
};

} // namespace klr

class CPreviewDC : public CDC {
public:
    CPreviewDC() : CDC(&m_scaled) { }
    // The printer DC: measures, answers GetDeviceCaps and the escapes.
    void SetAttribDC(CDC* pPrinterDC);
    void ReleaseAttribDC();
    // The screen DC drawn on (the paint DC while painting).
    void SetOutputDC(CDC* pScreenDC) { m_scaled.target = pScreenDC ? pScreenDC->GetOutputDevice() : nullptr; }
    // Lets go of the screen DC, lifting the page clip.
    void ReleaseOutputDC();
    // Screen pixels per printer pixel: num / den (den not 0).
    void SetScaleRatio(int nNumerator, int nDenominator);
    // Screen position of the printer's device origin.
    void SetTopLeftOffset(POINT ptOffset) { m_scaled.offset = ptOffset; }
    // A printer device point as a screen device point (scaled, no offset).
    void PrinterDPtoScreenDP(POINT* pt) const;
    // Clips the output to the page (the printer's whole sheet) until the
    // output DC is released.
    void ClipToPage();

private:
    klr::ScaledDevice m_scaled;
};
