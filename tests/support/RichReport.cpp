/*
 * Builds a small report of a chosen generation from fixed values and keeps the typed records
 * beside the section bytes made from them, so that a loaded report can be compared with them.
 * MakeRichReport fills the level, operation and block sections first, then the body page by page,
 * and last the resources, because the page records carry body offsets known only by then.
 * WriteRichReport turns the result into file bytes and writes them out.
 */
#include "RichReport.h"

namespace klrtest {

RichReport MakeRichReport(const RichReportOptions& o)
{
    RichReport r;
    ReportSpec& s = r.spec;
    HeaderFields& h = s.header;
    h.generation = o.generation;
    h.pageCount = static_cast<WORD>(o.pages);
    h.language = o.generation == 3 ? 3 : 1;
    h.pageEndOffset = 1200;
    h.title = "Rapport de contr\xF4le " + std::to_string(o.generation);
    h.levelNames = {"R\xE9gion", "Site", "B\xE2timent", "", "", ""};
    h.columnFlag = 0;
    h.column2Left = 7000;
    h.column3Left = 11000;
    const int pageHeight = 16838;
    h.totalHeight = -pageHeight * o.pages;

    r.fonts = {Font(1, 1, 10, "Arial"), Font(2, 2, 12, "Times New Roman"), Font(3, 4, 9, "Courier")};

    auto level = [](WORD lv, int id, int parent, const char* name) {
        LevelRecord l;
        l.level = lv;
        l.id = id;
        l.parentId = parent;
        l.name = name;
        return l;
    };
    // Site C (11) comes after Site B (20) although its parent is Nord, so the records are not in
    // tree order; each parent still comes before its children.
    r.levels = {level(1, 1, 0, "Nord"),    level(1, 2, 0, "Sud"),     level(2, 10, 1, "Site A"),
                level(2, 20, 2, "Site B"), level(2, 11, 1, "Site C"), level(3, 100, 10, "B\xE2timent 1")};
    for (const auto& l : r.levels)
        PutBytes(s.levels, Record(2, l.Payload()));

    if (o.generation == 3) {
        auto op = [](WORD code, const char* name) {
            OperationRecord x;
            x.code = code;
            x.name = name;
            return x;
        };
        r.operations = {op(1, "Inspection"), op(2, "Maintenance"), op(12, "Audit")};
        for (const auto& x : r.operations)
            PutBytes(s.operations, Record(4, x.Payload()));
    }

    TextRunRecord head;
    head.fontId = 1;
    head.text = "$$PAGE";
    head.top = -300;
    s.pageHeaderBlock = Concat({Record(9, head.Payload()), Bytes {255}});
    BorderRecord rule;
    rule.x1 = 500;
    rule.x2 = 11000;
    rule.side = 0;
    s.pageEndBlock = Concat({Record(8, rule.Payload()), Bytes {255}});

    for (int p = 1; p <= o.pages; ++p) {
        PageRecord page;
        // The page's records take the body bytes from start up to end, which is read after the
        // last of them, so one page's end is the next one's start.
        page.start = static_cast<std::int32_t>(s.body.size());
        page.top = -pageHeight * (p - 1);
        page.height = static_cast<std::uint16_t>(pageHeight);
        page.number = static_cast<std::uint16_t>(p);
        // The condition covers the whole ||: every third page is landscape (0), and so is page 1
        // with officialExtract; the rest are portrait (1).
        page.orientation = p % 3 == 0 || (o.officialExtract && p == 1) ? 0 : 1;

        ParagraphRecord parag;
        parag.tabs = {1000, 2000};
        TextRunRecord first;
        first.fontId = 2;
        first.text = "Page " + std::to_string(p) + " XQ" + std::to_string(1000 + p) + "Z";
        first.left = 600;
        first.top = -1000;
        first.right = 6000;
        first.bottom = -1300;
        first.runId = p * 100;
        first.levels = {1, 10, 100};
        first.flags = 0x02 | 0x08;
        if (o.generation == 3) {
            first.operations = {1, 12};
            first.layoutCode = 2;
        }
        if (o.officialExtract && p == 1)
            first.extension = 0x10;
        r.firstRuns.push_back(first);
        PutBytes(s.body, Record(7, parag.Payload()));
        PutBytes(s.body, Record(9, first.Payload()));
        if (o.officialExtract && p == 1) {
            // The copy keeps the first run's levels and its 0x10 extension but drops the
            // block-start flag 0x08, so it starts no block of its own.
            TextRunRecord numbers = first;
            numbers.text = "$$PAGENUM$ / $$PAGENUMTOT$";
            numbers.top = -1320;
            numbers.bottom = -1500;
            numbers.runId = p * 100 + 99;
            numbers.flags = 0x02;
            PutBytes(s.body, Record(9, numbers.Payload()));
        }
        for (int i = 0; i < o.extraRunsPerPage; ++i) {
            TextRunRecord run;
            run.fontId = static_cast<std::uint16_t>(1 + i % 3);
            run.text = std::string(static_cast<std::size_t>(o.extraRunText), static_cast<char>('a' + i % 26));
            // Tops repeat after 40 runs: i = 39 gives -13200 and i = 40 is back at -1500, which
            // keeps them on the sheet and within 16 bits.
            run.top = static_cast<std::int16_t>(-1500 - 300 * (i % 40));
            run.bottom = static_cast<std::int16_t>(run.top - 250);
            run.runId = p * 100 + 1 + i;
            PutBytes(s.body, Record(9, run.Payload()));
        }
        BorderRecord box;
        box.x1 = 500;
        box.x2 = 11000;
        // The field is unsigned, so -900 is stored as 64636, the same 16 bits.
        box.y1 = static_cast<std::uint16_t>(-900);
        box.y2 = static_cast<std::uint16_t>(-16000);
        PutBytes(s.body, Record(8, box.Payload()));
        if (p == 1) {
            PictureRecord pic;
            pic.type = 9;
            pic.x = 600;
            pic.y = 600;
            pic.width = 1000;
            pic.height = 1000;
            PutBytes(s.body, Record(10, pic.Payload()));
        }
        page.end = static_cast<std::int32_t>(s.body.size());
        r.pages.push_back(page);
    }
    for (const auto& f : r.fonts)
        PutBytes(s.resources, Record(3, f.Payload()));
    for (const auto& p : r.pages)
        PutBytes(s.resources, Record(5, p.Payload()));
    return r;
}

Bytes WriteRichReport(const std::string& path, const RichReportOptions& options, RichReport* made,
                      ReportOffsets* offsets)
{
    RichReport r = MakeRichReport(options);
    Bytes file = BuildReport(r.spec, offsets);
    WriteFile(path, file);
    // The move comes after BuildReport has read r.spec. The header offsets in that spec are still
    // 0; the computed ones come out through offsets.
    if (made)
        *made = std::move(r);
    return file;
}

} // namespace klrtest
