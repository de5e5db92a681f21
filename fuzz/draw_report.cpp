// libFuzzer harness: the input is written to a report file and loaded as a
// report of each generation (tech 10, 16 and 20; tech 35 runs the tech-10
// code); each report is drawn and searched first without any filter, then
// under filters that keep some of its content (a level id and an operation
// code of the report's own, "with observation", tech 16's official report
// on the report's own level), then under a filter made
// from the input's last bytes (in a real report its check block, which
// mutations change freely).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReportUse.h"
#include "ScratchReport.h"

namespace {

klr::FuzzFilter FilterFrom(const std::uint8_t* data, std::size_t size)
{
    klr::FuzzFilter c;
    if (size >= 4) {
        const std::uint8_t* t = data + size - 4;
        c.flags = t[0];
        c.levels[0] = t[1] & 0x0F;
        c.levels[1] = t[2] & 0x03;
        c.operation = static_cast<short>(t[3] & 0x07);
        c.word = std::string(1, static_cast<char>(0x41 + t[3] % 26));
    }
    return c;
}

// A filter on the report's first level-1 id and first operation code.
klr::FuzzFilter FilterOfReport(const klr::FuzzReports& reports)
{
    klr::FuzzFilter c;
    const auto& ids = reports.rep20.m_pLevels->m_pLevelIds[0];
    if (!ids.empty())
        c.levels[0] = static_cast<int>(ids.front());
    const auto& operations = reports.rep20.m_operations.m_pMap;
    if (operations && !operations->empty())
        c.operation = static_cast<short>(operations->begin()->first);
    return c;
}

bool Filters(const klr::FuzzFilter& c)
{
    return c.flags || c.levels[0] || c.levels[1] || c.operation;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const klr::ScratchReport scratch("klr-fuzz-draw-");
    const std::string& path = scratch.Write(data, size);
    try {
        klr::FuzzReports reports;
        reports.Load(path);
        reports.Use(klr::FuzzFilter {});
        if (const klr::FuzzFilter own = FilterOfReport(reports); Filters(own))
            reports.Use(own);
        klr::FuzzFilter observed;
        observed.flags = 1;
        reports.Use(observed);
        // The official report on the report's own level: its first page is
        // the extract's, and the lead pages keep their layout.
        klr::FuzzFilter official = FilterOfReport(reports);
        official.flags = 1 << 7;
        official.operation = 0;
        reports.Use(official);
        if (const klr::FuzzFilter filter = FilterFrom(data, size); Filters(filter))
            reports.Use(filter);
    } catch (...) {
        // File errors of the scratch file; the engine throws nothing else.
    }
    return 0;
}
