// Parses arbitrary bytes as paragraph, border, text-run and picture records
// and draws them into a recording device context, as the page drawing
// does: first 8 bytes choose the mapping, x offset, screen flag and find
// hit; then records framed as type byte, 16-bit length, payload.
#include <cstddef>
#include <cstdint>

#include "BorderObj.h"
#include "FntObj.h"
#include "ParagObj.h"
#include "PictureObj.h"
#include "RecordingDC.h"
#include "TextObj.h"

// Runs are either drawn as they are read or, when bit 0 of the eighth byte is set, gathered and
// then searched and drawn together at the end. Malformed framing ends the record loop but not the
// run: what was gathered until then is still used.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > (1u << 18))
        return 0;
    const int mode = data[0] % 3;
    const short xOffset = static_cast<short>(data[1] | (data[2] << 8));
    const BOOL screen = data[3] & 1;
    const int foundRun = data[4] % 4;
    // Signed on purpose of range: a byte of 0xFF gives -1, so negative positions and lengths reach
    // the drawing as well.
    const int foundPos = static_cast<int8_t>(data[5]);
    const int findLength = static_cast<int8_t>(data[6]);
    const bool viaArray = data[7] & 1;

    CRecordingDC dc;
    if (mode == 1) {
        dc.SetMapMode(MM_TWIPS);
    } else if (mode == 2) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1728, 1728);
        // The negative extent turns the y axis upwards; 1728 logical units cover 96 device units,
        // 18 to one.
        dc.SetViewportExt(96, -96);
    }
    CFntMap fonts;
    // Ids 0 to 3 get sizes 0, 5, 10 and 15, so a zero size is covered, and only id 3 is italic.
    for (WORD id = 0; id < 4; ++id) {
        CFntObj f;
        f.m_nId = id;
        f.m_nSize = static_cast<WORD>(id * 5);
        f.m_bItalic = id == 3;
        f.m_strFace = "Arial";
        fonts.AddFont(&f);
    }
    // These objects live through the whole input, so each record is parsed over what the previous
    // one of its type left.
    CParagObj parag;
    CBorderObj border;
    CPictureObj picture;
    CTextObj text;
    CTextArray array;

    size_t pos = 8;
    while (pos + 3 <= size) {
        const uint8_t type = data[pos];
        const int16_t length = static_cast<int16_t>(data[pos + 1] | (data[pos + 2] << 8));
        pos += 3;
        // The loop condition keeps pos within size, so the subtraction cannot wrap. Length bytes
        // FF FF give -1 and stop here.
        if (length < 0 || static_cast<size_t>(length) > size - pos)
            break;
        const BYTE* payload = data + pos;
        const WORD n = static_cast<WORD>(length);
        switch (type) {
        case 7:
            parag.Parse(payload, n);
            break;
        case 8:
            if (border.Parse(payload, n))
                border.Draw(&dc, xOffset);
            break;
        case 9:
            if (text.Read(payload, n)) {
                if (viaArray)
                    array.Add(&text);
                else
                    text.Draw(&dc, &fonts, xOffset, parag.m_nSpacingMode, parag.m_nTabCount, parag.m_pTabs.get(),
                              screen, 0, foundRun, foundPos, findLength);
            }
            break;
        case 10:
            if (picture.Parse(payload, n))
                picture.Draw(&dc, xOffset);
            break;
        default:
            break;
        }
        // Moves by the framed length whatever the parser made of the payload, so a refused record
        // does not shift the next one.
        pos += n;
    }
    if (viaArray) {
        // Find deletes the runs it searches, so it works on a copy and leaves array whole for
        // DrawAll.
        CTextArray copy;
        for (int i = 0; i < array.GetSize(); ++i)
            copy.Add(array.GetAt(i));
        int run = 0, at = 0;
        BOOL done = 0;
        copy.Find("A", 0, 0, &run, &at, 0, data[7] & 2 ? 1 : 0, &done);
        array.DrawAll(&dc, &fonts, xOffset, parag.m_nSpacingMode, parag.m_nTabCount, parag.m_pTabs.get(), screen, 0,
                      foundRun, foundPos, findLength);
    }
    return 0;
}
