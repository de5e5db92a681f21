// klrsamples <dir>: writes the bundled sample reports, one per generation,
// with the test report writer: fonts, pages, levels, operations (tech 20),
// both blocks and text runs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ReportWriter.h"
#include "RichReport.h"

using klrtest::Bytes;

namespace {

struct Sample {
    const char* file;
    WORD generation;
    WORD language;
    const char* title;
};

const Sample kSamples[] = {
    {"tech10.KLR", 1, 1, "Rapport de contr\xF4le - tech 10"},
    {"tech16.KLR", 2, 2, "Controleverslag - tech 16"},
    {"tech20.KLR", 3, 3, "Control report - tech 20"},
    {"tech35.KLR", 4, 3, "Control report - tech 35"},
};

// A report with fonts, pages, a level tree, operation types (tech 20),
// both blocks and a body of paragraph, text-run, border and picture records.
Bytes SampleReport(const Sample& s)
{
    klrtest::RichReportOptions options;
    options.generation = s.generation;
    options.pages = 3;
    options.extraRunsPerPage = 4;
    klrtest::RichReport report = klrtest::MakeRichReport(options);
    report.spec.header.language = s.language;
    report.spec.header.title = s.title;
    return klrtest::BuildReport(report.spec);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: klrsamples <dir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    try {
        for (const auto& s : kSamples) {
            const auto path = (dir / s.file).string();
            klrtest::WriteFile(path, SampleReport(s));
            std::printf("%s\n", path.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "klrsamples: %s\n", e.what());
        return 1;
    }
    return 0;
}
