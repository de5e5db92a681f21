// The filter commands of the report views: their effect on the document's
// filter state, the refilter (engine layout, top of the report, every view),
// the menu check and enable states, the level items and pop-up, the filter
// and operation-type dialogs, and the commands through the main frame.
#include <QAction>
#include <QMenu>

#include <type_traits>

#include "ReportViewFixture.h"
#include "SplitFrame.h"

namespace {

using namespace klrtest;

// Six zero level ids, the form ApplyFilter is given here when no level is to narrow the report.
const int kNoLevels[6] = {};

// Asks the target for the state of one command, starting from a fresh CCmdUI, and returns what the
// handler left in it. The expectation fails when the target does not handle the id at all, so even
// a test of a disabled item proves that a handler is there.
CCmdUI Update(CCmdTarget& target, UINT id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(target.OnUpdateCommand(&ui)) << id;
    return ui;
}

// Fixture for the command tests. AppServices is made public again because RunCases10 is a free
// function template: it gets the fixture as a pointer and builds a reference document with these
// services, which a protected member would not allow.
class ReportViewCommands : public ReportViewTest {
protected:
    // Paints, then moves down, so that a refilter shows by the jump back.
    static void ScrollDown(CReportScrollView* v)
    {
        Paint(v);
        v->ScrollToPosition(POINT {0, 300});
        // Without this check a scroll that did nothing would let the later tests for position 0
        // pass for no reason. ASSERT_EQ leaves only this helper, not the calling test, but the
        // failure is still recorded.
        ASSERT_EQ(v->GetDeviceScrollPosition().y, 300);
    }

public:
    using ReportViewTest::AppServices;
};

// ---- tech 10 and tech 35

struct State10 {
    // The flags are kept as int, not bool, since the documents can hold other values than 0 and 1
    // and the cases compare the exact value.
    int obs, without, notPresented, action;
    bool operator==(const State10&) const = default;
};

// A template because the tech 10 and tech 35 documents are different classes that share these
// filter members.
template <class TDoc>
State10 Get10(const TDoc& d)
{
    // The values are matched to State10 by position and are all plain numbers, so an exchange of
    // two of them would compile and only show as failing cases.
    return {d.m_filter.m_bWithObservation, d.m_filter.m_bWithoutObservation, d.m_filter.m_bNotPresented,
            d.m_filter.m_bActionFrame};
}

// One press of a command: the flags set by hand before it, the command, and the flags expected
// after it.
struct Case10 {
    State10 before;
    UINT id;
    State10 after;
};

// Switching without-observation or not-presented on clears the other two of the first three flags,
// but the action frame stays: {1, 0, 1, 1} becomes {0, 1, 0, 1}. Switching one off touches nothing
// else. With-observation clears only without-observation when it goes on and leaves not-presented
// alone when it goes off, as {1, 1, 1, 0} to {0, 1, 1, 0} shows. The action frame toggles by
// itself.
const Case10 kCases10[] = {
    {{0, 0, 0, 0}, ID_WITHOUT_OBSERVATION, {0, 1, 0, 0}},  {{1, 0, 1, 1}, ID_WITHOUT_OBSERVATION, {0, 1, 0, 1}},
    {{1, 1, 1, 0}, ID_WITHOUT_OBSERVATION, {1, 0, 1, 0}}, // off: nothing else changes
    {{0, 1, 0, 0}, ID_WITH_OBSERVATION, {1, 0, 0, 0}},     {{1, 1, 1, 0}, ID_WITH_OBSERVATION, {0, 1, 1, 0}},
    {{2, 1, 0, 0}, ID_WITH_OBSERVATION, {1, 0, 0, 0}}, // any value but 1 becomes 1
    {{0, 1, 0, 0}, ID_NOT_PRESENTED, {0, 0, 1, 0}},        {{1, 1, 1, 0}, ID_NOT_PRESENTED, {1, 1, 0, 0}},
    {{0, 0, 0, 0}, ID_DISPLAY_ACTION_FRAME, {0, 0, 0, 1}}, {{1, 0, 0, 1}, ID_DISPLAY_ACTION_FRAME, {1, 0, 0, 0}},
};

// Runs each row on one open document. The arrow on dv reaches the document, dv.view the view, so
// flags are set behind the view's back and only the command itself goes through it.
template <class TDoc, class TView>
void RunCases10(ReportViewCommands* t, DocView<TDoc, TView>& dv, const char* name)
{
    for (const Case10& c : kCases10) {
        // The flags are written directly so that a row does not depend on what the row before it
        // left.
        dv->m_filter.m_bWithObservation = c.before.obs;
        dv->m_filter.m_bWithoutObservation = c.before.without;
        dv->m_filter.m_bNotPresented = c.before.notPresented;
        dv->m_filter.m_bActionFrame = c.before.action;
        // Lays the full report out again, whatever the flags above say. The row before may have
        // narrowed it to something too short to scroll down to 300.
        dv->m_pReport->ApplyFilter(0, 0, 0, 0, kNoLevels, -1);
        t->Paint(dv.view.get());
        dv.view->ScrollToPosition(POINT {0, 300});
        ASSERT_EQ(dv.view->GetDeviceScrollPosition().y, 300);
        ASSERT_TRUE(dv.view->OnCommand(c.id));
        EXPECT_EQ(Get10(*dv.doc), c.after) << name << " command " << c.id;
        EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0) << name;
        // The refilter also drops the height the view had measured; it is 0 here because nothing
        // has painted since the command.
        EXPECT_EQ(dv.view->m_nTotalHeightDev, 0) << name;
        // The engine laid the report out under the new state.
        TDoc ref(t->AppServices());
        // A second document loads the same file and is filtered with the expected flags directly.
        // Equal height and page count show that the command handed the new state on to the engine,
        // not just that it changed the flags.
        ref.m_pReport->Load(dv->m_pReport->m_strPath);
        ref.m_pReport->ApplyFilter(c.after.obs, c.after.without, c.after.notPresented, c.after.action, kNoLevels, -1);
        EXPECT_EQ(dv->m_pReport->m_pDoc->m_nWorkTotalHeight, ref.m_pReport->m_pDoc->m_nWorkTotalHeight) << name;
        EXPECT_EQ(dv->m_pReport->m_pDoc->m_nWorkPageCount, ref.m_pReport->m_pDoc->m_nWorkPageCount) << name;
        // Check marks follow the flags.
        EXPECT_EQ(Update(*dv.view, ID_WITH_OBSERVATION).m_nCheck, c.after.obs != 0);
        // The right side is a bool that compares as 0 or 1, so a set flag must give a mark of
        // exactly 1, even if the flag itself held another value.
        EXPECT_EQ(Update(*dv.view, ID_WITHOUT_OBSERVATION).m_nCheck, c.after.without != 0);
        EXPECT_EQ(Update(*dv.view, ID_NOT_PRESENTED).m_nCheck, c.after.notPresented != 0);
        EXPECT_EQ(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_nCheck, c.after.action != 0);
    }
}

