#include "Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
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
std::size_t g_fileWrites = 0;

// One line of the file: its text at [start, start + length), then a line
// end of endLength bytes ("\r\n", "\n", "\r" or none for a last line
// without one).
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
    // The lines and names are indexed at the first question about them: a
    // file only written (the one just put in place at exit) never is.
    explicit IniFile(std::string data) : m_data(std::move(data)) { }

    const std::string& Data() const { return m_data; }
    std::string_view Text(std::size_t i) const
    {
        const std::vector<Line>& lines = Lines();
        return std::string_view(m_data).substr(lines[i].start, lines[i].length);
    }
    const std::vector<Line>& Lines() const
    {
        if (!m_indexed)
            Index();
        return m_lines;
    }

    std::optional<SectionRange> FindSection(std::string_view section) const
    {
        Lines();
        auto it = m_sections.find(Upper(section));
        if (it == m_sections.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const
    {
        Lines();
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
        for (const Line& l : Lines())
            if (l.endLength)
                return std::string_view(m_data).substr(l.start + l.length, l.endLength);
        return "\r\n";
    }

private:
    void Index() const
    {
        m_indexed = true;
        // A byte-order mark (an editor's UTF-8 file) is no part of the text.
        std::size_t pos = m_data.rfind(kUtf8Bom, 0) == 0 ? 3 : 0;
        // A line ends at LF, CR LF or a CR of its own (the line end of old
        // Macintosh files; no value can hold one).
        while (pos < m_data.size()) {
            std::size_t end = m_data.find_first_of("\r\n", pos);
            if (end == std::string::npos) {
                m_lines.push_back({pos, (m_data.size() - pos), 0});
                break;
            }
            std::uint8_t endLength = 1;
            if (m_data[end] == '\r' && end + 1 < m_data.size() && m_data[end + 1] == '\n')
                endLength = 2;
            m_lines.push_back({pos, (end - pos), endLength});
            pos = end + endLength;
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
    mutable bool m_indexed = false;
    mutable std::vector<Line> m_lines;
    mutable std::unordered_map<std::string, SectionRange> m_sections;
    mutable std::unordered_map<std::string, std::size_t> m_keys;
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
            ++g_fileWrites;
            // The new name on the disk too, so that a crash later on does
            // not bring the old file back.
            if (int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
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
    if (ok) {
        ++g_fileWrites;
        stampOut = StampOf(st);
    }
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
    try {
        auto index = file->FindKey(lpAppName, lpKeyName);
        if (!index)
            return def;
        return ValueOf(file->Text(*index));
    } catch (const std::bad_alloc&) {
        return def; // a file too large to index in the memory there is
    }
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
    klr::ProfileUpdate update;
    return update.Write(lpAppName, lpKeyName, lpString) && update.Commit(fileName);
}

namespace {

// The changes of one section, made on its lines in memory: the lines of
// the file's first section of that name (when there is one) and the key
// lines added to it.
class SectionEdit {
public:
    SectionEdit(const IniFile& file, std::string name, std::optional<SectionRange> range)
        : m_file(file),
          m_name(std::move(name)),
          m_range(range)
    {
        if (!m_range)
            return;
        const std::size_t count = m_range->last - m_range->first;
        m_text.resize(count);
        m_live.assign(count, 1);
        for (std::size_t i = 0; i < count; ++i) {
            m_text[i] = file.Text(m_range->first + i);
            if (auto key = KeyName(m_text[i]))
                m_keys[Upper(*key)].push_back(i);
        }
    }

    const std::optional<SectionRange>& Range() const { return m_range; }

    void Set(const std::string& key, const std::string& value)
    {
        std::deque<std::size_t>& holders = m_keys[Upper(key)];
        if (holders.empty()) {
            holders.push_back(m_text.size());
            m_text.push_back(key + "=" + value);
            m_live.push_back(1);
            m_added.push_back(m_text.size() - 1);
            return;
        }
        std::string& text = m_text[holders.front()];
        text = std::string(*KeyName(text)) + "=" + value;
    }
    void Remove(const std::string& key)
    {
        auto it = m_keys.find(Upper(key));
        if (it == m_keys.end() || it->second.empty())
            return;
        m_live[it->second.front()] = 0;
        it->second.pop_front();
    }
    void RemoveAll()
    {
        std::fill(m_live.begin(), m_live.end(), 0);
        m_keys.clear();
        m_removed = true;
    }

    // The section as it now reads, every line ended with its own line end
    // or eol; empty when nothing of it is left. The last line of a file
    // without a line end keeps having none unless lines follow it.
    std::string Text(std::string_view eol) const
    {
        const std::size_t original = m_range ? m_range->last - m_range->first : 0;
        // A section stays (its header at least) unless it was removed or
        // is new, and no line was written into it since.
        bool any = m_range && !m_removed;
        for (char live : m_live)
            any = any || live;
        if (!any)
            return {};
        // The added keys follow the last line that is not blank.
        std::size_t after = 0; // lines of the section before them
        for (std::size_t i = 0; i < original; ++i)
            if (m_live[i] && !Trim(m_text[i]).empty())
                after = i + 1;
        std::string out;
        bool open = false; // out ends in a line without its line end
        auto line = [&](std::string_view text, std::string_view end) {
            if (open)
                out += eol;
            out += text;
            out += end;
            open = end.empty();
        };
        const std::vector<Line>& lines = m_file.Lines();
        auto endOf = [&](std::size_t fileLine) {
            const Line& l = lines[fileLine];
            return std::string_view(m_file.Data()).substr(l.start + l.length, l.endLength);
        };
        if (m_range)
            line(m_file.Text(m_range->header), endOf(m_range->header));
        else
            line("[" + m_name + "]", eol);
        auto originals = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                if (m_live[i])
                    line(m_text[i], endOf(m_range->first + i));
        };
        originals(0, after);
        for (std::size_t i : m_added)
            if (m_live[i])
                line(m_text[i], eol);
        originals(after, original);
        // A section written anew keeps a blank line before the next one.
        if (m_removed && m_range && m_range->last < lines.size() && !out.empty()) {
            if (open)
                out += eol;
            out += eol;
        }
        return out;
    }

private:
    const IniFile& m_file;
    std::string m_name;
    std::optional<SectionRange> m_range;
    std::vector<std::string> m_text; // the section's lines, then the added ones
    std::vector<char> m_live;
    std::vector<std::size_t> m_added;
    std::unordered_map<std::string, std::deque<std::size_t>> m_keys; // the lines of each key, first first
    bool m_removed = false;
};

// Whether the text ends in a line without line end, and whether its last
// line is blank (of text after skip bytes; false, false when it has none).
struct Tail {
    bool lines = false;
    bool open = false;
    bool blank = false;
};
Tail TailOf(std::string_view text, std::size_t skip)
{
    Tail t;
    if (text.size() <= skip)
        return t;
    text.remove_prefix(skip);
    t.lines = true;
    t.open = text.back() != '\n' && text.back() != '\r';
    std::string_view last = text;
    if (!t.open) {
        last.remove_suffix(1);
        if (text.back() == '\n' && !last.empty() && last.back() == '\r')
            last.remove_suffix(1);
    }
    std::size_t begin = last.find_last_of("\r\n");
    t.blank = Trim(begin == std::string_view::npos ? last : last.substr(begin + 1)).empty();
    return t;
}

} // namespace

namespace klr {

bool ProfileUpdate::Write(const char* lpAppName, const char* lpKeyName, const char* lpString)
{
    if (!lpAppName || !*lpAppName || HasLineBreak(lpAppName))
        return false;
    if (lpKeyName && (!*lpKeyName || HasLineBreak(lpKeyName) || std::strchr(lpKeyName, '=')))
        return false;
    if (lpString && HasLineBreak(lpString))
        return false;
    Change c;
    c.section = lpAppName;
    c.wholeSection = !lpKeyName;
    if (lpKeyName)
        c.key = lpKeyName;
    c.remove = !lpString;
    if (lpString)
        c.value = lpString;
    m_changes.push_back(std::move(c));
    return true;
}

bool ProfileUpdate::Commit(const std::string& fileName) const
{
    if (fileName.empty())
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

    try {
        // Every change on the lines of its section, in the order given.
        std::vector<SectionEdit> edits;
        std::unordered_map<std::string, std::size_t> editOf; // upper-cased name -> edit
        for (const Change& c : m_changes) {
            const std::string name = Upper(c.section);
            auto it = editOf.find(name);
            if (it == editOf.end()) {
                it = editOf.emplace(name, edits.size()).first;
                edits.emplace_back(*file, c.section, file->FindSection(c.section));
            }
            SectionEdit& edit = edits[it->second];
            if (c.wholeSection)
                edit.RemoveAll();
            else if (c.remove)
                edit.Remove(c.key);
            else
                edit.Set(c.key, c.value);
        }

        // The new file: each section changed where it stands, new sections
        // at the end; all other bytes as they were.
        const std::string& data = file->Data();
        const std::vector<Line>& lines = file->Lines();
        const std::string eol(file->LineEnd());
        struct Splice {
            std::size_t from, to;
            std::string text;
        };
        std::vector<Splice> splices;
        std::vector<std::string> added;
        for (const SectionEdit& edit : edits) {
            if (const auto& range = edit.Range()) {
                const std::size_t to = range->last < lines.size() ? lines[range->last].start : data.size();
                splices.push_back({lines[range->header].start, to, edit.Text(eol)});
            } else if (std::string text = edit.Text(eol); !text.empty()) {
                added.push_back(std::move(text));
            }
        }
        std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.from < b.from; });
        std::string out;
        std::size_t size = data.size();
        for (const Splice& sp : splices)
            size = size - (sp.to - sp.from) + sp.text.size();
        for (const std::string& text : added)
            size += text.size() + 2 * eol.size();
        out.reserve(size);
        std::size_t at = 0;
        for (const Splice& sp : splices) {
            out.append(data, at, sp.from - at);
            out += sp.text;
            at = sp.to;
        }
        out.append(data, at, std::string::npos);
        const std::size_t bom = data.rfind(kUtf8Bom, 0) == 0 ? 3 : 0;
        for (const std::string& text : added) {
            // A blank line between the last section and a new one.
            const Tail tail = TailOf(out, bom);
            if (tail.open)
                out += eol;
            if (tail.lines && !tail.blank)
                out += eol;
            out += text;
        }
        if (out == data)
            return true; // nothing changes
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

} // namespace klr

namespace klr {

std::size_t ProfileFileReads()
{
    return g_fileReads;
}

std::size_t ProfileFileWrites()
{
    return g_fileWrites;
}

} // namespace klr
