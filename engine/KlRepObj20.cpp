#include "KlRepObj20.h"

#include <algorithm>

#include "PageWalk.h"
#include "SecurityObj.h"

void CKlRepObj20::Load(const std::string& path)
{
    CKlRepObj::Load(path);
    m_bEntryLayoutCodes = false;
    m_nCodedPages = 0;
    m_entryLayoutCode.clear();
    m_exitLayoutCode.clear();
    LoadOperations();
}

void CKlRepObj20::LoadOperations()
{
    LoadTypedSection<COperationObj>(m_pDoc->m_nOperationsStart, m_pDoc->m_nOperationsEnd, klr::REC_OPERATION,
                                    [this](COperationObj& op) { m_operations.AddOperation(&op); });
}

namespace {

// Reads the layout bytes of the text runs of the body range [start, end)
// into code, keeping keepFrom in the body window (ReadBodyRecord).
void ReadLayoutCodes(CKlRepObj& rep, int start, int end, short& code, int keepFrom = -1)
{
    CTextObj run;
    run.m_nLayoutCode = code;
    const bool noStop = false;
    klr::WalkBodyRecords(rep, start, end, keepFrom, noStop, [&](const klr::WalkRecord& rec) {
        if (rec.type != klr::REC_TEXT)
            return rec.length;
        return static_cast<int>(klr::ReadRunForLayout(run, rec.payload, static_cast<WORD>(rec.length)));
    });
    code = run.m_nLayoutCode;
}

} // namespace

void CKlRepObj20::MakeEntryLayoutCodes()
{
    TakeStoredPageCodes(m_pPages->m_nMaxPage, -1);
    m_bEntryLayoutCodes = true;
}

void CKlRepObj20::TakeStoredPageCodes(int nPage, int keepFrom)
{
    if (m_bEntryLayoutCodes || !HasBodyWindow())
        return;
    // The stored pages in number order, as the repagination walks them.
    if (m_nCodedPages == 0) {
        const int count = m_pPages->m_nMaxPage;
        m_entryLayoutCode.assign(static_cast<std::size_t>(count) + 1, 0);
        m_exitLayoutCode.assign(static_cast<std::size_t>(count) + 1, 0);
        m_nNextLayoutCode = 0;
    }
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

short CKlRepObj20::LayoutCodeAt(int bodyOffset)
{
    // With only the first stored pages' codes taken, an offset that one of
    // them holds has its answer: the stored page holding it is the first
    // such in number order whatever the later pages hold.
    int holder = 0;
    if (!m_bEntryLayoutCodes) {
        holder = HolderOf(bodyOffset, m_nCodedPages, nullptr);
        if (holder == 0)
            MakeEntryLayoutCodes();
    }
    int before = 0;
    if (holder == 0)
        holder = HolderOf(bodyOffset, static_cast<int>(m_entryLayoutCode.size()) - 1, &before);
    if (holder != 0) {
        short code = m_entryLayoutCode[static_cast<std::size_t>(holder)];
        ReadLayoutCodes(*this, m_pPages->GetPage(static_cast<WORD>(holder))->m_nStart, bodyOffset, code);
        return code;
    }
    return before != 0 ? m_exitLayoutCode[static_cast<std::size_t>(before)] : 0;
}

int CKlRepObj20::HolderOf(int bodyOffset, int lastPage, int* pBefore) const
{
    // The stored page holding the offset, else the one ending last before it.
    int before = 0, beforeEnd = -1;
    for (int n = 1; n <= lastPage; ++n) {
        const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(n));
        if (!page || page->m_nEnd <= page->m_nStart)
            continue;
        if (page->m_nStart <= bodyOffset && bodyOffset < page->m_nEnd)
            return n;
        if (page->m_nEnd <= bodyOffset && page->m_nEnd > beforeEnd) {
            before = n;
            beforeEnd = page->m_nEnd;
        }
    }
    if (pBefore)
        *pBefore = before;
    return 0;
}
