// Repagination under a filter that keeps about half the text runs, on
// reports of 20,000 and 65,535 pages of each generation, as a ratio to one
// read-and-decipher pass over the same body (the fixed yardstick of
// BodyPass.h), with the engine's own pass over the body against the same
// yardstick, the time per page and the growth of resident memory while
// the filter runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "BodyPass.h"
#include "FilterFixture.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "MessageBox.h"

namespace {

// Compares one ApplyFilter call with two passes over the same report body, all timed within the
// same iteration so that they share the machine's conditions. RunFilterBench does the loading,
// timing and memory accounting; the three BM_ functions just bind a report class, a generation
// number and the arguments of its ApplyFilter. BigReport writes each report on first use and hands
// out the same file afterwards. The library's own timer covers the filter, while the passes reach
// the summary through counters that BenchMain.cpp reads by name.
constexpr int kRunsPerPage = 12;

// Reports written once per process, generation and size, removed at exit.
const std::string& BigReport(WORD generation, int pages)
{
    static std::string paths[4][2];
    // Generations 1 to 3 index the rows directly. The column tells just two sizes apart, so a
    // second size above 20,000 would be handed the first one's file.
    std::string& path = paths[generation][pages > 20000 ? 1 : 0];
    if (path.empty()) {
        path = "/tmp/klr-bench-filter-" + std::to_string(getpid()) + "-" + std::to_string(generation) + "-" +
            std::to_string(pages) + ".KLR";
        klrtest::FilterFixture fx(generation);
        for (int p = 0; p < pages; ++p) {
            fx.AddPage(generation == 2 && p % 4 == 3 ? 0 : 1);
            for (int k = 0; k < kRunsPerPage; ++k) {
                // Even runs get 0x01 and odd runs 0x02, six of each per page. Positions step down
                // from -1000 for run 0 to -14200 for run 11.
                klrtest::TextRunRecord run =
                    klrtest::TextAt(-1000 - 1200 * k, 900, static_cast<std::uint8_t>(k % 2 ? 0x02 : 0x01));
                run.text = std::string(40, static_cast<char>('a' + k));
                // The first level changes with each page and cycles through 1, 2, 3, so page index
                // 4 gets 2.
                run.levels = {1 + p % 3, 10};
                // Unique while a page has at most 100 runs: run 5 of page index 3 is 305. The
                // largest, 6,553,411, fits an int.
                run.runId = p * 100 + k;
                if (k == 0)
                    run.flags |= 0x08;
                if (generation == 3)
                    run.layoutCode = static_cast<std::int8_t>(k % 5 == 0 ? 2 : 0);
                fx.Add(run);
            }
        }
        klrtest::WriteFile(path, klrtest::BuildReport(fx.Build()));
        // A static initialiser runs once, so one handler is registered however many reports are
        // written, and it clears all slots. It is registered after paths was set up, so paths
        // still exists when it runs.
        static const bool removeAtExit = [] {
            std::atexit([] {
                for (auto& bySize : paths)
                    for (auto& p : bySize)
                        if (!p.empty())
                            std::remove(p.c_str());
            });
            return true;
        }();
        (void)removeAtExit;
    }
    return path;
}

// Finds a field of the process status and returns its number, or -1 when the field is absent. For
// a line "VmRSS:", tab, "5120 kB" it skips name and tab, and stol stops at the unit, giving 5120.
long StatusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::char_traits<char>::length(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n + 1));
    return -1;
}

const int kNoLevels[6] = {};

