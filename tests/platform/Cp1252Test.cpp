#include "Cp1252.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(Cp1252, ConvertsWithTheFixedTable)
{
    EXPECT_EQ(klr::Cp1252ToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(klr::Cp1252ToUnicode(0xD7), u'\u00D7');
    EXPECT_EQ(klr::Cp1252ToUnicode(0x9F), u'\u0178');
    EXPECT_EQ(klr::Cp1252ToUnicode(0x81), u'\u0081');
    EXPECT_EQ(klr::Cp1252ToUtf8(std::string("\x80 \xE9", 3)), "\xE2\x82\xAC \xC3\xA9");
    for (int b = 0; b < 256; ++b) {
        // These five bytes have no assigned character, so the round trip covers the other 251.
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) {
            EXPECT_EQ(klr::UnicodeToCp1252(klr::Cp1252ToUnicode(static_cast<BYTE>(b))), b);
        }
    }
    EXPECT_EQ(klr::UnicodeToCp1252(U'\u4E00'), '?');
}

TEST(Cp1252, UpperCasesIndependentlyOfTheLocale)
{
    // 0xFF becomes 0x9F, not 0xDF, while 0xF7, 0xDF and 0xB5 stay unchanged.
    EXPECT_EQ(klr::ToUpper1252(std::string("abz\xE9\xFE\xF7\xFF\x9A\x9C\x9E\xDF\xB5\x80")),
              std::string("ABZ\xC9\xDE\xF7\x9F\x8A\x8C\x8E\xDF\xB5\x80"));
    EXPECT_EQ(klr::ToUpper1252(static_cast<BYTE>('A')), 'A');
}

TEST(Cp1252, FindsByUpperCaseAsTheUpperCasedCopyDoes)
{
    // Texts of every length up to past several 16-byte steps, at every
    // start in a buffer, drawn from bytes whose upper cases collide (small
    // and capital letters, accented ones, 0xFF and 0x9F, 0xDF and 0xB5 that
    // stay) and from the rest of the code page.
    const std::string alphabet("aAbBeE\xE9\xC9\xFF\x9F\x9A\x8A\xDF\xB5\xF7\xD7\x00 z", 20);
    std::mt19937 rng(1252);
    auto pick = [&] { return rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()]; };
    const std::string buffer = [&] {
        std::string b;
        for (int i = 0; i < 200; ++i)
            b += pick();
        return b;
    }();
    for (int round = 0; round < 4000; ++round) {
        const std::size_t start = rng() % 20;
        const std::size_t length = rng() % 70;
        const std::string_view text = std::string_view(buffer).substr(start, length);
        std::string find;
        if (rng() % 2 == 0 && length > 0) {
            // A piece of the text in another case.
            const std::size_t at = rng() % length;
            for (std::size_t k = at; k < length && k < at + 1 + rng() % 4; ++k)
                find += rng() % 2 ? text[k] : static_cast<char>(klr::ToUpper1252(static_cast<BYTE>(text[k])));
        } else {
            for (std::size_t k = rng() % 4; k > 0; --k)
                find += pick();
        }
        find = klr::ToUpper1252(find);
        const std::string upper = klr::ToUpper1252(std::string(text));
        ASSERT_EQ(klr::FindUpperCased1252(find, text), upper.find(find))
            << "round " << round << ", start " << start << ", length " << length;
    }
}
