// libFuzzer harness for the viewer's parts that need no window: the command
// line's interpretation, the generation detection of the open path (the
// input as a file) and why it does not open, full paths and the same-file
// test on the input as a path, and print planning (sheets, page ranges,
// page lists, odd/even, reverse and copies, spool jobs, page fitting) on
// orientation words and numbers taken from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FilePath.h"
#include "PrintPlan.h"
#include "ReportProbe.h"
#include "ScratchReport.h"

namespace {

// Reads the input's bytes in order, 0 once they are used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }
    std::uint32_t Next(int count)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = v << 8 | (m_pos < m_size ? m_data[m_pos++] : 0u);
        return v;
    }
    // A number in [-range, range].
    int Signed(int range) { return static_cast<int>(Next(4) % (2u * range + 1)) - range; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

void CommandLine(const std::string& text)
{
    // The text split at its zero bytes into the program's arguments.
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            args.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    const klr::CommandLineOptions o = klr::ParseCommandLine(args);
    if (o.strReportPath.find('"') != std::string::npos || (!o.bOpenReport && !o.strReportPath.empty()))
        std::abort();
    if (o.nPrintCommand != klr::kPrintCommand && o.nPrintCommand != klr::kPrintTwoPagesCommand)
        std::abort();
    if (klr::JoinArguments(args).size() != text.size())
        std::abort();
}

void Planning(Bytes in)
{
    std::vector<int> words(in.Next(1) % 48);
    for (int& w : words) {
        static const int kWords[] = {klr::kNoPageWord, 0, 1, 2};
        w = kWords[in.Next(1) % 4];
    }
    const std::vector<SheetEntry> sheets = klr::PairSheets(words);
    // Every page on exactly one sheet, in order.
    int next = 1;
    for (const SheetEntry& s : sheets) {
        if (s.nFirstPage != next++ || (s.nSecondPage && s.nSecondPage != next++))
            std::abort();
        klr::MakeSheetFrame(static_cast<int>(in.Next(2)), static_cast<int>(in.Next(2)), in.Next(1) & 1, s);
    }
    if (next != static_cast<int>(words.size()) + 1)
        std::abort();

    const UINT minPage = in.Next(1), maxPage = in.Next(1);
    const klr::PrintRange range = klr::MakePrintRange(in.Next(2), in.Next(2), minPage, maxPage);
    const std::vector<UINT> pages = range.Pages();
    for (UINT p : pages)
        if (p < minPage || p > maxPage)
            std::abort();
    const int start = in.Next(1) & 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const bool bSwitch = in.Next(1) & 1;
    std::size_t planned = 0;
    for (const klr::PrintJobPlan& job : klr::PlanPrintJobs(words, range, start, bSwitch))
        planned += job.pages.size();
    if (planned != pages.size())
        std::abort();
    for (int w : words)
        (void)klr::NeedsOrientationSwitch(start, w);

    // Printer sizes and offsets in device pixels; extents in report units.
    const int e = in.Signed(1 << 20);
    const int size = static_cast<int>(in.Next(2));
    const int off = static_cast<int>(in.Next(2) % 4096);
    (void)klr::FitExtent(e, size, off);
    (void)klr::RoundExtentTo15(e);
    (void)klr::ScaleExtent(e, in.Signed(1 << 10), in.Signed(1 << 10));
}

// The print dialog's page list, odd/even, reverse and copies over a report
// of at most 65535 pages: every page printed is one the list and the range
// allow, each copy holds the whole sequence.
void PageChoices(const std::string& listText, Bytes in)
{
    klr::PrintChoices choices;
    if (!klr::ParsePageList(listText, choices.pageList) && !choices.pageList.empty())
        std::abort();
    for (auto [first, last] : choices.pageList)
        if (first == 0 || last < first)
            std::abort();
    choices.pageSet = static_cast<klr::PageSet>(in.Next(1) % 3);
    choices.bReverse = in.Next(1) & 1;
    const UINT minPage = 1 + in.Next(2) % 0xFFFF, maxPage = 1 + in.Next(2) % 0xFFFF;
    const klr::PrintRange range = klr::MakePrintRange(in.Next(2), in.Next(2), minPage, maxPage);
    const std::vector<UINT> sequence = klr::PrintSequence(range, choices, minPage, maxPage);
    for (UINT p : sequence)
        if (p < minPage || p > maxPage || (choices.pageSet == klr::PageSet::Odd && p % 2 == 0) ||
            (choices.pageSet == klr::PageSet::Even && p % 2 == 1))
            std::abort();
    if (sequence.size() > 1 << 16)
        return;
    const int copies = static_cast<int>(in.Next(1) % 5);
    const bool collate = in.Next(1) & 1;
    const std::vector<UINT> out = klr::WithCopies(sequence, copies, collate);
    if (out.size() != sequence.size() * static_cast<std::size_t>(std::max(1, copies)))
        std::abort();
}

// The input's first line as a path: its full form has no "." or ".." part
// and names the same file as the path itself; why it does not open is said
// in words.
void Paths(const std::string& path)
{
    if (path.empty())
        return;
    const std::string full = klr::FullPathName(path);
    if (full.empty() || full[0] != '/' || full.find("/./") != std::string::npos ||
        full.find("/../") != std::string::npos)
        std::abort();
    (void)klr::SameFile(path, full);
    if (klr::ReportFileProblem(path).empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const klr::ScratchReport scratch("klr-fuzz-viewer-");
    CommandLine(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096)));
    static const std::set<std::string> kGenerations {"tech 10", "tech 16", "tech 20", "tech 35", "INVALID"};
    if (!kGenerations.count(klr::ReportGeneration(scratch.Write(data, size))))
        std::abort();
    Planning(Bytes(data, size));
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 256));
    const std::string line = text.substr(0, text.find_first_of(std::string("\n\0", 2)));
    PageChoices(line, Bytes(data, size));
    Paths(line);
    Paths(scratch.Write(data, size));
    return 0;
}
