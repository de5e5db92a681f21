// The bundled sample reports (tools/klrsamples): each loads as a report of
// its generation with what a control report holds (pages of both
// orientations, the tech-16 lead pages and columns, a two-level tree, the
// blocks with their placeholders and picture), and every run is as wide as
// its text measured through the report's own fonts on the platform's
// device context.
#if __has_include("ImageDC.h")
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DC.h"
#include "ImageDC.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "QtGuiEnvironment.h"
#include "RecordingDC.h"
#include "ReportLayout.h"
#include "ReportWriter.h"
#include "SampleReport.h"
#include "TempFile.h"

namespace {

using klrtest::SamplePlace;

struct Loaded {
    explicit Loaded(WORD generation) : sample(klrtest::MakeSampleReport(generation))
    {
        const std::string path = klrtest::TempFilePath("sample-" + sample.file);
        klrtest::WriteFile(path, klrtest::BuildReport(sample.spec));
        switch (generation) {
        case 2:
            rep = std::make_unique<CKlRepObj16>();
            break;
        case 3:
            rep = std::make_unique<CKlRepObj20>();
            break;
        case 4:
            rep = std::make_unique<CKlRepObj35>();
            break;
        default:
            rep = std::make_unique<CKlRepObj>();
        }
        // (Through the base class: each generation's object loads what is
        // its own, tech 20 its operations.)
        rep->Load(path);
    }
    klrtest::SampleReport sample;
    std::unique_ptr<CKlRepObj> rep;
};

// Types of the records of a block, walked by their framing.
std::multiset<int> RecordTypes(const klrtest::Bytes& block)
{
    std::multiset<int> types;
    klr::RecordCursor c(block.data(), static_cast<int>(block.size()));
    klr::RecordHead h;
    while (!c.AtEnd() && c.PeekHead(h) && h.type != 255 && h.length >= 0) {
        types.insert(h.type);
        c.Advance(klr::kRecordHeadSize + h.length);
    }
    return types;
}

bool HasText(const klrtest::SampleReport& s, SamplePlace place, const std::string& part)
{
    for (const auto& r : s.runs)
        if (r.place == place && r.run.text.find(part) != std::string::npos)
            return true;
    return false;
}

class BundledSample : public ::testing::TestWithParam<int> { };

TEST_P(BundledSample, LoadsWithWhatAControlReportHolds)
{
    const WORD generation = static_cast<WORD>(GetParam());
    Loaded l(generation);
    const CKlRepObj& rep = *l.rep;
    ASSERT_TRUE(rep.HasBodyWindow());
    EXPECT_EQ(rep.m_pDoc->m_nGeneration, generation);
    const int pages = rep.m_pDoc->m_nPageCount;
    EXPECT_GE(pages, 3);
    std::vector<int> orientations;
    for (int n = 1; n <= pages; ++n) {
        const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr) << n;
        orientations.push_back(page->m_nOrientation);
    }
    EXPECT_NE(std::count(orientations.begin(), orientations.end(), 1), 0);
    EXPECT_NE(std::count(orientations.begin(), orientations.end(), 0), 0);
    // Two levels of several values each.
    EXPECT_GE(rep.m_pLevels->m_pLevelIds[0].size(), 3u);
    EXPECT_GE(rep.m_pLevels->m_pLevelIds[1].size(), 3u);
    EXPECT_FALSE(rep.m_pDoc->m_strLevelName[1].empty());
    // The page-header block: the built-in picture, the page number, the
    // filter's description; tech 16 also has a page-end block.
    EXPECT_EQ(RecordTypes(l.sample.spec.pageHeaderBlock).count(10), 1u);
    for (const char* field : {"$$PAGENUMTOT$", "$$FILTEROBS$", "$$FILTER1LEVEL", "$$EXTRACT$"})
        EXPECT_TRUE(HasText(l.sample, SamplePlace::HeaderBlock, field)) << field;
    EXPECT_EQ(HasText(l.sample, SamplePlace::HeaderBlock, "$$FILTEROPE$"), generation == 3);
    EXPECT_EQ(rep.m_hPageEndBlock.empty(), generation != 2);
    EXPECT_EQ(rep.m_hHeaderBlock.empty(), false);
    if (generation == 2) {
        // Lead pages in portrait, then landscape pages in three columns.
        EXPECT_EQ(orientations[0], 1);
        EXPECT_EQ(orientations.back(), 0);
        std::set<int> columns;
        for (const auto& r : l.sample.runs)
            if (r.place == SamplePlace::Body && orientations[static_cast<std::size_t>(r.page - 1)] == 0)
                columns.insert(r.run.left > rep.m_pDoc->m_nColumn3Left       ? 3
                                   : r.run.left > rep.m_pDoc->m_nColumn2Left ? 2
                                                                             : 1);
        EXPECT_EQ(columns, (std::set<int> {1, 2, 3}));
    }
    if (generation == 3) {
        EXPECT_EQ(static_cast<CKlRepObj20&>(*l.rep).m_operations.m_pMap->size(), 3u);
    }
}

