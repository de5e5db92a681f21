// A complete report of any generation, made from typed records: fonts,
// pages, a level tree, operation types (generation 3), both blocks and a
// body of paragraph, text-run, border and picture records per page. Tests,
// tools, the fuzzer's seeds and the benchmark build their reports with it
// and compare what is loaded with the records kept here.
#pragma once
#include <string>
#include <vector>

#include "RecordBuilders.h"
#include "ReportWriter.h"

namespace klrtest {

struct RichReportOptions {
    WORD generation = 1;
    int pages = 3;
    // Text runs on each page beyond the first one; pads the body.
    int extraRunsPerPage = 1;
    // Bytes of text of each extra run.
    int extraRunText = 40;
    // Tech 16: page 1 is landscape (no leading portrait pages) and its
    // first run and a run of page-number placeholders belong to the
    // official report, so that the official report's extract page holds
    // placeholders of its own.
    bool officialExtract = false;
};

struct RichReport {
    ReportSpec spec;
    std::vector<FontRecord> fonts;
    std::vector<PageRecord> pages;
    std::vector<LevelRecord> levels;
    std::vector<OperationRecord> operations;
    // The first text run of each page (its text names the page).
    std::vector<TextRunRecord> firstRuns;
};

RichReport MakeRichReport(const RichReportOptions& options);

// Builds the report of options and writes it to path; returns its bytes.
Bytes WriteRichReport(const std::string& path, const RichReportOptions& options, RichReport* made = nullptr,
                      ReportOffsets* offsets = nullptr);

} // namespace klrtest