TEST_F(ReportViewCommands, Tech10And35Flags)
{
    // The first argument of PagesReport is the generation code: 1 goes with the tech 10 classes, 2
    // with tech 16, 3 with tech 20 and 4 with tech 35.
    auto d10 = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(4)));
    RunCases10(this, d10, "tech 10");
    auto d35 = Make<CDornickDoc35, CDornickView35>(PagesReport(4, Pages(4)));
    RunCases10(this, d35, "tech 35");
    // The filter really narrows the report.
    d10->m_filter.m_bWithObservation = 0;
    // The last row of kCases10 leaves this flag at 1. With the reset above, this press switches it
    // on instead of off.
    d10.view->OnCommand(ID_WITH_OBSERVATION);
    // Work heights grow downwards as negative numbers, so a value greater than -4 * 16838 = -67352
    // means a shorter report.
    EXPECT_GT(d10->m_pReport->m_pDoc->m_nWorkTotalHeight, -4 * 16838);
}

// In tech 10 the action frame item is enabled only while with-observation is on and not-presented
// is off. Not-presented wins when both are set, as the case {1, 1, false} shows.
TEST_F(ReportViewCommands, Tech10ActionFrameNeedsObservationsShown)
{
    auto dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(2)));
    struct Case {
        int obs, notPresented;
        bool enabled;
    } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {0, 1, false}};
    // Set once, before the loop: the update handler may grey the item, but it must neither clear
    // this flag nor take the mark away.
    dv->m_filter.m_bActionFrame = 1;
    for (const Case& c : cases) {
        dv->m_filter.m_bWithObservation = c.obs;
        dv->m_filter.m_bNotPresented = c.notPresented;
        CCmdUI ui = Update(*dv.view, ID_DISPLAY_ACTION_FRAME);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.obs << c.notPresented;
        EXPECT_EQ(ui.m_nCheck, 1); // the mark and the value stay
    }
}

TEST_F(ReportViewCommands, UpdatesWithoutADocumentDisable)
{
    // These views are built directly, not through Make, so they have no document. Their handlers
    // must cope with that both when updating and when a command arrives.
    CDornickView v10(m_services, AppServices());
    CDornickView16 v16(m_services, AppServices());
    CDornickView20 v20(m_services, AppServices());
    // The casts give the braced list a single element type, which the range-based loop needs to
    // deduce it.
    for (UINT id : {UINT(ID_WITH_OBSERVATION), UINT(ID_FILTER_SELECTION), UINT(ID_EDIT_FIND), UINT(ID_QUICK_FIND),
                    UINT(ID_SECTION_LEVEL1), UINT(ID_CREATE_SECTION_ON_LEVEL_CHANGE)}) {
        EXPECT_FALSE(Update(v10, id).m_bEnabled) << id;
        EXPECT_FALSE(Update(v20, id).m_bEnabled) << id;
    }
    // Tech 16 is asked about an item of its own, since it has no handler for the section-level ids
    // in the list above, and Update would report that as a failure.
    EXPECT_FALSE(Update(v16, ID_OFFICIAL_REPORT).m_bEnabled);
    // The real-size item is always enabled.
    EXPECT_TRUE(Update(v10, ID_VIEW_REAL_SIZE).m_bEnabled);
    // Commands without a document change nothing and do not fail.
    EXPECT_TRUE(v10.OnCommand(ID_WITH_OBSERVATION));
    // True means that the command was handled, even though there was nothing to act on.
    EXPECT_TRUE(v16.OnCommand(ID_OFFICIAL_REPORT));
    EXPECT_TRUE(v20.OnCommand(ID_FILTER_OPERATION_TYPE));
}

