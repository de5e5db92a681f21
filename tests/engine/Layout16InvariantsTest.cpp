// Tech 16 under every filter, over random reports: what the search finds is
// what the page drawing shows, where it shows it; a working page is as tall
// as what its drawing covers; a page draws the same whatever was drawn
// before it; no placeholder is drawn raw. Hits are checked on the recording
// backend by drawing the hit's page with the hit highlighted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Cp1252.h"
#include "KlRepObj16.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "RecordingDC.h"

namespace {

using fixture::Run;

// One choice of filter, in the argument order that ApplyFilter, DrawPage and FindText take. The
// same Filter must go to all three for one report: the layout made by Apply is what the later
// draws and searches are checked against.
struct Filter {
    BOOL obs = 0, noObs = 0, notPresented = 0, measure = 0, infraction = 0, regular = 0, nonRegular = 0, official = 0;
    // Zero is an unused slot. The filters here fill slot 0 alone, with 7 or 8 to match the "North"
    // and "South" levels of the random reports, or with 9, which those reports do not define.
    int levels[6] = {};
};

// The filters checked: every state flag alone, some pairs, levels alone and
// with states, the official report with and without a level (its extract).
std::vector<Filter> Filters()
{
    // Index 0 must stay the empty filter: both layout tests skip their height checks by comparing
    // the filter index with 0, so anything inserted before it would move that exemption to the
    // wrong filter.
    std::vector<Filter> out(1); // no filter
    for (int k = 0; k < 8; ++k) {
        // A fresh Filter in each pass keeps the flags from piling up; the pointer table is rebuilt
        // with it because it points into this local. Flag k ends up at index k + 1, so obs is 1
        // and official is 8.
        Filter f;
        BOOL* flags[8] = {&f.obs,        &f.noObs,   &f.notPresented, &f.measure,
                          &f.infraction, &f.regular, &f.nonRegular,   &f.official};
        *flags[k] = 1;
        out.push_back(f);
    }
    Filter pair;
    pair.obs = pair.measure = 1;
    out.push_back(pair);
    Filter both;
    both.regular = both.nonRegular = 1;
    out.push_back(both);
    Filter level;
    level.levels[0] = 7;
    out.push_back(level);
    // The same object is changed after its first copy was stored, so this second entry carries
    // both level 7 and obs.
    level.obs = 1;
    out.push_back(level);
    Filter extract;
    extract.official = 1;
    extract.levels[0] = 8;
    out.push_back(extract);
    return out;
}

// What one page drawing left behind. y is relative to the page top and falls going down, so
// result, the drawn extent, is zero or negative on a filtered page.
struct Drawn {
    short result = 0;
    std::vector<std::tuple<std::string, int, int>> texts; // text, x, y
    // The whole recorded log takes in lines and other output that texts does not hold, so
    // comparing it catches differences a comparison of texts would miss.
    std::vector<std::string> log;
};

std::string Dump(const Drawn& d)
{
    std::string out;
    // Shows the text and its y; x is left out because the failures that print this are about
    // height.
    for (const auto& t : d.texts)
        out += "\n  " + std::get<0>(t) + " @" + std::to_string(std::get<2>(t));
    return out;
}

// A loaded report together with the calls that spread a Filter over the long argument lists. Load
// and Apply come first, since Draw and FindAll work on the pages that the filter laid out.
class Report16 {
public:
    CKlRepObj16 rep;

    void Apply(const Filter& f)
    {
        rep.ApplyFilter(f.obs, f.noObs, f.notPresented, f.measure, f.infraction, f.regular, f.nonRegular, f.official,
                        f.levels);
    }
    // Draws working page n, counted from 1, on a new recording device. The band 32767 to -32768 is
    // the full range of a short, so it cuts nothing off. With hitRun left at -1 no hit is asked
    // for; otherwise hitPos and hitLength give the part of that run to highlight.
    Drawn Draw(const Filter& f, int n, int hitRun = -1, int hitPos = 0, int hitLength = 0)
    {
        CRecordingDC dc;
        Drawn d;
        d.result = rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(n)), &dc, 32767, -32768, 0, f.obs, f.noObs,
                                f.notPresented, hitRun, static_cast<short>(hitPos), static_cast<short>(hitLength),
                                f.measure, f.infraction, f.regular, f.nonRegular, f.official, f.levels, 1440);
        for (const auto& t : dc.Device().texts)
            d.texts.emplace_back(t.text, t.x, t.y);
        d.log = dc.Log();
        // Holds the highlights of the latest Draw alone, so it must be read before the next call.
        // A highlighted piece is recognised by its background colour and kept with its y on the
        // page.
        highlighted.clear();
        for (const auto& t : dc.Device().texts)
            if (t.bkColor == GetSysColor(COLOR_HIGHLIGHT))
                highlighted.push_back({t.text, t.y});
        return d;
    }
    struct Hit {
        int y, run, pos;
    };
    // Follows a search chain by y alone: each hit's y is the start of the next search, so several
    // matches at one y give at most one hit when the search moves on as the test demands. Hits
    // come back in the order found, downwards with falling y or upwards with rising y.
    std::vector<Hit> FindAll(const Filter& f, const std::string& text, bool up)
    {
        std::vector<Hit> hits;
        // Report y falls from 0, so one less than the total height is a start just past the
        // report's end for the upward search.
        int y = up ? rep.m_pDoc->m_nWorkTotalHeight - 1 : 0;
        // The cap ends a chain that would otherwise keep returning hits without reaching
        // FIND_NOT_FOUND.
        for (int k = 0; k < 500; ++k) {
            int run = -7, pos = -7;
            const int at = rep.FindText(text, y, f.obs, f.noObs, f.notPresented, f.measure, f.infraction, f.regular,
                                        f.nonRegular, f.official, f.levels, &run, &pos, 0, up ? 1 : 0);
            if (at == FIND_NOT_FOUND)
                break;
            hits.push_back({at, run, pos});
            y = at;
        }
        return hits;
    }
    // Pairs of text and page-relative y, replaced by every Draw.
    std::vector<std::pair<std::string, int>> highlighted;
};

