// The bundled sample reports in their views: every filter command of the
// generation's menu and keys, given to the view as the reader gives it,
// changes what the report's pages show, F4 adds the action frames to what a
// state filter shows (and, alone, to the stored pages), and no text is drawn
// over another.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "KlRepObj20.h"
#include "RecordingDC.h"
#include "ReportViewFixture.h"
#include "ReportWriter.h"
#include "SampleReport.h"
#include "TempFile.h"

namespace {

using namespace klrtest;

// What the pages show of the inspected objects: each drawn text of an
// object's run (one with a level path) with the working page it is on.
using Shown = std::vector<std::pair<int, std::string>>;

struct Command {
    const char* name;
    std::vector<UINT> ids; // given in turn to a view with no filter set
    bool pagesOnly = false; // changes where the objects stand, not which
    int room = 0; // the level-2 value the filter dialog chooses, with building 1
};

// The objects' texts, sorted, without their pages.
std::vector<std::string> Texts(const Shown& s)
{
    std::vector<std::string> t;
    for (const auto& [page, text] : s)
        t.push_back(text);
    std::sort(t.begin(), t.end());
    return t;
}

// Ids 32790.. are the "Create section on change" levels.
const std::vector<Command> kCommands10 = {
    {"F7 object without observation", {ID_WITHOUT_OBSERVATION}},
    {"F8 object with observation", {ID_WITH_OBSERVATION}},
    {"F9 object not presented", {ID_NOT_PRESENTED}},
    {"F10 filter on a building", {ID_FILTER_SELECTION}},
    {"F10 filter on a room", {ID_FILTER_SELECTION}, false, 12},
    {"section on a change of level 1", {ID_WITH_OBSERVATION, ID_SECTION_LEVEL1}, true},
};

const std::vector<Command> kCommands16 = {
    {"official report", {ID_OFFICIAL_REPORT}},
    {"regular control", {ID_REGULAR_CONTROL}},
    {"non regular control", {ID_NON_REGULAR_CONTROL}},
    {"F7 object without observation", {ID_WITHOUT_OBSERVATION}},
    {"object with infraction", {ID_WITH_INFRACTION}},
    {"object with measure", {ID_WITH_MEASURE}},
    {"F8 object with observation", {ID_WITH_OBSERVATION}},
    {"F9 object not presented", {ID_NOT_PRESENTED}},
    {"F10 filter on a building", {ID_FILTER_SELECTION}},
    {"F10 filter on a room", {ID_FILTER_SELECTION}, false, 12},
};

const std::vector<Command> kCommands20 = {
    {"F7 object without observation", {ID_WITHOUT_OBSERVATION}},
    {"object with infraction", {ID_WITH_INFRACTION}},
    {"object with measure", {ID_WITH_MEASURE}},
    {"F8 object with observation", {ID_WITH_OBSERVATION}},
    {"F9 object not presented", {ID_NOT_PRESENTED}},
    {"object not applying", {ID_NOT_APPLYING}},
    {"F10 filter on a building", {ID_FILTER_SELECTION}},
    {"F10 filter on a room", {ID_FILTER_SELECTION}, false, 12},
    {"operation", {ID_FILTER_OPERATION_TYPE}},
    {"section on a change of level 1", {ID_WITH_OBSERVATION, ID_SECTION_LEVEL1}, true},
};

class BundledSamples : public ReportViewTest {
protected:
    template <class TDoc, class TView>
    DocView<TDoc, TView> Open(WORD generation)
    {
        const SampleReport sample = MakeSampleReport(generation);
        m_objectTexts.clear();
        for (const SampleRun& r : sample.runs)
            if (!r.run.levels.empty())
                m_objectTexts.push_back(r.run.text);
        std::sort(m_objectTexts.begin(), m_objectTexts.end());
        const std::string path = TempFilePath("bundled-" + sample.file);
        klrtest::WriteFile(path, BuildReport(sample.spec));
        DocView<TDoc, TView> dv;
        dv.doc = std::make_unique<TDoc>(AppServices());
        dv.doc->m_pReport->Load(path);
        dv.view = std::make_unique<TView>(Services(), AppServices());
        dv.doc->AddView(dv.view.get());
        dv.view->resize(900, 700);
        dv.view->OnInitialUpdate();
        return dv;
    }

