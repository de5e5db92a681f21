// The private-profile functions on arbitrary INI file contents, reached
// directly or through a symbolic link (by the input's first byte): reads
// never fail; the input's own sections and keys are read as numbers and
// strings, updated, deleted and whole sections removed, and after each
// write the value reads back while the link stays a link; then a save of
// several changes in one update reads back the same way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Profile.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool Plain(const std::string& name)
{
    static const char kSpecial[] = "[]\r\n \t\v\f\x1a;=";
    return !name.empty() && name.find_first_of(std::string_view(kSpecial, sizeof kSpecial)) == std::string::npos;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The plain section names of the input, each with the plain key names of
// its lines.
struct Found {
    std::string section;
    std::vector<std::string> keys;
};
std::vector<Found> Scan(const std::string& bytes)
{
    std::vector<Found> found;
    std::size_t pos = 0;
    while (pos < bytes.size() && found.size() < 8) {
        // Lines end as the reader ends them: at LF, CR LF or a lone CR.
        std::size_t nl = bytes.find_first_of("\r\n", pos);
        std::string_view line = Trimmed(std::string_view(bytes).substr(pos, nl == std::string::npos ? nl : nl - pos));
        pos = nl == std::string::npos ? bytes.size() : nl + 1;
        if (!line.empty() && line.front() == '[') {
            std::size_t close = line.find(']');
            std::string name(Trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1)));
            if (Plain(name))
                found.push_back({name, {}});
        } else if (!found.empty() && found.back().keys.size() < 4) {
            std::size_t eq = line.find('=');
            if (eq != std::string_view::npos) {
                std::string key(Trimmed(line.substr(0, eq)));
                if (Plain(key))
                    found.back().keys.push_back(key);
            }
        }
    }
    return found;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string dir = [] {
        char tmpl[] = "/tmp/klr_fuzz_profile_XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        return std::string(tmpl);
    }();
    // A new name for each input: the functions keep the file they last
    // wrote, trusting that nobody rewrites it within the same clock tick.
    static unsigned long count = 0;
    static std::string real, link;
    std::remove(real.c_str());
    std::remove(link.c_str());
    real = dir + "/real" + std::to_string(count) + ".INI";
    link = dir + "/link" + std::to_string(count++) + ".INI";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteFile(real, bytes);
    const bool viaLink = size > 0 && (data[0] & 1);
    if (viaLink && ::symlink(real.c_str(), link.c_str()) != 0)
        std::abort();
    const std::string& path = viaLink ? link : real;

    const char* sections[] = {"HELP", "view", "Recent File List", "FIND", "Settings"};
    const char* keys[] = {"LANG", "size", "File1", "FIND0", "PreviewPages"};
    for (const char* s : sections)
        for (const char* k : keys) {
            (void)GetPrivateProfileString(s, k, "default", path);
            (void)GetPrivateProfileInt(s, k, 7, path);
        }

    const std::vector<Found> found = Scan(bytes);
    for (const Found& f : found) {
        const char* s = f.section.c_str();
        for (const std::string& key : f.keys) {
            const char* k = key.c_str();
            (void)GetPrivateProfileInt(s, k, 7, path);
            const std::string before = GetPrivateProfileString(s, k, nullptr, path);
            // Updating an existing key, also to the same value.
            Check(WritePrivateProfileString(s, k, before.c_str(), path));
            Check(WritePrivateProfileString(s, k, "-42", path));
            Check(GetPrivateProfileString(s, k, nullptr, path) == "-42");
            Check(static_cast<int>(GetPrivateProfileInt(s, k, 7, path)) == -42);
        }
        if (!f.keys.empty()) {
            const char* k = f.keys.front().c_str();
            Check(WritePrivateProfileString(s, k, nullptr, path));
        }
        Check(WritePrivateProfileString(s, "added", "v4lue", path));
        Check(GetPrivateProfileString(s, "ADDED", nullptr, path) == "v4lue");
    }
    if (!found.empty()) {
        const char* s = found.front().section.c_str();
        Check(WritePrivateProfileString(s, nullptr, nullptr, path));
    }

    // Section and key names made from the input itself.
    std::string section = size > 2 ? bytes.substr(0, size % 5 + 1) : "S";
    std::string key = size > 4 ? bytes.substr(size / 2, size % 3 + 1) : "K";
    if (WritePrivateProfileString(section.c_str(), key.c_str(), "v4lue", path)) {
        std::string back = GetPrivateProfileString(section.c_str(), key.c_str(), "", path);
        // Names that trim or contain brackets may address another line; only
        // plain names must read back.
        if (Plain(section) && Plain(key) && back != "v4lue")
            std::abort();
    }
    // A save in one update, as at exit: a section written anew (the first
    // of the input's own, or a new one), keys of another, and each reads
    // back as written.
    {
        klr::ProfileUpdate update;
        const std::string rewritten = found.empty() ? "Recent File List" : found.front().section;
        const std::string other = found.size() > 1 ? found.back().section : "FIND";
        Check(update.Write(rewritten.c_str(), nullptr, nullptr));
        for (int i = 0; i < 3; ++i)
            Check(
                update.Write(rewritten.c_str(), ("k" + std::to_string(i)).c_str(), ("/r" + std::to_string(i)).c_str()));
        Check(update.Write(other.c_str(), "x0", "first"));
        Check(update.Write(other.c_str(), "x1", "second"));
        Check(update.Write(other.c_str(), "x0", "again"));
        Check(update.Commit(path));
        for (int i = 0; i < 3; ++i)
            Check(GetPrivateProfileString(rewritten.c_str(), ("K" + std::to_string(i)).c_str(), nullptr, path) ==
                  "/r" + std::to_string(i));
        Check(GetPrivateProfileString(other.c_str(), "x0", nullptr, path) == "again");
        Check(GetPrivateProfileString(other.c_str(), "x1", nullptr, path) == "second");
    }
    if (viaLink) {
        struct stat st { };
        Check(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    }
    return 0;
}
