// The bundled sample reports: one control report per generation (tech 10
// in French, tech 16 in Dutch, tech 20 and tech 35 in English), laid out as
// a report generator lays them out. Every text run is measured in the font
// it names (FittedWidth: fontconfig's faces at 10 x size logical units) and
// its rectangle is as wide as its text; a run with TABs has one tab stop per
// piece, as wide as that piece, and TAB advances that line the pieces up in
// columns. Each report has a page-header block with the built-in picture,
// the title, the page number and the filter placeholders, pages of mixed
// orientation, sections of checks on a two-level tree of buildings and
// rooms, and objects whose state flags (and, for tech 20, operations)
// differ, so that every filter of the generation changes what is shown.
// Builds only with the QPainter backends (it measures with Qt's fonts).
#pragma once
#include <string>
#include <vector>

#include "RecordBuilders.h"
#include "ReportWriter.h"

namespace klrtest {

// Where a sample run is written.
enum class SamplePlace { Body, HeaderBlock, PageEndBlock };

struct SampleRun {
    SamplePlace place = SamplePlace::Body;
    int page = 0; // stored page number (body runs)
    TextRunRecord run;
};

struct SampleReport {
    std::string file; // file name, such as "tech10.KLR"
    ReportSpec spec;
    std::vector<FontRecord> fonts;
    std::vector<SampleRun> runs;
    std::vector<LevelRecord> levels;
    std::vector<OperationRecord> operations;
};

// The sample of generation 1 (tech 10), 2 (tech 16), 3 (tech 20) or 4
// (tech 35).
SampleReport MakeSampleReport(WORD generation);

// The font record of id in report, or nullptr.
const FontRecord* SampleFont(const SampleReport& report, int id);

} // namespace klrtest
