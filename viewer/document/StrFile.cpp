#include "StrFile.h"

#include <limits>
#include <new>
#include <vector>

namespace {

// Opens srcPath for reading into source, then dstPath with targetFlags
// into target; false when either path is null or either open fails.
bool OpenPair(const char* srcPath, const char* dstPath, unsigned targetFlags, CFile& source, CFile& target)
{
    return srcPath && dstPath && source.Open(srcPath, CFile::modeRead) && target.Open(dstPath, targetFlags);
}

} // namespace

int CStrFile::CopyFile(const char* srcPath, const char* dstPath, bool* pCreated)
{
    if (pCreated)
        *pCreated = false;
    CFile source, target;
    if (!OpenPair(srcPath, dstPath, CFile::modeCreate | CFile::modeWrite, source, target))
        return 0;
    if (pCreated)
        *pCreated = true;
    const std::int64_t length = source.GetLength();
    // A file too long for one 32-bit count cannot be copied in one piece.
    if (length > std::numeric_limits<int>::max())
        return 0;
    int copied = CopyBytes(&source, &target, 0, 0, static_cast<int>(length));
    // The copy counts only once it is on the disk.
    if (copied)
        target.Flush();
    target.Close();
    source.Close();
    return copied;
}

int CStrFile::CopyOver(const char* srcPath, const char* dstPath)
{
    CFile source, target;
    if (!OpenPair(srcPath, dstPath, CFile::modeWrite, source, target))
        return 0;
    const std::int64_t length = source.GetLength();
    if (length <= 0 || length > std::numeric_limits<int>::max())
        return 0;
    const std::int64_t before = target.GetLength();
    target.ReserveSpace(length);
    const int copied = CopyBytes(&source, &target, 0, 0, static_cast<int>(length));
    // Nothing written: the target gets back the length the reservation may
    // have grown.
    target.SetLength(copied ? length : before);
    if (copied)
        target.Flush();
    return copied;
}

int CStrFile::CopyBytes(CFile* pSrc, CFile* pDst, int nSrcPos, int nDstPos, int nCount)
{
    if (!pSrc || !pDst || nCount <= 0)
        return 0;
    std::vector<char> block;
    try {
        block.assign(static_cast<std::size_t>(nCount), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    pSrc->Seek(nSrcPos, CFile::begin);
    if (nDstPos == -1)
        pDst->Seek(0, CFile::end);
    else
        pDst->Seek(nDstPos, CFile::begin);
    if (pSrc->Read(block.data(), block.size()) != block.size())
        return 0;
    pDst->Write(block.data(), block.size());
    return nCount;
}
