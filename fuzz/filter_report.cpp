// libFuzzer harness: the input is written to a report file, loaded as a
// report of each generation and repaginated under a few filters of that
// generation, then restored.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "File.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "MessageBox.h"

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/klr-fuzz-filter-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        std::atexit([] { std::remove(ScratchPath().c_str()); });
        SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
        return std::string(name);
    }();
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

const int kNone[6] = {};
const int kLevel1[6] = {1, 0, 0, 0, 0, 0};
const int kLevel3[6] = {1, 10, 100, 0, 0, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInput(data, size);
    const std::string& path = ScratchPath();
    try {
        {
            CKlRepObj rep;
            rep.Load(path);
            rep.ApplyFilter(1, 0, 0, 0, kNone, -1);
            rep.ApplyFilter(0, 1, 1, 1, kLevel1, 0);
            rep.ApplyFilter(0, 0, 0, 1, kLevel3, 2); // extract first page
            rep.ApplyFilter(0, 0, 0, 0, kNone, -1);
        }
        {
            CKlRepObj16 rep;
            rep.Load(path);
            rep.ApplyFilter(1, 0, 0, 1, 0, 1, 0, 0, kNone);
            rep.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 1, kNone); // official: lead pages
            rep.ApplyFilter(0, 1, 0, 0, 1, 0, 1, 0, kLevel1);
            rep.ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, kNone);
        }
        {
            CKlRepObj20 rep;
            rep.Load(path);
            rep.ApplyFilter(1, 0, 0, 0, 0, 0, 0, kNone, 0, -1);
            rep.ApplyFilter(0, 0, 0, 1, 0, 1, 1, kLevel1, 12, 0);
            rep.ApplyFilter(0, 0, 0, 0, 0, 0, 0, kNone, 1, -1); // extract by operation
            rep.ApplyFilter(0, 0, 0, 0, 0, 0, 0, kNone, 0, -1);
        }
    } catch (const CFileException&) {
    }
    return 0;
}
