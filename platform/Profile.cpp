#include "Profile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

const char kUtf8Bom[] = "\xEF\xBB\xBF";

std::size_t g_fileReads = 0;

// One line of the file: its text at [start, start + length), then a line
// end of endLength bytes ("\r\n", "\n" or none for a last line without one).
struct Line {
    std::size_t start;
    std::size_t length;
    std::uint8_t endLength;
    std::size_t End() const { return start + length + endLength; }
};

struct SectionRange {
    std::size_t header; // the "[name]" line
    std::size_t first; // [first, last): the lines below it
    std::size_t last;
};

std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view text)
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
std::optional<std::string_view> KeyName(std::string_view text)
{
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(0, eq));
}

std::string ValueOf(std::string_view text)
{
    std::size_t eq = text.find('=');
    std::string_view v = Trim(text.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// What identifies one state of the file on disk.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime {};
    timespec ctime {};
    bool operator==(const FileStamp& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
            mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp StampOf(const struct stat& st)
{
    return FileStamp {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The parsed file: its bytes, its lines, and the first section of each name
// with the keys of that section (names upper-cased).
class IniFile {
public:
    explicit IniFile(std::string data) : m_data(std::move(data)) { Index(); }

    const std::string& Data() const { return m_data; }
    std::string_view Text(std::size_t i) const
    {
        return std::string_view(m_data).substr(m_lines[i].start, m_lines[i].length);
    }
    const std::vector<Line>& Lines() const { return m_lines; }

    std::optional<SectionRange> FindSection(std::string_view section) const
    {
        auto it = m_sections.find(Upper(section));
        if (it == m_sections.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const
    {
        std::string name = Upper(section);
        name += '\0';
        name += Upper(key);
        auto it = m_keys.find(name);
        if (it == m_keys.end())
            return std::nullopt;
        return it->second;
    }
    // The line end the file uses: that of its first ended line, CRLF for
    // a file without one.
    std::string_view LineEnd() const
    {
        for (const Line& l : m_lines)
            if (l.endLength)
                return std::string_view(m_data).substr(l.start + l.length, l.endLength);
        return "\r\n";
    }

private:
    void Index()
    {
        // A byte-order mark (an editor's UTF-8 file) is no part of the text.
        std::size_t pos = m_data.rfind(kUtf8Bom, 0) == 0 ? 3 : 0;
        while (pos < m_data.size()) {
            std::size_t nl = m_data.find('\n', pos);
            if (nl == std::string::npos) {
                m_lines.push_back({pos, (m_data.size() - pos), 0});
                break;
            }
            std::size_t contentEnd = nl;
            if (contentEnd > pos && m_data[contentEnd - 1] == '\r')
                --contentEnd;
            m_lines.push_back({pos, (contentEnd - pos), static_cast<std::uint8_t>(nl + 1 - contentEnd)});
            pos = nl + 1;
        }
        std::string current; // upper-cased name of the section being indexed
        bool indexing = false;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            std::string_view text = Text(i);
            if (auto name = SectionName(text)) {
                if (indexing)
                    m_sections[current].last = i;
                current = Upper(*name);
                indexing = m_sections.emplace(current, SectionRange {i, i + 1, m_lines.size()}).second;
                continue;
            }
            if (!indexing)
                continue;
            if (auto key = KeyName(text)) {
                std::string name = current;
                name += '\0';
                name += Upper(*key);
                m_keys.emplace(std::move(name), i);
            }
        }
        if (indexing)
            m_sections[current].last = m_lines.size();
    }

    std::string m_data;
    std::vector<Line> m_lines;
    std::unordered_map<std::string, SectionRange> m_sections;
    std::unordered_map<std::string, std::size_t> m_keys;
};

// The file last read or written, kept while it does not change on disk.
struct CachedFile {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<const IniFile> file;
};

CachedFile& Cache()
{
    static CachedFile cache;
    return cache;
}

// A stamp can only be trusted when a later change would give another one.
// A change sets both times to the present, in steps coarser than the
// nanoseconds they show: one of them must lie a while in the past. (The
// stamp of a file this process wrote is trusted as it is.)
bool StampIsReliable(const FileStamp& stamp)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return stamp.mtime.tv_sec + 2 <= now.tv_sec || stamp.ctime.tv_sec + 2 <= now.tv_sec;
}

enum class Presence { missing, present, unreadable };

// The parsed file at fileName: from the cache while it has not changed,
// else read once. Anything but a regular file counts as missing and is
// never opened (a named pipe would block the read).
Presence LoadFile(const std::string& fileName, std::shared_ptr<const IniFile>& out, struct stat* statOut = nullptr)
{
    struct stat st { };
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Presence::missing;
    if (statOut)
        *statOut = st;
    CachedFile& cache = Cache();
    if (cache.file && cache.path == fileName && cache.stamp == StampOf(st)) {
        out = cache.file;
        return Presence::present;
    }
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Presence::missing : Presence::unreadable;
    struct stat fst { };
    if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
        ::close(fd);
        return Presence::missing;
    }
    std::string data;
    char buf[65536];
    bool failed = false;
    try {
        data.reserve(static_cast<std::size_t>(fst.st_size));
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed = true;
            if (n <= 0)
                break;
            data.append(buf, static_cast<std::size_t>(n));
        }
        if (!failed)
            out = std::make_shared<const IniFile>(std::move(data));
    } catch (const std::bad_alloc&) {
        failed = true; // a file too large for the memory there is
    }
    ::close(fd);
    if (failed)
        return Presence::unreadable;
    ++g_fileReads;
    if (statOut)
        *statOut = fst;
    if (StampIsReliable(StampOf(fst)))
        cache = CachedFile {fileName, StampOf(fst), out};
    else
        cache = CachedFile {};
    return Presence::present;
}

bool HasLineBreak(std::string_view s)
{
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

// The folder of path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Replaces the contents of the regular file target (the end of any link
// chain; it may not exist yet) with data. A temporary file beside it,
// written whole and flushed, is renamed over it, so that a failing write
// leaves the old file whole. Where no temporary file can be made there, an
// existing file is rewritten directly, but only after its new length has
// been reserved on the disk: when that fails the file stays as it was.
// On success stampOut holds the new file's stamp.
bool ReplaceFile(const std::string& target, const std::string& data, const struct stat* old, FileStamp& stampOut)
{
    std::string base = target.substr(target.rfind('/') + 1);
    std::string tmpl = FolderOf(target) + "/." + base + ".XXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd >= 0) {
        bool ok = klr::WriteAllTo(fd, data.data(), data.size());
        ok = ok && ::fchmod(fd, old ? (old->st_mode & 07777) : 0644) == 0;
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (ok && ::rename(tmpl.c_str(), target.c_str()) == 0) {
            // The rename itself changes the file's status time.
            struct stat st { };
            if (::stat(target.c_str(), &st) == 0)
                stampOut = StampOf(st);
            return true;
        }
        ::unlink(tmpl.c_str());
        return false;
    }
    if (!old)
        return false;
    int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (out < 0)
        return false;
    struct stat st { };
    bool ok = ::fstat(out, &st) == 0 && S_ISREG(st.st_mode) &&
        klr::ReserveFileSpace(out, static_cast<off_t>(data.size())) == 0;
    ok = ok && klr::WriteAllTo(out, data.data(), data.size()) &&
        ::ftruncate(out, static_cast<off_t>(data.size())) == 0 && ::fsync(out) == 0 && ::fstat(out, &st) == 0;
    ok = (::close(out) == 0) && ok;
    if (ok)
        stampOut = StampOf(st);
    return ok;
}

// Where a write to fileName goes: the file itself, or for a symbolic link
// the file at the end of its chain (also one still to be made), so that
// the link stays a link.
std::string WriteTarget(const std::string& fileName)
{
    std::string path = fileName;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat lst { };
        if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
            return path;
        std::string to(static_cast<std::size_t>(lst.st_size > 0 ? lst.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= to.size())
            return path;
        to.resize(static_cast<std::size_t>(n));
        path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
    }
    return path;
}

// Whether the existing file st at fileName may be changed: its owner may
// write it (the mode bits decide, whoever runs the program) and it opens
// for writing.
bool IsWritable(const std::string& fileName, const struct stat& st)
{
    if (!(st.st_mode & S_IWUSR))
        return false;
    int fd = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
    std::shared_ptr<const IniFile> file;
    if (LoadFile(fileName, file) != Presence::present)
        return def;
    auto index = file->FindKey(lpAppName, lpKeyName);
    if (!index)
        return def;
    return ValueOf(file->Text(*index));
}

unsigned GetPrivateProfileInt(const char* lpAppName, const char* lpKeyName, int nDefault, const std::string& fileName)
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

    // Only a regular file is read and replaced; anything else in its place
    // (a named pipe, a folder) is left alone.
    struct stat st { };
    const bool exists = ::stat(fileName.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return false;
    if (!exists && errno != ENOENT)
        return false;
    // A file its owner may not write (the read-only attribute) is left as
    // it is.
    if (exists && !IsWritable(fileName, st))
        return false;
    std::shared_ptr<const IniFile> file;
    if (exists) {
        if (LoadFile(fileName, file, &st) != Presence::present)
            return false;
    } else {
        file = std::make_shared<const IniFile>(std::string());
    }

    // The change as one splice: the bytes [from, to) of the file give way
    // to insert.
    const std::string& data = file->Data();
    const std::vector<Line>& lines = file->Lines();
    const std::string eol(file->LineEnd());
    std::size_t from = 0, to = 0;
    std::string insert;
    auto range = file->FindSection(lpAppName);
    if (!lpKeyName) { // remove the section
        if (!range)
            return true;
        from = lines[range->header].start;
        to = range->last < lines.size() ? lines[range->last].start : data.size();
    } else if (!lpString) { // remove the key
        auto index = range ? file->FindKey(lpAppName, lpKeyName) : std::nullopt;
        if (!index)
            return true;
        from = lines[*index].start;
        to = lines[*index].End();
    } else if (range) {
        auto index = file->FindKey(lpAppName, lpKeyName);
        if (index) {
            std::string_view old = file->Text(*index);
            insert = std::string(*KeyName(old)) + "=" + lpString;
            if (insert == old)
                return true; // nothing changes
            from = lines[*index].start;
            to = from + old.size();
        } else {
            // After the section's last non-blank line.
            std::size_t at = range->last;
            while (at > range->first && Trim(file->Text(at - 1)).empty())
                --at;
            from = to = lines[at - 1].End();
            if (lines[at - 1].endLength == 0)
                insert = eol;
            insert += std::string(lpKeyName) + "=" + lpString + eol;
        }
    } else {
        from = to = data.size();
        if (!lines.empty()) {
            if (lines.back().endLength == 0)
                insert = eol;
            if (!Trim(file->Text(lines.size() - 1)).empty())
                insert += eol;
        }
        insert += std::string("[") + lpAppName + "]" + eol + lpKeyName + "=" + lpString + eol;
    }

    try {
        std::string out;
        out.reserve(data.size() - (to - from) + insert.size());
        out.append(data, 0, from);
        out += insert;
        out.append(data, to, std::string::npos);
        file.reset();

        FileStamp stamp;
        if (!ReplaceFile(WriteTarget(fileName), out, exists ? &st : nullptr, stamp))
            return false;
        // The file this process just wrote is known without reading it again.
        Cache() = CachedFile {};
        Cache() = CachedFile {fileName, stamp, std::make_shared<const IniFile>(std::move(out))};
        return true;
    } catch (const std::bad_alloc&) {
        return false; // no memory for the new contents: the file stays as it was
    }
}

namespace klr {

std::size_t ProfileFileReads()
{
    return g_fileReads;
}

} // namespace klr
