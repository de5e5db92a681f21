/*
 * Keeps the paths in a vector whose size is set once by the constructor; an empty string marks a
 * free slot. Add and Remove shift entries within it, and ReadList and WriteList go through the
 * same slots and EntryKey, so slot and key number always correspond.
 */
#include "RecentFileList.h"

#include <cstdio>

#include "Profile.h"

CRecentFileList::CRecentFileList(UINT nStart, std::string section, std::string entryFormat, int nSize, int nMaxDispLen)
    : m_nStart(nStart),
      m_strSectionName(std::move(section)),
      m_strEntryFormat(std::move(entryFormat)),
      m_arrNames(static_cast<std::size_t>(nSize > 0 ? nSize : 0)),
      m_nMaxDisplayLength(nMaxDispLen)
{ }

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_arrNames.empty())
        return;
    // Stops at the equal entry or, failing that, at the last slot, whose path is then overwritten.
    // With A, B, C, adding B stops at 1: A moves to slot 1, B goes first, C stays.
    std::size_t i = 0;
    while (i + 1 < m_arrNames.size() && m_arrNames[i] != path)
        ++i;
    for (; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int n)
{
    if (n < 0 || n >= GetSize())
        return;
    for (std::size_t i = static_cast<std::size_t>(n); i + 1 < m_arrNames.size(); ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames.back().clear();
}

std::string CRecentFileList::EntryKey(int n) const
{
    char key[64];
    std::snprintf(key, sizeof key, m_strEntryFormat.c_str(), n + 1);
    return key;
}

bool CRecentFileList::GetDisplayName(std::string& text, int n) const
{
    text.clear();
    if (n < 0 || n >= GetSize() || m_arrNames[static_cast<std::size_t>(n)].empty())
        return false;
    std::string shown = klr::AbbreviatePath(m_arrNames[static_cast<std::size_t>(n)], m_nMaxDisplayLength);
    std::string escaped;
    for (char c : shown) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    // The number shown is n + 1 + m_nStart: entry 0 with a start of 4 gives "&5 ". The single
    // ampersand marks the shortcut key, which is why those in the path were doubled.
    text = "&" + std::to_string(n + 1 + static_cast<int>(m_nStart)) + " " + escaped;
    return true;
}

void CRecentFileList::ReadList(const std::string& iniPath)
{
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[static_cast<std::size_t>(i)] =
            GetPrivateProfileString(m_strSectionName.c_str(), EntryKey(i).c_str(), nullptr, iniPath);
}

void CRecentFileList::WriteList(klr::ProfileUpdate& update) const
{
    // The section is cleared first because the loop skips free slots, whose old keys would
    // otherwise remain.
    update.Write(m_strSectionName.c_str(), nullptr, nullptr);
    for (int i = 0; i < GetSize(); ++i) {
        const std::string& name = m_arrNames[static_cast<std::size_t>(i)];
        if (!name.empty())
            update.Write(m_strSectionName.c_str(), EntryKey(i).c_str(), name.c_str());
    }
}

namespace klr {

std::string AbbreviatePath(const std::string& path, int nMax)
{
    // A limit of zero or less turns shortening off. Lengths count bytes, and a path that gets past
    // this test is not empty, as path[0] below requires.
    if (nMax <= 0 || static_cast<int>(path.size()) <= nMax)
        return path;
    std::size_t lastSlash = path.find_last_of('/');
    std::string name = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    // The search skips a leading slash, so that "/home/x" gives the end of "/home" and not the
    // root.
    std::size_t firstEnd = path.find('/', path[0] == '/' ? 1 : 0);
    if (lastSlash == std::string::npos || firstEnd == std::string::npos || firstEnd >= lastSlash)
        return name;
    std::string head = path.substr(0, firstEnd + 1) + "...";
    // Add trailing parts while they fit.
    std::string tail = path.substr(lastSlash); // "/name"
    if (static_cast<int>(head.size() + tail.size()) > nMax)
        return name;
    // Each round puts one more folder before the tail. For "/home/u/docs/a/report.txt" and 22, the
    // head "/home/..." takes 9 and "/a/report.txt" 13, which just fits; with "/docs" it would be
    // 27, so the result is "/home/.../a/report.txt".
    std::size_t end = lastSlash;
    while (end > firstEnd) {
        std::size_t prev = path.find_last_of('/', end - 1);
        if (prev == std::string::npos || prev < firstEnd)
            break;
        std::string longer = path.substr(prev, end - prev) + tail;
        if (static_cast<int>(head.size() + longer.size()) > nMax)
            break;
        tail = longer;
        end = prev;
    }
    return head + tail;
}

} // namespace klr
