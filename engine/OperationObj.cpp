/*
 * Parses operation records and keeps copies of them in a map by code, from which they are looked
 * up.
 */
#include "OperationObj.h"

#include "OwnedMap.h"
#include "ReportLayout.h"

short COperationObj::Parse(const BYTE* payload, WORD length)
{
    if (!payload || length < klr::MIN_OPERATION)
        return 0;
    const klr::ByteSpan p(payload, length);
    m_nCode = p.U16(0);
    m_strName = p.String(4, p.I16(2)); // cut at the payload's end
    return static_cast<short>(length);
}

COperationMap::COperationMap() : m_pMap(std::make_unique<Map>()) { }

COperationMap::~COperationMap()
{
    RemoveAll();
    m_pMap.reset();
}

void COperationMap::AddOperation(const COperationObj* pOperation)
{
    if (!pOperation || !m_pMap)
        return;
    (*m_pMap)[pOperation->m_nCode] = std::make_unique<COperationObj>(*pOperation);
}

// Null for an unknown code. The map keeps ownership: the pointer ends with RemoveAll or when
// AddOperation stores the same code again.
COperationObj* COperationMap::GetOperation(WORD code) const
{
    return klr::FindOwned(m_pMap, code);
}

void COperationMap::RemoveAll()
{
    if (m_pMap)
        m_pMap->clear();
}
