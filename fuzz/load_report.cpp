// libFuzzer harness: the input is written to a report file, which then goes
// through the trailer check and the whole load of a tech-20 report object
// (the common load plus the operations), after which the body window is
// walked over the body and every record in reach is parsed into the
// report's working objects.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "KlRepObj20.h"
#include "SecurityObj.h"
#include "ScratchReport.h"

namespace {

// Parses the records of [start, end) as a page walker does.
void WalkRange(CKlRepObj& rep, int start, int end)
{
    int off = start;
    for (int steps = 0; off < end && steps < 4096; ++steps) {
        if (!rep.WindowHolds(off, 3)) {
            bool moved = false;
            rep.LoadBodyWindowAt(off, &moved);
            if (!moved || !rep.WindowHolds(off, 3))
                return;
        }
        const klr::ByteSpan w(rep.BodyWindow().Data(), rep.BodyWindow().WindowSize());
        int pos = off - rep.BodyWindow().Base();
        const int length = w.I16(pos + 1);
        if (length < 0)
            return;
        if (!rep.WindowHolds(off, 3 + length)) {
            bool moved = false;
            rep.LoadBodyWindowAt(off, &moved);
            if (!moved || !rep.WindowHolds(off, 3 + length))
                return;
            pos = off - rep.BodyWindow().Base();
        }
        const BYTE* payload = rep.BodyWindow().Data() + pos + 3;
        const WORD n = static_cast<WORD>(length);
        switch (w.U8(pos)) {
        case klr::REC_PARAGRAPH:
            rep.m_pParag->Parse(payload, n);
            break;
        case klr::REC_BORDER:
            rep.m_pBorder->Parse(payload, n);
            break;
        case klr::REC_TEXT:
            rep.m_pText->Read(payload, n);
            break;
        case klr::REC_PICTURE:
            rep.m_pPicture->Parse(payload, n);
            break;
        default:
            break;
        }
        off += 3 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const klr::ScratchReport scratch("klr-fuzz-report-");
    const std::string& path = scratch.Write(data, size);
    try {
        CSecurityObj security;
        security.CheckFile(path);
        CKlRepObj20 rep;
        rep.Load(path);
        if (!rep.HasBodyWindow())
            return 0;
        // Every page's range, then the whole body in window steps.
        for (int n = 0; n <= rep.m_pPages->m_nMaxPage && n < 256; ++n) {
            const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
            if (page)
                WalkRange(rep, std::max(page->m_nStart, 0), std::min(page->m_nEnd, rep.BodyWindow().BodyLength()));
        }
        for (int x = 0; x < rep.BodyWindow().BodyLength(); x += 16381)
            rep.LoadBodyWindowAt(x);
        rep.LoadBodyWindowAt(rep.BodyWindow().BodyLength() - 1);
        rep.LoadBodyWindowAt(rep.BodyWindow().BodyLength() + 100);
    } catch (const CFileException&) { }
    return 0;
}
