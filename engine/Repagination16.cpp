// Repagination of tech-16 reports. Each working page is laid out by the
// page drawing's own rules (RunPlacement16.h): the page-header block above
// its first object, rows of up to three text columns, blocks of runs kept
// together, first-column runs of landscape pages dropped when no later
// column follows, and the page-end block under the last object. A page is
// full when an object placed so reaches the page length (the page width,
// or the page height for portrait pages of an official report); its
// working height is the extent its drawing covers. The official report's
// leading portrait pages keep their stored layout.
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

// The hooks of a layout walk that looks for where a working page closes.
// With findFirst set it only finds the first object shown.
struct BreakFinder {
    int workStart = 0;
    int length = 0; // page length: an object fits while its bottom lies above -length
    short headerBottom = 0;
    bool findFirst = false;
    const CTextObj* lastRun = nullptr; // the last text run read
    bool stop = false;

    int first = -1; // body offset of the first object shown
    int lastEnd = 0; // body offset just past the last object shown
    int closeAt = -1; // where the page closes, -1 while it goes on
    bool blockRecorded = false;
    int blockOffset = 0;

    short Header(bool) { return headerBottom; }
    void Substitute(CTextObj&, int) { }
    void Picture() { }
    void Run(CTextObj&, const ParagraphArgs&, const RunPlacement16::Placed& placed, const WalkRecord& rec)
    {
        if (Shown(rec))
            return;
        if (placed.blockStart && placed.storedBottom != placed.prevBottom) {
            blockRecorded = true;
            blockOffset = rec.start;
        }
        if (placed.bottom > -length)
            return;
        Close(placed.blockStart, rec.start);
    }
    void Border(CBorderObj& b, const WalkRecord& rec)
    {
        if (Shown(rec))
            return;
        if (static_cast<short>(b.m_nY2) > -length)
            return;
        Close(lastRun->m_bBlockStart != 0, rec.start);
    }

private:
    // Notes a shown record; true when the walk is to look no further.
    bool Shown(const WalkRecord& rec)
    {
        if (first < 0)
            first = rec.start;
        lastEnd = rec.start + kRecordHeadSize + rec.length;
        if (findFirst)
            stop = true;
        return findFirst;
    }
    // The page closes before the record, or at the recorded block start
    // when the page began before it, so that the block moves whole to the
    // next page. A page never closes where it starts: it goes on filling.
    void Close(bool beforeRecord, int recordStart)
    {
        const int at = !beforeRecord && blockRecorded && workStart < blockOffset ? blockOffset : recordStart;
        if (at <= workStart)
            return;
        closeAt = at;
        stop = true;
    }
};

} // namespace

