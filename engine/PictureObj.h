// A picture record (type 10): a frame, a built-in picture or a metafile of
// the record's own, placed in a frame on the page.
#pragma once
#include <memory>

#include "WinTypes.h"

class CDC;

class CPictureObj {
public:
    // Parses a picture record; 0 for a NULL payload or one below 16 bytes
    // (the bits are freed either way), else the length.
    short Parse(const BYTE* payload, WORD length);

    // Draws the picture by its type: 3 its own metafile, 6 a frame, 7 a
    // frame with a tick, 8 built-in picture 2, 0 the same after the width
    // takes the height, 9 built-in picture 1; nothing for other types or
    // when x, y, width and height are all 0.
    void Draw(CDC* pDC, short xOffset);
    // Plays the held metafile into the frame, scaled from the device
    // context's current mapping.
    void PlayInFrame(CDC* pDC, short xOffset);
    void DrawBuiltin1(CDC* pDC, short xOffset);
    void DrawBuiltin2(CDC* pDC, short xOffset);
    void DrawFrame(CDC* pDC, short xOffset);
    void DrawTickFrame(CDC* pDC);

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
