// klrinfo <file>: prints the trailer check of a report file and what its
// load gives: header facts, sections, fonts, pages, levels and operations.
#include <cstdio>
#include <string>

#include "File.h"
#include "Generation.h"
#include "KlRepObj20.h"
#include "MessageBox.h"
#include "ReportLayout.h"
#include "Cp1252.h"
#include "SecurityObj.h"

namespace {

// Report texts are Windows-1252; the terminal gets UTF-8.
std::string Utf8(const std::string& s)
{
    return klr::Cp1252ToUtf8(s);
}

// Loads the report and prints its facts to standard output. It returns nothing, so a load that
// gives no report leaves the exit status to the trailer check in main.
void PrintLoad(const std::string& path)
{
    // Message boxes become output lines and are answered with OK, so the tool runs without a user.
    // The hook stays set after this function returns.
    SetMessageBoxHook([](const std::string& text, unsigned) {
        std::printf("message:       %s\n", text.c_str());
        return IDOK;
    });
    CKlRepObj20 rep; // the common load plus the operations of tech 20
    rep.Load(path);
    // Everything below reads through the report's pointers, so a load without a body window ends
    // here.
    if (!rep.HasBodyWindow()) {
        std::printf("load:          nothing loaded\n");
        return;
    }
    const CDocObj& d = *rep.m_pDoc;
    std::printf("generation:    %u\n", d.m_nGeneration);
    std::printf("language:      %u\n", d.m_nLanguage);
    std::printf("title:         %s\n", Utf8(d.m_strTitle).c_str());
    // Unnamed levels are left out, but the others keep their numbers: if only index 2 has a name,
    // the one line printed is for level 3.
    for (int i = 0; i < 6; ++i)
        if (!d.m_strLevelName[static_cast<std::size_t>(i)].empty())
            std::printf("level %d name:  %s\n", i + 1, Utf8(d.m_strLevelName[static_cast<std::size_t>(i)]).c_str());
    std::printf("page count:    %u\n", d.m_nPageCount);
    std::printf("page size:     %d x %d\n", d.m_nPageWidth, d.m_nPageHeight);
    std::printf("margins:       left %d top %d bottom %d\n", d.m_nLeftMargin, d.m_nTopMargin, d.m_nBottomMargin);
    std::printf("layout step:   %d\n", d.m_nLayoutStep);
    std::printf("total height:  %d\n", d.m_nTotalHeight);
    if (klr::GenerationOfCode(d.m_nGeneration) == klr::Generation::Tech16)
        std::printf("columns:       %d %d\n", d.m_nColumn2Left, d.m_nColumn3Left);
    std::printf("body:          at %d, %d bytes\n", d.m_nBodyStart, rep.BodyWindow().BodyLength());
    std::printf("levels:        %d..%d\n", d.m_nLevelsStart, d.m_nLevelsEnd);
    std::printf("header block:  %d..%d\n", d.m_nHeaderBlockStart, d.m_nHeaderBlockEnd);
    std::printf("page-end block: %d..%d\n", d.m_nPageEndBlockStart, d.m_nPageEndBlockEnd);
    if (klr::GenerationOfCode(d.m_nGeneration) == klr::Generation::Tech20)
        std::printf("operations:    %d..%d\n", d.m_nOperationsStart, d.m_nOperationsEnd);
    std::printf("fonts:        ");
    for (const auto& [id, font] : *rep.m_pFonts->m_pMap)
        std::printf(" %u", id);
    std::printf("\npages:         %u (orientations ", rep.m_pPages->m_nMaxPage);
    // Page numbers start at 1 and the last is included. Each page prints one character: 1 for a
    // nonzero orientation, 0 for zero, - where GetPage gives null. Three pages with zero
    // orientation and the second one null print "0-0".
    for (int n = 1; n <= rep.m_pPages->m_nMaxPage; ++n) {
        const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        std::printf("%s", page ? (page->m_nOrientation ? "1" : "0") : "-");
    }
    std::printf(")\nlevel values:  %zu\n", rep.m_pLevels->m_pMap->size());
    if (!rep.m_operations.m_pMap->empty()) {
        std::printf("operation codes:");
        for (const auto& [code, op] : *rep.m_operations.m_pMap)
            std::printf(" %u", code);
        std::printf("\n");
    }
}

} // namespace

// Exit status: 0 when the trailer check passes, 1 when it fails, the file cannot be opened or a
// CFileException arrives, 2 for a wrong argument count.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: klrinfo <file>\n");
        return 2;
    }
    const std::string path = argv[1];
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        std::fprintf(stderr, "klrinfo: cannot open %s as a regular file\n", path.c_str());
        return 1;
    }
    try {
        BYTE head[3] = {};
        const std::size_t got = file.Read(head, sizeof head);
        const std::int64_t length = file.GetLength();
        // The length has to be taken before this. The check and the load below get only the path,
        // not this handle.
        file.Close();
        // The span covers just the bytes really read, so short files are not read past their end:
        // with 2 bytes the marker is still judged, but the header length at offsets 1 and 2 is not
        // printed.
        klr::ByteSpan h(head, static_cast<int>(got));
        std::printf("file:          %s\n", path.c_str());
        std::printf("length:        %lld bytes\n", static_cast<long long>(length));
        std::printf("marker byte:   %s\n", h.Has(0, 1) && h.U8(0) == klr::kMarkerByte ? "1 (report)" : "wrong");
        if (h.Has(1, 2))
            std::printf("header length: %d bytes\n", h.I16(1));
        CSecurityObj security;
        // A failed check does not stop the load; the report's facts are printed either way, and
        // the result is kept for the exit status.
        const bool ok = security.CheckFile(path);
        std::printf("trailer check: %s\n", ok ? "passed" : "FAILED");
        PrintLoad(path);
        return ok ? 0 : 1;
    } catch (const CFileException& e) {
        std::fprintf(stderr, "klrinfo: %s\n", e.what());
        return 1;
    }
}
