#include "KlRepObj20.h"

#include <algorithm>
#include <climits>
#include <queue>

#include "PageWalk.h"
#include "SecurityObj.h"

void CKlRepObj20::Load(const std::string& path)
{
    CKlRepObj::Load(path);
    m_bEntryLayoutCodes = false;
    m_bLayoutCodesStarted = false;
    m_nCodedPages = 0;
    LoadOperations();
}

void CKlRepObj20::LoadOperations()
{
    LoadTypedSection<COperationObj>(m_pDoc->m_nOperationsStart, m_pDoc->m_nOperationsEnd, klr::REC_OPERATION,
                                    [this](COperationObj& op) { m_operations.AddOperation(&op); });
}

namespace {

// Reads the layout bytes of the text runs of the body range [start, end)
// into code, keeping keepFrom in the body window (ReadBodyRecord); returns
// the body offset of the record head after the last record read (start
// when none was).
int ReadLayoutCodes(CKlRepObj& rep, int start, int end, short& code, int keepFrom = -1)
{
    CTextObj run;
    run.m_nLayoutCode = code;
    const bool noStop = false;
    long long next = start;
    klr::WalkBodyRecords(rep, start, end, keepFrom, noStop, [&](const klr::WalkRecord& rec) {
        const int used = rec.type != klr::REC_TEXT
            ? rec.length
            : static_cast<int>(klr::ReadRunForLayout(run, rec.payload, static_cast<WORD>(rec.length)));
        next = static_cast<long long>(rec.start) + klr::kRecordHeadSize + (used < rec.length ? used : rec.length);
        return used;
    });
    code = run.m_nLayoutCode;
    return static_cast<int>(std::min<long long>(next, INT_MAX));
}

// std::upper_bound(values, offset), looked for from where the last one
// was found (hint) on, in growing steps: walks ask in rising order.
std::vector<int>::const_iterator UpperBoundFrom(const std::vector<int>& values, int offset, std::size_t& hint)
{
    const std::size_t n = values.size();
    std::size_t lo = 0, hi = n;
    if (hint <= n && (hint == 0 || values[hint - 1] <= offset)) {
        // The first value above offset is at hint or after it.
        lo = hint;
        std::size_t step = 1;
        while (lo + step <= n && values[lo + step - 1] <= offset) {
            lo += step;
            step *= 2;
        }
        hi = std::min(n, lo + step);
    }
    const auto at = std::upper_bound(values.begin() + static_cast<std::ptrdiff_t>(lo),
                                     values.begin() + static_cast<std::ptrdiff_t>(hi), offset);
    hint = static_cast<std::size_t>(at - values.begin());
    return at;
}

// A stored page's range as the index holds it.
struct PageSpan {
    int start, end, number;
};

} // namespace

void CKlRepObj20::MakeEntryLayoutCodes()
{
    TakeStoredPageCodes(INT_MAX, -1);
}

void CKlRepObj20::StartLayoutCodes()
{
    m_bLayoutCodesStarted = true;
    m_nCodedPages = 0;
    m_nNextLayoutCode = 0;
    m_entryLayoutCode.clear();
    m_exitLayoutCode.clear();
    ClearLayoutPageIndex();
    if (!HasBodyWindow()) {
        m_bEntryLayoutCodes = true;
        return;
    }
    // The stored pages in number order, as the repagination walks them.
    const int count = m_pPages->m_nMaxPage;
    m_entryLayoutCode.assign(static_cast<std::size_t>(count) + 1, 0);
    m_exitLayoutCode.assign(static_cast<std::size_t>(count) + 1, 0);
    MakeLayoutPageIndex();
}

void CKlRepObj20::TakeStoredPageCodes(int nPage, int keepFrom)
{
    if (m_bEntryLayoutCodes)
        return;
    if (!m_bLayoutCodesStarted)
        StartLayoutCodes();
    const int last = std::min<int>(nPage, static_cast<int>(m_entryLayoutCode.size()) - 1);
    short code = m_nNextLayoutCode;
    for (int n = m_nCodedPages + 1; n <= last; ++n) {
        m_entryLayoutCode[static_cast<std::size_t>(n)] = code;
        const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(n));
        if (page && page->m_nEnd > page->m_nStart)
            ReadLayoutCodes(*this, page->m_nStart, page->m_nEnd, code, keepFrom);
        m_exitLayoutCode[static_cast<std::size_t>(n)] = code;
        m_nCodedPages = n;
    }
    m_nNextLayoutCode = code;
    if (m_nCodedPages >= static_cast<int>(m_entryLayoutCode.size()) - 1)
        m_bEntryLayoutCodes = true;
}

