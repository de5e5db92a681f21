// The views' find steps over writer-built reports with the generation's
// real text search: where each search starts, the hit remembered, scrolled
// to and drawn highlighted, the miss with Retry and Cancel, both
// directions, letter case, long reports and a view not drawn yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <tuple>

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "LevelTreeFixture.h"
#include "MessageBox.h"
#include "RecordingDC.h"
#include "ViewFind.h"

namespace {

// The find state of a document.
using Doc = klr::FindState;

// A view's scrolling in device pixels: positions 0 .. range - client height.
struct View {
    int range = 0; // Ht
    int client = 0; // h
    double scale = 0;
    int pos = 0;
    int redraws = 0;
    std::vector<int> scrolls;

    int Limit() const { return std::max(0, range - client); }
    void ScrollTo(int y)
    {
        scrolls.push_back(y);
        pos = std::clamp(y, 0, Limit());
    }
    klr::FindGeometry Geometry() const
    {
        klr::FindGeometry g;
        g.nScrollY = pos;
        g.nDeviceScrollY = pos;
        g.nScrollHeight = range;
        g.nScrollLimit = Limit();
        g.nClientHeight = client;
        g.dScale = scale;
        return g;
    }
};

// Message boxes answered from a script; the texts and types are kept.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(std::deque<int> answers) : m_answers(std::move(answers))
    {
        m_previous = SetMessageBoxHook([this](const std::string& text, unsigned type) -> int {
            texts.push_back(text);
            types.push_back(type);
            if (m_answers.empty())
                return IDCANCEL;
            const int a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
    }
    ~ScriptedBoxes() { SetMessageBoxHook(m_previous); }
    std::vector<std::string> texts;
    std::vector<unsigned> types;

private:
    std::deque<int> m_answers;
    MessageBoxHook m_previous;
};

constexpr int kPage = 16838;
const int kNoLevels[6] = {};

// Three pages; "Needle" on each at a different height, "needle" once more
// on page 2 in lower case.
fixture::Report NeedleReport(int pages = 3)
{
    fixture::Report r;
    for (int p = 0; p < pages; ++p) {
        fixture::Page page;
        page.records.push_back(fixture::Run("Page " + std::to_string(p + 1), 600, -600, 4000, -800, 100 + p));
        if (p == 0 || p == 1 || p == pages - 1)
            page.records.push_back(
                fixture::Run("a Needle here", 600, -2000 - 1000 * p, 6000, -2200 - 1000 * p, 10 + p));
        if (p == 1)
            page.records.push_back(fixture::Run("small needle", 600, -9000, 6000, -9200, 50));
        r.pages.push_back(page);
    }
    return r;
}

class ViewFindTest : public ::testing::Test {
protected:
    void Load(const fixture::Report& r, const std::string& name)
    {
        klrtest::LoadReport(m_rep, r, name);
        ASSERT_TRUE(m_rep.m_pDoc);
        const int height = -m_rep.m_pDoc->m_nWorkTotalHeight;
        m_view.scale = 96.0 / 1440.0;
        m_view.range = static_cast<int>(height * m_view.scale) + 50;
        m_view.client = 500;
        // Letter case counts unless a test says otherwise, so that the
        // lower-case "needle" stays out of the way.
        m_doc.m_bMatchCase = 1;
    }
    klr::FindSearch Search()
    {
        return [this](const klr::FindRequest& request, klr::FindFound& found) {
            starts.push_back(request.yStart);
            return m_rep.FindText(request, &found.run, &found.pos, &found.x);
        };
    }
    int Find(const std::string& text, const klr::FindVariant& v = klr::kFindTech10, bool findNext = false)
    {
        return klr::FindInView(
            m_doc, text, m_view.Geometry(), v, Search(), [this](int y) { m_view.ScrollTo(y); },
            [this] { ++m_view.redraws; }, findNext);
    }
    int FindNext(const std::string& text) { return Find(text, klr::kFindTech10, true); }

    CKlRepObj m_rep;
    Doc m_doc;
    View m_view;
    std::vector<int> starts;
};

TEST_F(ViewFindTest, DownwardHitsFollowEachOtherAndEachIsScrolledToTheTop)
{
    Load(NeedleReport(), "find_down.KLR");
    ScriptedBoxes boxes({});
    EXPECT_EQ(Find("Needle"), -2000);
    EXPECT_EQ(starts.back(), 0);
    EXPECT_EQ(m_doc.m_strFind, "Needle");
    EXPECT_EQ(m_doc.m_nFindY, -2000);
    EXPECT_EQ(m_doc.m_nFoundRun, 10);
    EXPECT_EQ(m_doc.m_nFoundPos, 2);
    EXPECT_EQ(m_doc.m_nFindScrollY, static_cast<int>(2000 * m_view.scale));
    EXPECT_EQ(m_view.pos, m_doc.m_nFindScrollY);
    EXPECT_EQ(m_view.redraws, 1);

    // The view still shows the hit at its top: the next search starts there.
    EXPECT_EQ(Find("Needle"), -kPage - 3000);
    EXPECT_EQ(starts.back(), -2000);
    EXPECT_EQ(m_doc.m_nFoundRun, 11);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ViewFindTest, AHitNearTheEndStartsTheNextSearchAtItAndAMissOffersRetry)
{
    Load(NeedleReport(), "find_end.KLR");
    m_view.client = 1000;
    Find("Needle");
    Find("Needle");
    // The last one lies less than a window above the end: the view stops
    // at the end of its range, short of the hit.
    EXPECT_EQ(Find("Needle"), -2 * kPage - 4000);
    EXPECT_LT(m_view.pos, m_doc.m_nFindScrollY);
    EXPECT_EQ(m_view.pos, m_view.Limit());

    {
        ScriptedBoxes boxes({IDRETRY});
        // Start rule: still the hit, not the window's top; Retry from the top.
        EXPECT_EQ(Find("Needle"), -2000);
        ASSERT_EQ(boxes.texts, (std::vector<std::string> {"Text not found\n"}));
        EXPECT_EQ(boxes.types[0], unsigned(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(starts[starts.size() - 2], -2 * kPage - 4000);
        EXPECT_EQ(starts.back(), 0);
        EXPECT_EQ(m_doc.m_nFoundRun, 10);
    }
}

TEST_F(ViewFindTest, CancelAfterAMissClearsTheHitButKeepsTextAndY)
{
    Load(NeedleReport(), "find_cancel.KLR");
    Find("Needle");
    ScriptedBoxes boxes({IDRETRY, IDRETRY, IDCANCEL});
    const int redraws = m_view.redraws;
    EXPECT_EQ(Find("absent"), FIND_NOT_FOUND);
    EXPECT_EQ(boxes.texts.size(), 3u); // Retry any number of times
    EXPECT_EQ(m_doc.m_nFoundRun, -1);
    EXPECT_EQ(m_doc.m_nFoundPos, 0);
    EXPECT_EQ(m_doc.m_strFind, "Needle");
    EXPECT_EQ(m_doc.m_nFindY, -2000);
    EXPECT_EQ(m_view.redraws, redraws);

    // Find next repeats the last text found.
    klr::OnEditFindNext(m_doc, [this](const std::string& t) { return Find(t); });
    EXPECT_EQ(m_doc.m_nFoundRun, 11);
}

TEST_F(ViewFindTest, UpwardFromTheTopWrapsToTheLastOccurrence)
{
    Load(NeedleReport(), "find_up.KLR");
    m_doc.m_bFindUp = 1;
    ScriptedBoxes boxes({IDRETRY});
    EXPECT_EQ(Find("Needle"), -2 * kPage - 4000);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(starts.front(), 0);
    EXPECT_EQ(starts.back(), -static_cast<int>(m_view.range / m_view.scale));
    EXPECT_EQ(m_doc.m_nFoundRun, 12);
    // On upward from where the view now stands.
    m_view.pos = m_doc.m_nFindScrollY; // as if the range allowed it
    EXPECT_EQ(Find("Needle"), -kPage - 3000);
    EXPECT_EQ(starts.back(), -2 * kPage - 4000);
}

TEST_F(ViewFindTest, AfterTheReaderScrollsTheSearchStartsAtTheWindowTop)
{
    Load(NeedleReport(), "find_scrolled.KLR");
    Find("Needle");
    m_view.pos = static_cast<int>((kPage + 5000) * m_view.scale);
    const int top = static_cast<int>(-m_view.pos / m_view.scale);
    EXPECT_EQ(Find("Needle"), -2 * kPage - 4000);
    EXPECT_EQ(starts.back(), top);
}

TEST_F(ViewFindTest, LetterCaseIsRespectedOnlyWhenAsked)
{
    Load(NeedleReport(), "find_case.KLR");
    m_view.pos = static_cast<int>(8000 * m_view.scale) + static_cast<int>(kPage * m_view.scale);
    ScriptedBoxes boxes({IDRETRY});
    EXPECT_EQ(Find("needle"), -kPage - 9000);
    ASSERT_TRUE(boxes.texts.empty());
    // Quick find: downward and letter case ignored, kept for Find next.
    m_doc.m_bFindUp = 1;
    m_view.pos = 0;
    klr::OnQuickFind(m_doc, "NEEDLE", [this](const std::string& t) { return Find(t); });
    EXPECT_EQ(m_doc.m_bMatchCase, 0);
    EXPECT_EQ(m_doc.m_bFindUp, 0);
    EXPECT_EQ(m_doc.m_nFindY, -2000);
    klr::OnEditFindNext(m_doc, [this](const std::string& t) { return Find(t); });
    EXPECT_EQ(m_doc.m_nFindY, -kPage - 3000);
    EXPECT_EQ(m_doc.m_strFind, "NEEDLE");
}

TEST_F(ViewFindTest, AnEmptyTextSearchesNothing)
{
    Load(NeedleReport(), "find_empty.KLR");
    ScriptedBoxes boxes({});
    EXPECT_EQ(Find(""), 0);
    klr::OnEditFindNext(m_doc, [this](const std::string& t) { return Find(t); });
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(m_doc.m_nFoundRun, -1);
}

TEST_F(ViewFindTest, AViewNotDrawnYetOnlyRemembersTheHit)
{
    Load(NeedleReport(), "find_undrawn.KLR");
    m_view.scale = 0;
    m_doc.m_nFindScrollY = 7;
    EXPECT_EQ(Find("Needle"), -2000);
    EXPECT_EQ(starts.back(), 0);
    EXPECT_EQ(m_doc.m_nFindY, -2000);
    EXPECT_EQ(m_doc.m_nFindScrollY, 7);
    EXPECT_TRUE(m_view.scrolls.empty());
    EXPECT_EQ(m_view.redraws, 0);
    // Upward Retry before the first drawing starts below the report's end.
    m_doc.m_bFindUp = 1;
    klr::FindGeometry g = m_view.Geometry();
    g.nReportBottom = m_rep.m_pDoc->m_nWorkTotalHeight;
    ScriptedBoxes boxes({IDRETRY});
    m_doc.m_nFindScrollY = 1; // not the window's top
    EXPECT_EQ(klr::FindInView(m_doc, "Needle", g, klr::kFindTech10, Search(), nullptr, nullptr), -2 * kPage - 4000);
    EXPECT_EQ(starts.back(), m_rep.m_pDoc->m_nWorkTotalHeight);
}

TEST_F(ViewFindTest, InAReportThatFitsTheWindowFindNextMovesOnInEveryGeneration)
{
    struct Case {
        const char* name;
        klr::FindVariant variant;
        bool scrolls;
    } cases[] = {{"tech 10", klr::kFindTech10, true},
                 {"tech 16", klr::kFindTech16, false},
                 {"tech 20", klr::kFindTech20, true},
                 {"tech 35", klr::kFindTech35, true}};
    for (const Case& c : cases) {
        Load(NeedleReport(), std::string("find_fits_") + c.name + ".KLR");
        m_doc = Doc {};
        m_doc.m_bMatchCase = 1;
        m_view.client = m_view.range + 100;
        m_view.pos = 0;
        m_view.scrolls.clear();
        EXPECT_EQ(Find("Needle", c.variant), -2000) << c.name;
        EXPECT_EQ(Find("Needle", c.variant), -kPage - 3000) << c.name;
        EXPECT_EQ(Find("Needle", c.variant), -2 * kPage - 4000) << c.name;
        EXPECT_EQ(m_view.pos, 0) << c.name;
        EXPECT_EQ(m_view.scrolls.empty(), !c.scrolls) << c.name;
        ScriptedBoxes boxes({IDCANCEL});
        EXPECT_EQ(Find("Needle", c.variant), FIND_NOT_FOUND) << c.name;
        EXPECT_EQ(boxes.texts, (std::vector<std::string> {c.variant.pszNotFound})) << c.name;
    }
}

TEST_F(ViewFindTest, LongReportsScrollToTheHitsPixel)
{
    // Far past 32767 pixels a hit is scrolled to its own pixel row, and the
    // window top is read back the same way.
    fixture::Report r = NeedleReport(10);
    Load(r, "find_long.KLR");
    m_view.scale = 0.2;
    m_view.range = static_cast<int>(10 * kPage * m_view.scale) + 50;
    ASSERT_GT(m_view.range, 32767);
    Find("Needle");
    Find("Needle");
    const int expectedScroll = static_cast<int>((kPage + 3000) * 0.2);
    EXPECT_EQ(m_doc.m_nFindScrollY, expectedScroll);
    EXPECT_EQ(m_view.pos, expectedScroll);
    EXPECT_EQ(Find("Needle"), -9 * kPage - 11000);
    EXPECT_EQ(starts.back(), -kPage - 3000);
    EXPECT_EQ(m_view.pos, static_cast<int>((9 * kPage + 11000) * 0.2));
    // Scrolled elsewhere: the window's top.
    m_view.pos = 30000;
    Find("Needle");
    EXPECT_EQ(starts.back(), static_cast<int>(-30000 / 0.2));
}

TEST_F(ViewFindTest, FindNextGoesOnInTheSameRunAndToTheValueBesideItsLabel)
{
    // The value is stored before its label; the run below holds the text
    // twice.
    fixture::Report r;
    fixture::Page page;
    page.records = {fixture::Run("Needle 12", 6000, -2000, 8000, -2200, 2),
                    fixture::Run("Needle count", 600, -2000, 3000, -2200, 1),
                    fixture::Run("a Needle, a Needle", 600, -3000, 5000, -3200, 3)};
    r.pages = {page, page};
    Load(r, "find_next_line.KLR");
    m_view.client = m_view.range + 100; // the whole report in the window
    ScriptedBoxes boxes({IDRETRY});
    auto hit = [this] { return std::make_tuple(m_doc.m_nFindY, m_doc.m_nFoundRun, m_doc.m_nFoundPos); };
    // A new search from the top reads the first line from its left: the
    // label, though its value is stored first.
    Find("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-2000, 1, 0));
    // Find next from there reads on: the value beside it, then the next
    // line, both of its hits.
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-2000, 2, 0));
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-3000, 3, 2));
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-3000, 3, 12));
    EXPECT_EQ(m_doc.m_nFoundX, 600);
    // Page 2: the label, then its value.
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-kPage - 2000, 1, 0));
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-kPage - 2000, 2, 0));
    FindNext("Needle");
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-kPage - 3000, 3, 12));
    EXPECT_TRUE(boxes.texts.empty());
    // Past the last one: Retry starts over at the report's top, in reading
    // order, with the label.
    FindNext("Needle");
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(hit(), std::make_tuple(-2000, 1, 0));
    // Upward the same way back.
    m_doc.m_bFindUp = 1;
    FindNext("Needle");
    EXPECT_EQ(boxes.texts.size(), 2u); // Cancel: nothing above the label
    EXPECT_EQ(m_doc.m_nFoundRun, -1);
    m_doc.m_nFoundRun = 3;
    m_doc.m_nFoundPos = 12;
    m_doc.m_nFoundX = 600;
    m_doc.m_nFindY = -3000;
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-3000, 3, 2));
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-2000, 2, 0));
    FindNext("Needle");
    EXPECT_EQ(hit(), std::make_tuple(-2000, 1, 0));
}

