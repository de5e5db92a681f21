/*
 * Turns an enciphered header record into the fields of CDocObj. ReadFromFile loads the bytes and
 * passes them to ParseHeader, which deciphers them in place and hands the plain record to
 * ParseFields. The numbers sit at fixed offsets, while the strings follow one another, so each
 * string's position depends on the lengths before it. The generation code has to be read before
 * the strings, because it decides where they start and whether columns follow them.
 */
#include "DocObj.h"

#include <vector>

#include "File.h"
#include "Generation.h"
#include "SecurityObj.h"

namespace {
constexpr int kTitleLengthAt = 0x0E;
constexpr int kNameLengthsAt = 0x10;
// The two offsets coincide on purpose: tech 20 puts its 8 bytes of operations offsets where the
// strings otherwise begin, which moves the strings to 0x44 + 8 = 0x4C.
constexpr int kOperationsAt = 0x44;
constexpr int kStringsAt = 0x44;
constexpr int kStringsAtTech20 = 0x4C;
constexpr short kDefaultColumn2 = 8400;
constexpr short kDefaultColumn3 = 12400;
} // namespace

WORD CDocObj::ParseHeader(BYTE* record, WORD length, const BYTE* key)
{
    // A length of 0x8000 or more turns negative here and is rejected by the minimum check.
    const int n = static_cast<short>(length);
    if (!record || n < klr::kMinHeaderLength)
        return 0;
    CSecurityObj security;
    security.Decipher(record, n, CRYPT_IDEA, key);
    ParseFields(klr::ByteSpan(record, n));
    return length;
}

void CDocObj::ReadFromFile(CFile* pFile, short length, const BYTE* key)
{
    if (!pFile || length < klr::kMinHeaderLength)
        return;
    std::vector<BYTE> buffer(static_cast<std::size_t>(length) + 1, 0);
    const std::size_t got = pFile->Read(buffer.data(), static_cast<std::size_t>(length));
    // A short read parses only what arrived (and is ignored below 70 bytes).
    ParseHeader(buffer.data(), static_cast<WORD>(got), key);
}

bool CDocObj::ParseFields(klr::ByteSpan r)
{
    if (r.Size() < klr::kMinHeaderLength)
        return false;
    m_nPageCount = m_nWorkPageCount = r.U16(0x00);
    m_nPageWidth = r.I16(0x02);
    m_nPageHeight = r.I16(0x04);
    m_nLeftMargin = r.I16(0x06);
    m_nTopMargin = r.I16(0x0A);
    m_nBottomMargin = r.I16(0x0C);
    m_nLayoutStep = r.I16(0x1C);
    m_nLanguage = r.U16(0x1E);
    m_nPageEndOffset = r.I16(0x20);
    m_nGeneration = r.U16(0x22);
    m_nTotalHeight = m_nWorkTotalHeight = r.I32(0x24);
    m_nBodyStart = r.I32(0x28);
    m_nLevelsStart = r.I32(0x2C);
    m_nLevelsEnd = r.I32(0x30);
    m_nHeaderBlockStart = r.I32(0x34);
    m_nHeaderBlockEnd = r.I32(0x38);
    m_nPageEndBlockStart = r.I32(0x3C);
    m_nPageEndBlockEnd = r.I32(0x40);
    // A tech-20 record too short for both operations offsets has no
    // operations section.
    const std::optional<klr::Generation> generation = klr::GenerationOfCode(m_nGeneration);
    if (generation == klr::Generation::Tech20 && r.Has(kOperationsAt, 8)) {
        m_nOperationsStart = r.I32(kOperationsAt);
        m_nOperationsEnd = r.I32(kOperationsAt + 4);
    }

    int pos = generation == klr::Generation::Tech20 ? kStringsAtTech20 : kStringsAt;
    // Reads a length and takes the string at pos. A zero or negative length leaves both field and
    // pos alone; otherwise pos advances by the full stored length, even when the text was cut.
    // With lengths 5 and 3 from 0x44, the second string starts at 0x49. The calls must therefore
    // keep the record's order.
    auto takeString = [&](int lengthAt, std::string& field) {
        const int len = r.I16(lengthAt);
        if (len <= 0)
            return;
        field = r.String(pos, len); // cut at the record's end
        pos += len;
    };
    takeString(kTitleLengthAt, m_strTitle);
    for (int i = 0; i < 6; ++i)
        takeString(kNameLengthsAt + 2 * i, m_strLevelName[static_cast<std::size_t>(i)]);

    if (generation == klr::Generation::Tech16) {
        // The flag and both columns must lie inside the record; otherwise
        // the columns take their defaults.
        if (r.Has(pos, 5) && r.I8(pos) >= 0) {
            // The columns follow a one-byte flag right after the last string; a negative flag
            // leaves them unread.
            m_nColumn2Left = r.I16(pos + 1);
            m_nColumn3Left = r.I16(pos + 3);
        }
        // Column 3 alone decides: when it is 0, column 2 is replaced too, even if the record gave
        // it a value.
        if (m_nColumn3Left == 0) {
            m_nColumn2Left = kDefaultColumn2;
            m_nColumn3Left = kDefaultColumn3;
        }
    }
    return true;
}
