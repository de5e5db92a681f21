#include "SecurityObj.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "Crc32.h"
#include "ReportLayout.h"
#include "klr/BuiltinKey.h"

namespace {

// Read size of the CRC pass; small enough to stay in the CPU caches.
constexpr std::size_t kCrcChunk = 128 * 1024;
// Files from this size on are split into parts whose CRCs are computed on
// threads of their own and then combined; each thread reads its own part.
constexpr std::int64_t kSplitFrom = 16 << 20;
constexpr unsigned kMaxParts = 4;

// CRC of count bytes from offset; false when the file ends first (it is
// shorter than when it was opened).
bool CrcOfRange(CFile& file, std::int64_t offset, std::int64_t count, std::uint32_t& crc)
{
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kCrcChunk]);
    if (!buffer)
        return false;
    crc = 0;
    while (count > 0) {
        const std::size_t want =
            count < static_cast<std::int64_t>(kCrcChunk) ? static_cast<std::size_t>(count) : kCrcChunk;
        const std::size_t got = file.ReadAt(offset, buffer.get(), want);
        if (got == 0)
            return false;
        crc = klr::Crc32Update(crc, buffer.get(), got);
        offset += static_cast<std::int64_t>(got);
        count -= static_cast<std::int64_t>(got);
    }
    return true;
}

// CRC of the first count bytes of file. Read errors throw CFileException,
// also when they happen on a helper thread.
bool CrcOfFile(CFile& file, std::int64_t count, std::uint32_t& crc)
{
    unsigned parts = 1;
    if (count >= kSplitFrom)
        parts = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxParts);
    if (parts == 1)
        return CrcOfRange(file, 0, count, crc);

    struct Part {
        std::int64_t offset = 0, length = 0;
        std::uint32_t crc = 0;
        bool ok = false;
        std::exception_ptr error;
    };
    std::vector<Part> part(parts);
    const std::int64_t per = count / parts;
    for (unsigned i = 0; i < parts; ++i) {
        part[i].offset = per * i;
        part[i].length = i + 1 < parts ? per : count - per * i;
    }
    auto run = [&file](Part& p) {
        try {
            p.ok = CrcOfRange(file, p.offset, p.length, p.crc);
        } catch (...) {
            p.error = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<Part*> inline_parts = {&part[0]};
    for (unsigned i = 1; i < parts; ++i) {
        try {
            threads.emplace_back(run, std::ref(part[i]));
        } catch (const std::system_error&) {
            inline_parts.push_back(&part[i]); // no thread to be had: do it here
        }
    }
    for (Part* p : inline_parts)
        run(*p);
    for (auto& t : threads)
        t.join();
    for (const Part& p : part)
        if (p.error)
            std::rethrow_exception(p.error);
    crc = 0;
    for (const Part& p : part) {
        if (!p.ok)
            return false;
        crc = klr::Crc32Combine(crc, p.crc, static_cast<std::uint64_t>(p.length));
    }
    return true;
}

struct CloseOnExit {
    std::unique_ptr<CFile>& file;
    ~CloseOnExit() { file.reset(); }
};

} // namespace

CSecurityObj::CSecurityObj() : m_pKey(klr_build::kBuiltinKey) { }

CSecurityObj::~CSecurityObj() = default;

void CSecurityObj::Open(const std::string& path, int mode)
{
    if (path.empty())
        return;
    m_pFile.reset();
    auto file = std::make_unique<CFile>();
    unsigned flags = mode == 1 ? CFile::modeReadWrite : (CFile::modeRead | CFile::shareDenyNone);
    if (!file->Open(path, flags))
        return;
    std::int64_t size = file->GetLength();
    m_pFile = std::move(file);
    m_strFileName = path;
    m_nFileLength = size;
    m_nFileSize = static_cast<int>(static_cast<std::uint32_t>(size)); // low 32 bits
}

void CSecurityObj::PrepareKeys(const BYTE* key)
{
    if (m_bScheduled && std::memcmp(m_scheduledKey, key, klr::kIdeaKeySize) == 0)
        return;
    std::memcpy(m_scheduledKey, key, klr::kIdeaKeySize);
    klr::IdeaEncryptionKeys(key, m_encKeys);
    klr::IdeaDecryptionKeys(m_encKeys, m_decKeys);
    klr::Md5BlockMakeKeys(m_encKeys, m_md5Keys);
    m_bScheduled = true;
}

