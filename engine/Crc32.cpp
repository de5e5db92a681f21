#include "Crc32.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KLR_CRC_CLMUL 1
#endif

namespace klr {

namespace {

struct Tables {
    std::uint32_t t[8][256];
    Tables()
    {
        // t[0][b]: the register after feeding byte b into a zero register;
        // t[k][b]: the same followed by k zero bytes.
        for (std::uint32_t b = 0; b < 256; ++b) {
            std::uint32_t r = b << 24;
            for (int i = 0; i < 8; ++i)
                r = (r & 0x80000000u) ? (r << 1) ^ kCrc32Poly : r << 1;
            t[0][b] = r;
        }
        for (int k = 1; k < 8; ++k)
            for (int b = 0; b < 256; ++b)
                t[k][b] = (t[k - 1][b] << 8) ^ t[0][t[k - 1][b] >> 24];
    }
};

const Tables& CrcTables()
{
    static const Tables tables;
    return tables;
}

inline std::uint32_t LoadBe32(const BYTE* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
        (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

#ifdef KLR_CRC_CLMUL

// x^n mod P, for the folding constants.
constexpr std::uint64_t XPowMod(int n)
{
    std::uint64_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x100000000ull)
            r ^= 0x100000000ull | kCrc32Poly;
    }
    return r;
}

// Folding keeps a 128-bit remainder A of the message so far (as a
// polynomial, first bit highest): A x^n = A_hi x^(n+64) + A_lo x^n, and the
// two products with x^(n+64) mod P and x^n mod P are congruent to it modulo
// P and have fewer than 96 bits.
__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i a, __m128i k)
{
    __m128i hi = _mm_clmulepi64_si128(a, k, 0x11);
    __m128i lo = _mm_clmulepi64_si128(a, k, 0x00);
    return _mm_xor_si128(hi, lo);
}

// 16 message bytes as a polynomial: the first byte's top bit is bit 127.
__attribute__((target("pclmul,ssse3"))) inline __m128i LoadBe128(const BYTE* q, __m128i swap)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), swap);
}

__attribute__((target("pclmul,ssse3"))) std::uint32_t CrcClmul(std::uint32_t crc, const BYTE* p, std::size_t n)
{
    // Needs n >= 64.
    const __m128i swap = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m128i k512 =
        _mm_set_epi64x(static_cast<long long>(XPowMod(512 + 64)), static_cast<long long>(XPowMod(512)));
    const __m128i k128 =
        _mm_set_epi64x(static_cast<long long>(XPowMod(128 + 64)), static_cast<long long>(XPowMod(128)));
    __m128i a0 = LoadBe128(p, swap), a1 = LoadBe128(p + 16, swap), a2 = LoadBe128(p + 32, swap),
            a3 = LoadBe128(p + 48, swap);
    // A running register crc joins as if XORed into the first four bytes.
    a0 = _mm_xor_si128(a0, _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(crc)), 12));
    p += 64;
    n -= 64;
    while (n >= 64) {
        a0 = _mm_xor_si128(Fold(a0, k512), LoadBe128(p, swap));
        a1 = _mm_xor_si128(Fold(a1, k512), LoadBe128(p + 16, swap));
        a2 = _mm_xor_si128(Fold(a2, k512), LoadBe128(p + 32, swap));
        a3 = _mm_xor_si128(Fold(a3, k512), LoadBe128(p + 48, swap));
        p += 64;
        n -= 64;
    }
    __m128i a = _mm_xor_si128(Fold(a0, k128), a1);
    a = _mm_xor_si128(Fold(a, k128), a2);
    a = _mm_xor_si128(Fold(a, k128), a3);
    while (n >= 16) {
        a = _mm_xor_si128(Fold(a, k128), LoadBe128(p, swap));
        p += 16;
        n -= 16;
    }
    // The CRC of the remainder's 16 bytes equals the CRC of the message.
    alignas(16) BYTE rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), _mm_shuffle_epi8(a, swap));
    std::uint32_t c = Crc32UpdatePortable(0, rest, 16);
    return Crc32UpdatePortable(c, p, n);
}

__attribute__((target("avx2"))) inline __m256i LoadBe256(const BYTE* q, __m256i swap)
{
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), swap);
}

__attribute__((target("avx2,vpclmulqdq"))) inline __m256i Fold256(__m256i a, __m256i k)
{
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(a, k, 0x11), _mm256_clmulepi64_epi128(a, k, 0x00));
}

