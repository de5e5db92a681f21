// CSecurityObj: the deciphering calls and the trailer check of report files.
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "Crc32.h"
#include "ReportWriter.h"
#include "SecurityObj.h"
#include "TempFile.h"

using klrtest::Bytes;
using klrtest::Key;

namespace {

Bytes Counting(std::size_t n)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), BYTE {1});
    return b;
}

const Key kKeyA = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01};
const Key kKeyB = {0xA5, 0x5A, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};

// A report of about size bytes: the body is sized so that the file is
// exactly size bytes long.
Bytes ReportOfSize(std::size_t size, klrtest::ReportSpec spec = {})
{
    spec.body.clear();
    Bytes probe = klrtest::BuildReport(spec);
    if (size < probe.size())
        throw std::logic_error("size too small");
    spec.body = Counting(size - probe.size());
    Bytes file = klrtest::BuildReport(spec);
    EXPECT_EQ(file.size(), size);
    return file;
}

std::string WriteTemp(const std::string& name, const Bytes& bytes)
{
    std::string path = klrtest::TempFilePath(name);
    klrtest::WriteFile(path, bytes);
    return path;
}

} // namespace

TEST(SecurityObjDecipher, UnitsAndEdgeCases)
{
    struct Case {
        const char* name;
        int length;
        int type;
        bool result;
        int changedPrefix; // bytes that may change; the rest must not
    };
    const Case cases[] = {
        {"idea 7 bytes: no whole block", 7, CRYPT_IDEA, true, 0},
        {"idea 20 bytes: two blocks", 20, CRYPT_IDEA, true, 16},
        {"md5block 40 bytes: one block", 40, CRYPT_MD5BLOCK, true, 32},
        {"md5block 31 bytes", 31, CRYPT_MD5BLOCK, true, 0},
        {"xor 20 bytes: one unit", 20, CRYPT_XOR, true, 16},
        {"unknown type 0", 40, 0, false, 0},
        {"unknown type 4", 40, 4, false, 0},
        {"length 0", 0, CRYPT_IDEA, false, 0},
        {"negative length", -8, CRYPT_XOR, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes orig = Counting(48);
        Bytes data = orig;
        CSecurityObj sec;
        EXPECT_EQ(sec.Decipher(data.data(), c.length, c.type, kKeyA.data()), c.result);
        for (std::size_t i = static_cast<std::size_t>(c.changedPrefix); i < data.size(); ++i)
            ASSERT_EQ(data[i], orig[i]) << "byte " << i;
        if (c.changedPrefix > 0) {
            EXPECT_FALSE(std::equal(data.begin(), data.begin() + c.changedPrefix, orig.begin()));
        }
    }
    CSecurityObj sec;
    EXPECT_FALSE(sec.Decipher(nullptr, 16, CRYPT_XOR, nullptr));
}

TEST(SecurityObjDecipher, AGivenKeyStaysInForceEvenOnARefusedCall)
{
    CSecurityObj sec;
    BYTE dummy = 0;
    EXPECT_FALSE(sec.Decipher(&dummy, 0, CRYPT_IDEA, kKeyB.data()));
    EXPECT_EQ(sec.m_pKey, kKeyB.data());

    for (int type : {CRYPT_IDEA, CRYPT_MD5BLOCK, CRYPT_XOR}) {
        SCOPED_TRACE(type);
        const Bytes plain = Counting(64);
        Bytes data = plain;
        CSecurityObj writer;
        writer.m_pKey = kKeyB.data();
        ASSERT_TRUE(writer.Crypt(data.data(), 64, 1, type));
        EXPECT_NE(data, plain);
        // No key on this call: the one given before is used.
        ASSERT_TRUE(sec.Decipher(data.data(), 64, type, nullptr));
        EXPECT_EQ(data, plain);
    }
}

TEST(SecurityObjDecipher, KeyBytesChangedBehindThePointerAreUsed)
{
    // The object keeps the caller's pointer, not a copy of the key.
    Key key = kKeyA;
    CSecurityObj sec;
    Bytes a = Counting(8), b = Counting(8);
    ASSERT_TRUE(sec.Decipher(a.data(), 8, CRYPT_IDEA, key.data()));
    key = kKeyB;
    ASSERT_TRUE(sec.Decipher(b.data(), 8, CRYPT_IDEA, nullptr));
    Bytes expected = Counting(8);
    CSecurityObj fresh;
    fresh.Decipher(expected.data(), 8, CRYPT_IDEA, kKeyB.data());
    EXPECT_EQ(b, expected);
    EXPECT_NE(a, b);
}

TEST(SecurityObjDecipher, XorUsesKeyBytePerPosition)
{
    Bytes data(32, 0);
    CSecurityObj sec;
    ASSERT_TRUE(sec.Decipher(data.data(), 32, CRYPT_XOR, kKeyA.data()));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(data[i], kKeyA[i % 16]);
}

TEST(SecurityObjCheckFile, WriterReportsPass)
{
    for (WORD gen : {1, 2, 3, 4}) {
        klrtest::ReportSpec spec;
        spec.header.generation = gen;
        spec.header.title = "Report";
        spec.resources = klrtest::Record(3, Counting(12));
        spec.levels = klrtest::Record(2, Counting(20));
        spec.operations = gen == 3 ? klrtest::Record(4, Counting(6)) : Bytes {};
        spec.pageHeaderBlock = klrtest::Concat({klrtest::Record(7, Counting(8)), {255}});
        spec.pageEndBlock = klrtest::Concat({klrtest::Record(9, Counting(30)), {255}});
        spec.body = Counting(333);
        CSecurityObj sec;
        EXPECT_TRUE(sec.CheckFile(WriteTemp("gen.klr", klrtest::BuildReport(spec)))) << gen;
        EXPECT_FALSE(sec.m_pFile) << "the check closes its file";
    }
}

TEST(SecurityObjCheckFile, AnyFlippedByteBeforeTheCheckBlockFails)
{
    const Bytes file = ReportOfSize(300);
    const std::string path = klrtest::TempFilePath("flip.klr");
    for (std::size_t i = 0; i + 8 < file.size(); ++i) {
        Bytes bad = file;
        bad[i] ^= 0x01;
        klrtest::WriteFile(path, bad);
        CSecurityObj sec;
        ASSERT_FALSE(sec.CheckFile(path)) << "byte " << i;
    }
}

TEST(SecurityObjCheckFile, UnusedCheckBytesAndAZeroCheckWord)
{
    klrtest::ReportSpec spec;
    spec.body = Counting(100);
    spec.checkPad = {0xDE, 0xAD, 0xBE, 0xEF};
    CSecurityObj sec;
    EXPECT_TRUE(sec.CheckFile(WriteTemp("pad.klr", klrtest::BuildReport(spec))));

    // A check word of 0 passes whatever the file holds.
    spec.checkWord = 0;
    spec.beforeTrailer = [](Bytes& b) { b[10] ^= 0xFF; };
    EXPECT_TRUE(sec.CheckFile(WriteTemp("zero.klr", klrtest::BuildReport(spec))));

    // A wrong check word fails.
    spec.checkWord = 0x12345678;
    EXPECT_FALSE(sec.CheckFile(WriteTemp("wrong.klr", klrtest::BuildReport(spec))));
}

TEST(SecurityObjCheckFile, ZeroCheckWordIsReplacedByTheWholeFileCrc)
{
    const Bytes file = ReportOfSize(1000);
    const std::string path = WriteTemp("whole.klr", file);
    CSecurityObj sec;
    sec.Open(path, 0);
    ASSERT_TRUE(sec.m_pFile);
    DWORD check = 0;
    EXPECT_TRUE(sec.CheckCrc(&check));
    EXPECT_EQ(check, klr::Crc32Update(0, file.data(), file.size()));
}

TEST(SecurityObjCheckFile, AnotherBuiltinKeyFails)
{
    klrtest::ReportSpec spec;
    spec.body = Counting(64);
    spec.builtinKey = kKeyA;
    CSecurityObj sec;
    EXPECT_FALSE(sec.CheckFile(WriteTemp("otherkey.klr", klrtest::BuildReport(spec))));
}

TEST(SecurityObjCheckFile, LengthsAroundReadChunks)
{
    // 1 to 7 bytes in the last 32767-byte chunk, and around the pass's own
    // read size: the check still covers exactly the first L - 8 bytes.
    std::vector<std::size_t> sizes;
    for (std::size_t r = 1; r <= 8; ++r)
        sizes.push_back(32767 + r);
    for (std::size_t s : {2 * 32767 + 3, 262144 + 7, 262144 + 8, 262144 + 9, 262144})
        sizes.push_back(s);
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        Bytes file = ReportOfSize(size);
        const std::string path = WriteTemp("chunk.klr", file);
        CSecurityObj sec;
        EXPECT_TRUE(sec.CheckFile(path));
        file[size - 9] ^= 0x80; // last byte of the key block
        klrtest::WriteFile(path, file);
        EXPECT_FALSE(sec.CheckFile(path));
    }
}

