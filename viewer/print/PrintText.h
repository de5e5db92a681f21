// The texts of the printing and the preview made from their formats.
#pragma once
#include <string>

namespace klr {
// "%u" (and "%1") texts of the printing.
std::string FormatPrintText(const char* format, unsigned n);
std::string FormatPrintText(const char* format, unsigned n1, unsigned n2);
// Sub-string n of a newline-separated text; false when it has none.
bool ExtractSubString(std::string& out, const std::string& text, int n);
} // namespace klr
