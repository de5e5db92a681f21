/*
 * Converts text between Windows-1252 bytes and Qt strings, one character at a time.
 */
#include "AnsiText.h"

#include <QList>

#include "Cp1252.h"

namespace klr {

QString FromAnsi(const std::string& text)
{
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (char ch : text)
        out.append(QChar(Cp1252ToUnicode(static_cast<BYTE>(ch))));
    return out;
}

std::string ToAnsi(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Going through UCS-4 makes a surrogate pair one character, so it yields one byte, not two.
    for (char32_t c : text.toUcs4())
        out += static_cast<char>(UnicodeToCp1252(c));
    return out;
}

} // namespace klr
