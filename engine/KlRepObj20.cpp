/*
 * Loads a report together with its operation records and tells which layout code is in force at a
 * given body offset. The code carries over from run to run and from page to page, so the first
 * lookup walks all stored pages once and keeps the code at each page's entry and exit. Later
 * lookups reread at most one page up to the offset. Load marks these tables as out of date.
 */
#include "KlRepObj20.h"

#include "PageWalk.h"
#include "SecurityObj.h"

void CKlRepObj20::Load(const std::string& path)
{
    // Must come first: LoadOperations takes its section bounds from the document record.
    CKlRepObj::Load(path);
    m_bEntryLayoutCodes = false;
    LoadOperations();
}

void CKlRepObj20::LoadOperations()
{
    LoadTypedSection<COperationObj>(m_pDoc->m_nOperationsStart, m_pDoc->m_nOperationsEnd, klr::REC_OPERATION,
                                    [this](COperationObj& op) { m_operations.AddOperation(&op); });
}

namespace {

// Reads the layout bytes of the text runs of the body range [start, end)
// into code.
void ReadLayoutCodes(CKlRepObj& rep, int start, int end, short& code)
{
    CTextObj run;
    // Seeding the run hands the incoming code back unchanged when the range holds no text run.
    run.m_nLayoutCode = code;
    const bool noStop = false;
    klr::WalkPageRecords(rep, start, end, noStop, [&](const klr::WalkRecord& rec) {
        if (rec.type != klr::REC_TEXT)
            return rec.length;
        return static_cast<int>(klr::ReadRunForLayout(run, rec.payload, static_cast<WORD>(rec.length)));
    });
    code = run.m_nLayoutCode;
}

} // namespace

void CKlRepObj20::MakeEntryLayoutCodes()
{
    // Set before the early return, so a report without a body window is not tried again at each
    // lookup; its empty tables give code 0.
    m_bEntryLayoutCodes = true;
    m_entryLayoutCode.clear();
    m_exitLayoutCode.clear();
    if (!HasBodyWindow())
        return;
    // The stored pages in number order, as the repagination walks them.
    const int count = m_pPages->m_nMaxPage;
    // One slot extra lets page numbers from 1 index directly; slot 0 is unused.
    m_entryLayoutCode.assign(static_cast<std::size_t>(count) + 1, 0);
    m_exitLayoutCode.assign(static_cast<std::size_t>(count) + 1, 0);
    short code = 0;
    for (int n = 1; n <= count; ++n) {
        m_entryLayoutCode[static_cast<std::size_t>(n)] = code;
        const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(n));
        // A missing or empty page passes the code through, its exit equal to its entry.
        if (page && page->m_nEnd > page->m_nStart)
            ReadLayoutCodes(*this, page->m_nStart, page->m_nEnd, code);
        m_exitLayoutCode[static_cast<std::size_t>(n)] = code;
    }
}

short CKlRepObj20::LayoutCodeAt(int bodyOffset)
{
    if (!m_bEntryLayoutCodes)
        MakeEntryLayoutCodes();
    // The stored page holding the offset, else the one ending last before it.
    int holder = 0, before = 0, beforeEnd = -1;
    for (std::size_t n = 1; n < m_entryLayoutCode.size(); ++n) {
        const CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(n));
        if (!page || page->m_nEnd <= page->m_nStart)
            continue;
        if (page->m_nStart <= bodyOffset && bodyOffset < page->m_nEnd) {
            holder = static_cast<int>(n);
            break;
        }
        // With pages [0,100) and [150,200), offset 120 lies in neither and takes page 1; offset
        // 210 takes page 2, whose end is later.
        if (page->m_nEnd <= bodyOffset && page->m_nEnd > beforeEnd) {
            before = static_cast<int>(n);
            beforeEnd = page->m_nEnd;
        }
    }
    if (holder != 0) {
        // Starts from the page's entry code and applies only the runs before the offset.
        short code = m_entryLayoutCode[static_cast<std::size_t>(holder)];
        ReadLayoutCodes(*this, m_pPages->GetPage(static_cast<WORD>(holder))->m_nStart, bodyOffset, code);
        return code;
    }
    return before != 0 ? m_exitLayoutCode[static_cast<std::size_t>(before)] : 0;
}
