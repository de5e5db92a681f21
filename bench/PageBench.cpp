// On reports of 20,000 pages: drawing one screen of pages (the first, the
// middle, the last) through the QPainter backend as a ratio to drawing the
// same pages through the recording backend; FindText of a word that stands
// only on the last page as a ratio to one read-and-decipher pass over the
// body (the fixed yardstick of BodyPass.h); and the time from the start of
// the load to the first screen drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "BodyPass.h"
#include "KlRepObj20.h"
#include "MessageBox.h"
#include "RecordingDC.h"
#include "RichReport.h"

#if __has_include("ImageDC.h")
#include <QGuiApplication>
#include <QImage>

#include "ImageDC.h"
#define KLR_PAGE_BENCH_QT 1
#endif

namespace {

constexpr int kPages = 20000;
const int kNoLevels[6] = {};
using Clock = std::chrono::steady_clock;

const std::string& BigReport(WORD generation)
{
    static std::string paths[4];
    std::string& p = paths[generation & 3];
    if (p.empty()) {
        p = "/tmp/klr-bench-page-" + std::to_string(getpid()) + "-" + std::to_string(generation) + ".KLR";
        klrtest::RichReportOptions o;
        o.generation = generation;
        o.pages = kPages;
        o.extraRunsPerPage = 20;
        o.extraRunText = 110;
        klrtest::WriteRichReport(p, o);
        std::atexit([] {
            for (const std::string& q : paths)
                if (!q.empty())
                    std::remove(q.c_str());
        });
    }
    return p;
}

// A view window of 1123 pixels (an A4 page at 96 dpi) and 1440 units an
// inch: 16845 units, plus the 700-unit band below it.
constexpr short kBandBottom = -(16845 + 700);

// Draws the pages that fill one window from page first on.
int DrawScreen(CKlRepObj& rep, CDC& dc, int first)
{
    int drawn = 0;
    int used = 0;
    for (int n = first; n <= rep.m_pDoc->m_nWorkPageCount && used > kBandBottom; ++n) {
        CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        if (!page)
            break;
        dc.SetViewportOrg(0, -used * 96 / 1440);
        rep.DrawPage(page, &dc, 0, static_cast<short>(kBandBottom - used), 1, 0, 0, 0, 0, -1, 0, 0, kNoLevels, 1440);
        const int h = static_cast<short>(page->m_nWorkHeight);
        used -= h < 0 ? -h : h;
        ++drawn;
    }
    return drawn;
}

#ifdef KLR_PAGE_BENCH_QT
void EnsureGui()
{
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "klr_bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

void BM_DrawScreen20000Pages(benchmark::State& state)
{
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    EnsureGui();
    CKlRepObj rep;
    rep.Load(BigReport(1));
    const int first = state.range(0) == 0 ? 1 : state.range(0) == 1 ? kPages / 2 : kPages;
    QImage img(794, 1123, QImage::Format_RGB32);
    double qtSeconds = 0, recSeconds = 0;
    for (auto _ : state) {
        img.fill(Qt::white);
        const auto q0 = Clock::now();
        {
            CImageDC dc(&img);
            benchmark::DoNotOptimize(DrawScreen(rep, dc, first));
            dc.End();
        }
        qtSeconds += std::chrono::duration<double>(Clock::now() - q0).count();
        state.PauseTiming();
        const auto r0 = Clock::now();
        {
            CRecordingDC dc;
            benchmark::DoNotOptimize(DrawScreen(rep, dc, first));
        }
        recSeconds += std::chrono::duration<double>(Clock::now() - r0).count();
        state.ResumeTiming();
    }
    state.counters["ratio_vs_recording"] = recSeconds > 0 ? qtSeconds / recSeconds : 0;
}
BENCHMARK(BM_DrawScreen20000Pages)->Arg(0)->Arg(1)->Arg(2)->ArgName("first_middle_last")->Unit(benchmark::kMillisecond);

void BM_LoadToFirstScreen20000Pages(benchmark::State& state)
{
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    EnsureGui();
    const std::string& path = BigReport(1);
    QImage img(794, 1123, QImage::Format_RGB32);
    for (auto _ : state) {
        CKlRepObj rep;
        rep.Load(path);
        img.fill(Qt::white);
        CImageDC dc(&img);
        benchmark::DoNotOptimize(DrawScreen(rep, dc, 1));
        dc.End();
    }
}
BENCHMARK(BM_LoadToFirstScreen20000Pages)->Unit(benchmark::kMillisecond);
#endif

template <class Find>
void FindLastPage(benchmark::State& state, CKlRepObj& rep, Find&& find)
{
    double findSeconds = 0, passSeconds = 0;
    for (auto _ : state) {
        const auto f0 = Clock::now();
        int run = 0, pos = 0;
        const int y = find(&run, &pos);
        findSeconds += std::chrono::duration<double>(Clock::now() - f0).count();
        if (y == FIND_NOT_FOUND)
            state.SkipWithError("the word was not found");
        state.PauseTiming();
        const auto p0 = Clock::now();
        klrbench::ReadAndDecipherPass(rep);
        passSeconds += std::chrono::duration<double>(Clock::now() - p0).count();
        state.ResumeTiming();
    }
    state.counters["ratio_vs_read_and_decipher"] = passSeconds > 0 ? findSeconds / passSeconds : 0;
}

// The first run of each page names it: "Page n XQ<1000 + n>Z".
const std::string kLastWord = "XQ" + std::to_string(1000 + kPages) + "Z";

void BM_FindTextLastPage10(benchmark::State& state)
{
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    CKlRepObj rep;
    rep.Load(BigReport(1));
    FindLastPage(state, rep, [&](int* run, int* pos) {
        return rep.FindText(kLastWord, 0, 0, 0, 0, 0, kNoLevels, run, pos, state.range(0) != 0, 0);
    });
}
BENCHMARK(BM_FindTextLastPage10)->Arg(1)->Arg(0)->ArgName("match_case")->Unit(benchmark::kMillisecond);

void BM_FindTextLastPage20(benchmark::State& state)
{
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    CKlRepObj20 rep;
    rep.Load(BigReport(3));
    FindLastPage(state, rep, [&](int* run, int* pos) {
        return rep.FindText(kLastWord, 0, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, run, pos, state.range(0) != 0, 0);
    });
}
BENCHMARK(BM_FindTextLastPage20)->Arg(1)->Arg(0)->ArgName("match_case")->Unit(benchmark::kMillisecond);

} // namespace
