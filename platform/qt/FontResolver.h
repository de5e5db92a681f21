// Resolution of report font faces to installed families: a small table of
// our own for the old Windows faces that fontconfig does not alias, then
// fontconfig's substitution (Arial to Liberation Sans, Times New Roman to
// Liberation Serif, Courier New to Liberation Mono), with DejaVu Sans for
// whatever resolves to neither Liberation nor DejaVu.
#pragma once
#include <QString>

namespace klr {

QString ResolveFontFamily(const QString& face);

} // namespace klr