TEST_F(ReportViewCommands, NeedDocumentItems)
{
    auto dv = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(2)));
    for (UINT id : {UINT(ID_EDIT_FIND), UINT(ID_EDIT_FIND_NEXT), UINT(ID_FILE_PRINT_TWO_PAGES), UINT(ID_QUICK_FIND)}) {
        CCmdUI ui = Update(*dv.view, id);
        EXPECT_TRUE(ui.m_bEnabled) << id;
        // These handlers only enable the item. A mark set here, even one of 0, would count as a
        // change.
        EXPECT_FALSE(ui.m_bCheckChanged) << id;
    }
}

// ---- the level filter

template <class TDoc, class TView>
void CheckFilterSelection(ReportViewCommands* t, DocView<TDoc, TView>& dv, bool refilterOnCancel)
{
    // The generations differ in one point, which refilterOnCancel carries: whether a cancelled
    // dialog still lays the report out again and so sends the view back to the top.
    int calls = 0;
    const CKlRepObj* seen = nullptr;
    int answer = IDCANCEL;
    t->m_services.filterDialog = [&](const CKlRepObj& report, int* pResult) {
        ++calls;
        seen = &report;
        pResult[0] = 7;
        pResult[1] = 9;
        return answer;
    };
    // Cancel keeps the values.
    t->Paint(dv.view.get());
    dv.view->ScrollToPosition(POINT {0, 300});
    dv.view->OnCommand(ID_FILTER_SELECTION);
    EXPECT_EQ(calls, 1);
    // Compares addresses: the dialog must be shown the document's own report, not a copy.
    EXPECT_EQ(seen, &*dv->m_pReport);
    EXPECT_EQ(dv->m_filter.m_nLevelFilter[0], 0);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, refilterOnCancel ? 0 : 300);
    EXPECT_EQ(Update(*dv.view, ID_FILTER_SELECTION).m_nCheck, 0);
    // OK writes the six ids and refilters.
    answer = IDOK;
    dv.view->ScrollToPosition(POINT {0, 300});
    dv.view->OnCommand(ID_FILTER_SELECTION);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dv->m_filter.m_nLevelFilter[0], 7);
    EXPECT_EQ(dv->m_filter.m_nLevelFilter[1], 9);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0);
    EXPECT_EQ(Update(*dv.view, ID_FILTER_SELECTION).m_nCheck, 1);
    // The next press clears all six without a dialog.
    dv.view->OnCommand(ID_FILTER_SELECTION);
    // Still 2, so the press that cleared the filter did not ask the reader again.
    EXPECT_EQ(calls, 2);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(dv->m_filter.m_nLevelFilter[k], 0);
    // The mark counts values above 0 only; the clearing counts any value.
    dv->m_filter.m_nLevelFilter[3] = -2;
    // With -2 in one place the item looks switched off, yet the next press clears it and opens no
    // dialog.
    EXPECT_EQ(Update(*dv.view, ID_FILTER_SELECTION).m_nCheck, 0);
    dv.view->OnCommand(ID_FILTER_SELECTION);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dv->m_filter.m_nLevelFilter[3], 0);
}

TEST_F(ReportViewCommands, FilterSelectionEveryGeneration)
{
    auto d10 = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(4)));
    CheckFilterSelection(this, d10, true);
    auto d20 = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(4)));
    CheckFilterSelection(this, d20, true);
    auto d35 = Make<CDornickDoc35, CDornickView35>(PagesReport(4, Pages(4)));
    CheckFilterSelection(this, d35, true);
    auto d16 = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(4)), 1100, 600);
    // Tech 16 is the one generation that leaves the view where it was when the dialog is
    // cancelled.
    CheckFilterSelection(this, d16, false);
}

TEST_F(ReportViewCommands, ACancelledFilterDialogKeepsThePlaceAndTheHit)
{
    auto dv = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(4)), 1100, 600);
    ScrollDown(dv.view.get());
    // A refilter in tech 16 sets this to -1, so a 4 that survives shows that none took place.
    dv->m_find.m_nFoundRun = 4;
    m_services.filterDialog = [](const CKlRepObj&, int*) { return IDCANCEL; };
    dv.view->OnCommand(ID_FILTER_SELECTION);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 300);
    EXPECT_EQ(dv->m_find.m_nFoundRun, 4);
}

// ---- section levels

