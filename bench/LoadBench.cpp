// Trailer check plus full load of a report of 20,000 pages (a body of more
// than 50 MiB), as a ratio to one plain read of the same file measured in
// the same run; and the peak memory of that load above the baseline of a
// process of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "File.h"
#include "KlRepObj.h"
#include "MessageBox.h"
#include "RichReport.h"
#include "SecurityObj.h"

namespace {

constexpr int kPages = 20000;

// The report is written once per process and removed at exit.
const std::string& BigReport()
{
    static const std::string path = [] {
        std::string p = "/tmp/klr-bench-load-" + std::to_string(getpid()) + ".KLR";
        klrtest::RichReportOptions o;
        o.generation = 1;
        o.pages = kPages;
        o.extraRunsPerPage = 20;
        o.extraRunText = 110;
        klrtest::WriteRichReport(p, o);
        std::atexit([] { std::remove(BigReport().c_str()); });
        return p;
    }();
    return path;
}

std::int64_t PlainRead(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    static std::vector<char> buffer(1 << 20);
    std::int64_t total = 0;
    for (std::size_t n; (n = file.Read(buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::int64_t>(n);
    return total;
}

bool CheckAndLoad(const std::string& path)
{
    CSecurityObj security;
    if (!security.CheckFile(path))
        return false;
    CKlRepObj rep;
    rep.Load(path);
    return rep.HasBodyWindow() && rep.m_pPages->m_nMaxPage == kPages;
}

long StatusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n + 1));
    return -1;
}

// In a process started by PeakLoadKiB: measures the check and load of the
// named report and prints its peak above the process's baseline, in KiB.
// Runs before main, so the process holds nothing else.
const bool kPeakChild = [] {
    const char* path = std::getenv("KLR_LOAD_PEAK_CHILD");
    if (!path)
        return false;
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    std::ofstream("/proc/self/clear_refs") << "5"; // peak := current size
    const long base = StatusKiB("VmRSS:");
    const bool ok = CheckAndLoad(path);
    const long peak = StatusKiB("VmHWM:");
    std::printf("%ld\n", ok ? peak - base : -1L);
    std::fflush(stdout);
    _exit(0);
}();

// Peak resident memory of check and load above the baseline, in KiB,
// measured in a process of its own (this program started again).
long PeakLoadKiB(const std::string& path)
{
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    const std::string command =
        "KLR_LOAD_PEAK_CHILD='" + path + "' '" + std::string(self, static_cast<std::size_t>(n)) + "'";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child)
        return -1;
    long peak = -1;
    if (std::fscanf(child, "%ld", &peak) != 1)
        peak = -1;
    pclose(child);
    return peak;
}

void BM_ReportCheckAndLoad20000Pages(benchmark::State& state)
{
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    const std::string& path = BigReport();
    PlainRead(path); // warm the page cache
    using Clock = std::chrono::steady_clock;
    double readSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto r0 = Clock::now();
        benchmark::DoNotOptimize(PlainRead(path));
        readSeconds += std::chrono::duration<double>(Clock::now() - r0).count();
        state.ResumeTiming();
        const auto l0 = Clock::now();
        if (!CheckAndLoad(path))
            state.SkipWithError("the report did not load");
        loadSeconds += std::chrono::duration<double>(Clock::now() - l0).count();
    }
    state.counters["ratio_vs_plain_read"] = readSeconds > 0 ? loadSeconds / readSeconds : 0;
    state.counters["file_MiB"] = static_cast<double>(PlainRead(path)) / (1 << 20);
    state.counters["peak_KiB_above_baseline"] = static_cast<double>(PeakLoadKiB(path));
    state.counters["goal_peak_KiB"] = 8 * 1024;
    SetMessageBoxHook({});
}

// The two halves on their own, for the breakdown of the ratio.
void BM_ReportPlainRead20000Pages(benchmark::State& state)
{
    const std::string& path = BigReport();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(path));
}

void BM_ReportTrailerCheck20000Pages(benchmark::State& state)
{
    const std::string& path = BigReport();
    for (auto _ : state) {
        CSecurityObj security;
        benchmark::DoNotOptimize(security.CheckFile(path));
    }
}

void BM_ReportLoadOnly20000Pages(benchmark::State& state)
{
    SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    const std::string& path = BigReport();
    for (auto _ : state) {
        CKlRepObj rep;
        rep.Load(path);
        benchmark::DoNotOptimize(rep.BodyWindow().Data());
    }
    SetMessageBoxHook({});
}

} // namespace

BENCHMARK(BM_ReportPlainRead20000Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportTrailerCheck20000Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLoadOnly20000Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCheckAndLoad20000Pages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
