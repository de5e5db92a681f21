/*
 * Compares document files, first by normalized absolute path and then, when the texts differ, by
 * asking the file system.
 */
#include "FilePath.h"

#include <filesystem>
#include <system_error>

namespace klr {

std::string FullPathName(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : full).lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (FullPathName(a) == FullPathName(b))
        return true;
    std::error_code ec;
    // An error from the file system counts as different files.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace klr
