/*
 * Converts between Windows-1252 bytes and Unicode and finds text without regard to case. One
 * 32-entry table covers the bytes 0x80 to 0x9F in both directions; the other bytes equal their
 * code points. ToUpper1252 defines the case rule, and a pair of tables built from it once lets the
 * search compare bytes by lookup. The search takes candidates by their first byte, sixteen at a
 * time where SSE2 is available, and compares the rest byte by byte.
 */
#include "Cp1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace klr {
namespace {
// 0x80..0x9F of Windows-1252.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t Cp1252ToUnicode(BYTE b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80];
    return static_cast<char16_t>(b);
}

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    // Two bytes per character is just a first guess: the euro sign takes three, and the string
    // then grows by itself.
    out.reserve(text.size() * 2);
    for (unsigned char ch : text) {
        char32_t c = Cp1252ToUnicode(ch);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes are enough, as the table's largest value is 0x2122. Byte 0x80 becomes
            // 0x20AC and is written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

BYTE UnicodeToCp1252(char32_t c)
{
    // Code points 0x80 to 0x9F must go through the table: 0x81 is found there and returned as
    // 0x81, while 0x80 has no entry and gives '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<BYTE>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<BYTE>(0x80 + i);
    return '?';
}

BYTE ToUpper1252(BYTE b)
{
    if (b >= 'a' && b <= 'z')
        return static_cast<BYTE>(b - 0x20);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<BYTE>(b - 0x20);
    switch (b) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return b;
    }
}

std::string ToUpper1252(const std::string& text)
{
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(ToUpper1252(static_cast<BYTE>(ch)));
    return out;
}

namespace {

// The upper-casing as a table, and its inverse.
struct FoldTables {
    BYTE upper[256];
    BYTE lower[256]; // the one other byte upper-cased to b, or b itself
    FoldTables()
    {
        for (int c = 0; c < 256; ++c)
            lower[c] = static_cast<BYTE>(c);
        // The identity fill has to come first, since this loop overwrites lower[] just for bytes
        // that have a small letter: lower['A'] becomes 'a', lower['1'] stays '1'.
        for (int c = 0; c < 256; ++c) {
            upper[c] = ToUpper1252(static_cast<BYTE>(c));
            if (upper[c] != c)
                lower[upper[c]] = static_cast<BYTE>(c);
        }
    }
};

const FoldTables& Fold()
{
    static const FoldTables tables;
    return tables;
}

} // namespace

std::size_t FindUpperCased1252(std::string_view upperFind, std::string_view text)
{
    const std::size_t n = upperFind.size(), m = text.size();
    if (n == 0)
        return 0;
    if (n > m)
        return std::string_view::npos;
    const FoldTables& fold = Fold();
    const auto* t = reinterpret_cast<const BYTE*>(text.data());
    const auto* f = reinterpret_cast<const BYTE*>(upperFind.data());
    // Every byte whose upper case is f[0]: f[0] itself when it is its own
    // upper case (always so for an upper-cased text), and its small letter.
    const BYTE first = f[0];
    const BYTE small = fold.lower[first];
    if (fold.upper[first] != first)
        return std::string_view::npos; // no byte upper-cases to it
    // Cannot wrap below zero, because n > m has already returned.
    const std::size_t last = m - n; // the last position a hit can start at
    // Starts at 1 because the callers have already matched the first byte. With i at most last, i
    // + j stays inside the text.
    auto matchesAt = [&](std::size_t i) {
        std::size_t j = 1;
        while (j < n && fold.upper[t[i + j]] == f[j])
            ++j;
        return j == n;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen positions at a time: those whose byte is either form of f[0].
    const __m128i a = _mm_set1_epi8(static_cast<char>(first));
    const __m128i b = _mm_set1_epi8(static_cast<char>(small));
    // A block is taken when all sixteen starts are possible. With m = 20 and n = 3, last is 17:
    // one block covers 0 to 15 and the loop below tests 16 and 17.
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        unsigned bits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b))));
        // The lowest set bit is the earliest position, so taking bits from the bottom returns the
        // first occurrence.
        while (bits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bits));
            if (matchesAt(at))
                return at;
            bits &= bits - 1;
        }
    }
#endif
    for (; i <= last; ++i)
        if ((t[i] == first || t[i] == small) && matchesAt(i))
            return i;
    return std::string_view::npos;
}

} // namespace klr