template <class TDoc, class TView>
void CheckSectionLevels(FakeViewServices& services, DocView<TDoc, TView>& dv)
{
    // Without an active filter nothing happens and the items are off.
    ASSERT_TRUE(dv.view->OnCommand(ID_SECTION_LEVEL1 + 1));
    // Level k is chosen by ID_SECTION_LEVEL1 + k, and -1 stands for no sections. The command
    // counts as handled even though it leaves the level at -1.
    EXPECT_EQ(dv->m_filter.m_nSectionLevel, -1);
    CCmdUI item = Update(*dv.view, ID_SECTION_LEVEL1);
    EXPECT_FALSE(item.m_bEnabled);
    EXPECT_EQ(item.m_strText, "");
    EXPECT_FALSE(Update(*dv.view, ID_CREATE_SECTION_ON_LEVEL_CHANGE).m_bEnabled);

    // Any active filter will do; the flag is set directly so that no refilter comes in between.
    dv->m_filter.m_bWithObservation = 1;
    dv.view->OnCommand(ID_SECTION_LEVEL1 + 1);
    EXPECT_EQ(dv->m_filter.m_nSectionLevel, 1);
    item = Update(*dv.view, ID_SECTION_LEVEL1);
    EXPECT_TRUE(item.m_bEnabled);
    EXPECT_EQ(item.m_strText, "Region");
    EXPECT_EQ(item.m_nCheck, 0);
    item = Update(*dv.view, ID_SECTION_LEVEL1 + 1);
    EXPECT_EQ(item.m_strText, "Site");
    EXPECT_EQ(item.m_nCheck, 1);
    // The filter is active here, so it is the missing name alone that disables this item.
    item = Update(*dv.view, ID_SECTION_LEVEL1 + 2); // an unnamed level
    EXPECT_FALSE(item.m_bEnabled);
    EXPECT_EQ(item.m_strText, "");
    CCmdUI button = Update(*dv.view, ID_CREATE_SECTION_ON_LEVEL_CHANGE);
    EXPECT_TRUE(button.m_bEnabled);
    EXPECT_EQ(button.m_nCheck, 1);
    // Choosing the current level again switches sections off.
    dv.view->OnCommand(ID_SECTION_LEVEL1 + 1);
    EXPECT_EQ(dv->m_filter.m_nSectionLevel, -1);
    EXPECT_EQ(Update(*dv.view, ID_CREATE_SECTION_ON_LEVEL_CHANGE).m_nCheck, 0);

    // The pop-up lists the levels up to the last named one and its choice
    // goes to the section-level command.
    dv->m_filter.m_nSectionLevel = 0;
    // The level was set to 0 above so that the pop-up marks the first item and the choice of the
    // second one is a real change. Had it been 1, the same choice would have switched the sections
    // off.
    std::vector<std::pair<std::string, UINT>> items;
    std::vector<bool> checked;
    // Stands in for the pop-up loop: it notes what the menu offers and picks the second item, or
    // nothing when there is none. It refers to locals of this function, so the next run has to
    // install its own before it opens the menu.
    services.trackPopup = [&](QMenu* menu, const QPoint&) -> QAction* {
        items.clear();
        checked.clear();
        for (QAction* a : menu->actions()) {
            // Each action carries its command id as data, which is how a choice is turned into a
            // command.
            items.emplace_back(a->text().toStdString(), a->data().toUInt());
            checked.push_back(a->isChecked());
        }
        return menu->actions().size() > 1 ? menu->actions()[1] : nullptr;
    };
    dv.view->OnCommand(ID_CREATE_SECTION_ON_LEVEL_CHANGE);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (std::pair<std::string, UINT> {"Region", ID_SECTION_LEVEL1}));
    EXPECT_EQ(items[1], (std::pair<std::string, UINT> {"Site", ID_SECTION_LEVEL1 + 1}));
    EXPECT_EQ(checked, (std::vector<bool> {true, false}));
    // The choice of "Site" sent ID_SECTION_LEVEL1 + 1, which moved the level from 0 to 1.
    EXPECT_EQ(dv->m_filter.m_nSectionLevel, 1);
}

TEST_F(ReportViewCommands, SectionLevelsTech10And20)
{
    auto d10 = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(3)));
    CheckSectionLevels(m_services, d10);
    auto d20 = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(3)));
    CheckSectionLevels(m_services, d20);
}

// The pop-up opens even though no filter is active here, and returning no action stands for a
// reader who closes it without choosing.
TEST_F(ReportViewCommands, LevelPopupItems)
{
    std::vector<std::string> texts;
    m_services.trackPopup = [&](QMenu* menu, const QPoint&) -> QAction* {
        texts.clear();
        for (QAction* a : menu->actions())
            texts.push_back(a->text().toStdString());
        return nullptr;
    };
    fixture::Report gap = PagesReport(1, Pages(2));
    gap.levelNames = {"Region", "", "Floor", "", "", ""};
    auto d1 = Make<CDornickDoc, CDornickView>(gap);
    d1.view->OnCommand(ID_CREATE_SECTION_ON_LEVEL_CHANGE);
    // The empty second name keeps its place, so an item's position still equals its level. Only
    // the unnamed levels after "Floor" are left out.
    EXPECT_EQ(texts, (std::vector<std::string> {"Region", "", "Floor"}));
    EXPECT_EQ(d1->m_filter.m_nSectionLevel, -1);

    fixture::Report none = PagesReport(1, Pages(2));
    none.levelNames = {"", "", "", "", "", ""};
    auto d2 = Make<CDornickDoc, CDornickView>(none);
    d2.view->OnCommand(ID_CREATE_SECTION_ON_LEVEL_CHANGE);
    // The first pop-up left three texts here and only the lambda clears them, so an empty list
    // proves that a menu was shown and had no items.
    EXPECT_TRUE(texts.empty());
}

// ---- tech 16

