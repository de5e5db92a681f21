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
#include "PageWalk.h"
#include "SecurityObj.h"
#include "ScratchReport.h"

namespace {

// Parses the records of [start, end), read as a page walker reads them.
void WalkRange(CKlRepObj& rep, int start, int end)
{
    int off = start;
    for (int steps = 0; off < end && steps < 4096; ++steps) {
        klr::WalkRecord rec;
        if (!klr::ReadBodyRecord(rep, off, rec))
            return;
        const WORD n = static_cast<WORD>(rec.length);
        switch (rec.type) {
        case klr::REC_PARAGRAPH:
            rep.m_pParag->Parse(rec.payload, n);
            break;
        case klr::REC_BORDER:
            rep.m_pBorder->Parse(rec.payload, n);
            break;
        case klr::REC_TEXT:
            rep.m_pText->Read(rec.payload, n);
            break;
        case klr::REC_PICTURE:
            rep.m_pPicture->Parse(rec.payload, n);
            break;
        default:
            break;
        }
        off += klr::kRecordHeadSize + rec.length;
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