void CKlRepObj20::WalkStoredPage(int nPage, int keepFrom)
{
    // (The storage of the page before last is kept for this one.)
    std::swap(m_walked.pages[0], m_walked.pages[1]);
    klr::WalkedCodes::Page& walked = m_walked.pages[0];
    walked.number = 0;
    walked.changes.clear();
    m_walked.exact = false;
    if (!m_bEntryLayoutCodes || !m_bLayoutCodesStarted)
        TakeStoredPageCodes(nPage - 1, keepFrom);
    const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(nPage));
    if (!page || nPage < 1 || nPage >= static_cast<int>(m_entryLayoutCode.size()) || nPage > m_nCodedPages + 1)
        return;
    walked.number = nPage;
    walked.entry = nPage <= m_nCodedPages ? m_entryLayoutCode[static_cast<std::size_t>(nPage)] : m_nNextLayoutCode;
    walked.start = walked.frontier = page->m_nStart;
    walked.end = page->m_nEnd;
    m_walked.exact = true;
    m_walked.code = walked.entry;
    m_walked.next = page->m_nStart;
}

void CKlRepObj20::WalkStoredPageEnd(int end, int keepFrom)
{
    const klr::WalkedCodes::Page& walked = m_walked.pages[0];
    const int n = walked.number;
    if (n == 0 || n <= m_nCodedPages)
        return;
    // The codes' walk of the page reads [start, end of page) as far as the
    // body goes: the repagination read the same records when it ended
    // there too.
    const int bodyEnd = HasBodyWindow() ? BodyWindow().BodyLength() : 0;
    const bool whole = walked.end > walked.start && end == std::min(walked.end, bodyEnd);
    if (!m_walked.exact || !whole || m_walked.next != end) {
        m_walked.exact = false;
        TakeStoredPageCodes(n, keepFrom);
        return;
    }
    m_entryLayoutCode[static_cast<std::size_t>(n)] = walked.entry;
    m_exitLayoutCode[static_cast<std::size_t>(n)] = m_walked.code;
    m_nCodedPages = n;
    m_nNextLayoutCode = m_walked.code;
    if (m_nCodedPages >= static_cast<int>(m_entryLayoutCode.size()) - 1)
        m_bEntryLayoutCodes = true;
}

void CKlRepObj20::EndWalk()
{
    for (klr::WalkedCodes::Page& page : m_walked.pages) {
        page.number = 0;
        page.changes.clear();
    }
    m_walked.exact = false;
}

void CKlRepObj20::ClearLayoutPageIndex()
{
    m_holderFrom.clear();
    m_holderPage.clear();
    m_endAt.clear();
    m_endPage.clear();
    m_nIndexedExtraPage = 0;
    m_nResumePage = 0;
}

void CKlRepObj20::MakeLayoutPageIndex()
{
    ClearLayoutPageIndex();
    std::vector<PageSpan> spans;
    for (std::size_t n = 1; n < m_entryLayoutCode.size(); ++n) {
        const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(n));
        if (!page || page->m_nEnd <= page->m_nStart)
            continue;
        spans.push_back({page->m_nStart, page->m_nEnd, static_cast<int>(n)});
        if (static_cast<int>(n) > m_pDoc->m_nPageCount) {
            m_nIndexedExtraPage = static_cast<int>(n);
            m_nIndexedExtraStart = page->m_nStart;
            m_nIndexedExtraEnd = page->m_nEnd;
        }
    }
    if (spans.empty())
        return;

    // Pages ending at or before an offset: the latest end, and of the
    // pages ending there the lowest number.
    std::vector<PageSpan> byEnd;
    for (const PageSpan& s : spans)
        if (s.end >= 0)
            byEnd.push_back(s);
    // (Stored pages mostly come in body order: already sorted then.)
    const auto endFirst = [](const PageSpan& a, const PageSpan& b) {
        return a.end != b.end ? a.end < b.end : a.number < b.number;
    };
    if (!std::is_sorted(byEnd.begin(), byEnd.end(), endFirst))
        std::sort(byEnd.begin(), byEnd.end(), endFirst);
    for (const PageSpan& s : byEnd) {
        if (!m_endAt.empty() && m_endAt.back() == s.end)
            continue;
        m_endAt.push_back(s.end);
        m_endPage.push_back(s.number);
    }

    // Pages holding an offset: a sweep over every start and end, keeping
    // the pages begun so far with the lowest number on top; those that
    // have ended leave when they come to the top.
    std::vector<int> cuts;
    cuts.reserve(2 * spans.size());
    for (const PageSpan& s : spans) {
        cuts.push_back(s.start);
        cuts.push_back(s.end);
    }
    if (!std::is_sorted(cuts.begin(), cuts.end()))
        std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // (The order of pages of one start plays no part: the lowest number
    // of those open is taken.)
    const auto startFirst = [](const PageSpan& a, const PageSpan& b) { return a.start < b.start; };
    if (!std::is_sorted(spans.begin(), spans.end(), startFirst))
        std::sort(spans.begin(), spans.end(), startFirst);
    auto lowerNumber = [](const PageSpan& a, const PageSpan& b) { return a.number > b.number; };
    std::priority_queue<PageSpan, std::vector<PageSpan>, decltype(lowerNumber)> open(lowerNumber);
    std::size_t next = 0;
    for (int cut : cuts) {
        for (; next < spans.size() && spans[next].start <= cut; ++next)
            open.push(spans[next]);
        while (!open.empty() && open.top().end <= cut)
            open.pop();
        const int holder = open.empty() ? 0 : open.top().number;
        if (!m_holderPage.empty() && m_holderPage.back() == holder)
            continue;
        m_holderFrom.push_back(cut);
        m_holderPage.push_back(holder);
    }
}

