// Cross-check against two reports made by an independent writer of the
// format: trailer check, key block, header record and the sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "ReportLayout.h"
#include "ReportWriter.h"
#include "SecurityObj.h"
#include "TempFile.h"

using klrtest::Bytes;
using namespace klr;

namespace {

struct SampleFacts {
    const char* file;
    int generation, language, headerLength;
    const char* title;
    std::vector<std::string> levelNames;
    int pageCount, pageWidth, pageHeight, left, top, bottom, step, totalHeight;
    int body, levelsStart, levelsEnd, headerBlockStart, headerBlockEnd;
    int operationsStart, operationsEnd;
    int fonts, pages, levelValues, operations;
    std::vector<std::string> words;
};

const SampleFacts kSamples[] = {
    {"t10_report.KLR",
     1,
     1,
     140,
     "Rapport de contr\xF4le des installations de s\xE9"
     "curit\xE9",
     {"R\xE9gion", "Site", "B\xE2timent", "\xC9tage", "", ""},
     8,
     11906,
     16838,
     567,
     720,
     720,
     -2000,
     -124840,
     1859,
     528,
     1346,
     1346,
     1859,
     0,
     0,
     6,
     8,
     30,
     0,
     {"XQ1001Z", "XQ1002Z", "XQ1003Z"}},
    {"t20_report.KLR",
     3,
     3,
     157,
     "Inspection report of the safety installations",
     {"Region", "Site", "Building", "Floor", "Room", "Equipment"},
     8,
     11906,
     16838,
     567,
     720,
     720,
     -2000,
     -124840,
     2318,
     545,
     1650,
     1650,
     2198,
     2198,
     2318,
     6,
     8,
     35,
     5,
     {"XQ2001Z", "XQ2002Z", "XQ2003Z"}},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SampleFacts. Without it a failure would print the raw bytes of the struct in place of the file
// name.
void PrintTo(const SampleFacts& f, std::ostream* os)
{
    *os << f.file;
}

std::string SamplePath(const char* name)
{
    return std::string(KLR_SAMPLES_DIR) + "/" + name;
}

// Records of type in a deciphered section, walked as the format's readers do.
int CountRecords(const Bytes& section, BYTE type, int minPayload, bool headsOnlyForOthers)
{
    RecordCursor c(section.data(), static_cast<int>(section.size()));
    int count = 0;
    RecordHead h;
    while (!c.AtEnd() && c.PeekHead(h)) {
        // A negative length ends the count in both modes. A length of zero ends it only when whole
        // records are walked; with heads only, such a record is stepped over.
        if (h.length < 0 || (!headsOnlyForOthers && h.length == 0))
            break;
        // A record of the right type but with too short a payload is not counted, yet the walk
        // still steps over it and goes on.
        if (h.type == type && h.length >= minPayload)
            ++count;
        // With headsOnlyForOthers a record of another type is passed by its 3-byte head alone, and
        // its payload is then read as further heads: one at 0 with a length of 5 leads to 3, not
        // to 8. Records of the wanted type are passed whole in both modes.
        c.Advance(headsOnlyForOthers && h.type != type ? kRecordHeadSize : kRecordHeadSize + h.length);
    }
    return count;
}

Bytes Slice(const Bytes& b, int start, int end)
{
    return Bytes(b.begin() + start, b.begin() + end);
}

class SampleReports : public ::testing::TestWithParam<SampleFacts> { };

} // namespace

TEST_P(SampleReports, TrailerCheckPasses)
{
    CSecurityObj sec;
    EXPECT_TRUE(sec.CheckFile(SamplePath(GetParam().file)));
}

TEST_P(SampleReports, TrailerCheckFailsWhenAByteChanges)
{
    Bytes file = klrtest::ReadFile(SamplePath(GetParam().file));
    // Flips a single bit in the middle and keeps the size, so only a check of the contents can
    // notice it. The changed bytes go to a temporary file and the sample stays as it was.
    file[file.size() / 2] ^= 0x10;
    const std::string path = klrtest::TempFilePath("sample-changed.klr");
    klrtest::WriteFile(path, file);
    CSecurityObj sec;
    EXPECT_FALSE(sec.CheckFile(path));
}

TEST_P(SampleReports, HeaderAndSectionsDecipherToTheKnownFacts)
{
    const SampleFacts& f = GetParam();
    Bytes file = klrtest::ReadFile(SamplePath(f.file));
    // Anything shorter than the 3 leading bytes and the 24-byte trailer would make the slices
    // below run outside the file.
    ASSERT_GT(file.size(), 24u + 3u);
    const int L = static_cast<int>(file.size());
    ByteSpan raw(file.data(), L);
    EXPECT_EQ(raw.U8(0), kMarkerByte);
    const int H = raw.I16(1);
    // H sets the size of the header slice, so a wrong value has to end the test here.
    ASSERT_EQ(H, f.headerLength);

    // Key block under the built-in key gives the file key.
    CSecurityObj sec;
    BYTE fileKey[16];
    std::copy(file.end() - 24, file.end() - 8, fileKey);
    // sec is new at this point, so the null key means the built-in one. The 16 bytes are
    // deciphered in place and become the key of the file.
    ASSERT_TRUE(sec.Decipher(fileKey, 16, CRYPT_IDEA, nullptr));

    Bytes header = Slice(file, 3, 3 + H);
    // From here on sec holds the file key: the sections below pass a null key and go on with it.
    // This call must therefore stay before them.
    ASSERT_TRUE(sec.Decipher(header.data(), H, CRYPT_IDEA, fileKey));
    ByteSpan h(header.data(), H);
    EXPECT_EQ(h.U16(0x22), f.generation);
    EXPECT_EQ(h.U16(0x1E), f.language);
    EXPECT_EQ(h.U16(0x00), f.pageCount);
    EXPECT_EQ(h.I16(0x02), f.pageWidth);
    EXPECT_EQ(h.I16(0x04), f.pageHeight);
    EXPECT_EQ(h.I16(0x06), f.left);
    EXPECT_EQ(h.I16(0x0A), f.top);
    EXPECT_EQ(h.I16(0x0C), f.bottom);
    EXPECT_EQ(h.I16(0x1C), f.step);
    EXPECT_EQ(h.I32(0x24), f.totalHeight);
    EXPECT_EQ(h.I32(0x28), f.body);
    EXPECT_EQ(h.I32(0x2C), f.levelsStart);
    EXPECT_EQ(h.I32(0x30), f.levelsEnd);
    EXPECT_EQ(h.I32(0x34), f.headerBlockStart);
    EXPECT_EQ(h.I32(0x38), f.headerBlockEnd);
    // Neither sample has a page-end block, so its two offsets must not describe a section.
    EXPECT_FALSE(SectionPresent(h.I32(0x3C), h.I32(0x40)));
    // The strings follow the fixed part without separators: title first, then six level names. In
    // the first sample 68 + 49 for the title + 23 for the names gives the header length of 140; in
    // the second, which starts 8 bytes later, 76 + 45 + 36 gives 157.
    int pos = 0x44;
    if (f.generation == 3) {
        EXPECT_EQ(h.I32(0x44), f.operationsStart);
        EXPECT_EQ(h.I32(0x48), f.operationsEnd);
        pos = 0x4C;
    }
    EXPECT_EQ(h.String(pos, h.I16(0x0E)), f.title);
    // A negative length counts as an empty string and must not move the position backwards.
    pos += std::max<int>(0, h.I16(0x0E));
    for (int i = 0; i < 6; ++i) {
        // The six name lengths are 16-bit values from 0x10 to 0x1A, right behind the title length
        // at 0x0E.
        const int len = h.I16(0x10 + 2 * i);
        EXPECT_EQ(h.String(pos, len), f.levelNames[i]) << "level " << i + 1;
        pos += std::max(0, len);
    }

    // Resources (IDEA) up to the next section: fonts and pages.
    const int resEnd = ResourcesEnd(h.I32(0x2C), h.I32(0x34), h.I32(0x3C), h.I32(0x28));
    // In the first sample this is 143 to 528, 385 bytes. That is 48 whole IDEA blocks and one byte
    // that is stored plain.
    Bytes res = Slice(file, 3 + H, resEnd);
    ASSERT_TRUE(sec.Decipher(res.data(), static_cast<int>(res.size()), CRYPT_IDEA, nullptr));
    EXPECT_EQ(CountRecords(res, REC_FONT, MIN_FONT, false), f.fonts);
    EXPECT_EQ(CountRecords(res, REC_PAGE, 0, false), f.pages);

    // Levels and operations (MD5BLOCK).
    Bytes levels = Slice(file, f.levelsStart, f.levelsEnd);
    ASSERT_TRUE(sec.Decipher(levels.data(), static_cast<int>(levels.size()), CRYPT_MD5BLOCK, nullptr));
    EXPECT_EQ(levels[0], REC_LEVEL);
    // Levels and operations are walked in the mode that passes other types by their heads, unlike
    // the resources and the body.
    EXPECT_EQ(CountRecords(levels, REC_LEVEL, MIN_LEVEL, true), f.levelValues);
    // The first sample has no operations and an empty range, so reading ops[0] would go outside
    // the vector.
    if (f.operations > 0) {
        Bytes ops = Slice(file, f.operationsStart, f.operationsEnd);
        ASSERT_TRUE(sec.Decipher(ops.data(), static_cast<int>(ops.size()), CRYPT_MD5BLOCK, nullptr));
        EXPECT_EQ(ops[0], REC_OPERATION);
        EXPECT_EQ(CountRecords(ops, REC_OPERATION, MIN_OPERATION, true), f.operations);
    }

    // Page-header block (MD5BLOCK) holds records of the page kinds.
    Bytes block = Slice(file, f.headerBlockStart, f.headerBlockEnd);
    ASSERT_TRUE(sec.Decipher(block.data(), static_cast<int>(block.size()), CRYPT_MD5BLOCK, nullptr));
    EXPECT_TRUE(block[0] == REC_PARAGRAPH || block[0] == REC_BORDER || block[0] == REC_TEXT || block[0] == REC_PICTURE);

    // Body (XOR by body offset, partial last unit included): the known words.
    Bytes body = Slice(file, f.body, L - 24);
    // XorBody wants a klrtest::Key, so the lambda copies the plain array into one. The slice has
    // to begin exactly at the body start, because the key is indexed from there.
    klrtest::XorBody(body.data(), body.size(), [&] {
        klrtest::Key k;
        std::copy(fileKey, fileKey + 16, k.begin());
        return k;
    }());
    const std::string text(body.begin(), body.end());
    // Searches the raw body without parsing records, so it shows the deciphering to be right
    // whatever the record walk does.
    for (const auto& w : f.words)
        EXPECT_NE(text.find(w), std::string::npos) << w;
    // Walks whole records from the first body byte, which works only if the body starts at a
    // record head.
    EXPECT_TRUE(CountRecords(body, REC_TEXT, MIN_TEXT, false) > 0);
}

INSTANTIATE_TEST_SUITE_P(Independent, SampleReports, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 3); });
