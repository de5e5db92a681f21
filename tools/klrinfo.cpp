// klrinfo <file>: prints what the engine reads of a report file so far.
#include <cstdio>
#include <string>

#include "File.h"
#include "ReportLayout.h"
#include "SecurityObj.h"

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
        file.Close();
        klr::ByteSpan h(head, static_cast<int>(got));
        std::printf("file:          %s\n", path.c_str());
        std::printf("length:        %lld bytes\n", static_cast<long long>(length));
        std::printf("marker byte:   %s\n", h.Has(0, 1) && h.U8(0) == klr::kMarkerByte ? "1 (report)" : "wrong");
        if (h.Has(1, 2))
            std::printf("header length: %d bytes\n", h.I16(1));
        CSecurityObj security;
        const bool ok = security.CheckFile(path);
        std::printf("trailer check: %s\n", ok ? "passed" : "FAILED");
        return ok ? 0 : 1;
    } catch (const CFileException& e) {
        std::fprintf(stderr, "klrinfo: %s\n", e.what());
        return 1;
    }
}
