/*
 * Maps a requested face name to a font family that the text code can open. The name is normalised
 * to a key, looked up in a process-wide cache, then in the fixed table, and only then handed to
 * fontconfig. The answer is checked against the accepted family prefixes before it is cached, so a
 * later request for the same face skips all of these steps.
 */
#include "FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <QMutex>

namespace klr {
namespace {

struct Substitute {
    // Must be lower case, since it is compared with a lower-cased key.
    const char* face;
    const char* family;
};

// Old Windows faces and their metric-compatible stand-ins.
constexpr Substitute kTable[] = {
    {"ms sans serif", "Liberation Sans"},  {"helv", "Liberation Sans"},     {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"}, {"system", "Liberation Sans"},   {"small fonts", "Liberation Sans"},
    {"ms serif", "Liberation Serif"},      {"tms rmn", "Liberation Serif"}, {"courier", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},       {"terminal", "Liberation Mono"},
};

QString FontconfigFamily(const QString& face)
{
    QString result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
    if (!pattern)
        return result;
    QByteArray name = face.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // Both substitutions have to run before FcFontMatch: the first applies the configured aliases,
    // the second fills in defaults for whatever the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &res);
    if (match) {
        FcChar8* family = nullptr;
        // The family string belongs to match, so it is copied into result before match is
        // destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            result = QString::fromUtf8(reinterpret_cast<const char*>(family));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

} // namespace

QString ResolveFontFamily(const QString& face)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    QString key = face.trimmed().toLower();
    // Held to the end of the function, so the cache and the lookup that fills it are used by one
    // thread at a time.
    QMutexLocker lock(&mutex);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QString family;
    for (const Substitute& s : kTable)
        if (key == QLatin1String(s.face))
            family = QLatin1String(s.family);
    // An empty face is looked up as Arial, but the result is cached under the empty key.
    if (family.isEmpty())
        family = FontconfigFamily(key.isEmpty() ? QStringLiteral("Arial") : face.trimmed());
    if (!family.startsWith(QLatin1String("Liberation")) && !family.startsWith(QLatin1String("DejaVu")))
        family = QStringLiteral("DejaVu Sans");
    cache.insert(key, family);
    return family;
}

} // namespace klr
