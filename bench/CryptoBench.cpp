// Speed of the report ciphers and the trailer check, each measured beside a
// peer in the same run: IDEA against libgcrypt, the MD5 compression against
// OpenSSL, the CRC pass against zlib, the trailer check against a plain read.
// Their ratios and goals are in the summary (BenchMain.cpp).
#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/md5.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Measures throughput of the cipher, digest and CRC routines on pseudo-random data, with peers fed
// the same bytes and the same amount per iteration. Noise makes the in-memory buffers and the body
// of the large file; CrcBuffer and BigFile build theirs on first use and then share it between
// benchmarks, which just read it. The registrations at the end also set the default running order,
// so the warm-up read comes before the plain read and the trailer check. Names and arguments given
// there form the keys that BenchMain.cpp looks up.
std::vector<BYTE> Noise(std::size_t n)
{
    std::vector<BYTE> b(n);
    // The fixed seed gives the same bytes in each run. It must not be zero, because these shifts
    // and XORs would then yield nothing but zeros.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b[i] = static_cast<BYTE>(x);
    }
    return b;
}

const klrtest::Key kKey = {0x3A, 0x91, 0x5C, 0x07, 0xE4, 0x28, 0xB6, 0x7F,
                           0x10, 0xCD, 0x62, 0x9E, 0x45, 0xF3, 0x0B, 0xA8};
// 65,536 bytes are a whole number of blocks for both uses: 8,192 IDEA blocks of 8 bytes or 1,024
// MD5 blocks of 64. The loops below rely on that and handle no remainder.
constexpr std::size_t kCipherBytes = 64 * 1024;
constexpr std::size_t kCrcBytes = 64u << 20;
constexpr std::size_t kFileBytes = 256u << 20;

void BM_IdeaDecipher_Ours(benchmark::State& state)
{
    auto buf = Noise(kCipherBytes);
    CSecurityObj sec;
    for (auto _ : state) {
        // Works in place, so each iteration deciphers the result of the one before and no refill
        // is timed. The key is passed on each call, so any key setup done inside is timed as well;
        // libgcrypt's key is set before its loop.
        sec.Decipher(buf.data(), static_cast<int>(buf.size()), CRYPT_IDEA, kKey.data());
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

void BM_IdeaDecipher_Libgcrypt(benchmark::State& state)
{
    // libgcrypt requires the version check first, since it initialises the library, and then the
    // notice that initialisation is finished, before a cipher is opened.
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    auto buf = Noise(kCipherBytes);
    gcry_cipher_hd_t h = nullptr;
    if (gcry_cipher_open(&h, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0) != 0 ||
        gcry_cipher_setkey(h, kKey.data(), kKey.size()) != 0) {
        // Some builds of libgcrypt leave IDEA out. The error keeps this run out of the summary's
        // map, so the IDEA ratio is then left out instead of failing.
        state.SkipWithError("libgcrypt has no IDEA");
        return;
    }
    for (auto _ : state) {
        // A null input with length 0 asks libgcrypt to decrypt the buffer in place, matching our
        // own run.
        gcry_cipher_decrypt(h, buf.data(), buf.size(), nullptr, 0);
        benchmark::DoNotOptimize(buf.data());
    }
    gcry_cipher_close(h);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

void BM_Md5Compress_Ours(benchmark::State& state)
{
    auto buf = Noise(kCipherBytes);
    // The standard MD5 starting state. It is set once and carried through all blocks and
    // iterations, so no compression can be dropped as unused.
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
        // MD5_Transform is the bare compression of one block, without the buffering and padding of
        // MD5_Update and MD5_Final, so like is compared with like.
        for (std::size_t off = 0; off < buf.size(); off += 64)
            MD5_Transform(&ctx, buf.data() + off);
        benchmark::DoNotOptimize(ctx);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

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
    static const auto buf = Noise(kCrcBytes);
    return buf;
}

void BM_Crc32_Ours(benchmark::State& state)
{
    const auto& buf = CrcBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(klr::Crc32Update(0, buf.data(), buf.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
    // The label records which method was in use, since throughput measured with different methods
    // is not comparable.
    state.SetLabel(klr::Crc32HasClmul() ? "carry-less multiply" : "slicing by 8");
}

void BM_Crc32_Zlib(benchmark::State& state)
{
    const auto& buf = CrcBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, buf.data(), static_cast<uInt>(buf.size())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buf.size()));
}

// A 256 MiB report-like file with a valid check block, made once.
const std::string& BigFile()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path p =
            std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("klr_bench_" + std::to_string(::getpid()) + ".KLR");
        // Eight bytes are held back for the check block, so the finished file is exactly
        // kFileBytes long, the size used for the throughput figures.
        auto data = Noise(kFileBytes - 8);
        // Has to be set before the CRC is taken, because the CRC covers this byte.
        data[0] = 1;
        BYTE check[8] = {};
        const std::uint32_t crc = klr::Crc32Update(0, data.data(), data.size());
        // Stores the CRC low byte first: 0x12345678 becomes 78 56 34 12, and the other four bytes
        // stay zero. The block is enciphered afterwards and is not itself part of the CRC.
        for (int i = 0; i < 4; ++i)
            check[i] = static_cast<BYTE>(crc >> (8 * i));
        klrtest::EncipherIdea(check, 8, klrtest::BuiltinKey());
        data.insert(data.end(), check, check + 8);
        klrtest::WriteFile(p.string(), data);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(BigFile(), ec);
        });
        return p.string();
    }();
    return path;
}

void BM_TrailerCheck256MiB(benchmark::State& state)
{
    const std::string& path = BigFile();
    for (auto _ : state) {
        CSecurityObj sec;
        if (!sec.CheckFile(path)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("trailer check failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void BM_PlainRead256MiB(benchmark::State& state)
{
    const std::string& path = BigFile();
    // The argument is the read size. With 1 << 20 the file takes 256 full reads and a last one
    // that returns 0 and ends the loop.
    const std::size_t chunk = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<BYTE[]> buf(new BYTE[chunk]);
    for (auto _ : state) {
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
// The argument becomes part of the key, so changing it means changing the name in the summary as
// well.
BENCHMARK(BM_PlainRead256MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Arg(1 << 20);
BENCHMARK(BM_TrailerCheck256MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
