// The three ciphers and the CRC against independent references: the
// published IDEA vector, libgcrypt's IDEA, OpenSSL's MD5 compression and a
// bit-by-bit CRC.
#include <gcrypt.h>
#include <gtest/gtest.h>
#include <openssl/md5.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Crc32.h"
#include "Idea.h"
#include "Md5Block.h"
#include "ReportWriter.h"
#include "SecurityObj.h"

using klrtest::Bytes;
using klrtest::Key;

namespace {

// One generator with a fixed seed serves the whole program part, so every draw moves the sequence
// on for the tests after it. A test run alone through a filter therefore sees other bytes than in
// a full run, and to repeat a failing round the same tests have to run in the same order.
std::mt19937& Rng()
{
    static std::mt19937 rng(20261219);
    return rng;
}

Bytes RandomBytes(std::size_t n)
{
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<BYTE>(Rng()());
    return b;
}

Key RandomKey()
{
    Key k;
    for (auto& x : k)
        x = static_cast<BYTE>(Rng()());
    return k;
}

// libgcrypt's IDEA works on big-endian words: swap the two bytes of every word.
Bytes SwapWords(Bytes b)
{
    // Swapping is its own inverse, so the same function converts into libgcrypt's order and back.
    // The bound i + 1 < size leaves the last byte of an odd-sized buffer where it is.
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        std::swap(b[i], b[i + 1]);
    return b;
}

// Key and input go in word-swapped and the result is swapped back, so callers compare it directly
// with the little-endian output of the code under test. ECB takes each 8-byte block by itself, so
// data must be a multiple of 8 bytes long.
Bytes GcryptIdea(const Key& key, const Bytes& data, bool encrypt)
{
    // libgcrypt has to be initialised before its first cipher is opened. The static initialiser
    // does this once, on the first call, however many rounds follow.
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
    gcry_cipher_hd_t h = nullptr;
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and do not compile
    // in a function that returns Bytes.
    EXPECT_EQ(gcry_cipher_open(&h, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0), 0u);
    Bytes k = SwapWords(Bytes(key.begin(), key.end()));
    EXPECT_EQ(gcry_cipher_setkey(h, k.data(), k.size()), 0u);
    Bytes in = SwapWords(data), out(data.size());
    if (encrypt)
        EXPECT_EQ(gcry_cipher_encrypt(h, out.data(), out.size(), in.data(), in.size()), 0u);
    else
        EXPECT_EQ(gcry_cipher_decrypt(h, out.data(), out.size(), in.data(), in.size()), 0u);
    gcry_cipher_close(h);
    return SwapWords(out);
}

// Takes data by value and deciphers that copy in place, so the caller's ciphertext stays usable
// for further comparisons.
Bytes Decipher(Bytes data, const Key& key, int type)
{
    CSecurityObj sec;
    EXPECT_TRUE(sec.Decipher(data.data(), static_cast<int>(data.size()), type, key.data()));
    return data;
}

} // namespace

TEST(Idea, PublishedVectorInLittleEndianWords)
{
    // The key is the words 1 to 8 and the plaintext the words 0 to 3, low byte first; the cipher
    // bytes FB 11 are likewise the word 0x11FB.
    const Key key = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0};
    const Bytes plain = {0, 0, 1, 0, 2, 0, 3, 0};
    const Bytes cipher = {0xFB, 0x11, 0x2B, 0xED, 0x98, 0x01, 0xE5, 0x6D};

    Bytes b = plain;
    klrtest::EncipherIdea(b.data(), b.size(), key);
    EXPECT_EQ(b, cipher);
    EXPECT_EQ(Decipher(cipher, key, CRYPT_IDEA), plain);
}

TEST(Idea, MatchesLibgcryptOnRandomKeysAndBlocks)
{
    for (int round = 0; round < 200; ++round) {
        const Key key = RandomKey();
        const Bytes plain = RandomBytes(8 * (1 + round % 9)); // 1 to 9 blocks
        Bytes enc = plain;
        klrtest::EncipherIdea(enc.data(), enc.size(), key);
        ASSERT_EQ(enc, GcryptIdea(key, plain, true)) << "round " << round;
        ASSERT_EQ(Decipher(enc, key, CRYPT_IDEA), GcryptIdea(key, enc, false)) << "round " << round;
    }
}

