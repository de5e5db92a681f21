// Tech 16 under every filter, over random reports: what the search finds is
// what the page drawing shows, where it shows it; a working page is as tall
// as what its drawing covers; a page draws the same whatever was drawn
// before it; no placeholder is drawn raw. Hits are checked on the recording
// backend by drawing the hit's page with the hit highlighted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

struct Filter {
    BOOL obs = 0, noObs = 0, notPresented = 0, measure = 0, infraction = 0, regular = 0, nonRegular = 0, official = 0;
    int levels[6] = {};
};

// The filters checked: every state flag alone, some pairs, levels alone and
// with states, the official report with and without a level (its extract).
std::vector<Filter> Filters()
{
    std::vector<Filter> out(1); // no filter
    for (int k = 0; k < 8; ++k) {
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
    level.obs = 1;
    out.push_back(level);
    Filter extract;
    extract.official = 1;
    extract.levels[0] = 8;
    out.push_back(extract);
    return out;
}

struct Drawn {
    short result = 0;
    std::vector<std::tuple<std::string, int, int>> texts; // text, x, y
    std::vector<std::string> log;
};

std::string Dump(const Drawn& d)
{
    std::string out;
    for (const auto& t : d.texts)
        out += "\n  " + std::get<0>(t) + " @" + std::to_string(std::get<2>(t));
    return out;
}

class Report16 {
public:
    CKlRepObj16 rep;

    void Apply(const Filter& f)
    {
        rep.ApplyFilter(f.obs, f.noObs, f.notPresented, f.measure, f.infraction, f.regular, f.nonRegular, f.official,
                        f.levels);
    }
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
        highlighted.clear();
        for (const auto& t : dc.Device().texts)
            if (t.bkColor == GetSysColor(COLOR_HIGHLIGHT))
                highlighted.push_back({t.text, t.y});
        return d;
    }
    struct Hit {
        int y, run, pos;
    };
    std::vector<Hit> FindAll(const Filter& f, const std::string& text, bool up)
    {
        std::vector<Hit> hits;
        int y = up ? rep.m_pDoc->m_nWorkTotalHeight - 1 : 0;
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
    std::vector<std::pair<std::string, int>> highlighted;
};

// A report of random tech-16 pages: runs in one to three columns, blocks,
// states, levels and extensions, borders and pictures; both blocks hold
// placeholders and the page-header block an action-frame run.
fixture::Report RandomReport(std::mt19937& rng)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    fixture::Report r;
    r.generation = 2;
    r.levels = {fixture::Level(1, 7, 0, "North"), fixture::Level(1, 8, 0, "South")};
    r.headerBlock = klrtest::Concat({Run("Page $$PAGENUMTOT$", 600, -300, 4000, -500, 90000),
                                     Run("Hidden frame", 6000, -300, 9000, -500, 90001, 0x10),
                                     Run("$$FILTEROBS$", 600, -550, 9000, -750, 90002),
                                     fixture::Border(500, 11000, -800, -800, 0), klrtest::Bytes {255}});
    std::vector<klrtest::Bytes> end = {Run("Blad $$PAGENUM$", 600, -200, 4000, -400, 91000)};
    if (pick(2))
        end.push_back(fixture::Border(500, 11000, -450, -450, 0));
    if (pick(2))
        end.push_back(fixture::Frame(600, 500, 1000, 300));
    end.push_back(Run("end alpha", 600, -900, 4000, -1100, 91001));
    end.push_back(klrtest::Bytes {255});
    r.pageEndBlock = klrtest::Concat(end);
    const char* words[] = {"alpha", "beta", "gamma"};
    int id = 1;
    const int pages = 1 + pick(4);
    for (int p = 0; p < pages; ++p) {
        fixture::Page page;
        page.orientation = pick(3) == 0 ? 1 : 0;
        page.height = page.orientation ? 16838 : 11906;
        int top = -1000 - pick(300);
        const int runs = 1 + pick(30);
        for (int k = 0; k < runs && top > -page.height + 2000; ++k) {
            if (pick(9) == 0) {
                page.records.push_back(fixture::Border(500, 11000, top + 20, top - pick(400), pick(2) ? 0 : 6,
                                                       static_cast<std::uint8_t>(pick(8)), {7 + pick(2)}));
                continue;
            }
            if (pick(12) == 0)
                page.records.push_back(fixture::Frame(600, -top, 800, 400));
            fixture::RunSpec s;
            s.text = std::string(words[pick(3)]) + " " + std::to_string(id);
            s.runId = id++;
            const int column = pick(4) == 0 ? 2 : pick(3) == 0 ? 1 : 0;
            s.left = column == 0 ? 600 : column == 1 ? 8500 : 12500;
            s.right = s.left + 3000;
            s.top = top;
            s.bottom = top - 100 - pick(700);
            s.flags = static_cast<std::uint8_t>(pick(8) | (pick(3) == 0 ? 0x08 : 0) | (pick(15) == 0 ? 0x10 : 0));
            if (pick(4))
                s.levels = {7 + pick(2)};
            if (pick(2))
                s.extension = static_cast<std::uint8_t>(pick(256) & 0x9F);
            page.records.push_back(fixture::Text(s));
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
    const std::vector<std::string> words = {"alpha", "BETA", "blad", "page", "hidden", "observation", "e"};
    for (int round = 0; round < 40; ++round) {
        const fixture::Report report = RandomReport(rng);
        const std::string path = fixture::Write(report, "layout16_" + std::to_string(round) + ".klr");
        for (std::size_t fi = 0; fi < filters.size(); ++fi) {
            const Filter& f = filters[fi];
            const std::string what = "round " + std::to_string(round) + " filter " + std::to_string(fi);
            Report16 r;
            r.rep.Load(path);
            ASSERT_TRUE(r.rep.HasBodyWindow()) << what;
            r.Apply(f);
            const int count = r.rep.m_pDoc->m_nWorkPageCount;
            // Hits before any page is drawn.
            std::vector<std::vector<Report16::Hit>> before;
            for (const auto& w : words)
                before.push_back(r.FindAll(f, w, false));

            std::vector<Drawn> first;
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
                if (fi != 0) {
                    EXPECT_EQ(d.result, static_cast<short>(page->m_nWorkHeight))
                        << what << " page " << n << ": the working height is the drawn extent" << Dump(d);
                    EXPECT_LE(d.result, 0) << what << " page " << n;
                    for (const auto& t : d.texts)
                        EXPECT_GT(std::get<2>(t), d.result) << what << " page " << n << " " << std::get<0>(t);
                }
            }
            // The same pages drawn backwards and twice draw the same.
            for (int n = count; n >= 1; --n) {
                const Drawn again = r.Draw(f, n);
                EXPECT_EQ(again.result, first[n - 1].result) << what << " page " << n;
                EXPECT_EQ(again.texts, first[n - 1].texts) << what << " page " << n;
                EXPECT_EQ(again.log, first[n - 1].log) << what << " page " << n;
            }
            // Searching after drawing finds the same; every hit is drawn,
            // highlighted, at its y on its page; Find Next moves on.
            for (std::size_t wi = 0; wi < words.size(); ++wi) {
                const auto after = r.FindAll(f, words[wi], false);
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
                        bool shown = false;
                        for (int n = 1; n <= count && !shown; ++n) {
                            r.Draw(f, n, h.run, h.pos, static_cast<int>(words[wi].size()));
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
            for (int n = 1; n <= count; ++n) {
                const CPageInfoObj* page = r.rep.m_pPages->GetPage(static_cast<WORD>(n));
                layout.emplace_back(page->m_nWorkStart, page->m_nWorkEnd, page->m_nWorkTop, page->m_nWorkHeight);
            }
            r.Apply(f);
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
    int judged = 0, aboveTop = 0, dependent = 0;
    for (int round = 0; round < 150; ++round) {
        const fixture::Report report = RandomReport(rng);
        const std::string path = fixture::Write(report, "chain16_" + std::to_string(round) + ".klr");
        for (std::size_t fi = 0; fi < filters.size(); ++fi) {
            const Filter& f = filters[fi];
            SCOPED_TRACE("round " + std::to_string(round) + " filter " + std::to_string(fi));
            auto fresh = [&] {
                auto r = std::make_unique<Report16>();
                r->rep.Load(path);
                r->Apply(f);
                return r;
            };
            auto r = fresh();
            const int count = r->rep.m_pDoc->m_nWorkPageCount;
            // What each page draws, drawn in order; a page drawn otherwise
            // alone, or a text above its page's top, is a layout the chain
            // cannot be judged on.
            std::vector<Drawn> drawn;
            bool skip = false;
            for (int n = 1; n <= count && !skip; ++n) {
                drawn.push_back(r->Draw(f, n));
                for (const auto& t : drawn.back().texts)
                    if (std::get<2>(t) > 0) {
                        ++aboveTop;
                        skip = true;
                    }
                if (!skip && n > 1 && fresh()->Draw(f, n).texts != drawn.back().texts) {
                    ++dependent;
                    skip = true;
                }
            }
            if (skip)
                continue;
            ++judged;
            for (const std::string& word : words) {
                const std::string upper = klr::ToUpper1252(word);
                // (report y, position) of every occurrence drawn.
                std::vector<std::pair<int, int>> expected;
                for (int n = 1; n <= count; ++n) {
                    const int top = r->rep.m_pPages->GetPage(static_cast<WORD>(n))->m_nWorkTop;
                    for (const auto& t : drawn[static_cast<std::size_t>(n - 1)].texts) {
                        const std::string text = klr::ToUpper1252(std::get<0>(t));
                        for (std::size_t p = text.find(upper); p != std::string::npos; p = text.find(upper, p + 1))
                            expected.push_back({top + std::get<2>(t), static_cast<int>(p)});
                    }
                }
                std::sort(expected.begin(), expected.end());
                for (bool up : {false, true}) {
                    klr::FindRequest request;
                    request.text = word;
                    request.filter = klr::FilterState::Of16(f.obs, f.noObs, f.notPresented, f.measure, f.infraction,
                                                            f.regular, f.nonRegular, f.official, f.levels);
                    request.bFindUp = up ? 1 : 0;
                    request.resume = up ? klr::FindResume::ReportEnd() : klr::FindResume::ReportTop();
                    std::vector<std::pair<int, int>> hits;
                    for (std::size_t k = 0; k <= expected.size() + 5; ++k) {
                        klr::FindResume hit;
                        hit.y = r->rep.FindText(request, &hit.run, &hit.pos, &hit.x);
                        if (hit.y == FIND_NOT_FOUND)
                            break;
                        // Each hit comes after the one before in reading order.
                        const klr::FindResume& last = *request.resume;
                        const auto key = [](const klr::FindResume& h) {
                            return std::make_tuple(-static_cast<long long>(h.y), h.x, h.run, h.pos);
                        };
                        EXPECT_TRUE(up ? key(hit) < key(last) : key(last) < key(hit)) << word;
                        hits.push_back({hit.y, hit.pos});
                        request.resume = hit;
                    }
                    std::sort(hits.begin(), hits.end());
                    EXPECT_EQ(hits, expected) << "\"" << word << "\"" << (up ? " up" : " down");
                }
            }
            if (HasFailure())
                return;
        }
    }
    std::printf("tech 16 with blocks: %d reports under a filter judged; skipped: %d with a text drawn above its "
                "page's top, %d with a page drawn otherwise after the page before it\n",
                judged, aboveTop, dependent);
}

} // namespace