    // Every page of the working layout drawn on paper under the document's
    // filter.
    // Pairs of texts drawn on top of each other (their boxes overlap), as
    // "page: text / text".
    std::vector<std::string> Piled(CReportDocument& doc) const
    {
        std::vector<std::string> piled;
        Pages(doc, &piled);
        return piled;
    }

    Shown Pages(CReportDocument& doc, std::vector<std::string>* piled = nullptr) const
    {
        Shown shown;
        const CKlRepObj& report = doc.Report();
        for (int n = 1; n <= report.m_pDoc->m_nWorkPageCount; ++n) {
            CPageInfoObj* page = report.m_pPages->GetPage(static_cast<WORD>(n));
            if (!page)
                continue;
            CRecordingDC dc;
            klr::DrawRequest request;
            request.pDC = &dc;
            request.yTop = 0;
            request.yBottom = -32000;
            request.filter = doc.m_filter;
            doc.Operations().DrawPage(page, request);
            const auto& texts = dc.Device().texts;
            for (const auto& t : texts)
                if (std::binary_search(m_objectTexts.begin(), m_objectTexts.end(), t.text))
                    shown.emplace_back(n, t.text);
            for (std::size_t a = 0; piled && a < texts.size(); ++a)
                for (std::size_t b = a + 1; b < texts.size(); ++b) {
                    const RECT &p = texts[a].clip, &q = texts[b].clip;
                    if (std::min(p.right, q.right) - std::max(p.left, q.left) > 10 &&
                        std::min(p.bottom, q.bottom) - std::max(p.top, q.top) > 10)
                        piled->push_back(std::to_string(n) + ": " + texts[a].text + " / " + texts[b].text);
                }
        }
        return shown;
    }

    // The dialogs answer as a reader choosing the first building (and
    // m_room in it), and the first operation type.
    void Answer()
    {
        m_services.filterDialog = [this](const CKlRepObj&, int* pResult) {
            std::fill(pResult, pResult + 6, 0);
            pResult[0] = 1;
            pResult[1] = m_room;
            return IDOK;
        };
        m_services.operationTypeDialog = [](const COperationMap&, WORD* pCode) {
            *pCode = 1;
            return IDOK;
        };
    }

    std::vector<std::string> m_objectTexts;
    int m_room = 0;

    template <class TDoc, class TView>
    void CheckCommands(WORD generation, const std::vector<Command>& commands)
    {
        Answer();
        auto dv = Open<TDoc, TView>(generation);
        const Shown all = Pages(*dv.doc);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(Piled(*dv.doc), std::vector<std::string>()) << "generation " << generation;
        for (const Command& c : commands) {
            dv->m_filter = klr::FilterState();
            dv->ApplyFilter();
            m_room = c.room;
            Shown before = all;
            for (UINT id : c.ids) {
                before = Pages(*dv.doc);
                ASSERT_TRUE(dv.view->OnCommand(id)) << c.name;
            }
            const Shown after = Pages(*dv.doc);
            EXPECT_EQ(Piled(*dv.doc), std::vector<std::string>()) << "generation " << generation << ": " << c.name;
            EXPECT_GT(after.size(), 0u) << "generation " << generation << ": " << c.name << " shows no object";
            if (c.pagesOnly) {
                EXPECT_EQ(Texts(after), Texts(before)) << c.name;
                EXPECT_NE(after, before) << "generation " << generation << ": " << c.name;
            } else {
                EXPECT_NE(Texts(after), Texts(before)) << "generation " << generation << ": " << c.name;
            }
        }
    }

