/*
 * Checks the code page conversions in both directions and the upper-casing against literal bytes.
 */
#include "Cp1252.h"

#include <gtest/gtest.h>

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
