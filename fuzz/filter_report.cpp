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
#include "ScratchReport.h"

namespace {

const int kNone[6] = {};
const int kLevel1[6] = {1, 0, 0, 0, 0, 0};
const int kLevel3[6] = {1, 10, 100, 0, 0, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const klr::ScratchReport scratch("klr-fuzz-filter-");
    const std::string& path = scratch.Write(data, size);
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
    } catch (const CFileException&) { }
    return 0;
}
