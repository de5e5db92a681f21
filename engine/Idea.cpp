/*
 * Runs the IDEA cipher in place over 8-byte blocks, whose words are stored low byte first. A
 * 16-byte key is expanded into 52 encryption subkeys, and a second routine turns that table into
 * the one that undoes it. Enciphering and deciphering then share the same block code and differ
 * only in the table passed in, so deciphering needs both key steps first. No block depends on
 * another, so they are taken in the largest groups the processor allows, with the same result for
 * every group size.
 */
#include "Idea.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The vector code is built on x86 only; elsewhere the plain loops do all the work.
#define KLR_IDEA_LANES 1
#endif

namespace klr {

namespace {

// Multiplication modulo 65537 where 0 stands for 65536.
// Both operands are below 65536, so the product is 0 exactly when one of
// them stands for 65536; then the result is 1 - a - b modulo 65536.
inline std::uint32_t Mul(std::uint32_t a, std::uint32_t b)
{
    // The largest product, 65535 * 65535 = 4294836225, still fits in 32 unsigned bits. For the
    // zero case, a = 0 and b = 5 mean 65536 * 5, which is -5 modulo 65537, or 65532, and 1 - 0 - 5
    // gives the same in 16 bits.
    std::uint32_t p = a * b;
    if (p == 0)
        return (1 - a - b) & 0xFFFF;
    // 65536 is -1 modulo 65537, so hi * 65536 + lo reduces to lo - hi. A negative result needs
    // 65537 added, which is 1 in 16 bits. With a = b = 256, lo is 0 and hi is 1, giving 0 - 1 + 1
    // = 0, the code for 65536.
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
    // Throughout, t0 * x equals r0 and t1 * x equals r1 modulo 65537. As 65537 is prime, r0 ends
    // at 1 and t0 is the inverse. For x = 2 the loop ends with t0 = -32768, corrected below to
    // 32769, and 2 * 32769 = 65538 leaves 1.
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
    // The result fits a WORD: 65536 is the inverse of itself alone, and that value arrives as 0
    // and has already returned.
    return static_cast<WORD>(t0);
}

// The inverse for addition modulo 65536; for 0 the cast drops the carry and gives 0 again.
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
        // Key bytes pair up low byte first, so bytes 01 02 become the word 0x0201.
        hi = (hi << 16) | static_cast<std::uint64_t>(key[2 * i] | (key[2 * i + 1] << 8));
        lo = (lo << 16) | static_cast<std::uint64_t>(key[8 + 2 * i] | (key[8 + 2 * i + 1] << 8));
    }
    int n = 0;
    while (n < kIdeaSubkeys) {
        // Six full passes give 48 subkeys and the seventh stops after four, which is why n is
        // tested here too.
        for (int i = 0; i < 8 && n < kIdeaSubkeys; ++i, ++n) {
            std::uint64_t w = i < 4 ? hi >> (48 - 16 * i) : lo >> (48 - 16 * (i - 4));
            ek[n] = static_cast<WORD>(w);
        }
        // Rotate the 128-bit key left by 25 bits.
        std::uint64_t nhi = (hi << 25) | (lo >> 39);
        // Both new halves are computed from the old ones before either is replaced, since each
        // takes 25 bits from the other.
        std::uint64_t nlo = (lo << 25) | (hi >> 39);
        hi = nhi;
        lo = nlo;
    }
}

// Builds the table that runs the steps backwards with inverse subkeys. ek and dk must be different
// arrays, because the first entries of ek are still read after those of dk have been written.
void IdeaDecryptionKeys(const WORD ek[kIdeaSubkeys], WORD dk[kIdeaSubkeys])
{
    for (int r = 0; r < 8; ++r) {
        const WORD* z = ek + 6 * (8 - r); // subkeys of the matching encryption step
        WORD* d = dk + 6 * r;
        d[0] = MulInv(z[0]);
        // The additive subkeys swap places except around the output step.
        d[1] = AddInv(r == 0 ? z[1] : z[2]);
        // Each round ends by exchanging the two middle words, so between rounds an additive subkey
        // meets its word in the other position. The first group here and the last four entries
        // below face no such exchange and keep their order.
        d[2] = AddInv(r == 0 ? z[2] : z[1]);
        d[3] = MulInv(z[3]);
        // The last two subkeys of a round are copied without inversion, since the mixing step they
        // feed undoes itself.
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
    // The words sit in 32 bits but must stay below 65536, as Mul requires; hence the masks after
    // each addition.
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
            // t1 goes into both x1 and x3, and t0 into both x2 and x4, so x1 ^ x3 and x2 ^ x4 are
            // the same before and after. A second pass with the same two subkeys therefore
            // produces the same t0 and t1 and cancels them.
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
        // z now points at the last four subkeys. Taking x3 before x2 reverses the exchange made by
        // the eighth round.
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

#ifdef KLR_IDEA_LANES

// The blocks side by side in 16-bit lanes: each of x1 to x4 holds that word
// of 8 (SSE2) or 16 (AVX2) blocks, and every step of the cipher works on
// all of them at once. The multiplication modulo 65537 is the one of Mul:
// the low and high halves of the product, lo - hi + (lo < hi), and
// 1 - a - b where the product is 0.

__attribute__((target("sse2"))) inline __m128i Mul128(__m128i a, __m128i b)
{
    const __m128i lo = _mm_mullo_epi16(a, b);
    const __m128i hi = _mm_mulhi_epu16(a, b);
    // SSE2 compares 16-bit lanes as signed numbers only; flipping the top bit of both sides gives
    // the unsigned order.
    const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i borrow = _mm_cmpgt_epi16(_mm_xor_si128(hi, sign), _mm_xor_si128(lo, sign)); // hi > lo
    // A true comparison is -1 in its lane, so subtracting borrow adds the 1.
    const __m128i r = _mm_sub_epi16(_mm_sub_epi16(lo, hi), borrow);
    const __m128i zero = _mm_cmpeq_epi16(_mm_or_si128(lo, hi), _mm_setzero_si128());
    const __m128i z = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(1), a), b);
    return _mm_or_si128(_mm_and_si128(zero, z), _mm_andnot_si128(zero, r));
}