struct State16 {
    // Measure comes before infraction here, while State20 has them the other way round. The rows
    // of the two tables are positional and cannot be copied from one to the other.
    int obs, without, notPresented, measure, infraction, regular, nonRegular, official;
    bool operator==(const State16&) const = default;
};

// Puts the document into a given state without any command, so no refilter runs and no flag
// affects another.
void Set16(CDornickDoc16& d, const State16& s)
{
    d.m_filter.m_bWithObservation = s.obs;
    d.m_filter.m_bWithoutObservation = s.without;
    d.m_filter.m_bNotPresented = s.notPresented;
    d.m_filter.m_bWithMeasure = s.measure;
    d.m_filter.m_bWithInfraction = s.infraction;
    d.m_filter.m_bRegularControl = s.regular;
    d.m_filter.m_bNonRegularControl = s.nonRegular;
    d.m_filter.m_bOfficialReport = s.official;
}

State16 Get16(const CDornickDoc16& d)
{
    return {d.m_filter.m_bWithObservation,   d.m_filter.m_bWithoutObservation, d.m_filter.m_bNotPresented,
            d.m_filter.m_bWithMeasure,       d.m_filter.m_bWithInfraction,     d.m_filter.m_bRegularControl,
            d.m_filter.m_bNonRegularControl, d.m_filter.m_bOfficialReport};
}

TEST_F(ReportViewCommands, Tech16Flags)
{
    // Official report going on clears all the others, and each of the others clears it when going
    // on. Going off, a control leaves it alone: {0, 0, 0, 0, 0, 1, 0, 1} keeps the final 1.
    // Without-observation clears with-observation, not-presented and infraction, but keeps measure
    // and the controls. With-observation, not-presented and infraction clear without-observation
    // when they go on; measure does not.
    struct Case {
        State16 before;
        UINT id;
        State16 after;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 0}, ID_OFFICIAL_REPORT, {0, 0, 0, 0, 0, 0, 0, 1}},
        {{1, 0, 0, 1, 0, 1, 1, 1}, ID_OFFICIAL_REPORT, {1, 0, 0, 1, 0, 0, 0, 0}}, // off: controls cleared too
        {{0, 0, 0, 0, 0, 0, 0, 1}, ID_REGULAR_CONTROL, {0, 0, 0, 0, 0, 1, 0, 0}},
        {{0, 0, 0, 0, 0, 1, 0, 1}, ID_REGULAR_CONTROL, {0, 0, 0, 0, 0, 0, 0, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 1}, ID_NON_REGULAR_CONTROL, {0, 0, 0, 0, 0, 0, 1, 0}},
        {{1, 0, 1, 1, 1, 1, 0, 1}, ID_WITHOUT_OBSERVATION, {0, 1, 0, 1, 0, 1, 0, 0}}, // measure stays
        {{0, 1, 0, 0, 0, 0, 0, 1}, ID_WITH_INFRACTION, {0, 0, 0, 0, 1, 0, 0, 0}},
        {{0, 1, 0, 0, 0, 0, 0, 1}, ID_WITH_MEASURE, {0, 1, 0, 1, 0, 0, 0, 0}},
        {{0, 1, 0, 0, 0, 0, 0, 1}, ID_WITH_OBSERVATION, {1, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 1, 0, 0, 0, 0, 0, 1}, ID_NOT_PRESENTED, {0, 0, 1, 0, 0, 0, 0, 0}},
        {{1, 1, 0, 0, 0, 0, 0, 0}, ID_WITH_OBSERVATION, {0, 1, 0, 0, 0, 0, 0, 0}},
    };
    auto dv = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(4)), 1100, 600);
    for (const auto& c : cases) {
        Set16(*dv.doc, c.before);
        // The full layout again, tall enough to scroll down in.
        dv->m_pReport->ApplyFilter(0, 0, 0, 0, 0, 0, 0, 0, kNoLevels);
        ScrollDown(dv.view.get());
        // Every find field gets a value that differs from its reset value, so the checks below can
        // tell the fields that are cleared from those that are kept.
        dv->m_find.m_strFind = "Row";
        dv->m_find.m_nFoundRun = 101;
        dv->m_find.m_nFoundPos = 2;
        dv->m_find.m_nFindY = -17000;
        dv->m_find.m_nFindScrollY = 1100;
        dv->m_find.m_bFindUp = 1;
        dv->m_find.m_bMatchCase = 1;
        ASSERT_TRUE(dv.view->OnCommand(c.id));
        EXPECT_EQ(Get16(*dv.doc), c.after) << c.id;
        EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0);
        EXPECT_EQ(dv.view->m_nTotalHeightDev, 0);
        // The last hit is forgotten; text, direction and case stay.
        EXPECT_EQ(dv->m_find.m_nFoundRun, -1);
        EXPECT_EQ(dv->m_find.m_nFoundPos, 0);
        EXPECT_EQ(dv->m_find.m_nFindY, 0);
        EXPECT_EQ(dv->m_find.m_nFindScrollY, 0);
        EXPECT_EQ(dv->m_find.m_strFind, "Row");
        EXPECT_EQ(dv->m_find.m_bFindUp, 1);
        EXPECT_EQ(dv->m_find.m_bMatchCase, 1);
        EXPECT_EQ(Update(*dv.view, ID_OFFICIAL_REPORT).m_nCheck, c.after.official != 0);
        EXPECT_EQ(Update(*dv.view, ID_WITH_MEASURE).m_nCheck, c.after.measure != 0);
        EXPECT_EQ(Update(*dv.view, ID_NON_REGULAR_CONTROL).m_nCheck, c.after.nonRegular != 0);
    }
    // No action frame and no section levels in tech 16.
    EXPECT_FALSE(dv.view->HasCommandHandler(ID_DISPLAY_ACTION_FRAME));
    EXPECT_FALSE(dv.view->HasCommandHandler(ID_SECTION_LEVEL1));
    EXPECT_FALSE(dv.view->HasCommandHandler(ID_CREATE_SECTION_ON_LEVEL_CHANGE));
}

