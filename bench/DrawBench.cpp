// Drawing the text runs of a full page (60 lines of 5 runs, with spacing
// and one find hit) through the QPainter backend into a QImage, and the
// same through the recording backend. Reports runs per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "FntObj.h"
#include "RecordingDC.h"
#include "TextObj.h"

#if __has_include("ImageDC.h")
#include <QGuiApplication>
#include <QImage>

#include "ImageDC.h"
#endif

namespace {

// Builds the fonts and all 300 runs up front, so the timed loops only draw, and both backends get
// the same page.
struct Page {
    CFntMap fonts;
    std::vector<CTextObj> runs;
    Page()
    {
        const char* faces[] = {"Arial", "Times New Roman", "Courier New"};
        // Ids 1 to 3 get sizes 10, 12 and 14; only font 2 is bold.
        for (WORD id = 1; id <= 3; ++id) {
            CFntObj f;
            f.m_nId = id;
            f.m_nSize = static_cast<WORD>(8 + 2 * id);
            f.m_bBold = id == 2;
            f.m_strFace = faces[id - 1];
            fonts.AddFont(&f);
        }
        // A hex escape takes in every hex digit after it, so a letter from a to f straight behind
        // one would change the character.
        const char* words[] = {"Controle", "Mesure prise", "Observation \xE9tablie", "12 345,67 \x80",
                               "Dossier n\xB0 4711"};
        int id = 0;
        for (int line = 0; line < 60; ++line)
            for (int col = 0; col < 5; ++col) {
                CTextObj r;
                r.m_nFontId = static_cast<WORD>(1 + (line + col) % 3);
                r.m_rect = {200 + col * 2200, -(400 + line * 260), 200 + col * 2200 + 2000, -(400 + line * 260) - 220};
                r.m_strText = words[(line * 5 + col) % 5];
                r.m_nRunId = id++;
                runs.push_back(r);
            }
    }
    void Draw(CDC& dc)
    {
        for (CTextObj& r : runs)
            r.Draw(&dc, &fonts, 0, 1, 0, nullptr, 0, 0, 42, 2, 4);
    }
};

void BM_PageRunsRecording(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        // A new recorder for each pass, so the log does not grow from one pass to the next.
        CRecordingDC dc;
        page.Draw(dc);
        benchmark::DoNotOptimize(dc.Log().size());
    }
    // The counter is multiplied by the iterations and divided by the time: 300 runs over 100
    // passes in 0.5 s give 60,000 runs/s.
    state.counters["runs/s"] =
        benchmark::Counter(static_cast<double>(page.runs.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PageRunsRecording)->Unit(benchmark::kMillisecond);

#if __has_include("ImageDC.h")
void BM_PageRunsQImage(benchmark::State& state)
{
    // Qt needs an application object before text can be painted. The platform is read when that
    // object is made, so the variable is set first, and a choice already in the environment
    // stands.
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they must outlive this call. The
        // object itself is left to live until the process ends.
        static int argc = 1;
        static char name[] = "klr_bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    Page page;
    // An A4 page at 96 dpi in the view's mapping: 1440 units an inch.
    QImage img(794, 1123, QImage::Format_RGB32);
    for (auto _ : state) {
        // Clears the last pass, and on the first one the uninitialised pixels of a new QImage.
        img.fill(Qt::white);
        CImageDC dc(&img);
        // As in GDI, the mode comes before the extents. They make 15 units a pixel and turn y
        // over: -660 lands on pixel row 44.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1440, 1440);
        dc.SetViewportExt(96, -96);
        page.Draw(dc);
        dc.End();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["runs/s"] =
        benchmark::Counter(static_cast<double>(page.runs.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PageRunsQImage)->Unit(benchmark::kMillisecond);
#endif

} // namespace
