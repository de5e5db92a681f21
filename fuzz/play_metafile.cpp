// Plays arbitrary bytes as a memory metafile into a recording device
// context, once in the text mapping and once in a scaled anisotropic one.
#include <cstddef>
#include <cstdint>

#include "MetaFile.h"
#include "RecordingDC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(size), data);
    if (!h)
        return 0;
    {
        CRecordingDC dc;
        PlayMetaFile(&dc, h);
    }
    {
        CRecordingDC dc;
        dc.SaveDC();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportExt(96, -96);
        dc.SetWindowExt(1440, 1440);
        PlayMetaFile(&dc, h);
        dc.RestoreDC(-1);
    }
    DeleteMetaFile(h);
    return 0;
}
