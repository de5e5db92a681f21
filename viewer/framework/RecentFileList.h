// The recent-file list: up to nSize full paths, most recent first, kept in
// one section of the INI file under the keys made from an entry format
// ("File%d" gives File1, File2, ...). Paths are stored and read whole.
#pragma once
#include <string>
#include <vector>

#include "WinTypes.h"

namespace klr {
class ProfileUpdate;
}

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, std::string section, std::string entryFormat, int nSize, int nMaxDispLen);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    // Entry n (0-based), empty when it is free.
    const std::string& operator[](int n) const { return m_arrNames[static_cast<std::size_t>(n)]; }

    // Puts path first; an equal entry moves up, a new one pushes the last out.
    void Add(const std::string& path);
    void Remove(int n);

    // Menu text of entry n: "&1 " and the path shortened to the display
    // length (ampersands doubled); false when the entry is free.
    bool GetDisplayName(std::string& text, int n) const;

    // Reads the entries from the INI file at iniPath; missing keys leave free
    // entries.
    void ReadList(const std::string& iniPath);
    // Writes the section anew into update: the non-empty entries under
    // their keys.
    void WriteList(klr::ProfileUpdate& update) const;

    std::string EntryKey(int n) const;

private:
    UINT m_nStart;
    std::string m_strSectionName;
    std::string m_strEntryFormat;
    std::vector<std::string> m_arrNames;
    int m_nMaxDisplayLength;
};

namespace klr {
// A path cut to nMax characters for a menu: the first folder, "...", and as
// many trailing parts as fit; the file name alone when even that is too long.
std::string AbbreviatePath(const std::string& path, int nMax);
} // namespace klr
