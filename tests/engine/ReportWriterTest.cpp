// The test report writer: layout, offsets and ciphering of what it writes,
// read back with the engine's deciphering.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "ReportLayout.h"
#include "ReportWriter.h"
#include "SecurityObj.h"

using klrtest::Bytes;
using klrtest::Key;
using namespace klr;

namespace {

// Gives n bytes that go up by one from first, so Counting(3) is 1, 2, 3. Neighbouring bytes
// differ, which makes a section that is shifted or cut by one byte compare unequal. The counter is
// a BYTE and wraps to 0 after 255.
Bytes Counting(std::size_t n, BYTE first = 1)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), first);
    return b;
}

// Copies the half-open range [start, end), so end - start is the size of the result. Nothing is
// range-checked: the caller must keep 0 <= start <= end <= b.size().
Bytes Slice(const Bytes& b, int start, int end)
{
    return Bytes(b.begin() + start, b.begin() + end);
}

// Takes data by value, so the caller's stored bytes stay enciphered and can still be compared with
// the result. Each call uses a new CSecurityObj and passes the key itself, so no call depends on
// the one before it.
Bytes Decipher(Bytes data, const Key& key, int type)
{
    CSecurityObj sec;
    sec.Decipher(data.data(), static_cast<int>(data.size()), type, key.data());
    return data;
}

// Reads the 16-byte key block that starts 24 bytes before the end of the file; the last 8 bytes
// are not part of it. The CSecurityObj must be a new one, because a null key after a keyed call
// goes on with that call's key.
Key FileKeyOf(const Bytes& file)
{
    Key k;
    std::copy(file.end() - 24, file.end() - 8, k.begin());
    CSecurityObj sec; // the built-in key
    sec.Decipher(k.data(), 16, CRYPT_IDEA, nullptr);
    return k;
}

// Fills every section, with operations for generation 3 alone. Record puts a 3-byte head before
// the payload, so the resources take 13 + 33 = 46 bytes, the levels 40, the page-header block 44 +
// 1 = 45 and the page-end block 11 + 1 = 12. None of these is a whole number of cipher blocks, so
// each section also exercises the plain remainder at its end.
klrtest::ReportSpec FullSpec(WORD generation)
{
    klrtest::ReportSpec spec;
    spec.header.generation = generation;
    spec.header.title = "Title of the report";
    spec.header.levelNames = {"One", "Two", "", "Four", "", ""};
    spec.resources = klrtest::Concat({klrtest::Record(3, Counting(10)), klrtest::Record(5, Counting(30))});
    spec.levels = klrtest::Record(2, Counting(37));
    spec.operations = generation == 3 ? klrtest::Record(4, Counting(9)) : Bytes {};
    spec.pageHeaderBlock = klrtest::Concat({klrtest::Record(9, Counting(41)), {255}});
    spec.pageEndBlock = klrtest::Concat({klrtest::Record(7, Counting(8)), {255}});
    spec.body = Counting(100);
    spec.fileKey = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6};
    return spec;
}

} // namespace

