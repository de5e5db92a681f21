/*
 * Turns plain section bytes and header fields into a complete report file for tests. The Put
 * functions append little-endian values to a growing byte vector, and BuildHeader and BuildReport
 * use them for everything they write. BuildReport makes the header twice, because section offsets
 * depend on its length and are stored inside it: the first pass measures, the second holds the
 * offsets. Sections are enciphered as they are appended, and BuildTrailer must run last since its
 * CRC covers the enciphered bytes.
 */
#include "ReportWriter.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Crc32.h"
#include "SecurityObj.h"
#include "klr/BuiltinKey.h"

namespace klrtest {

void PutU8(Bytes& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
}

void PutU16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

// Keeps the low 16 bits in two's complement, so -300 becomes 0xFED4 and is stored as D4 FE. Values
// outside the int16 range are cut without an error.
void PutI16(Bytes& out, int v)
{
    PutU16(out, static_cast<unsigned>(v) & 0xFFFF);
}

void PutU32(Bytes& out, std::uint32_t v)
{
    // Shifting makes the byte order independent of the host: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void PutI32(Bytes& out, std::int32_t v)
{
    PutU32(out, static_cast<std::uint32_t>(v));
}

void PutBytes(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

void PutString(Bytes& out, const std::string& s)
{
    out.insert(out.end(), s.begin(), s.end());
}

// Overwrites four bytes in place and does not grow the vector; the last position accepted is
// size() - 4.
void SetI32(Bytes& out, std::size_t at, std::int32_t v)
{
    if (at + 4 > out.size())
        throw std::out_of_range("SetI32 past the end");
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * i));
}

Bytes RecordWithLength(BYTE type, int declaredLength, const Bytes& payload)
{
    Bytes r;
    // 3 is the record head: one type byte and the int16 length.
    r.reserve(3 + payload.size());
    PutU8(r, type);
    PutI16(r, declaredLength);
    PutBytes(r, payload);
    return r;
}

Bytes Record(BYTE type, const Bytes& payload)
{
    // The length is stored as a signed int16. A payload of 32768 bytes would be stored as 00 80,
    // which reads back as -32768.
    if (payload.size() > 32767)
        throw std::length_error("record payload longer than 32767 bytes");
    return RecordWithLength(type, static_cast<int>(payload.size()), payload);
}

Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const auto& p : parts)
        PutBytes(out, p);
    return out;
}

Key BuiltinKey()
{
    Key k;
    // Copies 16 bytes, the size of Key, so the source array must hold at least that many.
    std::memcpy(k.data(), klr_build::kBuiltinKey, k.size());
    return k;
}

Key DefaultFileKey()
{
    return {0x3A, 0x91, 0x5C, 0x07, 0xE4, 0x28, 0xB6, 0x7F, 0x10, 0xCD, 0x62, 0x9E, 0x45, 0xF3, 0x0B, 0xA8};
}

// The order of the calls is the record's layout and must stay in step with the offsets in hdr. The
// fixed part ends at 0x44; generation 3 adds two int32 values there, which moves the strings to
// 0x4C.
Bytes BuildHeader(const HeaderFields& f)
{
    Bytes h;
    PutU16(h, f.pageCount);
    PutI16(h, f.pageWidth);
    PutI16(h, f.pageHeight);
    PutI16(h, f.leftMargin);
    PutU16(h, f.reserved);
    PutI16(h, f.topMargin);
    PutI16(h, f.bottomMargin);
    // An override changes just the stored number; the title itself is still written in full below.
    PutI16(h, f.titleLength.value_or(static_cast<std::int16_t>(f.title.size())));
    for (int i = 0; i < 6; ++i)
        PutI16(h, f.levelNameLengths[i].value_or(static_cast<std::int16_t>(f.levelNames[i].size())));
    PutI16(h, f.layoutStep);
    PutU16(h, f.language);
    PutI16(h, f.pageEndOffset);
    PutU16(h, f.generation);
    PutI32(h, f.totalHeight);
    PutI32(h, f.bodyStart);
    PutI32(h, f.levelsStart);
    PutI32(h, f.levelsEnd);
    PutI32(h, f.headerBlockStart);
    PutI32(h, f.headerBlockEnd);
    PutI32(h, f.pageEndBlockStart);
    PutI32(h, f.pageEndBlockEnd);
    if (f.generation == 3) {
        PutI32(h, f.operationsStart);
        PutI32(h, f.operationsEnd);
    }
    PutString(h, f.title);
    // The strings follow each other without separators, so the stored lengths alone tell where one
    // ends.
    for (const auto& name : f.levelNames)
        PutString(h, name);
    // A flag of -1 is stored as 0xFF with nothing after it, while 0 or more is followed by four
    // bytes of column positions.
    if (f.generation == 2) {
        PutU8(h, static_cast<BYTE>(f.columnFlag));
        if (f.columnFlag >= 0) {
            PutI16(h, f.column2Left);
            PutI16(h, f.column3Left);
        }
    }
    // Padding only lengthens. A generation 1 header without strings has 68 bytes and gets two
    // zeros to reach the default 70.
    if (static_cast<int>(h.size()) < f.minLength)
        h.resize(static_cast<std::size_t>(f.minLength), 0);
    return h;
}

