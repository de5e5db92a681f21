#include "PageWalk.h"

#include "Cp1252.h"
#include "DC.h"
#include "Pen.h"

namespace klr {

bool ReadBodyRecord(CKlRepObj& rep, int pos, WalkRecord& rec)
{
    ReportBodyWindow& window = rep.BodyWindow();
    if (!window.BringIn(pos, kRecordHeadSize))
        return false;
    const BYTE* head = window.At(pos);
    rec.type = head[0];
    rec.length = static_cast<short>(head[1] | (head[2] << 8));
    rec.start = pos;
    if (rec.length < 0)
        return false;
    const int payload = pos + kRecordHeadSize;
    if (!window.BringIn(payload, rec.length))
        return false;
    rec.payload = window.At(payload);
    return true;
}

int FindPlaceholder(const std::string& text)
{
    const std::size_t p = text.find("$$");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

ScreenMapping::ScreenMapping(CDC* pDC, bool screen, int nUnitsPerInch)
{
    if (!screen || !pDC)
        return;
    m_pDC = pDC;
    m_nPrevMode = pDC->SetMapMode(MM_TWIPS);
    const SIZE w = pDC->GetWindowExt();
    const SIZE v = pDC->GetViewportExt();
    pDC->SetMapMode(MM_ANISOTROPIC);
    const int sx = w.cx < 0 ? -1 : 1, sy = w.cy < 0 ? -1 : 1;
    const int vx = v.cx < 0 ? -1 : 1, vy = v.cy < 0 ? -1 : 1;
    pDC->SetWindowExt(sx * nUnitsPerInch, sy * nUnitsPerInch);
    pDC->SetViewportExt(vx * 96, vy * 96);
    m_bSet = true;
}

ScreenMapping::~ScreenMapping()
{
    if (m_bSet)
        m_pDC->SetMapMode(m_nPrevMode);
}

void DrawSeparator(CDC* pDC, int y, int xEnd)
{
    CPen pen;
    pen.CreatePen(PS_DOT, 1, 0xFF0000);
    CPen* prev = pDC->SelectObject(&pen);
    pDC->MoveTo(0, y - 40);
    pDC->LineTo(xEnd, y - 40);
    if (prev)
        pDC->SelectObject(prev);
    pen.DeleteObject();
}

void DrawPageSeparator(CKlRepObj& rep, const CPageInfoObj& page, CDC* pDC, bool screen, bool whole, short line,
                       int xEnd, short& runY)
{
    if (!screen)
        return;
    const short workHeight = PageBottom(page);
    if ((whole || static_cast<short>(rep.m_pText->m_rect.bottom) <= workHeight) &&
        page.m_nWorkNumber < rep.m_pDoc->m_nWorkPageCount) {
        if (line < runY)
            runY = line;
        DrawSeparator(pDC, runY != 0 ? runY : workHeight, xEnd);
    }
}

void DrawRun(CKlRepObj& rep, CTextObj& run, CDC* pDC, const ParagraphArgs& parag, BOOL bScreen, const FindHit& hit)
{
    run.Draw(pDC, rep.m_pFonts.get(), rep.m_pDoc->m_nLeftMargin, parag.spacingMode, parag.tabCount, parag.tabs, bScreen,
             FALSE, hit.run, hit.pos, hit.length);
}

void DrawPending(CKlRepObj& rep, CTextArray& pending, CDC* pDC, const ParagraphArgs& parag, BOOL bScreen,
                 const FindHit& hit)
{
    pending.DrawAll(pDC, rep.m_pFonts.get(), rep.m_pDoc->m_nLeftMargin, parag.spacingMode, parag.tabCount, parag.tabs,
                    bScreen, FALSE, hit.run, hit.pos, hit.length);
}

void DrawBorder(CKlRepObj& rep, CBorderObj& border, CDC* pDC, BOOL bScreen)
{
    border.Draw(pDC, bScreen == 1 ? rep.m_pDoc->m_nLeftMargin : 0);
}

void DrawPicture(CKlRepObj& rep, CPictureObj& picture, CDC* pDC, BOOL bScreen, bool withFont1)
{
    CFont* prev = nullptr;
    bool selected = false;
    if (withFont1) {
        CFntObj* font = rep.m_pFonts->GetFont(1);
        if (font && font->m_pFont && font->m_pFont->IsCreated()) {
            prev = pDC->SelectObject(font->m_pFont.get());
            selected = true;
        }
    }
    picture.Draw(pDC, static_cast<short>(bScreen == 1 ? rep.m_pDoc->m_nLeftMargin - 300 : 0));
    if (selected && prev)
        pDC->SelectObject(prev);
}

int FindInRunText(const std::string& find, const std::string& text, bool matchCase)
{
    // Ignoring case, the run's text is compared in place by its upper
    // case with the find text, which the caller has upper-cased.
    const std::size_t p = matchCase ? text.find(find) : FindUpperCased1252(find, text);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

} // namespace klr
