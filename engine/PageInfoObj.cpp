/*
 * Decodes page records and keeps the pages in a table indexed by page number. A record fills the
 * stored and working layout fields alike; the position and orientation queries read the working
 * ones. Both ways of adding pages end in Store, which empties the slot through Drop before filling
 * it. Single pages are heap copies, while bulk pages stay in blocks that the table only points
 * into.
 */
#include "PageInfoObj.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "MessageBox.h"
#include "ReportLayout.h"

short CPageInfoObj::Parse(const BYTE* payload, WORD length)
{
    if (!payload)
        return 0;
    // A short payload leaves the fields unchanged yet returns its length, as a full one does; only
    // null gives 0.
    if (length < klr::MIN_PAGE) {
        AfxMessageBox("Invalid page size !!", MB_OK);
        return static_cast<short>(length);
    }
    const klr::ByteSpan p(payload, length);
    m_nWorkStart = m_nStart = p.I32(0);
    m_nWorkEnd = m_nEnd = p.I32(4);
    m_nWorkTop = m_nTop = p.I32(8);
    m_nWorkHeight = m_nHeight = p.U16(12);
    m_nWorkNumber = m_nNumber = p.U16(14);
    m_nWorkOrientation = m_nOrientation = p.U16(16);
    return static_cast<short>(length);
}

CPageInfoMap::CPageInfoMap() : m_pMap(std::make_unique<Map>()) { }

CPageInfoMap::~CPageInfoMap()
{
    RemoveAll();
}

bool CPageInfoMap::AddPage(const CPageInfoObj* pPage)
{
    if (!pPage || !m_pMap)
        return false;
    std::unique_ptr<CPageInfoObj, PageDelete> copy;
    try {
        copy.reset(new CPageInfoObj(*pPage));
    } catch (const std::bad_alloc&) {
        // The old page with this number goes even though its replacement could not be made.
        const bool replaced = Drop(pPage->m_nNumber);
        AfxMessageBox("Allocation error of page map", MB_OK);
        return replaced;
    }
    return Store(std::move(copy));
}

void CPageInfoMap::AddPages(std::vector<CPageInfoObj>&& pages)
{
    if (!m_pMap || pages.empty())
        return;
    try {
        m_blocks.push_back(std::move(pages)); // the pages stay where they are
    } catch (const std::bad_alloc&) {
        for (const CPageInfoObj& page : pages)
            AddPage(&page);
        return;
    }
    for (CPageInfoObj& page : m_blocks.back())
        Store(std::unique_ptr<CPageInfoObj, PageDelete>(&page, PageDelete {false}));
}

// Requires m_pMap, which both adding methods check first.
bool CPageInfoMap::Drop(WORD k)
{
    if (k > m_nMaxPage || k >= m_pMap->size() || !(*m_pMap)[k])
        return false;
    (*m_pMap)[k].reset();
    // The highest page never drops below 0 (page 0 replacing page 0).
    if (k == m_nMaxPage && m_nMaxPage > 0)
        --m_nMaxPage;
    return true;
}

bool CPageInfoMap::Store(std::unique_ptr<CPageInfoObj, PageDelete> page)
{
    const WORD k = page->m_nNumber;
    // Replacing the highest page, say 5, lowers m_nMaxPage to 4 here; the test after the store
    // raises it to 5 again.
    const bool replaced = Drop(k);
    try {
        if (k >= m_pMap->size())
            m_pMap->resize(static_cast<std::size_t>(k) + 1);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Allocation error of page map", MB_OK);
        return replaced;
    }
    (*m_pMap)[k] = std::move(page);
    if (k > m_nMaxPage)
        m_nMaxPage = k;
    return replaced;
}

CPageInfoObj* CPageInfoMap::GetPage(WORD number) const
{
    if (!m_pMap || number >= m_pMap->size())
        return nullptr;
    return (*m_pMap)[number].get();
}

void CPageInfoMap::TruncateAfter(int n)
{
    if (!m_pMap || n >= m_nMaxPage)
        return;
    // Taken before the loop because m_nMaxPage shrinks as pages go.
    const int last = m_nMaxPage;
    for (int i = std::max(n + 1, 0); i <= last; ++i) {
        if (static_cast<std::size_t>(i) < m_pMap->size() && (*m_pMap)[static_cast<std::size_t>(i)]) {
            (*m_pMap)[static_cast<std::size_t>(i)].reset();
            if (m_nMaxPage > 0)
                --m_nMaxPage;
        }
    }
}

// Compares distances from zero, so the sign of y is ignored. With working tops 0, -1000 and -2000,
// y = -1500 gives page 2, and y = -1000 also gives 2, since a top belongs to its own page. A count
// of 0 means up to m_nMaxPage.
WORD CPageInfoMap::PageAtPosition(int y, WORD count) const
{
    const long long a = std::llabs(static_cast<long long>(y));
    const int n = count != 0 ? count : m_nMaxPage;
    if (y == 0)
        return 1;
    for (int i = 2; i <= n; ++i) {
        const CPageInfoObj* page = GetPage(static_cast<WORD>(i));
        if (page && a < std::llabs(static_cast<long long>(page->m_nWorkTop)))
            return static_cast<WORD>(i - 1);
    }
    return static_cast<WORD>(n);
}

bool CPageInfoMap::HasLandscapePage() const
{
    for (int i = 1; i <= m_nMaxPage; ++i) {
        const CPageInfoObj* page = GetPage(static_cast<WORD>(i));
        if (page && page->m_nWorkOrientation == 0)
            return true;
    }
    return false;
}

// Counts filled slots, page 0 included, so gaps make it differ from m_nMaxPage.
int CPageInfoMap::GetCount() const
{
    int count = 0;
    if (m_pMap)
        for (const auto& page : *m_pMap)
            count += page ? 1 : 0;
    return count;
}

void CPageInfoMap::RemoveAll()
{
    // The table goes first, as its entries may point into the blocks.
    if (m_pMap)
        m_pMap->clear();
    m_blocks.clear();
}
