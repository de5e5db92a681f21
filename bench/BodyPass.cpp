#include "BodyPass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "File.h"

namespace klrbench {

namespace {

// XOR of each whole 16-byte unit with the key, one byte at a time; kept
// from being vectorised so that it stays the byte form, and put at a
// 64-byte boundary so that its loop lies the same way in every build
// (where the linker happened to put it moved its speed by some 5%).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
__attribute__((aligned(64))) void
XorBytes(BYTE* data, int length, const BYTE* key)
{
    const int whole = length / 16 * 16;
#if defined(__clang__)
#pragma clang loop vectorize(disable) interleave(disable)
#endif
    for (int i = 0; i < whole; ++i)
        data[i] ^= key[i & 15];
}

} // namespace

void ReadAndDecipherPass(const CKlRepObj& rep)
{
    const klr::ReportBodyWindow& window = rep.BodyWindow();
    const int size = window.WindowSize();
    const int length = window.BodyLength();
    if (size <= 0)
        return;
    static std::vector<BYTE> buffer;
    buffer.resize(static_cast<std::size_t>(size));
    const int spare = length - size;
    const int lastBase = spare > 0 ? (spare + 31) / 32 * 32 : 0;
    for (int x = 0; x < length; x += size) {
        CFile file;
        if (!file.Open(rep.m_strPath, CFile::modeRead | CFile::shareDenyNone))
            return;
        const int base = std::min(x / 32 * 32, lastBase);
        file.Seek(static_cast<std::int64_t>(rep.m_pDoc->m_nBodyStart) + base, CFile::begin);
        const std::size_t got = file.Read(buffer.data(), buffer.size());
        XorBytes(buffer.data(), size, rep.m_fileKey);
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), BYTE {0});
        file.Close();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void EnginePass(CKlRepObj& rep)
{
    klr::ReportBodyWindow& window = rep.BodyWindow();
    for (int x = 0; x < window.BodyLength(); x += window.WindowSize()) {
        bool moved = false;
        rep.LoadBodyWindowAt(x, &moved);
        if (!moved)
            break;
        benchmark::DoNotOptimize(window.Data()[0]);
    }
}

} // namespace klrbench
