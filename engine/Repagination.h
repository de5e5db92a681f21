// The walk that the repaginations of every generation share: the restore of
// the stored layout, the walk over the stored pages and their body records
// through the body window, the placement state, the page break with its
// block rule, and the end of the walk. Each generation adds its own rules
// for visible and hidden runs and borders (Repagination10/16/20.cpp).
#pragma once
#include <array>
#include <climits>

#include "FilterState.h"
#include "ReportLayout.h"
#include "WinTypes.h"

#include "BorderObj.h"
#include "DocObj.h"
#include "KlRepObj.h"
#include "PageInfoObj.h"
#include "ReportBodyWindow.h"
#include "TextObj.h"

class CKlRepObj16;

namespace klr {

// One body record met by the walk.
struct BodyRecord {
    BYTE type = 0;
    int start = 0; // body offset of the record head
    int end = 0; // body offset just past the payload
    ByteSpan payload;
};

// A snapshot that the tech-20 groups roll back to.
struct SavePoint {
    long long y = 0;
    int blockOffset = 0;
    long long blockY = 0;
    bool blockRecorded = false;
    long long lastBreakY = 0;
    long long pageTop = 0;
    long long yBefore = 0;
    int lastEnd = 0;
};

// The most working pages a report has (page numbers are 16-bit), and what
// the reader is told when a filter would need more.
inline constexpr int kMaxWorkPages = 0xFFFF;
inline constexpr const char* kTooManyPagesMessage =
    "This selection needs more than 65535 pages; only the first 65535 are shown.";

// Report y values of the walk are 64-bit: a report of 65535 pages reaches
// down to -65535 x 32767, and sums near there must not overflow. Page tops
// written from them fit an int.
class RepaginationWalk {
public:
    RepaginationWalk(CDocObj& doc, CPageInfoMap& pages, ReportBodyWindow& body, CTextObj& run, CBorderObj& border);

    // Puts the stored layout back: pages added by earlier walks go, every
    // page's working values become its stored ones.
    void Restore(bool copyOrientation);

    // Starts a walk: working count and height 0, walk state at its start.
    void Begin();
    // Makes page number n the working page being filled (adding it when the
    // table has none), with no working start yet. False when there is none
    // to be had.
    bool StartWorkingPage(int n);
    // The working page keeps the stored layout of page; used for the tech-16
    // leading portrait pages.
    static void KeepStoredLayout(CPageInfoObj& page);

    // Walks the stored pages first..(highest stored page) in order, skipping
    // missing numbers. rules.BeginPage(page) comes before each page's
    // records (false skips them); rules.Text(record) and rules.Border(record)
    // get the text runs and borders (already parsed into the working run and
    // border when the parser accepted them; false for a refused record);
    // every other record is passed over.
    template <class Rules>
    void Walk(int first, Rules& rules);

    // The working page's working start, when none is set yet.
    bool HasWorkStart() const { return m_bWorkStartSet; }
    void SetWorkStart(int offset);

    // Records a block start at offset, y.
    void RecordBlockStart(int offset, long long atY)
    {
        blockOffset = offset;
        blockY = atY;
        blockRecorded = true;
    }

    enum class CloseAt { BeforeRecord, BlockStart };
    // Where a break closes the page: before the record when told so (forced
    // break, block-start run), else at the recorded block start when the
    // page began before it, else before the record.
    CloseAt ChooseClose(bool beforeRecord) const;
    // Page break. breakY is the y recorded as the last break y; closeEnd is
    // the working end written when closing before the record (normally the
    // record's start). extractEnd: the page being closed is the extract's
    // stored first page, whose working end is its stored end.
    // A break that would need a page past kMaxWorkPages closes the page
    // and ends the walk there (Truncated).
    void BreakPage(CloseAt where, long long breakY, int closeEnd, bool text, bool extractEnd);
    // Ends the walk: closes the last working page, writes the working count
    // and total height.
    void Finish();

    // Whether a y lies on the working page (above its usable limit).
    bool Fits(long long atY) const { return (atY - pageTop) > limit; }

    SavePoint Save() const;
    void Rollback(const SavePoint& s);