bool CSecurityObj::Decipher(BYTE* data, int length, int type, const BYTE* key)
{
    if (key)
        m_pKey = key;
    if (!data || length <= 0)
        return false;
    return Crypt(data, length, 0, type);
}

bool CSecurityObj::Crypt(BYTE* data, int length, int bEncipher, int type)
{
    if (type != CRYPT_IDEA && type != CRYPT_MD5BLOCK && type != CRYPT_XOR)
        return false;
    if (!data || length <= 0)
        return true;
    const std::size_t n = static_cast<std::size_t>(length);
    switch (type) {
    case CRYPT_IDEA:
        if (n >= klr::kIdeaBlockSize) {
            PrepareKeys(m_pKey);
            klr::IdeaCryptBlocks(data, n / klr::kIdeaBlockSize, bEncipher ? m_encKeys : m_decKeys);
        }
        break;
    case CRYPT_MD5BLOCK:
        if (n >= klr::kMd5BlockSize) {
            PrepareKeys(m_pKey);
            if (bEncipher)
                klr::Md5BlockEncipher(data, n / klr::kMd5BlockSize, m_md5Keys);
            else
                klr::Md5BlockDecipher(data, n / klr::kMd5BlockSize, m_md5Keys);
        }
        break;
    case CRYPT_XOR: {
        // Each whole 16-byte unit XOR the key, eight bytes at a time: the
        // same bytes as the byte-by-byte form at any alignment of data.
        std::uint64_t k0, k1;
        std::memcpy(&k0, m_pKey, 8);
        std::memcpy(&k1, m_pKey + 8, 8);
        const std::size_t units = n / 16;
        for (std::size_t u = 0; u < units; ++u) {
            BYTE* p = data + 16 * u;
            std::uint64_t w0, w1;
            std::memcpy(&w0, p, 8);
            std::memcpy(&w1, p + 8, 8);
            w0 ^= k0;
            w1 ^= k1;
            std::memcpy(p, &w0, 8);
            std::memcpy(p + 8, &w1, 8);
        }
        break;
    }
    }
    return true;
}

bool CSecurityObj::CheckFile(const std::string& path)
{
    if (path.empty() && m_strFileName.empty())
        return false;
    if (!path.empty())
        Open(path, 0);
    if (!m_pFile)
        return false;
    CloseOnExit closer {m_pFile};

    // Report offsets are 32-bit; a file whose size does not fit is no report.
    // A file shorter than 8 bytes has no check block.
    if (m_nFileLength > std::numeric_limits<std::int32_t>::max() || m_nFileSize < klr::kCheckBlockSize)
        return false;

    BYTE block[klr::kCheckBlockSize];
    m_pFile->Seek(m_nFileSize - klr::kCheckBlockSize, CFile::begin);
    if (m_pFile->Read(block, sizeof block) != sizeof block)
        return false;
    WORD ek[klr::kIdeaSubkeys], dk[klr::kIdeaSubkeys];
    klr::IdeaEncryptionKeys(klr_build::kBuiltinKey, ek);
    klr::IdeaDecryptionKeys(ek, dk);
    klr::IdeaCryptBlocks(block, 1, dk);
    DWORD check = klr::ByteSpan(block, sizeof block).U32(0);
    return CheckCrc(&check);
}

bool CSecurityObj::CheckCrc(DWORD* pCheck)
{
    if (!m_pFile || !pCheck)
        return false;
    // A check word of 0 covers the whole file, any other leaves out the
    // check block.
    const bool zeroCheck = *pCheck == 0;
    std::int64_t covered = m_nFileSize;
    if (!zeroCheck)
        covered -= klr::kCheckBlockSize;
    if (covered < 0)
        return false;
    std::uint32_t crc = 0;
    if (!CrcOfFile(*m_pFile, covered, crc))
        return false;
    if (zeroCheck) {
        *pCheck = crc;
        return true;
    }
    return crc == *pCheck;
}