TEST_F(ReportViewCommands, Tech16OneObjectPerPageOnlyTogglesItsFlag)
{
    auto dv = Make<CDornickDoc16, CDornickView16>(PagesReport(2, Pages(4)), 1100, 600);
    ScrollDown(dv.view.get());
    dv->m_find.m_nFoundRun = 101;
    // Taken after the paint in ScrollDown. A refilter would set it to 0, so the same value
    // afterwards shows that the layout was left alone.
    const int height = dv.view->m_nTotalHeightDev;
    dv.view->OnCommand(ID_ONE_OBJECT_PER_PAGE);
    EXPECT_EQ(dv->m_bOneObjectPerPage, 1);
    EXPECT_EQ(Update(*dv.view, ID_ONE_OBJECT_PER_PAGE).m_nCheck, 1);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 300);
    EXPECT_EQ(dv.view->m_nTotalHeightDev, height);
    EXPECT_EQ(dv->m_find.m_nFoundRun, 101);
    // The flag belongs to the document and not to its filter, so all eight filter flags are still
    // 0.
    EXPECT_EQ(Get16(*dv.doc), (State16 {}));
    dv.view->OnCommand(ID_ONE_OBJECT_PER_PAGE);
    EXPECT_EQ(dv->m_bOneObjectPerPage, 0);
}

// ---- tech 20

struct State20 {
    // The order used by Set20, Get20 and the rows of Tech20Flags; all three must change together.
    int obs, without, notPresented, infraction, measure, notApplying, action;
    bool operator==(const State20&) const = default;
};

void Set20(CDornickDoc20& d, const State20& s)
{
    d.m_filter.m_bWithObservation = s.obs;
    d.m_filter.m_bWithoutObservation = s.without;
    d.m_filter.m_bNotPresented = s.notPresented;
    d.m_filter.m_bWithInfraction = s.infraction;
    d.m_filter.m_bWithMeasure = s.measure;
    d.m_filter.m_bNotApplying = s.notApplying;
    d.m_filter.m_bActionFrame = s.action;
}

State20 Get20(const CDornickDoc20& d)
{
    return {d.m_filter.m_bWithObservation, d.m_filter.m_bWithoutObservation, d.m_filter.m_bNotPresented,
            d.m_filter.m_bWithInfraction,  d.m_filter.m_bWithMeasure,        d.m_filter.m_bNotApplying,
            d.m_filter.m_bActionFrame};
}

TEST_F(ReportViewCommands, Tech20Flags)
{
    // Without-observation going on clears everything but the action frame. Measure and
    // not-applying clear without-observation on each press, on or off: {0, 1, 0, 0, 1, 0, 0} ends
    // as all zeros. Infraction and with-observation clear it only when they go on, and keep it
    // when they go off. This differs from tech 16, where switching measure on leaves
    // without-observation set.
    struct Case {
        State20 before;
        UINT id;
        State20 after;
    } cases[] = {
        {{1, 0, 1, 1, 1, 1, 1}, ID_WITHOUT_OBSERVATION, {0, 1, 0, 0, 0, 0, 1}},
        {{0, 1, 0, 0, 0, 0, 0}, ID_WITH_INFRACTION, {0, 0, 0, 1, 0, 0, 0}},
        {{0, 1, 0, 1, 0, 0, 0}, ID_WITH_INFRACTION, {0, 1, 0, 0, 0, 0, 0}}, // off: keeps without
        {{0, 1, 0, 0, 0, 0, 0}, ID_WITH_MEASURE, {0, 0, 0, 0, 1, 0, 0}},
        {{0, 1, 0, 0, 1, 0, 0}, ID_WITH_MEASURE, {0, 0, 0, 0, 0, 0, 0}}, // off: clears without too
        {{0, 0, 0, 0, 2, 0, 0}, ID_WITH_MEASURE, {0, 0, 0, 0, 0, 0, 0}}, // not 0 becomes 0
        {{0, 1, 0, 0, 0, 0, 0}, ID_NOT_APPLYING, {0, 0, 0, 0, 0, 1, 0}},
        {{0, 1, 0, 0, 0, 1, 0}, ID_NOT_APPLYING, {0, 0, 0, 0, 0, 0, 0}},
        {{0, 1, 0, 0, 0, 0, 0}, ID_WITH_OBSERVATION, {1, 0, 0, 0, 0, 0, 0}},
        {{1, 1, 0, 0, 0, 0, 0}, ID_WITH_OBSERVATION, {0, 1, 0, 0, 0, 0, 0}},
        {{0, 1, 0, 0, 0, 0, 0}, ID_NOT_PRESENTED, {0, 0, 1, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0, 0}, ID_DISPLAY_ACTION_FRAME, {0, 0, 0, 0, 0, 0, 1}},
    };
    auto dv = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(4)));
    for (const auto& c : cases) {
        Set20(*dv.doc, c.before);
        // The rows before have narrowed the report. This brings back the full layout, without
        // which ScrollDown might not reach 300.
        dv->m_pReport->ApplyFilter(0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, -1);
        ScrollDown(dv.view.get());
        ASSERT_TRUE(dv.view->OnCommand(c.id));
        EXPECT_EQ(Get20(*dv.doc), c.after) << c.id;
        EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0);
        EXPECT_EQ(dv.view->m_nTotalHeightDev, 0);
        EXPECT_EQ(Update(*dv.view, ID_NOT_APPLYING).m_nCheck, c.after.notApplying != 0);
        EXPECT_EQ(Update(*dv.view, ID_WITH_INFRACTION).m_nCheck, c.after.infraction != 0);
    }
}

