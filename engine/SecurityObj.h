// Report-file protection: the trailer check of a report file and the three
// section ciphers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "File.h"
#include "Idea.h"
#include "Md5Block.h"
#include "WinTypes.h"

// Cipher types of CSecurityObj::Decipher and CSecurityObj::Crypt.
enum : int {
    CRYPT_IDEA = 1, // IDEA, 8-byte blocks, little-endian words
    CRYPT_MD5BLOCK = 2, // MD5-compression block cipher, 32-byte blocks
    CRYPT_XOR = 3, // XOR with the 16-byte key, 16-byte units
};

class CSecurityObj {
public:
    CSecurityObj();
    ~CSecurityObj();
    CSecurityObj(const CSecurityObj&) = delete;
    CSecurityObj& operator=(const CSecurityObj&) = delete;

    // Opens path (mode 1 read-write, any other mode read-only, sharing
    // allowed); an empty path changes nothing. On failure m_pFile is null
    // and the name and size keep their old values.
    void Open(const std::string& path, int mode);
    // The trailer check: true when the check word in the file's last 8
    // bytes equals the CRC-32 of everything before them, or is 0. Closes the
    // file it opened. Read errors throw CFileException.
    bool CheckFile(const std::string& path);
    // Deciphers length bytes in place. A non-null key replaces m_pKey for
    // this and every later call (the caller keeps the 16 bytes alive).
    // False, data untouched, for null data, a length of 0 or less, or an
    // unknown type.
    bool Decipher(BYTE* data, int length, int type, const BYTE* key);
    // Runs the whole units of data (8, 32 or 16 bytes by type) in the
    // direction bEncipher (0 deciphers, 1 enciphers); the bytes after the
    // last whole unit stay as they are. False only for an unknown type.
    bool Crypt(BYTE* data, int length, int bEncipher, int type);
    // The CRC pass over the open file for the check word *pCheck: a check
    // word of 0 is replaced by the CRC of the whole file and passes.
    bool CheckCrc(DWORD* pCheck);

    std::string m_strFileName;
    int m_nFileSize = 0;
    const BYTE* m_pKey = nullptr; // not owned
    std::unique_ptr<CFile> m_pFile;

private:
    // Key schedules of the last key used, remade when the key's bytes change.
    void PrepareKeys(const BYTE* key);
    BYTE m_scheduledKey[klr::kIdeaKeySize] = {};
    bool m_bScheduled = false;
    WORD m_encKeys[klr::kIdeaSubkeys] = {};
    WORD m_decKeys[klr::kIdeaSubkeys] = {};
    klr::Md5BlockKeys m_md5Keys = {};
    std::int64_t m_nFileLength = 0; // full size at Open
};
