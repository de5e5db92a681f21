/*
 * Collects framed records page by page and turns them into a report spec whose page table matches
 * where the records land in the body. AddPage stacks pages downwards, and the Add overloads frame
 * a record and hand it to AddRaw. Build lays the records end to end and notes their offsets, which
 * hold nothing useful before it has run; Write calls it and stores the result in a scratch file.
 */
#include "FilterFixture.h"

#include "TempFile.h"

namespace klrtest {

FilterFixture::FilterFixture(WORD generation)
{
    header.generation = generation;
    header.pageHeight = 16838;
    header.pageWidth = 11906;
    header.topMargin = 720;
    header.bottomMargin = 720;
    header.layoutStep = -2000;
    header.columnFlag = 0;
    header.column2Left = 7000;
    header.column3Left = 11000;
}

FixturePage& FilterFixture::AddPage(std::uint16_t orientation, std::uint16_t height)
{
    FixturePage page;
    page.orientation = orientation;
    page.height = height;
    // Tops run down from 0: below a first page of 16838 the second starts at -16838.
    if (!pages.empty())
        page.top = pages.back().top - pages.back().height;
    pages.push_back(page);
    // The reference points into the vector, so the next AddPage may leave it dangling.
    return pages.back();
}

int FilterFixture::AddRaw(const Bytes& record)
{
    if (pages.empty())
        AddPage();
    pages.back().records.push_back(record);
    return static_cast<int>(pages.back().records.size()) - 1;
}

int FilterFixture::Add(const TextRunRecord& run)
{
    return AddRaw(Record(9, run.Payload()));
}
int FilterFixture::Add(const BorderRecord& border)
{
    return AddRaw(Record(8, border.Payload()));
}

ReportSpec FilterFixture::Build()
{
    ReportSpec spec;
    spec.header = header;
    spec.header.pageCount = static_cast<WORD>(pages.size());
    FontRecord font;
    PutBytes(spec.resources, Record(3, font.Payload()));
    int total = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        FixturePage& page = pages[p];
        PageRecord rec;
        rec.start = static_cast<std::int32_t>(spec.body.size());
        // Without this a second Build would append to the offsets of the first.
        page.offsets.clear();
        for (const Bytes& r : page.records) {
            page.offsets.push_back(static_cast<int>(spec.body.size()));
            PutBytes(spec.body, r);
        }
        rec.end = static_cast<std::int32_t>(spec.body.size());
        rec.top = page.top;
        rec.height = page.height;
        rec.number = static_cast<std::uint16_t>(p + 1);
        rec.orientation = page.orientation;
        PutBytes(spec.resources, Record(5, rec.Payload()));
        // Ends as the last page's bottom: two pages of 16838 give -33676, no pages give 0.
        total = page.top - page.height;
    }
    PutBytes(spec.resources, extraResources);
    spec.header.totalHeight = total;
    // The body must not be empty for the report to get a body window.
    if (spec.body.empty())
        spec.body.push_back(0);
    return spec;
}

std::string FilterFixture::Write(const std::string& name)
{
    const std::string path = TempFilePath(name);
    WriteFile(path, BuildReport(Build()));
    return path;
}

TextRunRecord TextAt(int top, int height, std::uint8_t flags, std::vector<std::int32_t> levels)
{
    TextRunRecord r;
    r.text = "run";
    r.left = 600;
    r.right = 6000;
    r.top = static_cast<std::int16_t>(top);
    r.bottom = static_cast<std::int16_t>(top - height);
    r.flags = flags;
    r.levels = std::move(levels);
    return r;
}

} // namespace klrtest
