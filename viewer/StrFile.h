// The file copy behind "Save copy as": a report file copied byte for byte
// in one block.
#pragma once
#include <string>

#include "File.h"

class CStrFile : public CFile {
public:
    // Copies the file at srcPath to dstPath (created, or emptied when it
    // exists) and flushed to the disk; returns the bytes copied, 0 when
    // nothing was. Write and flush errors throw CFileException. pCreated, when
    // given, tells whether the target was opened (and so created or emptied).
    static int CopyFile(const char* srcPath, const char* dstPath, bool* pCreated = nullptr);
    // Copies nCount bytes from nSrcPos of pSrc to nDstPos of pDst (its end
    // when nDstPos is -1) in one read and one write; returns nCount, or 0
    // when nothing was written (missing files, a count of 0 or less, no
    // memory, fewer bytes to read than nCount). Write errors throw
    // CFileException.
    static int CopyBytes(CFile* pSrc, CFile* pDst, int nSrcPos, int nDstPos, int nCount);
};
