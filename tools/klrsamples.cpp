// klrsamples <dir>: writes the bundled sample reports, one per generation,
// with the test report writer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ReportWriter.h"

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

Bytes SampleReport(const Sample& s)
{
    klrtest::ReportSpec spec;
    auto& h = spec.header;
    h.generation = s.generation;
    h.language = s.language;
    h.title = s.title;
    h.levelNames = {"Region", "Site", "Building", "", "", ""};
    h.pageCount = 3;
    h.totalHeight = -3 * h.pageHeight;
    // A small body: one paragraph record per page.
    for (int page = 0; page < h.pageCount; ++page)
        klrtest::PutBytes(spec.body, klrtest::Record(7, Bytes(8, 0)));
    return klrtest::BuildReport(spec);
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
