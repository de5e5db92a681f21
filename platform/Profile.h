// Private-profile (INI file) functions with the semantics of the Windows
// functions of the same names:
// - section and key names compare without regard to letter case;
// - a value is read with the blanks around it trimmed and one pair of
//   matching surrounding quotes (" or ') removed; there are no escapes;
// - a missing file, section or key gives the default;
// - a write changes only the line of the key (or adds one line), every
//   other line, comment and the file's line ends stay as they were; a new
//   file gets CRLF line ends.
// The file is read as bytes: names and values are single-byte text. A line
// ends at LF, CR LF or a lone CR, so no value holds a line end of either
// kind, and one that holds one is never written.
// Only a regular file is read or written: anything else in its place (a
// named pipe, a device) counts as missing and is never replaced. The file is
// read once and again only when it changed on disk. A write goes through a
// temporary file beside the file (beside the end of its link chain for a
// symbolic link, which stays a link) renamed over it, so that a failed write
// leaves the old file whole; where no temporary file can be made there, the
// file is rewritten in place after its new length has been reserved on the
// disk. A file whose owner may not write it (mode bits) or that cannot be
// opened for writing is never changed.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Value of key in section, or lpDefault (nullptr: empty) with its trailing
// blanks removed when the file, the section or the key is missing.
std::string GetPrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                                    const std::string& fileName);

// Integer value of key: the leading decimal number of the value (optional
// sign, digits; 0 when the value starts with anything else). nDefault when
// the key is missing or its value is empty.
unsigned GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault, const std::string& fileName);

// Writes key=value into section, creating the file and the section as
// needed. lpString nullptr removes the key; lpKeyName nullptr removes the
// whole section. False when the file cannot be read or written, is no
// regular file or may not be changed (the file is then left as it was), or
// a name is unusable (empty, or holding a line end).
bool WritePrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpString,
                               const std::string& fileName);

namespace klr {

// Several changes to one INI file written together. Each Write has the
// meaning of WritePrivateProfileString, but nothing reaches the disk until
// Commit builds the new file once from the file as it is then and puts it
// in place the way a single write does: either the old file or the new one
// is there, whatever happens meanwhile. A section removed and then written
// again within one update is written anew where it stood.
class ProfileUpdate {
public:
    // Records one change; false (nothing recorded) for an unusable name or
    // value, as WritePrivateProfileString refuses them.
    bool Write(const char* lpAppName, const char* lpKeyName, const char* lpString);
    bool Empty() const { return m_changes.empty(); }
    // Applies the changes to fileName in one replacement (none when nothing
    // changes). False when the file cannot be read or written, is no
    // regular file or may not be changed: it then stays as it was.
    bool Commit(const std::string& fileName) const;

private:
    struct Change {
        std::string section;
        bool wholeSection = false; // the section is removed
        std::string key;
        bool remove = false; // the key is removed
        std::string value;
    };
    std::vector<Change> m_changes;
};

// How many times the profile functions have read an INI file from disk.
std::size_t ProfileFileReads();
// How many times they have written one (a new file put in place, or one
// rewritten where it lies).
std::size_t ProfileFileWrites();

} // namespace klr