TEST_F(ReportViewCommands, Tech20ActionFrameEnabledWhileAFilterIsActive)
{
    auto dv = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(2)));
    EXPECT_FALSE(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_bEnabled);
    // Each setting is put back to 0 before the next is tried, so each one is shown to enable the
    // item by itself: a flag, the operation type, and a level id in the last of the six places.
    dv->m_filter.m_bWithMeasure = 1;
    EXPECT_TRUE(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_bEnabled);
    dv->m_filter.m_bWithMeasure = 0;
    dv->m_filter.m_nOperationType = 4;
    EXPECT_TRUE(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_bEnabled);
    dv->m_filter.m_nOperationType = 0;
    dv->m_filter.m_nLevelFilter[5] = 3;
    EXPECT_TRUE(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_bEnabled);
    dv->m_filter.m_nLevelFilter[5] = 0;
    dv->m_filter.m_bActionFrame = 1; // the frame flag alone is no filter
    // Otherwise the item could keep itself enabled once switched on. The mark still shows the flag
    // while the item is grey.
    EXPECT_FALSE(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_bEnabled);
    EXPECT_EQ(Update(*dv.view, ID_DISPLAY_ACTION_FRAME).m_nCheck, 1);
}

TEST_F(ReportViewCommands, Tech20OperationType)
{
    fixture::Report r = PagesReport(3, Pages(3));
    auto dv = Make<CDornickDoc20, CDornickView20>(r);
    int calls = 0;
    int answer = IDOK;
    const COperationMap* seen = nullptr;
    // Writes a code even when the answer is IDCANCEL, so the last part of the test shows that a
    // cancelled code is thrown away. A null seen after a press would mean that the dialog was
    // never opened.
    m_services.operationTypeDialog = [&](const COperationMap& ops, WORD* pCode) {
        ++calls;
        seen = &ops;
        *pCode = 12;
        return answer;
    };
    ScrollDown(dv.view.get());
    dv.view->OnCommand(ID_FILTER_OPERATION_TYPE);
    EXPECT_EQ(calls, 1);
    // The dialog must get the operations of the open report itself, so the address is compared.
    EXPECT_EQ(seen, &dv->m_pReport->m_operations);
    EXPECT_EQ(dv->m_filter.m_nOperationType, 12);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0);
    EXPECT_EQ(Update(*dv.view, ID_FILTER_OPERATION_TYPE).m_nCheck, 1);
    // Set: one press clears it without the dialog.
    dv.view->OnCommand(ID_FILTER_OPERATION_TYPE);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dv->m_filter.m_nOperationType, 0);
    EXPECT_EQ(Update(*dv.view, ID_FILTER_OPERATION_TYPE).m_nCheck, 0);
    // Cancel leaves 0 and still refilters.
    answer = IDCANCEL;
    // The press before has refiltered and left the view at the top; it has to be painted and moved
    // down again before a jump back can be seen.
    ScrollDown(dv.view.get());
    dv.view->OnCommand(ID_FILTER_OPERATION_TYPE);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dv->m_filter.m_nOperationType, 0);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0);
}

// ---- every view of the document, and the main frame

TEST_F(ReportViewCommands, RefilterReturnsEveryViewToTheTop)
{
    auto dv = Make<CDornickDoc, CDornickView>(PagesReport(1, Pages(4)));
    CDornickView second(m_services, AppServices());
    // The second view is declared after dv and so is destroyed before it, while the document it is
    // attached to still exists.
    dv->AddView(&second);
    second.resize(750, 400);
    second.OnInitialUpdate();
    ScrollDown(dv.view.get());
    ScrollDown(&second);
    dv.view->OnCommand(ID_WITHOUT_OBSERVATION);
    EXPECT_EQ(second.GetDeviceScrollPosition().y, 0);
    EXPECT_EQ(dv.view->GetDeviceScrollPosition().y, 0);
    // The real-size switch repaints them without moving them.
    dv.view->OnCommand(ID_WITHOUT_OBSERVATION);
    // The press above switched the filter off again, so the second view has the full report to
    // scroll in.
    ScrollDown(&second);
    dv.view->OnViewRealSize();
    EXPECT_EQ(second.GetDeviceScrollPosition().y, 300);
}

