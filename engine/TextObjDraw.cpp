// Drawing half of the text run: character advances that spread a run over
// its rectangle (or its tab stops), and the drawing with the find hit.
#include "TextObj.h"

#include <algorithm>
#include <vector>

#include "DC.h"
#include "FntObj.h"

namespace {

constexpr char kTab = '\t';

UINT FoldedChar(UINT c)
{
    switch (c) {
    case 192:
    case 193:
    case 194:
    case 196:
        return 'A';
    case 199:
        return 'C';
    case 231:
        return 'c';
    case 224:
    case 225:
    case 226:
    case 228:
        return 'a';
    default:
        break;
    }
    if (c >= 200 && c <= 203)
        return 'E';
    if (c >= 204 && c <= 207)
        return 'I';
    if (c >= 210 && c <= 214)
        return 'O';
    if (c >= 217 && c <= 220)
        return 'U';
    if (c >= 232 && c <= 235)
        return 'e';
    if (c >= 236 && c <= 239)
        return 'i';
    if (c >= 242 && c <= 246)
        return 'o';
    if (c >= 249 && c <= 252)
        return 'u';
    return c;
}

// Measured width of each character of [from, to): folded width minus the
// overhang; a 0x80 directly before a 0xD7 takes no width. fallback >= 0
// replaces a width that cannot be obtained.
void Measure(CDC* pDC, const std::string& s, int from, int to, int overhang, int fallback, std::vector<int>& w)
{
    for (int k = from; k < to; ++k) {
        int width = 0;
        if (GetCharWidthFolded(pDC, static_cast<BYTE>(s[static_cast<std::size_t>(k)]),
                               static_cast<BYTE>(s[static_cast<std::size_t>(k)]), &width))
            w[static_cast<std::size_t>(k)] = width - overhang;
        else
            w[static_cast<std::size_t>(k)] = fallback >= 0 ? fallback : 0;
        if (k > 0 && static_cast<BYTE>(s[static_cast<std::size_t>(k)]) == 0xD7 &&
            static_cast<BYTE>(s[static_cast<std::size_t>(k) - 1]) == 0x80)
            w[static_cast<std::size_t>(k) - 1] = 0;
    }
}

// Spreads the piece [from, to) of measured widths w over target width T:
// each character's advance is the step between the rounded running
// positions T * (w_from + ... + w_k) / S, so that the advances add up to T
// exactly, a character of width 0 keeps 0 and none is negative. A piece of
// S 0, or with a target of 0 or less, keeps its measured widths (adv must
// hold them). False when nothing changes (D or S is 0).
bool Spread(const std::vector<int>& w, int from, int to, long long T, int* adv)
{
    long long S = 0;
    for (int k = from; k < to; ++k)
        S += std::max(0, w[static_cast<std::size_t>(k)]);
    if (T - S == 0 || S == 0)
        return false;
    if (T <= 0)
        return true;
    long long running = 0, before = 0;
    for (int k = from; k < to; ++k) {
        running += std::max(0, w[static_cast<std::size_t>(k)]);
        // round(T * running / S) for non-negative values.
        const long long at = (2 * T * running + S) / (2 * S);
        adv[k] = static_cast<int>(at - before);
        before = at;
    }
    return true;
}

} // namespace

BOOL GetCharWidthFolded(CDC* pDC, UINT nFirst, UINT /*nLast*/, int* pWidth)
{
    if (!pDC || !pWidth)
        return FALSE;
    const UINT c = FoldedChar(nFirst);
    return pDC->GetCharWidth(c, c, pWidth);
}

