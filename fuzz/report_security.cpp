// Fuzzes the trailer check and the section deciphering of a report file:
// any input must be checked and deciphered without reading outside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "ReportLayout.h"
#include "SecurityObj.h"

namespace {

// The path is built once per process, and the process id in the name keeps harness processes
// running side by side from overwriting each other's file.
const std::string& ScratchPath()
{
    static const std::string path = "/tmp/klr_fuzz_security_" + std::to_string(::getpid()) + ".KLR";
    return path;
}

// Deciphers [start, end) of the file in place. Offsets come straight from the input, so a negative
// start, an empty range or a start past the data is skipped and a late end is cut: in a 100-byte
// file, 90 to 140 deciphers 10 bytes.
void Decipher(CSecurityObj& sec, std::vector<BYTE>& file, std::int32_t start, std::int32_t end, int type)
{
    const std::int32_t size = static_cast<std::int32_t>(file.size());
    if (start < 0 || end <= start || start >= size)
        return;
    if (end > size)
        end = size;
    sec.Decipher(file.data() + start, end - start, type, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;
    if (FILE* f = std::fopen(ScratchPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        CSecurityObj check;
        check.CheckFile(ScratchPath());
        std::remove(ScratchPath().c_str());
    }

    std::vector<BYTE> file(data, data + size);
    const int L = static_cast<int>(file.size());
    CSecurityObj sec;
    BYTE fileKey[16] = {};
    // Input no longer than a trailer skips this step. The copied part, the trailer without its
    // check block, has to fit the 16 bytes of fileKey.
    if (L > klr::kTrailerSize) {
        std::copy(file.end() - klr::kTrailerSize, file.end() - klr::kCheckBlockSize, fileKey);
        sec.Decipher(fileKey, 16, CRYPT_IDEA, nullptr);
    }
    klr::ByteSpan raw(file.data(), L);
    const int H = raw.I16(1);
    sec.Decipher(nullptr, 0, CRYPT_IDEA, fileKey); // the file key from here on
    // The header starts at offset 3, after its 16-bit length at offset 1. It is deciphered in
    // place first because h views the same bytes and the section offsets are read from them.
    if (H > 0 && raw.Has(3, H)) {
        sec.Decipher(file.data() + 3, H, CRYPT_IDEA, nullptr);
        klr::ByteSpan h(file.data() + 3, H);
        const std::int32_t body = h.I32(0x28);
        Decipher(sec, file, 3 + H, klr::ResourcesEnd(h.I32(0x2C), h.I32(0x34), h.I32(0x3C), body), CRYPT_IDEA);
        Decipher(sec, file, h.I32(0x2C), h.I32(0x30), CRYPT_MD5BLOCK);
        Decipher(sec, file, h.I32(0x34), h.I32(0x38), CRYPT_MD5BLOCK);
        Decipher(sec, file, h.I32(0x3C), h.I32(0x40), CRYPT_MD5BLOCK);
        Decipher(sec, file, h.I32(0x44), h.I32(0x48), CRYPT_MD5BLOCK);
        Decipher(sec, file, body, L - klr::kTrailerSize, CRYPT_XOR);
    }
    return 0;
}
