// The dialogs and find in the report views of a started application: the
// filter command opens the filter dialog and stores its ids, the tech-20
// operation command its code; Find, Find next and the quick find search the
// view's report, scroll to the hit and keep the find state in the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

#include "Commands.h"
#include "DesktopViewServices.h"
#include "ReportViewFind.h"
#include "FilterDlg.h"
#include "FindDlg.h"
#include "MultiDocTemplate.h"
#include "OperTypeDlg.h"
#include "ReportViewFixture.h"

namespace {

// Runs act on the modal dialog of type T once it shows.
template <class T>
void WhenShown(std::function<void(T*)> act)
{
    // The zero timer fires in the dialog's own event loop, so WhenShown must be called before the
    // command that opens the dialog. The lambda keeps its own copy of act, because this function
    // has long returned by then.
    QTimer::singleShot(0, [act] {
        T* dlg = dynamic_cast<T*>(QApplication::activeModalWidget());
        EXPECT_NE(dlg, nullptr);
        // A modal window of another type is closed, so that the command under test returns and the
        // test fails instead of waiting for ever.
        if (dlg)
            act(dlg);
        else if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

// The views are made with the desktop's services.
class DesktopViewServicesTest : public klrtest::ReportViewTest {
protected:
    klr::ReportViewServices& Services() override { return m_desktop; }
    // Handed out by reference through Services(), so the views work with this one object.
    klr::DesktopViewServices m_desktop;
    // Three pages with "Row n" near each top, a level tree of two levels.
    fixture::Report Rows(WORD generation) const { return klrtest::PagesReport(generation, klrtest::Pages(3)); }

    // One report opened in the view of each generation, tech 10 to 35.
    struct EveryGeneration {
        klrtest::DocView<CDornickDoc, CDornickView> t10;
        klrtest::DocView<CDornickDoc16, CDornickView16> t16;
        klrtest::DocView<CDornickDoc20, CDornickView20> t20;
        klrtest::DocView<CDornickDoc35, CDornickView35> t35;
        // Each view with its document's find state.
        std::vector<std::pair<CReportScrollView*, klr::FindState*>> Views() const
        {
            // The pointers lead into the documents and views this struct owns, so it has to
            // outlive the returned list.
            return {{t10.view.get(), &t10->m_find},
                    {t16.view.get(), &t16->m_find},
                    {t20.view.get(), &t20->m_find},
                    {t35.view.get(), &t35->m_find}};
        }
    };
    // The report r, its generation set to each one in turn.
    EveryGeneration MakeEveryGeneration(const fixture::Report& r)
    {
        // r itself goes to the tech-10 document unchanged, so callers pass a report of generation
        // 1; the copies get 2, 3 and 4 to match their document classes.
        fixture::Report r16 = r, r20 = r, r35 = r;
        r16.generation = 2;
        r20.generation = 3;
        r35.generation = 4;
        return {Make<CDornickDoc, CDornickView>(r), Make<CDornickDoc16, CDornickView16>(r16),
                Make<CDornickDoc20, CDornickView20>(r20), Make<CDornickDoc35, CDornickView35>(r35)};
    }
};

// The same command works as a switch: with no filter set it asks, with one set it clears. The
// third press asks again because the second one emptied the ids.
TEST_F(DesktopViewServicesTest, FilterCommandStoresTheChosenIdsAndASecondPressClearsThem)
{
    auto dv = Make<CDornickDoc, CDornickView>(Rows(1));
    WhenShown<CFilterDlg>([](CFilterDlg* dlg) {
        EXPECT_EQ(dlg->m_nLevelCount, 2);
        dlg->m_cbLevel[0].setCurrentIndex(0);
        // The handler is called directly and counts levels from 1, while the boxes count from 0:
        // box 0 is level 1. Level 1 is settled before level 2 gets its choice.
        dlg->OnSelChangeLevel(1);
        dlg->m_cbLevel[1].setCurrentIndex(0);
        dlg->OnSelChangeLevel(2);
        dlg->m_pOK->click();
    });
    // The command returns once the modal dialog has ended, so the filter can be read on the next
    // line.
    ASSERT_TRUE(dv.view->OnCommand(ID_FILTER_SELECTION));
    // The first entries of the two levels carry the ids 7 and 9; the four slots for levels this
    // report lacks stay 0.
    EXPECT_EQ(std::vector<int>(std::begin(dv->m_filter.m_nLevelFilter), std::end(dv->m_filter.m_nLevelFilter)),
              (std::vector<int> {7, 9, 0, 0, 0, 0}));
    ASSERT_TRUE(dv.view->OnCommand(ID_FILTER_SELECTION)); // no dialog: cleared
    EXPECT_EQ(std::vector<int>(std::begin(dv->m_filter.m_nLevelFilter), std::end(dv->m_filter.m_nLevelFilter)),
              (std::vector<int>(6, 0)));
    WhenShown<CFilterDlg>([](CFilterDlg* dlg) {
        dlg->m_cbLevel[0].setCurrentIndex(0);
        dlg->OnSelChangeLevel(1);
        // A level was chosen before Cancel, so the zeros checked below show that a choice reaches
        // the document through OK and not while it is being made.
        dlg->m_pCancel->click();
    });
    ASSERT_TRUE(dv.view->OnCommand(ID_FILTER_SELECTION));
    EXPECT_EQ(std::vector<int>(std::begin(dv->m_filter.m_nLevelFilter), std::end(dv->m_filter.m_nLevelFilter)),
              (std::vector<int>(6, 0)));
}

TEST_F(DesktopViewServicesTest, OperationCommandStoresTheChosenCode)
{
    fixture::Report r = Rows(3);
    // B is stored before A, and the codes differ from the list rows, so a wrong order or a row
    // number stored as the code would show.
    klrtest::OperationRecord b, a;
    b.code = 1;
    b.name = "B";
    a.code = 2;
    a.name = "A";
    r.operations = {b, a};
    auto dv = Make<CDornickDoc20, CDornickView20>(r);
    WhenShown<COperTypeDlg>([](COperTypeDlg* dlg) {
        ASSERT_EQ(dlg->m_wndList->count(), 2);
        // The list does not keep the report's order: A, stored second, stands in row 0.
        EXPECT_EQ(dlg->m_wndList->item(0)->text(), QStringLiteral("A"));
        dlg->m_wndList->setCurrentRow(0);
        dlg->m_pOK->click();
    });
    ASSERT_TRUE(dv.view->OnCommand(ID_FILTER_OPERATION_TYPE));
    // The stored value is A's code 2, neither its list row 0 nor its place 1 in the report. 0
    // stands for no operation filter.
    EXPECT_EQ(dv->m_filter.m_nOperationType, 2);
    ASSERT_TRUE(dv.view->OnCommand(ID_FILTER_OPERATION_TYPE)); // set: cleared without the dialog
    EXPECT_EQ(dv->m_filter.m_nOperationType, 0);
}

TEST_F(DesktopViewServicesTest, FindCommandSearchesScrollsAndFillsTheQuickFindBox)
{
    auto dv = Make<CDornickDoc, CDornickView>(Rows(1), 750, 300);
    // Painting comes before the find because it gives the view its scale; the next line stops the
    // test if that is still 0.
    Paint(dv.view.get());
    ASSERT_NE(dv.view->m_dScale, 0.0);
    WhenShown<CFindDlg>([](CFindDlg* dlg) {
        dlg->m_wndFindWhat->setEditText(QStringLiteral("row 2"));
        // The dialog's focus handler is called by hand to put the text into the find history, from
        // which the quick find box is checked further down.
        dlg->OnKillFocusFindWhat();
        dlg->m_pFind->click();
    });
    ASSERT_TRUE(dv.view->OnCommand(ID_EDIT_FIND));
    EXPECT_EQ(dv->m_find.m_strFind, "row 2");
    // The rows' run ids start at 100 on page 1, so "Row 2" is run 101. The lower-case text finds
    // it because letter case is off.
    EXPECT_EQ(dv->m_find.m_nFoundRun, 101);
    EXPECT_EQ(dv->m_find.m_nFoundPos, 0);
    // Heights run downward as negative numbers: one page of 16838, then 1000 from the top of page
    // 2, gives -17838.
    EXPECT_EQ(dv->m_find.m_nFindY, -16838 - 1000);
    EXPECT_EQ(dv->m_find.m_bFindUp, 0);
    EXPECT_EQ(dv->m_find.m_bMatchCase, 0);
    EXPECT_GT(dv.view->GetScrollPosition().y, 0);
    // The find state remembers the scroll position the hit led to, and the view must really stand
    // there.
    EXPECT_EQ(dv.view->GetScrollPosition().y, dv->m_find.m_nFindScrollY);
    QComboBox* quick = Frame()->m_wndToolBar.m_wndQuickFind;
    ASSERT_GT(quick->count(), 0);
    EXPECT_EQ(quick->itemText(0), QStringLiteral("row 2"));
    EXPECT_EQ(quick->currentIndex(), 0);

    // Find next: no further "row 2"; Cancel clears the hit.
    m_messages.clear();
    // The hook takes the place of the message box: it records the text and answers Cancel, so the
    // search is not taken up again from the other end.
    SetMessageBoxHook([this](const std::string& text, unsigned) {
        m_messages.push_back(text);
        return IDCANCEL;
    });
    ASSERT_TRUE(dv.view->OnCommand(ID_EDIT_FIND_NEXT));
    EXPECT_EQ(m_messages, (std::vector<std::string> {"Text not found\n"}));
    // -1 means there is no current hit. The search text stays, so the document still knows what
    // was last looked for.
    EXPECT_EQ(dv->m_find.m_nFoundRun, -1);
    EXPECT_EQ(dv->m_find.m_strFind, "row 2");
}

TEST_F(DesktopViewServicesTest, FindDialogUpAndMatchCaseThenQuickFindGoesDownIgnoringCase)
{
    auto dv = Make<CDornickDoc16, CDornickView16>(Rows(2), 750, 300);
    Paint(dv.view.get());
    // Retry is the answer this time, which lets the missed search go on from the opposite end of
    // the report.
    SetMessageBoxHook([this](const std::string& text, unsigned) {
        m_messages.push_back(text);
        return IDRETRY;
    });
    WhenShown<CFindDlg>([](CFindDlg* dlg) {
        dlg->m_wndFindWhat->setEditText(QStringLiteral("Row"));
        dlg->m_pUp->setChecked(true);
        dlg->OnKillFocusFindWhat();
        dlg->m_pFind->click();
    });
    // Upward from the top: a miss, and Retry from the bottom finds the last row.
    ASSERT_TRUE(dv.view->OnCommand(ID_EDIT_FIND));
    EXPECT_EQ(m_messages, (std::vector<std::string> {"Text not found"}));
    EXPECT_EQ(dv->m_find.m_bFindUp, 1);
    // "Row" is on all three pages, so the run tells the direction: upward from the end meets page
    // 3 first, run 102.
    EXPECT_EQ(dv->m_find.m_nFoundRun, 102);

    // Quick find has no direction or case setting of its own to offer, so it sets both back: the
    // Up left by the dialog becomes 0, and "ROW 1" matches "Row 1" in run 100.
    dv.view->OnQuickFind("ROW 1");
    EXPECT_EQ(dv->m_find.m_bFindUp, 0);
    EXPECT_EQ(dv->m_find.m_bMatchCase, 0);
    EXPECT_EQ(dv->m_find.m_nFoundRun, 100);
    EXPECT_EQ(dv->m_find.m_strFind, "ROW 1");
}

TEST_F(DesktopViewServicesTest, EnterInTheQuickFindBoxSearchesTheCurrentView)
{
    auto dv = Make<CDornickDoc20, CDornickView20>(Rows(3), 750, 300);
    Paint(dv.view.get());
    // Both flags start at the opposite of what quick find uses, so the zeros below prove that it
    // reset them.
    dv->m_find.m_bMatchCase = 1;
    dv->m_find.m_bFindUp = 1;
    // The view was made by the fixture and not opened through the frame, so it is named as the
    // current view by hand; the tool bar's search goes there.
    m_app->m_pCurrentView = dv.view.get();
    QComboBox* quick = Frame()->m_wndToolBar.m_wndQuickFind;
    quick->setEditText(QStringLiteral("row 3"));
    // True means the tool bar has used up the key.
    EXPECT_TRUE(Frame()->m_wndToolBar.PreTranslateKey(Qt::Key_Return));
    EXPECT_EQ(dv->m_find.m_nFoundRun, 102);
    EXPECT_EQ(dv->m_find.m_bMatchCase, 0);
    EXPECT_EQ(dv->m_find.m_bFindUp, 0);
    EXPECT_EQ(quick->itemText(0), QStringLiteral("row 3"));
    EXPECT_EQ(m_app->m_strFindHistory[0], "row 3");
    // The view is destroyed at the end of this test, and the application must not keep a pointer
    // to it.
    m_app->m_pCurrentView = nullptr;
}

TEST_F(DesktopViewServicesTest, InALongReportEachFindStartsAtTheLastHit)
{
    auto dv = Make<CDornickDoc, CDornickView>(klrtest::PagesReport(1, klrtest::Pages(40)), 750, 400);
    Paint(dv.view.get());
    // The height must exceed 32767, the largest signed 16-bit number, so that positions in this
    // report no longer fit one.
    ASSERT_GT(dv.view->m_nTotalHeightDev, 32767);
    dv->m_find.m_bMatchCase = 1;
    // With 40 pages "Row 3" also begins "Row 30" to "Row 39". The first hit is page 3, at -2 *
    // 16838 - 1000 = -34676.
    EXPECT_EQ(klr::FindInReportView(dv.view.get(), "Row 3"), -2 * 16838 - 1000);
    EXPECT_EQ(dv.view->GetScrollPosition().y, dv->m_find.m_nFindScrollY);
    // The same text again goes on from the last hit: pages 4 to 29 have no match, so page 30
    // follows, run 100 + 29 = 129, and then page 31.
    EXPECT_EQ(klr::FindInReportView(dv.view.get(), "Row 3"), -29 * 16838 - 1000);
    EXPECT_EQ(dv->m_find.m_nFoundRun, 129);
    EXPECT_EQ(klr::FindInReportView(dv.view.get(), "Row 3"), -30 * 16838 - 1000);
}

TEST_F(DesktopViewServicesTest, InAShortReportFindNextMovesOnInEveryGeneration)
{
    // Three short pages: the whole report fits the window.
    const auto all = MakeEveryGeneration(klrtest::PagesReport(1, klrtest::Pages(3, 2000)));
    for (const auto& [v, find] : all.Views()) {
        const int* foundRun = &find->m_nFoundRun;
        Paint(v);
        // With nothing to scroll, the scroll position stays the same after a hit, so the next
        // search can move on only by the hit kept in the find state.
        ASSERT_EQ(v->VerticalLimit(), 0) << v->GetRuntimeClassName();
        // The trailing space is part of the text, and each page's row matches it; the first is
        // 1000 below the top of page 1.
        EXPECT_EQ(klr::FindInReportView(v, "Row "), -1000) << v->GetRuntimeClassName();
        EXPECT_EQ(*foundRun, 100);
        // F3 moves on to the next page's row each time.
        EXPECT_TRUE(v->OnCommand(ID_EDIT_FIND_NEXT));
        EXPECT_EQ(*foundRun, 101) << v->GetRuntimeClassName();
        EXPECT_TRUE(v->OnCommand(ID_EDIT_FIND_NEXT));
        EXPECT_EQ(*foundRun, 102) << v->GetRuntimeClassName();
    }
}

TEST_F(DesktopViewServicesTest, QuickFindAndFindNextReadOnAlongTheLineInEveryGeneration)
{
    // Page 1: a run holding "Lot" twice; below it a value stored before
    // the label it stands beside.
    fixture::Report r = klrtest::PagesReport(1, klrtest::Pages(3, 4000));
    // The records give text, left, top, right, bottom and run id. Runs 202 and 201 share the top
    // -2000, but 201 starts at 800 and 202 at 6000, so reading order differs from stored order.
    r.pages[0].records = {fixture::Run("Lot 7, Lot 8", 800, -1000, 4000, -1260, 200),
                          fixture::Run("Lot 12", 6000, -2000, 8000, -2260, 202),
                          fixture::Run("Lot count", 800, -2000, 3000, -2260, 201)};
    const auto all = MakeEveryGeneration(r);
    for (const auto& [v, find] : all.Views()) {
        SCOPED_TRACE(v->GetRuntimeClassName());
        Paint(v);
        // The pair is read through the pointer at each call and so shows the latest hit. The
        // capture is spelled out because a structured binding cannot be captured by name before
        // C++20.
        auto hit = [find = find] { return std::make_pair(find->m_nFoundRun, find->m_nFoundPos); };
        v->OnQuickFind("lot");
        EXPECT_EQ(hit(), std::make_pair(200, 0));
        // Enter again: the second one in the same run.
        v->OnQuickFind("lot");
        // In "Lot 7, Lot 8" the second "Lot" starts at character 7, counted from 0. The search
        // resumes inside the run and does not skip to the next one.
        EXPECT_EQ(hit(), std::make_pair(200, 7));
        // F3: the label, then its value beside it.
        EXPECT_TRUE(v->OnCommand(ID_EDIT_FIND_NEXT));
        // Left to right on the line, the label 201 comes before the value 202, although it is
        // stored after it.
        EXPECT_EQ(hit(), std::make_pair(201, 0));
        EXPECT_TRUE(v->OnCommand(ID_EDIT_FIND_NEXT));
        EXPECT_EQ(hit(), std::make_pair(202, 0));
        EXPECT_EQ(find->m_nFindY, -2000);
        // All four searches hit, so no message box may have come up on the way.
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(DesktopViewServicesTest, EveryGenerationFindsThroughItsOwnSearch)
{
    auto t10 = Make<CDornickDoc, CDornickView>(Rows(1));
    auto t16 = Make<CDornickDoc16, CDornickView16>(Rows(2));
    auto t20 = Make<CDornickDoc20, CDornickView20>(Rows(3));
    auto t35 = Make<CDornickDoc35, CDornickView35>(Rows(4));
    // The list's type is written out because the four view pointers differ in type and the loop
    // could not deduce a common one.
    for (CReportScrollView* v :
         std::initializer_list<CReportScrollView*> {t10.view.get(), t16.view.get(), t20.view.get(), t35.view.get()}) {
        Paint(v);
        EXPECT_EQ(klr::FindInReportView(v, "Row 3"), -2 * 16838 - 1000) << v->GetRuntimeClassName();
    }
    // "Row 3" occurs once in three pages, so each generation's search must end at the same run,
    // 102.
    EXPECT_EQ(t10->m_find.m_nFoundRun, 102);
    EXPECT_EQ(t16->m_find.m_nFoundRun, 102);
    EXPECT_EQ(t20->m_find.m_nFoundRun, 102);
    EXPECT_EQ(t35->m_find.m_nFoundRun, 102);
}

} // namespace

namespace {

// Reports opened through their templates in a started application, the
// commands sent through the main frame's command route.
class DialogCommandsThroughTheFrame : public klrtest::ViewerFixture { };

TEST_F(DialogCommandsThroughTheFrame, FilterAndFindReachTheActiveReportView)
{
    const std::string path = fixture::Write(klrtest::PagesReport(1, klrtest::Pages(3)), "frame_dialogs.klr");
    Start();
    CDocument* doc = m_app->FindTemplate(IDR_TECH10)->OpenDocumentFile(path, Frame());
    ASSERT_NE(doc, nullptr);
    // Events left over from opening the report are handled before the active view is asked for.
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CDornickView*>(Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* report = dynamic_cast<CDornickDoc*>(doc);
    ASSERT_NE(report, nullptr);
    klrtest::ReportViewTest::Paint(view);

    WhenShown<CFindDlg>([](CFindDlg* dlg) {
        dlg->m_wndFindWhat->setEditText(QStringLiteral("Row 2"));
        dlg->m_pFind->click();
    });
    EXPECT_TRUE(Frame()->DispatchCommand(ID_EDIT_FIND));
    EXPECT_EQ(report->m_find.m_nFoundRun, 101);
    EXPECT_EQ(report->m_find.m_strFind, "Row 2");
    EXPECT_TRUE(Frame()->DispatchCommand(ID_EDIT_FIND_NEXT));
    EXPECT_EQ(m_messages, (std::vector<std::string> {"Text not found\n"}));
    // "Row 2" does not occur again below page 2, so Find next misses and the hit is dropped.
    EXPECT_EQ(report->m_find.m_nFoundRun, -1);

    WhenShown<CFilterDlg>([](CFilterDlg* dlg) {
        dlg->m_cbLevel[0].setCurrentIndex(0);
        dlg->OnSelChangeLevel(1);
        // OK is pressed with the second level left unchosen; the id of level 1 is stored all the
        // same.
        dlg->m_pOK->click();
    });
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILTER_SELECTION));
    EXPECT_EQ(report->m_filter.m_nLevelFilter[0], 7);
}

} // namespace