BOOL CTextObj::CalcSpacing(CDC* pDC, const RECT* pRect, std::string strText, short nLength, int* pAdvances,
                           short nTabCount, const short* pTabs)
{
    if (!pDC || !pRect || !pAdvances || nLength <= 0)
        return FALSE;
    // Never past the text, whatever length the caller gives.
    const int n = std::min<int>(nLength, static_cast<int>(strText.size()));
    if (n <= 0)
        return FALSE;
    TEXTMETRIC tm;
    const int overhang = pDC->GetTextMetrics(&tm) ? tm.tmOverhang : 0;
    std::vector<int> w(static_cast<std::size_t>(n), 0);

    if (nTabCount == 0) {
        SIZE extent {};
        pDC->GetTextExtentPoint32(strText.data(), n, &extent);
        const long long target = static_cast<long long>(pRect->right) - pRect->left;
        if (extent.cx == target)
            return FALSE;
        Measure(pDC, strText, 0, n, overhang, extent.cx / nLength, w);
        for (int k = 0; k < n; ++k)
            pAdvances[k] = w[static_cast<std::size_t>(k)];
        return Spread(w, 0, n, target, pAdvances) ? TRUE : FALSE;
    }

    if (!pTabs)
        return FALSE;
    // Tab stops are taken in order. Past the last one, a TAB advances by a
    // blank and a piece keeps its measured widths.
    int nextTab = 0;
    const int tabs = nTabCount > 0 ? nTabCount : 0;
    auto takeTab = [&](int& value) {
        if (nextTab >= tabs)
            return false;
        value = pTabs[nextTab++];
        return true;
    };
    int blank = 0;
    if (!GetCharWidthFolded(pDC, ' ', ' ', &blank))
        blank = 0;
    blank -= overhang;

    auto piece = [&](int from, int to) {
        Measure(pDC, strText, from, to, overhang, -1, w);
        for (int k = from; k < to; ++k)
            pAdvances[k] = w[static_cast<std::size_t>(k)];
        int target = 0;
        if (takeTab(target))
            Spread(w, from, to, target, pAdvances);
    };
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (strText[static_cast<std::size_t>(i)] != kTab)
            continue;
        if (i > start)
            piece(start, i);
        int advance = 0;
        pAdvances[i] = takeTab(advance) ? advance : blank;
        start = i + 1;
    }
    if (start < n)
        piece(start, n);
    return TRUE;
}

namespace {

// The text as drawn: a multiplication sign gets a euro sign in front
// (unless it has one), which the advances give no width, so that both are
// drawn at one place.
struct DrawnText {
    std::string text;
    std::size_t times = std::string::npos; // the multiplication sign
    bool inserted = false; // a euro sign went in front of it

    explicit DrawnText(const std::string& runText) : text(runText), times(text.find('\xD7'))
    {
        inserted = times != std::string::npos && (times == 0 || text[times - 1] != '\x80');
        if (inserted)
            text.insert(times, 1, '\x80');
    }
    // The place in the drawn text (of n characters) of offset at of the
    // run's text: a hit starting at the multiplication sign takes the euro
    // sign with it.
    int At(int at, int n) const { return std::min(n, inserted && at > static_cast<int>(times) ? at + 1 : at); }
};

// The advances of the n characters drawn in r, tabs then made blanks:
// those that CalcSpacing gives, else the font's own widths spread over the
// rectangle. The device rounds each glyph's advance, so that its own
// spacing may carry the last glyph past the right edge, and the euro sign
// must stay on the multiplication sign's place. False when the run is
// drawn without advances.
bool Advances(CTextObj& run, CDC* pDC, RECT& r, std::string& text, int n, BOOL bNoAdvances, std::vector<int>& adv)
{
    if (bNoAdvances)
        return false;
    const bool hasTab = text.find(kTab) != std::string::npos;
    const bool spaced = run.CalcSpacing(pDC, &r, text, static_cast<short>(n), adv.data(), hasTab ? run.m_nTabCount : 0,
                                        hasTab ? run.m_pTabs.get() : nullptr) != FALSE;
    for (char& c : text)
        if (c == kTab)
            c = ' ';
    if (spaced)
        return true;
    SIZE extent {};
    pDC->GetTextExtentPoint32(text.data(), n, &extent);
    TEXTMETRIC tm;
    std::vector<int> w(static_cast<std::size_t>(n), 0);
    Measure(pDC, text, 0, n, pDC->GetTextMetrics(&tm) ? tm.tmOverhang : 0, extent.cx / n, w);
    std::copy(w.begin(), w.end(), adv.begin());
    Spread(w, 0, n, static_cast<long long>(r.right) - r.left, adv.data());
    return true;
}

// How far the ink of the n characters of text, drawn from r.left at the
// advances dx (or the font's own), reaches out of r on either side: an
// italic glyph leans past its advance, so that a run as wide as its text
// would lose the right of its last glyph to a clip at its rectangle. 0 on
// devices that cannot measure ink.
struct InkOut {
    int left = 0, right = 0;
};
InkOut InkOutside(CDC* pDC, const RECT& r, const std::string& text, int n, const int* dx)
{
    InkOut out;
    long long x = r.left;
    for (int k = 0; k < n; ++k) {
        const BYTE c = static_cast<BYTE>(text[static_cast<std::size_t>(k)]);
        ABC abc;
        if (!pDC->GetCharABCWidths(c, c, &abc))
            return InkOut {};
        if (abc.abcB > 0) {
            const long long inkLeft = x + abc.abcA, inkRight = inkLeft + abc.abcB;
            out.left = static_cast<int>(std::max<long long>(out.left, std::min<long long>(r.left - inkLeft, 0x7FFF)));
            out.right =
                static_cast<int>(std::max<long long>(out.right, std::min<long long>(inkRight - r.right, 0x7FFF)));
        }
        int advance = 0;
        if (dx)
            advance = dx[k];
        else if (!pDC->GetCharWidth(c, c, &advance))
            advance = 0;
        x += advance;
    }
    return out;
}

// Draws the n characters of text in r with [pos, pos + len) in the system
// highlight colours; dx: the advances, or null for the font's own. The
// outer edges of the clip make room for the ink that reaches out of r.
void DrawWithHit(CDC* pDC, const RECT& r, InkOut ink, const std::string& text, int n, const int* dx, int pos, int len)
{
    auto sum = [&](int from, int count) {
        long long s = 0;
        for (int k = from; k < from + count; ++k)
            s += dx[k];
        return static_cast<int>(s);
    };
    int xHit, xEnd;
    if (dx) {
        xHit = r.left + sum(0, pos);
        xEnd = xHit + sum(pos, len);
    } else {
        SIZE head {}, hit {};
        pDC->GetTextExtentPoint32(text.data(), pos, &head);
        pDC->GetTextExtentPoint32(text.data() + pos, len, &hit);
        xHit = r.left + head.cx;
        xEnd = xHit + hit.cx;
    }
    if (pos > 0) {
        const RECT clip {r.left - ink.left, r.top, xHit, r.bottom};
        pDC->ExtTextOut(r.left, r.top, ETO_CLIPPED, &clip, text.data(), static_cast<UINT>(pos), dx);
    }
    if (pos + len < n) {
        // Clipped at the drawing rectangle's right edge, which on the
        // screen is shifted like its left edge.
        const RECT clip {xEnd, r.top, r.right + ink.right, r.bottom};
        pDC->ExtTextOut(xEnd, r.top, ETO_CLIPPED, &clip, text.data() + pos + len, static_cast<UINT>(n - pos - len),
                        dx ? dx + pos + len : nullptr);
    }
    const COLORREF oldBk = pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF oldText = pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    const RECT clip {pos == 0 ? xHit - ink.left : xHit, r.top, pos + len >= n ? xEnd + ink.right : xEnd, r.bottom};
    pDC->ExtTextOut(xHit, r.top, ETO_CLIPPED, &clip, text.data() + pos, static_cast<UINT>(len),
                    dx ? dx + pos : nullptr);
    pDC->SetBkColor(oldBk);
    pDC->SetTextColor(oldText);
}

} // namespace

