// Helpers shared by the page drawings, block walks and text searches of the
// report objects: bounded reads of body records through the body window,
// bounded walks over the page-header and page-end blocks, the screen
// mapping, the page separator and the drawing of single records.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "KlRepObj.h"
#include "ReportLayout.h"

namespace klr {

// One record of a body range or block: type, payload and the bytes that
// the caller may consume.
struct WalkRecord {
    BYTE type = 0;
    int start = 0; // body offset (or block offset) of the record head
    int length = 0; // stated payload length, 0 or more
    const BYTE* payload = nullptr;
};

// Reads the record whose head is at body offset pos, bringing head and
// payload into the window. False when the walk must end: no bytes, a
// negative length, or a window that cannot hold the record. keepFrom: a
// walk that may come back to that offset keeps it in the window where the
// record fits with it (ReportBodyWindow::BringIn); negative for none.
bool ReadBodyRecord(CKlRepObj& rep, int pos, WalkRecord& rec, int keepFrom = -1);

// Walks the body records of [start, end) wherever the window stands,
// keeping keepFrom in it as ReadBodyRecord does. visit(rec) returns the
// bytes of the payload it consumed (the parser's count; 0 for a refused
// record) or -1 to end the walk. The walk ends before a record when stop
// is set or the record would start at or past the body's end, and at a
// negative length or a record the window or the body cannot hold. True
// when the whole range was read; *pNext (when given) gets the body offset
// the walk stopped at (past end where the last record read reaches past
// it).
template <class Visit>
bool WalkBodyRecords(CKlRepObj& rep, int start, int end, int keepFrom, const bool& stop, Visit&& visit,
                     long long* pNext = nullptr)
{
    // Offsets come from the file: all range arithmetic in 64 bits.
    const long long last = end;
    const ReportBodyWindow& window = rep.BodyWindow();
    long long pos = start;
    for (;;) {
        if (pNext)
            *pNext = pos;
        if (pos >= last)
            return true;
        if (stop)
            return false;
        if (pos < 0 || pos >= window.BodyLength())
            return false;
        WalkRecord rec;
        if (!ReadBodyRecord(rep, static_cast<int>(pos), rec, keepFrom))
            return false;
        const int used = visit(rec);
        if (used < 0)
            return false;
        pos += kRecordHeadSize + (used < rec.length ? used : rec.length);
    }
}

// The same for a page drawing, search or measure: a window that does not
// hold the whole range is first moved to its start.
template <class Visit>
bool WalkPageRecords(CKlRepObj& rep, int start, int end, const bool& stop, Visit&& visit, long long* pNext = nullptr)
{
    const long long last = end;
    if (pNext)
        *pNext = start;
    if (last - start <= 0)
        return true;
    ReportBodyWindow& window = rep.BodyWindow();
    if (!window.IsValid() || last - window.Base() > window.WindowSize() || start < window.Base())
        window.LoadAt(start, nullptr);
    return WalkBodyRecords(rep, start, end, -1, stop, std::forward<Visit>(visit), pNext);
}

// A block's length from its offsets, as a signed 16-bit number.
inline int BlockLength(std::int32_t start, std::int32_t end)
{
    return static_cast<short>(static_cast<std::uint32_t>(end) - static_cast<std::uint32_t>(start));
}

// Walks the records of a block of stated length statedLength (taken as a
// signed 16-bit number, clipped to the bytes held). visit(rec) returns the
// number of bytes it consumed of the payload (0 for a refused record, so
// that its payload is read as the next record head) or -1 to stop. Type 255
// ends the walk; so do a head or payload that would run past the block.
template <class Visit>
void WalkBlock(ByteSpan block, int statedLength, Visit&& visit)
{
    const int stated = static_cast<short>(statedLength);
    const int n = stated < block.Size() ? stated : block.Size();
    int p = 0;
    while (p < n) {
        if (p + kRecordHeadSize > n)
            break;
        WalkRecord rec;
        rec.type = block.U8(p);
        if (rec.type == REC_END_OF_BLOCK)
            break;
        rec.length = block.I16(p + 1);
        rec.start = p;
        if (rec.length < 0 || rec.length > n - p - kRecordHeadSize)
            break;
        rec.payload = block.Data() + p + kRecordHeadSize;
        const int used = visit(rec);
        if (used < 0)
            break;
        p += kRecordHeadSize + (used < rec.length ? used : rec.length);
    }
}

// Index of the first "$$" of text, or -1.
int FindPlaceholder(const std::string& text);

// Whether an object of this vertical extent lies in the band.
inline bool InBand(int top, int bottom, short yTop, short yBottom)
{
    return bottom < yTop && top > yBottom;
}

// The screen mapping of a page drawing: report units at nUnitsPerInch to
// 96 pixels, y upward. Sets the previous mapping mode back when it goes.
class ScreenMapping {
public:
    ScreenMapping(CDC* pDC, bool screen, int nUnitsPerInch);
    ~ScreenMapping();
    ScreenMapping(const ScreenMapping&) = delete;
    ScreenMapping& operator=(const ScreenMapping&) = delete;

private:
    CDC* m_pDC = nullptr;
    int m_nPrevMode = 0;
    bool m_bSet = false;
};

// The page's working top for the searches, in 64 bits so that adding run
// and block positions to it cannot overflow.
inline long long PageTop(const CPageInfoObj& page)
{
    return page.m_nWorkTop;
}

// The working page a Find Next from report y starts on: page 1 for a y
// above the report's top (from the report's start), else the page
// holding y.
inline int ResumePage(const CPageInfoMap& pages, int y, WORD count)
{
    return y >= 0 ? 1 : pages.PageAtPosition(y, count);
}

// The page's working height as the y of its bottom. Stored heights are
// positive while the repaginations write negative ones; either way the
// bottom lies below the top, so that the separator goes under the page.
inline short PageBottom(const CPageInfoObj& page)
{
    const short h = static_cast<short>(page.m_nWorkHeight);
    return static_cast<short>(h > 0 ? -h : h);
}

// The dotted blue separator under a page, from x 0 to xEnd at y - 40.
void DrawSeparator(CDC* pDC, int y, int xEnd);

// The last paragraph layout read, as a text run's drawing takes it.
struct ParagraphArgs {
    short spacingMode = 1;
    short tabCount = 0;
    const short* tabs = nullptr;
    static ParagraphArgs Of(const CParagObj& parag)
    {
        return ParagraphArgs {parag.m_nSpacingMode, parag.m_nTabCount, parag.m_pTabs.get()};
    }
};

// Draws a text run with the header's left margin as x offset.
void DrawRun(CKlRepObj& rep, CTextObj& run, CDC* pDC, const ParagraphArgs& parag, BOOL bScreen, const FindHit& hit);
// Draws and empties the pending runs.
void DrawPending(CKlRepObj& rep, CTextArray& pending, CDC* pDC, const ParagraphArgs& parag, BOOL bScreen,
                 const FindHit& hit);
// Draws a border: the left margin as x offset on screen, 0 on paper.
void DrawBorder(CKlRepObj& rep, CBorderObj& border, CDC* pDC, BOOL bScreen);
// The record objects a page walk parses into: the report's working ones
// for a drawing, the walk's own for a search or a measure.
struct PageObjects {
    CParagObj& parag;
    CTextObj& text;
    CBorderObj& border;
    CPictureObj& picture;
};
// One record of a page walk (WalkPageObjects): parsed into o and handed to its hook; the
// bytes of the payload consumed (the parser's count; 0 for a refused
// record). parsed, when given, is the record's text run as
// ReadRunForLayout has already read it (its layout code only where
// withCode: a run without a layout byte keeps the code of o.text), taken
// over instead of reading the record again.
template <bool withText, class Text, class Border, class Picture>
int VisitPageObject(const WalkRecord& rec, const PageObjects& o, Text& text, Border& border, Picture& picture,
                    const CTextObj* parsed = nullptr, bool withCode = false)
{
    const WORD len = static_cast<WORD>(rec.length);
    int used = rec.length;
    switch (rec.type) {
    case REC_PARAGRAPH:
        used = o.parag.Parse(rec.payload, len);
        break;
    case REC_TEXT:
        if (parsed && !withText) {
            CopyRunForLayout(o.text, *parsed, withCode);
            used = rec.length;
        } else {
            used = withText ? o.text.Read(rec.payload, len) : ReadRunForLayout(o.text, rec.payload, len);
        }
        if (used != 0)
            text(o.text, ParagraphArgs::Of(o.parag), rec);
        break;
    case REC_BORDER:
        used = o.border.Parse(rec.payload, len);
        if (used != 0)
            border(o.border, rec);
        break;
    case REC_PICTURE:
        used = o.picture.Parse(rec.payload, len);
        if (used != 0)
            picture(rec);
        break;
    default:
        break;
    }
    return used;
}

// The walk of a page drawing over the body range [start, end): paragraph
// records go into objects.parag; each text run, border and picture that
// the parser accepts goes to its hook, text(run, paragraph, record),
// border(border, record) or picture(record); other records are passed
// over. The walk ends as WalkPageRecords says; true when the whole range
// was read, *pNext (when given) getting where it stopped. With withText
// false the runs are read without their text (a walk that only lays out).
template <bool withText = true, class Text, class Border, class Picture>
bool WalkPageObjects(CKlRepObj& rep, int start, int end, const PageObjects& o, const bool& stop, Text&& text,
                     Border&& border, Picture&& picture, long long* pNext = nullptr)
{
    return WalkPageRecords(
        rep, start, end, stop,
        [&](const WalkRecord& rec) -> int { return VisitPageObject<withText>(rec, o, text, border, picture); }, pNext);
}
// The same over the page's working range with the report's working
// objects.
template <class Text, class Border, class Picture>
bool WalkDrawnRecords(CKlRepObj& rep, const CPageInfoObj& page, const bool& stop, Text&& text, Border&& border,
                      Picture&& picture)
{
    const PageObjects o {*rep.m_pParag, *rep.m_pText, *rep.m_pBorder, *rep.m_pPicture};
    return WalkPageObjects(
        rep, page.m_nWorkStart, page.m_nWorkEnd, o, stop,
        [&](CTextObj& run, const ParagraphArgs& parag, const WalkRecord&) { text(run, parag); },
        [&](CBorderObj& b, const WalkRecord&) { border(b); }, picture);
}

// A run of an unfiltered page, at its stored place: drawn when it lies in
// the band (action-frame runs are not shown); a run ending below the band
// stops the walk.
inline void DrawStoredRun(CKlRepObj& rep, CTextObj& run, CDC* pDC, const ParagraphArgs& parag, BOOL bScreen,
                          const FindHit& hit, short yTop, short yBottom, bool& stop)
{
    if (run.m_bActionFrame)
        return;
    if (InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom))
        DrawRun(rep, run, pDC, parag, bScreen, hit);
    if (run.m_rect.bottom < yBottom)
        stop = true;
}
// A border of an unfiltered page, at its stored place: drawn when it lies
// in the band and the last run read is not in an action frame.
inline void DrawStoredBorder(CKlRepObj& rep, CBorderObj& border, CDC* pDC, BOOL bScreen, short yTop, short yBottom)
{
    if (static_cast<short>(border.m_nY2) < yTop && static_cast<short>(border.m_nY1) > yBottom &&
        !rep.m_pText->m_bActionFrame)
        DrawBorder(rep, border, pDC, bScreen);
}
// The separator under a drawn page on screen, when the walk read the whole
// range (or the last run read ends within the page) and a working page
// follows: at runY, lifted to line when that lies lower, or at the page's
// bottom when nothing was laid out; runY takes the lifted value.
void DrawPageSeparator(CKlRepObj& rep, const CPageInfoObj& page, CDC* pDC, bool screen, bool whole, short line,
                       int xEnd, short& runY);