__attribute__((target("sse2"))) inline __m128i Key128(WORD k)
{
    return _mm_set1_epi16(static_cast<short>(k));
}

// 8 blocks (64 bytes) in place.
__attribute__((target("sse2"))) void Crypt8(BYTE* data, const WORD sk[kIdeaSubkeys])
{
    // Unaligned loads and stores are used, so data may start at any address.
    auto* q = reinterpret_cast<__m128i*>(data);
    // Two blocks a register; the words gathered by number.
    const __m128i r0 = _mm_loadu_si128(q), r1 = _mm_loadu_si128(q + 1);
    const __m128i r2 = _mm_loadu_si128(q + 2), r3 = _mm_loadu_si128(q + 3);
    const __m128i t0 = _mm_unpacklo_epi16(r0, r1), t1 = _mm_unpackhi_epi16(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi16(r2, r3), t3 = _mm_unpackhi_epi16(r2, r3);
    const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
    const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
    // With blocks a to h, u0 holds a1 b1 c1 d1 a2 b2 c2 d2 and u2 the same for e to h, so x1
    // becomes a1 to h1.
    __m128i x1 = _mm_unpacklo_epi64(u0, u2), x2 = _mm_unpackhi_epi64(u0, u2);
    __m128i x3 = _mm_unpacklo_epi64(u1, u3), x4 = _mm_unpackhi_epi64(u1, u3);
    const WORD* z = sk;
    for (int r = 0; r < 8; ++r, z += 6) {
        x1 = Mul128(x1, Key128(z[0]));
        // The 16-bit lanes wrap by themselves, so no mask is needed.
        x2 = _mm_add_epi16(x2, Key128(z[1]));
        x3 = _mm_add_epi16(x3, Key128(z[2]));
        x4 = Mul128(x4, Key128(z[3]));
        __m128i s0 = Mul128(Key128(z[4]), _mm_xor_si128(x1, x3));
        const __m128i s1 = Mul128(Key128(z[5]), _mm_add_epi16(s0, _mm_xor_si128(x2, x4)));
        s0 = _mm_add_epi16(s0, s1);
        x1 = _mm_xor_si128(x1, s1);
        x4 = _mm_xor_si128(x4, s0);
        const __m128i m = _mm_xor_si128(x2, s0);
        x2 = _mm_xor_si128(x3, s1);
        x3 = m;
    }
    const __m128i y1 = Mul128(x1, Key128(z[0]));
    const __m128i y2 = _mm_add_epi16(x3, Key128(z[1]));
    const __m128i y3 = _mm_add_epi16(x2, Key128(z[2]));
    const __m128i y4 = Mul128(x4, Key128(z[3]));
    // Back to two blocks a register.
    const __m128i v0 = _mm_unpacklo_epi16(y1, y2), v1 = _mm_unpackhi_epi16(y1, y2);
    const __m128i v2 = _mm_unpacklo_epi16(y3, y4), v3 = _mm_unpackhi_epi16(y3, y4);
    // v0 starts a1 a2 b1 b2 and v2 starts a3 a4 b3 b4; joining them by 32-bit pairs restores
    // blocks a and b whole.
    _mm_storeu_si128(q, _mm_unpacklo_epi32(v0, v2));
    _mm_storeu_si128(q + 1, _mm_unpackhi_epi32(v0, v2));
    _mm_storeu_si128(q + 2, _mm_unpacklo_epi32(v1, v3));
    _mm_storeu_si128(q + 3, _mm_unpackhi_epi32(v1, v3));
}

__attribute__((target("avx2"))) inline __m256i Mul256(__m256i a, __m256i b)
{
    const __m256i lo = _mm256_mullo_epi16(a, b);
    const __m256i hi = _mm256_mulhi_epu16(a, b);
    const __m256i sign = _mm256_set1_epi16(static_cast<short>(0x8000));
    const __m256i borrow = _mm256_cmpgt_epi16(_mm256_xor_si256(hi, sign), _mm256_xor_si256(lo, sign));
    const __m256i r = _mm256_sub_epi16(_mm256_sub_epi16(lo, hi), borrow);
    const __m256i zero = _mm256_cmpeq_epi16(_mm256_or_si256(lo, hi), _mm256_setzero_si256());
    const __m256i z = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(1), a), b);
    return _mm256_or_si256(_mm256_and_si256(zero, z), _mm256_andnot_si256(zero, r));
}

