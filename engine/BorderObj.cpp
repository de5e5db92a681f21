/*
 * Decodes a border record into the object's fields: a fixed part of 19 bytes, then level values,
 * then an optional extension with a list. One running offset links the variable parts, so each
 * must be stepped over in full before the next is read.
 */
#include "BorderObj.h"

#include <algorithm>

#include "ReportLayout.h"

short CBorderObj::Parse(const BYTE* payload, WORD length)
{
    m_pList.reset();
    m_nListCount = 0;
    if (!payload || length < klr::MIN_BORDER)
        return 0;
    const klr::ByteSpan p(payload, length);
    // The extension may be absent, so its flags are cleared here, or an object parsed again would
    // keep old ones.
    m_bWithObservation = m_bWithoutObservation = m_bNotPresented = m_bActionFrame = 0;
    m_bWithMeasure = m_bWithInfraction = m_bRegularControl = m_bNonRegularControl = 0;
    m_bOfficialOrNotApplying = m_bOnExtractFirstPage = 0;
    std::fill(std::begin(m_nLevelValue), std::end(m_nLevelValue), 0);

    m_nX1 = p.U16(0);
    m_nX2 = p.U16(2);
    m_nY1 = p.U16(4);
    m_nY2 = p.U16(6);
    m_nWidth = p.U16(8);
    m_nSide = p.I16(10);
    m_nStyle = p.I16(12);
    m_bThick = p.I16(14);
    // A negative count becomes 0, so the offset never moves back.
    const int k = std::max<int>(p.I16(16), 0);
    const BYTE flags = p.U8(18);
    m_bWithObservation = (flags & 0x02) ? 1 : 0;
    m_bWithoutObservation = (flags & 0x01) ? 1 : 0;
    m_bNotPresented = (flags & 0x04) ? 1 : 0;
    m_bActionFrame = (flags & 0x08) ? 1 : 0;

    int pos = 19;
    for (int i = 0; i < k && i < 6; ++i)
        m_nLevelValue[i] = p.I32(pos + 4 * i); // 0 past the payload
    // Skips all k values though only six are kept: k = 8 moves from 19 to 51.
    pos += 4 * k;
    if (flags & 0x10) {
        const BYTE ext = p.U8(pos);
        m_bWithMeasure = (ext & 0x01) ? 1 : 0;
        m_bWithInfraction = (ext & 0x02) ? 1 : 0;
        m_bRegularControl = (ext & 0x04) ? 1 : 0;
        m_bNonRegularControl = (ext & 0x08) ? 1 : 0;
        m_bOfficialOrNotApplying = (ext & 0x10) ? 1 : 0;
        m_bOnExtractFirstPage = (ext & 0x40) ? 1 : 0;
        pos += 4;
        if (ext & 0x20) {
            const int m = p.I16(pos);
            pos += 2;
            // Limits the count to the whole shorts left: 9 announced with 10 bytes remaining gives
            // 5.
            const int held = p.Has(pos, 0) ? std::min(m, (p.Size() - pos) / 2) : 0;
            if (held > 0) {
                m_pList = std::make_unique<short[]>(static_cast<std::size_t>(held));
                for (int i = 0; i < held; ++i)
                    m_pList[static_cast<std::size_t>(i)] = p.I16(pos + 2 * i);
                m_nListCount = static_cast<short>(held);
            }
        }
    }
    return static_cast<short>(length);
}