    bool Stopped() const { return m_bStopped; }
    void Stop() { m_bStopped = true; }
    // Whether the walk ended because the working pages would have been more
    // than kMaxWorkPages; the pages up to there stand.
    bool Truncated() const { return m_bTruncated; }
    void Truncate()
    {
        m_bTruncated = true;
        m_bStopped = true;
    }

    CDocObj& doc;
    CPageInfoMap& pages;
    ReportBodyWindow& body;
    CTextObj& run; // the working run: the last text run read
    CBorderObj& border; // the working border

    // Derived values of the header.
    int step = 0; // layout step
    int limit = 0; // usable limit L
    int marker = 0; // page start marker M
    // Orientation words of the pages a break adds.
    WORD addedOrientation = 1;

    // Walk state.
    long long y = 0;
    long long pageTop = 0;
    int i = 1;
    CPageInfoObj* work = nullptr;
    int prevTop = 0;
    int prevBottom = 0;
    int savedTop = 0;
    bool chained = false;
    bool groupActive = false;
    int groupTop = 0;
    int groupBottom = 0;
    int blockOffset = 0;
    long long blockY = 0;
    bool blockRecorded = false;
    long long lastBreakY = 0;
    int lastEnd = 0;
    long long yBefore = 0;
    bool extractActive = false;
    bool sectionChanged = false;
    bool snapshotSet = false;
    std::array<int, 6> sectionSnapshot = {};

    // Placement rules that the tech 10/35 and tech 20 walks share.
    // A hidden run with its stored top (the caller passes over runs on the
    // previous run's line): off a line the hidden-run chain starts over.
    void HideRun(int top)
    {
        if (top > savedTop && !groupActive) {
            prevTop = 0;
            prevBottom = marker;
            savedTop = 0;
        }
        if (chained)
            savedTop = top;
        chained = false;
    }
    // The gap above a visible run outside an action frame, with firstGap
    // above the first run of a page; the run becomes the previous one.
    int RunGap(int top, int bottom, int firstGap)
    {
        if (top > prevTop) {
            prevBottom = marker;
            savedTop = 0;
        }
        int gap = 0;
        if (chained)
            gap = top - prevBottom;
        else if (prevBottom == marker)
            gap = firstGap;
        else
            gap = savedTop - prevBottom < 0 ? savedTop - prevBottom : -200;
        prevTop = top;
        prevBottom = bottom;
        groupActive = false;
        return gap;
    }
    // The bottom a visible action-frame run's gap is measured from: entering
    // a frame lifts y by 200; a run below the frame's top measures from the
    // page marker. The run becomes the frame's last one.
    int FrameReference(int top, int bottom)
    {
        int c = 0;
        if (!groupActive) {
            y -= 200;
            groupActive = true;
            groupTop = top + 200;
            c = bottom + 200;
        } else {
            c = groupBottom;
        }
        if (top > groupTop)
            c = marker;
        groupTop = top;
        groupBottom = bottom;
        return c;
    }
    // A visible border: its bottom under the runs placed (after an action
    // frame, y moves down to it), and a page break when it does not fit
    // (only where mayBreak).
    void PlaceBorder(const BodyRecord& rec, bool afterFrame, bool mayBreak = true)
    {
        const int borderBottom = static_cast<std::int16_t>(border.m_nY2);
        long long borderY = 0;
        if (afterFrame) {
            y = y + (borderBottom - groupBottom) - 200;
            borderY = y;
        } else {
            borderY = y + (borderBottom - prevBottom);
        }
        if (mayBreak && !Fits(borderY))
            BreakPage(ChooseClose(run.m_bBlockStart != 0), borderY, rec.start, false, false);
    }

    // Section level rule (0..5): compares the run's first level values with
    // the snapshot.
    void CheckSection(int nSectionLevel, const int* levels);

private:
    // The walkable body range of page, clipped to the body; false when empty.
    bool PageRange(const CPageInfoObj& page, int& pos, int& end);
    // The record at pos inside [pos, end), brought into the window. False
    // when the page's walk ends there (end reached, negative length, a
    // record reaching past the page's end); a window that cannot be brought
    // over the record stops the whole walk.
    bool NextRecord(int pos, int end, BodyRecord& rec);

