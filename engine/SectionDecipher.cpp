#include "SectionDecipher.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "SecurityObj.h"

namespace klr {
namespace {
constexpr int kSplitFrom = 128 * 1024; // smaller sections are not worth a thread
constexpr int kPartAlign = 32; // a multiple of every cipher unit
constexpr unsigned kMaxParts = 8;

// The smallest part worth a thread of its own: IDEA runs its blocks side by
// side and deciphers several times faster than the MD5 construction.
int MinPart(int type)
{
    return type == CRYPT_IDEA ? 160 * 1024 : kSplitFrom / 2;
}
} // namespace

void DecipherSection(BYTE* data, int length, int type, const BYTE* key)
{
    unsigned parts = 1;
    if (length >= kSplitFrom)
        parts = std::clamp(std::thread::hardware_concurrency(), 1u,
                           std::clamp(static_cast<unsigned>(length / MinPart(type)), 1u, kMaxParts));
    if (parts <= 1) {
        CSecurityObj security;
        security.Decipher(data, length, type, key);
        return;
    }
    const int per = length / static_cast<int>(parts) / kPartAlign * kPartAlign;
    auto run = [data, type, key](int from, int count) {
        CSecurityObj security;
        security.Decipher(data + from, count, type, key);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < parts; ++i) {
        const int from = per * static_cast<int>(i);
        const int count = i + 1 < parts ? per : length - from;
        try {
            threads.emplace_back(run, from, count);
        } catch (const std::system_error&) {
            run(from, count); // no thread to be had: do it here
        }
    }
    run(0, per);
    for (auto& t : threads)
        t.join();
}

} // namespace klr