namespace {

void CryptWith(BYTE* data, std::size_t length, const Key& key, int type)
{
    // data() of an empty vector may be null, so the cipher is not called for an absent section.
    if (length == 0)
        return;
    CSecurityObj sec;
    // The cipher object borrows the caller's key, which has to stay alive until Crypt returns.
    sec.m_pKey = key.data();
    sec.Crypt(data, static_cast<int>(length), 1, type);
}

} // namespace

void EncipherIdea(BYTE* data, std::size_t length, const Key& key)
{
    CryptWith(data, length, key, CRYPT_IDEA);
}

void EncipherMd5Block(BYTE* data, std::size_t length, const Key& key)
{
    CryptWith(data, length, key, CRYPT_MD5BLOCK);
}

// The key byte follows from the position in the body, so a piece can be enciphered by itself: with
// bodyOffset 20 the first byte uses key[4]. A second pass with the same arguments restores the
// data.
void XorBody(BYTE* data, std::size_t length, const Key& key, std::size_t bodyOffset)
{
    for (std::size_t i = 0; i < length; ++i)
        data[i] ^= key[(bodyOffset + i) % 16];
}

Bytes BuildTrailer(const Bytes& before, const Key& fileKey, const Key& builtinKey,
                   std::optional<std::uint32_t> checkWord, std::array<BYTE, 4> checkPad)
{
    Bytes keyBlock(fileKey.begin(), fileKey.end());
    EncipherIdea(keyBlock.data(), keyBlock.size(), builtinKey);
    // The CRC runs over the key block in its enciphered form, so this step has to follow
    // EncipherIdea above.
    Bytes covered = before;
    PutBytes(covered, keyBlock);
    std::uint32_t crc = klr::Crc32Update(0, covered.data(), covered.size());
    Bytes check;
    PutU32(check, checkWord.value_or(crc));
    // Four check bytes and four pad bytes make one whole 8-byte IDEA block. With the 16-byte key
    // block the trailer is 24 bytes long.
    check.insert(check.end(), checkPad.begin(), checkPad.end());
    EncipherIdea(check.data(), check.size(), builtinKey);
    Bytes trailer = keyBlock;
    PutBytes(trailer, check);
    return trailer;
}

