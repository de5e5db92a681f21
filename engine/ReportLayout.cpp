#include "ReportLayout.h"

#include <algorithm>
#include <cstring>

namespace klr {

std::string ByteSpan::String(int off, int len) const
{
    std::string out;
    AssignString(off, len, out);
    return out;
}

void ByteSpan::AssignString(int off, int len, std::string& out) const
{
    if (len <= 0 || off < 0 || off >= m_nCount) {
        out.clear();
        return;
    }
    int avail = std::min(len, m_nCount - off);
    const BYTE* p = m_pData + off;
    const void* zero = std::memchr(p, 0, static_cast<std::size_t>(avail));
    if (zero)
        avail = static_cast<int>(static_cast<const BYTE*>(zero) - p);
    out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(avail));
}

ByteSpan ByteSpan::Sub(int off, int count) const
{
    if (off < 0 || off >= m_nCount || count <= 0)
        return {};
    return ByteSpan(m_pData + off, std::min(count, m_nCount - off));
}

RecordCursor::RecordCursor(const BYTE* data, int count, int start) : m_span(data, count)
{
    SetPosition(start);
}

void RecordCursor::SetPosition(int pos)
{
    m_nPos = std::clamp(pos, 0, m_span.Size());
}

void RecordCursor::Advance(int count)
{
    // Comparing with Remaining() first keeps m_nPos + count from overflowing on a huge count.
    if (count > 0)
        m_nPos = count >= Remaining() ? m_span.Size() : m_nPos + count;
}

bool RecordCursor::PeekHead(RecordHead& head) const
{
    if (!m_span.Has(m_nPos, kRecordHeadSize))
        return false;
    head.type = m_span.U8(m_nPos);
    head.length = m_span.I16(m_nPos + 1);
    return true;
}

bool RecordCursor::RecordFits(const RecordHead& head) const
{
    // A stored length of 0x8000 or more reads as negative and is refused here.
    return head.length >= 0 && m_span.Has(m_nPos, kRecordHeadSize + head.length);
}

ByteSpan RecordCursor::Payload(const RecordHead& head) const
{
    return m_span.Sub(m_nPos + kRecordHeadSize, head.length);
}

} // namespace klr