TEST(Idea, LongRunsOfBlocksMatchLibgcryptInBothDirections)
{
    // Runs long enough for every width the blocks are taken in side by
    // side, with words of 0 (which stands for 65536), 1 and 0xFFFF among
    // random ones, under random keys and keys with zero subkeys.
    for (int round = 0; round < 60; ++round) {
        const Key key = round % 5 == 0 ? Key {} : RandomKey();
        // 7 and 83 share no factor, so the 60 rounds give 60 different run lengths: round 0 has 1
        // block, round 11 has 78, round 12 has 2 and round 59 has 82.
        Bytes plain = RandomBytes(8 * (1 + round * 7 % 83));
        for (std::size_t i = 0; i + 1 < plain.size(); i += 2) {
            const unsigned pick = Rng()() % 8;
            if (pick < 3) {
                const unsigned w = pick == 0 ? 0 : pick == 1 ? 1 : 0xFFFF;
                plain[i] = static_cast<BYTE>(w);
                plain[i + 1] = static_cast<BYTE>(w >> 8);
            }
        }
        CSecurityObj writer;
        writer.m_pKey = key.data();
        Bytes enc = plain;
        ASSERT_TRUE(writer.Crypt(enc.data(), static_cast<int>(enc.size()), 1, CRYPT_IDEA));
        ASSERT_EQ(enc, GcryptIdea(key, plain, true)) << "round " << round;
        ASSERT_EQ(Decipher(enc, key, CRYPT_IDEA), plain) << "round " << round;
        // Deciphering bytes that were never enciphered brings the planted words 0, 1 and 0xFFFF
        // straight to the input of the decipher side; in enc they have been scrambled.
        ASSERT_EQ(Decipher(plain, key, CRYPT_IDEA), GcryptIdea(key, plain, false)) << "round " << round;
    }
}

TEST(Idea, SubkeysWithZeroAndOneWordsInvert)
{
    // Keys whose subkeys include 0 and 1 exercise the inverses of both.
    for (const Key& key : {Key {}, Key {1, 0}, Key {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1}}) {
        const Bytes plain = RandomBytes(32);
        Bytes enc = plain;
        klrtest::EncipherIdea(enc.data(), enc.size(), key);
        EXPECT_EQ(enc, GcryptIdea(key, plain, true));
        // Both values are their own inverse modulo 65537: 1 plainly, and 0 because it stands for
        // 65536, which is -1 there.
        EXPECT_EQ(Decipher(enc, key, CRYPT_IDEA), plain);
    }
}

TEST(Xor, EqualsTheByteFormAtEveryPositionAndLength)
{
    // The body is deciphered window by window, at any offset of a buffer
    // and any length: each whole 16-byte unit from the start XOR the key,
    // byte j with key byte j; the bytes after the last whole unit stay.
    const Key key = RandomKey();
    // The longest window is 65504 bytes and the highest offset 62 (0 to 20 one by one, then steps
    // of 7), so 64 extra bytes keep every window inside the buffer.
    const Bytes source = RandomBytes(65504 + 64);
    std::vector<int> lengths;
    for (int n = 0; n <= 80; ++n)
        lengths.push_back(n);
    for (int n : {95, 96, 97, 127, 128, 129, 4095, 4096, 65503, 65504})
        lengths.push_back(n);
    for (int offset = 0; offset < 64; offset += offset < 20 ? 1 : 7) {
        for (int n : lengths) {
            Bytes expected = source;
            // n / 16 * 16 rounds down to whole units: for n = 95 the bytes 0 to 79 change and 80
            // to 94 stay. The key index counts from the start of the window, not of the buffer.
            for (int i = 0; i < n / 16 * 16; ++i)
                expected[static_cast<std::size_t>(offset + i)] ^= key[static_cast<std::size_t>(i % 16)];
            Bytes data = source;
            CSecurityObj sec;
            // Only an empty window reports false. Lengths 1 to 15 report true although no byte
            // changes.
            EXPECT_EQ(sec.Decipher(data.data() + offset, n, CRYPT_XOR, key.data()), n > 0);
            // The whole buffer is compared, so a write before the offset or behind the window
            // fails too.
            ASSERT_EQ(data, expected) << "offset " << offset << ", length " << n;
        }
    }
}

TEST(Md5Compress, MatchesOpenSslTransform)
{
    for (int round = 0; round < 200; ++round) {
        const Bytes block = RandomBytes(64);
        std::uint32_t state[4];
        for (auto& s : state)
            s = Rng()();
        MD5_CTX ctx;
        std::memset(&ctx, 0, sizeof ctx);
        ctx.A = state[0];
        ctx.B = state[1];
        ctx.C = state[2];
        ctx.D = state[3];
        MD5_Transform(&ctx, block.data());
        klr::Md5Compress(state, block.data());
        ASSERT_EQ(state[0], ctx.A);
        ASSERT_EQ(state[1], ctx.B);
        ASSERT_EQ(state[2], ctx.C);
        ASSERT_EQ(state[3], ctx.D);
    }
}

namespace {

// The block cipher's round function written with OpenSSL's transform.
Bytes RefF(const BYTE* x, const BYTE* k)
{
    MD5_CTX ctx;
    // Each call starts from MD5's standard initial state, so the result depends on x and k alone.
    // 16 data bytes and 48 key bytes fill exactly one 64-byte block, with no padding.
    MD5_Init(&ctx);
    BYTE block[64];
    std::memcpy(block, x, 16);
    std::memcpy(block + 16, k, 48);
    MD5_Transform(&ctx, block);
    Bytes out;
    for (auto w : {ctx.A, ctx.B, ctx.C, ctx.D})
        klrtest::PutU32(out, w);
    return out;
}

Bytes Xor(const Bytes& a, const Bytes& b)
{
    Bytes r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        r[i] = a[i] ^ b[i];
    return r;
}

} // namespace

