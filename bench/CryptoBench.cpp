// Speed of the report ciphers and the trailer check, each measured beside a
// peer in the same run: IDEA against libgcrypt, the MD5 compression against
// OpenSSL, the CRC pass against zlib, the trailer check against a plain read.
// A summary of the ratios and their goals follows the table.
#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/md5.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Crc32.h"
#include "File.h"
#include "Md5Block.h"
#include "ReportWriter.h"
#include "SecurityObj.h"

namespace {

// Fills the buffer from a xorshift generator with a fixed seed, keeping the low byte of each
// state. Equal sizes thus give equal bytes in every run, so both sides of a pair start from the
// same input. The seed must not be zero, since xorshift never leaves zero.
std::vector<BYTE> Noise(std::size_t n)
{
    std::vector<BYTE> b(n);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b[i] = static_cast<BYTE>(x);
    }
    return b;
}

// Shared by the ciphers measured here, so IDEA runs under the same 16-byte key on both sides.
const klrtest::Key kKey = {0x3A, 0x91, 0x5C, 0x07, 0xE4, 0x28, 0xB6, 0x7F,
                           0x10, 0xCD, 0x62, 0x9E, 0x45, 0xF3, 0x0B, 0xA8};
// Must stay a multiple of 64: the MD5 loops step by whole blocks (65536 / 64 = 1024 calls a pass)
// and would otherwise read past the end.
constexpr std::size_t kCipherBytes = 64 * 1024;
constexpr std::size_t kCrcBytes = 64u << 20;
constexpr std::size_t kFileBytes = 256u << 20;

