// Repagination of tech-16 reports. Each working page is laid out by the
// page drawing's own rules (RunPlacement16.h): the page-header block above
// its first object, rows of up to three text columns, blocks of runs kept
// together, first-column runs of landscape pages dropped when no later
// column follows, and the page-end block under the last object. A page is
// full when what it draws with an object placed so, its page-end block
// included, reaches the page length (the page width, or the page height
// for portrait pages of an official report) or the bottom margin of its
// paper; its working height is the extent its drawing covers, and a page
// that would lay nothing out is left out. The official report's leading
// portrait pages keep their stored layout.
#include <algorithm>
#include <vector>

#include "KlRepObj16.h"
#include "Repagination.h"
#include "RunPlacement16.h"

namespace klr {

namespace {

// A stored page walked by the repagination.
struct StoredSpan {
    int start = 0, end = 0;
    WORD orientation = 1;
};

struct BreakFinder;
using Layout16 = PageLayOut16<BreakFinder>;

// The hooks of a layout walk that looks for where a working page closes,
// and how the page ends there: the walk asks the layout, at every object
// shown, how the page would end after it. With findFirst set it only finds
// the first object shown.
struct BreakFinder {
    static constexpr bool kLayoutOnly = true; // runs are read without their text
    int workStart = 0;
    // An object fits while what the page draws with it, its page-end block
    // included, stays at or above this y.
    int limit = 0;
    short headerBottom = 0;
    short endDepth = 0; // how far the page-end block reaches below where it starts
    bool findFirst = false;
    const CTextObj* lastRun = nullptr; // the last text run read
    bool stop = false;
    const Layout16* layout = nullptr; // the walk this finder is the hooks of

    int first = -1; // body offset of the first object shown
    int lastEnd = 0; // body offset just past the last object shown
    int closeAt = -1; // where the page closes, -1 while it goes on
    bool blockRecorded = false;
    int blockOffset = 0;
    int heldFrom = -1; // body offset of the first of the first-column runs held back
    // How the page ends: after the last object shown, before the object
    // being shown, before the recorded block start, before the first of the
    // runs held back, and where it closes.
    PageEnd16 last {}, before {}, beforeBlock {}, beforeHeld {}, atClose {};

    short Header(bool) { return headerBottom; }
    void Run(CTextObj&, const ParagraphArgs&, const RunPlacement16::Placed& placed, const WalkRecord& rec)
    {
        if (Shown(rec))
            return;
        if (placed.dropped)
            heldFrom = -1;
        if (placed.blockStart && placed.storedBottom != placed.prevBottom) {
            blockRecorded = true;
            blockOffset = rec.start;
            beforeBlock = before;
        }
        if (placed.held && heldFrom < 0) {
            heldFrom = rec.start;
            beforeHeld = before;
        }
        // A run held back counts as shown: a later column may show it.
        if (!Fits(placed.pageEndAt))
            Close(placed.blockStart, rec.start);
        if (!placed.held)
            heldFrom = -1;
    }
    void Border(CBorderObj&, const WalkRecord& rec, short pageEndAt)
    {
        if (Shown(rec))
            return;
        if (!Fits(pageEndAt))
            Close(lastRun->m_bBlockStart != 0, rec.start);
    }

private:
    // Notes a shown record; true when the walk is to look no further.
    bool Shown(const WalkRecord& rec);
    // Whether the page ending here, with its page-end block at pageEndAt,
    // stays within its length.
    bool Fits(short pageEndAt) const { return pageEndAt + endDepth >= limit; }
    // The page closes before the record, or at the recorded block start
    // when the page began before it, so that the block moves whole to the
    // next page. First-column runs held back before the record go with it
    // (the page would drop them). A page never closes where it starts: it
    // goes on filling. The records between where it closes and the record
    // lay nothing out, so the page ends as it did before the object shown
    // at that place.
    void Close(bool beforeRecord, int recordStart)
    {
        int at = recordStart;
        const PageEnd16* end = &before;
        if (!beforeRecord && blockRecorded && workStart < blockOffset) {
            at = blockOffset;
            end = &beforeBlock;
        } else if (heldFrom > workStart) {
            at = heldFrom;
            end = &beforeHeld;
        }
        if (at <= workStart)
            return;
        closeAt = at;
        atClose = *end;
        stop = true;
    }
};

bool BreakFinder::Shown(const WalkRecord& rec)
{
    if (first < 0)
        first = rec.start;
    lastEnd = rec.start + kRecordHeadSize + rec.length;
    before = last;
    if (layout)
        last = layout->EndHere();
    if (findFirst)
        stop = true;
    return findFirst;
}

// The repagination of a tech-16 report under an active filter: the lead
// pages kept, then the stored pages after them walked as one run of
// records, each working page laid out until an object no longer fits.
class Repaginate16 {
public:
    Repaginate16(CKlRepObj16& rep, RepaginationWalk& w, const FilterState& fs, int& leadPortraitPages)
        : m_rep(rep),
          m_w(w),
          m_fs(fs),
          m_f(fs),
          m_official(fs.m_bOfficialReport != 0),
          m_leadPortraitPages(leadPortraitPages)
    { }

