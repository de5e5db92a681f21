// File names as the system holds them: bytes, not always valid UTF-8 (a
// name written under a Latin-1 locale). Qt shows such a name with
// replacement characters and cannot name the file again from that text;
// these functions find the bytes back, so that every file operation uses
// the name's own bytes.
#pragma once
#include <string>

class QString;
class QUrl;

namespace klr {

// The bytes of the file path that the text path shows. preferred, when the
// text shows it, is taken as it is (the name a dialog proposed); a part of
// the path that holds replacement characters is the entry of its folder
// shown by that text; any other text is encoded as the system encodes
// names (a new name).
std::string NativePath(const QString& path, const std::string& preferred = {});

// The bytes of the path that the text relative names inside folder (the
// bytes of a folder's path), resolved as NativePath does; "." and ".."
// stay as they are.
std::string NativePathIn(const std::string& folder, const QString& relative);

// The bytes of the path of a local file URL (percent-encoded bytes kept as
// they are); empty for a URL of no local file.
std::string NativePathOfUrl(const QUrl& url);

} // namespace klr
