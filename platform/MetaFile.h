// Windows metafiles in memory form (a 9-word header and its records, no
// placeable header): creation from bytes and playback into a CDC.
#pragma once
#include <vector>

#include "DC.h"
#include "WinTypes.h"

namespace klr {
struct MetaFile {
    std::vector<BYTE> bits;
};
} // namespace klr

using HMETAFILE = klr::MetaFile*;

// Record function numbers that the player knows.
enum : WORD {
    META_EOF = 0x0000,
    META_SETBKCOLOR = 0x0201,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_SCALEWINDOWEXT = 0x0410,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_ARC = 0x0817,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_PIE = 0x081A,
    META_RECTANGLE = 0x041B,
    META_PATBLT = 0x061D,
    META_SAVEDC = 0x001E,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_CHORD = 0x0830,
    META_EXTFLOODFILL = 0x0548,
    META_EXTTEXTOUT = 0x0A32,
    META_POLYPOLYGON = 0x0538,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPALETTE = 0x00F7,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_CREATEREGION = 0x06FF,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
};

// A metafile from nSize bytes: NULL unless they start with a metafile
// header (type 1 or 2, header size 9 words, version 0x100 or 0x300).
HMETAFILE SetMetaFileBitsEx(UINT nSize, const BYTE* lpData);
BOOL DeleteMetaFile(HMETAFILE hmf);

// Plays the records into pDC. Every record is bounded by the metafile's
// bytes and its object table; unknown records are skipped by their size;
// a truncated or corrupt record ends the playback. The objects the
// metafile created are deleted at the end, the pen, brush and font that
// were selected before are selected again, and saved states the metafile
// left behind are dropped; a restore never reaches states saved before
// the playback.
BOOL PlayMetaFile(CDC* pDC, HMETAFILE hmf);