void CTextObj::Draw(CDC* pDC, CFntMap* pFonts, short xOffset, short /*nSpacingMode*/, short /*nTabCount*/,
                    const short* /*pTabs*/, BOOL bScreen, BOOL bNoAdvances, int nFoundRun, int nFoundPos,
                    int nFindLength)
{
    if (!pDC || !pFonts || m_strText.empty())
        return;
    // The run keeps its text as read, so that drawing it again adds no euro
    // sign and the find position, taken from that text, stays valid.
    DrawnText drawn(m_strText);

    CFntObj* font = pFonts->GetFont(m_nFontId);
    if (!font || !font->m_pFont)
        return;
    CFont* use = font->FontFor(pDC, bScreen);
    if (!use)
        return;
    CFont* oldFont = pDC->SelectObject(use);

    RECT r = m_rect;
    if (bScreen == 1) {
        r.left = static_cast<short>(m_rect.left - xOffset + 100);
        r.right = static_cast<short>(m_rect.right - xOffset + 100);
    }

    const int n = static_cast<int>(std::min<std::size_t>(drawn.text.size(), 0x7FFF));
    std::vector<int> adv(static_cast<std::size_t>(n), 0);
    const int* dx = Advances(*this, pDC, r, drawn.text, n, bNoAdvances, adv) ? adv.data() : nullptr;
    // Glyphs stay where the advances put them; the clip leaves the ink of
    // the run's outer glyphs whole.
    const InkOut ink = InkOutside(pDC, r, drawn.text, n, dx);
    if (nFoundRun == m_nRunId && nFoundPos >= 0 && nFindLength != 0) {
        // The hit is bounded by the run's text, whatever position and
        // length the caller gives, and then placed in the drawn text.
        const int original = static_cast<int>(std::min<std::size_t>(m_strText.size(), 0x7FFF));
        const int from = std::min(nFoundPos, original);
        const int to = from + std::clamp(nFindLength, 0, original - from);
        const int pos = drawn.At(from, n);
        DrawWithHit(pDC, r, ink, drawn.text, n, dx, pos, drawn.At(to, n) - pos);
    } else {
        const RECT clip {r.left - ink.left, r.top, r.right + ink.right, r.bottom};
        pDC->ExtTextOut(r.left, r.top, ETO_CLIPPED, &clip, drawn.text.data(), static_cast<UINT>(n), dx);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
}
