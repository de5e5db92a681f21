// The GDI-like device context that the engine and the viewer draw with.
// It keeps GDI's state and rules (mapping modes, window and viewport
// origins and extents, saved states, selected objects, colours, modes,
// text alignment) and does the logical-to-device mapping itself; its
// backend receives device coordinates only.
#pragma once
#include <string>
#include <vector>

#include "Brush.h"
#include "DeviceBackend.h"
#include "Font.h"
#include "Gdi.h"
#include "Pen.h"

enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };

// The desktop palette behind GetSysColor. The defaults are the standard
// Windows colours; the Qt layer installs the application palette.
using SysColorProvider = COLORREF (*)(int nIndex);
COLORREF GetSysColor(int nIndex);
COLORREF GetDefaultSysColor(int nIndex);
void SetSysColorProvider(SysColorProvider provider);

// Integer a * b / c rounded to the nearest, halves away from zero (the
// rounding of GDI's coordinate transforms and of MulDiv); c must not be 0.
int MulDiv(int a, int b, int c);

class CDC {
public:
    CDC() = default;
    explicit CDC(klr::DeviceBackend* pDevice) : m_pDevice(pDevice) { }
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The output device; the attribute device answers the queries
    // (metrics, capabilities, escapes). Both are this DC unless
    // SetAttribDC names another one (the print preview).
    void SetOutputDevice(klr::DeviceBackend* pDevice) { m_pDevice = pDevice; }
    klr::DeviceBackend* GetOutputDevice() const { return m_pDevice; }
    void SetAttribDC(CDC* pAttrib) { m_pAttribDC = pAttrib; }
    void ReleaseAttribDC() { m_pAttribDC = nullptr; }
    CDC* GetAttribDC() { return m_pAttribDC ? m_pAttribDC : this; }
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool bPrinting) { m_bPrinting = bPrinting; }

    // Mapping.
    int SetMapMode(int nMapMode);
    int GetMapMode() const { return m_s.mapMode; }
    POINT SetWindowOrg(int x, int y);
    POINT SetWindowOrg(POINT pt) { return SetWindowOrg(pt.x, pt.y); }
    POINT GetWindowOrg() const { return m_s.wOrg; }
    POINT OffsetWindowOrg(int dx, int dy);
    SIZE SetWindowExt(int cx, int cy);
    SIZE SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    SIZE GetWindowExt() const { return m_s.wExt; }
    SIZE ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    POINT SetViewportOrg(int x, int y);
    POINT SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    POINT GetViewportOrg() const { return m_s.vOrg; }
    POINT OffsetViewportOrg(int dx, int dy);
    SIZE SetViewportExt(int cx, int cy);
    SIZE SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    SIZE GetViewportExt() const { return m_s.vExt; }
    SIZE ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void LPtoDP(POINT* pts, int n = 1) const;
    void LPtoDP(RECT* r) const;
    void LPtoDP(SIZE* s) const;
    void DPtoLP(POINT* pts, int n = 1) const;
    void DPtoLP(RECT* r) const;
    void DPtoLP(SIZE* s) const;

    // Saved states: SaveDC returns the new level (1 for the first);
    // RestoreDC takes a level or a negative count back from the top.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
    int GetSaveDepth() const { return static_cast<int>(m_saved.size()); }

    // Objects. Each returns the previously selected object, or NULL when
    // the object is not created (nothing changes then).
    CFont* SelectObject(CFont* pFont);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CGdiObject* SelectStockObject(int nIndex);
    static CGdiObject* GetStockObject(int nIndex);
    CFont* GetCurrentFont() const { return m_s.pFont; }
    CPen* GetCurrentPen() const { return m_s.pPen; }
    CBrush* GetCurrentBrush() const { return m_s.pBrush; }
    // Descriptions of the selected objects, valid whatever became of the
    // objects themselves.
    const LOGPEN& GetCurrentLogPen() const { return m_s.pen; }
    const LOGBRUSH& GetCurrentLogBrush() const { return m_s.brush; }
    const LOGFONT& GetCurrentLogFont() const { return m_s.font; }

    // Colours and modes.
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_s.textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_s.bkColor; }
    int SetBkMode(int nMode);
    int GetBkMode() const { return m_s.bkMode; }
    int SetPolyFillMode(int nMode);
    int GetPolyFillMode() const { return m_s.polyFillMode; }
    int SetROP2(int nMode);
    int GetROP2() const { return m_s.rop2; }
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const { return m_s.textAlign; }
    int SetArcDirection(int nDirection);
    int GetArcDirection() const { return m_s.arcDirection; }

    // Text, measured in logical units of the current mapping.
    BOOL GetTextExtentPoint32(const char* s, int n, SIZE* pSize);
    SIZE GetTextExtent(const std::string& s);
    BOOL GetCharWidth(UINT nFirst, UINT nLast, int* pWidths);
    // FALSE when the device has no outlines to measure (nothing filled).
    BOOL GetCharABCWidths(UINT nFirst, UINT nLast, ABC* pAbc);
    BOOL GetTextMetrics(TEXTMETRIC* pTm);
    BOOL ExtTextOut(int x, int y, UINT nOptions, const RECT* pRect, const char* s, UINT n, const int* pDx);
    BOOL TextOut(int x, int y, const char* s, int n);
    BOOL TextOut(int x, int y, const std::string& s) { return TextOut(x, y, s.data(), static_cast<int>(s.size())); }

    // Lines and shapes.
    POINT MoveTo(int x, int y);
    POINT GetCurrentPosition() const { return m_s.pos; }
    BOOL LineTo(int x, int y);
    BOOL Polyline(const POINT* pts, int n);
    BOOL Polygon(const POINT* pts, int n);
    BOOL PolyPolygon(const POINT* pts, const int* counts, int nPolys);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    void FillRect(const RECT* r, CBrush* pBrush);
    void FillSolidRect(const RECT* r, COLORREF c);
    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF GetPixel(int x, int y);
    // FALSE where the device cannot be read back (printers, PDF), as GDI.
    BOOL FloodFill(int x, int y, COLORREF c);
    BOOL ExtFloodFill(int x, int y, COLORREF c, UINT nFillType);

    // Device capabilities and the printer escapes GETPHYSPAGESIZE and
    // GETPRINTINGOFFSET (pOut receives a POINT); both go to the attribute
    // device. Escape returns 1 when answered, 0 for another escape.
    int GetDeviceCaps(int nIndex);
    int Escape(int nEscape, int nInCount, const char* pIn, void* pOut);

