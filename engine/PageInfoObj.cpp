#include "PageInfoObj.h"

#include <cstdlib>
#include <new>

#include "MessageBox.h"
#include "ReportLayout.h"

short CPageInfoObj::Parse(const BYTE* payload, WORD length)
{
    if (!payload)
        return 0;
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

CPageInfoMap::CPageInfoMap() : m_pMap(std::make_unique<Map>()) {}

CPageInfoMap::~CPageInfoMap()
{
    RemoveAll();
}

bool CPageInfoMap::AddPage(const CPageInfoObj* pPage)
{
    if (!pPage || !m_pMap)
        return false;
    const WORD k = pPage->m_nNumber;
    bool replaced = false;
    if (k <= m_nMaxPage) {
        auto it = m_pMap->find(k);
        if (it != m_pMap->end()) {
            m_pMap->erase(it);
            if (k == m_nMaxPage)
                --m_nMaxPage;
            replaced = true;
        }
    }
    std::unique_ptr<CPageInfoObj> copy;
    try {
        copy = std::make_unique<CPageInfoObj>(*pPage);
        (*m_pMap)[k] = std::move(copy);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Allocation error of page map", MB_OK);
        return replaced;
    }
    if (k > m_nMaxPage)
        m_nMaxPage = k;
    return replaced;
}

CPageInfoObj* CPageInfoMap::GetPage(WORD number) const
{
    if (!m_pMap)
        return nullptr;
    auto it = m_pMap->find(number);
    return it == m_pMap->end() ? nullptr : it->second.get();
}

void CPageInfoMap::TruncateAfter(int n)
{
    if (!m_pMap || n >= m_nMaxPage)
        return;
    const int last = m_nMaxPage;
    for (int i = n + 1; i <= last; ++i) {
        if (i < 0)
            continue;
        auto it = m_pMap->find(static_cast<WORD>(i));
        if (it != m_pMap->end()) {
            m_pMap->erase(it);
            --m_nMaxPage;
        }
    }
}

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

void CPageInfoMap::RemoveAll()
{
    if (m_pMap)
        m_pMap->clear();
}
