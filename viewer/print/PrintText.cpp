/*
 * Fills number formats and picks single lines out of a newline-separated text.
 */
#include "PrintText.h"

#include <cstdio>

namespace klr {

std::string FormatPrintText(const char* format, unsigned n)
{
    // Longer results are cut to 127 characters.
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

std::string FormatPrintText(const char* format, unsigned n1, unsigned n2)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n1, n2);
    return buf;
}

bool ExtractSubString(std::string& out, const std::string& text, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return false;
        ++start;
    }
    // An empty line between newlines counts, but nothing after a final newline does. On false, out
    // stays untouched.
    if (start >= text.size())
        return false;
    const std::size_t end = text.find('\n', start);
    out = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

} // namespace klr
