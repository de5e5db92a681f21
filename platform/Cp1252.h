// Windows-1252: the fixed conversion of report bytes to Unicode and the
// fixed upper-casing used by text search, independent of the locale.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "WinTypes.h"

namespace klr {

// The Unicode code point of a Windows-1252 byte. The five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value, as Windows does.
char16_t Cp1252ToUnicode(BYTE b);

// UTF-8 form of Windows-1252 text.
std::string Cp1252ToUtf8(const std::string& text);

// The Windows-1252 byte of a code point, or '?' when it has none.
BYTE UnicodeToCp1252(char32_t c);

// Upper case of one byte: a-z, the accented small letters 0xE0..0xFE
// (except 0xF7, the division sign), and the small letters 0x9A, 0x9C,
// 0x9E, 0xFF with their capitals 0x8A, 0x8C, 0x8E, 0x9F. 0xDF and 0xB5
// have no single-byte capital and stay.
BYTE ToUpper1252(BYTE b);
std::string ToUpper1252(const std::string& text);

// The position of the first occurrence of upperFind (already upper-cased)
// in text compared by upper case, without making an upper-cased copy of
// text: ToUpper1252(text).find(upperFind). npos when there is none.
std::size_t FindUpperCased1252(std::string_view upperFind, std::string_view text);

} // namespace klr