TEST(ReportWriter, SectionsFollowTheLayoutAndDecipherBack)
{
    // Generation 3 is the one with an operations section and two more offsets in the header, so
    // the checks inside branch on it.
    for (WORD gen : {1, 2, 3, 4}) {
        SCOPED_TRACE(gen);
        const auto spec = FullSpec(gen);
        klrtest::ReportOffsets o;
        const Bytes file = klrtest::BuildReport(spec, &o);
        const int L = static_cast<int>(file.size());
        ByteSpan raw(file.data(), L);
        EXPECT_EQ(raw.U8(0), 1);
        const int H = raw.I16(1);
        EXPECT_EQ(H, o.headerLength);
        EXPECT_EQ(FileKeyOf(file), spec.fileKey);

        // The header record starts at byte 3, after the marker byte and the 16-bit length, and is
        // H bytes long.
        const Bytes header = Decipher(Slice(file, 3, 3 + H), spec.fileKey, CRYPT_IDEA);
        // The expected record can't be built from spec.header alone, since the section offsets are
        // known only once the writer has laid out the file. The lambda copies the fields, puts in
        // the offsets reported in o and builds the header again; equality then covers each byte,
        // strings included.
        EXPECT_EQ(header, klrtest::BuildHeader([&] {
                      auto f = spec.header;
                      f.bodyStart = o.bodyStart;
                      f.levelsStart = o.levelsStart;
                      f.levelsEnd = o.levelsEnd;
                      f.headerBlockStart = o.headerBlockStart;
                      f.headerBlockEnd = o.headerBlockEnd;
                      f.pageEndBlockStart = o.pageEndBlockStart;
                      f.pageEndBlockEnd = o.pageEndBlockEnd;
                      f.operationsStart = o.operationsStart;
                      f.operationsEnd = o.operationsEnd;
                      return f;
                  }()));
        ByteSpan h(header.data(), H);
        EXPECT_EQ(h.I32(0x28), o.bodyStart);
        EXPECT_EQ(h.I32(0x2C), o.levelsStart);
        EXPECT_EQ(h.I32(0x30), o.levelsEnd);
        EXPECT_EQ(h.I32(0x34), o.headerBlockStart);
        EXPECT_EQ(h.I32(0x38), o.headerBlockEnd);
        EXPECT_EQ(h.I32(0x3C), o.pageEndBlockStart);
        EXPECT_EQ(h.I32(0x40), o.pageEndBlockEnd);

        // Table order: resources, levels, operations, page-header block,
        // page-end block, body, trailer, back to back.
        EXPECT_EQ(o.resourcesStart, 3 + H);
        EXPECT_EQ(o.levelsStart, o.resourcesEnd);
        // The header stores no end for the resources. ResourcesEnd works it out from the starts of
        // the sections that may follow, and has to agree with the writer.
        EXPECT_EQ(ResourcesEnd(o.levelsStart, o.headerBlockStart, o.pageEndBlockStart, o.bodyStart), o.resourcesEnd);
        // The page-header block follows the operations when there are any, otherwise it follows
        // the levels directly.
        const int afterLevels = gen == 3 ? o.operationsEnd : o.levelsEnd;
        if (gen == 3) {
            EXPECT_EQ(o.operationsStart, o.levelsEnd);
            EXPECT_EQ(h.I32(0x44), o.operationsStart);
            EXPECT_EQ(h.I32(0x48), o.operationsEnd);
        }
        EXPECT_EQ(o.headerBlockStart, afterLevels);
        EXPECT_EQ(o.pageEndBlockStart, o.headerBlockEnd);
        EXPECT_EQ(o.bodyStart, o.pageEndBlockEnd);
        // The 24 bytes after the body are the 16-byte key block and 8 more bytes.
        EXPECT_EQ(o.bodyEnd, L - 24);

        // Resources use IDEA like the header, while the levels, operations and both page blocks
        // use MD5BLOCK. A section read back with the other type would not match.
        EXPECT_EQ(Decipher(Slice(file, o.resourcesStart, o.resourcesEnd), spec.fileKey, CRYPT_IDEA), spec.resources);
        EXPECT_EQ(Decipher(Slice(file, o.levelsStart, o.levelsEnd), spec.fileKey, CRYPT_MD5BLOCK), spec.levels);
        if (gen == 3) {
            EXPECT_EQ(Decipher(Slice(file, o.operationsStart, o.operationsEnd), spec.fileKey, CRYPT_MD5BLOCK),
                      spec.operations);
        }
        EXPECT_EQ(Decipher(Slice(file, o.headerBlockStart, o.headerBlockEnd), spec.fileKey, CRYPT_MD5BLOCK),
                  spec.pageHeaderBlock);
        EXPECT_EQ(Decipher(Slice(file, o.pageEndBlockStart, o.pageEndBlockEnd), spec.fileKey, CRYPT_MD5BLOCK),
                  spec.pageEndBlock);
    }
}