TEST_F(ViewFindTest, InTheLongestReportFindNextScrollsToTheLastPage)
{
    // 65,535 pages: past 2^30 report units the hits keep their own places.
    constexpr int kPages = 65535;
    fixture::Report r;
    r.pages.resize(kPages);
    for (int p = 0; p < kPages; ++p)
        r.pages[static_cast<std::size_t>(p)].records = {
            fixture::Run("Page " + std::to_string(p + 1), 600, -600, 4000, -800, 100 + p)};
    for (int p : {0, 1, kPages - 1})
        r.pages[static_cast<std::size_t>(p)].records.push_back(
            fixture::Run("a Needle here", 600, -3000, 6000, -3200, 10 + p));
    Load(r, "find_longest.KLR");
    m_view.range = static_cast<int>(static_cast<long long>(kPages) * kPage * m_view.scale) + 50;
    ScriptedBoxes boxes({});
    Find("Needle");
    FindNext("Needle");
    EXPECT_EQ(FindNext("Needle"), -(kPages - 1) * kPage - 3000);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(m_doc.m_nFoundRun, 10 + kPages - 1);
    EXPECT_EQ(m_view.pos, m_doc.m_nFindScrollY);
    // The window's top stands on the last page, at the hit.
    const int top = klr::ReportYOfScroll(m_view.Geometry(), m_view.pos);
    EXPECT_EQ(m_rep.m_pPages->PageAtPosition(top, m_rep.m_pDoc->m_nWorkPageCount), kPages);
    EXPECT_NEAR(top, m_doc.m_nFindY, 1.0 / m_view.scale + 1);
}

TEST_F(ViewFindTest, TheHitIsDrawnHighlighted)
{
    Load(NeedleReport(), "find_draw.KLR");
    auto draw = [this](int run, int pos, int length) {
        CRecordingDC dc;
        CPageInfoObj* page = m_rep.m_pPages->GetPage(1);
        EXPECT_NE(page, nullptr);
        if (page)
            m_rep.DrawPage(page, &dc, 0, -kPage, 1, 0, 0, 0, 0, run, static_cast<short>(pos),
                           static_cast<short>(length), kNoLevels, 1440);
        return dc.Log();
    };
    const std::vector<std::string> plain = draw(-1, 0, 0);
    Find("Needle");
    const std::vector<std::string> lit =
        draw(m_doc.m_nFoundRun, m_doc.m_nFoundPos, static_cast<int>(m_doc.m_strFind.size()));
    EXPECT_NE(lit, plain);
    bool inverted = false;
    for (const std::string& line : lit)
        if (line.find("\"Needle\"") != std::string::npos || line.find("Needle") != std::string::npos)
            inverted = inverted || std::find(plain.begin(), plain.end(), line) == plain.end();
    EXPECT_TRUE(inverted);
}

} // namespace
