// Reports whose text runs are fitted to their text, as a report generator
// measuring with the system's text extents writes them: each run is exactly
// as wide as its text in the metric-compatible fonts (Liberation Sans,
// Serif and Mono for Arial, Times New Roman and Courier New), with the
// unkerned advances of each character at the font's height of 10 x size
// logical units, each rounded to a whole unit. A run with TABs has one tab
// stop per piece, as wide as that piece, and a fixed stop per TAB.
// Builds only with the QPainter backends (it measures with Qt's fonts).
#pragma once
#include <string>
#include <vector>

#include "RecordBuilders.h"
#include "ReportWriter.h"

namespace klrtest {

// Width of text (Windows-1252) in the font of the record, logical units.
int FittedWidth(const FontRecord& font, const std::string& text);

// One run of a fitted report, as written.
struct FittedRun {
    int page = 1; // stored page number; 0 for the page-header block
    TextRunRecord run; // text, rectangle (exactly as wide as the text), tabs
};

struct FittedReport {
    ReportSpec spec;
    std::vector<FontRecord> fonts;
    std::vector<FittedRun> runs;
    // The level value every body run carries (filter on it to show them all
    // in every generation).
    int level = 7;
};

// A fitted report of one page for generation 1 (tech 10), 2 (tech 16),
// 3 (tech 20) or 4 (tech 35): a page-header run, and nine body runs in
// five fonts, with accented letters, one of them with TABs, one in italics
// ending in a glyph that leans past its advance.
FittedReport MakeFittedReport(WORD generation);

// Builds the fitted report of generation and writes it to path.
Bytes WriteFittedReport(const std::string& path, WORD generation, FittedReport* made = nullptr);

} // namespace klrtest