TEST(SecurityObjCheckFile, ShortFilesFailWithoutReadingPastTheirEnd)
{
    for (std::size_t n = 0; n < 8; ++n) {
        CSecurityObj sec;
        EXPECT_FALSE(sec.CheckFile(WriteTemp("short.klr", Bytes(n, 0)))) << n;
    }
    // Exactly a check block over nothing: its CRC of 0 bytes is 0.
    Bytes block(8, 0);
    klrtest::EncipherIdea(block.data(), 8, klrtest::BuiltinKey());
    CSecurityObj sec;
    EXPECT_TRUE(sec.CheckFile(WriteTemp("eight.klr", block)));
}

TEST(SecurityObjCheckFile, UnopenableAndNonRegularFilesFail)
{
    CSecurityObj fresh;
    EXPECT_FALSE(fresh.CheckFile(""));
    EXPECT_FALSE(fresh.CheckFile(klrtest::TempFilePath("missing.klr")));
    EXPECT_FALSE(fresh.CheckFile(::testing::TempDir()));
    const std::string fifo = klrtest::TempFilePath("pipe.klr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(fresh.CheckFile(fifo)); // must not block
    EXPECT_FALSE(fresh.CheckFile("/dev/zero"));
}

TEST(SecurityObjOpen, KeepsStateOnFailureAndChecksTheOpenFile)
{
    const Bytes file = ReportOfSize(200);
    const std::string path = WriteTemp("open.klr", file);
    CSecurityObj sec;
    sec.Open("", 0);
    EXPECT_TRUE(sec.m_strFileName.empty());
    sec.Open(path, 0);
    ASSERT_TRUE(sec.m_pFile);
    EXPECT_EQ(sec.m_strFileName, path);
    EXPECT_EQ(sec.m_nFileSize, 200);

    sec.Open(klrtest::TempFilePath("nothing-here"), 0);
    EXPECT_FALSE(sec.m_pFile);
    EXPECT_EQ(sec.m_strFileName, path);
    EXPECT_EQ(sec.m_nFileSize, 200);

    // An empty path checks the file opened before; no file open fails.
    EXPECT_FALSE(sec.CheckFile(""));
    sec.Open(path, 0);
    EXPECT_TRUE(sec.CheckFile(""));
    EXPECT_FALSE(sec.m_pFile);
    // By name again.
    EXPECT_TRUE(sec.CheckFile(path));
}

TEST(SecurityObjCheckFile, ShortReadOfAShrunkenFileFails)
{
    // The file shrinks between Open and the CRC pass: the pass runs out of
    // bytes and fails instead of passing over garbage.
    const Bytes file = ReportOfSize(5000);
    const std::string path = WriteTemp("shrink.klr", file);
    CSecurityObj sec;
    sec.Open(path, 0);
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    DWORD check = 0x1234;
    EXPECT_FALSE(sec.CheckCrc(&check));
    check = 0;
    EXPECT_FALSE(sec.CheckCrc(&check));
}

TEST(SecurityObjCheckFile, LargeFilesCheckedInPartsGiveTheSameResult)
{
    // Large files are checked in parts on several threads; a change in any
    // part, and at the part boundaries, still fails the check. The sizes lie
    // on both sides of the threshold of the parted check (16 MiB covered),
    // by file size and by covered bytes.
    for (const std::size_t size : {(16u << 20) - 1, 16u << 20, (16u << 20) + 7, (16u << 20) + 8, (17u << 20) + 12345}) {
        SCOPED_TRACE(size);
        Bytes file = ReportOfSize(size);
        const std::string path = WriteTemp("large.klr", file);
        CSecurityObj sec;
        EXPECT_TRUE(sec.CheckFile(path));

        sec.Open(path, 0);
        DWORD whole = 0;
        EXPECT_TRUE(sec.CheckCrc(&whole));
        EXPECT_EQ(whole, klr::Crc32Update(0, file.data(), file.size()));
        sec.m_pFile.reset();

        const std::size_t covered = size - 8;
        for (std::size_t pos :
             {std::size_t {0}, covered / 4 - 1, covered / 4, covered / 2 + 1, 3 * (covered / 4), covered - 1}) {
            // One byte changed in place, then changed back.
            for (int pass = 0; pass < 2; ++pass) {
                file[pos] ^= 0x04;
                std::FILE* f = std::fopen(path.c_str(), "r+b");
                ASSERT_NE(f, nullptr);
                ASSERT_EQ(std::fseek(f, static_cast<long>(pos), SEEK_SET), 0);
                ASSERT_EQ(std::fputc(file[pos], f), file[pos]);
                std::fclose(f);
                if (pass == 0) {
                    EXPECT_FALSE(sec.CheckFile(path)) << pos;
                }
            }
        }
        EXPECT_TRUE(sec.CheckFile(path));
    }
}

TEST(SecurityObjCheckFile, FilesTooLargeForReportOffsetsFail)
{
    // The low 32 bits of this size are 108: checking those would seek to a
    // wrong check block and cover a wrong range. Such a file is refused
    // without reading it (the file is sparse: no disk space is used).
    const std::string path = klrtest::TempFilePath("huge.klr");
    const Bytes small = ReportOfSize(108);
    klrtest::WriteFile(path, small);
    ASSERT_EQ(::truncate(path.c_str(), (std::int64_t {1} << 32) + 108), 0);
    CSecurityObj sec;
    EXPECT_FALSE(sec.CheckFile(path));
    ASSERT_EQ(::truncate(path.c_str(), 108), 0);
    EXPECT_TRUE(sec.CheckFile(path));
}
