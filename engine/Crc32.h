// CRC-32 of report files: polynomial 0x04C11DB7, most significant bit first
// (not reflected), initial value 0, no final XOR.
#pragma once
#include <cstddef>
#include <cstdint>

#include "WinTypes.h"

namespace klr {

inline constexpr std::uint32_t kCrc32Poly = 0x04C11DB7u;

// Continues the CRC register crc over count bytes (start with crc = 0).
// Uses carry-less multiplication where the CPU has it, slicing otherwise;
// both give the same result.
std::uint32_t Crc32Update(std::uint32_t crc, const BYTE* data, std::size_t count);
// The table-driven path alone (slicing by 8 bytes).
std::uint32_t Crc32UpdatePortable(std::uint32_t crc, const BYTE* data, std::size_t count);
// The CRC of A followed by B from crcA = CRC of A, crcB = CRC of B (both
// started at 0) and the length of B.
std::uint32_t Crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB);
// True when Crc32Update uses the carry-less multiplication path.
bool Crc32HasClmul();

} // namespace klr
