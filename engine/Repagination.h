// The walk that the repaginations of every generation share: the restore of
// the stored layout, the walk over the stored pages and their body records
// through the body window, the placement state, the page break with its
// block rule, and the end of the walk. Each generation adds its own rules
// for visible and hidden runs and borders (Repagination10/16/20.cpp).
#pragma once
#include <array>
#include <climits>
#include <vector>

#include "FilterState.h"
#include "ReportLayout.h"
#include "WinTypes.h"

#include "BorderObj.h"
#include "DocObj.h"
#include "KlRepObj.h"
#include "PageInfoObj.h"
#include "ReportBodyWindow.h"
#include "TextObj.h"
#include "WalkedCodes.h"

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

// Whether the filter shows the text run of the record at body offset
// start, as the walk and the layout of the page it fills both ask: kept
// for the last record asked about, by the extract flag of the asking.
class ShownMemo {
public:
    template <class Shows>
    bool Get(int start, bool extract, Shows&& shows)
    {
        if (start != m_nStart) {
            m_nStart = start;
            m_shown[0] = m_shown[1] = kUnknown;
        }
        signed char& shown = m_shown[extract ? 1 : 0];
        if (shown == kUnknown)
            shown = shows() ? 1 : 0;
        return shown != 0;
    }

private:
    static constexpr signed char kUnknown = -1;
    int m_nStart = -1;
    signed char m_shown[2] = {kUnknown, kUnknown};
};

// The most working pages a report has (page numbers are 16-bit), and what
// the reader is told when a filter would need more.
inline constexpr int kMaxWorkPages = 0xFFFF;
inline constexpr const char* kTooManyPagesMessage =
    "This selection needs more than 65535 pages; only the first 65535 are shown.";