TEST(ReportWriter, OnlyWholeBlocksAreEncipheredAndTheBodyToItsLastByte)
{
    auto spec = FullSpec(1);
    // The fixed part of a generation 1 header is 0x44 = 68 bytes, so 77 - 68 = 9 letters with no
    // level names give exactly 77.
    spec.header.title = std::string(77 - 0x44, 'T'); // a 77-byte header record
    spec.header.levelNames = {};
    spec.levels = klrtest::Record(2, Counting(37)); // 40 bytes
    klrtest::ReportOffsets o;
    const Bytes file = klrtest::BuildReport(spec, &o);
    ASSERT_EQ(o.headerLength, 77);

    // IDEA works on 8-byte blocks: 77 bytes hold nine of them, 72 bytes, and the last 5 are stored
    // as they are. The title fills bytes 68 to 76, so those 5 are all 'T'.
    const Bytes plainHeader = Decipher(Slice(file, 3, 80), spec.fileKey, CRYPT_IDEA);
    const Bytes stored = Slice(file, 3, 80);
    EXPECT_TRUE(std::equal(stored.begin() + 72, stored.end(), plainHeader.begin() + 72)); // 5 plain
    EXPECT_EQ(Slice(plainHeader, 72, 77), Bytes(5, 'T'));
    // The last whole block must differ from its plain text, otherwise the plain tail would also
    // pass with a writer that enciphers nothing.
    EXPECT_NE(Slice(stored, 64, 72), Slice(plainHeader, 64, 72));

    const Bytes levels = Slice(file, o.levelsStart, o.levelsEnd);
    ASSERT_EQ(levels.size(), 40u);
    // MD5BLOCK works on 16-byte blocks: 40 bytes hold two, so bytes 32 to 39 stay plain.
    EXPECT_EQ(Slice(levels, 32, 40), Slice(spec.levels, 32, 40)); // 8 plain
    EXPECT_NE(Slice(levels, 0, 32), Slice(spec.levels, 0, 32));

    const Bytes body = Slice(file, o.bodyStart, o.bodyEnd);
    ASSERT_EQ(body.size(), 100u);
    // The body key is indexed from the start of the body, not of the file, and there is no plain
    // remainder: byte 99 is still XORed, with key byte 99 % 16 = 3.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(body[i], spec.body[i] ^ spec.fileKey[i % 16]) << i;
}

TEST(ReportWriter, ResourcesEndAtTheNextPresentSection)
{
    // No levels and no page-header block: the resources reach the page-end block.
    auto spec = FullSpec(3);
    // An empty section is left out of the file and its start is written as 0, which tells
    // ResourcesEnd to pass over it.
    spec.levels.clear();
    spec.pageHeaderBlock.clear();
    klrtest::ReportOffsets o;
    const Bytes file = klrtest::BuildReport(spec, &o);
    const Bytes header = Decipher(Slice(file, 3, 3 + o.headerLength), spec.fileKey, CRYPT_IDEA);
    ByteSpan h(header.data(), o.headerLength);
    EXPECT_EQ(h.I32(0x2C), 0);
    EXPECT_EQ(h.I32(0x34), 0);
    EXPECT_EQ(ResourcesEnd(h.I32(0x2C), h.I32(0x34), h.I32(0x3C), h.I32(0x28)), o.resourcesEnd);
    EXPECT_EQ(o.pageEndBlockStart, o.resourcesEnd);
    // The operations section then sits between the page-end block and the body.
    EXPECT_EQ(o.operationsStart, o.pageEndBlockEnd);
    // ResourcesEnd is given no operations offset. Operations placed straight after the resources
    // would be counted as part of them, so here they come after the page-end block.
    EXPECT_EQ(o.bodyStart, o.operationsEnd);
}

