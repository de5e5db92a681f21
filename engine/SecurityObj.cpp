#include "SecurityObj.h"

#include <cstring>
#include <limits>
#include <new>

#include "Crc32.h"
#include "ReportLayout.h"
#include "klr/BuiltinKey.h"

namespace {

// Read size of the CRC pass; small enough to stay in the CPU caches.
constexpr std::size_t kCrcChunk = 128 * 1024;

struct CloseOnExit {
    std::unique_ptr<CFile>& file;
    ~CloseOnExit() { file.reset(); }
};

} // namespace

CSecurityObj::CSecurityObj() : m_pKey(klr_build::kBuiltinKey) {}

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
        BYTE key[16];
        std::memcpy(key, m_pKey, 16);
        const std::size_t whole = n / 16 * 16;
        for (std::size_t i = 0; i < whole; ++i)
            data[i] ^= key[i & 15];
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
    CloseOnExit closer{m_pFile};

    // Report offsets are 32-bit; a file whose size does not fit is no report.
    // A file shorter than 8 bytes has no check block.
    if (m_nFileLength > std::numeric_limits<std::int32_t>::max() ||
        m_nFileSize < klr::kCheckBlockSize)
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
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kCrcChunk]);
    if (!buffer)
        return false;
    // A check word of 0 covers the whole file, any other leaves out the
    // check block.
    const bool zeroCheck = *pCheck == 0;
    std::int64_t covered = m_nFileSize;
    if (!zeroCheck)
        covered -= klr::kCheckBlockSize;
    if (covered < 0)
        return false;
    m_pFile->Seek(0, CFile::begin);
    std::uint32_t crc = 0;
    while (covered > 0) {
        std::size_t want = covered < static_cast<std::int64_t>(kCrcChunk) ? static_cast<std::size_t>(covered)
                                                                          : kCrcChunk;
        std::size_t got = m_pFile->Read(buffer.get(), want);
        if (got == 0)
            return false; // the file is shorter than when it was opened
        crc = klr::Crc32Update(crc, buffer.get(), got);
        covered -= static_cast<std::int64_t>(got);
    }
    if (zeroCheck) {
        *pCheck = crc;
        return true;
    }
    return crc == *pCheck;
}