// The same folding with 256-bit carry-less multiplication: two 16-byte
// lanes per register, 128 bytes per step. Needs n >= 128.
__attribute__((target("pclmul,ssse3,avx2,vpclmulqdq"))) std::uint32_t CrcVpclmul(std::uint32_t crc, const BYTE* p,
                                                                                 std::size_t n)
{
    const __m256i swap = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10,
                                          9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const long long hi1024 = static_cast<long long>(XPowMod(1024 + 64));
    const long long lo1024 = static_cast<long long>(XPowMod(1024));
    const __m256i k1024 = _mm256_set_epi64x(hi1024, lo1024, hi1024, lo1024);
    const __m128i k128 =
        _mm_set_epi64x(static_cast<long long>(XPowMod(128 + 64)), static_cast<long long>(XPowMod(128)));
    __m256i a0 = LoadBe256(p, swap), a1 = LoadBe256(p + 32, swap), a2 = LoadBe256(p + 64, swap),
            a3 = LoadBe256(p + 96, swap);
    a0 = _mm256_xor_si256(a0, _mm256_zextsi128_si256(_mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(crc)), 12)));
    p += 128;
    n -= 128;
    while (n >= 128) {
        a0 = _mm256_xor_si256(Fold256(a0, k1024), LoadBe256(p, swap));
        a1 = _mm256_xor_si256(Fold256(a1, k1024), LoadBe256(p + 32, swap));
        a2 = _mm256_xor_si256(Fold256(a2, k1024), LoadBe256(p + 64, swap));
        a3 = _mm256_xor_si256(Fold256(a3, k1024), LoadBe256(p + 96, swap));
        p += 128;
        n -= 128;
    }
    // The eight 16-byte remainders in message order, folded into one.
    const __m256i acc[4] = {a0, a1, a2, a3};
    __m128i a = _mm256_castsi256_si128(acc[0]);
    a = _mm_xor_si128(Fold(a, k128), _mm256_extracti128_si256(acc[0], 1));
    for (int i = 1; i < 4; ++i) {
        a = _mm_xor_si128(Fold(a, k128), _mm256_castsi256_si128(acc[i]));
        a = _mm_xor_si128(Fold(a, k128), _mm256_extracti128_si256(acc[i], 1));
    }
    const __m128i swap128 = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    while (n >= 16) {
        a = _mm_xor_si128(Fold(a, k128), LoadBe128(p, swap128));
        p += 16;
        n -= 16;
    }
    alignas(16) BYTE rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), _mm_shuffle_epi8(a, swap128));
    std::uint32_t c = Crc32UpdatePortable(0, rest, 16);
    return Crc32UpdatePortable(c, p, n);
}

bool DetectClmul()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
}

bool DetectVpclmul()
{
    __builtin_cpu_init();
    return DetectClmul() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
}

#endif

} // namespace

std::uint32_t Crc32UpdatePortable(std::uint32_t crc, const BYTE* p, std::size_t n)
{
    const auto& t = CrcTables().t;
    while (n >= 8) {
        std::uint32_t hi = crc ^ LoadBe32(p);
        std::uint32_t lo = LoadBe32(p + 4);
        crc = t[7][hi >> 24] ^ t[6][(hi >> 16) & 0xFF] ^ t[5][(hi >> 8) & 0xFF] ^ t[4][hi & 0xFF] ^ t[3][lo >> 24] ^
            t[2][(lo >> 16) & 0xFF] ^ t[1][(lo >> 8) & 0xFF] ^ t[0][lo & 0xFF];
        p += 8;
        n -= 8;
    }
    while (n--)
        crc = t[0][(crc >> 24) ^ *p++] ^ (crc << 8);
    return crc;
}

namespace {

// a x b mod P for polynomials of degree below 32.
std::uint32_t MulMod(std::uint32_t a, std::uint32_t b)
{
    std::uint64_t prod = 0;
    for (int i = 0; i < 32; ++i)
        if (b & (1u << i))
            prod ^= static_cast<std::uint64_t>(a) << i;
    for (int i = 62; i >= 32; --i)
        if (prod & (1ull << i))
            prod ^= (0x100000000ull | kCrc32Poly) << (i - 32);
    return static_cast<std::uint32_t>(prod);
}

} // namespace

std::uint32_t Crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB)
{
    // CRC(A B) = CRC(A) x^(8 |B|) + CRC(B) mod P.
    std::uint32_t result = 1; // x^0
    std::uint32_t square = 1u << 8; // x^8, one byte
    for (std::uint64_t n = lengthB; n; n >>= 1) {
        if (n & 1)
            result = MulMod(result, square);
        square = MulMod(square, square);
    }
    return MulMod(crcA, result) ^ crcB;
}

bool Crc32HasClmul()
{
#ifdef KLR_CRC_CLMUL
    static const bool has = DetectClmul();
    return has;
#else
    return false;
#endif
}

std::uint32_t Crc32Update(std::uint32_t crc, const BYTE* data, std::size_t count)
{
#ifdef KLR_CRC_CLMUL
    static const bool wide = DetectVpclmul();
    if (count >= 128 && wide)
        return CrcVpclmul(crc, data, count);
    if (count >= 64 && Crc32HasClmul())
        return CrcClmul(crc, data, count);
#endif
    return Crc32UpdatePortable(crc, data, count);
}

} // namespace klr
