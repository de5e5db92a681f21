#include "Idea.h"

#include <cstdint>

namespace klr {

namespace {

// Multiplication modulo 65537 where 0 stands for 65536.
inline std::uint32_t Mul(std::uint32_t a, std::uint32_t b)
{
    if (a == 0)
        return (65537 - b) & 0xFFFF;
    if (b == 0)
        return (65537 - a) & 0xFFFF;
    std::uint32_t p = a * b;
    std::uint32_t lo = p & 0xFFFF;
    std::uint32_t hi = p >> 16;
    return (lo - hi + (lo < hi ? 1 : 0)) & 0xFFFF;
}

// Multiplicative inverse modulo 65537 (0 and 1 are their own inverses).
WORD MulInv(WORD x)
{
    if (x <= 1)
        return x;
    // Extended Euclid on 65537 and x.
    std::int32_t t0 = 0, t1 = 1;
    std::int32_t r0 = 65537, r1 = x;
    while (r1 != 0) {
        std::int32_t q = r0 / r1;
        std::int32_t r = r0 - q * r1;
        r0 = r1;
        r1 = r;
        std::int32_t t = t0 - q * t1;
        t0 = t1;
        t1 = t;
    }
    if (t0 < 0)
        t0 += 65537;
    return static_cast<WORD>(t0);
}

inline WORD AddInv(WORD x)
{
    return static_cast<WORD>(0x10000 - x);
}

} // namespace

void IdeaEncryptionKeys(const BYTE key[kIdeaKeySize], WORD ek[kIdeaSubkeys])
{
    // The key as a 128-bit number with k1 as its most significant word.
    std::uint64_t hi = 0, lo = 0;
    for (int i = 0; i < 4; ++i) {
        hi = (hi << 16) | static_cast<std::uint64_t>(key[2 * i] | (key[2 * i + 1] << 8));
        lo = (lo << 16) | static_cast<std::uint64_t>(key[8 + 2 * i] | (key[8 + 2 * i + 1] << 8));
    }
    int n = 0;
    while (n < kIdeaSubkeys) {
        for (int i = 0; i < 8 && n < kIdeaSubkeys; ++i, ++n) {
            std::uint64_t w = i < 4 ? hi >> (48 - 16 * i) : lo >> (48 - 16 * (i - 4));
            ek[n] = static_cast<WORD>(w);
        }
        // Rotate the 128-bit key left by 25 bits.
        std::uint64_t nhi = (hi << 25) | (lo >> 39);
        std::uint64_t nlo = (lo << 25) | (hi >> 39);
        hi = nhi;
        lo = nlo;
    }
}

void IdeaDecryptionKeys(const WORD ek[kIdeaSubkeys], WORD dk[kIdeaSubkeys])
{
    for (int r = 0; r < 8; ++r) {
        const WORD* z = ek + 6 * (8 - r); // subkeys of the matching encryption step
        WORD* d = dk + 6 * r;
        d[0] = MulInv(z[0]);
        // The additive subkeys swap places except around the output step.
        d[1] = AddInv(r == 0 ? z[1] : z[2]);
        d[2] = AddInv(r == 0 ? z[2] : z[1]);
        d[3] = MulInv(z[3]);
        d[4] = ek[6 * (7 - r) + 4];
        d[5] = ek[6 * (7 - r) + 5];
    }
    dk[48] = MulInv(ek[0]);
    dk[49] = AddInv(ek[1]);
    dk[50] = AddInv(ek[2]);
    dk[51] = MulInv(ek[3]);
}

void IdeaCryptBlocks(BYTE* data, std::size_t count, const WORD sk[kIdeaSubkeys])
{
    for (std::size_t b = 0; b < count; ++b, data += kIdeaBlockSize) {
        std::uint32_t x1 = data[0] | (data[1] << 8);
        std::uint32_t x2 = data[2] | (data[3] << 8);
        std::uint32_t x3 = data[4] | (data[5] << 8);
        std::uint32_t x4 = data[6] | (data[7] << 8);
        const WORD* z = sk;
        for (int r = 0; r < 8; ++r, z += 6) {
            x1 = Mul(x1, z[0]);
            x2 = (x2 + z[1]) & 0xFFFF;
            x3 = (x3 + z[2]) & 0xFFFF;
            x4 = Mul(x4, z[3]);
            std::uint32_t t0 = Mul(z[4], x1 ^ x3);
            std::uint32_t t1 = Mul(z[5], (t0 + (x2 ^ x4)) & 0xFFFF);
            t0 = (t0 + t1) & 0xFFFF;
            x1 ^= t1;
            x4 ^= t0;
            std::uint32_t m = x2 ^ t0;
            x2 = x3 ^ t1;
            x3 = m;
        }
        std::uint32_t y1 = Mul(x1, z[0]);
        std::uint32_t y2 = (x3 + z[1]) & 0xFFFF;
        std::uint32_t y3 = (x2 + z[2]) & 0xFFFF;
        std::uint32_t y4 = Mul(x4, z[3]);
        data[0] = static_cast<BYTE>(y1);
        data[1] = static_cast<BYTE>(y1 >> 8);
        data[2] = static_cast<BYTE>(y2);
        data[3] = static_cast<BYTE>(y2 >> 8);
        data[4] = static_cast<BYTE>(y3);
        data[5] = static_cast<BYTE>(y3 >> 8);
        data[6] = static_cast<BYTE>(y4);
        data[7] = static_cast<BYTE>(y4 >> 8);
    }
}

} // namespace klr
