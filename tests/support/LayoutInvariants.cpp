/*
 * Draws report pages into a recording device context and checks the recorded calls against the
 * rules a layout must keep. Each call with coordinates becomes an item with its vertical extent in
 * report units. A first drawing of every page serves as the reference for the band drawings and
 * for the repeated drawings in other orders. Broken rules are gathered as readable texts, so an
 * empty list means that none was found. A report has to be loaded together with its operations
 * before it can be drawn.
 */
#include "LayoutInvariants.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "PageWalk.h"
#include "RecordingDC.h"
#include "ReportOperations.h"

namespace klrtest {

namespace {

// The device y values of the points and rectangles of a recorded call:
// groups "(a,b)" and "(a,b,c,d)" of integers that follow a blank, "[" or
// "=" (so not the numbers of "pen(...)", "font(...)" and the like).
std::vector<int> DeviceYs(const std::string& call)
{
    // For example " (10,20) (30,40)" gives 20 and 40, and "=(1,2,3,4)" gives 2 and 4, while
    // "pen(0,1)" gives nothing because its bracket follows a letter.
    std::vector<int> ys;
    for (std::size_t i = 0; i < call.size(); ++i) {
        if (call[i] != '(' || i == 0 || (call[i - 1] != ' ' && call[i - 1] != '[' && call[i - 1] != '='))
            continue;
        const std::size_t close = call.find(')', i);
        if (close == std::string::npos)
            break;
        std::vector<long> numbers;
        bool plain = true;
        std::size_t p = i + 1;
        while (p < close && plain) {
            char* end = nullptr;
            const long v = std::strtol(call.c_str() + p, &end, 10);
            const std::size_t q = static_cast<std::size_t>(end - call.c_str());
            // No digits, or a number followed by something other than a comma or the closing
            // bracket, rejects the whole group; "1.5" fails at its point.
            if (q == p || q > close || (q < close && call[q] != ',')) {
                plain = false;
                break;
            }
            numbers.push_back(v);
            p = q + 1;
        }
        // A rejected group leaves i at its opening bracket, so the scan goes on inside it; an
        // accepted group is skipped as a whole.
        if (!plain || (numbers.size() != 2 && numbers.size() != 4))
            continue;
        ys.push_back(static_cast<int>(numbers[1]));
        if (numbers.size() == 4)
            ys.push_back(static_cast<int>(numbers[3]));
        i = close;
    }
    return ys;
}

// Orientation word 0 turns the sheet, so the document's page width becomes its height. Any other
// word keeps the page height.
int SheetHeight(const CKlRepObj& rep, const CPageInfoObj& page, bool workOrientation)
{
    const WORD word = workOrientation ? page.m_nWorkOrientation : page.m_nOrientation;
    return word == 0 ? rep.m_pDoc->m_nPageWidth : rep.m_pDoc->m_nPageHeight;
}

// y grows upward and both comparisons are strict, so touching an edge is not meeting: an item from
// -300 to -600 is outside the band 0 to -300.
bool Meets(const DrawnItem& item, int yTop, int yBottom)
{
    return item.bottom < yTop && item.top > yBottom;
}

// The calls of page that meet the band, in drawing order.
std::vector<std::string> InBand(const DrawnPage& page, int yTop, int yBottom)
{
    std::vector<std::string> out;
    for (const DrawnItem& item : page.items)
        if (Meets(item, yTop, yBottom))
            out.push_back(item.call);
    return out;
}

std::string PageName(int n)
{
    return "page " + std::to_string(n);
}

// The first difference of two drawings of a page.
std::string Difference(const DrawnPage& want, const DrawnPage& got)
{
    if (want.result != got.result)
        return ": result " + std::to_string(got.result) + " instead of " + std::to_string(want.result);
    // Runs to the end of the longer list, so a call missing from or added to the tail is reported
    // against "nothing".
    for (std::size_t k = 0; k < std::max(want.items.size(), got.items.size()); ++k) {
        const std::string a = k < want.items.size() ? want.items[k].call : "nothing";
        const std::string b = k < got.items.size() ? got.items[k].call : "nothing";
        if (a != b)
            return ":\n  " + b + "\n  instead of " + a;
    }
    return "";
}

} // namespace

// Comparing the call texts is enough, as the extents are computed from them. The order of the
// calls counts too.
bool DrawnPage::operator==(const DrawnPage& other) const
{
    if (result != other.result || items.size() != other.items.size())
        return false;
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].call != other.items[k].call)
            return false;
    return true;
}

