// klrsamples [--fixtures] <dir>: writes the bundled sample reports, one
// control report per generation (tech10.KLR, tech16.KLR, tech20.KLR,
// tech35.KLR), each run measured in its font. With --fixtures it also
// writes the writer's rich test reports (fixture-tech10.KLR ...), whose
// records cover what the samples do not (operation lists and layout codes
// on every run, Courier faces, the whole-page box, a tech-16 official
// report whose extract page holds placeholders): the fuzzers take both as
// seeds.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ReportWriter.h"
#include "RichReport.h"
#include "SampleReport.h"

namespace {

const char* const kGenerationNames[] = {"tech10", "tech16", "tech20", "tech35"};

// The rich report of a generation, in French, Dutch, English and English.
klrtest::Bytes FixtureReport(WORD generation, bool officialExtract = false)
{
    klrtest::RichReportOptions options;
    options.generation = generation;
    options.officialExtract = officialExtract;
    options.pages = 3;
    options.extraRunsPerPage = 4;
    klrtest::RichReport report = klrtest::MakeRichReport(options);
    report.spec.header.language = generation < 3 ? generation : WORD {3};
    report.spec.header.title = std::string("Fixture ") + kGenerationNames[generation - 1];
    return klrtest::BuildReport(report.spec);
}

} // namespace

int main(int argc, char** argv)
{
    bool fixtures = argc == 3 && std::strcmp(argv[1], "--fixtures") == 0;
    if (argc != 2 && !fixtures) {
        std::fprintf(stderr, "usage: klrsamples [--fixtures] <dir>\n");
        return 2;
    }
    // The fonts are Qt's: a GUI application without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const std::filesystem::path dir = argv[argc - 1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "klrsamples: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    try {
        for (WORD g = 1; g <= 4; ++g) {
            const klrtest::SampleReport sample = klrtest::MakeSampleReport(g);
            const auto path = (dir / sample.file).string();
            klrtest::WriteFile(path, klrtest::BuildReport(sample.spec));
            std::printf("%s\n", path.c_str());
            if (fixtures) {
                const auto fixture = (dir / (std::string("fixture-") + kGenerationNames[g - 1] + ".KLR")).string();
                klrtest::WriteFile(fixture, FixtureReport(g));
                std::printf("%s\n", fixture.c_str());
            }
            if (fixtures && g == 2) {
                const auto official = (dir / "fixture-tech16-official.KLR").string();
                klrtest::WriteFile(official, FixtureReport(g, true));
                std::printf("%s\n", official.c_str());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "klrsamples: %s\n", e.what());
        return 1;
    }
    return 0;
}