Bytes BuildReport(const ReportSpec& spec, ReportOffsets* offsets)
{
    HeaderFields fields = spec.header;
    // The offsets have a fixed width, so the length measured while they are still unset is also
    // the final length.
    const Bytes probe = spec.rawHeader ? *spec.rawHeader : BuildHeader(fields);
    const std::int32_t headerLength = static_cast<std::int32_t>(probe.size());

    // Lay the sections out in file order.
    ReportOffsets o;
    o.headerLength = headerLength;
    // The marker byte and the int16 header length come before the header, so with a 70-byte header
    // the first section starts at 73.
    std::int32_t pos = 3 + headerLength;
    // Gives a section the range from start up to but not including end, then moves pos on: 10
    // bytes at 73 give 73 and 83. The order of these calls must match the order in which the
    // sections are appended below.
    auto place = [&pos](const Bytes& section, std::int32_t& start, std::int32_t& end) {
        if (section.empty()) {
            start = end = 0;
            return;
        }
        start = pos;
        pos += static_cast<std::int32_t>(section.size());
        end = pos;
    };
    place(spec.resources, o.resourcesStart, o.resourcesEnd);
    const bool operationsFirst = !spec.levels.empty();
    place(spec.levels, o.levelsStart, o.levelsEnd);
    if (operationsFirst)
        place(spec.operations, o.operationsStart, o.operationsEnd);
    place(spec.pageHeaderBlock, o.headerBlockStart, o.headerBlockEnd);
    place(spec.pageEndBlock, o.pageEndBlockStart, o.pageEndBlockEnd);
    if (!operationsFirst)
        place(spec.operations, o.operationsStart, o.operationsEnd);
    // The body does not go through place, so even an empty one gets a real start, equal to its
    // end.
    o.bodyStart = pos;
    o.bodyEnd = pos + static_cast<std::int32_t>(spec.body.size());

    fields.bodyStart = o.bodyStart;
    fields.levelsStart = o.levelsStart;
    fields.levelsEnd = o.levelsEnd;
    fields.headerBlockStart = o.headerBlockStart;
    fields.headerBlockEnd = o.headerBlockEnd;
    fields.pageEndBlockStart = o.pageEndBlockStart;
    fields.pageEndBlockEnd = o.pageEndBlockEnd;
    fields.operationsStart = o.operationsStart;
    fields.operationsEnd = o.operationsEnd;
    // Runs after the offsets are filled in, so the hook can replace them. The offsets returned to
    // the caller still describe the real layout.
    if (spec.adjustHeader)
        spec.adjustHeader(fields);
    Bytes header = spec.rawHeader ? *spec.rawHeader : BuildHeader(fields);
    // A longer or shorter header would shift every section away from its computed offset. Changes
    // that the padding absorbs pass: a two-byte title still fits a 68-byte header padded to 70.
    if (static_cast<std::int32_t>(header.size()) != headerLength)
        throw std::logic_error("adjustHeader changed the header record's length");

    const Key& key = spec.fileKey;
    auto section = [&](const Bytes& plain, int type) {
        // The ciphers work in place, so a copy is enciphered and the spec keeps its plain bytes.
        Bytes s = plain;
        if (spec.encipher) {
            if (type == CRYPT_XOR)
                XorBody(s.data(), s.size(), key);
            else
                CryptWith(s.data(), s.size(), key, type);
        }
        return s;
    };

    Bytes file;
    PutU8(file, spec.marker);
    PutI16(file, spec.headerLength.value_or(static_cast<std::int16_t>(headerLength)));
    PutBytes(file, section(header, CRYPT_IDEA));
    PutBytes(file, section(spec.resources, CRYPT_IDEA));
    PutBytes(file, section(spec.levels, CRYPT_MD5BLOCK));
    if (operationsFirst)
        PutBytes(file, section(spec.operations, CRYPT_MD5BLOCK));
    PutBytes(file, section(spec.pageHeaderBlock, CRYPT_MD5BLOCK));
    PutBytes(file, section(spec.pageEndBlock, CRYPT_MD5BLOCK));
    if (!operationsFirst)
        PutBytes(file, section(spec.operations, CRYPT_MD5BLOCK));
    PutBytes(file, section(spec.body, CRYPT_XOR));
    // Changes made here are covered by the CRC, since the trailer is computed afterwards. The
    // section offsets are not recomputed if the hook changes the size.
    if (spec.beforeTrailer)
        spec.beforeTrailer(file);
    PutBytes(file, BuildTrailer(file, key, spec.builtinKey, spec.checkWord, spec.checkPad));
    if (offsets)
        *offsets = o;
    return file;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    // Binary mode stops line-end translation from altering bytes such as 0x0A.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot create " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    // Stream buffer iterators read raw bytes without skipping white space; an empty file gives an
    // empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace klrtest