    void Run()
    {
        m_w.addedOrientation = 0; // pages added by the walk are landscape
        m_w.Begin();
        CountLeadPages();
        KeepLeadPages();
        CollectSpans();
        m_headerBottom = m_rep.HeaderBlockBottom(m_fs.m_bOfficialReport);
        m_endDepth = static_cast<short>(m_rep.PageEndBlockLowest(0));
        const int start = FirstShown();
        if (start < 0) {
            EndWithoutShown();
            return;
        }
        FillPages(start);
    }

private:
    // The leading portrait pages, counted while the report has no count.
    void CountLeadPages()
    {
        if (m_leadPortraitPages != 0)
            return;
        int n = 1;
        for (const CPageInfoObj* page = m_w.pages.GetPage(1); page && page->m_nOrientation != 0;
             page = n < 0xFFFF ? m_w.pages.GetPage(static_cast<WORD>(++n)) : nullptr)
            ++m_leadPortraitPages;
    }

    // The leading portrait pages of the official report keep their stored
    // layout; the filtered pages follow them.
    void KeepLeadPages()
    {
        if (!m_official || m_leadPortraitPages <= 0)
            return;
        for (int n = 1; n <= m_leadPortraitPages; ++n) {
            CPageInfoObj* page = m_w.pages.GetPage(static_cast<WORD>(n));
            // Stored heights past 32767 (only hostile tables hold them)
            // must not take the tops out of the range of an int.
            if (!page || m_top < INT_MIN + 0x10000)
                break;
            RepaginationWalk::KeepStoredLayout(*page);
            // As every filtered page, its height is written going down.
            page->m_nWorkHeight = static_cast<WORD>(-static_cast<int>(page->m_nHeight));
            m_top -= page->m_nHeight;
            ++m_i;
        }
        m_kept = m_i - 1;
    }

    // The stored pages after the kept ones, clipped to the body.
    void CollectSpans()
    {
        const int bodyLength = m_rep.BodyWindow().BodyLength();
        for (int n = 0; n <= m_w.pages.m_nMaxPage; ++n) {
            const CPageInfoObj* page = m_w.pages.GetPage(static_cast<WORD>(n));
            if (!page || (n >= 1 && n <= m_kept))
                continue;
            const int start = std::max(page->m_nStart, 0), end = std::min(page->m_nEnd, bodyLength);
            if (start < end)
                m_spans.push_back(StoredSpan {start, end, page->m_nOrientation});
        }
        for (const StoredSpan& span : m_spans)
            m_walkEnd = std::max(m_walkEnd, span.end);
    }

    // The orientation of the stored page holding offset (offsets asked in
    // increasing order).
    WORD OrientationAt(int offset)
    {
        while (m_span + 1 < m_spans.size() && offset >= m_spans[m_span].end)
            ++m_span;
        return m_spans.empty() ? WORD {0} : m_spans[m_span].orientation;
    }

    // Walks the working page from its working start to at most end, wherever
    // the body window stands, keeping the working start in the window.
    PageEnd16 Walk(CPageInfoObj& page, int end, BreakFinder& finder)
    {
        page.m_nWorkEnd = end;
        Layout16 layout(m_rep, page, m_f, m_leadPortraitPages, PageObjects16 {m_parag, m_run, m_border, m_picture},
                        finder);
        finder.layout = &layout;
        finder.last = layout.EndHere();
        const PageEnd16 laid = layout.WalkKeepingStart(finder.stop);
        finder.layout = nullptr;
        return laid;
    }

    // The body offset of the first object shown after the kept pages, -1
    // for none.
    int FirstShown()
    {
        if (m_spans.empty() || !m_w.StartWorkingPage(m_i))
            return -1;
        BreakFinder first {0, 0, m_headerBottom, m_endDepth, true, &m_run};
        m_w.work->m_nWorkStart = m_spans.front().start;
        m_w.work->m_nWorkNumber = static_cast<WORD>(m_i);
        Walk(*m_w.work, m_walkEnd, first);
        return first.first;
    }

    // Nothing shown after the kept pages: the count ends with them; a
    // filter that hides everything leaves one empty page.
    void EndWithoutShown()
    {
        if (m_kept == 0 && m_w.StartWorkingPage(1)) {
            // The empty page takes the report's first page's orientation,
            // whatever the filter before left.
            m_w.work->m_nWorkOrientation = m_w.work->m_nOrientation;
            m_w.work->m_nWorkTop = 0;
            m_w.work->m_nWorkHeight = static_cast<WORD>(m_w.step);
            m_w.work->m_nWorkNumber = 1;
            m_top = m_w.step;
            m_i = 2;
        }
        m_w.doc.m_nWorkPageCount = static_cast<WORD>(m_i - 1);
        m_w.doc.m_nWorkTotalHeight = static_cast<int>(m_top);
    }

