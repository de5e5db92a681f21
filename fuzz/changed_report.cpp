// libFuzzer harness: the input is loaded as a report of each generation,
// then the file changes under the loaded objects (emptied, cut to half,
// replaced by other bytes of the same length, removed) before they are
// walked window by window, repaginated, drawn and searched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "ReportUse.h"
#include "ScratchReport.h"

namespace {

// Eight window loads spread over the body, then one at its last byte.
void WalkWindows(CKlRepObj& rep)
{
    if (!rep.HasBodyWindow())
        return;
    const int length = rep.BodyWindow().BodyLength();
    for (int step = 0; step < 8; ++step)
        rep.LoadBodyWindowAt(static_cast<int>(static_cast<long long>(length) * step / 8));
    rep.LoadBodyWindowAt(length - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const klr::ScratchReport scratch("klr-fuzz-changed-");
    enum Change { emptied, halved, replaced, removed };
    for (Change change : {emptied, halved, replaced, removed}) {
        const std::string& path = scratch.Write(data, size);
        try {
            klr::FuzzReports reports;
            reports.Load(path);
            switch (change) {
            case emptied:
                ::truncate(path.c_str(), 0);
                break;
            case halved:
                ::truncate(path.c_str(), static_cast<off_t>(size / 2));
                break;
            case replaced: {
                std::vector<std::uint8_t> other(data, data + size);
                std::reverse(other.begin(), other.end());
                scratch.Write(other.data(), other.size());
                break;
            }
            case removed:
                std::remove(path.c_str());
                break;
            }
            WalkWindows(reports.rep);
            WalkWindows(reports.rep16);
            WalkWindows(reports.rep20);
            reports.Use(klr::FuzzFilter {});
        } catch (...) {
            // File errors of the changed file; the engine throws nothing else.
        }
    }
    return 0;
}