TEST(ReportWriter, HeaderStringsAndGenerationFields)
{
    klrtest::HeaderFields f;
    f.title = "Ti";
    f.levelNames = {"A", "", "CCC", "", "", "F"};
    // With no minimum length the record is exactly its fixed part plus the strings, which the
    // sizes below rely on.
    f.minLength = 0;

    f.generation = 3;
    Bytes h3 = klrtest::BuildHeader(f);
    EXPECT_EQ(ByteSpan(h3.data(), static_cast<int>(h3.size())).String(0x4C, 2), "Ti");
    // The strings start at 0x4C because generation 3 has two more 4-byte offsets at 0x44 and 0x48.
    // The 7 bytes are "Ti", "A", "CCC" and "F"; empty names take no room.
    EXPECT_EQ(h3.size(), 0x4Cu + 7);

    f.generation = 1;
    Bytes h1 = klrtest::BuildHeader(f);
    EXPECT_EQ(std::string(h1.begin() + 0x44, h1.end()), "TiACCCF");

    f.generation = 2;
    // A flag of -1 adds one byte after the strings and nothing else. With 0 the flag is followed
    // by two 16-bit column positions, at 8 and 10 bytes past 0x44.
    f.columnFlag = -1;
    Bytes h2 = klrtest::BuildHeader(f);
    ASSERT_EQ(h2.size(), 0x44u + 7 + 1);
    EXPECT_EQ(static_cast<std::int8_t>(h2.back()), -1);
    f.columnFlag = 0;
    f.column2Left = 9000;
    f.column3Left = 0;
    h2 = klrtest::BuildHeader(f);
    ByteSpan s2(h2.data(), static_cast<int>(h2.size()));
    EXPECT_EQ(s2.I8(0x44 + 7), 0);
    EXPECT_EQ(s2.I16(0x44 + 8), 9000);
    EXPECT_EQ(s2.I16(0x44 + 10), 0);

    // Stored lengths may disagree with the strings; short records are padded.
    f.generation = 1;
    // Only the stored length changes to -3; the title is still written in full. The record is then
    // 68 + 7 = 75 bytes, above the minimum of 70, so padding starts only once the strings are
    // emptied and 68 bytes are left.
    f.titleLength = -3;
    f.minLength = 70;
    Bytes h = klrtest::BuildHeader(f);
    ByteSpan s(h.data(), static_cast<int>(h.size()));
    EXPECT_EQ(s.I16(0x0E), -3);
    EXPECT_EQ(h.size(), 0x44u + 7);
    f.title.clear();
    f.levelNames = {};
    EXPECT_EQ(klrtest::BuildHeader(f).size(), 70u);
}

TEST(ReportWriter, HooksForHostileFiles)
{
    auto spec = FullSpec(1);
    // The hook runs after the writer has filled in its own offsets; otherwise the layout would
    // overwrite this value.
    spec.adjustHeader = [](klrtest::HeaderFields& f) { f.bodyStart = 0x7FFFFFF0; };
    // Changes only the length word at byte 1. The whole header record is still written and
    // enciphered, which is why the 80 bytes read below, ten whole IDEA blocks, decipher correctly.
    spec.headerLength = 12;
    spec.marker = 7;
    Bytes file = klrtest::BuildReport(spec);
    ByteSpan raw(file.data(), static_cast<int>(file.size()));
    EXPECT_EQ(raw.U8(0), 7);
    EXPECT_EQ(raw.I16(1), 12);
    Bytes header = Decipher(Slice(file, 3, 3 + 80), spec.fileKey, CRYPT_IDEA);
    EXPECT_EQ(ByteSpan(header.data(), 80).I32(0x28), 0x7FFFFFF0);

    spec = FullSpec(1);
    // These bytes replace the built header, and the length word follows their size. With ciphering
    // off, the resources can be compared directly from byte 3 + 10 = 13.
    spec.rawHeader = Bytes(10, 0xAB);
    spec.encipher = false;
    file = klrtest::BuildReport(spec);
    EXPECT_EQ(ByteSpan(file.data(), 3).I16(1), 10);
    EXPECT_EQ(Slice(file, 3, 13), Bytes(10, 0xAB));
    EXPECT_EQ(Slice(file, 13, 13 + static_cast<int>(spec.resources.size())), spec.resources);
}