// Draws a picture (left margin - 300 on screen, 0 on paper); with
// withFont1 the paper font of the report's font 1 is selected meanwhile.
void DrawPicture(CKlRepObj& rep, CPictureObj& picture, CDC* pDC, BOOL bScreen, bool withFont1);

// The band extent of a picture: top -|y|, bottom -(|y| + |height|).
inline int PictureTop(const CPictureObj& p)
{
    const int y = static_cast<short>(p.m_nY);
    return -(y < 0 ? -y : y);
}
inline int PictureBottom(const CPictureObj& p)
{
    const int y = static_cast<short>(p.m_nY);
    const int h = static_cast<short>(p.m_nHeight);
    return -((y < 0 ? -y : y) + (h < 0 ? -h : h));
}

// Text comparison of the searches: the find text (upper-cased by the caller
// when the search ignores case) in a run's text, upper-cased unless
// matchCase. Position of the first occurrence, or -1.
int FindInRunText(const std::string& find, const std::string& text, bool matchCase);

// The position of the first occurrence of find in text at or after from,
// or -1; the last one before limit, or -1 (matchCase as FindInRunText).
int FindInRunTextFrom(const std::string& find, const std::string& text, bool matchCase, int from);
int FindLastInRunTextBefore(const std::string& find, const std::string& text, bool matchCase, int limit);

