#include "Profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Line {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n" or "" (last line without an end)
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

std::optional<std::string> ReadWholeFile(const std::string& fileName)
{
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        return std::nullopt;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return std::nullopt;
    }
    std::string data;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return data;
}

std::vector<Line> SplitLines(const std::string& data)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        if (nl == std::string::npos) {
            lines.push_back({data.substr(pos), ""});
            break;
        }
        std::size_t contentEnd = nl;
        if (contentEnd > pos && data[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back({data.substr(pos, contentEnd - pos), data.substr(contentEnd, nl + 1 - contentEnd)});
        pos = nl + 1;
    }
    return lines;
}

// Section name of a "[name]" line.
std::optional<std::string_view> SectionName(const std::string& text)
{
    std::string_view t = Trim(text);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    t.remove_prefix(1);
    std::size_t close = t.rfind(']');
    if (close != std::string_view::npos)
        t = t.substr(0, close);
    return Trim(t);
}

// Key of a "key=value" line (comments and lines without '=' have none).
std::optional<std::string_view> KeyName(const std::string& text)
{
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(0, eq));
}

std::string ValueOf(const std::string& text)
{
    std::size_t eq = text.find('=');
    std::string_view v = Trim(std::string_view(text).substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Index range [first, last) of the lines belonging to the first section of
// that name, the header line at first - 1; nullopt when it is missing.
struct SectionRange {
    std::size_t header;
    std::size_t first;
    std::size_t last;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i].text);
        if (!name || !EqualNoCase(*name, section))
            continue;
        std::size_t j = i + 1;
        while (j < lines.size() && !SectionName(lines[j].text))
            ++j;
        return SectionRange{i, i + 1, j};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionRange& range, std::string_view key)
{
    for (std::size_t i = range.first; i < range.last; ++i) {
        auto name = KeyName(lines[i].text);
        if (name && EqualNoCase(*name, key))
            return i;
    }
    return std::nullopt;
}

bool HasLineBreak(std::string_view s)
{
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file's contents. A temporary file beside it is renamed over
// it, so a failing write leaves the old file whole; where no temporary file
// can be made, or the name is a symbolic link (which must stay one), the file
// is rewritten directly.
bool ReplaceFile(const std::string& fileName, const std::string& data)
{
    struct stat st {};
    bool exists = ::stat(fileName.c_str(), &st) == 0;
    struct stat lst {};
    bool link = ::lstat(fileName.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    std::string tmpl = fileName + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = link ? -1 : ::mkstemp(name.data());
    if (fd >= 0) {
        bool ok = WriteAll(fd, data);
        ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
        ok = (::close(fd) == 0) && ok;
        if (ok && ::rename(name.data(), fileName.c_str()) == 0)
            return true;
        ::unlink(name.data());
        if (!ok)
            return false;
    }
    int out = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return false;
    bool ok = WriteAll(out, data);
    return (::close(out) == 0) && ok;
}

} // namespace

std::string GetPrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpDefault,
                                    const std::string& fileName)
{
    std::string def(lpDefault ? lpDefault : "");
    while (!def.empty() && def.back() == ' ')
        def.pop_back();
    if (!lpAppName || !lpKeyName)
        return def;
    auto data = ReadWholeFile(fileName);
    if (!data)
        return def;
    if (data->rfind(kUtf8Bom, 0) == 0)
        data->erase(0, 3);
    std::vector<Line> lines = SplitLines(*data);
    auto range = FindSection(lines, lpAppName);
    if (!range)
        return def;
    auto index = FindKey(lines, *range, lpKeyName);
    if (!index)
        return def;
    return ValueOf(lines[*index].text);
}

unsigned GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault,
                              const std::string& fileName)
{
    std::string value = GetPrivateProfileString(lpAppName, lpKeyName, "", fileName);
    if (value.empty())
        return static_cast<unsigned>(nDefault);
    std::size_t i = 0;
    bool negative = false;
    if (value[i] == '-' || value[i] == '+') {
        negative = value[i] == '-';
        ++i;
    }
    unsigned result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        result = result * 10u + static_cast<unsigned>(value[i] - '0');
    return negative ? 0u - result : result;
}

bool WritePrivateProfileString(const char* lpAppName, const char* lpKeyName, const char* lpString,
                               const std::string& fileName)
{
    if (!lpAppName || !*lpAppName || HasLineBreak(lpAppName) || fileName.empty())
        return false;
    if (lpKeyName && (!*lpKeyName || HasLineBreak(lpKeyName) || std::strchr(lpKeyName, '=')))
        return false;
    if (lpString && HasLineBreak(lpString))
        return false;

    std::string data;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0) {
        auto read = ReadWholeFile(fileName);
        if (!read)
            return false;
        data = std::move(*read);
    }
    // A byte-order mark (an editor's UTF-8 file) stays where it is.
    std::string bom;
    if (data.rfind(kUtf8Bom, 0) == 0) {
        bom = kUtf8Bom;
        data.erase(0, 3);
    }
    std::vector<Line> lines = SplitLines(data);
    std::string eol = "\r\n";
    for (const Line& l : lines) {
        if (!l.end.empty()) {
            eol = l.end;
            break;
        }
    }

    auto range = FindSection(lines, lpAppName);
    if (!lpKeyName) { // remove the section
        if (!range)
            return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range->last));
    } else if (!lpString) { // remove the key
        if (!range)
            return true;
        auto index = FindKey(lines, *range, lpKeyName);
        if (!index)
            return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
    } else if (range) {
        auto index = FindKey(lines, *range, lpKeyName);
        if (index) {
            Line& l = lines[*index];
            std::string text = std::string(*KeyName(l.text)) + "=" + lpString;
            if (text == l.text)
                return true; // nothing changes
            l.text = std::move(text);
        } else {
            // After the section's last non-blank line.
            std::size_t at = range->last;
            while (at > range->first && Trim(lines[at - 1].text).empty())
                --at;
            if (at > 0 && lines[at - 1].end.empty())
                lines[at - 1].end = eol;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         Line{std::string(lpKeyName) + "=" + lpString, eol});
        }
    } else {
        if (!lines.empty()) {
            if (lines.back().end.empty())
                lines.back().end = eol;
            if (!Trim(lines.back().text).empty())
                lines.push_back({"", eol});
        }
        lines.push_back({std::string("[") + lpAppName + "]", eol});
        lines.push_back({std::string(lpKeyName) + "=" + lpString, eol});
    }

    std::string out = bom;
    out.reserve(data.size() + 64);
    for (const Line& l : lines) {
        out += l.text;
        out += l.end;
    }
    return ReplaceFile(fileName, out);
}
