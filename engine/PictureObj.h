// A picture record (type 10): a frame, a built-in picture or a metafile of
// the record's own, placed in a frame on the page.
#pragma once
#include <memory>

#include "WinTypes.h"

class CPictureObj {
public:
    // Parses a picture record; 0 for a NULL payload or one below 16 bytes
    // (the bits are freed either way), else the length.
    short Parse(const BYTE* payload, WORD length);

    int m_nType = 0;
    WORD m_nX = 0;
    WORD m_nY = 0;
    WORD m_nWidth = 0;
    WORD m_nHeight = 0;
    WORD m_nExtX = 0;
    WORD m_nExtY = 0;
    int m_nBitsSize = 0;
    std::unique_ptr<BYTE[]> m_pBits; // metafile bytes; null when none
};
