// Single-byte Windows-1252 text (the settings, report texts and find texts)
// to and from Qt strings.
#pragma once
#include <string>

#include <QString>

namespace klr {
QString FromAnsi(const std::string& text);
// Characters without a Windows-1252 byte become '?'.
std::string ToAnsi(const QString& text);
} // namespace klr