// The call gets one buffer and no separate output, so each pass works on what the last one left.
// The key goes in with every call, while the libgcrypt side sets its key once before the loop.
void BM_IdeaDecipher_Ours(benchmark::State& state)
{
    auto buf = Noise(kCipherBytes);
    CSecurityObj sec;
    for (auto _ : state) {
        sec.Decipher(buf.data(), static_cast<int>(buf.size()), CRYPT_IDEA, kKey.data());
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

void BM_IdeaDecipher_Libgcrypt(benchmark::State& state)
{
    // libgcrypt wants the version check before any other call, as it initialises the library; the
    // control call then declares the set-up finished.
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    auto buf = Noise(kCipherBytes);
    gcry_cipher_hd_t h = nullptr;
    // A build of libgcrypt may leave IDEA out. The run is then marked as an error, RatioReporter
    // drops it and the summary passes over the pair. The key is set only if the open succeeded.
    if (gcry_cipher_open(&h, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0) != 0 ||
        gcry_cipher_setkey(h, kKey.data(), kKey.size()) != 0) {
        state.SkipWithError("libgcrypt has no IDEA");
        return;
    }
    for (auto _ : state) {
        // A null input of length 0 tells libgcrypt to decrypt in place.
        gcry_cipher_decrypt(h, buf.data(), buf.size(), nullptr, 0);
        benchmark::DoNotOptimize(buf.data());
    }
    gcry_cipher_close(h);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

void BM_Md5Compress_Ours(benchmark::State& state)
{
    auto buf = Noise(kCipherBytes);
    // The standard MD5 start values, the same ones MD5_Init sets for the peer. The state is
    // carried from block to block and pass to pass, so no call can be dropped as repeated work.
    std::uint32_t s[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    for (auto _ : state) {
        for (std::size_t off = 0; off < buf.size(); off += 64)
            klr::Md5Compress(s, buf.data() + off);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

void BM_Md5Compress_OpenSSL(benchmark::State& state)
{
    auto buf = Noise(kCipherBytes);
    MD5_CTX ctx;
    MD5_Init(&ctx);
    for (auto _ : state) {
        // MD5_Transform is the bare compression of one 64-byte block, without padding or length,
        // which makes it the match for Md5Compress.
        for (std::size_t off = 0; off < buf.size(); off += 64)
            MD5_Transform(&ctx, buf.data() + off);
        benchmark::DoNotOptimize(ctx);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

// Has no peer in the summary; its speed shows only in the table.
void BM_Md5BlockDecipher_Ours(benchmark::State& state)
{
    auto buf = Noise(kCipherBytes);
    CSecurityObj sec;
    for (auto _ : state) {
        sec.Decipher(buf.data(), static_cast<int>(buf.size()), CRYPT_MD5BLOCK, kKey.data());
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

const std::vector<BYTE>& CrcBuffer()
{
    // Built on the first call and then shared, so both CRC runs read the same 64 MiB and the
    // filling stays outside their timed loops.
    static const auto buf = Noise(kCrcBytes);
    return buf;
}

void BM_Crc32_Ours(benchmark::State& state)
{
    const auto& buf = CrcBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(klr::Crc32Update(0, buf.data(), buf.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
    // Shows in the table which of the two code paths the CRC figure belongs to.
    state.SetLabel(klr::Crc32HasClmul() ? "carry-less multiply" : "slicing by 8");
}

void BM_Crc32_Zlib(benchmark::State& state)
{
    const auto& buf = CrcBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, buf.data(), static_cast<uInt>(buf.size())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

// Path of the big file once made; main removes it.
std::string g_bigFile;

// A 256 MiB report-like file with a valid check block, made once.
const std::string& BigFile()
{
    // The lambda runs on the first call only; later calls return the stored path, so both file
    // benchmarks read one file.
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The process id keeps runs at the same time
        // from sharing a file.
        std::filesystem::path p =
            std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("klr_bench_" + std::to_string(::getpid()) + ".KLR");
        // Leaves room for the 8-byte check block, so the file is exactly kFileBytes long, the size
        // the throughput figures count.
        auto data = Noise(kFileBytes - 8);
        // Has to come before the CRC, which covers this byte too.
        data[0] = 1;
        BYTE check[8] = {};
        const std::uint32_t crc = klr::Crc32Update(0, data.data(), data.size());
        // Stores the CRC lowest byte first: 0x11223344 becomes 44 33 22 11. The other four bytes
        // stay 0, and the whole 8-byte IDEA block is then enciphered.
        for (int i = 0; i < 4; ++i)
            check[i] = static_cast<BYTE>(crc >> (8 * i));
        klrtest::EncipherIdea(check, 8, klrtest::BuiltinKey());
        data.insert(data.end(), check, check + 8);
        g_bigFile = p.string();
        klrtest::WriteFile(p.string(), data);
        return p.string();
    }();
    return path;
}

void BM_TrailerCheck256MiB(benchmark::State& state)
{
    const std::string& path = BigFile();
    for (auto _ : state) {
        // A new object for each pass, so no state of the last check carries over.
        CSecurityObj sec;
        if (!sec.CheckFile(path)) {
            state.SkipWithError("trailer check failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void BM_PlainRead256MiB(benchmark::State& state)
{
    const std::string& path = BigFile();
    // The read size comes from the registration: 1 << 20 bytes, so 256 full reads cover the file.
    const std::size_t chunk = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<BYTE[]> buf(new BYTE[chunk]);
    for (auto _ : state) {
        // Opening the file is part of the timed work in each pass; the buffer is allocated once,
        // outside it.
        CFile f;
        if (!f.Open(path, CFile::modeRead)) {
            state.SkipWithError("cannot open");
            break;
        }
        std::size_t total = 0, n;
        while ((n = f.Read(buf.get(), chunk)) > 0)
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

BENCHMARK(BM_IdeaDecipher_Ours);
BENCHMARK(BM_IdeaDecipher_Libgcrypt);
BENCHMARK(BM_Md5Compress_Ours);
BENCHMARK(BM_Md5Compress_OpenSSL);
BENCHMARK(BM_Md5BlockDecipher_Ours);
BENCHMARK(BM_Crc32_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Zlib)->Unit(benchmark::kMillisecond);
// Read the file once so that both runs find it in the page cache.
BENCHMARK(BM_PlainRead256MiB)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1 << 20)->Name("BM_WarmPageCache");
// The warm-up run carries another name, so its single, possibly cold, time does not land under
// BM_PlainRead256MiB, where the summary looks for the peer.
BENCHMARK(BM_PlainRead256MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Arg(1 << 20);
BENCHMARK(BM_TrailerCheck256MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each run's time per iteration for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Receives results as benchmarks finish, stores them and hands them on to the base class,
    // which prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates and failed runs are left out. The key is the bare function name, without
        // suffixes such as the argument or minimum time, so main can look it up. The accumulated
        // time is in seconds whatever unit the table shows. With repetitions the last one stands.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                times[r.run_name.function_name] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Empty unless a benchmark that needs the file ran. The error_code overload keeps a failed
    // removal from throwing before the summary is printed.
    if (!g_bigFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(g_bigFile, ec);
    }

    struct Pair {
        const char* what;
        const char* ours;
        const char* peer;
        bool timeRatio; // true: our time / peer time (lower is better)
        double goal;
    };
    const Pair pairs[] = {
        {"IDEA decipher, speed vs libgcrypt ECB", "BM_IdeaDecipher_Ours", "BM_IdeaDecipher_Libgcrypt", false, 0.9},
        {"MD5 compression, speed vs OpenSSL MD5_Transform", "BM_Md5Compress_Ours", "BM_Md5Compress_OpenSSL", false,
         0.9},
        {"CRC pass over 64 MiB, speed vs zlib crc32", "BM_Crc32_Ours", "BM_Crc32_Zlib", false, 1.0},
        {"trailer check of 256 MiB, time vs plain read", "BM_TrailerCheck256MiB", "BM_PlainRead256MiB", true, 1.5},
    };
    std::printf("\nRatios (same run):\n");
    int failed = 0;
    for (const auto& p : pairs) {
        auto a = reporter.times.find(p.ours), b = reporter.times.find(p.peer);
        // A side is missing when a command-line filter left it out or its run failed; the pair is
        // then skipped. The zero tests guard the division.
        if (a == reporter.times.end() || b == reporter.times.end() || a->second <= 0 || b->second <= 0)
            continue;
        // Speed is the inverse of time, so the operands swap. Ours at 2.0 ms against 1.9 ms gives
        // a speed of 0.95, which meets 0.9; a check of 30 ms against a read of 20 ms gives a time
        // ratio of 1.5, which just meets 1.5.
        const double ratio = p.timeRatio ? a->second / b->second : b->second / a->second;
        const bool ok = p.timeRatio ? ratio <= p.goal : ratio >= p.goal;
        failed += ok ? 0 : 1;
        std::printf("  %-50s %6.2f  (goal %s %.2f) %s\n", p.what, ratio, p.timeRatio ? "<=" : ">=", p.goal,
                    ok ? "met" : "MISSED");
    }
    return 0;
}