    // F4 with F8 set: the action frames join what F8 shows. F8 then off
    // again, F4 alone: the action frames join the stored pages.
    template <class TDoc, class TView>
    void CheckActionFrames(WORD generation)
    {
        auto dv = Open<TDoc, TView>(generation);
        const Shown stored = Pages(*dv.doc);
        ASSERT_TRUE(dv.view->OnCommand(ID_WITH_OBSERVATION));
        const Shown observed = Pages(*dv.doc);
        ASSERT_TRUE(dv.view->OnCommand(ID_DISPLAY_ACTION_FRAME));
        const Shown framed = Pages(*dv.doc);
        ASSERT_EQ(dv->m_filter.m_bActionFrame, 1);
        EXPECT_EQ(Piled(*dv.doc), std::vector<std::string>()) << "generation " << generation;
        EXPECT_GT(framed.size(), observed.size()) << "generation " << generation;
        const auto before = Texts(observed), after = Texts(framed);
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
            << "generation " << generation << ": F4 hid what F8 showed";

        ASSERT_TRUE(dv.view->OnCommand(ID_WITH_OBSERVATION));
        ASSERT_EQ(dv->m_filter.m_bWithObservation, 0);
        ASSERT_EQ(dv->m_filter.m_bActionFrame, 1);
        const Shown alone = Pages(*dv.doc);
        EXPECT_EQ(Piled(*dv.doc), std::vector<std::string>()) << "generation " << generation << ": F4 alone";
        EXPECT_GT(alone.size(), stored.size()) << "generation " << generation << ": F4 alone shows no action frame";
        const auto all = Texts(stored), withFrames = Texts(alone);
        EXPECT_TRUE(std::includes(withFrames.begin(), withFrames.end(), all.begin(), all.end()))
            << "generation " << generation << ": F4 alone hid what the stored pages show";
    }
};

TEST_F(BundledSamples, EveryFilterCommandOfTech10ChangesWhatIsShown)
{
    CheckCommands<CDornickDoc, CDornickView>(1, kCommands10);
    CheckActionFrames<CDornickDoc, CDornickView>(1);
}

TEST_F(BundledSamples, EveryFilterCommandOfTech16ChangesWhatIsShown)
{
    CheckCommands<CDornickDoc16, CDornickView16>(2, kCommands16);
}

TEST_F(BundledSamples, EveryFilterCommandOfTech20ChangesWhatIsShown)
{
    CheckCommands<CDornickDoc20, CDornickView20>(3, kCommands20);
    CheckActionFrames<CDornickDoc20, CDornickView20>(3);
}

TEST_F(BundledSamples, EveryFilterKeyOfTech35ChangesWhatIsShown)
{
    CheckCommands<CDornickDoc35, CDornickView35>(4, kCommands10);
    CheckActionFrames<CDornickDoc35, CDornickView35>(4);
}

// Each operation type of the tech-20 sample narrows it to other objects.
TEST_F(BundledSamples, EachOperationTypeOfTech20ShowsItsOwnObjects)
{
    auto dv = Open<CDornickDoc20, CDornickView20>(3);
    std::vector<Shown> shown;
    ASSERT_TRUE(dv->m_pReport->m_operations.m_pMap);
    for (const auto& [code, op] : *dv->m_pReport->m_operations.m_pMap) {
        (void)op;
        m_services.operationTypeDialog = [code = code](const COperationMap&, WORD* pCode) {
            *pCode = code;
            return IDOK;
        };
        dv->m_filter = klr::FilterState();
        ASSERT_TRUE(dv.view->OnCommand(ID_FILTER_OPERATION_TYPE));
        ASSERT_EQ(dv->m_filter.m_nOperationType, code);
        shown.push_back(Pages(*dv.doc));
    }
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t a = 0; a < shown.size(); ++a)
        for (std::size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_NE(shown[a], shown[b]) << "operations " << a << " and " << b;
}

} // namespace
