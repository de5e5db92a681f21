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
    // Copies the file at srcPath over the existing regular file at dstPath
    // in place (neither created nor emptied first): the room for the copy is
    // reserved before a byte of the target changes, so a full disk leaves
    // the target as it was; then the bytes are written from its start, the
    // target is cut to their length and flushed to the disk. Returns the
    // bytes copied, 0 when nothing was (errno tells why when a file could
    // not be opened). Reservation, write and flush errors throw
    // CFileException.
    static int CopyOver(const char* srcPath, const char* dstPath);
    // Copies nCount bytes from nSrcPos of pSrc to nDstPos of pDst (its end
    // when nDstPos is -1) in one read and one write; returns nCount, or 0
    // when nothing was written (missing files, a count of 0 or less, no
    // memory, fewer bytes to read than nCount). Write errors throw
    // CFileException.
    static int CopyBytes(CFile* pSrc, CFile* pDst, int nSrcPos, int nDstPos, int nCount);
};