protected:
    struct State {
        int mapMode = MM_TEXT;
        POINT wOrg {};
        SIZE wExt {1, 1};
        POINT vOrg {};
        SIZE vExt {1, 1};
        POINT pos {};
        CFont* pFont = nullptr;
        LOGFONT font {};
        bool stockFont = true;
        CPen* pPen = nullptr;
        LOGPEN pen {};
        CBrush* pBrush = nullptr;
        LOGBRUSH brush {};
        COLORREF textColor = 0;
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int polyFillMode = ALTERNATE;
        int rop2 = R2_COPYPEN;
        UINT textAlign = TA_TOP | TA_LEFT;
        int arcDirection = AD_COUNTERCLOCKWISE;
        State();
    };

    klr::DeviceCaps AttribCaps();
    klr::DeviceFont RealizeFont() const;
    klr::DevicePen RealizePen() const;
    klr::DeviceBrush RealizeBrush() const;
    klr::DeviceBackend* MeasureDevice();
    int ToLogicalX(int dx) const; // device length to logical length
    int ToLogicalY(int dy) const;
    int ToDeviceX(int lx) const; // logical length to device length
    int ToDeviceY(int ly) const;
    RECT MapRect(int l, int t, int r, int b) const;
    BOOL ArcShape(klr::ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    void FixExtents(); // fixed modes' extents, isotropic adjustment
    // SetWindowExt and SetViewportExt on the extent ext; ScaleWindowExt and
    // ScaleViewportExt likewise.
    SIZE SetExtent(SIZE& ext, int cx, int cy);
    SIZE ScaleExtent(SIZE& ext, int xNum, int xDenom, int yNum, int yDenom);
    // Device x positions of each character of s relative to its start.
    void DevicePositions(const char* s, int n, const int* pDx, int xLogical, std::vector<int>& out);

    klr::DeviceBackend* m_pDevice = nullptr;
    CDC* m_pAttribDC = nullptr;
    bool m_bPrinting = false;
    State m_s;
    std::vector<State> m_saved;
};
