// Deciphering of large sections on several threads: the ciphers work on
// independent units (8, 32 or 16 bytes) from the section's start, so the
// section is cut at multiples of 32 bytes and each part deciphered on its
// own. Small sections are deciphered in place on the calling thread.
#pragma once
#include "WinTypes.h"

namespace klr {

// Deciphers length bytes of data in place with type under key, exactly as
// one CSecurityObj::Decipher over the whole section would.
void DecipherSection(BYTE* data, int length, int type, const BYTE* key);

} // namespace klr
