// Test-side report writer: the enciphering direction of the report format.
// Builds records, header records and whole report files from section bytes,
// with hooks for hostile fixtures.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WinTypes.h"

namespace klrtest {

using Bytes = std::vector<BYTE>;
using Key = std::array<BYTE, 16>;

// Little-endian appenders.
void PutU8(Bytes& out, unsigned v);
void PutU16(Bytes& out, unsigned v);
void PutI16(Bytes& out, int v);
void PutU32(Bytes& out, std::uint32_t v);
void PutI32(Bytes& out, std::int32_t v);
void PutBytes(Bytes& out, const Bytes& more);
void PutString(Bytes& out, const std::string& s); // raw bytes, no terminator
void SetI32(Bytes& out, std::size_t at, std::int32_t v);

// One record: type, int16 payload length, payload.
Bytes Record(BYTE type, const Bytes& payload);
// A record whose head claims declaredLength whatever the payload holds.
Bytes RecordWithLength(BYTE type, int declaredLength, const Bytes& payload);
// Concatenation of records (or any byte pieces).
Bytes Concat(const std::vector<Bytes>& parts);

// The built-in key of this build (from KLR_BUILTIN_KEY).
Key BuiltinKey();
// The file key the writer uses unless told otherwise.
Key DefaultFileKey();

// Fields of the header record.
struct HeaderFields {
    WORD pageCount = 1;
    std::int16_t pageWidth = 11906;
    std::int16_t pageHeight = 16838;
    std::int16_t leftMargin = 567;
    WORD reserved = 0;
    std::int16_t topMargin = 720;
    std::int16_t bottomMargin = 720;
    std::int16_t layoutStep = -2000;
    WORD language = 3;
    std::int16_t pageEndOffset = 0;
    WORD generation = 1;
    std::int32_t totalHeight = -16838;
    // Section offsets; BuildReport fills them in.
    std::int32_t bodyStart = 0;
    std::int32_t levelsStart = 0, levelsEnd = 0;
    std::int32_t headerBlockStart = 0, headerBlockEnd = 0;
    std::int32_t pageEndBlockStart = 0, pageEndBlockEnd = 0;
    std::int32_t operationsStart = 0, operationsEnd = 0; // generation 3 only
    std::string title; // Windows-1252 bytes
    std::array<std::string, 6> levelNames;
    // Stored lengths of title and level names; unset ones are the strings' sizes.
    std::optional<std::int16_t> titleLength;
    std::array<std::optional<std::int16_t>, 6> levelNameLengths;
    // Generation 2: column flag and the two column fields (written when the
    // flag is 0 or more).
    std::int8_t columnFlag = 0;
    std::int16_t column2Left = 8400;
    std::int16_t column3Left = 12400;
    // Zero bytes added at the end until the record has at least this length.
    int minLength = 70;
};

// Where each field sits in the header record.
namespace hdr {
inline constexpr int kPageCount = 0x00, kPageWidth = 0x02, kPageHeight = 0x04, kLeftMargin = 0x06, kTopMargin = 0x0A,
                     kBottomMargin = 0x0C, kTitleLength = 0x0E, kLevelNameLengths = 0x10, kLayoutStep = 0x1C,
                     kLanguage = 0x1E, kPageEndOffset = 0x20, kGeneration = 0x22, kTotalHeight = 0x24,
                     kBodyStart = 0x28, kLevelsStart = 0x2C, kLevelsEnd = 0x30, kHeaderBlockStart = 0x34,
                     kHeaderBlockEnd = 0x38, kPageEndBlockStart = 0x3C, kPageEndBlockEnd = 0x40,
                     kOperationsStart = 0x44, kOperationsEnd = 0x48, kStrings = 0x44, kStringsGen3 = 0x4C;
}

// The plain header record of fields.
Bytes BuildHeader(const HeaderFields& fields);

// What goes into a report file. Empty sections are left out (their offsets
// stay 0).
struct ReportSpec {
    HeaderFields header;
    Bytes resources; // font and page records
    Bytes levels; // level records
    Bytes operations; // operation records (generation 3)
    Bytes pageHeaderBlock; // records 7..10, usually ended by a 255 byte
    Bytes pageEndBlock;
    Bytes body;

    Key fileKey = DefaultFileKey();
    Key builtinKey = BuiltinKey(); // key of the key block and check block

    // Hooks for hostile fixtures.
    // Called with the computed offsets before the header is written; may
    // change any field that does not change the record's length.
    std::function<void(HeaderFields&)> adjustHeader;
    // Header record bytes used as they stand (no offsets patched in).
    std::optional<Bytes> rawHeader;
    // Stored header length (the int16 at offset 1) instead of the real one.
    std::optional<std::int16_t> headerLength;
    BYTE marker = 1;
    // Check word to store instead of the CRC (0 makes any file pass).
    std::optional<std::uint32_t> checkWord;
    // Bytes 4..7 of the plain check block.
    std::array<BYTE, 4> checkPad = {0, 0, 0, 0};
    // False writes every section plain (the trailer stays enciphered).
    bool encipher = true;
    // Called on the file's bytes after the sections are enciphered and
    // before the trailer is appended.
    std::function<void(Bytes&)> beforeTrailer;
};

// Offsets of the sections of a built report (start, end); absent ones 0, 0.
struct ReportOffsets {
    int headerLength = 0;
    std::int32_t resourcesStart = 0, resourcesEnd = 0;
    std::int32_t levelsStart = 0, levelsEnd = 0;
    std::int32_t operationsStart = 0, operationsEnd = 0;
    std::int32_t headerBlockStart = 0, headerBlockEnd = 0;
    std::int32_t pageEndBlockStart = 0, pageEndBlockEnd = 0;
    std::int32_t bodyStart = 0, bodyEnd = 0;
};

// The whole report file: marker, header length, header, resources, levels,
// operations, page-header block, page-end block, body, key block, check
// block. Sections are enciphered as the format says: header and resources
// IDEA, levels, operations and both blocks MD5BLOCK (whole blocks only), the
// body XOR by body offset, all under the file key; the key block holds the
// file key and the check block the CRC-32 of everything before it, both
// under the built-in key. When there is no levels section, the operations
// section goes after the page-end block, so that the resources still end
// at the next section.
Bytes BuildReport(const ReportSpec& spec, ReportOffsets* offsets = nullptr);

// The trailer (key block and check block) for the bytes before it.
Bytes BuildTrailer(const Bytes& before, const Key& fileKey, const Key& builtinKey,
                   std::optional<std::uint32_t> checkWord = std::nullopt, std::array<BYTE, 4> checkPad = {0, 0, 0, 0});

// Enciphering primitives of the writer.
void EncipherIdea(BYTE* data, std::size_t length, const Key& key); // whole 8-byte blocks
void EncipherMd5Block(BYTE* data, std::size_t length, const Key& key); // whole 32-byte blocks
void XorBody(BYTE* data, std::size_t length, const Key& key, std::size_t bodyOffset = 0);

// Writes bytes to path; throws std::runtime_error on failure.
void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

} // namespace klrtest