// One search's pass over the candidates it meets, and the rule by which
// it takes its hit among them.
// A new search goes from report y yStart: downward the first candidate
// below yStart that holds the text is the hit and ends the search; upward
// the search ends at the first candidate at or below yStart and the hit is
// the last one above it. Find Next goes on from the last hit (resume) in
// reading order: lines from the top down, on a line from left to right,
// in a run by position. Candidates are compared by (y, x, run id,
// position); in the last hit's run only occurrences that do not overlap
// it count. Downward the search takes the first occurrence after the last
// hit and ends with the page that holds one; upward it takes the last one
// before it, walking up to the last hit's page.
struct FindPass {
    int yStart = 0;
    bool up = false;
    bool resume = false; // going on from the last hit
    FindResume from; // the last hit, when resume
    int result = FIND_NOT_FOUND;
    int run = 0;
    int pos = 0;
    int x = 0;
    bool have = false;
    bool done = false;

    void Start(const FindRequest& request)
    {
        up = request.bFindUp == 1;
        yStart = request.yStart;
        resume = request.resume.has_value();
        if (resume) {
            from = *request.resume;
            yStart = from.y;
        }
    }
    // Whether a new search compares a candidate at y. Going up, a
    // candidate at or below yStart ends the search.
    bool Wants(long long y)
    {
        if (!up)
            return y < yStart;
        if (y <= yStart) {
            done = true;
            return false;
        }
        return true;
    }
    // A run at report y whose left edge is at x: its occurrence of find
    // (upper case unless matchCase) taken by the rule.
    void Offer(long long y, int runX, const CTextObj& candidate, const std::string& find, bool matchCase);
    // A block search's hit (y FIND_NOT_FOUND for none) as a candidate.
    void TakeBlock(int y, int hitX, int hitRun, int hitPos);
    // The end of a page's walk: Find Next downward ends with the page that
    // holds its hit (upward it goes on to the page of the last hit).
    void EndPage()
    {
        if (resume && !up && have)
            done = true;
    }
    // The search's answer: the hit's y (FIND_NOT_FOUND for none), its run,
    // position and x in *pFoundRun, *pFoundPos, *pFoundX when there is one.
    int Finish(int* pFoundRun, int* pFoundPos, int* pFoundX = nullptr) const
    {
        if (have) {
            if (pFoundRun)
                *pFoundRun = run;
            if (pFoundPos)
                *pFoundPos = pos;
            if (pFoundX)
                *pFoundX = x;
        }
        return result;
    }

private:
    // Whether (y, x, run, pos) comes before b in reading order.
    static bool Earlier(long long y, int hx, int hrun, int hpos, const FindResume& b);
    void Take(long long y, int hitX, int hitRun, int hitPos);
    // Find Next: a hit after (downward) or before (upward) the last hit,
    // kept when it is closer to it than the one kept so far.
    void KeepCloser(int y, int hitX, int hitRun, int hitPos);
};

} // namespace klr
