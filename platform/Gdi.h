// GDI value types and constants used by the device context and the
// metafile player: points, sizes, rectangles, colours, text metrics,
// mapping modes, pen and brush styles, device capabilities.
#pragma once
#include "WinTypes.h"

using BOOL = int;
using COLORREF = DWORD;

#ifndef TRUE
// Guarded because another header may already define the macro.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct POINT {
    LONG x = 0;
    LONG y = 0;
    bool operator==(const POINT&) const = default;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const SIZE&) const = default;
};
// The member order matters, since the metafile player fills it by position as {x, y, x + w, y +
// h}. Nothing here orders the edges: a negative width leaves right below left.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    bool operator==(const RECT&) const = default;
};

// Packs red into the low byte, then green, then blue; RGB(255, 128, 0) gives 0x000080FF. The masks
// stop a component from spilling into its neighbour, but they wrap instead of clamping: 256
// becomes 0.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
// For 0x000080FF the shift leaves 0x80, which is 128.
constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
// The mask drops the top byte, so CLR_INVALID yields 255 here just as white does; compare with
// CLR_INVALID before splitting a colour.
constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
// RGB leaves the top byte zero, so no colour it builds can equal this value.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    BYTE tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

// A character's ABC widths: A from the pen position to the left of its
// ink (negative when the ink starts before it), B the ink's width, C from
// the ink's right to the next pen position (negative when the ink leans
// past the advance).
struct ABC {
    int abcA = 0;
    UINT abcB = 0;
    int abcC = 0;
};

// Mapping modes.
enum : int {
    // The metafile player passes the stored mode number straight to SetMapMode, so these values
    // must stay equal to those in the files. The same holds for the background, fill, ROP2 and
    // text alignment values.
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

// Background modes, polygon fill modes, flood fill types, ROP2 codes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
enum : int { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13, R2_WHITE = 16 };

// Text alignment.
enum : UINT {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    // Contains the TA_RIGHT bit, so testing that bit alone also matches centred text. Compare the
    // whole group instead: (align & TA_CENTER) == TA_RIGHT.
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    // Contains the TA_BOTTOM bit (24 = 16 + 8), so mask with TA_BASELINE before comparing.
    TA_BASELINE = 24,
};
// ExtTextOut options.
enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };

// Pen styles.
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    // Keeps the low four bits, so a style of 0x0102 reduces to PS_DOT.
    PS_STYLE_MASK = 0x0F,
};
// Brush styles and hatches.
enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2 };
enum : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

// Stock objects.
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    // Same value as NULL_BRUSH, so a switch can have a case for only one of the two names.
    HOLLOW_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17,
};

// GetDeviceCaps indexes and values.
enum : int {
    TECHNOLOGY = 2,
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};
enum : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
// Bits to be tested with &, unlike the DT_ values, which are compared whole.
enum : int { RC_BITBLT = 1, RC_FLOODFILL = 0x1000 };
// Printer escapes answered by CDC::Escape.
enum : int { GETPHYSPAGESIZE = 12, GETPRINTINGOFFSET = 13 };

// System colour indexes.
enum : int {
    COLOR_APPWORKSPACE = 12,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
};