__attribute__((target("avx2"))) inline __m256i Key256(WORD k)
{
    return _mm256_set1_epi16(static_cast<short>(k));
}

// 16 blocks (128 bytes) in place: the steps of Crypt8 in each 128-bit half
// of the registers.
__attribute__((target("avx2"))) void Crypt16(BYTE* data, const WORD sk[kIdeaSubkeys])
{
    auto* q = reinterpret_cast<__m256i*>(data);
    // The unpack instructions stay within each 128-bit half, so the low half of x1 holds blocks 0,
    // 1, 4, 5, 8, 9, 12, 13. The order does not matter to the rounds, and the closing unpacks put
    // every block back in its place.
    const __m256i r0 = _mm256_loadu_si256(q), r1 = _mm256_loadu_si256(q + 1);
    const __m256i r2 = _mm256_loadu_si256(q + 2), r3 = _mm256_loadu_si256(q + 3);
    const __m256i t0 = _mm256_unpacklo_epi16(r0, r1), t1 = _mm256_unpackhi_epi16(r0, r1);
    const __m256i t2 = _mm256_unpacklo_epi16(r2, r3), t3 = _mm256_unpackhi_epi16(r2, r3);
    const __m256i u0 = _mm256_unpacklo_epi16(t0, t1), u1 = _mm256_unpackhi_epi16(t0, t1);
    const __m256i u2 = _mm256_unpacklo_epi16(t2, t3), u3 = _mm256_unpackhi_epi16(t2, t3);
    __m256i x1 = _mm256_unpacklo_epi64(u0, u2), x2 = _mm256_unpackhi_epi64(u0, u2);
    __m256i x3 = _mm256_unpacklo_epi64(u1, u3), x4 = _mm256_unpackhi_epi64(u1, u3);
    const WORD* z = sk;
    for (int r = 0; r < 8; ++r, z += 6) {
        x1 = Mul256(x1, Key256(z[0]));
        x2 = _mm256_add_epi16(x2, Key256(z[1]));
        x3 = _mm256_add_epi16(x3, Key256(z[2]));
        x4 = Mul256(x4, Key256(z[3]));
        __m256i s0 = Mul256(Key256(z[4]), _mm256_xor_si256(x1, x3));
        const __m256i s1 = Mul256(Key256(z[5]), _mm256_add_epi16(s0, _mm256_xor_si256(x2, x4)));
        s0 = _mm256_add_epi16(s0, s1);
        x1 = _mm256_xor_si256(x1, s1);
        x4 = _mm256_xor_si256(x4, s0);
        const __m256i m = _mm256_xor_si256(x2, s0);
        x2 = _mm256_xor_si256(x3, s1);
        x3 = m;
    }
    const __m256i y1 = Mul256(x1, Key256(z[0]));
    const __m256i y2 = _mm256_add_epi16(x3, Key256(z[1]));
    const __m256i y3 = _mm256_add_epi16(x2, Key256(z[2]));
    const __m256i y4 = Mul256(x4, Key256(z[3]));
    const __m256i v0 = _mm256_unpacklo_epi16(y1, y2), v1 = _mm256_unpackhi_epi16(y1, y2);
    const __m256i v2 = _mm256_unpacklo_epi16(y3, y4), v3 = _mm256_unpackhi_epi16(y3, y4);
    _mm256_storeu_si256(q, _mm256_unpacklo_epi32(v0, v2));
    _mm256_storeu_si256(q + 1, _mm256_unpackhi_epi32(v0, v2));
    _mm256_storeu_si256(q + 2, _mm256_unpacklo_epi32(v1, v3));
    _mm256_storeu_si256(q + 3, _mm256_unpackhi_epi32(v1, v3));
}

// Crypt16 may run only where this is true; its instructions are invalid on a processor without
// AVX2.
bool DetectAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

} // namespace

// Transforms count blocks, so data must hold 8 * count bytes; a count of 0 changes nothing. The
// direction depends on sk alone.
void IdeaCryptBlocks(BYTE* data, std::size_t count, const WORD sk[kIdeaSubkeys])
{
    std::size_t b = 0;
#ifdef KLR_IDEA_LANES
    // Detected at the first call and kept for later ones.
    static const bool avx2 = DetectAvx2();
    if (avx2)
        for (; b + 16 <= count; b += 16)
            Crypt16(data + 8 * b, sk);
    // b carries on from loop to loop, each taking what the wider one left. With AVX2, 30 blocks go
    // as 16, 8, 4, 1 and 1.
    for (; b + 8 <= count; b += 8)
        Crypt8(data + 8 * b, sk);
#endif
    for (; b + 4 <= count; b += 4)
        CryptN<4>(data + 8 * b, sk);
    for (; b < count; ++b)
        CryptN<1>(data + 8 * b, sk);
}

} // namespace klr
