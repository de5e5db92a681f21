/*
 * Turns the font records of a report into device fonts and keeps them by id. A payload becomes a
 * description, the description becomes one logical font, and both the paper and the screen font
 * are made from that. The map makes the paper font as soon as a description is added, while the
 * screen font waits until something is first drawn or measured on screen.
 */
#include "FntObj.h"

#include "OwnedMap.h"
#include "ReportLayout.h"

namespace {
void DeleteFont(std::unique_ptr<CFont>& font)
{
    if (font) {
        font->DeleteObject();
        font.reset();
    }
}
} // namespace

CFntObj::~CFntObj()
{
    DeleteFont(m_pFont);
    DeleteFont(m_pIndirectFont);
}

short CFntObj::Parse(const BYTE* payload, WORD length)
{
    if (!payload || length < klr::MIN_FONT)
        return 0;
    const klr::ByteSpan p(payload, length);
    m_nId = p.U16(0);
    const int style = p.I16(2);
    // The low three bits are independent: a style of 5 gives bold and underline without italic.
    m_bBold = (style & 1) ? 1 : 0;
    m_bItalic = (style & 2) ? 1 : 0;
    m_bUnderline = (style & 4) ? 1 : 0;
    m_nSize = p.U16(4);
    m_strFace = p.String(8, p.I16(6)); // cut at the payload's end
    return static_cast<short>(length);
}

LOGFONT CFntObj::MakeLogFont() const
{
    LOGFONT lf;
    // A negative height asks for the character height, not the cell height; size 12 gives -120.
    lf.lfHeight = -static_cast<short>(10 * m_nSize);
    lf.lfWeight = m_bBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<BYTE>(m_bItalic);
    lf.lfUnderline = static_cast<BYTE>(m_bUnderline);
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    SetFaceName(lf, m_strFace);
    return lf;
}

bool CFntObj::CreateFont()
{
    // The old font goes first, so a failed creation leaves null and not a font of an earlier
    // description.
    DeleteFont(m_pFont);
    auto font = std::make_unique<CFont>();
    const LOGFONT lf = MakeLogFont();
    if (!font->CreateFont(lf.lfHeight, 0, 0, 0, lf.lfWeight, lf.lfItalic, lf.lfUnderline, 0, ANSI_CHARSET,
                          OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          m_strFace.c_str()))
        return false;
    m_pFont = std::move(font);
    return true;
}

bool CFntObj::CreateFontIndirect(CDC*)
{
    DeleteFont(m_pIndirectFont);
    auto font = std::make_unique<CFont>();
    const LOGFONT lf = MakeLogFont();
    if (!font->CreateFontIndirect(&lf))
        return false;
    m_pIndirectFont = std::move(font);
    return true;
}

CFont* CFntObj::FontFor(CDC* pDC, BOOL bScreen)
{
    if (bScreen != 1)
        return m_pFont.get();
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!m_pIndirectFont)
        CreateFontIndirect(pDC);
    return m_pIndirectFont.get();
}

CFntMap::CFntMap() : m_pMap(std::make_unique<Map>()) { }

CFntMap::~CFntMap()
{
    RemoveAll();
}

void CFntMap::AddFont(const CFntObj* pFont)
{
    if (!pFont || !m_pMap)
        return;
    // CFntObj cannot be copied because it owns its fonts, so only the description is taken over.
    auto entry = std::make_unique<CFntObj>();
    entry->m_nId = pFont->m_nId;
    entry->m_bBold = pFont->m_bBold;
    entry->m_bItalic = pFont->m_bItalic;
    entry->m_bUnderline = pFont->m_bUnderline;
    entry->m_nSize = pFont->m_nSize;
    entry->m_strFace = pFont->m_strFace;
    // The entry is stored even when this fails; FontFor then returns null for paper.
    entry->CreateFont();
    (*m_pMap)[pFont->m_nId] = std::move(entry); // deletes an older entry
}

CFntObj* CFntMap::GetFont(WORD id) const
{
    return klr::FindOwned(m_pMap, id);
}

void CFntMap::RemoveAll()
{
    if (m_pMap)
        m_pMap->clear();
}
