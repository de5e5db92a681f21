// GDI objects: the common base and the logical font. A font holds its
// logical description only; a device backend realises it when the font is
// selected into a device context.
#pragma once
#include <cstring>
#include <string>

#include "WinTypes.h"

// Counts the terminating zero, so the longest face name kept is 31 bytes.
inline constexpr int LF_FACESIZE = 32;

enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : BYTE {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    OUT_DEFAULT_PRECIS = 0,
    OUT_CHARACTER_PRECIS = 2,
    CLIP_DEFAULT_PRECIS = 0,
    DEFAULT_QUALITY = 0,
    PROOF_QUALITY = 2,
    DEFAULT_PITCH = 0,
    FF_DONTCARE = 0,
};

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {}; // always zero-terminated
};

// Copies face into a face-name field, cut to LF_FACESIZE - 1 bytes.
inline void SetFaceName(LOGFONT& lf, const std::string& face)
{
    // A 40-byte name gives n = 31, a 5-byte name gives n = 5.
    std::size_t n = face.size() < LF_FACESIZE - 1 ? face.size() : LF_FACESIZE - 1;
    // Clearing the whole field first supplies the terminator and wipes the tail of a longer
    // earlier name.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.data(), n);
}

// The virtual destructor lets owners delete through this base, and makes the type polymorphic,
// which the metafile player's dynamic_cast needs to tell pens, brushes and fonts apart.
class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // True while the object holds a created GDI object.
    bool IsCreated() const { return m_bCreated; }
    // Clears the flag only and returns whether an object was held, so a second call returns false.
    // A derived class keeps its old description, and the same instance can then be created again.
    bool DeleteObject()
    {
        bool was = m_bCreated;
        m_bCreated = false;
        return was;
    }

protected:
    bool m_bCreated = false;
};

class CFont : public CGdiObject {
public:
    // Packs the arguments into a LOGFONT and leaves the checks to CreateFontIndirect, so it too
    // fails on a font already created. A null face name becomes an empty one.
    bool CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, const char* lpszFacename)
    {
        LOGFONT lf;
        lf.lfHeight = nHeight;
        lf.lfWidth = nWidth;
        lf.lfEscapement = nEscapement;
        lf.lfOrientation = nOrientation;
        lf.lfWeight = nWeight;
        lf.lfItalic = bItalic;
        lf.lfUnderline = bUnderline;
        lf.lfStrikeOut = cStrikeOut;
        lf.lfCharSet = nCharSet;
        lf.lfOutPrecision = nOutPrecision;
        lf.lfClipPrecision = nClipPrecision;
        lf.lfQuality = nQuality;
        lf.lfPitchAndFamily = nPitchAndFamily;
        SetFaceName(lf, lpszFacename ? lpszFacename : "");
        return CreateFontIndirect(&lf);
    }
    // Refuses to replace a live font: DeleteObject must come first. On failure the present
    // description stays as it was.
    bool CreateFontIndirect(const LOGFONT* lf)
    {
        if (!lf || m_bCreated)
            return false;
        m_logFont = *lf;
        // The caller may have filled the array without SetFaceName, so the terminator is forced
        // here.
        m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
        m_bCreated = true;
        return true;
    }
    // Leaves *lf untouched when it returns false.
    bool GetLogFont(LOGFONT* lf) const
    {
        if (!lf || !m_bCreated)
            return false;
        *lf = m_logFont;
        return true;
    }
    // Unlike GetLogFont, does not check for a created font: it gives all zeros before the first
    // creation and the last description after DeleteObject. The reference follows later changes to
    // this font.
    const LOGFONT& LogFont() const { return m_logFont; }

private:
    LOGFONT m_logFont;
};