    // Lays the working page out from start until an object no longer fits,
    // and gives its height: the extent its drawing covers, from the same
    // walk. The walk reaches at most to the end of a window put at the
    // page's start; a page that runs past it without closing ends there.
    // The window moves on only where a record lies past its end, and then
    // to the page's start when the record fits with it, so that each part
    // of the body is read from the file once, and the next page, which
    // starts on this one, is in the window. Returns where the page closes,
    // -1 when the walk ends on it. blank: the page lays nothing out.
    int FillPage(CPageInfoObj& page, int start, short& height, bool& blank)
    {
        const int length = m_official && page.m_nWorkOrientation == 1 ? m_w.doc.m_nPageHeight : m_w.doc.m_nPageWidth;
        // What is drawn stays on the paper of the page's orientation, above
        // its bottom margin.
        const int paper = page.m_nWorkOrientation == 0 ? m_w.doc.m_nPageWidth : m_w.doc.m_nPageHeight;
        const int limit = -std::min(length, paper - m_w.doc.m_nBottomMargin);
        BreakFinder finder {start, limit, m_headerBottom, m_endDepth, false, &m_run};
        const ReportBodyWindow& window = m_rep.BodyWindow();
        const long long windowEnd = static_cast<long long>(window.BaseFor(start)) + window.WindowSize();
        const int end = static_cast<int>(std::min<long long>(m_walkEnd, std::max<long long>(windowEnd, start + 1LL)));
        const PageEnd16 laid = Walk(page, end, finder);
        const PageEnd16 pageEnd = finder.closeAt >= 0 ? finder.atClose : finder.last;
        if (finder.closeAt < 0 && end < m_walkEnd && laid.whole && finder.lastEnd > start)
            finder.closeAt = finder.lastEnd; // a page longer than the window ends with it
        page.m_nWorkEnd = finder.closeAt >= 0 ? finder.closeAt : std::max(finder.lastEnd, start);
        height = pageEnd.pageEnd ? m_rep.PageEndBlockLowest(pageEnd.runY) : pageEnd.runY;
        // (A lead page keeps its stored layout.)
        blank = !pageEnd.laidOut && !m_f.Lead(page, m_leadPortraitPages);
        return finder.closeAt;
    }

    // The working pages from the first object shown on, each as tall as
    // its drawing lays it out.
    void FillPages(int start)
    {
        for (;;) {
            CPageInfoObj& page = *m_w.work;
            page.m_nWorkStart = start;
            page.m_nWorkTop = static_cast<int>(m_top);
            page.m_nWorkNumber = static_cast<WORD>(m_i);
            page.m_nWorkOrientation = OrientationAt(start);
            short height = 0;
            bool blank = false;
            const int closed = FillPage(page, start, height, blank);
            const bool more = closed >= 0;
            // A page that would lay nothing out (the runs it shows all go,
            // first-column runs of a landscape page that no later column
            // shows, or nothing after the page before it is shown) is no
            // page: the page after it takes its place, and a last one is
            // left out.
            if (blank && more && closed > start) {
                start = closed;
                continue;
            }
            if (blank && !more && m_i > m_kept + 1) {
                --m_i;
                break;
            }
            page.m_nWorkHeight = static_cast<WORD>(height);
            // The next page always lies below this one.
            m_top += height < 0 ? height : -1;
            if (more && m_i >= kMaxWorkPages) {
                // The last page a report can have: the rest is not laid out.
                m_w.Truncate();
                break;
            }
            if (!more || m_top < INT_MIN + 0x10000 || !m_w.StartWorkingPage(m_i + 1))
                break;
            start = page.m_nWorkEnd;
            ++m_i;
        }
        m_w.doc.m_nWorkPageCount = static_cast<WORD>(m_i);
        m_w.doc.m_nWorkTotalHeight = static_cast<int>(m_top);
    }

    CKlRepObj16& m_rep;
    RepaginationWalk& m_w;
    const FilterState& m_fs;
    const Filter16 m_f;
    const bool m_official;
    int& m_leadPortraitPages;
    long long m_top = 0; // working top of the page being filled
    int m_i = 1; // number of the working page being filled
    int m_kept = 0; // lead pages kept
    std::vector<StoredSpan> m_spans;
    int m_walkEnd = 0;
    std::size_t m_span = 0;
    short m_headerBottom = 0;
    short m_endDepth = 0;
    CParagObj m_parag;
    CTextObj m_run;
    CBorderObj m_border;
    CPictureObj m_picture;
};

} // namespace

void ApplyFilter16(CKlRepObj16& rep, RepaginationWalk& w, const FilterState& fs, int& leadPortraitPages)
{
    if (!fs.IsActive16()) {
        w.Restore(true);
        return;
    }
    Repaginate16(rep, w, fs, leadPortraitPages).Run();
}

} // namespace klr
