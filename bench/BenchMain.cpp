// The benchmark program: the table of Google Benchmark, then a summary of
// the ratios measured in the same run with their goals, MISSED beside each
// one that misses. With --benchmark_repetitions the medians are used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Feeds two consumers from one benchmark run: the console table, and a map of times and counters
// that main turns into ratios once the runs are over. ReportRuns fills the map while Find, Counter
// and TimeRatio read it, so the summary has to come after RunSpecifiedBenchmarks. A figure that
// was not measured travels as a negative value, which Line drops without printing or counting it,
// so a filtered run still gives a summary. Lookups go by string key, so a benchmark renamed in its
// own source must be renamed in main too, or its line disappears.
struct Measured {
    double seconds = 0; // real time per iteration
    std::map<std::string, double> counters;
    bool median = false;
};

// Keeps each run's time per iteration and counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            // Leaving before the map is touched means a run ended by SkipWithError has no entry,
            // and its ratio is then treated as not measured.
            if (r.error_occurred || r.iterations <= 0)
                continue;
            // With repetitions the library also reports mean, stddev and others as aggregates; the
            // median alone passes.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            // The key joins function name and arguments and leaves out suffixes such as min_time.
            // BM_PlainRead256MiB with Arg(1 << 20) and MinTime(1.0) is stored as
            // BM_PlainRead256MiB/1048576.
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty())
                key += "/" + r.run_name.args;
            Measured& m = measured[key];
            // A stored median is not overwritten by a single repetition. Without a median, the
            // last repetition reported wins.
            if (m.median && !median)
                continue;
            m.median = median;
            // The adjusted time is in the run's own unit, so dividing by the multiplier brings all
            // entries to seconds: 25 in milliseconds becomes 25 / 1000 = 0.025. Runs registered
            // with different units can then be compared.
            m.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // An entry may be reused by a later repetition or the median, so counters of the
            // earlier run must not linger.
            m.counters.clear();
            for (const auto& [name, counter] : r.counters)
                m.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const Measured* Find(const std::string& key) const
    {
        // A zero time counts as not found, which keeps TimeRatio from dividing by zero and also
        // hides that run's counters.
        const auto it = measured.find(key);
        return it == measured.end() || it->second.seconds <= 0 ? nullptr : &it->second;
    }
    // A counter of a run, or a negative value when there is none.
    double Counter(const std::string& key, const std::string& name) const
    {
        const Measured* m = Find(key);
        if (!m)
            return -1;
        const auto it = m->counters.find(name);
        return it == m->counters.end() ? -1 : it->second;
    }

private:
    std::map<std::string, Measured> measured;
};

// One line of the summary: the value against its goal (at most the goal,
// or at least it for higher-is-better values); no goal prints the value.
int Line(const std::string& what, double value, const char* relation, double goal)
{
    if (value < 0)
        return 0; // not measured in this run
    if (!relation) {
        std::printf("  %-66s %6.2f\n", what.c_str(), value);
        return 0;
    }
    // The first character alone picks the direction. The unrounded value is compared, so 1.504
    // against a goal of 1.5 prints as 1.50 and is still MISSED.
    const bool atMost = relation[0] == '<';
    const bool ok = atMost ? value <= goal : value >= goal;
    std::printf("  %-66s %6.2f  (goal %s %.2f) %s\n", what.c_str(), value, relation, goal, ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}

double TimeRatio(const SummaryReporter& rep, const std::string& ours, const std::string& peer)
{
    const Measured* a = rep.Find(ours);
    const Measured* b = rep.Find(peer);
    return a && b ? a->seconds / b->seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize removes the flags it knows from argv, so it must run before the check for
    // leftovers.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios (same run):\n");
    int missed = 0;
    // Speeds: peer time / our time.
    auto speed = [&](const char* what, const char* ours, const char* peer, double goal) {
        // The peer goes first, which turns a time ratio into a speed: peer 2 ms and ours 1 ms give
        // 2.0. A goal of 0.9 lets our time reach about 1.11 times the peer's.
        const double r = TimeRatio(reporter, peer, ours);
        missed += Line(what, r, ">=", goal);
    };
    speed("IDEA decipher, speed vs libgcrypt ECB", "BM_IdeaDecipher_Ours", "BM_IdeaDecipher_Libgcrypt", 0.9);
    speed("MD5 compression, speed vs OpenSSL MD5_Transform", "BM_Md5Compress_Ours", "BM_Md5Compress_OpenSSL", 0.9);
    speed("CRC pass over 64 MiB, speed vs zlib crc32", "BM_Crc32_Ours", "BM_Crc32_Zlib", 1.0);
    missed += Line("trailer check of 256 MiB, time vs plain read",
                   TimeRatio(reporter, "BM_TrailerCheck256MiB", "BM_PlainRead256MiB/1048576"), "<=", 1.5);

    missed += Line("check + load of 20,000 pages, time vs plain read",
                   reporter.Counter("BM_ReportCheckAndLoad20000Pages", "ratio_vs_plain_read"), "<=", 1.3);
    missed += Line("check + load of 20,000 pages, peak KiB above baseline",
                   reporter.Counter("BM_ReportCheckAndLoad20000Pages", "peak_KiB_above_baseline"), "<=", 8 * 1024);

    for (const char* gen : {"10", "16", "20"}) {
        const std::string at20k = std::string("BM_ApplyFilter") + gen + "_20000Pages";
        const std::string at64k = std::string("BM_ApplyFilter") + gen + "_65535Pages";
        // The list holds addresses so that the comparison below can tell the two names apart by
        // identity.
        for (const std::string* name : {&at20k, &at64k}) {
            const std::string pages = name == &at20k ? "20,000" : "65,535";
            missed += Line("ApplyFilter tech " + std::string(gen) + ", " + pages + " pages, vs read-and-decipher",
                           reporter.Counter(*name, "ratio_vs_plain_pass"), "<=", 1.5);
        }
        // Both sizes must be present and the divisor above zero, otherwise -1 suppresses the line.
        // 10 us at 20,000 pages and 11 us at 65,535 give 1.1, within 1.2.
        const double a = reporter.Counter(at20k, "us_per_page");
        const double b = reporter.Counter(at64k, "us_per_page");
        missed += Line("ApplyFilter tech " + std::string(gen) + ", time per page at 65,535 vs at 20,000",
                       a > 0 && b >= 0 ? b / a : -1, "<=", 1.2);
    }
    for (const char* gen : {"10", "20"})
        for (const char* matchCase : {"1", "0"})
            missed += Line("FindText last page tech " + std::string(gen) +
                               (matchCase[0] == '1' ? ", match case" : ", no case") + ", vs read-and-decipher",
                           reporter.Counter(std::string("BM_FindTextLastPage") + gen + "/match_case:" + matchCase,
                                            "ratio_vs_read_and_decipher"),
                           "<=", 1.5);
    // A null relation makes Line print the value without judging it, so its result is not added to
    // the count.
    for (const char* gen : {"10", "16", "20"})
        for (const char* pages : {"20000", "65535"})
            Line("engine's body pass (tech " + std::string(gen) + ", " + pages + " pages), vs read-and-decipher",
                 reporter.Counter(std::string("BM_ApplyFilter") + gen + "_" + pages + "Pages",
                                  "engine_pass_vs_read_and_decipher"),
                 nullptr, 0);
    std::printf("%d missed\n", missed);
    return 0;
}
