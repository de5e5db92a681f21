#include "Idea.h"

#include <cstdint>

namespace klr {

namespace {

// Multiplication modulo 65537 where 0 stands for 65536.
// Both operands are below 65536, so the product is 0 exactly when one of
// them stands for 65536; then the result is 1 - a - b modulo 65536.
inline std::uint32_t Mul(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t p = a * b;
    if (p == 0)
        return (1 - a - b) & 0xFFFF;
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

namespace {

// N blocks side by side: their rounds are independent, so the processor
// can overlap their multiplications.
template <int N>
inline void CryptN(BYTE* data, const WORD sk[kIdeaSubkeys])
{
    std::uint32_t x1[N], x2[N], x3[N], x4[N];
    for (int j = 0; j < N; ++j) {
        const BYTE* d = data + 8 * j;
        x1[j] = d[0] | (d[1] << 8);
        x2[j] = d[2] | (d[3] << 8);
        x3[j] = d[4] | (d[5] << 8);
        x4[j] = d[6] | (d[7] << 8);
    }
    const WORD* z = sk;
    for (int r = 0; r < 8; ++r, z += 6) {
        for (int j = 0; j < N; ++j) {
            x1[j] = Mul(x1[j], z[0]);
            x2[j] = (x2[j] + z[1]) & 0xFFFF;
            x3[j] = (x3[j] + z[2]) & 0xFFFF;
            x4[j] = Mul(x4[j], z[3]);
            std::uint32_t t0 = Mul(z[4], x1[j] ^ x3[j]);
            std::uint32_t t1 = Mul(z[5], (t0 + (x2[j] ^ x4[j])) & 0xFFFF);
            t0 = (t0 + t1) & 0xFFFF;
            x1[j] ^= t1;
            x4[j] ^= t0;
            std::uint32_t m = x2[j] ^ t0;
            x2[j] = x3[j] ^ t1;
            x3[j] = m;
        }
    }
    for (int j = 0; j < N; ++j) {
        const std::uint32_t y1 = Mul(x1[j], z[0]);
        const std::uint32_t y2 = (x3[j] + z[1]) & 0xFFFF;
        const std::uint32_t y3 = (x2[j] + z[2]) & 0xFFFF;
        const std::uint32_t y4 = Mul(x4[j], z[3]);
        BYTE* d = data + 8 * j;
        d[0] = static_cast<BYTE>(y1);
        d[1] = static_cast<BYTE>(y1 >> 8);
        d[2] = static_cast<BYTE>(y2);
        d[3] = static_cast<BYTE>(y2 >> 8);
        d[4] = static_cast<BYTE>(y3);
        d[5] = static_cast<BYTE>(y3 >> 8);
        d[6] = static_cast<BYTE>(y4);
        d[7] = static_cast<BYTE>(y4 >> 8);
    }
}

} // namespace

void IdeaCryptBlocks(BYTE* data, std::size_t count, const WORD sk[kIdeaSubkeys])
{
    std::size_t b = 0;
    for (; b + 4 <= count; b += 4)
        CryptN<4>(data + 8 * b, sk);
    for (; b < count; ++b)
        CryptN<1>(data + 8 * b, sk);
}

} // namespace klr
