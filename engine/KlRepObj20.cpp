#include "KlRepObj20.h"

#include "SecurityObj.h"

void CKlRepObj20::Load(const std::string& path)
{
    CKlRepObj::Load(path);
    LoadOperations();
}

void CKlRepObj20::LoadOperations()
{
    LoadTypedSection<COperationObj>(m_pDoc->m_nOperationsStart, m_pDoc->m_nOperationsEnd, klr::REC_OPERATION,
                                    [this](COperationObj& op) { m_operations.AddOperation(&op); });
}