void ApplyFilter16(CKlRepObj16& rep, RepaginationWalk& w, const FilterState& fs, int& leadPortraitPages)
{
    if (!fs.IsActive16()) {
        w.Restore(true);
        return;
    }
    w.addedOrientation = 0; // pages added by the walk are landscape
    w.Begin();
    if (leadPortraitPages == 0) {
        int n = 1;
        for (const CPageInfoObj* page = w.pages.GetPage(1); page && page->m_nOrientation != 0;
             page = n < 0xFFFF ? w.pages.GetPage(static_cast<WORD>(++n)) : nullptr)
            ++leadPortraitPages;
    }
    const Filter16 f {fs.m_bWithObservation,   fs.m_bWithoutObservation, fs.m_bNotPresented,
                      fs.m_bWithMeasure,       fs.m_bWithInfraction,     fs.m_bRegularControl,
                      fs.m_bNonRegularControl, fs.m_bOfficialReport,     fs.m_nLevelFilter};
    CDocObj& doc = w.doc;
    long long top = 0; // working top of the page being filled
    int i = 1;
    int kept = 0;
    if (f.official && leadPortraitPages > 0) {
        // The leading portrait pages keep their stored layout; the filtered
        // pages follow them.
        for (int n = 1; n <= leadPortraitPages; ++n) {
            CPageInfoObj* page = w.pages.GetPage(static_cast<WORD>(n));
            if (!page || top < -RepaginationWalk::kMaxLayoutY)
                break;
            RepaginationWalk::KeepStoredLayout(*page);
            // As every filtered page, its height is written going down.
            page->m_nWorkHeight = static_cast<WORD>(-static_cast<int>(page->m_nHeight));
            top -= page->m_nHeight;
            ++i;
        }
        kept = i - 1;
    }

    // The stored pages after the kept ones, walked as one run of records.
    std::vector<StoredSpan> spans;
    const int bodyLength = rep.BodyWindow().BodyLength();
    for (int n = 0; n <= w.pages.m_nMaxPage; ++n) {
        const CPageInfoObj* page = w.pages.GetPage(static_cast<WORD>(n));
        if (!page || (n >= 1 && n <= kept))
            continue;
        const int start = std::max(page->m_nStart, 0), end = std::min(page->m_nEnd, bodyLength);
        if (start < end)
            spans.push_back(StoredSpan {start, end, page->m_nOrientation});
    }
    int walkEnd = 0;
    for (const StoredSpan& s : spans)
        walkEnd = std::max(walkEnd, s.end);
    std::size_t span = 0;
    auto orientationAt = [&](int offset) -> WORD {
        while (span + 1 < spans.size() && offset >= spans[span].end)
            ++span;
        return spans.empty() ? WORD {0} : spans[span].orientation;
    };

    const short headerBottom = rep.HeaderBlockBottom(f.official);
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    // Walks the working page from its working start to at most end.
    auto walk = [&](CPageInfoObj& page, int end, BreakFinder& finder) {
        page.m_nWorkEnd = end;
        return LayOutPage16(rep, page, f, leadPortraitPages, PageObjects16 {parag, run, border, picture}, finder.stop,
                            finder);
    };

    int start = -1;
    if (!spans.empty() && w.StartWorkingPage(i)) {
        BreakFinder first {0, 0, headerBottom, true, &run};
        w.work->m_nWorkStart = spans.front().start;
        w.work->m_nWorkNumber = static_cast<WORD>(i);
        walk(*w.work, walkEnd, first);
        start = first.first;
    }
    if (start < 0) {
        // Nothing shown after the kept pages: the count ends with them; a
        // filter that hides everything leaves one empty page.
        if (kept == 0 && w.StartWorkingPage(1)) {
            w.work->m_nWorkTop = 0;
            w.work->m_nWorkHeight = static_cast<WORD>(w.step);
            w.work->m_nWorkNumber = 1;
            top = w.step;
            i = 2;
        }
        doc.m_nWorkPageCount = static_cast<WORD>(i - 1);
        doc.m_nWorkTotalHeight = static_cast<int>(top);
        return;
    }

    for (;;) {
        CPageInfoObj& page = *w.work;
        page.m_nWorkStart = start;
        page.m_nWorkTop = static_cast<int>(top);
        page.m_nWorkNumber = static_cast<WORD>(i);
        page.m_nWorkOrientation = orientationAt(start);
        const int length = f.official && page.m_nWorkOrientation == 1 ? doc.m_nPageHeight : doc.m_nPageWidth;
        // The walk reaches at most to the end of the body window, so that it
        // does not move the window at every page; a page that runs past the
        // window is walked again from a window moved to its start, and ends
        // at the window's end when it does not close before.
        BreakFinder finder {start, length, headerBottom, false, &run};
        bool atWindowEnd = false; // the walk read up to the window's end without closing
        for (int attempt = 0; attempt < 2; ++attempt) {
            ReportBodyWindow& window = rep.BodyWindow();
            if (attempt == 1)
                window.LoadAt(start, nullptr);
            finder = BreakFinder {start, length, headerBottom, false, &run};
            const int windowEnd = window.Holds(start, 0) ? window.Base() + window.WindowSize() : start;
            const int end = std::min(walkEnd, std::max(windowEnd, start + 1));
            const PageEnd16 laid = walk(page, end, finder);
            atWindowEnd = finder.closeAt < 0 && end < walkEnd && laid.whole;
            if (!atWindowEnd)
                break;
        }
        if (atWindowEnd && finder.lastEnd > start)
            finder.closeAt = finder.lastEnd; // a page longer than the window ends with it
        const bool more = finder.closeAt >= 0;
        page.m_nWorkEnd = more ? finder.closeAt : std::max(finder.lastEnd, start);
        const short height = rep.LaidOutPageBottom(page, f.obs, f.noObs, f.notPresented, f.measure, f.infraction,
                                                   f.regular, f.nonRegular, f.official, f.levels);
        page.m_nWorkHeight = static_cast<WORD>(height);
        // The next page always lies below this one.
        top += height < 0 ? height : -1;
        if (!more || top < -RepaginationWalk::kMaxLayoutY || i >= 0xFFFF || !w.StartWorkingPage(i + 1))
            break;
        start = page.m_nWorkEnd;
        ++i;
    }
    doc.m_nWorkPageCount = static_cast<WORD>(i);
    doc.m_nWorkTotalHeight = static_cast<int>(top);
}

} // namespace klr