// Every run is as wide as its text in the font it names, measured on the
// device context with the report's own paper font; each piece of a run with
// TABs is as wide as its tab stop says.
TEST_P(BundledSample, RunsAreAsWideAsTheirText)
{
    Loaded l(static_cast<WORD>(GetParam()));
    QImage image(16, 16, QImage::Format_RGB32);
    CImageDC dc(&image);
    auto width = [&](int fontId, const std::string& text) {
        CFntObj* font = l.rep->m_pFonts->GetFont(static_cast<WORD>(fontId));
        EXPECT_TRUE(font && font->m_pFont) << fontId;
        if (!font || !font->m_pFont)
            return 0;
        CFont* old = dc.SelectObject(font->m_pFont.get());
        const int cx = static_cast<int>(dc.GetTextExtent(text).cx);
        dc.SelectObject(old);
        return cx;
    };
    int plain = 0, fitted = 0;
    for (const auto& r : l.sample.runs) {
        const auto& t = r.run;
        const std::string what = "\"" + t.text + "\"";
        if (t.text.find("$$") != std::string::npos)
            continue; // the placeholder fields set their own widths
        if (t.text.find('\t') == std::string::npos) {
            ++plain;
            const int natural = width(t.fontId, t.text);
            const int box = t.right - t.left;
            EXPECT_LE(std::abs(natural - box) * 10, box) << what << ": text " << natural << ", box " << box;
            fitted += std::abs(natural - box) * 10 <= box;
            continue;
        }
        // Pieces and TAB advances alternate in the tab stops.
        std::vector<std::string> pieces;
        std::size_t from = 0;
        for (std::size_t tab; (tab = t.text.find('\t', from)) != std::string::npos; from = tab + 1)
            pieces.push_back(t.text.substr(from, tab - from));
        pieces.push_back(t.text.substr(from));
        ASSERT_EQ(t.tabs.size(), 2 * pieces.size() - 1) << what;
        int sum = 0;
        for (std::size_t k = 0; k < t.tabs.size(); ++k) {
            sum += t.tabs[k];
            if (k % 2 == 0)
                EXPECT_EQ(t.tabs[k], width(t.fontId, pieces[k / 2])) << what << " piece " << k / 2;
            else
                EXPECT_GT(t.tabs[k], 0) << what;
        }
        EXPECT_EQ(t.right - t.left, sum) << what;
    }
    EXPECT_GT(plain, 100);
    EXPECT_GE(fitted * 100, plain * 95);
}

// Tech 16 under a filter: the rows of a laid-out page stand clear of the
// page-header block, 200 below its lowest run as everywhere a run starts
// anew, in the drawing and in the search (they once started right at the
// bottom of the column heads that end the block, touching them).
TEST(BundledSample16, FilteredRowsStandClearOfThePageHeaderBlock)
{
    Loaded l(2);
    auto& rep = static_cast<CKlRepObj16&>(*l.rep);
    ASSERT_TRUE(rep.HasBodyWindow());
    const int noLevels[6] = {};
    struct Filter {
        const char* name;
        BOOL obs, notPresented, measure, official;
    } filters[] = {
        {"with observation", 1, 0, 0, 0},
        {"not presented", 0, 1, 0, 0},
        {"with measure", 0, 0, 1, 0},
        {"official report", 0, 0, 0, 1},
    };
    for (const Filter& f : filters) {
        rep.ApplyFilter(f.obs, 0, f.notPresented, f.measure, 0, 0, 0, f.official, noLevels);
        int laidOut = 0;
        for (int n = 1; n <= rep.m_pDoc->m_nWorkPageCount; ++n) {
            CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
            ASSERT_NE(page, nullptr);
            if (f.official && page->m_nWorkNumber <= rep.m_nLeadPortraitPages)
                continue; // stored layout, no page-header block
            const std::string where = std::string(f.name) + ", page " + std::to_string(n);
            // The block alone: its runs are drawn where they are stored.
            CRecordingDC block;
            rep.DrawHeaderBlock(&block, 0, page->m_nWorkNumber, f.obs, 0, f.notPresented, -1, 0, 0, noLevels, f.measure,
                                0, 0, 0, f.official);
            int headerBottom = 0;
            for (const auto& t : block.Device().texts)
                for (const auto& r : l.sample.runs)
                    if (r.place == SamplePlace::HeaderBlock && r.run.left == t.x && r.run.top == t.y)
                        headerBottom = std::min<int>(headerBottom, r.run.bottom);
            ASSERT_LT(headerBottom, -2000) << where;
            CRecordingDC dc;
            rep.DrawPage(page, &dc, 32767, -32768, 0, f.obs, 0, f.notPresented, -1, 0, 0, f.measure, 0, 0, 0,
                         f.official, noLevels, 1440);
            const auto& texts = dc.Device().texts;
            const std::size_t k = block.Device().texts.size();
            ASSERT_GT(texts.size(), k) << where;
            ++laidOut;
            int highest = -32768;
            for (std::size_t i = k; i < texts.size(); ++i)
                highest = std::max(highest, texts[i].y);
            EXPECT_EQ(highest, headerBottom - 200) << where << ": \"" << texts[k].text << "\"";
            // The search finds the first row where it is drawn.
            int run = 0, pos = 0;
            EXPECT_EQ(rep.FindText(texts[k].text, page->m_nWorkTop, f.obs, 0, f.notPresented, f.measure, 0, 0, 0,
                                   f.official, noLevels, &run, &pos, 1, 0),
                      page->m_nWorkTop + texts[k].y)
                << where << ": \"" << texts[k].text << "\"";
        }
        EXPECT_GT(laidOut, 0) << f.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, BundledSample, ::testing::Values(1, 2, 3, 4), [](const auto& info) {
    return "tech" + std::string(info.param == 1 ? "10" : info.param == 2 ? "16" : info.param == 3 ? "20" : "35");
});

} // namespace
#endif
