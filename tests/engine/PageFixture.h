// Small fixture reports for the page drawing and search tests: a font of
// 200 units (id 1), pages made of typed records, both blocks, levels and
// operation types, written by the test report writer and loaded.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KlRepObj.h"
#include "RecordBuilders.h"
#include "ReportWriter.h"
#include "TempFile.h"

namespace fixture {

using klrtest::Bytes;

// Coordinates count y upward from the page top, so places on the page are negative and bottom lies
// below top: the defaults span -1000 to -1200, a run 200 high.
struct RunSpec {
    std::string text;
    int left = 600, top = -1000, right = 3000, bottom = -1200;
    int runId = 0;
    // Bit 0x20 is missing from this list because Text sets it itself whenever an extension byte is
    // written.
    std::uint8_t flags = 0; // 0x02 obs, 0x01 without, 0x04 not presented, 0x08 block start, 0x10 action frame
    std::vector<std::int32_t> levels;
    std::optional<std::uint8_t> extension;
    std::optional<std::int8_t> layoutCode;
    std::vector<std::int16_t> operations;
};

// Turns the spec into a type 9 record. Coordinates are cut to 16 bits, so values outside -32768 to
// 32767 would wrap.
inline Bytes Text(const RunSpec& r)
{
    klrtest::TextRunRecord t;
    t.fontId = 1;
    t.text = r.text;
    t.left = static_cast<std::int16_t>(r.left);
    t.top = static_cast<std::int16_t>(r.top);
    t.right = static_cast<std::int16_t>(r.right);
    t.bottom = static_cast<std::int16_t>(r.bottom);
    t.runId = r.runId;
    t.flags = r.flags;
    t.levels = r.levels;
    t.operations = r.operations;
    t.layoutCode = r.layoutCode;
    t.extension = r.extension;
    // A layout code or an operation list is announced by a bit in the extension byte, so that byte
    // must exist even if the caller gave none.
    if ((r.layoutCode || !r.operations.empty()) && !t.extension)
        t.extension = 0;
    // The flags announce the extension, and the extension announces what follows. With flags 0x02
    // and one operation but no extension given, the record gets flags 0x22 and extension 0x20;
    // bits the caller put in the extension are kept.
    if (t.extension) {
        t.flags |= 0x20;
        if (r.layoutCode)
            *t.extension |= 0x40;
        if (!r.operations.empty())
            *t.extension |= 0x20;
    }
    return klrtest::Record(9, t.Payload());
}

// A plain text run record.
inline Bytes Run(const std::string& text, int left, int top, int right, int bottom, int runId, std::uint8_t flags = 0,
                 std::vector<std::int32_t> levels = {})
{
    RunSpec r;
    r.text = text;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    r.runId = runId;
    r.flags = flags;
    r.levels = std::move(levels);
    return Text(r);
}

// The id is what runs and borders list in their levels: Level(1, 7, 0, "North") belongs to runs
// carrying {7}.
inline klrtest::LevelRecord Level(WORD level, int id, int parent, const std::string& name)
{
    klrtest::LevelRecord l;
    l.level = level;
    l.id = id;
    l.parentId = parent;
    l.name = name;
    return l;
}

// Here y counts upward as for runs. The unsigned cast keeps the low 16 bits, so -2100 is stored as
// 63436.
inline Bytes Border(int x1, int x2, int y1, int y2, int side = 6, std::uint8_t flags = 0,
                    std::vector<std::int32_t> levels = {})
{
    klrtest::BorderRecord b;
    b.x1 = static_cast<std::uint16_t>(x1);
    b.x2 = static_cast<std::uint16_t>(x2);
    b.y1 = static_cast<std::uint16_t>(y1);
    b.y2 = static_cast<std::uint16_t>(y2);
    b.side = static_cast<std::int16_t>(side);
    b.flags = flags;
    b.levels = std::move(levels);
    return klrtest::Record(8, b.Payload());
}

// A frame picture (type 6) whose top is y below the page top.
inline Bytes Frame(int x, int y, int width, int height)
{
    klrtest::PictureRecord p;
    p.type = 6;
    p.x = static_cast<std::uint16_t>(x);
    p.y = static_cast<std::uint16_t>(y);
    p.extX = static_cast<std::uint16_t>(x);
    p.extY = static_cast<std::uint16_t>(y);
    p.width = static_cast<std::uint16_t>(width);
    p.height = static_cast<std::uint16_t>(height);
    return klrtest::Record(10, p.Payload());
}

inline Bytes Paragraph()
{
    klrtest::ParagraphRecord p;
    return klrtest::Record(7, p.Payload());
}

// The defaults make a portrait page; a landscape one needs both orientation 0 and its own height,
// such as 11906.
struct Page {
    std::vector<Bytes> records;
    int height = 16838;
    int orientation = 1;
};

struct Report {
    WORD generation = 1;
    WORD language = 3;
    std::vector<Page> pages;
    // Write copies both blocks unchanged and adds no terminator, which lets a test pass a
    // malformed or empty block.
    Bytes headerBlock; // records, ended by 255 here
    Bytes pageEndBlock; // likewise
    std::vector<klrtest::LevelRecord> levels;
    std::array<std::string, 6> levelNames {"Region", "Site", "", "", "", ""};
    std::vector<klrtest::OperationRecord> operations;
    short layoutStep = -2000;
    short pageEndOffset = 0;
};

// Returns the path so that a test can load one file into several report objects or delete it
// later.
inline std::string Write(const Report& r, const std::string& name)
{
    klrtest::ReportSpec s;
    s.header.generation = r.generation;
    s.header.language = r.language;
    s.header.layoutStep = r.layoutStep;
    s.header.pageEndOffset = r.pageEndOffset;
    s.header.levelNames = r.levelNames;
    s.header.pageCount = static_cast<WORD>(r.pages.size());
    klrtest::FontRecord font;
    font.size = 20;
    klrtest::PutBytes(s.resources, klrtest::Record(3, font.Payload()));
    // Page tops run downward from 0: two pages of 16838 get tops 0 and -16838, and the total
    // height becomes -33676.
    int top = 0;
    int n = 1;
    for (const Page& p : r.pages) {
        klrtest::PageRecord rec;
        // Start and end are byte offsets into the shared body, end being one past the last byte; a
        // page without records gets equal offsets.
        rec.start = static_cast<std::int32_t>(s.body.size());
        for (const Bytes& b : p.records)
            klrtest::PutBytes(s.body, b);
        rec.end = static_cast<std::int32_t>(s.body.size());
        rec.top = top;
        rec.height = static_cast<std::uint16_t>(p.height);
        rec.number = static_cast<std::uint16_t>(n++);
        rec.orientation = static_cast<std::uint16_t>(p.orientation);
        klrtest::PutBytes(s.resources, klrtest::Record(5, rec.Payload()));
        top -= p.height;
    }
    s.header.totalHeight = top;
    for (const auto& l : r.levels)
        klrtest::PutBytes(s.levels, klrtest::Record(2, l.Payload()));
    for (const auto& o : r.operations)
        klrtest::PutBytes(s.operations, klrtest::Record(4, o.Payload()));
    s.pageHeaderBlock = r.headerBlock;
    s.pageEndBlock = r.pageEndBlock;
    const std::string path = klrtest::TempFilePath(name);
    klrtest::WriteFile(path, klrtest::BuildReport(s));
    return path;
}

// A template, so that each report class can be loaded through its own type; the path is dropped,
// so tests needing it call Write.
template <class Rep>
void Load(Rep& rep, const Report& r, const std::string& name)
{
    rep.Load(Write(r, name));
}

} // namespace fixture
