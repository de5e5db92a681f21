// The font table of a report: one entry per font id, with the description
// from the font record and two fonts made from it (paper and screen).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "Font.h"
#include "Gdi.h"
#include "WinTypes.h"

class CDC;

class CFntObj {
public:
    CFntObj() = default;
    ~CFntObj();
    CFntObj(const CFntObj&) = delete;
    CFntObj& operator=(const CFntObj&) = delete;
    CFntObj(CFntObj&&) = default;
    CFntObj& operator=(CFntObj&&) = default;

    // Parses a font record payload; 0 for a NULL payload or one below 8
    // bytes (nothing changes), else the length.
    short Parse(const BYTE* payload, WORD length);
    // Makes the paper font from the description; false when none is made.
    bool CreateFont();
    // Makes the screen font from the same description; the device context
    // plays no part in it.
    bool CreateFontIndirect(CDC* pDC);
    // The font to draw or measure with: the paper font, or on screen
    // (bScreen 1) the screen font, made on first use; null when it is
    // missing or cannot be made.
    CFont* FontFor(CDC* pDC, BOOL bScreen);
    // The logical font both fonts are made from.
    LOGFONT MakeLogFont() const;

    std::unique_ptr<CFont> m_pFont; // paper font
    std::unique_ptr<CFont> m_pIndirectFont; // screen font, made on first use
    WORD m_nId = 0xFFFF;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_bUnderline = 0;
    WORD m_nSize = 0;
    std::string m_strFace;
};

class CFntMap {
public:
    using Map = std::map<WORD, std::unique_ptr<CFntObj>>;

    CFntMap();
    ~CFntMap();

    // Stores a copy of pFont's description under its id (replacing and
    // deleting an entry of the same id) and makes its paper font.
    void AddFont(const CFntObj* pFont);
    CFntObj* GetFont(WORD id) const;
    void RemoveAll();

    std::unique_ptr<Map> m_pMap;
};
