/*
 * Reads a report's header record and turns its generation code into a text. The header is parsed
 * with a key block from the end of the file, so the reading goes from the marker to the trailer
 * and back to the front.
 */
#include "ReportProbe.h"

#include "DocObj.h"
#include "File.h"
#include "ReportLayout.h"
#include "SecurityObj.h"

namespace klr {

namespace {

// The header record follows the marker byte and its 16-bit length.
constexpr std::int64_t kHeaderOffset = 3;

} // namespace

bool ReadReportHeader(const std::string& path, CDocObj& header)
{
    if (path.empty())
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    try {
        BYTE head[3] = {};
        std::size_t got = file.Read(head, sizeof head);
        ByteSpan start(head, static_cast<int>(got));
        // The size is tested first, as an empty file leaves no byte to look at.
        if (start.Size() < 1 || start.U8(0) != 1)
            return false;
        // A file cut after its marker reads as a header length of 0.
        const WORD headerLength = start.Size() >= 3 ? start.U16(1) : 0;
        // A trailer alone is no report, and in a shorter file the seek below would land before the
        // start.
        const std::int64_t length = file.GetLength();
        if (length <= kTrailerSize)
            return false;

        BYTE fileKey[kKeyBlockSize] = {};
        file.Seek(length - kTrailerSize, CFile::begin);
        file.Read(fileKey, sizeof fileKey);
        CSecurityObj security;
        // Must come before the header is read, which uses the deciphered block.
        security.Decipher(fileKey, static_cast<int>(sizeof fileKey), CRYPT_IDEA, nullptr);

        // Reading the key left the file position in the trailer.
        file.Seek(kHeaderOffset, CFile::begin);
        header.ReadFromFile(&file, static_cast<short>(headerLength), fileKey);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

std::string ReportGeneration(const std::string& path)
{
    CDocObj header;
    if (!ReadReportHeader(path, header))
        return "INVALID";
    switch (header.m_nGeneration) {
    case 0:
    case 1:
        return "tech 10";
    case 2:
        return "tech 16";
    case 3:
        return "tech 20";
    case 4:
        return "tech 35";
    default:
        return "INVALID";
    }
}

} // namespace klr