// The drawn extent of a working page: the lowest y (page coordinates) its
// drawing reaches, 0 when it lays nothing out.
class PageMeasure {
public:
    virtual ~PageMeasure() = default;
    virtual short Lowest(const CPageInfoObj& page) = 0;
    // The walk comes to stored page (in number order) with the body window
    // keeping keepFrom, before it walks the page's records.
    virtual void StoredPage(const CPageInfoObj& page, int keepFrom)
    {
        (void)page;
        (void)keepFrom;
    }
    // Whether measuring a working page reads its stored page from the
    // stored start (the window then keeps that too).
    virtual bool ReadsFromStoredStart() const { return false; }
    // What follows the layout codes of the records the walk reads, null
    // for none: the walk hands it every record of a stored page
    // (WalkedCodes::Read; next is where a walk of the records goes on
    // after it, as WalkBodyRecords takes it) and then calls StoredPageEnd.
    virtual WalkedCodes* Codes() { return nullptr; }
    // The walk's reading of the stored page it came to last ended before
    // body offset end (keepFrom as for StoredPage).
    virtual void StoredPageEnd(int end, int keepFrom)
    {
        (void)end;
        (void)keepFrom;
    }
};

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
    // The same, where a block that would not fit on the next page either
    // (fit) stays and the page closes before the record.
    template <class Fit>
    CloseAt ChooseClose(bool beforeRecord, const BodyRecord& rec, Fit& fit)
    {
        const CloseAt where = ChooseClose(beforeRecord);
        if (where == CloseAt::BlockStart && !fit.BlockFitsNextPage(*this, rec))
            return CloseAt::BeforeRecord;
        return where;
    }
    // Page break. breakY is the y recorded as the last break y; closeEnd is
    // the working end written when closing before the record (normally the
    // record's start). extractEnd: the page being closed is the extract's
    // stored first page, whose working end is its stored end.
    // A break that would need a page past kMaxWorkPages closes the page
    // and ends the walk there (Truncated).
    // overflow: the page's drawing would run off its sheet (SheetFit).
    void BreakPage(CloseAt where, long long breakY, int closeEnd, bool text, bool extractEnd, bool overflow = false);
    // After a break at record rec that moved a block whole to the new page
    // (pageBefore: the working page number before the break): when the new
    // page, the block and rec on it, would still draw past its floor
    // (fit), it breaks again before rec. True when it did.
    template <class Fit>
    bool BreakAgainBefore(int pageBefore, const BodyRecord& rec, Fit& fit, bool text)
    {
        if (i == pageBefore || !work)
            return false;
        if (work->m_nWorkStart == rec.start) {
            fit.Follow(*this, rec);
            return false;
        }
        if (!fit.Overflows(*this, rec))
            return false;
        const int page = i;
        BreakPage(CloseAt::BeforeRecord, y, rec.start, text, false, true);
        if (i == page)
            return false;
        // The page that holds the block's head takes one layout step.
        y -= step;
        return true;
    }
    // Ends the walk: closes the last working page, writes the working count
    // and total height.
    void Finish();

    // The usable limit of the working page: L, with the sheet's height in
    // place of the page height for a landscape page (on a sheet as tall as
    // the page width).
    int Limit() const { return work && work->m_nOrientation == 0 ? landscapeLimit : limit; }
    // Whether a y lies on the working page (above its usable limit).
    bool Fits(long long atY) const { return (atY - pageTop) > Limit(); }
    // The lowest y (page coordinates) the working page may draw at: 200
    // units into the bottom margin of its sheet.
    int Floor() const { return FloorOf(work ? work->m_nOrientation : 1); }
    // The same on a sheet of the orientation word (0 landscape).
    int FloorOf(WORD orientation) const
    {
        const int sheet = orientation == 0 ? doc.m_nPageWidth : doc.m_nPageHeight;
        return -(sheet - doc.m_nBottomMargin) - 200;
    }

    SavePoint Save() const;
    void Rollback(const SavePoint& s);

    // The last text run read before body offset at (the one before the
    // working run when at is the working run's own record), -1 for none.
    int RunBefore(int at) const { return lastRunStart >= 0 && lastRunStart < at ? lastRunStart : -1; }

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
    ShownMemo shown; // whether the filter shows the last text runs read
    CBorderObj& border; // the working border

    // Derived values of the header.
    int step = 0; // layout step
    int limit = 0; // usable limit L
    int landscapeLimit = 0; // the same on a landscape sheet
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
    bool frameEntered = false; // the last visible action-frame run began a group
    int groupTop = 0;
    int groupBottom = 0;
    int blockOffset = 0;
    long long blockY = 0;
    bool blockRecorded = false;
    long long lastBreakY = 0;
    int lastEnd = 0;
    long long yBefore = 0;
    int lastRunStart = -1; // body offset of the last text run read
    // The working run's rectangle as read, and whether its record held a
    // layout byte (the rules may move the rectangle).
    int runAt = -1; // body offset of the working run's record
    RECT runStored;
    bool runCodeRead = false;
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
    // The gap above a visible action-frame run that follows a visible run:
    // at most 200 above the first run of a group, as the drawing takes it.
    int ChainedFrameGap(int top, int c) const { return frameEntered && top - c > 200 ? 200 : top - c; }
    // The bottom a visible action-frame run's gap is measured from: entering
    // a frame lifts y by 200; a run below the frame's top measures from the
    // page marker. The run becomes the frame's last one.
    int FrameReference(int top, int bottom)
    {
        int c = 0;
        frameEntered = !groupActive;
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
    // (only where mayBreak), or when the page's drawing would reach past
    // its sheet with it (fit).
    template <class Fit>
    void PlaceBorder(const BodyRecord& rec, bool afterFrame, bool mayBreak, Fit& fit)
    {
        const int borderBottom = static_cast<std::int16_t>(border.m_nY2);
        long long borderY = 0;
        // A border wholly above the last visible run (or frame run) is
        // measured from the page marker, as the drawing does.
        if (afterFrame) {
            const long long boxBottom = y + (borderBottom - (borderBottom > groupTop ? marker : groupBottom));
            // What follows the frame is measured from its box (and stands
            // under the runs placed), as the drawing lays it out.
            if (boxBottom < y)
                y = boxBottom;
            borderY = y;
            prevBottom = groupBottom = static_cast<std::int16_t>(borderBottom + (y - boxBottom));
        } else {
            borderY = y + (borderBottom - (borderBottom > prevTop ? marker : prevBottom));
        }
        const bool full = mayBreak && !Fits(borderY);
        const bool overflow = mayBreak && fit.Overflows(*this, rec);
        if (full || overflow) {
            const int page = i;
            BreakPage(ChooseClose(run.m_bBlockStart != 0, rec, fit), borderY, rec.start, false, false, overflow);
            BreakAgainBefore(page, rec, fit, false);
        }
    }

    // Section level rule (0..5): compares the run's first level values with
    // the snapshot.
    void CheckSection(int nSectionLevel, const int* levels);

    // Measures the working pages in the walk that makes them, while their
    // records are in the body window: a page once the walk has gone two
    // pages past it (a tech-20 group can still move the end of the page
    // before the working one), the last ones when the walk ends. Until a
    // page is measured, the window moves keep its range (and the run read
    // before it), so that the body is read from the file once.
    void MeasurePages(PageMeasure* measure) { m_pMeasure = measure; }
    // The lowest y of page as measured in the walk (a page the walk did not
    // measure is measured now): FitWorkingHeights' measure.
    short MeasuredLowest(const CPageInfoObj& page);

private:
    // Measures the working pages up to number n.
    void MeasureUpTo(int n);
    // The lowest body offset that the pages not yet measured need.
    void UpdateKeep();
    // The working page's start was set (at the closing offset of a break
    // or at a record).
    void StartSet();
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
    PageMeasure* m_pMeasure = nullptr;
    std::vector<int> m_lowest; // by working page number; kUnmeasured where not measured
    // By working page number: the stored start of the stored page walked
    // when the page's working start was set, where it lies at or before it.
    std::vector<int> m_storedStartOf;
    int m_nStoredStart = -1; // stored start of the stored page being walked
    int m_nMeasured = 0; // working pages 1 .. m_nMeasured are measured
    int m_nKeepFrom = -1; // body offset the window moves keep, -1 for none
    static constexpr int kUnmeasured = INT_MIN;
    // No layout code: what the walk's run holds while a record is read.
    static constexpr short kNoLayoutCode = SHRT_MIN;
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
        m_nStoredStart = page->m_nStart;
        // (The window keeps the page's start too, as its walk then needs.)
        auto keepFrom = [&] { return m_nKeepFrom >= 0 && m_nKeepFrom < page->m_nStart ? m_nKeepFrom : page->m_nStart; };
        if (m_pMeasure)
            m_pMeasure->StoredPage(*page, keepFrom());
        if (!rules.BeginPage(*page))
            continue;
        int pos = 0, end = 0;
        if (!PageRange(*page, pos, end))
            continue;
        WalkedCodes* const codes = m_pMeasure ? m_pMeasure->Codes() : nullptr;
        BodyRecord rec;
        while (!m_bStopped && NextRecord(pos, end, rec)) {
            int advance = rec.end - rec.start;
            if (rec.type == REC_TEXT) {
                // (Whether the record holds a layout byte: a run without
                // one keeps the code of the run before.)
                const short code = run.m_nLayoutCode;
                run.m_nLayoutCode = kNoLayoutCode;
                const bool read = ReadRunForLayout(run, rec.payload.Data(), static_cast<WORD>(rec.payload.Size())) != 0;
                const bool withCode = run.m_nLayoutCode != kNoLayoutCode;
                if (!withCode)
                    run.m_nLayoutCode = code;
                runAt = read ? rec.start : -1;
                runStored = run.m_rect;
                runCodeRead = withCode;
                if (codes)
                    codes->Read(rec.start, read ? rec.end : rec.start + kRecordHeadSize, read,
                                withCode ? &run.m_nLayoutCode : nullptr);
                if constexpr (requires { rules.Offer(rec, &run, withCode); })
                    rules.Offer(rec, read ? &run : nullptr, withCode);
                if (read) {
                    rules.Text(rec, *page);
                    lastRunStart = rec.start;
                } else {
                    advance = kRecordHeadSize;
                }
            } else {
                if (codes)
                    codes->Read(rec.start, rec.end, false, nullptr);
                if constexpr (requires { rules.Offer(rec, &run, false); })
                    rules.Offer(rec, nullptr, false);
            }
            if (rec.type == REC_BORDER) {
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
        if (codes)
            m_pMeasure->StoredPageEnd(pos, keepFrom());
    }
}

// What the drawing of a working page reaches, measured forward as the
// walk makes the page: the same layout as the page's drawing, walked over
// the body from the page's working start.
class PageExtent {
public:
    virtual ~PageExtent() = default;
    // Starts over on page, whose working start is set.
    virtual void Begin(const CPageInfoObj& page) = 0;
    // Lays out the body records up to offset end (a record boundary); the
    // lowest y (page coordinates, 0 for nothing) that the page would draw
    // if it ended there.
    virtual int ReachTo(int end) = 0;
    // What a layout reached before and after a record it took.
    struct Reached {
        int before = 0, after = 0;
    };
    // The record the repagination walk has just read (parsed: the text run
    // it read from it with ReadRunForLayout, its layout code read where
    // withCode; null for another record or a refused run), taken over by
    // a layout standing at its head instead of reading it again. True when
    // the layout took it and now stands at its end, *pReached getting what
    // ReachTo(rec.start) and ReachTo(rec.end) then give.
    virtual bool Take(const BodyRecord& rec, const CTextObj* parsed, bool withCode, Reached* pReached)
    {
        (void)rec;
        (void)parsed;
        (void)withCode;
        (void)pReached;
        return false;
    }
};

// The drawn extent of the working page as the walk fills it: whether the
// page, ended after rec, would draw below its floor while it already draws
// something above rec (so that a page break before rec helps).
class SheetFit {
public:
    explicit SheetFit(PageExtent* extent) : m_pExtent(extent) { }
    bool Overflows(const RepaginationWalk& w, const BodyRecord& rec)
    {
        // (Where the working page's layout took rec and has not moved
        // since, it said what it reached around it.)
        if (m_nTakenAt == rec.start && MeasuresWorking(w) && w.HasWorkStart() && rec.start >= w.work->m_nWorkStart)
            return m_taken.before != 0 && m_taken.after < w.Floor();
        return MeasuredOverflows(w, rec);
    }
    // The walk read rec (PageExtent::Take), before its rules place it: the
    // working page's layout, when it stands there, takes it over.
    void Offer(const RepaginationWalk& w, const BodyRecord& rec, const CTextObj* parsed, bool withCode)
    {
        m_nTakenAt = -1;
        if (m_pExtent && MeasuresWorking(w) && m_pExtent->Take(rec, parsed, withCode, &m_taken))
            m_nTakenAt = rec.start;
    }
    // The walk went on to a new working page at rec, the record it has
    // just read and placed there: the page's measure begins now and takes
    // rec as read, where the page's first check would measure it again.
    void Follow(const RepaginationWalk& w, const BodyRecord& rec);
    // Whether the recorded block, from its start to rec, would fit on the
    // page after the working one.
    bool BlockFitsNextPage(const RepaginationWalk& w, const BodyRecord& rec)
    {
        return !w.blockRecorded || FitsNextPage(w, w.blockOffset, rec.start);
    }
    // Whether the body range [start, end) would fit on the page after the
    // working one.
    bool FitsNextPage(const RepaginationWalk& w, int start, int end);
    // Whether the body range [start, end) would fit on page (its working
    // start taken as start).
    bool RangeFits(const RepaginationWalk& w, const CPageInfoObj& page, int start, int end);

private:
    // Whether the extent measures the working page from its start.
    bool MeasuresWorking(const RepaginationWalk& w) const
    {
        return w.work && w.work == m_pMeasured && w.work->m_nWorkStart == m_nMeasuredStart;
    }
    // Begins the measure of the working page (new, or its start moved) at
    // rec, a record at or past its start, taking rec as read when it is
    // the walk's run.
    void MeasureWorking(const RepaginationWalk& w, const BodyRecord& rec);
    // Overflows where the layout has to be asked.
    bool MeasuredOverflows(const RepaginationWalk& w, const BodyRecord& rec);

    PageExtent* m_pExtent;
    const CPageInfoObj* m_pMeasured = nullptr;
    int m_nMeasuredStart = -1;
    CTextObj m_asRead; // the working run as read, handed to a page begun at it
    // The record the working page's layout took last and what it reached
    // around it, while the layout has not moved since (else -1).
    int m_nTakenAt = -1;
    PageExtent::Reached m_taken;
};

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
        // A page that lays nothing out keeps its height, reaching down, but
        // no further than its sheet's usable height.
        const short kept = static_cast<short>(page->m_nWorkHeight);
        const int sheet = page->m_nOrientation == 0 ? doc.m_nPageWidth : doc.m_nPageHeight;
        const int deepest = -(sheet - doc.m_nBottomMargin);
        const int keptDown = kept > 0 ? -kept : kept;
        const int empty = keptDown < deepest && deepest < 0 ? deepest : keptDown;
        page->m_nWorkHeight = static_cast<WORD>(lowest < 0 ? lowest : empty);
        // At most 65535 heights of 16 bits: the tops fit an int.
        top += static_cast<short>(page->m_nWorkHeight);
    }
    if (count >= 1)
        doc.m_nWorkTotalHeight = static_cast<int>(top);
}

// The repaginations of each generation over a walk made for the report:
// without an active filter they restore the stored layout.
// extent (may be null) measures the pages as the drawing lays them out, so
// that none draws past its sheet.
void ApplyFilter10(RepaginationWalk& walk, const FilterState& filter, PageExtent* extent = nullptr);
// leadPortraitPages: the report object's count of leading portrait pages,
// counted here while it is 0. Tech 16 lays its pages out by the drawing of
// the report.
void ApplyFilter16(CKlRepObj16& report, RepaginationWalk& walk, const FilterState& filter, int& leadPortraitPages);
void ApplyFilter20(RepaginationWalk& walk, const FilterState& filter, PageExtent* extent = nullptr);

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
    // (The walk reads the whole body through one open file.)
    const ReportBodyWindow::Reading reading(report.BodyWindow());
    apply(walk);
    if (walk.Truncated())
        TellTooManyPages();
}

} // namespace klr
