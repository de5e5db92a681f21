#include "KlRepObj20.h"

#include "SecurityObj.h"

void CKlRepObj20::Load(const std::string& path)
{
    CKlRepObj::Load(path);
    LoadOperations();
}

void CKlRepObj20::LoadOperations()
{
    if (m_strPath.empty() || m_pDoc->m_nOperationsStart == m_pDoc->m_nOperationsEnd)
        return;
    std::vector<BYTE> section;
    if (!ReadSection(m_pDoc->m_nOperationsStart, m_pDoc->m_nOperationsEnd, CRYPT_MD5BLOCK, section))
        return;
    klr::RecordCursor cursor(section.data(), static_cast<int>(section.size()));
    if (cursor.PeekType() != klr::REC_OPERATION)
        return;
    COperationObj scratch;
    klr::RecordHead head;
    while (!cursor.AtEnd() && cursor.PeekHead(head) && head.length >= 0) {
        if (head.type != klr::REC_OPERATION) {
            cursor.Advance(klr::kRecordHeadSize); // its payload is read as further records
            continue;
        }
        if (!cursor.RecordFits(head))
            break; // a record running past the section ends it
        const klr::ByteSpan payload = cursor.Payload(head);
        const short used = scratch.Parse(payload.Data(), static_cast<WORD>(payload.Size()));
        cursor.Advance(klr::kRecordHeadSize + used);
        if (used > 0)
            m_operations.AddOperation(&scratch);
    }
}