TEST(Md5Block, EncipherMatchesReferenceAndDecipherInverts)
{
    for (int round = 0; round < 50; ++round) {
        const Key key = RandomKey();
        // Round keys: the IDEA encryption subkeys (checked above against
        // libgcrypt), stored little-endian.
        WORD ek[52];
        klr::IdeaEncryptionKeys(key.data(), ek);
        Bytes table;
        for (WORD w : ek)
            klrtest::PutU16(table, w);
        // The 52 subkeys make 104 bytes: k1 is words 0 to 23, k2 words 24 to 47, and the last four
        // words are not used.
        const BYTE* k1 = table.data();
        const BYTE* k2 = table.data() + 48;

        const Bytes plain = RandomBytes(32);
        Bytes p0(plain.begin(), plain.begin() + 16), p1(plain.begin() + 16, plain.end());
        // Three Feistel steps with the keys k1, k2, k1. Each only XORs one half with a function of
        // the other, so they undo in reverse order: t = s0 ^ F(s1, k1), p0 = s1 ^ F(t, k2), p1 = t
        // ^ F(p0, k1).
        Bytes t = Xor(p1, RefF(p0.data(), k1));
        Bytes s1 = Xor(p0, RefF(t.data(), k2));
        Bytes s0 = Xor(t, RefF(s1.data(), k1));
        Bytes expected = s0;
        expected.insert(expected.end(), s1.begin(), s1.end());

        Bytes enc = plain;
        klrtest::EncipherMd5Block(enc.data(), enc.size(), key);
        ASSERT_EQ(enc, expected) << "round " << round;
        ASSERT_EQ(Decipher(enc, key, CRYPT_MD5BLOCK), plain) << "round " << round;
    }
}

namespace {

std::uint32_t BitwiseCrc(const BYTE* p, std::size_t n, std::uint32_t crc = 0)
{
    for (std::size_t i = 0; i < n; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            bool in = ((p[i] >> bit) & 1) != 0;
            // The top bit must be read before the shift drops it. From crc 0, the byte 0x01 leaves
            // 0 for seven bits, and its last bit then sets crc to the polynomial.
            bool top = (crc & 0x80000000u) != 0;
            crc <<= 1;
            if (top != in)
                crc ^= klr::kCrc32Poly;
        }
    }
    return crc;
}

} // namespace

// The reference itself is held to the fixed value as well, since the tests below trust BitwiseCrc
// to judge the other two.
TEST(Crc32, CheckValue)
{
    const std::string s = "123456789";
    const auto* p = reinterpret_cast<const BYTE*>(s.data());
    EXPECT_EQ(klr::Crc32Update(0, p, s.size()), 0x89A1897Fu);
    EXPECT_EQ(klr::Crc32UpdatePortable(0, p, s.size()), 0x89A1897Fu);
    EXPECT_EQ(BitwiseCrc(p, s.size()), 0x89A1897Fu);
}

TEST(Crc32, FastPathsEqualBitwiseCrcAtAnyLengthOffsetAndStart)
{
    const Bytes data = RandomBytes(5000);
    for (std::size_t off : {0, 1, 3, 7, 13}) {
        // Every length up to 300 is tried, then every 97th. A length divisible by 3 starts from 0,
        // the others from a random CRC.
        for (std::size_t n = 0; n + off <= data.size(); n += (n < 300 ? 1 : 97)) {
            const std::uint32_t start = n % 3 == 0 ? 0 : Rng()();
            const std::uint32_t ref = BitwiseCrc(data.data() + off, n, start);
            ASSERT_EQ(klr::Crc32Update(start, data.data() + off, n), ref) << n << " at " << off;
            ASSERT_EQ(klr::Crc32UpdatePortable(start, data.data() + off, n), ref) << n << " at " << off;
        }
    }
    // Pieces give the same as the whole.
    std::uint32_t crc = 0;
    for (std::size_t pos = 0; pos < data.size();) {
        // The 1 + keeps a piece from being empty, so pos always advances; min cuts the last piece
        // to what is left.
        std::size_t n = std::min<std::size_t>(data.size() - pos, 1 + Rng()() % 700);
        crc = klr::Crc32Update(crc, data.data() + pos, n);
        pos += n;
    }
    EXPECT_EQ(crc, BitwiseCrc(data.data(), data.size()));
}

TEST(Crc32, CombineEqualsTheCrcOfTheJoinedBytes)
{
    const Bytes data = RandomBytes(3000);
    // Splits 0 and 3000 leave one side empty, whose CRC is the start value 0.
    for (std::size_t split : {0, 1, 7, 64, 1000, 2999, 3000}) {
        const std::uint32_t a = klr::Crc32Update(0, data.data(), split);
        const std::uint32_t b = klr::Crc32Update(0, data.data() + split, data.size() - split);
        // The third argument is the length of the second part: for split 1000, a covers 1000 bytes
        // and the length passed is 2000.
        EXPECT_EQ(klr::Crc32Combine(a, b, data.size() - split), BitwiseCrc(data.data(), data.size())) << split;
    }
}
