// IDEA block cipher (64-bit block, 128-bit key, 8 rounds) with every 16-bit
// word of key and block stored little-endian, as report files hold them.
#pragma once
#include <cstddef>

#include "WinTypes.h"

namespace klr {

inline constexpr int kIdeaBlockSize = 8;
inline constexpr int kIdeaKeySize = 16;
inline constexpr int kIdeaSubkeys = 52;

// The 52 encryption subkeys of a 16-byte key (words k1 = bytes 0,1 .. k8).
void IdeaEncryptionKeys(const BYTE key[kIdeaKeySize], WORD ek[kIdeaSubkeys]);
// The 52 decryption subkeys made from the encryption subkeys.
void IdeaDecryptionKeys(const WORD ek[kIdeaSubkeys], WORD dk[kIdeaSubkeys]);
// Runs count independent 8-byte blocks in place with the subkeys sk
// (encryption subkeys encipher, decryption subkeys decipher).
void IdeaCryptBlocks(BYTE* data, std::size_t count, const WORD sk[kIdeaSubkeys]);

} // namespace klr