TEST_F(ReportViewCommands, ThroughTheMainFrame)
{
    // For each generation: the code written to the report file, the menu id that finds its
    // template, the view class expected, and the toolbar the frame should then show.
    struct Gen {
        WORD code;
        UINT menu;
        const char* cls;
        int toolbar;
    } gens[] = {{1, IDR_TECH10, "CDornickView", 1},
                {2, IDR_TECH16, "CDornickView16", 2},
                {3, IDR_TECH20, "CDornickView20", 3},
                {4, IDR_TECH35, "CDornickView35", 4}};
    for (const Gen& g : gens) {
        const std::string path =
            fixture::Write(PagesReport(g.code, Pages(3)), "frame" + std::to_string(g.code) + ".klr");
        CDocument* doc = m_app->FindTemplate(g.menu)->OpenDocumentFile(path, Frame());
        ASSERT_NE(doc, nullptr) << g.cls;
        // Lets posted events run before the frame is asked for its active view.
        QCoreApplication::processEvents();
        CView* view = Frame()->GetActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->GetRuntimeClassName(), g.cls);
        EXPECT_EQ(Frame()->m_nToolbarType, g.toolbar);
        // F7 (32772) toggles without-observation in every generation.
        EXPECT_TRUE(Frame()->DispatchCommand(ID_WITHOUT_OBSERVATION));
        // The actions' marks are read only after this call, which brings them in line with the
        // view's state.
        Frame()->UpdateCommandUI();
        int checked = 0;
        // Several actions may carry the same command. It is enough that one is marked after the
        // first press, but none may be after the second.
        for (QAction* a : Frame()->ActionsFor(ID_WITHOUT_OBSERVATION))
            checked += a->isChecked();
        EXPECT_GT(checked, 0) << g.cls;
        Frame()->DispatchCommand(ID_WITHOUT_OBSERVATION);
        Frame()->UpdateCommandUI();
        for (QAction* a : Frame()->ActionsFor(ID_WITHOUT_OBSERVATION))
            EXPECT_FALSE(a->isChecked()) << g.cls;
    }
}

} // namespace

namespace {

using namespace klrtest;

// A report view is made with the services it hands over to, or not at all.
static_assert(!std::is_default_constructible_v<CDornickView>);
static_assert(!std::is_default_constructible_v<CDornickView16>);
static_assert(!std::is_default_constructible_v<CDornickView20>);
static_assert(!std::is_default_constructible_v<CDornickView35>);
// Having only a parent widget, as is usual for Qt widgets, is not enough to build the view. These
// checks run at compile time, so a constructor that breaks the rule stops the build.
static_assert(!std::is_constructible_v<CDornickView, QWidget*>);

TEST_F(ReportViewCommands, ContextMenuAndHandOverServices)
{
    // Commands other code gives the views reach it with the view.
    std::vector<std::pair<UINT, CReportScrollView*>> ran;
    // The id is captured by value because it changes with each turn of the loop, while ran is
    // shared by both handlers and outlives the calls.
    for (UINT id : {UINT(ID_EDIT_FIND), UINT(ID_FILE_PRINT_PREVIEW)})
        m_services.commands[id] = [&ran, id](CReportScrollView* v) { ran.emplace_back(id, v); };
    std::string quick;
    m_services.quickFind = [&](CReportScrollView*, const std::string& text) { quick = text; };
    auto dv = Make<CDornickDoc20, CDornickView20>(PagesReport(3, Pages(2)));
    EXPECT_TRUE(dv.view->OnCommand(ID_EDIT_FIND));
    dv.view->OnQuickFind("Row 2");
    EXPECT_EQ(quick, "Row 2");

    // Right button: menu 105 at the click, its choice sent as a command.
    std::vector<std::string> texts;
    QPoint where;
    // Triggers the item and also returns it, so the view hears of one choice in two ways and must
    // still run the command only once.
    m_services.trackPopup = [&](QMenu* menu, const QPoint& at) -> QAction* {
        where = at;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts.push_back(a->text().toStdString());
        // As the menu's own loop does: the chosen item is triggered.
        QAction* chosen = menu->actions().front();
        chosen->trigger();
        return chosen;
    };
    dv.view->OnRButtonDown(0, POINT {40, 50});
    // The click is given in the view's own coordinates, but the menu is placed on the screen, so
    // the point has to be mapped.
    EXPECT_EQ(where, dv.view->mapToGlobal(QPoint(40, 50)));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Print Pre&view");
    EXPECT_EQ(texts.back(), "&Close");
    // One entry comes from the direct find command above, the other from the menu. A choice that
    // was run twice would make three. The check ends the test on failure because the next lines
    // index the list.
    ASSERT_EQ(ran.size(), 2u); // the chosen item ran once
    EXPECT_EQ(ran[0], (std::pair<UINT, CReportScrollView*> {ID_EDIT_FIND, dv.view.get()}));
    EXPECT_EQ(ran[1], (std::pair<UINT, CReportScrollView*> {ID_FILE_PRINT_PREVIEW, dv.view.get()}));
}

} // namespace
