#include "HeaderProbe.h"

#include <algorithm>

#include "DocObj.h"
#include "File.h"
#include "SecurityObj.h"

namespace klr {

bool ReadKeyBlock(CFile& file, std::int64_t fileLength, BYTE (&key)[kKeyBlockSize])
{
    std::fill(std::begin(key), std::end(key), BYTE {0});
    file.Seek(fileLength - kTrailerSize, CFile::begin);
    const std::size_t got = file.Read(key, sizeof key);
    CSecurityObj security; // its key stays the built-in key
    security.Decipher(key, static_cast<int>(sizeof key), CRYPT_IDEA, nullptr);
    return got == sizeof key;
}

bool ProbeReportHeader(const std::string& path, CDocObj& header)
{
    if (path.empty())
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    try {
        BYTE head[kHeaderStart] = {};
        const std::size_t got = file.Read(head, sizeof head);
        const ByteSpan start(head, static_cast<int>(got));
        if (start.Size() < 1 || start.U8(0) != kMarkerByte)
            return false;
        // A file cut after its marker reads as a header length of 0.
        const WORD headerLength = start.Size() >= kHeaderStart ? start.U16(1) : 0;
        const std::int64_t length = file.GetLength();
        if (length <= kTrailerSize)
            return false;
        // A key block cut short (the file shrank) is taken as it was read.
        BYTE fileKey[kKeyBlockSize];
        ReadKeyBlock(file, length, fileKey);
        file.Seek(kHeaderStart, CFile::begin);
        header.ReadFromFile(&file, static_cast<short>(headerLength), fileKey);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

} // namespace klr