// A report of random tech-16 pages: runs in one to three columns, blocks,
// states, levels and extensions, borders and pictures; both blocks hold
// placeholders and the page-header block an action-frame run.
fixture::Report RandomReport(std::mt19937& rng)
{
    // Gives 0 to n - 1, so n must be above zero. Every choice takes the next number from the one
    // generator: adding, removing or moving a pick changes everything generated after it, in this
    // report and in the later rounds.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    fixture::Report r;
    r.generation = 2;
    r.levels = {fixture::Level(1, 7, 0, "North"), fixture::Level(1, 8, 0, "South")};
    // Block runs take ids from 90000 up, while body runs count from 1, so the two cannot share an
    // id. The run with flag 0x10 is the action frame, and "hidden" among the search words looks
    // for its text.
    r.headerBlock = klrtest::Concat({Run("Page $$PAGENUMTOT$", 600, -300, 4000, -500, 90000),
                                     Run("Hidden frame", 6000, -300, 9000, -500, 90001, 0x10),
                                     Run("$$FILTEROBS$", 600, -550, 9000, -750, 90002),
                                     fixture::Border(500, 11000, -800, -800, 0), klrtest::Bytes {255}});
    std::vector<klrtest::Bytes> end = {Run("Blad $$PAGENUM$", 600, -200, 4000, -400, 91000)};
    if (pick(2))
        end.push_back(fixture::Border(500, 11000, -450, -450, 0));
    if (pick(2))
        end.push_back(fixture::Frame(600, 500, 1000, 300));
    // This run shares the word "alpha" with the body, so one search has matches both in stored
    // body runs and in a block that is drawn with a page.
    end.push_back(Run("end alpha", 600, -900, 4000, -1100, 91001));
    end.push_back(klrtest::Bytes {255});
    r.pageEndBlock = klrtest::Concat(end);
    const char* words[] = {"alpha", "beta", "gamma"};
    int id = 1;
    const int pages = 1 + pick(4);
    for (int p = 0; p < pages; ++p) {
        fixture::Page page;
        page.orientation = pick(3) == 0 ? 1 : 0;
        // Orientation 1 goes with the taller page, 16838, and 0 with 11906.
        page.height = page.orientation ? 16838 : 11906;
        int top = -1000 - pick(300);
        const int runs = 1 + pick(30);
        // Stops early when the page fills up. On a page 11906 high no further record starts once
        // top is at -9906 or lower.
        for (int k = 0; k < runs && top > -page.height + 2000; ++k) {
            // A border uses up a turn of the loop but leaves top alone, so the next record starts
            // within its span. It begins 20 above top and ends 0 to 399 below it.
            if (pick(9) == 0) {
                page.records.push_back(fixture::Border(500, 11000, top + 20, top - pick(400), pick(2) ? 0 : 6,
                                                       static_cast<std::uint8_t>(pick(8)), {7 + pick(2)}));
                continue;
            }
            if (pick(12) == 0)
                page.records.push_back(fixture::Frame(600, -top, 800, 400));
            fixture::RunSpec s;
            // The id makes the text of each body run unique, as in "alpha 12", while the word
            // before it repeats across runs and pages and gives the searches many matches.
            s.text = std::string(words[pick(3)]) + " " + std::to_string(id);
            s.runId = id++;
            // Half the runs land in the first column and a quarter in each of the other two. At
            // 3000 wide they span 600 to 3600, 8500 to 11500 and 12500 to 15500, so different
            // columns never touch.
            const int column = pick(4) == 0 ? 2 : pick(3) == 0 ? 1 : 0;
            s.left = column == 0 ? 600 : column == 1 ? 8500 : 12500;
            s.right = s.left + 3000;
            s.top = top;
            s.bottom = top - 100 - pick(700);
            // The low three bits are random, 0x08 marks the start of a block in about a third of
            // the runs, and 0x10 is rare, about one in fifteen.
            s.flags = static_cast<std::uint8_t>(pick(8) | (pick(3) == 0 ? 0x08 : 0) | (pick(15) == 0 ? 0x10 : 0));
            // A quarter of the runs keep the default levels, so the level filters also meet runs
            // that were given neither 7 nor 8.
            if (pick(4))
                s.levels = {7 + pick(2)};
            // The mask clears bits 0x20 and 0x40 of the random byte, so no generated extension has
            // them set.
            if (pick(2))
                s.extension = static_cast<std::uint8_t>(pick(256) & 0x9F);
            page.records.push_back(fixture::Text(s));
            // One time in three top stays put, and the next run starts at the same height: beside
            // this one, or over it when it draws the same column. RandomPaperReport rules such
            // overlaps out, which is why the overlap check is made on its reports.
            if (pick(3))
                top = s.bottom - pick(300);
        }
        r.pages.push_back(page);
    }
    return r;
}

