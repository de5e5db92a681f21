/*
 * Turns path text into the bytes of a file name: by encoding it, by decoding the entries of a
 * folder until one shows as the wanted text, or, for a URL, by undoing the percent encoding. The
 * two text functions work from left to right and search each part in the bytes resolved so far, so
 * a folder's own bytes are known before an entry of it is looked up.
 */
#include "NativePath.h"

#include <dirent.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace klr {

namespace {

// The entry of folder whose name shows as part, or part encoded.
QByteArray EntryShownAs(const QByteArray& folder, const QString& part)
{
    const QByteArray encoded = QFile::encodeName(part);
    if (!part.contains(QChar::ReplacementCharacter))
        return encoded;
    // The encoded text stays the answer when the folder cannot be opened or no entry matches. Of
    // two entries that show alike, the first one readdir returns is taken.
    QByteArray found = encoded;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (QFile::decodeName(name) == part) {
                found = name;
                break;
            }
        }
        ::closedir(dir);
    }
    return found;
}

} // namespace

std::string NativePath(const QString& path, const std::string& preferred)
{
    if (!preferred.empty() && QFile::decodeName(QByteArray::fromStdString(preferred)) == path)
        return preferred;
    if (!path.contains(QChar::ReplacementCharacter))
        return QFile::encodeName(path).toStdString();
    const QStringList parts = path.split(QLatin1Char('/'));
    QByteArray result;
    // "/a/b" splits into "", "a" and "b": the empty part adds nothing, and "a" is then looked up
    // in "/".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The folder the part is an entry of: what came before it.
        const QByteArray folder = i == 0 ? QByteArray(".") : result.isEmpty() ? QByteArray("/") : result;
        if (i > 0)
            result += '/';
        if (!parts[i].isEmpty())
            result += EntryShownAs(folder, parts[i]);
    }
    return result.toStdString();
}

std::string NativePathIn(const std::string& folder, const QString& relative)
{
    QByteArray result = QByteArray::fromStdString(folder);
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QByteArray name = EntryShownAs(result.isEmpty() ? QByteArray(".") : result, part);
        if (!result.endsWith('/'))
            result += '/';
        result += name;
    }
    return result.toStdString();
}

std::string NativePathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace klr
