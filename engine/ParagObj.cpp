/*
 * Decodes a paragraph record's payload into the object's fields, dropping the previous tab array
 * first so that a refused payload leaves no old widths behind.
 */
#include "ParagObj.h"

#include <algorithm>

#include "ReportLayout.h"

short CParagObj::Parse(const BYTE* payload, WORD length)
{
    m_pTabs.reset();
    m_nTabCount = 0;
    if (!payload || length < klr::MIN_PARAGRAPH)
        return 0;
    const klr::ByteSpan p(payload, length);
    m_nReserved1 = p.I16(0);
    m_nReserved2 = p.I16(2);
    const int count = p.I16(4);
    m_nSpacingMode = p.I16(6);
    // Only the widths that lie inside the payload are kept.
    const int held = std::min(count, (p.Size() - 8) / 2);
    // A count of 5 in a 14-byte payload keeps (14 - 8) / 2 = 3 widths; a zero or negative count
    // keeps none.
    if (held > 0) {
        m_pTabs = std::make_unique<short[]>(static_cast<std::size_t>(held));
        for (int i = 0; i < held; ++i)
            m_pTabs[static_cast<std::size_t>(i)] = p.I16(8 + 2 * i);
        m_nTabCount = static_cast<short>(held);
    }
    return static_cast<short>(length);
}
