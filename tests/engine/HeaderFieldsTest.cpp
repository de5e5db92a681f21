// The header record's fields, parsed from plain (already deciphered) bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocObj.h"
#include "File.h"
#include "ReportWriter.h"
#include "TempFile.h"

namespace {
using Bytes = std::vector<BYTE>;

// Stores the low 16 bits with the low byte first, so a negative value goes in as two's complement:
// -2000 is 0xF830 and becomes the bytes 30 F8. Both bytes must already exist, since nothing here
// grows the vector.
void Put16(Bytes& b, int at, int v)
{
    b[at] = static_cast<BYTE>(v & 0xFF);
    b[at + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
}
// Same byte order over four bytes: -124840 is 0xFFFE1858 and becomes 58 18 FE FF.
void Put32(Bytes& b, int at, long long v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
}

// A plain header record: fixed fields, then the strings (title and six
// names) with their lengths, then whatever tail the case appends.
struct Header {
    int generation = 1;
    std::vector<std::string> strings = {"Title", "L1", "L2", "", "", "", ""};
    // Replaces only the stored lengths, while the string bytes are still written whole, so a case
    // can make the two disagree. When set it needs seven entries, because Build indexes it for
    // each string.
    std::vector<int> lengthOverride; // per string, when not empty
    Bytes tail;
    int padTo = 0; // minimum record size

    Bytes Build() const
    {
        // Generation 3 has two more 32-bit offsets at 0x44 and 0x48, which push the strings back
        // by eight bytes.
        const int at = generation == 3 ? 0x4C : 0x44;
        Bytes b(at, 0);
        Put16(b, 0x00, 8);
        Put16(b, 0x02, 11906);
        Put16(b, 0x04, 16838);
        Put16(b, 0x06, 567);
        // None of the expectations mentions this value. A parser reading a margin from the wrong
        // slot would pick it up and fail.
        Put16(b, 0x08, 0x7777);
        Put16(b, 0x0A, 720);
        Put16(b, 0x0C, 730);
        Put16(b, 0x1C, -2000);
        Put16(b, 0x1E, 3);
        Put16(b, 0x20, 1500);
        Put16(b, 0x22, generation);
        Put32(b, 0x24, -124840);
        // Seven offsets from 0x28 to 0x40, each with its own value from 1000 to 1600, so that two
        // swapped fields show up.
        for (int i = 0; i < 7; ++i)
            Put32(b, 0x28 + 4 * i, 1000 + 100 * i);
        if (generation == 3) {
            Put32(b, 0x44, 5000);
            Put32(b, 0x48, 5100);
        }
        // The lengths fill 0x0E to 0x1A, just short of the field at 0x1C. The strings follow the
        // fixed part back to back with no terminators, so each one is found only by adding up the
        // lengths before it.
        for (int i = 0; i < 7; ++i) {
            const std::string& s = strings[static_cast<std::size_t>(i)];
            const int len =
                lengthOverride.empty() ? static_cast<int>(s.size()) : lengthOverride[static_cast<std::size_t>(i)];
            Put16(b, 0x0E + 2 * i, len);
            b.insert(b.end(), s.begin(), s.end());
        }
        b.insert(b.end(), tail.begin(), tail.end());
        // Padding only lengthens; a record already longer than padTo keeps its size.
        if (static_cast<int>(b.size()) < padTo)
            b.resize(static_cast<std::size_t>(padTo), 0);
        return b;
    }
};

// The five bytes a case appends as its tail, directly after the last string: a flag byte, then two
// 16-bit columns at the odd positions 1 and 3.
Bytes Columns(int flag, int col2, int col3)
{
    Bytes b(5, 0);
    b[0] = static_cast<BYTE>(flag);
    Put16(b, 1, col2);
    Put16(b, 3, col3);
    return b;
}
} // namespace

TEST(HeaderFields, FixedFieldsAndStrings)
{
    const Bytes b = Header {}.Build();
    CDocObj doc;
    ASSERT_TRUE(doc.ParseFields(klr::ByteSpan(b.data(), static_cast<int>(b.size()))));
    EXPECT_EQ(doc.m_nPageCount, 8);
    // The working count and the working total height start out equal to the stored values once the
    // record is parsed.
    EXPECT_EQ(doc.m_nWorkPageCount, 8);
    EXPECT_EQ(doc.m_nPageWidth, 11906);
    EXPECT_EQ(doc.m_nPageHeight, 16838);
    EXPECT_EQ(doc.m_nLeftMargin, 567);
    EXPECT_EQ(doc.m_nTopMargin, 720);
    EXPECT_EQ(doc.m_nBottomMargin, 730);
    EXPECT_EQ(doc.m_nLayoutStep, -2000);
    EXPECT_EQ(doc.m_nLanguage, 3);
    EXPECT_EQ(doc.m_nPageEndOffset, 1500);
    EXPECT_EQ(doc.m_nGeneration, 1);
    EXPECT_EQ(doc.m_nTotalHeight, -124840);
    EXPECT_EQ(doc.m_nWorkTotalHeight, -124840);
    EXPECT_EQ(doc.m_nBodyStart, 1000);
    EXPECT_EQ(doc.m_nLevelsStart, 1100);
    EXPECT_EQ(doc.m_nLevelsEnd, 1200);
    EXPECT_EQ(doc.m_nHeaderBlockStart, 1300);
    EXPECT_EQ(doc.m_nHeaderBlockEnd, 1400);
    EXPECT_EQ(doc.m_nPageEndBlockStart, 1500);
    EXPECT_EQ(doc.m_nPageEndBlockEnd, 1600);
    // In a generation 1 record the title text begins at 0x44, so reading an operations offset
    // there would give letters instead of 0.
    EXPECT_EQ(doc.m_nOperationsStart, 0);
    EXPECT_EQ(doc.m_strTitle, "Title");
    EXPECT_EQ(doc.m_strLevelName[0], "L1");
    EXPECT_EQ(doc.m_strLevelName[1], "L2");
    EXPECT_EQ(doc.m_strLevelName[2], "");
    EXPECT_EQ(doc.m_nColumn2Left, 0);
    EXPECT_EQ(doc.m_nColumn3Left, 0);
}

// One record and what the document must hold after it. For a rejected record the expected values
// are the defaults of a fresh document.
struct HeaderCase {
    const char* name;
    Header header;
    bool parsed;
    const char* title;
    const char* level1;
    const char* level2;
    int col2, col3, opsStart, opsEnd;
};

class HeaderCases : public testing::TestWithParam<HeaderCase> { };

TEST_P(HeaderCases, Parse)
{
    const HeaderCase& c = GetParam();
    const Bytes b = c.header.Build();
    CDocObj doc;
    EXPECT_EQ(doc.ParseFields(klr::ByteSpan(b.data(), static_cast<int>(b.size()))), c.parsed);
    EXPECT_EQ(doc.m_strTitle, c.title);
    EXPECT_EQ(doc.m_strLevelName[0], c.level1);
    EXPECT_EQ(doc.m_strLevelName[1], c.level2);
    EXPECT_EQ(doc.m_nColumn2Left, c.col2);
    EXPECT_EQ(doc.m_nColumn3Left, c.col3);
    EXPECT_EQ(doc.m_nOperationsStart, c.opsStart);
    EXPECT_EQ(doc.m_nOperationsEnd, c.opsEnd);
    // Build stores 8 in each record, so a count still at 0 shows that a rejected record left the
    // document alone.
    EXPECT_EQ(doc.m_nPageCount, c.parsed ? 8 : 0);
    EXPECT_EQ(doc.m_nGeneration, c.parsed ? c.header.generation : 1);
}

namespace {
// The default strings are all empty, which leaves just the fixed part and the tail. A caller
// passing its own list must give seven, as Build indexes them all.
Header H(int generation, std::vector<std::string> strings = {"", "", "", "", "", "", ""}, Bytes tail = {},
         std::vector<int> lengths = {}, int padTo = 0)
{
    Header h;
    h.generation = generation;
    h.strings = std::move(strings);
    h.tail = std::move(tail);
    h.lengthOverride = std::move(lengths);
    h.padTo = padTo;
    return h;
}
} // namespace

// A length moves the read position even when the text is cut: "nameCutAtZero" keeps two characters
// but finds "next" ten bytes on. A length of -1 moves nothing, so "Name1" is read where the title
// would start. In "stringsPastTheRecord" the title just fits the 72 bytes, and the 300 after it
// leaves both names empty. For the columns, a flag of -1, a zero third column or a cut tail gives
// 8400 and 12400 for both: the bytes 58 1B hold a complete 7000, yet it is dropped because the
// third column is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderCases,
    testing::Values(
        // 0x44 holds 68 bytes + "ab" = 70: parsed; 69 is not.
        HeaderCase {"length70", H(1, {"ab", "", "", "", "", "", ""}), true, "ab", "", "", 0, 0, 0, 0},
        HeaderCase {"length69", H(1, {"a", "", "", "", "", "", ""}), false, "", "", "", 0, 0, 0, 0},
        HeaderCase {"tech20TitleAt4C", H(3, {"Report", "R", "", "", "", "", ""}), true, "Report", "R", "", 0, 0, 5000,
                    5100},
        HeaderCase {"titleMinusOne", H(1, {"", "Name1", "N2", "", "", "", ""}, {}, {-1, 5, 2, 0, 0, 0, 0}), true, "",
                    "Name1", "N2", 0, 0, 0, 0},
        HeaderCase {"nameCutAtZero", H(1, {"T", std::string("ab\0defghij", 10), "next", "", "", "", ""}), true, "T",
                    "ab", "next", 0, 0, 0, 0},
        HeaderCase {"stringsPastTheRecord", H(1, {"abcd", "", "", "", "", "", ""}, {}, {4, 300, 20, 0, 0, 0, 0}), true,
                    "abcd", "", "", 0, 0, 0, 0},
        HeaderCase {"tech16FlagMinusOne", H(2, {"T", "", "", "", "", "", ""}, Columns(-1, 5, 6)), true, "T", "", "",
                    8400, 12400, 0, 0},
        HeaderCase {"tech16Column3Zero", H(2, {"T", "", "", "", "", "", ""}, Columns(0, 5, 0)), true, "T", "", "", 8400,
                    12400, 0, 0},
        HeaderCase {"tech16Columns", H(2, {"T", "", "", "", "", "", ""}, Columns(0, 7000, 11000)), true, "T", "", "",
                    7000, 11000, 0, 0},
        HeaderCase {"tech16ColumnsPastTheRecord", H(2, {"T", "", "", "", "", "", ""}, Bytes {0, 0x58, 0x1B}), true, "T",
                    "", "", 8400, 12400, 0, 0},
        HeaderCase {"tech10IgnoresColumns", H(1, {"T", "", "", "", "", "", ""}, Columns(0, 7000, 11000)), true, "T", "",
                    "", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset at 0x48 takes bytes 72 to 75, so a 75-byte record lacks its last one. The offset at
// 0x44 is complete but must stay 0 too: the pair is taken together or not at all. The record is
// still parsed, being over the 70-byte minimum.
TEST(HeaderFields, Tech20ShorterThan76KeepsItsOperationsAtZero)
{
    Header h = H(3);
    Bytes b = h.Build();
    b.resize(75); // the operations end at 0x48 no longer fits
    CDocObj doc;
    ASSERT_TRUE(doc.ParseFields(klr::ByteSpan(b.data(), 75)));
    EXPECT_EQ(doc.m_nGeneration, 3);
    EXPECT_EQ(doc.m_nOperationsStart, 0);
    EXPECT_EQ(doc.m_nOperationsEnd, 0);
}

// The buffer has 69 bytes and the key is null, so each call must be refused on its pointer or
// length before a record byte or the key is used.
TEST(HeaderFields, NullOrShortRecordsAreIgnored)
{
    CDocObj doc;
    Bytes b(69, 0xAB);
    EXPECT_EQ(doc.ParseHeader(nullptr, 100, nullptr), 0);
    EXPECT_EQ(doc.ParseHeader(b.data(), 69, nullptr), 0);
    EXPECT_EQ(b[0], 0xAB); // nothing deciphered
    EXPECT_EQ(doc.ParseHeader(b.data(), 0xFFFF, nullptr), 0); // -1 as a signed length
    EXPECT_EQ(doc.m_nGeneration, 1);
    EXPECT_EQ(doc.m_nPageCount, 0);
}

namespace {
// The operations offsets are set whatever the generation, and the generation 1 test relies on the
// parser leaving them at 0. The names "One" and "Two" add the six bytes counted there.
klrtest::HeaderFields WriterFields(WORD generation, const std::string& title)
{
    klrtest::HeaderFields f;
    f.generation = generation;
    f.pageCount = 12;
    f.title = title;
    f.levelNames = {"One", "Two", "", "", "", ""};
    f.bodyStart = 4321;
    f.levelsStart = 200;
    f.levelsEnd = 300;
    f.operationsStart = 300;
    f.operationsEnd = 350;
    return f;
}
} // namespace

TEST(HeaderRecord, ParseHeaderDeciphersWholeBlocksOnly)
{
    // 0x44 + 9 + 6 = 83 bytes: 80 enciphered, the last 3 (of "Two") plain.
    const klrtest::HeaderFields f = WriterFields(1, "Title 123");
    Bytes record = klrtest::BuildHeader(f);
    // The size is pinned because the test depends on the remainder: 83 is ten blocks of 8 bytes
    // plus 3.
    ASSERT_EQ(record.size(), 83u);
    const klrtest::Key key = klrtest::DefaultFileKey();
    klrtest::EncipherIdea(record.data(), record.size(), key);
    // Checks the enciphering side first, so that a wrong name further down points at the parser.
    EXPECT_EQ(std::string(record.end() - 3, record.end()), "Two");
    CDocObj doc;
    // The return value is the record's length when it is accepted, against 0 for a refused one.
    EXPECT_EQ(doc.ParseHeader(record.data(), static_cast<WORD>(record.size()), key.data()), 83);
    EXPECT_EQ(doc.m_nPageCount, 12);
    EXPECT_EQ(doc.m_nBodyStart, 4321);
    EXPECT_EQ(doc.m_strTitle, "Title 123");
    EXPECT_EQ(doc.m_strLevelName[0], "One");
    EXPECT_EQ(doc.m_strLevelName[1], "Two");
    EXPECT_EQ(doc.m_nOperationsStart, 0); // not generation 3
}

TEST(HeaderRecord, ReadFromFileParsesOnlyWhatWasRead)
{
    const klrtest::Key key = klrtest::DefaultFileKey();
    Bytes record = klrtest::BuildHeader(WriterFields(3, "Operations"));
    const int length = static_cast<int>(record.size());
    klrtest::EncipherIdea(record.data(), record.size(), key);
    Bytes file;
    // One byte and a 16-bit length precede the record, which is why the reads below seek to 3.
    klrtest::PutU8(file, 1);
    klrtest::PutI16(file, length);
    klrtest::PutBytes(file, record);

    const std::string full = klrtest::TempFilePath("header-full.bin");
    klrtest::WriteFile(full, file);
    CFile f;
    ASSERT_TRUE(f.Open(full, CFile::modeRead | CFile::shareDenyNone));
    f.Seek(3, CFile::begin);
    CDocObj doc;
    doc.ReadFromFile(&f, static_cast<short>(length), key.data());
    EXPECT_EQ(doc.m_nGeneration, 3);
    EXPECT_EQ(doc.m_strTitle, "Operations");
    EXPECT_EQ(doc.m_nOperationsStart, 300);
    EXPECT_EQ(doc.m_nOperationsEnd, 350);
    f.Close();

    // The file ends 60 bytes into a record said to be longer: below the
    // minimum of what can be parsed, so nothing is.
    const std::string cut = klrtest::TempFilePath("header-cut.bin");
    // The 63 bytes are the 3 leading ones and 60 of the record, while the call still passes the
    // full length. The bytes actually read must decide, not the length asked for.
    klrtest::WriteFile(cut, Bytes(file.begin(), file.begin() + 63));
    ASSERT_TRUE(f.Open(cut, CFile::modeRead | CFile::shareDenyNone));
    f.Seek(3, CFile::begin);
    CDocObj cutDoc;
    cutDoc.ReadFromFile(&f, static_cast<short>(length), key.data());
    EXPECT_EQ(cutDoc.m_nGeneration, 1);
    EXPECT_EQ(cutDoc.m_nPageCount, 0);
    cutDoc.ReadFromFile(&f, 69, key.data());
    cutDoc.ReadFromFile(nullptr, 100, key.data());
    EXPECT_EQ(cutDoc.m_nPageCount, 0);
}
