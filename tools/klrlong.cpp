// klrlong <pages> <file>: writes a long tech-10 report with the test report
// writer. Every page has a line every 1000 units; the last page has twice as
// many, rows of W, so that a screenshot tells it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RecordBuilders.h"
#include "ReportWriter.h"

using namespace klrtest;

namespace {

Bytes Line(const std::string& text, int top, int runId)
{
    TextRunRecord t;
    t.fontId = 1;
    t.text = text;
    t.left = 800;
    t.top = static_cast<std::int16_t>(top);
    // About the text's own width at 12 points.
    t.right = static_cast<std::int16_t>(800 + 130 * static_cast<int>(text.size()));
    t.bottom = static_cast<std::int16_t>(top - 260);
    t.runId = runId;
    return Record(9, t.Payload());
}

} // namespace

int main(int argc, char** argv)
{
    const int pages = argc == 3 ? std::atoi(argv[1]) : 0;
    if (pages < 1 || pages > 65535) {
        std::fprintf(stderr, "usage: klrlong <pages 1..65535> <file>\n");
        return 2;
    }
    constexpr int kHeight = 16838;
    ReportSpec s;
    s.header.generation = 1;
    s.header.pageCount = static_cast<WORD>(pages);
    FontRecord font;
    font.size = 12;
    PutBytes(s.resources, Record(3, font.Payload()));
    int top = 0;
    for (int n = 1; n <= pages; ++n) {
        PageRecord rec;
        rec.start = static_cast<std::int32_t>(s.body.size());
        // A line every 1000 units; the last page's are dense ink.
        const bool last = n == pages;
        for (int k = 0; k < (last ? 30 : 15); ++k) {
            const std::string text =
                last ? std::string(70, 'W') : "Page " + std::to_string(n) + " line " + std::to_string(k + 1);
            PutBytes(s.body, Line(text, -1000 - (last ? 500 : 1000) * k, 32 * n + k));
        }
        rec.end = static_cast<std::int32_t>(s.body.size());
        rec.top = top;
        rec.height = kHeight;
        rec.number = static_cast<std::uint16_t>(n);
        PutBytes(s.resources, Record(5, rec.Payload()));
        top -= kHeight;
    }
    s.header.totalHeight = top;
    try {
        WriteFile(argv[2], BuildReport(s));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "klrlong: %s\n", e.what());
        return 1;
    }
    return 0;
}
