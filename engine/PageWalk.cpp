/*
 * Reads body records through the report's movable window, draws single records and page
 * separators, and picks the hit of a text search. The walk templates of the header call
 * ReadBodyRecord for one record after another and pass each to a visitor, which can draw it or
 * offer it to a search. A search's state lives in FindPass: Offer takes text runs, TakeBlock takes
 * hits found elsewhere, and both end in Take, which overwrites the hit kept so far. Report y falls
 * towards the bottom of the page, so a smaller y lies lower and comes later in reading order.
 */
#include "PageWalk.h"

#include <climits>

#include "Cp1252.h"
#include "DC.h"
#include "Pen.h"

namespace klr {

bool ReadBodyRecord(CKlRepObj& rep, int pos, WalkRecord& rec, int keepFrom)
{
    ReportBodyWindow& window = rep.BodyWindow();
    if (!window.BringIn(pos, kRecordHeadSize, keepFrom))
        return false;
    const BYTE* head = window.At(pos);
    rec.type = head[0];
    // The length is little-endian and signed: head bytes 07 08 00 give type 7 with 8 payload
    // bytes, while FF FF as length gives -1 and ends the walk.
    rec.length = static_cast<short>(head[1] | (head[2] << 8));
    rec.start = pos;
    if (rec.length < 0)
        return false;
    const int payload = pos + kRecordHeadSize;
    // A walk keeping an offset brings the payload in with its head (so that
    // one record does not move the window twice) where any move holds both.
    const bool withHead =
        keepFrom >= 0 && kRecordHeadSize + rec.length <= window.WindowSize() - ReportBodyWindow::kWindowStep;
    if (withHead ? !window.BringIn(pos, kRecordHeadSize + rec.length, keepFrom)
                 : !window.BringIn(payload, rec.length, keepFrom))
        return false;
    // Bringing in the payload may move the window, so its address is taken only now; type and
    // length were copied out of the head before that.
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
    // The extents of MM_TWIPS are read for their signs alone, which carry the axis directions over
    // into the anisotropic mapping. With 1440 units per inch, 720 units then cover 48 pixels.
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
    // The earlier pen goes back before the deletion, because GDI does not delete a pen that is
    // still selected.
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
    // A walk that was cut short still gets its separator when the last run parsed reaches the
    // page's bottom or lies lower.
    if ((whole || static_cast<short>(rep.m_pText->m_rect.bottom) <= workHeight) &&
        page.m_nWorkNumber < rep.m_pDoc->m_nWorkPageCount) {
        // With runY -5000 and line -5200, runY becomes -5200 for the caller too, and the separator
        // is drawn at -5240.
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
    // Only the value 1 counts as screen; any other nonzero bScreen gets the paper offset 0.
    border.Draw(pDC, bScreen == 1 ? rep.m_pDoc->m_nLeftMargin : 0);
}

void DrawPicture(CKlRepObj& rep, CPictureObj& picture, CDC* pDC, BOOL bScreen, bool withFont1)
{
    CFont* prev = nullptr;
    bool selected = false;
    if (withFont1) {
        // Without a created font 1 the picture is drawn with whatever font the device context
        // holds.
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

int FindInRunTextFrom(const std::string& find, const std::string& text, bool matchCase, int from)
{
    if (from <= 0)
        return FindInRunText(find, text, matchCase);
    // A start past the end would make substr throw; a start equal to the size is valid and
    // searches an empty rest.
    if (static_cast<std::size_t>(from) > text.size())
        return -1;
    const int at = FindInRunText(find, text.substr(static_cast<std::size_t>(from)), matchCase);
    // The position found counts from the cut, so from is added back: "ab" in "abcab" from 1 is
    // found at 2 in "bcab", which gives 3.
    return at < 0 ? -1 : from + at;
}

int FindLastInRunTextBefore(const std::string& find, const std::string& text, bool matchCase, int limit)
{
    int last = -1;
    // Stepping by one character also meets overlapping occurrences: "aa" in "aaaa" with limit 2
    // gives 1. It ends the loop for an empty find text as well, once the start passes the text's
    // end.
    for (int at = FindInRunText(find, text, matchCase); at >= 0 && at < limit;
         at = FindInRunTextFrom(find, text, matchCase, at + 1))
        last = at;
    return last;
}

namespace {

// -1, 0 or 1 as the run at (y, x) with id run comes before, is or comes
// after the run of b in reading order.
int RunOrder(long long y, int x, int run, const FindResume& b)
{
    if (y != b.y)
        return y > b.y ? -1 : 1;
    if (x != b.x)
        return x < b.x ? -1 : 1;
    if (run != b.run)
        return run < b.run ? -1 : 1;
    return 0;
}

bool FitsInt(long long y)
{
    return y >= INT_MIN && y <= INT_MAX;
}

} // namespace

bool FindPass::Earlier(long long y, int hx, int hrun, int hpos, const FindResume& b)
{
    const int order = RunOrder(y, hx, hrun, b);
    return order != 0 ? order < 0 : hpos < b.pos;
}

void FindPass::Take(long long y, int hitX, int hitRun, int hitPos)
{
    result = static_cast<int>(y);
    x = hitX;
    run = hitRun;
    pos = hitPos;
    have = true;
}

void FindPass::Offer(long long y, int runX, const CTextObj& candidate, const std::string& find, bool matchCase)
{
    if (done)
        return;
    const int id = candidate.m_nRunId;
    if (!resume) {
        // Wants comes before the text comparison because it can end an upward search, even at a
        // run that does not hold the text.
        if (!Wants(y) || !FitsInt(y))
            return;
        const int at = FindInRunText(find, candidate.m_strText, matchCase);
        if (at < 0)
            return;
        // Going up, each later hit replaces this one until Wants sets done. In both directions the
        // position is the run's first occurrence.
        Take(y, runX, id, at);
        if (!up)
            done = true;
        return;
    }
    // A hit the view could not stand at is no candidate.
    if (!FitsInt(y))
        return;
    const int order = RunOrder(y, runX, id, from);
    int at = -1;
    // In the run of the last hit, the occurrences after it (downward) or
    // before it (upward) that do not overlap it.
    const long long length = find.empty() ? 1 : static_cast<long long>(find.size());
    if (!up) {
        if (order < 0)
            return;
        // After a hit at 4 of length 3 the search goes on from 7. The sum is made in 64 bits, so
        // it cannot overflow before the INT_MAX test.
        const long long after = static_cast<long long>(from.pos) + length;
        at = order == 0
            ? (after > INT_MAX ? -1 : FindInRunTextFrom(find, candidate.m_strText, matchCase, static_cast<int>(after)))
            : FindInRunText(find, candidate.m_strText, matchCase);
    } else {
        if (order > 0)
            return;
        // The limit is exclusive: a hit at 4 of length 3 gives 2, so an occurrence may start at 1
        // at the latest and end just before the hit.
        const long long before = static_cast<long long>(from.pos) - length + 1;
        at = order == 0
            ? (before <= 0 ? -1
                           : FindLastInRunTextBefore(find, candidate.m_strText, matchCase, static_cast<int>(before)))
            : FindLastInRunTextBefore(find, candidate.m_strText, matchCase, INT_MAX);
    }
    if (at >= 0)
        KeepCloser(static_cast<int>(y), runX, id, at);
}

void FindPass::TakeBlock(int y, int hitX, int hitRun, int hitPos)
{
    if (y == FIND_NOT_FOUND || done)
        return;
    if (resume) {
        // Only the best hit so far is compared here, not the last hit, so the caller must pass
        // hits from the right side of it.
        KeepCloser(y, hitX, hitRun, hitPos);
        return;
    }
    if (Wants(y)) {
        Take(y, hitX, hitRun, hitPos);
        if (!up)
            done = true;
    }
}

void FindPass::KeepCloser(int y, int hitX, int hitRun, int hitPos)
{
    if (have) {
        const FindResume hit {y, hitX, hitRun, hitPos};
        const FindResume best {result, x, run, pos};
        // Downward a hit at y -300 replaces one at -500; upward it is the other way round. Of two
        // equal candidates the first stays.
        if (up ? !Earlier(result, x, run, pos, hit) : !Earlier(y, hitX, hitRun, hitPos, best))
            return;
    }
    Take(y, hitX, hitRun, hitPos);
}

} // namespace klr
