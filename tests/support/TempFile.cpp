/*
 * Hands out paths in one scratch folder, which is created at the first request and shared by later
 * ones.
 */
#include "TempFile.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace klrtest {

namespace {

struct ScratchDir {
    std::filesystem::path path;
    ScratchDir()
    {
        path = std::filesystem::temp_directory_path() / ("klrtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir()
    {
        // With an error_code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

std::string TempFilePath(const std::string& name)
{
    // Being a static local, the folder is removed when the process exits normally.
    static ScratchDir dir;
    return (dir.path / name).string();
}

} // namespace klrtest