    bool m_bWorkStartSet = false;
    bool m_bStopped = false;
    bool m_bTruncated = false;
    // Bytes of page ranges the walk may still cover: stored pages do not
    // overlap, so a table whose ranges cover the body many times over is
    // walked only as far as twice the body.
    long long m_nBudget = 0;
};

template <class Rules>
void RepaginationWalk::Walk(int first, Rules& rules)
{
    // Pages added by this walk have empty stored ranges: the walk covers
    // the pages stored when it began.
    const int last = pages.m_nMaxPage;
    // In number order; pages that the walk adds to the table meanwhile do
    // not disturb the iteration.
    for (int n = first < 0 ? 0 : first; n <= last && !m_bStopped; ++n) {
        CPageInfoObj* page = pages.GetPage(static_cast<WORD>(n));
        if (!page)
            continue;
        if (!rules.BeginPage(*page))
            continue;
        int pos = 0, end = 0;
        if (!PageRange(*page, pos, end))
            continue;
        BodyRecord rec;
        while (!m_bStopped && NextRecord(pos, end, rec)) {
            int advance = rec.end - rec.start;
            if (rec.type == REC_TEXT) {
                if (ReadRunForLayout(run, rec.payload.Data(), static_cast<WORD>(rec.payload.Size())) != 0)
                    rules.Text(rec, *page);
                else
                    advance = kRecordHeadSize;
            } else if (rec.type == REC_BORDER) {
                if (border.Parse(rec.payload.Data(), static_cast<WORD>(rec.payload.Size())) != 0)
                    rules.Border(rec, *page);
                else
                    advance = kRecordHeadSize;
            }
            pos += advance;
            // A layout that runs out of the range of report coordinates
            // (only hostile bodies get there) ends the walk.
            if (y < INT_MIN || y > INT_MAX)
                m_bStopped = true;
        }
    }
}

// Gives working pages 1 .. working count the heights that their drawings
// cover: measure(page) is the lowest y the page's drawing reaches, 0 when
// it lays nothing out (the page then keeps its height, taken downward as
// the drawing takes it). The pages follow
// one another from page 1's working top, and the working total height is
// the bottom of the last one.
template <class Measure>
void FitWorkingHeights(CDocObj& doc, CPageInfoMap& pages, Measure&& measure)
{
    long long top = 0;
    const int count = doc.m_nWorkPageCount;
    for (int n = 1; n <= count; ++n) {
        CPageInfoObj* page = pages.GetPage(static_cast<WORD>(n));
        if (!page)
            break;
        if (n == 1)
            top = page->m_nWorkTop;
        else
            page->m_nWorkTop = static_cast<int>(top);
        const short lowest = measure(static_cast<const CPageInfoObj&>(*page));
        // A page that lays nothing out keeps its height, reaching down.
        const short kept = static_cast<short>(page->m_nWorkHeight);
        page->m_nWorkHeight = static_cast<WORD>(lowest < 0 ? lowest : kept > 0 ? -kept : kept);
        // At most 65535 heights of 16 bits: the tops fit an int.
        top += static_cast<short>(page->m_nWorkHeight);
    }
    if (count >= 1)
        doc.m_nWorkTotalHeight = static_cast<int>(top);
}

// The repaginations of each generation over a walk made for the report:
// without an active filter they restore the stored layout.
void ApplyFilter10(RepaginationWalk& walk, const FilterState& filter);
// leadPortraitPages: the report object's count of leading portrait pages,
// counted here while it is 0. Tech 16 lays its pages out by the drawing of
// the report.
void ApplyFilter16(CKlRepObj16& report, RepaginationWalk& walk, const FilterState& filter, int& leadPortraitPages);
void ApplyFilter20(RepaginationWalk& walk, const FilterState& filter);

// Tells the reader that the selection needs more working pages than a
// report has.
void TellTooManyPages();

// Repaginates the report: apply(walk) runs a generation's repagination over
// the report's pages, body window and working objects. A walk that had to
// stop at kMaxWorkPages pages says so once.
template <class Apply>
void RepaginateReport(CKlRepObj& report, Apply&& apply)
{
    RepaginationWalk walk(*report.m_pDoc, *report.m_pPages, report.BodyWindow(), *report.m_pText, *report.m_pBorder);
    apply(walk);
    if (walk.Truncated())
        TellTooManyPages();
}

} // namespace klr
