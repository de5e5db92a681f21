#include "Repagination.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace klr {

short ReadRunForLayout(CTextObj& run, const BYTE* payload, WORD length)
{
    std::fill(std::begin(run.m_nLevelValue), std::end(run.m_nLevelValue), 0);
    if (!payload) return 0;
    run.m_pTabs.reset();
    run.m_nTabCount = 0;
    run.m_pOperations.reset();
    run.m_nOperationCount = 0;
    if (length < MIN_TEXT) return 0;
    const ByteSpan p(payload, length);
    run.m_nFontId = p.U16(0);
    run.m_nSecondId = p.U16(2);
    run.m_rect.left = p.I16(4);
    run.m_rect.top = p.I16(6);
    run.m_rect.right = p.I16(8);
    run.m_rect.bottom = p.I16(10);
    const int n = p.U16(12);
    const int t = p.U16(14);
    const int q = p.U16(16);
    run.m_nRunId = p.I32(18);
    const BYTE flags = p.U8(22);
    run.m_bWithMeasure = run.m_bWithInfraction = run.m_bRegularControl = run.m_bNonRegularControl = 0;
    run.m_bOfficialOrNotApplying = run.m_bOnExtractFirstPage = 0;
    run.m_bWithObservation = (flags & 0x02) ? 1 : 0;
    run.m_bWithoutObservation = (flags & 0x01) ? 1 : 0;
    run.m_bNotPresented = (flags & 0x04) ? 1 : 0;
    run.m_bBlockStart = (flags & 0x08) ? 1 : 0;
    run.m_bActionFrame = (flags & 0x10) ? 1 : 0;
    run.m_strText.clear();

    int pos = 23 + n + 2 * t;
    for (int i = 0; i < q && i < 6; ++i) run.m_nLevelValue[i] = p.I32(pos + 4 * i);
    pos += 4 * q;
    if ((flags & 0x20) && p.Has(pos, 1)) {
        const BYTE ext = p.U8(pos);
        run.m_bWithMeasure = (ext & 0x01) ? 1 : 0;
        run.m_bWithInfraction = (ext & 0x02) ? 1 : 0;
        run.m_bRegularControl = (ext & 0x04) ? 1 : 0;
        run.m_bNonRegularControl = (ext & 0x08) ? 1 : 0;
        run.m_bOfficialOrNotApplying = (ext & 0x10) ? 1 : 0;
        run.m_bOnExtractFirstPage = (ext & 0x80) ? 1 : 0;
        pos += 4;
        if (ext & 0x20) {
            const int k = p.I16(pos);
            pos += 2;
            if (k > 0 && p.Has(pos, 0)) {
                const int held = std::min(k, (p.Size() - pos) / 2);
                if (held > 0) {
                    run.m_pOperations = std::make_unique<short[]>(static_cast<std::size_t>(held));
                    for (int i = 0; i < held; ++i) run.m_pOperations[static_cast<std::size_t>(i)] = p.I16(pos + 2 * i);
                    run.m_nOperationCount = static_cast<short>(held);
                }
            }
            pos += 2 * std::max(k, 0);
        }
        if ((ext & 0x40) && p.Has(pos, 1)) run.m_nLayoutCode = p.I8(pos);
    }
    return static_cast<short>(length);
}

RepaginationWalk::RepaginationWalk(CDocObj& d, CPageInfoMap& p, BodyWindowSource& b, CTextObj& r, CBorderObj& bo)
    : doc(d), pages(p), body(b), run(r), border(bo)
{
    step = doc.m_nLayoutStep;
    limit = static_cast<int>(doc.m_nBottomMargin) - doc.m_nPageHeight + doc.m_nTopMargin;
    marker = -static_cast<int>(doc.m_nTopMargin);
}

