// The layout shared by every reader of a report file: record types, the
// record head, the trailer, the rule for the end of the resources section,
// and bounded readers over byte ranges. Every walker reads through
// ByteSpan/RecordCursor so that no read leaves its range.
#pragma once
#include <cstdint>
#include <string>

#include "WinTypes.h"

namespace klr {

enum RecordType : BYTE {
    REC_LEVEL = 2,
    REC_FONT = 3,
    REC_OPERATION = 4,
    REC_PAGE = 5,
    REC_PARAGRAPH = 7,
    REC_BORDER = 8,
    REC_TEXT = 9,
    REC_PICTURE = 10,
    REC_END_OF_BLOCK = 255,
};

// Smallest payload each parser accepts (the page parser refuses none, it
// only warns below its size).
enum MinPayload : int {
    MIN_LEVEL = 12,
    MIN_FONT = 8,
    MIN_OPERATION = 4,
    MIN_PAGE = 30,
    MIN_PARAGRAPH = 8,
    MIN_BORDER = 19,
    MIN_TEXT = 23,
    MIN_PICTURE = 16,
};

inline constexpr int kRecordHeadSize = 3;
inline constexpr int kTrailerSize = 24; // key block + check block
inline constexpr int kKeyBlockSize = 16; // two IDEA blocks: the file key
inline constexpr int kCheckBlockSize = 8; // one IDEA block: the check word
inline constexpr int kMarkerByte = 1;
inline constexpr int kHeaderStart = 3; // marker byte + int16 length
inline constexpr int kMinHeaderLength = 70;

// A section is present when its end lies past its start.
inline bool SectionPresent(std::int32_t start, std::int32_t end)
{
    return end > start;
}

// The resources section ends at the first of these offsets that is not 0.
inline std::int32_t ResourcesEnd(std::int32_t levelsStart, std::int32_t headerBlockStart,
                                 std::int32_t pageEndBlockStart, std::int32_t bodyStart)
{
    if (levelsStart != 0)
        return levelsStart;
    if (headerBlockStart != 0)
        return headerBlockStart;
    if (pageEndBlockStart != 0)
        return pageEndBlockStart;
    return bodyStart;
}

// A read-only view of count bytes. Reads outside the view give 0 (and an
// empty string), never a byte from outside.
class ByteSpan {
public:
    ByteSpan() = default;
    ByteSpan(const BYTE* data, int count) : m_pData(data), m_nCount(data && count > 0 ? count : 0) { }

    const BYTE* Data() const { return m_pData; }
    int Size() const { return m_nCount; }
    // True when count bytes from off lie inside the view.
    bool Has(int off, int count) const { return off >= 0 && count >= 0 && off <= m_nCount && count <= m_nCount - off; }
    BYTE U8(int off) const { return Has(off, 1) ? m_pData[off] : 0; }
    std::int8_t I8(int off) const { return static_cast<std::int8_t>(U8(off)); }
    WORD U16(int off) const { return Has(off, 2) ? static_cast<WORD>(m_pData[off] | (m_pData[off + 1] << 8)) : 0; }
    std::int16_t I16(int off) const { return static_cast<std::int16_t>(U16(off)); }
    DWORD U32(int off) const
    {
        if (!Has(off, 4))
            return 0;
        return static_cast<DWORD>(m_pData[off]) | (static_cast<DWORD>(m_pData[off + 1]) << 8) |
            (static_cast<DWORD>(m_pData[off + 2]) << 16) | (static_cast<DWORD>(m_pData[off + 3]) << 24);
    }
    std::int32_t I32(int off) const { return static_cast<std::int32_t>(U32(off)); }
    // A stored string of len bytes at off: a length of 0 or less is empty;
    // the string is cut at the view's end and at its first zero byte.
    std::string String(int off, int len) const;
    // The same into out, whose storage is reused.
    void AssignString(int off, int len, std::string& out) const;
    // The part of the view from off of at most count bytes (clipped).
    ByteSpan Sub(int off, int count) const;

private:
    const BYTE* m_pData = nullptr;
    int m_nCount = 0;
};

struct RecordHead {
    BYTE type = 0;
    std::int16_t length = 0; // payload length n; the record takes 3 + n bytes
};

// A position inside a byte range, with the record-head reads the section
// walks need. The position never leaves [0, range size].
class RecordCursor {
public:
    RecordCursor(const BYTE* data, int count, int start = 0);

    int Position() const { return m_nPos; }
    int Size() const { return m_span.Size(); }
    int Remaining() const { return m_span.Size() - m_nPos; }
    bool AtEnd() const { return m_nPos >= m_span.Size(); }
    void SetPosition(int pos);
    // Moves on by count bytes (negative counts do not move); stops at the end.
    void Advance(int count);

    // The byte at the position (0 at the end).
    BYTE PeekType() const { return m_span.U8(m_nPos); }
    // Reads the 3-byte head at the position; false when it does not fit.
    bool PeekHead(RecordHead& head) const;
    // True when the whole record of head (head and payload) fits in the range.
    bool RecordFits(const RecordHead& head) const;
    // The payload of the record at the position, clipped to the range.
    ByteSpan Payload(const RecordHead& head) const;

private:
    ByteSpan m_span;
    int m_nPos = 0;
};

} // namespace klr