// The report classes take different ApplyFilter argument lists, so the call itself is passed in as
// apply.
template <class Rep, class Apply>
void RunFilterBench(benchmark::State& state, WORD generation, int pages, Apply apply)
{
    // Answers message boxes with IDOK so that none can hold up the benchmark; the empty hook at
    // the end removes it.
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    Rep rep;
    rep.Load(BigReport(generation, pages));
    // The page count is compared too, so a report that loaded only in part is not measured.
    if (!rep.HasBodyWindow() || rep.m_pPages->m_nMaxPage != pages) {
        state.SkipWithError("the report did not load");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double plainSeconds = 0, engineSeconds = 0, filterSeconds = 0;
    long growth = 0;
    long long reads = 0; // window reads of the last ApplyFilter
    for (auto _ : state) {
        // The two passes and the memory reset stay outside the library's timing, which would
        // otherwise include them in the filter's reported time.
        state.PauseTiming();
        const auto p0 = Clock::now();
        klrbench::ReadAndDecipherPass(rep);
        plainSeconds += std::chrono::duration<double>(Clock::now() - p0).count();
        const auto e0 = Clock::now();
        klrbench::EnginePass(rep);
        engineSeconds += std::chrono::duration<double>(Clock::now() - e0).count();
        // Writing 5 resets the kernel's peak, VmHWM, to the current size; otherwise it would still
        // hold the peak of loading. The temporary stream closes at the end of the statement, so
        // the reset is done before the baseline is read.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long base = StatusKiB("VmRSS:");
        state.ResumeTiming();
        const long long reads0 = rep.BodyWindow().ReadCount();
        const auto f0 = Clock::now();
        apply(rep);
        filterSeconds += std::chrono::duration<double>(Clock::now() - f0).count();
        state.PauseTiming();
        reads = rep.BodyWindow().ReadCount() - reads0;
        // Keeps the largest growth of all iterations, each against its own baseline.
        growth = std::max(growth, StatusKiB("VmHWM:") - base);
        state.ResumeTiming();
    }
    // Both sums cover the same iterations, so their quotient needs no division by the count.
    state.counters["ratio_vs_plain_pass"] = plainSeconds > 0 ? filterSeconds / plainSeconds : 0;
    state.counters["engine_pass_vs_read_and_decipher"] = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
    const double runs = static_cast<double>(state.iterations());
    // For example, 2 s over 4 iterations on 20,000 pages is 0.5 s / 20,000 = 25 us per page.
    state.counters["us_per_page"] = runs > 0 ? filterSeconds / runs / pages * 1e6 : 0;
    state.counters["work_pages"] = rep.m_pDoc->m_nWorkPageCount;
    state.counters["body_MiB"] = static_cast<double>(rep.BodyWindow().BodyLength()) / (1 << 20);
    state.counters["peak_growth_KiB"] = static_cast<double>(growth);
    // Reads of the body window per window of the body: 1 when the filter
    // reads each part of the body once.
    const klr::ReportBodyWindow& window = rep.BodyWindow();
    // Kept as a fraction, so a partly filled last window lifts the result a little above 1: a body
    // of 10.5 windows read in 11 goes gives about 1.05.
    const double windows = window.WindowSize() > 0 ? static_cast<double>(window.BodyLength()) / window.WindowSize() : 0;
    state.counters["reads_per_window"] = windows > 0 ? static_cast<double>(reads) / windows : 0;
    SetMessageBoxHook({});
}

void BM_ApplyFilter10(benchmark::State& state, int pages)
{
    RunFilterBench<CKlRepObj>(state, 1, pages, [](CKlRepObj& r) { r.ApplyFilter(1, 0, 0, 0, kNoLevels, -1); });
}

void BM_ApplyFilter16(benchmark::State& state, int pages)
{
    RunFilterBench<CKlRepObj16>(state, 2, pages,
                                [](CKlRepObj16& r) { r.ApplyFilter(1, 0, 0, 0, 0, 0, 0, 0, kNoLevels); });
}

void BM_ApplyFilter20(benchmark::State& state, int pages)
{
    RunFilterBench<CKlRepObj20>(state, 3, pages,
                                [](CKlRepObj20& r) { r.ApplyFilter(1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, -1); });
}

} // namespace

// The size is bound as a captured argument, not through Arg, so the key has no "/20000" at its
// end. Name replaces the default "BM_ApplyFilter10/20000Pages" with the form the summary builds.
BENCHMARK_CAPTURE(BM_ApplyFilter10, 20000Pages, 20000)
    ->Name("BM_ApplyFilter10_20000Pages")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ApplyFilter16, 20000Pages, 20000)
    ->Name("BM_ApplyFilter16_20000Pages")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ApplyFilter20, 20000Pages, 20000)
    ->Name("BM_ApplyFilter20_20000Pages")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
// 65,535 is the largest page number that fits a WORD.
BENCHMARK_CAPTURE(BM_ApplyFilter10, 65535Pages, 65535)
    ->Name("BM_ApplyFilter10_65535Pages")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ApplyFilter16, 65535Pages, 65535)
    ->Name("BM_ApplyFilter16_65535Pages")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ApplyFilter20, 65535Pages, 65535)
    ->Name("BM_ApplyFilter20_65535Pages")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
