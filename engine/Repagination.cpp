#include "Repagination.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "MessageBox.h"

namespace klr {

RepaginationWalk::RepaginationWalk(CDocObj& d, CPageInfoMap& p, ReportBodyWindow& b, CTextObj& r, CBorderObj& bo)
    : doc(d),
      pages(p),
      body(b),
      run(r),
      border(bo)
{
    step = doc.m_nLayoutStep;
    limit = static_cast<int>(doc.m_nBottomMargin) - doc.m_nPageHeight + doc.m_nTopMargin;
    landscapeLimit = static_cast<int>(doc.m_nBottomMargin) - doc.m_nPageWidth + doc.m_nTopMargin;
    marker = -static_cast<int>(doc.m_nTopMargin);
}

void RepaginationWalk::Restore(bool copyOrientation)
{
    pages.TruncateAfter(doc.m_nPageCount);
    for (int n = 1; n <= pages.m_nMaxPage; ++n) {
        CPageInfoObj* page = pages.GetPage(static_cast<WORD>(n));
        if (!page)
            continue;
        page->m_nWorkTop = page->m_nTop;
        page->m_nWorkHeight = page->m_nHeight;
        page->m_nWorkNumber = page->m_nNumber;
        page->m_nWorkStart = page->m_nStart;
        page->m_nWorkEnd = page->m_nEnd;
        page->m_nWorkRunBefore = -1;
        if (copyOrientation)
            page->m_nWorkOrientation = page->m_nOrientation;
    }
    doc.m_nWorkTotalHeight = doc.m_nTotalHeight;
    doc.m_nWorkPageCount = doc.m_nPageCount;
}

void RepaginationWalk::Begin()
{
    doc.m_nWorkTotalHeight = 0;
    doc.m_nWorkPageCount = 0;
    y = step;
    pageTop = 0;
    i = 1;
    work = nullptr;
    prevTop = 0;
    prevBottom = marker;
    savedTop = 0;
    chained = false;
    groupActive = false;
    groupTop = groupBottom = 0;
    blockOffset = blockY = 0;
    blockRecorded = false;
    lastBreakY = 0;
    lastEnd = 0;
    yBefore = 0;
    extractActive = false;
    sectionChanged = false;
    snapshotSet = false;
    sectionSnapshot = {};
    m_bWorkStartSet = false;
    m_bStopped = false;
    m_bTruncated = false;
    lastRunStart = -1;
    runAt = -1;
    m_nBudget = 2LL * body.BodyLength() + 64;
    m_lowest.clear();
    m_storedStartOf.clear();
    m_nMeasured = 0;
    m_nKeepFrom = -1;
    m_nStoredStart = -1;
}

namespace {
// The page of number n, added as an empty page when the table has none.
CPageInfoObj* NeedPage(CPageInfoMap& pages, int n, WORD orientation)
{
    if (n < 1 || n > kMaxWorkPages)
        return nullptr;
    if (CPageInfoObj* page = pages.GetPage(static_cast<WORD>(n)))
        return page;
    CPageInfoObj added;
    added.m_nNumber = static_cast<WORD>(n);
    added.m_nWorkNumber = static_cast<WORD>(n);
    added.m_nOrientation = orientation;
    added.m_nWorkOrientation = orientation;
    pages.AddPage(&added);
    // A failed allocation leaves no page under n.
    return pages.GetPage(static_cast<WORD>(n));
}
} // namespace

bool RepaginationWalk::StartWorkingPage(int n)
{
    work = NeedPage(pages, n, addedOrientation);
    if (!work) {
        m_bStopped = true;
        return false;
    }
    work->m_nWorkStart = 0;
    work->m_nWorkEnd = 0;
    work->m_nWorkRunBefore = -1;
    m_bWorkStartSet = false;
    chained = false;
    prevTop = 0;
    prevBottom = marker;
    savedTop = 0;
    UpdateKeep();
    return true;
}

void RepaginationWalk::KeepStoredLayout(CPageInfoObj& page)
{
    page.m_nWorkTop = page.m_nTop;
    page.m_nWorkHeight = page.m_nHeight;
    page.m_nWorkNumber = page.m_nNumber;
    page.m_nWorkStart = page.m_nStart;
    page.m_nWorkEnd = page.m_nEnd;
    page.m_nWorkOrientation = page.m_nOrientation;
}

void RepaginationWalk::SetWorkStart(int offset)
{
    if (!work)
        return;
    work->m_nWorkStart = offset;
    work->m_nWorkRunBefore = RunBefore(offset);
    m_bWorkStartSet = true;
    StartSet();
}

RepaginationWalk::CloseAt RepaginationWalk::ChooseClose(bool beforeRecord) const
{
    if (beforeRecord)
        return CloseAt::BeforeRecord;
    // With a page start of 100 and a block at 400 the page closes at 400 and the whole block moves
    // on. A block at 100 would leave the page empty, so the break falls before the record.
    if (work && blockRecorded && work->m_nWorkStart < blockOffset)
        return CloseAt::BlockStart;
    return CloseAt::BeforeRecord;
}

void RepaginationWalk::BreakPage(CloseAt where, long long breakY, int closeEnd, bool text, bool extractEnd,
                                 bool overflow)
{
    if (!work)
        return;
    long long newTop = where == CloseAt::BlockStart ? blockY : yBefore;
    int closing = where == CloseAt::BlockStart ? blockOffset : closeEnd;
    const bool startKnown = m_bWorkStartSet || work->m_nWorkStart != 0;
    // A page whose drawing would run off its sheet breaks wherever its
    // range allows, also where the running y (which beside runs and
    // rollbacks can lift) lies above the page's top: the rest is taken down
    // to just under it, keeping its own extent.
    if (overflow && !(startKnown && closing < work->m_nWorkStart)) {
        const long long highest = std::min<long long>(work->m_nWorkTop, pageTop) - 1;
        if (newTop > highest) {
            const long long shift = highest - newTop;
            newTop += shift;
            y += shift;
            breakY += shift;
            if (where == CloseAt::BlockStart)
                blockY += shift;
            else
                yBefore += shift;
        }
    }
    // A page never ends before it starts and the next page always lies below
    // this one: a break that cannot keep this is not made, and the page goes
    // on filling.
    if (newTop >= work->m_nWorkTop || newTop >= pageTop || (startKnown && closing < work->m_nWorkStart)) {
        if (where == CloseAt::BlockStart) {
            // Try closing before the record instead.
            where = CloseAt::BeforeRecord;
            newTop = yBefore;
            closing = closeEnd;
            if (newTop >= work->m_nWorkTop || newTop >= pageTop || (startKnown && closing < work->m_nWorkStart))
                return;
        } else {
            return;
        }
    }
    lastBreakY = breakY;
    work->m_nWorkHeight = static_cast<WORD>(newTop - pageTop);
    work->m_nWorkEnd = closing;
    pageTop = newTop;
    if (text) {
        sectionChanged = false;
        if (extractEnd)
            work->m_nWorkEnd = work->m_nEnd;
    }
    work->m_nWorkNumber = static_cast<WORD>(i);

    if (i >= kMaxWorkPages) {
        // This page is the last one a report can have: it stays closed
        // here and the rest of the selection is not laid out.
        Truncate();
        return;
    }
    CPageInfoObj* next = NeedPage(pages, i + 1, addedOrientation);
    if (!next) {
        // No page to go on with: the walk ends on this page.
        m_bStopped = true;
        y += step;
        return;
    }
    ++i;
    work = next;
    work->m_nWorkStart = closing;
    work->m_nWorkRunBefore = RunBefore(closing);
    work->m_nWorkTop = static_cast<int>(pageTop);
    m_bWorkStartSet = true;
    y += step;
    MeasureUpTo(i - 2);
    StartSet();
}

void RepaginationWalk::Finish()
{
    // Page 1 is closed also when the walk ended where it began: there is no
    // page before it to fall back on, and its range must not end before it
    // starts. A walk cut at the last page a report can have ends with that
    // page as its break closed it.
    if (m_bTruncated) {
        doc.m_nWorkPageCount = static_cast<WORD>(i);
        doc.m_nWorkTotalHeight = static_cast<int>(pageTop);
    } else {
        if (work && (y != lastBreakY || i == 1)) {
            work->m_nWorkHeight = static_cast<WORD>(y - work->m_nWorkTop);
            work->m_nWorkEnd = std::max(lastEnd, work->m_nWorkStart);
            work->m_nWorkNumber = static_cast<WORD>(i);
        } else if (i > 1) {
            --i;
        }
        doc.m_nWorkPageCount = static_cast<WORD>(i);
        doc.m_nWorkTotalHeight = static_cast<int>(y < INT_MIN ? INT_MIN : y > INT_MAX ? INT_MAX : y);
    }
    MeasureUpTo(doc.m_nWorkPageCount);
}

void RepaginationWalk::MeasureUpTo(int n)
{
    if (!m_pMeasure)
        return;
    for (int k = m_nMeasured + 1; k <= n; ++k) {
        const CPageInfoObj* page = pages.GetPage(static_cast<WORD>(k));
        if (m_lowest.size() <= static_cast<std::size_t>(k))
            m_lowest.resize(static_cast<std::size_t>(k) + 1, kUnmeasured);
        if (page)
            m_lowest[static_cast<std::size_t>(k)] = m_pMeasure->Lowest(*page);
        m_nMeasured = k;
    }
}

short RepaginationWalk::MeasuredLowest(const CPageInfoObj& page)
{
    const std::size_t n = page.m_nNumber;
    if (n < m_lowest.size() && m_lowest[n] != kUnmeasured)
        return static_cast<short>(m_lowest[n]);
    return m_pMeasure ? m_pMeasure->Lowest(page) : 0;
}

void RepaginationWalk::StartSet()
{
    if (m_pMeasure && m_pMeasure->ReadsFromStoredStart() && work) {
        if (m_storedStartOf.size() <= static_cast<std::size_t>(i))
            m_storedStartOf.resize(static_cast<std::size_t>(i) + 1, -1);
        const int start = work->m_nWorkStart;
        m_storedStartOf[static_cast<std::size_t>(i)] =
            m_nStoredStart >= 0 && m_nStoredStart <= start ? m_nStoredStart : -1;
    }
    UpdateKeep();
}

void RepaginationWalk::UpdateKeep()
{
    m_nKeepFrom = -1;
    if (!m_pMeasure)
        return;
    auto keep = [&](int offset) {
        if (offset >= 0 && (m_nKeepFrom < 0 || offset < m_nKeepFrom))
            m_nKeepFrom = offset;
    };
    for (int k = m_nMeasured + 1; k <= i; ++k) {
        const CPageInfoObj* page = pages.GetPage(static_cast<WORD>(k));
        if (!page || (page == work && !m_bWorkStartSet))
            continue;
        keep(page->m_nWorkStart);
        keep(page->m_nWorkRunBefore);
        if (static_cast<std::size_t>(k) < m_storedStartOf.size())
            keep(m_storedStartOf[static_cast<std::size_t>(k)]);
    }
}

void TellTooManyPages()
{
    AfxMessageBox(kTooManyPagesMessage, MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// The walk state a save point holds, copied either way.
template <class To, class From>
void CopySavedState(To& to, const From& from)
{
    to.y = from.y;
    to.blockOffset = from.blockOffset;
    to.blockY = from.blockY;
    to.blockRecorded = from.blockRecorded;
    to.lastBreakY = from.lastBreakY;
    to.pageTop = from.pageTop;
    to.yBefore = from.yBefore;
    to.lastEnd = from.lastEnd;
}

} // namespace

SavePoint RepaginationWalk::Save() const
{
    SavePoint s;
    CopySavedState(s, *this);
    return s;
}

// Puts back position and block state only. The page number, the working page and the pages' own
// fields stay, so a break made since the save is not undone.
void RepaginationWalk::Rollback(const SavePoint& s)
{
    CopySavedState(*this, s);
}

// Expects six level values. The first call only takes the snapshot; later ones compare levels 0 to
// nSectionLevel, and with no difference leave sectionChanged as it was.
void RepaginationWalk::CheckSection(int nSectionLevel, const int* levels)
{
    if (nSectionLevel < 0 || nSectionLevel > 5)
        return;
    if (!snapshotSet) {
        std::copy(levels, levels + 6, sectionSnapshot.begin());
        snapshotSet = true;
        return;
    }
    for (int j = 0; j <= nSectionLevel; ++j) {
        if (levels[j] != sectionSnapshot[j]) {
            // Read before the copy overwrites it: at level 2, a change from 1,2,3 to 1,3,1 sets
            // the flag because the old third value is not 0.
            sectionChanged = sectionSnapshot[nSectionLevel] != 0;
            std::copy(levels, levels + 6, sectionSnapshot.begin());
            return;
        }
    }
}

bool RepaginationWalk::PageRange(const CPageInfoObj& page, int& pos, int& end)
{
    pos = page.m_nStart;
    end = std::min(page.m_nEnd, body.BodyLength());
    if (pos < 0 || pos >= end)
        return false;
    m_nBudget -= end - pos;
    if (m_nBudget < 0) {
        m_bStopped = true;
        return false;
    }
    // The whole stored range in the window when it fits there. A page longer
    // than the window is walked by moving the window record by record, from
    // its start.
    const bool longer = end - pos > body.WindowSize();
    const int count = longer ? kRecordHeadSize : end - pos;
    if (!body.Holds(pos, count)) {
        // (From the start of the pages still to be measured where the range
        // fits with them.)
        if (!body.MoveTo(body.KeepTarget(pos, count, m_nKeepFrom))) {
            m_bStopped = true;
            return false;
        }
    }
    return true;
}

bool RepaginationWalk::NextRecord(int pos, int end, BodyRecord& rec)
{
    if (pos < 0 || end - pos < kRecordHeadSize)
        return false;
    if (!body.BringIn(pos, kRecordHeadSize, m_nKeepFrom)) {
        m_bStopped = true;
        return false;
    }
    const BYTE* head = body.At(pos);
    const BYTE type = head[0];
    const std::int16_t length = static_cast<std::int16_t>(head[1] | (head[2] << 8));
    if (length < 0)
        return false;
    const int recordSize = kRecordHeadSize + length;
    if (recordSize > end - pos)
        return false;
    if (!body.BringIn(pos, recordSize, m_nKeepFrom)) {
        m_bStopped = true;
        return false;
    }
    rec.type = type;
    rec.start = pos;
    rec.end = pos + recordSize;
    rec.payload = ByteSpan(body.At(pos) + kRecordHeadSize, length);
    return true;
}

bool SheetFit::MeasuredOverflows(const RepaginationWalk& w, const BodyRecord& rec)
{
    if (!m_pExtent || !w.work || !w.HasWorkStart() || rec.start < w.work->m_nWorkStart)
        return false;
    if (!MeasuresWorking(w))
        MeasureWorking(w, rec);
    // (Where the layout took rec and has not moved since, it said what it
    // reached around it.)
    if (m_nTakenAt == rec.start)
        return m_taken.before != 0 && m_taken.after < w.Floor();
    m_nTakenAt = -1;
    const int before = m_pExtent->ReachTo(rec.start);
    const int after = m_pExtent->ReachTo(rec.end);
    return before != 0 && after < w.Floor();
}

void SheetFit::Follow(const RepaginationWalk& w, const BodyRecord& rec)
{
    if (m_pExtent && w.work && w.HasWorkStart() && rec.start >= w.work->m_nWorkStart && !MeasuresWorking(w))
        MeasureWorking(w, rec);
}

void SheetFit::MeasureWorking(const RepaginationWalk& w, const BodyRecord& rec)
{
    m_pExtent->Begin(*w.work);
    m_pMeasured = w.work;
    m_nMeasuredStart = w.work->m_nWorkStart;
    m_nTakenAt = -1;
    // The run the walk is at, as it was read (its rectangle before the
    // rules moved it), is taken over where the page's layout reaches it.
    if (rec.type == REC_TEXT && w.runAt == rec.start) {
        m_pExtent->ReachTo(rec.start);
        CopyRunForLayout(m_asRead, w.run, true);
        m_asRead.m_rect = w.runStored;
        if (m_pExtent->Take(rec, &m_asRead, w.runCodeRead, &m_taken))
            m_nTakenAt = rec.start;
    }
}

bool SheetFit::FitsNextPage(const RepaginationWalk& w, int start, int end)
{
    if (!m_pExtent || start >= end)
        return true;
    // The next page as the break would make it.
    const CPageInfoObj* next = w.pages.GetPage(static_cast<WORD>(w.i + 1));
    CPageInfoObj page;
    if (next) {
        page = *next;
    } else {
        page.m_nNumber = page.m_nWorkNumber = static_cast<WORD>(w.i + 1);
        page.m_nOrientation = page.m_nWorkOrientation = w.addedOrientation;
    }
    // (Its run before is the one the break gives it.)
    page.m_nWorkRunBefore = w.RunBefore(start);
    return RangeFits(w, page, start, end);
}

bool SheetFit::RangeFits(const RepaginationWalk& w, const CPageInfoObj& page, int start, int end)
{
    if (!m_pExtent || start >= end)
        return true;
    CPageInfoObj measured = page;
    measured.m_nWorkStart = start;
    m_nTakenAt = -1;
    m_pExtent->Begin(measured);
    const int lowest = m_pExtent->ReachTo(end);
    m_pMeasured = nullptr; // the working page is measured afresh next time
    return lowest >= w.FloorOf(page.m_nOrientation);
}

} // namespace klr