// Each drawing gets a new device context, so only state kept in ops or its report can carry over
// from one drawing to the next. The order checks in LayoutFaults rely on this. Page n must exist;
// LayoutFaults makes sure of that in its first loop.
DrawnPage DrawWorkingPage(klr::ReportOperations& ops, const klr::FilterState& filter, int n, short yTop, short yBottom)
{
    CRecordingDC dc;
    // Report units (twips) one to one onto device units, y upward, as a
    // 1440-dpi printer maps them.
    dc.Device().caps.dpiX = dc.Device().caps.dpiY = 1440;
    dc.SetMapMode(MM_TWIPS);
    klr::DrawRequest request;
    request.pDC = &dc;
    request.yTop = yTop;
    request.yBottom = yBottom;
    request.bScreen = FALSE;
    request.filter = filter;
    DrawnPage out;
    out.result = ops.DrawPage(ops.Report().m_pPages->GetPage(static_cast<WORD>(n)), request);
    for (const std::string& call : dc.Log()) {
        const std::vector<int> ys = DeviceYs(call);
        // Calls without coordinates, such as a plain pen or font change, are left out and so are
        // never compared.
        if (ys.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
        // Device y grows downward, so the signs are turned: device values 300 and 600 become top
        // -300 and bottom -600.
        out.items.push_back({call, -*lo, -*hi});
    }
    return out;
}

std::vector<std::string> LayoutFaults(klr::ReportOperations& ops, const klr::FilterState& filter,
                                      const LayoutCheck& check)
{
    std::vector<std::string> faults;
    const CKlRepObj& rep = ops.Report();
    const int count = rep.m_pDoc->m_nWorkPageCount;
    const int bottomMargin = rep.m_pDoc->m_nBottomMargin;
    // Only a filtered layout is made here; the stored one is the file's.
    const int generation = rep.m_pDoc->m_nGeneration;
    // Generations 2 and 3 have their own test for an active filter; all others, 4 included, share
    // the third one.
    const bool laidOut = generation == 2 ? filter.IsActive16()
        : generation == 3                ? filter.IsActive20()
                                         : filter.IsActive10();

    // Indexed by page number from 1, so slot 0 stays unused.
    std::vector<DrawnPage> first(static_cast<std::size_t>(count) + 1);
    for (int n = 1; n <= count; ++n) {
        const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        if (!page) {
            faults.push_back(PageName(n) + " missing");
            // Stops at once, because the later loops use every page without checking it again.
            return faults;
        }
        first[n] = DrawWorkingPage(ops, filter, n);
        // An unfiltered page is still drawn as the reference, but its height is not judged.
        if (!laidOut)
            continue;
        const int bottom = klr::PageBottom(*page);
        const int sheet = SheetHeight(rep, *page, check.workOrientation);
        // The page bottom is negative, so its negation is the height. With a sheet of 16838 and a
        // margin of 1000, heights up to 16038 pass, which allows 200 into the margin; 16100 is
        // reported as reaching 262 into it.
        if (-bottom > sheet)
            faults.push_back(PageName(n) + " is " + std::to_string(-bottom) + " tall on a sheet " +
                             std::to_string(sheet) + " tall");
        else if (-bottom > sheet - bottomMargin + 200)
            faults.push_back(PageName(n) + " reaches " + std::to_string(-bottom - (sheet - bottomMargin)) +
                             " into its bottom margin");
        for (const DrawnItem& item : first[n].items) {
            if (item.top > 0)
                faults.push_back(PageName(n) + " draws above its top: " + item.call);
            if (item.bottom < bottom)
                faults.push_back(PageName(n) + " draws below its height " + std::to_string(bottom) + ": " + item.call);
        }
    }

    // Bands against the whole page.
    for (int n = 1; n <= count; ++n) {
        const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        // Starts at the page's bottom and moves down to the lowest item, so that items drawn below
        // the page are compared too.
        int lowest = klr::PageBottom(*page);
        for (const DrawnItem& item : first[n].items)
            lowest = std::min(lowest, item.bottom);
        // Goes one step past the lowest point: with lowest -1000 and a step of 300 the bands start
        // at 0, -300, -600, -900 and -1200. The step must be positive or the loop would not end.
        for (int yTop = 0; yTop > lowest - check.bandStep; yTop -= check.bandStep) {
            // Clamped to the smallest short, as the band edge is passed on as one.
            const int yBottom = std::max(yTop - check.bandHeight, -32768);
            const DrawnPage band =
                DrawWorkingPage(ops, filter, n, static_cast<short>(yTop), static_cast<short>(yBottom));
            const std::vector<std::string> want = InBand(first[n], yTop, yBottom);
            // A band drawing may hold calls outside its band, so both sides are cut to the items
            // that meet it.
            const std::vector<std::string> got = InBand(band, yTop, yBottom);
            // Order and repeats count here, while the lists below name only calls absent from the
            // other side. A mere change of order is therefore reported without any call listed.
            if (got != want) {
                std::string diff;
                for (const std::string& c : want)
                    if (std::find(got.begin(), got.end(), c) == got.end())
                        diff += "\n  only in the whole page: " + c;
                for (const std::string& c : got)
                    if (std::find(want.begin(), want.end(), c) == want.end())
                        diff += "\n  only in the band: " + c;
                faults.push_back(PageName(n) + " band " + std::to_string(yTop) + ".." + std::to_string(yBottom) +
                                 " differs from the whole page" + diff);
            }
        }
    }

    // Other drawing orders: backwards, each page after the one below it,
    // and every page after every other one.
    for (int n = count; n >= 1; --n) {
        // From the second round on, this drawing directly follows page n + 1, which the round
        // before drew last.
        const DrawnPage again = DrawWorkingPage(ops, filter, n);
        if (!(again == first[n]))
            faults.push_back(PageName(n) + " draws differently drawn again, backwards" + Difference(first[n], again));
        for (int m = 1; m <= count; ++m) {
            if (m == n)
                continue;
            // Its result is dropped; page m is drawn only for what it may leave behind in ops.
            DrawWorkingPage(ops, filter, m);
            const DrawnPage after = DrawWorkingPage(ops, filter, n);
            if (!(after == first[n]))
                faults.push_back(PageName(n) + " draws differently after " + PageName(m) + Difference(first[n], after));
        }
    }
    return faults;
}

// Generation 1 and any unlisted number get the base class. The operations are made from the report
// only after it has been loaded.
LoadedReport LoadWithOperations(WORD generation, const std::string& path)
{
    LoadedReport r;
    switch (generation) {
    case 2:
        r.rep = std::make_unique<CKlRepObj16>();
        break;
    case 3:
        r.rep = std::make_unique<CKlRepObj20>();
        break;
    case 4:
        r.rep = std::make_unique<CKlRepObj35>();
        break;
    default:
        r.rep = std::make_unique<CKlRepObj>();
    }
    r.rep->Load(path); // (each generation's own: tech 20 also reads its operations)
    r.ops = klr::MakeReportOperations(*r.rep);
    return r;
}

} // namespace klrtest
