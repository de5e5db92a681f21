// Small reports for the repagination tests: pages of typed body records
// (text runs, borders, paragraphs) with the page table made from where the
// records land in the body, written by the report writer.
#pragma once
#include <string>
#include <vector>

#include "RecordBuilders.h"
#include "ReportWriter.h"

namespace klrtest {

struct FixturePage {
    std::int32_t top = 0;
    std::uint16_t height = 16838;
    std::uint16_t orientation = 1;
    std::vector<Bytes> records; // framed records of the page
    // Body offsets of the records, filled by Build.
    std::vector<int> offsets;
};

struct FilterFixture {
    HeaderFields header;
    std::vector<FixturePage> pages;
    // Extra raw bytes appended to the resources after the page records.
    Bytes extraResources;

    explicit FilterFixture(WORD generation = 1);
    // A new page below the last one; returns it.
    FixturePage& AddPage(std::uint16_t orientation = 1, std::uint16_t height = 16838);
    // Appends a text run or border to the last page; returns its index.
    int Add(const TextRunRecord& run);
    int Add(const BorderRecord& border);
    int AddRaw(const Bytes& record);

    // The report spec; page offsets and the header's counts are filled in.
    ReportSpec Build();
    // Builds and writes the report to a scratch file named name; returns the path.
    std::string Write(const std::string& name);
};

// A text run at top with the given height (bottom = top - height).
TextRunRecord TextAt(int top, int height = 200, std::uint8_t flags = 0, std::vector<std::int32_t> levels = {});

} // namespace klrtest