bool CKlRepObj20::LayoutPageIndexCurrent() const
{
    if (m_nIndexedExtraPage == 0)
        return true;
    // Such pages leave only all together, when a repagination restores the
    // stored layout; a page added later under the number has no range.
    const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(m_nIndexedExtraPage));
    return page && page->m_nStart == m_nIndexedExtraStart && page->m_nEnd == m_nIndexedExtraEnd;
}

short CKlRepObj20::LayoutCodeAt(int bodyOffset)
{
    if (!m_bLayoutCodesStarted)
        MakeEntryLayoutCodes();
    else if (!LayoutPageIndexCurrent())
        MakeLayoutPageIndex();
    // The stored page holding the offset (of several, the lowest-numbered),
    // else the one ending last before it.
    const auto at = UpperBoundFrom(m_holderFrom, bodyOffset, m_nHolderHint);
    const int holder =
        at == m_holderFrom.begin() ? 0 : m_holderPage[static_cast<std::size_t>(at - m_holderFrom.begin() - 1)];
    const auto end = UpperBoundFrom(m_endAt, bodyOffset, m_nEndHint);
    const int before = end == m_endAt.begin() ? 0 : m_endPage[static_cast<std::size_t>(end - m_endAt.begin() - 1)];
    // An offset the repagination walk read up to on the page.
    for (const klr::WalkedCodes::Page& walked : m_walked.pages) {
        short code = 0;
        if (holder != 0 && walked.number == holder && walked.Find(bodyOffset, code))
            return code;
    }
    // The page the repagination walks, where the walk did not read up to
    // the offset, is taken as a walk of its own takes it.
    if (!m_bEntryLayoutCodes && holder != 0 && holder == m_nCodedPages + 1 && holder == m_walked.pages[0].number)
        TakeStoredPageCodes(holder, -1);
    // Codes taken only up to a page (by a repagination walk that has not
    // come further) answer for the pages taken; the rest is taken now
    // where the answer needs it.
    if (!m_bEntryLayoutCodes && (holder != 0 ? holder : before) > m_nCodedPages)
        MakeEntryLayoutCodes();
    if (holder != 0) {
        // The walk from the page's start: where the last one for this page
        // stopped when that was not further on.
        const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(holder));
        if (!page) {
            // Not in the table any more: the index goes by the pages there.
            MakeLayoutPageIndex();
            return LayoutCodeAt(bodyOffset);
        }
        const int start = page->m_nStart;
        if (m_nResumePage != holder || bodyOffset < m_nResumeAsked) {
            m_nResumePage = holder;
            m_nResumeAsked = start;
            m_nResumeHead = start;
            m_nResumeCode = m_entryLayoutCode[static_cast<std::size_t>(holder)];
        }
        // No record head lies in [asked, head): the runs read up to the
        // head are those before the offset.
        m_nResumeAsked = bodyOffset;
        if (bodyOffset > m_nResumeHead)
            m_nResumeHead = ReadLayoutCodes(*this, m_nResumeHead, bodyOffset, m_nResumeCode);
        return m_nResumeCode;
    }
    return before == 0 ? 0 : m_exitLayoutCode[static_cast<std::size_t>(before)];
}