void RepaginationWalk::Restore(bool copyOrientation)
{
    pages.TruncateAfter(doc.m_nPageCount);
    for (int n = 1; n <= pages.m_nMaxPage; ++n) {
        CPageInfoObj* page = pages.GetPage(static_cast<WORD>(n));
        if (!page) continue;
        page->m_nWorkTop = page->m_nTop;
        page->m_nWorkHeight = page->m_nHeight;
        page->m_nWorkNumber = page->m_nNumber;
        page->m_nWorkStart = page->m_nStart;
        page->m_nWorkEnd = page->m_nEnd;
        if (copyOrientation) page->m_nWorkOrientation = page->m_nOrientation;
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
    m_nBudget = 2LL * body.BodyLength() + 64;
}

namespace {
// The page of number n, added as an empty page when the table has none.
CPageInfoObj* NeedPage(CPageInfoMap& pages, int n, WORD orientation)
{
    if (n < 1 || n > 0xFFFF) return nullptr;
    if (CPageInfoObj* page = pages.GetPage(static_cast<WORD>(n))) return page;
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
    m_bWorkStartSet = false;
    chained = false;
    prevTop = 0;
    prevBottom = marker;
    savedTop = 0;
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
    if (!work) return;
    work->m_nWorkStart = offset;
    m_bWorkStartSet = true;
}

RepaginationWalk::CloseAt RepaginationWalk::ChooseClose(bool beforeRecord) const
{
    if (beforeRecord) return CloseAt::BeforeRecord;
    if (work && blockRecorded && work->m_nWorkStart < blockOffset) return CloseAt::BlockStart;
    return CloseAt::BeforeRecord;
}

void RepaginationWalk::BreakPage(CloseAt where, int breakY, int closeEnd, bool text, bool extractEnd)
{
    if (!work) return;
    int newTop = where == CloseAt::BlockStart ? blockY : yBefore;
    int closing = where == CloseAt::BlockStart ? blockOffset : closeEnd;
    // A page never ends before it starts and the next page always lies below
    // this one: a break that cannot keep this is not made, and the page goes
    // on filling.
    const bool startKnown = m_bWorkStartSet || work->m_nWorkStart != 0;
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
        if (extractEnd) work->m_nWorkEnd = work->m_nEnd;
    }
    work->m_nWorkNumber = static_cast<WORD>(i);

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
    work->m_nWorkTop = pageTop;
    m_bWorkStartSet = true;
    y += step;
}

void RepaginationWalk::Finish()
{
    // Page 1 is closed also when the walk ended where it began: there is no
    // page before it to fall back on, and its range must not end before it
    // starts.
    if (work && (y != lastBreakY || i == 1)) {
        work->m_nWorkHeight = static_cast<WORD>(y - work->m_nWorkTop);
        work->m_nWorkEnd = std::max(lastEnd, work->m_nWorkStart);
        work->m_nWorkNumber = static_cast<WORD>(i);
    } else if (i > 1) {
        --i;
    }
    doc.m_nWorkPageCount = static_cast<WORD>(i);
    doc.m_nWorkTotalHeight = y;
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

void RepaginationWalk::Rollback(const SavePoint& s)
{
    CopySavedState(*this, s);
}

void RepaginationWalk::CheckSection(int nSectionLevel, const int* levels)
{
    if (nSectionLevel < 0 || nSectionLevel > 5) return;
    if (!snapshotSet) {
        std::copy(levels, levels + 6, sectionSnapshot.begin());
        snapshotSet = true;
        return;
    }
    for (int j = 0; j <= nSectionLevel; ++j) {
        if (levels[j] != sectionSnapshot[j]) {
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
    if (pos < 0 || pos >= end) return false;
    m_nBudget -= end - pos;
    if (m_nBudget < 0) {
        m_bStopped = true;
        return false;
    }
    // The whole stored range in the window when it fits there. A page longer
    // than the window is walked by moving the window record by record, from
    // its start.
    const bool longer = end - pos > body.WindowSize();
    if (!body.Holds(pos, end - pos) && !(longer && body.Holds(pos, kRecordHeadSize))) {
        if (!body.MoveTo(pos)) {
            m_bStopped = true;
            return false;
        }
    }
    return true;
}

bool RepaginationWalk::NextRecord(int pos, int end, BodyRecord& rec)
{
    if (pos < 0 || end - pos < kRecordHeadSize) return false;
    if (!body.Holds(pos, kRecordHeadSize) && (!body.MoveTo(pos) || !body.Holds(pos, kRecordHeadSize))) {
        m_bStopped = true;
        return false;
    }
    const BYTE* head = body.At(pos);
    const BYTE type = head[0];
    const std::int16_t length = static_cast<std::int16_t>(head[1] | (head[2] << 8));
    if (length < 0) return false;
    const int recordSize = kRecordHeadSize + length;
    if (recordSize > end - pos) return false;
    if (!body.Holds(pos, recordSize) && (!body.MoveTo(pos) || !body.Holds(pos, recordSize))) {
        m_bStopped = true;
        return false;
    }
    rec.type = type;
    rec.start = pos;
    rec.end = pos + recordSize;
    rec.payload = ByteSpan(body.At(pos) + kRecordHeadSize, length);
    return true;
}

} // namespace klr
