/*
 * Decodes a picture record: eight 16-bit fields, then metafile bytes copied into a buffer the
 * object owns, so the drawing code does not need the payload.
 */
#include "PictureObj.h"

#include <algorithm>
#include <cstring>

#include "ReportLayout.h"

short CPictureObj::Parse(const BYTE* payload, WORD length)
{
    m_pBits.reset();
    m_nBitsSize = 0;
    if (!payload || length < klr::MIN_PICTURE)
        return 0;
    const klr::ByteSpan p(payload, length);
    m_nType = p.I16(0);
    m_nX = p.U16(2);
    m_nY = p.U16(4);
    m_nWidth = p.U16(6);
    m_nHeight = p.U16(8);
    const int s = p.I16(10);
    m_nExtX = p.U16(12);
    m_nExtY = p.U16(14);
    // Only the metafile bytes inside the payload are kept.
    const int held = std::min(s, p.Size() - 16);
    // A stored size of 500 in a 100-byte payload keeps 84 bytes; zero or less leaves m_pBits null.
    if (held > 0) {
        m_pBits = std::make_unique<BYTE[]>(static_cast<std::size_t>(held));
        std::memcpy(m_pBits.get(), p.Data() + 16, static_cast<std::size_t>(held));
        m_nBitsSize = held;
    }
    return static_cast<short>(length);
}
