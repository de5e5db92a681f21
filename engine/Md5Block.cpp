/*
 * Implements the MD5 compression step and uses it as the round function of a 32-byte block cipher.
 * Md5BlockMakeKeys turns the subkeys into two round keys, which Md5BlockEncipher and
 * Md5BlockDecipher then apply to whole blocks in place. Each of their three steps compresses one
 * 16-byte half with a round key and XORs the result into the other half, so deciphering needs no
 * inverse of MD5. No state is kept between blocks or calls; the caller holds the keys.
 */
#include "Md5Block.h"

#include <cstring>

namespace klr {

namespace {

// s must lie within 1 to 31, since shifting a 32-bit value by 32 is undefined; the steps below use
// 4 to 23.
inline std::uint32_t Rotl(std::uint32_t x, int s)
{
    return (x << s) | (x >> (32 - s));
}

// Assembled byte by byte so that the result depends neither on the host's byte order nor on p's
// alignment: 01 02 03 04 gives 0x04030201.
inline std::uint32_t LoadLe32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void StoreLe32(BYTE* p, std::uint32_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

constexpr std::uint32_t kInit[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// F(x, K): the chaining value after compressing x (16 bytes) followed by
// K (48 bytes) from the initial value; out may alias x.
inline void RoundFunction(const BYTE x[16], const BYTE k[kMd5RoundKeySize], BYTE out[16])
{
    // 16 + 48 bytes fill the block exactly. No MD5 padding or length is appended, so the result is
    // not the MD5 digest of these bytes.
    BYTE block[64];
    std::memcpy(block, x, 16);
    std::memcpy(block + 16, k, kMd5RoundKeySize);
    std::uint32_t s[4] = {kInit[0], kInit[1], kInit[2], kInit[3]};
    Md5Compress(s, block);
    for (int i = 0; i < 4; ++i)
        StoreLe32(out + 4 * i, s[i]);
}

inline void Xor16(BYTE* dst, const BYTE* a, const BYTE* b)
{
    for (int i = 0; i < 16; ++i)
        dst[i] = a[i] ^ b[i];
}

} // namespace

// One MD5 step. It expands to several bare statements, so it must not be the body of an unbraced
// if or loop.
#define KLR_MD5_STEP(f, a, b, c, d, x, t, s)                                                                           \
    a += (x) + (t);                                                                                                    \
    a += f(b, c, d);                                                                                                   \
    a = Rotl(a, s) + b;

// Picks y where a bit of x is 1 and z where it is 0, with one operation fewer than (x & y) | (~x &
// z).
#define KLR_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The two masked terms never share a set bit, so + carries nothing and equals the usual |.
#define KLR_G(x, y, z) (((x) & (z)) + ((y) & ~(z)))
#define KLR_H(x, y, z) ((x) ^ (y) ^ (z))
#define KLR_I(x, y, z) ((y) ^ ((x) | ~(z)))

void Md5Compress(std::uint32_t state[4], const BYTE block[64])
{
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = LoadLe32(block + 4 * i);
    // The rounds work on copies because the old state is still needed for the addition at the end.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Four rounds of 16 steps. Instead of moving values, each step passes the four variables
    // rotated by one place. Counting steps from 0, step i reads word i, then 5i + 1, 3i + 5 and 7i
    // in the later rounds, modulo 16; step 2 of the second round thus reads m[11]. Order,
    // constants and shifts are fixed by MD5, and changing one would make data enciphered earlier
    // unreadable.
    KLR_MD5_STEP(KLR_F, a, b, c, d, m[0], 0xd76aa478, 7)
    KLR_MD5_STEP(KLR_F, d, a, b, c, m[1], 0xe8c7b756, 12)
    KLR_MD5_STEP(KLR_F, c, d, a, b, m[2], 0x242070db, 17)
    KLR_MD5_STEP(KLR_F, b, c, d, a, m[3], 0xc1bdceee, 22)
    KLR_MD5_STEP(KLR_F, a, b, c, d, m[4], 0xf57c0faf, 7)
    KLR_MD5_STEP(KLR_F, d, a, b, c, m[5], 0x4787c62a, 12)
    KLR_MD5_STEP(KLR_F, c, d, a, b, m[6], 0xa8304613, 17)
    KLR_MD5_STEP(KLR_F, b, c, d, a, m[7], 0xfd469501, 22)
    KLR_MD5_STEP(KLR_F, a, b, c, d, m[8], 0x698098d8, 7)
    KLR_MD5_STEP(KLR_F, d, a, b, c, m[9], 0x8b44f7af, 12)
    KLR_MD5_STEP(KLR_F, c, d, a, b, m[10], 0xffff5bb1, 17)
    KLR_MD5_STEP(KLR_F, b, c, d, a, m[11], 0x895cd7be, 22)
    KLR_MD5_STEP(KLR_F, a, b, c, d, m[12], 0x6b901122, 7)
    KLR_MD5_STEP(KLR_F, d, a, b, c, m[13], 0xfd987193, 12)
    KLR_MD5_STEP(KLR_F, c, d, a, b, m[14], 0xa679438e, 17)
    KLR_MD5_STEP(KLR_F, b, c, d, a, m[15], 0x49b40821, 22)

    KLR_MD5_STEP(KLR_G, a, b, c, d, m[1], 0xf61e2562, 5)
    KLR_MD5_STEP(KLR_G, d, a, b, c, m[6], 0xc040b340, 9)
    KLR_MD5_STEP(KLR_G, c, d, a, b, m[11], 0x265e5a51, 14)
    KLR_MD5_STEP(KLR_G, b, c, d, a, m[0], 0xe9b6c7aa, 20)
    KLR_MD5_STEP(KLR_G, a, b, c, d, m[5], 0xd62f105d, 5)
    KLR_MD5_STEP(KLR_G, d, a, b, c, m[10], 0x02441453, 9)
    KLR_MD5_STEP(KLR_G, c, d, a, b, m[15], 0xd8a1e681, 14)
    KLR_MD5_STEP(KLR_G, b, c, d, a, m[4], 0xe7d3fbc8, 20)
    KLR_MD5_STEP(KLR_G, a, b, c, d, m[9], 0x21e1cde6, 5)
    KLR_MD5_STEP(KLR_G, d, a, b, c, m[14], 0xc33707d6, 9)
    KLR_MD5_STEP(KLR_G, c, d, a, b, m[3], 0xf4d50d87, 14)
    KLR_MD5_STEP(KLR_G, b, c, d, a, m[8], 0x455a14ed, 20)
    KLR_MD5_STEP(KLR_G, a, b, c, d, m[13], 0xa9e3e905, 5)
    KLR_MD5_STEP(KLR_G, d, a, b, c, m[2], 0xfcefa3f8, 9)
    KLR_MD5_STEP(KLR_G, c, d, a, b, m[7], 0x676f02d9, 14)
    KLR_MD5_STEP(KLR_G, b, c, d, a, m[12], 0x8d2a4c8a, 20)

    KLR_MD5_STEP(KLR_H, a, b, c, d, m[5], 0xfffa3942, 4)
    KLR_MD5_STEP(KLR_H, d, a, b, c, m[8], 0x8771f681, 11)
    KLR_MD5_STEP(KLR_H, c, d, a, b, m[11], 0x6d9d6122, 16)
    KLR_MD5_STEP(KLR_H, b, c, d, a, m[14], 0xfde5380c, 23)
    KLR_MD5_STEP(KLR_H, a, b, c, d, m[1], 0xa4beea44, 4)
    KLR_MD5_STEP(KLR_H, d, a, b, c, m[4], 0x4bdecfa9, 11)
    KLR_MD5_STEP(KLR_H, c, d, a, b, m[7], 0xf6bb4b60, 16)
    KLR_MD5_STEP(KLR_H, b, c, d, a, m[10], 0xbebfbc70, 23)
    KLR_MD5_STEP(KLR_H, a, b, c, d, m[13], 0x289b7ec6, 4)
    KLR_MD5_STEP(KLR_H, d, a, b, c, m[0], 0xeaa127fa, 11)
    KLR_MD5_STEP(KLR_H, c, d, a, b, m[3], 0xd4ef3085, 16)
    KLR_MD5_STEP(KLR_H, b, c, d, a, m[6], 0x04881d05, 23)
    KLR_MD5_STEP(KLR_H, a, b, c, d, m[9], 0xd9d4d039, 4)
    KLR_MD5_STEP(KLR_H, d, a, b, c, m[12], 0xe6db99e5, 11)
    KLR_MD5_STEP(KLR_H, c, d, a, b, m[15], 0x1fa27cf8, 16)
    KLR_MD5_STEP(KLR_H, b, c, d, a, m[2], 0xc4ac5665, 23)

    KLR_MD5_STEP(KLR_I, a, b, c, d, m[0], 0xf4292244, 6)
    KLR_MD5_STEP(KLR_I, d, a, b, c, m[7], 0x432aff97, 10)
    KLR_MD5_STEP(KLR_I, c, d, a, b, m[14], 0xab9423a7, 15)
    KLR_MD5_STEP(KLR_I, b, c, d, a, m[5], 0xfc93a039, 21)
    KLR_MD5_STEP(KLR_I, a, b, c, d, m[12], 0x655b59c3, 6)
    KLR_MD5_STEP(KLR_I, d, a, b, c, m[3], 0x8f0ccc92, 10)
    KLR_MD5_STEP(KLR_I, c, d, a, b, m[10], 0xffeff47d, 15)
    KLR_MD5_STEP(KLR_I, b, c, d, a, m[1], 0x85845dd1, 21)
    KLR_MD5_STEP(KLR_I, a, b, c, d, m[8], 0x6fa87e4f, 6)
    KLR_MD5_STEP(KLR_I, d, a, b, c, m[15], 0xfe2ce6e0, 10)
    KLR_MD5_STEP(KLR_I, c, d, a, b, m[6], 0xa3014314, 15)
    KLR_MD5_STEP(KLR_I, b, c, d, a, m[13], 0x4e0811a1, 21)
    KLR_MD5_STEP(KLR_I, a, b, c, d, m[4], 0xf7537e82, 6)
    KLR_MD5_STEP(KLR_I, d, a, b, c, m[11], 0xbd3af235, 10)
    KLR_MD5_STEP(KLR_I, c, d, a, b, m[2], 0x2ad7d2bb, 15)
    KLR_MD5_STEP(KLR_I, b, c, d, a, m[9], 0xeb86d391, 21)

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef KLR_MD5_STEP
#undef KLR_F
#undef KLR_G
#undef KLR_H
#undef KLR_I

// Subkeys 0 to 23 fill k1 and 24 to 47 fill k2, while the last four are not used. A subkey 0 of
// 0x1234 puts 0x34 in k1[0] and 0x12 in k1[1].
void Md5BlockMakeKeys(const WORD ideaEncryptionKeys[52], Md5BlockKeys& keys)
{
    for (int i = 0; i < 24; ++i) {
        keys.k1[2 * i] = static_cast<BYTE>(ideaEncryptionKeys[i]);
        keys.k1[2 * i + 1] = static_cast<BYTE>(ideaEncryptionKeys[i] >> 8);
        keys.k2[2 * i] = static_cast<BYTE>(ideaEncryptionKeys[24 + i]);
        keys.k2[2 * i + 1] = static_cast<BYTE>(ideaEncryptionKeys[24 + i] >> 8);
    }
}

// Undoes Md5BlockEncipher by running the same three steps with the halves swapped, which works
// because the key order K1, K2, K1 reads the same backwards. data must hold count * 32 bytes; a
// count of 0 changes nothing.
void Md5BlockDecipher(BYTE* data, std::size_t count, const Md5BlockKeys& keys)
{
    for (std::size_t b = 0; b < count; ++b, data += kMd5BlockSize) {
        BYTE* s0 = data;
        BYTE* s1 = data + 16;
        BYTE f[16], t[16], p0[16], p1[16];
        RoundFunction(s1, keys.k1, f);
        Xor16(t, s0, f); // t = S0 ^ F(S1, K1)
        RoundFunction(t, keys.k2, f);
        Xor16(p0, s1, f); // P0 = S1 ^ F(t, K2)
        RoundFunction(p0, keys.k1, f);
        Xor16(p1, t, f); // P1 = t ^ F(P0, K1)
        // Written only now, since s0 and s1 point into data and the steps above still read them.
        std::memcpy(data, p0, 16);
        std::memcpy(data + 16, p1, 16);
    }
}

// The half changed in the middle step leaves as S1 and the one changed first and last as S0, which
// is the order Md5BlockDecipher starts from.
void Md5BlockEncipher(BYTE* data, std::size_t count, const Md5BlockKeys& keys)
{
    for (std::size_t b = 0; b < count; ++b, data += kMd5BlockSize) {
        BYTE* p0 = data;
        BYTE* p1 = data + 16;
        BYTE f[16], t[16], s0[16], s1[16];
        RoundFunction(p0, keys.k1, f);
        Xor16(t, p1, f); // t = P1 ^ F(P0, K1)
        RoundFunction(t, keys.k2, f);
        Xor16(s1, p0, f); // S1 = P0 ^ F(t, K2)
        RoundFunction(s1, keys.k1, f);
        Xor16(s0, t, f); // S0 = t ^ F(S1, K1)
        std::memcpy(data, s0, 16);
        std::memcpy(data + 16, s1, 16);
    }
}

} // namespace klr
