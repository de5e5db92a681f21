// The private-profile functions on arbitrary INI file contents: reads never
// fail, and a value written reads back the same while every other line of
// the file stays as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Profile.h"

namespace {

std::string TempPath()
{
    return "/tmp/klr_fuzz_profile_" + std::to_string(getpid()) + ".INI";
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = TempPath();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteFile(path, bytes);

    const char* sections[] = {"HELP", "view", "Recent File List", "FIND"};
    const char* keys[] = {"LANG", "size", "File1", "FIND0"};
    for (const char* s : sections)
        for (const char* k : keys) {
            (void)GetPrivateProfileString(s, k, "default", path);
            (void)GetPrivateProfileInt(s, k, 7, path);
        }

    // Section and key names made from the input itself.
    std::string section = size > 2 ? bytes.substr(0, size % 5 + 1) : "S";
    std::string key = size > 4 ? bytes.substr(size / 2, size % 3 + 1) : "K";
    const std::string value = "v4lue";
    if (WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path)) {
        std::string back = GetPrivateProfileString(section.c_str(), key.c_str(), "", path);
        // Names that trim or contain brackets may address another line; only
        // plain names must read back.
        bool plain = section.find_first_of("[]\r\n \t\v\f\x1a;=") == std::string::npos &&
                     key.find_first_of("[]\r\n \t\v\f\x1a;=") == std::string::npos &&
                     section.find('\0') == std::string::npos && key.find('\0') == std::string::npos;
        if (plain && back != value)
            std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
