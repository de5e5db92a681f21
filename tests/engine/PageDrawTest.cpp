// Page drawing and text search of tech 10/35, and the page-header and
// page-end block walks, on the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "MessageRecorder.h"
#include "ReportOperations.h"
#include "PageFixture.h"
#include "RecordingDC.h"

namespace {

using fixture::Border;
using fixture::RunSpec;

const int kNoLevels[6] = {};

struct Drawn {
    int x, y;
    bool highlighted;
};

// Where each text was drawn (the first piece of it), by text.
std::vector<std::pair<std::string, Drawn>> Texts(CRecordingDC& dc)
{
    std::vector<std::pair<std::string, Drawn>> out;
    for (const auto& t : dc.Device().texts)
        out.push_back({t.text, Drawn {t.x, t.y, t.opaque}});
    return out;
}

const Drawn* Find(const std::vector<std::pair<std::string, Drawn>>& texts, const std::string& text)
{
    for (const auto& [s, d] : texts)
        if (s == text)
            return &d;
    return nullptr;
}

int CountLog(CRecordingDC& dc, const std::string& part)
{
    return static_cast<int>(std::count_if(dc.Log().begin(), dc.Log().end(),
                                          [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

// Two pages. Page 1: a shown run, a hidden one, a shown one with a border
// under it, a frame picture and an action-frame run; page 2 one run.
fixture::Report TwoPages()
{
    fixture::Report r;
    r.headerBlock = klrtest::Concat({fixture::Run("Page $$PAGENUM$", 600, -300, 3000, -500, 90),
                                     fixture::Run("FRAMED", 600, -500, 3000, -700, 91, 0x10),
                                     Border(500, 11000, -600, -600, 0), klrtest::Bytes {255}});
    r.levels = {fixture::Level(1, 7, 0, "North")};
    fixture::Page p1;
    p1.records = {fixture::Paragraph(),
                  fixture::Run("AAA", 600, -1000, 3000, -1200, 1, 0x02, {7}),
                  fixture::Run("BBB", 600, -1400, 3000, -1600, 2, 0x00, {7}),
                  fixture::Run("CCC", 600, -1800, 3000, -2000, 3, 0x02, {7}),
                  Border(500, 11000, -2000, -2100, 1),
                  fixture::Frame(600, 2500, 1000, 500),
                  fixture::Run("DDD", 600, -3000, 3000, -3200, 4, 0x12, {7})};
    fixture::Page p2;
    p2.records = {fixture::Run("xCCC $$EXTRACT$", 600, -1000, 3000, -1200, 5, 0x02, {7})};
    r.pages = {p1, p2};
    return r;
}

class Draw10 : public ::testing::Test {
protected:
    void SetUp() override { fixture::Load(rep, TwoPages(), "draw10.klr"); }
    short Draw(int page, CRecordingDC& dc, BOOL screen, BOOL obs = 0, const int* levels = kNoLevels, int foundRun = -1,
               short foundPos = 0, short findLength = 0, short yBottom = -32000)
    {
        return rep.DrawPage(rep.m_pPages->GetPage(static_cast<WORD>(page)), &dc, 0, yBottom, screen, obs, 0, 0, 0,
                            foundRun, foundPos, findLength, levels, 1440);
    }
    klrtest::MessageRecorder messages;
    CKlRepObj rep;
};

TEST_F(Draw10, NoFilterDrawsEveryObjectWhereStored)
{
    ASSERT_TRUE(rep.HasBodyWindow());
    CRecordingDC dc;
    EXPECT_EQ(Draw(1, dc, 0), 16838); // the stored height

    const auto t = Texts(dc);
    ASSERT_NE(Find(t, "AAA"), nullptr);
    EXPECT_EQ(Find(t, "AAA")->y, -1000);
    EXPECT_EQ(Find(t, "AAA")->x, 600);
    EXPECT_EQ(Find(t, "BBB")->y, -1400);
    EXPECT_EQ(Find(t, "CCC")->y, -1800);
    EXPECT_EQ(Find(t, "DDD"), nullptr); // action frame
    EXPECT_EQ(Find(t, "Page 1"), nullptr); // no header block without a filter
    EXPECT_EQ(CountLog(dc, "pen(0,2,#000000) (600,-2500) (1600,-2500)"), 1) << "frame picture";
    EXPECT_EQ(CountLog(dc, "(11000,-2100) (500,-2100)"), 1) << "bottom border";
    EXPECT_EQ(CountLog(dc, "pen(2,"), 0) << "no separator on paper";
}

TEST_F(Draw10, BandStopsTheWalkAndScreenDrawsTheSeparator)
{
    CRecordingDC dc;
    // Stop after the first run that reaches below the band.
    Draw(1, dc, 0, 0, kNoLevels, -1, 0, 0, -1100);
    EXPECT_EQ(Texts(dc).size(), 1u);
    // On screen, the page that is not the last gets a dotted line; the last
    // page gets none.
    CRecordingDC screen1, screen2;
    Draw(1, screen1, 1);
    Draw(2, screen2, 1);
    EXPECT_EQ(CountLog(screen1, "pen(2,1,"), 1);
    // Without a filter the line lies 40 under the page's bottom (y upward
    // on screen); at 96 units to the inch that is pixel 16878.
    CRecordingDC unit;
    rep.DrawPage(rep.m_pPages->GetPage(1), &unit, 0, -32000, 1, 0, 0, 0, 0, -1, 0, 0, kNoLevels, 96);
    EXPECT_EQ(CountLog(unit, "(0,16878) (11906,16878)"), 1);
    EXPECT_EQ(CountLog(screen2, "pen(2,"), 0);
    EXPECT_EQ(screen1.GetMapMode(), MM_TEXT) << "mapping set back";
}

TEST_F(Draw10, FilterClosesGapsAndDrawsTheHeaderBlock)
{
    CRecordingDC dc;
    // Layout step -2000, first gap -400: AAA at -2400..-2600; BBB hidden;
    // CCC keeps the hidden run's distance under AAA (-200): -2800..-3000;
    // the border follows 100 below: -3000..-3100, the page's lowest point.
    EXPECT_EQ(Draw(1, dc, 0, 1), -3100);
    const auto t = Texts(dc);
    ASSERT_NE(Find(t, "Page 1"), nullptr);
    EXPECT_EQ(Find(t, "Page 1")->y, -300);
    EXPECT_EQ(Find(t, "FRAMED"), nullptr) << "action-frame run of the header block";
    EXPECT_EQ(Find(t, "AAA")->y, -2400);
    EXPECT_EQ(Find(t, "BBB"), nullptr);
    EXPECT_EQ(Find(t, "CCC")->y, -2800);
    EXPECT_EQ(CountLog(dc, "(11000,-3100) (500,-3100)"), 1);
    EXPECT_EQ(CountLog(dc, "pen(0,2,#000000) (600,-2500) (1600,-2500)"), 0) << "pictures vanish under a filter";
}

TEST_F(Draw10, FindHitIsHighlighted)
{
    CRecordingDC dc;
    Draw(1, dc, 0, 1, kNoLevels, 3, 1, 1);
    int highlighted = 0;
    for (const auto& t : dc.Device().texts)
        if (t.bkColor == GetSysColor(COLOR_HIGHLIGHT) && t.textColor == GetSysColor(COLOR_HIGHLIGHTTEXT)) {
            ++highlighted;
            EXPECT_EQ(t.text, "C");
            EXPECT_EQ(t.y, -2800);
        }
    EXPECT_EQ(highlighted, 1);
}

TEST_F(Draw10, ExtractFirstPageKeepsStoredPlacesAndFillsPlaceholders)
{
    // A level alone on page 1 draws the extract's first page: stored places,
    // no header block, pictures kept.
    const int levels[6] = {7, 0, 0, 0, 0, 0};
    CRecordingDC dc;
    Draw(1, dc, 0, 0, levels);
    const auto t = Texts(dc);
    EXPECT_EQ(Find(t, "AAA")->y, -1000);
    EXPECT_EQ(Find(t, "CCC")->y, -1800);
    EXPECT_EQ(Find(t, "Page 1"), nullptr);
    EXPECT_EQ(CountLog(dc, "pen(0,2,#000000) (600,-2500) (1600,-2500)"), 1);
    // Page 2 is laid out: its placeholder is filled in by the header rule
    // only; its own "$$" is no extract page field.
    CRecordingDC dc2;
    Draw(2, dc2, 0, 0, levels);
    EXPECT_NE(Find(Texts(dc2), "Page 2"), nullptr);
}

TEST_F(Draw10, FindDownUpCaseAndMiss)
{
    int run = -1, pos = -1;
    // Down from the top: page 1's CCC at its stored top.
    EXPECT_EQ(rep.FindText("ccc", 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), -1800);
    EXPECT_EQ(run, 3);
    EXPECT_EQ(pos, 0);
    // Down from that hit: the next one, on page 2 at position 1.
    EXPECT_EQ(rep.FindText("CCC", -1800, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -16838 - 1000);
    EXPECT_EQ(run, 5);
    EXPECT_EQ(pos, 1);
    // Up from below everything: the last hit above.
    EXPECT_EQ(rep.FindText("CCC", -40000, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 1), -17838);
    // Up from page 2's hit: page 1's.
    EXPECT_EQ(rep.FindText("CCC", -17838, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 1), -1800);
    EXPECT_EQ(run, 3);
    // Case matters when asked; action-frame runs and the header block are
    // not searched without a filter; a miss leaves the outputs alone.
    run = pos = 42;
    EXPECT_EQ(rep.FindText("ccc", 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
    EXPECT_EQ(rep.FindText("DDD", 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), FIND_NOT_FOUND);
    EXPECT_EQ(rep.FindText("Page", 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), FIND_NOT_FOUND);
    EXPECT_EQ(run, 42);
    EXPECT_EQ(pos, 42);
}

TEST_F(Draw10, FindUnderAFilterSeesTheDrawnLayout)
{
    int run = -1, pos = -1;
    EXPECT_EQ(rep.FindText("CCC", 0, 1, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -2800);
    EXPECT_EQ(rep.FindText("BBB", 0, 1, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
    // The header block is searched with its page number filled in, and its
    // action-frame runs too.
    EXPECT_EQ(rep.FindText("PAGE 1", 0, 1, 0, 0, 0, kNoLevels, &run, &pos, 0, 0), -300);
    EXPECT_EQ(run, 90);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(rep.FindText("FRAMED", 0, 1, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -500);
    // Page 2's header.
    EXPECT_EQ(rep.FindText("Page 2", -1000, 1, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), -16838 - 300);
}

TEST_F(Draw10, HeaderBlockResultIsTheLastObjectsBottom)
{
    CRecordingDC dc;
    // The block ends with a top-edge border at -600, below the FRAMED run.
    EXPECT_EQ(rep.DrawHeaderBlock(&dc, 0, 4, 0, 0, 0, -1, 0, 0, kNoLevels, 0, 0, 0, 0, 0), -600);
    EXPECT_EQ(Find(Texts(dc), "FRAMED"), nullptr);
    CRecordingDC official;
    rep.DrawHeaderBlock(&official, 0, 4, 0, 0, 0, -1, 0, 0, kNoLevels, 0, 0, 0, 0, 1);
    EXPECT_NE(Find(Texts(official), "FRAMED"), nullptr);
    EXPECT_NE(Find(Texts(official), "Page 4"), nullptr);
}

// Page-end block: every object moves by yStart minus the first stored top.
TEST(PageEndBlock, MovesTheWholeBlockToItsStart)
{
    klrtest::MessageRecorder messages;
    fixture::Report r = TwoPages();
    r.pageEndBlock = klrtest::Concat(
        {fixture::Run("END", 600, -500, 3000, -700, 80), Border(500, 11000, -800, -900, 1), klrtest::Bytes {255}});
    CKlRepObj rep;
    fixture::Load(rep, r, "pageend.klr");
    CRecordingDC dc;
    EXPECT_EQ(rep.DrawPageEndBlock(&dc, 0, -1, 0, 0, -900), -1300);
    ASSERT_EQ(dc.Device().texts.size(), 1u);
    EXPECT_EQ(dc.Device().texts[0].y, -900);
    EXPECT_EQ(CountLog(dc, "(11000,-1300) (500,-1300)"), 1);
    // No block: 0 and nothing drawn.
    CKlRepObj none;
    fixture::Load(none, TwoPages(), "nopageend.klr");
    CRecordingDC dc2;
    EXPECT_EQ(none.DrawPageEndBlock(&dc2, 0, -1, 0, 0, -900), 0);
    EXPECT_TRUE(dc2.Log().empty());
}

// Malformed blocks: the walks end, and every head and payload they read
// lies inside the block.
TEST(MalformedBlocks, WalksEndInsideTheBlock)
{
    klrtest::MessageRecorder messages;
    const klrtest::Bytes run = fixture::Run("RUN", 600, -500, 3000, -700, 1);
    const std::vector<klrtest::Bytes> blocks = {
        klrtest::Concat({run, klrtest::RecordWithLength(9, -5, {1, 2, 3})}), // negative length
        klrtest::Concat({run, klrtest::RecordWithLength(9, 30000, {1, 2, 3})}), // payload past the end
        klrtest::Concat({run, klrtest::Bytes {9, 0}}), // head cut short
        klrtest::RecordWithLength(9, 4, {1, 2, 3, 4}), // refused, walked on
        klrtest::Bytes {},
    };
    for (const auto& block : blocks) {
        fixture::Report r = TwoPages();
        r.headerBlock = block;
        r.pageEndBlock = block;
        CKlRepObj rep;
        fixture::Load(rep, r, "badblock.klr");
        CRecordingDC dc;
        rep.DrawHeaderBlock(&dc, 1, 1, 0, 0, 0, -1, 0, 0, kNoLevels, 0, 0, 0, 0, 0);
        rep.DrawPageEndBlock(&dc, 1, -1, 0, 0, -100);
        int runId = 0, pos = 0;
        const int y = rep.FindInHeaderBlock("RUN", 0, 0, 1, 0, 0, 0, kNoLevels, &runId, &pos, 1, 0);
        EXPECT_TRUE(y == FIND_NOT_FOUND || y == -500);
    }
}

} // namespace

namespace {

// Page ranges that leave the body, a report file gone before the window
// could move, and a layout step of 0: every generation's drawing and search
// end, reading nothing outside the window.
TEST(HostilePages, DrawingAndSearchEndInsideTheBody)
{
    klrtest::MessageRecorder messages;
    fixture::Report r = TwoPages();
    r.layoutStep = 0;
    fixture::Page big;
    for (int i = 0; i < 400; ++i)
        big.records.push_back(
            fixture::Run(std::string(200, 'q'), 600, -1000 - 10 * (i % 50), 3000, -1100, 1000 + i, 0x02, {7}));
    big.records.push_back(fixture::Run("LASTWORD", 600, -1000, 3000, -1200, 2000, 0x02, {7}));
    r.pages.push_back(big);
    r.pages.push_back(big);
    const std::string path = fixture::Write(r, "hostile.klr");
    struct Range {
        int start, end;
    };
    const Range ranges[] = {{-100, 50}, {0, 2147483647}, {-2147483647 - 1, 2147483647}, {90000, 80000}};
    CKlRepObj rep10;
    CKlRepObj16 rep16;
    CKlRepObj20 rep20;
    rep10.Load(path);
    rep16.Load(path);
    rep20.Load(path);
    ASSERT_GT(rep10.BodyWindow().BodyLength(), CKlRepObj::kMaxWindowSize);
    for (CKlRepObj* rep : {&rep10, static_cast<CKlRepObj*>(&rep16), static_cast<CKlRepObj*>(&rep20)}) {
        for (const Range& range : ranges) {
            CPageInfoObj* page = rep->m_pPages->GetPage(1);
            page->m_nWorkStart = range.start;
            page->m_nWorkEnd = range.end;
            page->m_nWorkTop = range.start;
            CRecordingDC dc;
            for (BOOL obs : {0, 1}) {
                rep10.DrawPage(rep10.m_pPages->GetPage(1), &dc, 0, -32000, 1, obs, 0, 0, 0, -1, 0, 0, kNoLevels, 1440);
                rep16.DrawPage(rep16.m_pPages->GetPage(1), &dc, 0, -32000, 1, obs, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0,
                               kNoLevels, 1440);
                rep20.DrawPage(rep20.m_pPages->GetPage(1), &dc, 0, -32000, 1, obs, 0, 0, -1, 0, 0, 0, 0, 0, 0,
                               kNoLevels, 0, 1440);
            }
        }
        CPageInfoObj* page = rep->m_pPages->GetPage(1);
        page->m_nWorkStart = page->m_nStart;
        page->m_nWorkEnd = page->m_nEnd;
        page->m_nWorkTop = page->m_nTop;
    }
    // With a layout step of 0 the header block is drawn once per page.
    CRecordingDC once;
    rep10.DrawPage(rep10.m_pPages->GetPage(1), &once, 0, -32000, 0, 1, 0, 0, 0, -1, 0, 0, kNoLevels, 1440);
    EXPECT_EQ(std::count_if(once.Device().texts.begin(), once.Device().texts.end(),
                            [](const auto& t) { return t.text == "Page 1"; }),
              1);
    // The last page lies beyond the first window; with the file gone the
    // window cannot move there and the walks end.
    int run = 0, pos = 0;
    EXPECT_NE(rep10.FindText("LASTWORD", -16838 * 3, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
    rep10.LoadBodyWindowAt(0);
    rep16.LoadBodyWindowAt(0);
    rep20.LoadBodyWindowAt(0);
    std::remove(path.c_str());
    EXPECT_EQ(rep10.FindText("LASTWORD", -16838 * 3, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0), FIND_NOT_FOUND);
    EXPECT_EQ(rep16.FindText("LASTWORD", -16838 * 3, 0, 0, 0, 0, 0, 0, 0, 0, kNoLevels, &run, &pos, 1, 0),
              FIND_NOT_FOUND);
    EXPECT_EQ(rep20.FindText("LASTWORD", -16838 * 3, 0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, &run, &pos, 1, 0),
              FIND_NOT_FOUND);
    CRecordingDC gone;
    EXPECT_EQ(rep10.DrawPage(rep10.m_pPages->GetPage(4), &gone, 0, -32000, 0, 0, 0, 0, 0, -1, 0, 0, kNoLevels, 1440),
              16838);
    EXPECT_TRUE(std::none_of(gone.Device().texts.begin(), gone.Device().texts.end(),
                             [](const auto& t) { return t.text == "LASTWORD"; }));
}

} // namespace

namespace {

// Tech 35 runs the tech-10 drawing and search unchanged.
TEST(Tech35, DrawsAndFindsAsTech10)
{
    klrtest::MessageRecorder messages;
    fixture::Report r = TwoPages();
    r.generation = 4;
    const std::string path = fixture::Write(r, "tech35.klr");
    CKlRepObj rep10;
    CKlRepObj35 rep35;
    rep10.Load(path);
    rep35.Load(path);
    for (BOOL obs : {0, 1}) {
        CRecordingDC a, b;
        EXPECT_EQ(rep10.DrawPage(rep10.m_pPages->GetPage(1), &a, 0, -32000, 1, obs, 0, 0, 0, 3, 0, 2, kNoLevels, 1440),
                  rep35.DrawPage(rep35.m_pPages->GetPage(1), &b, 0, -32000, 1, obs, 0, 0, 0, 3, 0, 2, kNoLevels, 1440));
        EXPECT_EQ(a.Log(), b.Log());
        EXPECT_FALSE(a.Log().empty());
        int r1 = 0, p1 = 0, r2 = 0, p2 = 0;
        EXPECT_EQ(rep10.FindText("ccc", 0, obs, 0, 0, 0, kNoLevels, &r1, &p1, 0, 0),
                  rep35.FindText("ccc", 0, obs, 0, 0, 0, kNoLevels, &r2, &p2, 0, 0));
        EXPECT_EQ(r1, r2);
    }
}

} // namespace

namespace {

// The body's last records are drawn like any other, in every generation:
// a border and a frame picture standing in the body's last bytes.
TEST(BodyEnd, TheLastRecordsOfTheBodyAreDrawn)
{
    klrtest::MessageRecorder messages;
    for (WORD generation : {1, 2, 3, 4}) {
        SCOPED_TRACE("generation " + std::to_string(generation));
        fixture::Report r;
        r.generation = generation;
        fixture::Page page;
        page.records = {fixture::Run("ROW", 600, -1000, 3000, -1200, 1), Border(500, 11000, -1200, -1300, 1),
                        fixture::Frame(600, 1500, 1000, 500)};
        r.pages = {page};
        std::unique_ptr<CKlRepObj> rep = generation == 2 ? std::make_unique<CKlRepObj16>()
            : generation == 3                            ? std::make_unique<CKlRepObj20>()
            : generation == 4                            ? std::make_unique<CKlRepObj35>()
                                                         : std::make_unique<CKlRepObj>();
        rep->Load(fixture::Write(r, "body_end.klr"));
        ASSERT_TRUE(rep->HasBodyWindow());
        auto operations = klr::MakeReportOperations(*rep);
        CRecordingDC dc;
        klr::DrawRequest request;
        request.pDC = &dc;
        request.bScreen = FALSE;
        request.nUnitsPerInch = 1440;
        operations->DrawPage(rep->m_pPages->GetPage(1), request);
        EXPECT_EQ(CountLog(dc, "(11000,-1300) (500,-1300)"), 1) << "the border";
        EXPECT_EQ(CountLog(dc, "(600,-1500) (1600,-1500)"), 1) << "the frame picture";
    }
}

} // namespace
