// A first look at a file that may be a report, before any report object
// exists: the marker byte, the header length, the key block and the header
// record. The key block is read here for the report's load as well.
#pragma once
#include <cstdint>
#include <string>

#include "ReportLayout.h"
#include "WinTypes.h"

class CDocObj;
class CFile;

namespace klr {

// Reads the key block at the end of the open file of fileLength bytes (more
// than 24) into key, deciphered under the built-in key; bytes the file did
// not give stay zero before the deciphering. True when the whole block was
// read. A read error throws CFileException.
bool ReadKeyBlock(CFile& file, std::int64_t fileLength, BYTE (&key)[kKeyBlockSize]);

// Reads the header record of the report at path into header, deciphered
// with the file key of the key block. False when the file cannot be opened
// or read, does not start with the marker 1 or is 24 bytes long or shorter;
// true otherwise, also when the header record itself was not parsed (the
// header then keeps its defaults). Other programs may hold the file open.
bool ProbeReportHeader(const std::string& path, CDocObj& header);

} // namespace klr