TEST(Layout16Invariants, FoundIsDrawnAndPagesAreAsTallAsTheirDrawing)
{
    klrtest::MessageRecorder messages;
    std::mt19937 rng(1613);
    const std::vector<Filter> filters = Filters();
    // "BETA" and "blad" differ in case from the stored texts, so they need a search that ignores
    // case. "e" matches inside many texts. "observation" is in none of the texts written here, so
    // it can only turn up in what a placeholder expands to.
    const std::vector<std::string> words = {"alpha", "BETA", "blad", "page", "hidden", "observation", "e"};
    for (int round = 0; round < 40; ++round) {
        const fixture::Report report = RandomReport(rng);
        const std::string path = fixture::Write(report, "layout16_" + std::to_string(round) + ".klr");
        for (std::size_t fi = 0; fi < filters.size(); ++fi) {
            const Filter& f = filters[fi];
            const std::string what = "round " + std::to_string(round) + " filter " + std::to_string(fi);
            // Each filter gets a newly loaded report, so the searches below run on pages that have
            // not been drawn under any filter.
            Report16 r;
            r.rep.Load(path);
            ASSERT_TRUE(r.rep.HasBodyWindow()) << what;
            r.Apply(f);
            // Valid only after Apply, which sets the number of working pages; pages are then
            // fetched as 1 to count.
            const int count = r.rep.m_pDoc->m_nWorkPageCount;
            // Hits before any page is drawn.
            std::vector<std::vector<Report16::Hit>> before;
            // These searches must stay ahead of the first Draw. They are the reference for the
            // same searches after drawing, and would prove nothing if a page had been drawn
            // already.
            for (const auto& w : words)
                before.push_back(r.FindAll(f, w, false));

            std::vector<Drawn> first;
            // Working ranges are half open: after a page covering records 0 to 12, the next may
            // start at 12 or later, but not at 11. Empty ranges are left out and do not move this
            // mark.
            int prevEnd = -1;
            for (int n = 1; n <= count; ++n) {
                const CPageInfoObj* page = r.rep.m_pPages->GetPage(static_cast<WORD>(n));
                ASSERT_NE(page, nullptr) << what;
                // No record in two working pages.
                if (page->m_nWorkEnd > page->m_nWorkStart) {
                    EXPECT_GE(page->m_nWorkStart, prevEnd) << what << " page " << n;
                    prevEnd = page->m_nWorkEnd;
                }
                const Drawn d = r.Draw(f, n);
                first.push_back(d);
                for (const auto& t : d.texts)
                    EXPECT_EQ(std::get<0>(t).find("$$"), std::string::npos) << what << " page " << n;
                // The unfiltered case is exempt; under a filter the working height has to equal
                // what the drawing returned.
                if (fi != 0) {
                    EXPECT_EQ(d.result, static_cast<short>(page->m_nWorkHeight))
                        << what << " page " << n << ": the working height is the drawn extent" << Dump(d);
                    EXPECT_LE(d.result, 0) << what << " page " << n;
                    // The comparison is strict because y is the top of the text: with a result of
                    // -1100 a text at -900 is on the page, while one at -1100 would begin exactly
                    // where the page ends.
                    for (const auto& t : d.texts)
                        EXPECT_GT(std::get<2>(t), d.result) << what << " page " << n << " " << std::get<0>(t);
                }
            }
            // The same pages drawn backwards and twice draw the same.
            for (int n = count; n >= 1; --n) {
                // Going from the last page to the first gives each page a different predecessor
                // than in the first pass, so anything carried over from the page before shows up
                // as a difference.
                const Drawn again = r.Draw(f, n);
                EXPECT_EQ(again.result, first[n - 1].result) << what << " page " << n;
                EXPECT_EQ(again.texts, first[n - 1].texts) << what << " page " << n;
                EXPECT_EQ(again.log, first[n - 1].log) << what << " page " << n;
            }
            // Searching after drawing finds the same; every hit is drawn,
            // highlighted, at its y on its page; Find Next moves on.
            for (std::size_t wi = 0; wi < words.size(); ++wi) {
                const auto after = r.FindAll(f, words[wi], false);
                // Has to stop the test on a mismatch, since the loop below indexes before with
                // positions taken from after.
                ASSERT_EQ(after.size(), before[wi].size()) << what << " " << words[wi];
                for (std::size_t k = 0; k < after.size(); ++k) {
                    EXPECT_EQ(after[k].y, before[wi][k].y) << what;
                    EXPECT_EQ(after[k].run, before[wi][k].run) << what;
                }
                for (bool up : {false, true}) {
                    const auto hits = up ? r.FindAll(f, words[wi], true) : after;
                    for (std::size_t k = 0; k < hits.size(); ++k) {
                        const Report16::Hit& h = hits[k];
                        if (k > 0) {
                            if (up)
                                EXPECT_GT(h.y, hits[k - 1].y) << what;
                            else
                                EXPECT_LT(h.y, hits[k - 1].y) << what;
                        }
                        // A hit gives a report y but no page number, so each page is tried with
                        // the hit highlighted until one shows it.
                        bool shown = false;
                        for (int n = 1; n <= count && !shown; ++n) {
                            r.Draw(f, n, h.run, h.pos, static_cast<int>(words[wi].size()));
                            // Turns the report y into a page y. With a page top of -5000, a hit at
                            // -5900 must be highlighted at -900. A block run can be highlighted on
                            // several pages, and this y is what ties the hit to its own page.
                            const int rel = h.y - r.rep.m_pPages->GetPage(static_cast<WORD>(n))->m_nWorkTop;
                            for (const auto& [text, y] : r.highlighted)
                                shown = shown || (y == rel && klr::ToUpper1252(text) == klr::ToUpper1252(words[wi]));
                        }
                        EXPECT_TRUE(shown) << what << " \"" << words[wi] << "\" run " << h.run << " at " << h.y
                                           << (up ? " going up" : "");
                    }
                }
            }
            // Filtering again after drawing lays the pages out the same.
            std::vector<std::tuple<int, int, int, int>> layout;
            // Taken after all the drawing and searching above, so the second Apply is compared
            // with the state that those calls left.
            for (int n = 1; n <= count; ++n) {
                const CPageInfoObj* page = r.rep.m_pPages->GetPage(static_cast<WORD>(n));
                layout.emplace_back(page->m_nWorkStart, page->m_nWorkEnd, page->m_nWorkTop, page->m_nWorkHeight);
            }
            r.Apply(f);
            // The count must agree before pages are compared, because layout has exactly count
            // entries.
            ASSERT_EQ(r.rep.m_pDoc->m_nWorkPageCount, count) << what;
            for (int n = 1; n <= count; ++n) {
                const CPageInfoObj* page = r.rep.m_pPages->GetPage(static_cast<WORD>(n));
                EXPECT_EQ(layout[n - 1],
                          std::make_tuple(page->m_nWorkStart, page->m_nWorkEnd, page->m_nWorkTop,
                                          static_cast<int>(page->m_nWorkHeight)))
                    << what << " page " << n;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Filtered pages on paper: random reports whose stored pages hold rows of up
// to three columns that never overlap, under every filter applied one after
// another on the same report.

constexpr int kPaperPortrait = 16838, kPaperLandscape = 11906, kBottomMargin = 720;
// Paper runs are 2800 wide, spanning 600 to 3400, 8500 to 11300 and 12500 to 15300. The narrowest
// gap is 1200, so two body runs can only collide within one column.
constexpr int kColumnLeft[3] = {600, 8500, 12500};

// The stored rectangle of a run, known by its text.
struct RunBox {
    // The height is positive, top minus bottom, unlike the y values. The recorder gives a text's
    // position but not its size, so width and height come from here.
    int left, right, height;
};

struct PaperReport {
    fixture::Report report;
    // Drawn texts are looked up here by their exact wording, so every key must be unique. Runs
    // with placeholders are left out because their drawn text differs from the stored one.
    std::map<std::string, RunBox> boxes; // body runs and the fixed page-end runs
    // The orientation of the first stored page, which the single working page must take when a
    // filter shows nothing.
    int firstOrientation = 1;
};

// A report of random stored pages of rows: a row's runs stand in distinct
// columns at one top, the next row starts below the row's lowest bottom.
// Blocks, states, levels, extensions and borders are random; the page-end
// block is one to five runs tall so that where it goes counts.
PaperReport RandomPaperReport(std::mt19937& rng)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    PaperReport out;
    fixture::Report& r = out.report;
    r.generation = 2;
    r.levels = {fixture::Level(1, 7, 0, "North"), fixture::Level(1, 8, 0, "South")};
    r.headerBlock = klrtest::Concat({Run("Page $$PAGENUMTOT$", 600, -300, 4000, -500, 90000),
                                     fixture::Border(500, 11000, -800, -800, 0), klrtest::Bytes {255}});
    std::vector<klrtest::Bytes> end = {Run("Blad $$PAGENUM$", 600, -200, 4000, -400, 91000)};
    const int endRuns = pick(5);
    for (int k = 0; k < endRuns; ++k) {
        const std::string text = "end " + std::to_string(k);
        // Runs 300 tall at steps of 400 leave 100 between them. Four of them start at -600, -1000,
        // -1400 and -1800, and the border that may follow lies at -2200, below the last bottom of
        // -2100.
        const int top = -600 - 400 * k;
        end.push_back(Run(text, 600, top, 4000, top - 300, 91001 + k));
        out.boxes[text] = {600, 4000, 300};
    }
    if (pick(2))
        end.push_back(fixture::Border(500, 11000, -600 - 400 * endRuns, -600 - 400 * endRuns, 0));
    end.push_back(klrtest::Bytes {255});
    r.pageEndBlock = klrtest::Concat(end);
    int id = 1;
    const int pages = 1 + pick(5);
    for (int p = 0; p < pages; ++p) {
        fixture::Page page;
        page.orientation = pick(2) ? 1 : 0;
        page.height = page.orientation ? kPaperPortrait : kPaperLandscape;
        if (p == 0)
            out.firstOrientation = page.orientation;
        int top = -1000 - pick(300);
        // The last row keeps clear of the page's end: on a page 11906 high a row starts no lower
        // than -9405, and its tallest run, 699, then ends at -10104.
        while (top > -page.height + 2500) {
            if (pick(8) == 0) {
                const int y2 = top - pick(300);
                page.records.push_back(fixture::Border(500, 11000, top, y2, pick(2) ? 0 : 6,
                                                       static_cast<std::uint8_t>(pick(8)), {7 + pick(2)}));
                // Moving top below the border keeps the next row from starting inside it, unlike
                // in RandomReport.
                top = y2 - 20;
                continue;
            }
            const int columns = 1 + pick(3);
            // Picks a first column that leaves room for the rest: one column may start at 0, 1 or
            // 2, two at 0 or 1, and three only at 0.
            const int first = columns == 3 ? 0 : pick(4 - columns);
            int lowest = top;
            for (int c = first; c < first + columns && c < 3; ++c) {
                // The first column is never skipped, so a row holds at least one run and an id is
                // always used up.
                if (c > first && pick(4) == 0)
                    continue; // a gap in the row
                fixture::RunSpec s;
                s.text = "W" + std::to_string(id);
                s.runId = id++;
                s.left = kColumnLeft[c];
                s.right = s.left + 2800;
                s.top = top;
                s.bottom = top - 100 - pick(600);
                // Only the first run of a row can start a block, so a row is never split between
                // two blocks by its second or third run.
                const int blockStart = c == first && pick(3) != 0 ? 0x08 : 0;
                s.flags = static_cast<std::uint8_t>(pick(8) | blockStart | (pick(20) == 0 ? 0x10 : 0));
                if (pick(4))
                    s.levels = {7 + pick(2)};
                if (pick(2))
                    s.extension = static_cast<std::uint8_t>(pick(32));
                page.records.push_back(fixture::Text(s));
                out.boxes[s.text] = {s.left, s.right, s.top - s.bottom};
                lowest = std::min(lowest, s.bottom);
            }
            // The next row starts 1 to 400 below the deepest run of this one, not below the last
            // one added. Without that, a tall run in one column could reach into the row beneath.
            top = lowest - 1 - pick(400);
        }
        r.pages.push_back(page);
    }
    return out;
}

// Every tech-16 filter: each flag alone, pairs, levels alone and with flags,
// the official report with flags and with a level (its extract), and a
// level no object has (nothing shown).
std::vector<Filter> PaperFilters()
{
    // Starts from the shared list so that index 0 is still the empty filter here.
    std::vector<Filter> out = Filters();
    Filter f;
    f.official = f.notPresented = 1;
    out.push_back(f);
    // Clears the flags and levels of the entry just stored; without it they would leak into the
    // next one.
    f = Filter {};
    f.obs = f.notPresented = 1;
    out.push_back(f);
    f = Filter {};
    f.official = f.noObs = 1;
    f.levels[0] = 7;
    out.push_back(f);
    f = Filter {};
    f.measure = f.infraction = 1;
    out.push_back(f);
    f = Filter {};
    f.regular = f.official = 1;
    out.push_back(f);
    f = Filter {};
    f.levels[0] = 9; // no object has it
    out.push_back(f);
    f = Filter {};
    f.notPresented = 1;
    out.push_back(f);
    return out;
}

// A text drawn on a page with its drawn rectangle (y down from the page top).
struct Ink {
    std::string text;
    // Because y falls going down, top is the larger number and bottom the smaller: a run 300 tall
    // at -600 has bottom -900.
    int left, right, top, bottom;
    bool known; // its stored rectangle is known
};

struct PaperDrawn {
    short result = 0;
    std::vector<Ink> inks;
    // Horizontal positions are not kept, since lines are only checked against the top, the height
    // and the bottom margin of the page.
    std::vector<int> lineYs; // y of every point of the lines drawn
};

PaperDrawn DrawPaper(Report16& r, const PaperReport& pr, const Filter& f, int n, short yTop = 32767,
                     short yBottom = -32768)
{
    CRecordingDC dc;
    PaperDrawn d;
    d.result = r.rep.DrawPage(r.rep.m_pPages->GetPage(static_cast<WORD>(n)), &dc, yTop, yBottom, 0, f.obs, f.noObs,
                              f.notPresented, -1, 0, 0, f.measure, f.infraction, f.regular, f.nonRegular, f.official,
                              f.levels, 1440);
    for (const auto& t : dc.Device().texts) {
        // A known run gets its stored size at the place where it was drawn. Any other text gets no
        // width and a height of 200, which is the stored height of the two placeholder runs in the
        // blocks; it still counts in the page height checks but not in the overlap check.
        const auto box = pr.boxes.find(t.text);
        if (box != pr.boxes.end())
            d.inks.push_back(
                {t.text, t.x, t.x + box->second.right - box->second.left, t.y, t.y - box->second.height, true});
        else
            d.inks.push_back({t.text, t.x, t.x, t.y, t.y - 200, false});
    }
    for (const std::string& line : dc.Log()) {
        // The bracket after "pen" has no space before it, so searching for a space and a bracket
        // finds the points alone. In " (500,-800) (11000,-800)" the number after each comma is
        // read, giving -800 twice.
        if (line.rfind("Polyline", 0) != 0)
            continue;
        // "Polyline pen(...) (x,y) (x,y)...": the points follow the pen.
        for (std::size_t at = line.find(" ("); at != std::string::npos; at = line.find(" (", at + 1))
            d.lineYs.push_back(std::atoi(line.c_str() + line.find(',', at) + 1));
    }
    return d;
}

std::string InkList(const std::vector<Ink>& inks)
{
    std::string out;
    for (const Ink& i : inks)
        out += "\n  " + i.text + " x" + std::to_string(i.left) + " " + std::to_string(i.top) + ".." +
            std::to_string(i.bottom);
    return out;
}

// The texts of d that lie in the band, in a fixed order.
std::vector<std::tuple<std::string, int, int>> InBand(const PaperDrawn& d, int yTop, int yBottom)
{
    // A text belongs to the band when it reaches inside it; touching an edge is not enough. For 0
    // to -2500, a run from -2400 to -2700 counts and one starting at -2500 does not. The sort
    // makes the result independent of drawing order, and the full short range turns this into a
    // plain sorted list.
    std::vector<std::tuple<std::string, int, int>> out;
    for (const Ink& i : d.inks)
        if (i.bottom < yTop && i.top > yBottom)
            out.emplace_back(i.text, i.left, i.top);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Layout16Invariants, FilteredPagesFitTheirPaperAndDrawTheSameInEveryBand)
{
    klrtest::MessageRecorder messages;
    std::mt19937 rng(1622);
    const std::vector<Filter> filters = PaperFilters();
    for (int round = 0; round < 300; ++round) {
        const PaperReport pr = RandomPaperReport(rng);
        const std::string path = fixture::Write(pr.report, "paper16_" + std::to_string(round) + ".klr");
        // One report serves all the filters of a round, where the first test loads anew for each,
        // so leftovers of an earlier filter would be seen here.
        Report16 r;
        r.rep.Load(path);
        ASSERT_TRUE(r.rep.HasBodyWindow());
        // One filter after another on the same report: nothing depends on
        // the filter before.
        std::vector<std::size_t> order(filters.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t fi : order) {
            const Filter& f = filters[fi];
            const std::string what = "round " + std::to_string(round) + " filter " + std::to_string(fi);
            r.Apply(f);
            const int count = r.rep.m_pDoc->m_nWorkPageCount;
            // Holds even for a filter that shows nothing: one empty working page remains.
            ASSERT_GE(count, 1) << what;
            {
                // The same filter on a report just loaded lays out the same.
                Report16 fresh;
                // The reference has seen no other filter and no drawing, whereas r may have been
                // through both many times.
                fresh.rep.Load(path);
                fresh.Apply(f);
                ASSERT_EQ(fresh.rep.m_pDoc->m_nWorkPageCount, count) << what;
                for (int n = 1; n <= count; ++n) {
                    const CPageInfoObj* a = r.rep.m_pPages->GetPage(static_cast<WORD>(n));
                    const CPageInfoObj* b = fresh.rep.m_pPages->GetPage(static_cast<WORD>(n));
                    ASSERT_TRUE(a && b) << what;
                    // A page with nothing on it is as tall as the layout step,
                    // which the page drawing sets.
                    if (a->m_nWorkEnd == a->m_nWorkStart)
                        continue;
                    EXPECT_EQ(std::make_tuple(a->m_nWorkStart, a->m_nWorkEnd, a->m_nWorkTop, a->m_nWorkHeight,
                                              a->m_nWorkOrientation),
                              std::make_tuple(b->m_nWorkStart, b->m_nWorkEnd, b->m_nWorkTop, b->m_nWorkHeight,
                                              b->m_nWorkOrientation))
                        << what << " page " << n << " after another filter";
                }
            }
            const CPageInfoObj* one = r.rep.m_pPages->GetPage(1);
            ASSERT_NE(one, nullptr) << what;
            // An empty range at 0 on the only page is how a selection without records appears.
            if (one->m_nWorkStart == 0 && one->m_nWorkEnd == 0 && count == 1) {
                EXPECT_EQ(one->m_nWorkOrientation, pr.firstOrientation) << what << ": nothing shown";
            }
            std::vector<PaperDrawn> full;
            for (int n = 1; n <= count; ++n) {
                const CPageInfoObj* page = r.rep.m_pPages->GetPage(static_cast<WORD>(n));
                ASSERT_NE(page, nullptr) << what;
                const PaperDrawn d = DrawPaper(r, pr, f, n);
                // Stored before the unfiltered case is skipped, because the redraw check at the
                // end needs an entry for every page under every filter.
                full.push_back(d);
                if (fi == 0)
                    continue;
                const std::string at = what + " page " + std::to_string(n) + InkList(d.inks);
                // Where the selection shows something, every page does.
                if (count > 1) {
                    EXPECT_FALSE(d.inks.empty() && d.lineYs.empty()) << at << ": a page with nothing on it";
                }
                const int paper = page->m_nWorkOrientation == 0 ? kPaperLandscape : kPaperPortrait;
                // Heights are negative, so a page that fits has a result no lower than -11906 or
                // -16838, depending on its working orientation.
                EXPECT_GE(d.result, -paper) << at << ": taller than its paper";
                // Gathers the deepest point of texts and lines alike. It starts at 0, the page
                // top, so a page without ink passes the margin check.
                int lowest = 0;
                for (const Ink& i : d.inks) {
                    EXPECT_LE(i.top, 0) << at << ": " << i.text << " above the page top";
                    EXPECT_GE(i.bottom, d.result) << at << ": " << i.text << " below the page's height";
                    lowest = std::min(lowest, i.bottom);
                }
                for (int y : d.lineYs) {
                    EXPECT_LE(y, 0) << at << ": a line above the page top";
                    EXPECT_GE(y, d.result) << at << ": a line below the page's height";
                    lowest = std::min(lowest, y);
                }
                // Stricter than the height check: on paper 16838 tall, ink may reach -16118 and no
                // lower, even though the page height itself may go down to the paper's edge.
                EXPECT_GE(lowest, -(paper - kBottomMargin)) << at << ": deep in the bottom margin";
                for (std::size_t a = 0; a < d.inks.size(); ++a)
                    for (std::size_t b = a + 1; b < d.inks.size(); ++b) {
                        const Ink& p = d.inks[a];
                        const Ink& q = d.inks[b];
                        if (!p.known || !q.known)
                            continue;
                        // Rectangles overlap only when they cross both sideways and vertically.
                        // The strict comparisons let runs share an edge.
                        const bool overlap =
                            p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top;
                        EXPECT_FALSE(overlap) << at << ": " << p.text << " over " << q.text;
                    }
                // A band draws what the whole page draws in it.
                for (int yTop = 0; yTop > d.result - 2500; yTop -= 1700) {
                    const int yBottom = yTop - 2500;
                    const PaperDrawn band =
                        DrawPaper(r, pr, f, n, static_cast<short>(yTop), static_cast<short>(yBottom));
                    // Both drawings go through the same band test, so a text that the band call
                    // draws outside its edges does not count as a difference.
                    EXPECT_EQ(InBand(band, yTop, yBottom), InBand(d, yTop, yBottom))
                        << at << " band " << yTop << ".." << yBottom << InkList(band.inks);
                }
            }
            // Any drawing order draws the same.
            std::vector<int> pagesOrder(static_cast<std::size_t>(count));
            for (int n = 1; n <= count; ++n)
                pagesOrder[static_cast<std::size_t>(n - 1)] = n;
            std::shuffle(pagesOrder.begin(), pagesOrder.end(), rng);
            for (int n : pagesOrder) {
                const PaperDrawn again = DrawPaper(r, pr, f, n);
                // The reference comes from the pass in page order, before any of the band
                // drawings.
                const PaperDrawn& before = full[static_cast<std::size_t>(n - 1)];
                EXPECT_EQ(again.result, before.result) << what << " page " << n;
                EXPECT_EQ(InBand(again, 32767, -32768), InBand(before, 32767, -32768)) << what << " page " << n;
                EXPECT_EQ(again.lineYs, before.lineYs) << what << " page " << n;
            }
        }
    }
}

// Every occurrence of each word in what the pages draw, by a Find Next
// chain over the whole report (letter case ignored), from its top down and
// from its end up, in reading order: the blocks' runs, the columns and the
// runs held back with them included.
TEST(Layout16Invariants, FindNextVisitsEveryDrawnOccurrenceOnceInReadingOrderBothWays)
{
    klrtest::MessageRecorder messages;
    std::mt19937 rng(1622);
    const std::vector<Filter> filters = Filters();
    const std::vector<std::string> words = {"alpha", "BETA", "blad", "page", "e"};
    for (int round = 0; round < 150; ++round) {
        const fixture::Report report = RandomReport(rng);
        const std::string path = fixture::Write(report, "chain16_" + std::to_string(round) + ".klr");
        for (std::size_t fi = 0; fi < filters.size(); ++fi) {
            const Filter& f = filters[fi];
            SCOPED_TRACE("round " + std::to_string(round) + " filter " + std::to_string(fi));
            // Builds a report that has the filter applied but has drawn nothing, so each call
            // gives a clean starting point for comparison.
            auto fresh = [&] {
                auto r = std::make_unique<Report16>();
                r->rep.Load(path);
                r->Apply(f);
                return r;
            };
            auto r = fresh();
            const int count = r->rep.m_pDoc->m_nWorkPageCount;
            // What each page draws, drawn in order: no text above its page's
            // top, and each page drawn as it is drawn alone.
            std::vector<Drawn> drawn;
            for (int n = 1; n <= count; ++n) {
                drawn.push_back(r->Draw(f, n));
                for (const auto& t : drawn.back().texts) {
                    ASSERT_LE(std::get<2>(t), 0) << "page " << n << ": " << std::get<0>(t);
                }
                if (n > 1) {
                    // The page drawn after its predecessors must match the same page drawn first
                    // on its own report. Page 1 needs no such check, as nothing was drawn before
                    // it.
                    ASSERT_EQ(fresh()->Draw(f, n).texts, drawn.back().texts) << "page " << n;
                }
            }
            for (const std::string& word : words) {
                const std::string upper = klr::ToUpper1252(word);
                // (report y, position) of every occurrence drawn.
                std::vector<std::pair<int, int>> expected;
                for (int n = 1; n <= count; ++n) {
                    const int top = r->rep.m_pPages->GetPage(static_cast<WORD>(n))->m_nWorkTop;
                    for (const auto& t : drawn[static_cast<std::size_t>(n - 1)].texts) {
                        const std::string text = klr::ToUpper1252(std::get<0>(t));
                        // Stepping by one finds overlapping matches too. The position in the
                        // upper-cased text is compared directly with the hit's position, so the
                        // case change must keep every character in its place.
                        for (std::size_t p = text.find(upper); p != std::string::npos; p = text.find(upper, p + 1))
                            expected.push_back({top + std::get<2>(t), static_cast<int>(p)});
                    }
                }
                // Texts are recorded in drawing order, which need not be reading order, so both
                // lists are sorted before they are compared. Duplicates stay in, so an occurrence
                // visited twice fails as surely as one missed.
                std::sort(expected.begin(), expected.end());
                for (bool up : {false, true}) {
                    klr::FindRequest request;
                    request.text = word;
                    request.filter = klr::FilterState::Of16(f.obs, f.noObs, f.notPresented, f.measure, f.infraction,
                                                            f.regular, f.nonRegular, f.official, f.levels);
                    request.bFindUp = up ? 1 : 0;
                    // The resume point carries y, x, run and position, so unlike FindAll this
                    // chain can stop at several matches on one line or within one text.
                    request.resume = up ? klr::FindResume::ReportEnd() : klr::FindResume::ReportTop();
                    std::vector<std::pair<int, int>> hits;
                    // Allows a few more calls than there are occurrences: a chain that never ends
                    // stops here and fails on the extra hits instead of hanging.
                    for (std::size_t k = 0; k <= expected.size() + 5; ++k) {
                        klr::FindResume hit;
                        hit.y = r->rep.FindText(request, &hit.run, &hit.pos, &hit.x);
                        if (hit.y == FIND_NOT_FOUND)
                            break;
                        // Each hit comes after the one before in reading order.
                        const klr::FindResume& last = *request.resume;
                        const auto key = [](const klr::FindResume& h) {
                            // Negating y makes keys grow down the page: -300 becomes 300 and sorts
                            // before -12206. The cast comes first because the smallest int cannot
                            // be negated as an int. Ties on y go to x, then run, then position.
                            return std::make_tuple(-static_cast<long long>(h.y), h.x, h.run, h.pos);
                        };
                        // The comparison is strict, so returning the same place again fails. On
                        // the first pass last is the report's top or end, so those must sort
                        // outside every hit.
                        EXPECT_TRUE(up ? key(hit) < key(last) : key(last) < key(hit)) << word;
                        hits.push_back({hit.y, hit.pos});
                        request.resume = hit;
                    }
                    std::sort(hits.begin(), hits.end());
                    EXPECT_EQ(hits, expected) << "\"" << word << "\"" << (up ? " up" : " down");
                }
            }
            // Expectation failures let the loops run on, so this ends the test after the first
            // filter that fails, with its round and filter in the trace.
            if (HasFailure())
                return;
        }
    }
}

} // namespace
