// The MD5 compression function and the 32-byte block cipher built on it:
// three Feistel steps whose round function is one MD5 compression of the
// half block followed by 48 key bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "WinTypes.h"

namespace klr {

inline constexpr int kMd5BlockSize = 32; // cipher block
inline constexpr int kMd5RoundKeySize = 48;

// One MD5 compression (RFC 1321 transform) of a 64-byte block into state;
// the incoming state is added back, as in MD5.
void Md5Compress(std::uint32_t state[4], const BYTE block[64]);

// The two round keys of the cipher: bytes 0..47 and 48..95 of the 52 IDEA
// encryption subkeys of a key, each subkey stored little-endian.
struct Md5BlockKeys {
    BYTE k1[kMd5RoundKeySize];
    BYTE k2[kMd5RoundKeySize];
};
void Md5BlockMakeKeys(const WORD ideaEncryptionKeys[52], Md5BlockKeys& keys);

// Deciphers or enciphers count 32-byte blocks in place.
void Md5BlockDecipher(BYTE* data, std::size_t count, const Md5BlockKeys& keys);
void Md5BlockEncipher(BYTE* data, std::size_t count, const Md5BlockKeys& keys);

} // namespace klr
