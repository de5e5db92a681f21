/*
 * Drives the viewer's main frame and reads the outcome back from its tool bar, status bar, menus
 * and report windows. Each test calls Start() first; Frame() and m_app then give the running
 * window and application. Tests that need a report open one through a template whose views are
 * ProbeView objects, so a command or quick find sent to the frame can be followed down to the
 * view. No event loop runs between the statements of a test, so pending events, deferred deletes
 * and the refresh of command states are triggered by hand, and their place in the order matters.
 */
#include <QAction>
#include <QApplication>
#include <set>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTest>

#include "Commands.h"
#include "MultiDocTemplate.h"
#include "Profile.h"
#include "RecentFileList.h"
#include "SplitFrame.h"
#include "View.h"
#include "ViewerFixture.h"

namespace {

using klrtest::ViewerFixture;

// A position of the tool bar as text: "id/image", "id/image/check",
// "gap" (12 pixels), "sep" (default width) or "sep140".
std::string Position(CFindBar& bar, int i)
{
    // GetButtonInfo fills all three by reference. For a separator the third value is its width in
    // pixels, for a button its image index, so the style has to be tested before image is read.
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(i, id, style, image);
    if (style & TBBS_SEPARATOR) {
        // The quick-find box sits on a separator that carries a command id, so it is told apart by
        // that id before the width rules apply. At 140 pixels it reads "find140".
        if (id == ID_QUICK_FIND)
            return "find" + std::to_string(image);
        if (image == 12)
            return "gap";
        return image == kDefaultSeparatorWidth ? "sep" : "sep" + std::to_string(image);
    }
    // Id 57601 with image 1 becomes "57601/1"; a check box style adds its suffix, as in
    // "32782/16/check".
    std::string s = std::to_string(id) + "/" + std::to_string(image);
    if (style & TBBS_CHECKBOX)
        s += "/check";
    return s;
}

// Joins the positions with single spaces and none at either end, so an expected string must match
// to the space.
std::string Layout(CFindBar& bar)
{
    std::string s;
    for (int i = 0; i < bar.GetCount(); ++i)
        s += (i ? " " : "") + Position(bar, i);
    return s;
}

// Positions 0 to 9. The string ends with a space and kTail starts with one, so the text put
// between them needs neither.
const std::string kFixed = "57601/1 57602/2 57603/21 sep 57607/3 57664/4 sep sep sep find140 ";
// Positions 32 to 36. With the ten of kFixed, three for 10 to 12 and nineteen for 13 to 31 this
// makes the 37 buttons the layout test asserts.
const std::string kTail = " sep sep sep sep sep";

using MainFrameTest = ViewerFixture;

TEST_F(MainFrameTest, ToolBarLayoutPerType)
{
    Start();
    CFindBar& bar = Frame()->m_wndToolBar;
    ASSERT_EQ(bar.GetCount(), 37);
    EXPECT_EQ(Frame()->m_nToolbarType, 0);
    // After creation index 10 is a gap; the generation positions are plain separators.
    std::string plain;
    // Each of the nineteen separators brings its own leading space, so the run can follow "gap sep
    // sep" directly.
    for (int i = 13; i <= 31; ++i)
        plain += " sep";
    EXPECT_EQ(Layout(bar), kFixed + "gap sep sep" + plain + kTail);

    // The rows run in this order on one and the same bar, and some expectations depend on the row
    // before. The first type 1 row fills positions 13 to 29 and leaves the creation separators at
    // 30 and 31; type 2 then turns those two into gaps, which the second type 1 row finds. Moving
    // or inserting a row changes what the following rows must expect.
    struct Case {
        int type;
        const char* positions13to31;
    } cases[] = {
        {1, "32772/6 gap 32771/7 32773/8 gap gap 32777/9 gap 32798/19 gap 32799/20 gap gap gap gap gap gap sep sep"},
        {2,
         "32782/16/check gap 32783/12 32784/14 gap 32786/13 gap 32772/6 gap 32771/10 32785/11 32773/8 gap gap "
         "32777/9 gap gap gap gap"},
        // tech 10 after tech 16: 30 and 31 stay the tech-16 gaps
        {1, "32772/6 gap 32771/7 32773/8 gap gap 32777/9 gap 32798/19 gap 32799/20 gap gap gap gap gap gap gap gap"},
        {3,
         "32772/6 gap 32785/11 32771/7 32786/13 32773/8 32796/17 gap gap 32799/20 gap 32777/9 gap 32797/18 gap "
         "32798/19 gap gap gap"},
        {4, "gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap"},
        // type 0 leaves the previous generation's positions
        {0, "gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap gap"},
    };
    for (const Case& c : cases) {
        Frame()->SetToolbarType(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Frame()->m_nToolbarType, c.type);
        // Position 10, a gap after creation, holds button 32775 from the first call on and keeps
        // it even for type 0.
        EXPECT_EQ(Layout(bar), kFixed + "32775/5 sep sep " + c.positions13to31 + kTail);
    }
}

TEST_F(MainFrameTest, SameTypeOnlyResetsTheFixedButtons)
{
    Start();
    CFindBar& bar = Frame()->m_wndToolBar;
    Frame()->SetToolbarType(1);
    // Under type 1 position 19 is button 32777: the row starts at 13 and this is its seventh
    // entry. Position 0 stands for the fixed part.
    QAction* filter = bar.ButtonAction(19);
    QAction* open = bar.ButtonAction(0);
    ASSERT_NE(filter, nullptr);
    Frame()->SetToolbarType(1);
    // Comparing the action pointers, not their texts, is what shows that the second call kept the
    // existing buttons: a rebuilt button could look the same and still be another object.
    EXPECT_EQ(bar.ButtonAction(19), filter); // nothing rebuilt
    EXPECT_EQ(bar.ButtonAction(0), open);
    // The quick-find box sits at position 9, 140 pixels wide.
    EXPECT_EQ(bar.GetItemRect(9).width(), 140);
}

TEST_F(MainFrameTest, StatusBarPanes)
{
    Start();
    CStatusBar& sb = Frame()->m_wndStatusBar;
    ASSERT_EQ(sb.GetCount(), 6);
    // The first two panes have id 0 and can be reached by index only; the other four are found by
    // their indicator ids as well.
    const UINT ids[6] = {0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_CLOCK};
    for (int i = 0; i < 6; ++i) {
        UINT id = 0, style = 0;
        int width = 0;
        sb.GetPaneInfo(i, id, style, width);
        EXPECT_EQ(id, ids[i]) << i;
        // Pane 1 is the page pane. Its 60 pixels are the width it starts with; a longer text
        // widens it.
        if (i == 1) {
            EXPECT_EQ(style, UINT(SBPS_POPOUT));
            EXPECT_EQ(width, 60);
        }
    }
    EXPECT_EQ(sb.CommandToIndex(ID_INDICATOR_CLOCK), 5);
}

TEST_F(MainFrameTest, ThePagePaneIsAsWideAsItsText)
{
    Start();
    CStatusBar& sb = Frame()->m_wndStatusBar;
    QLabel* pane = sb.PaneLabel(1);
    ASSERT_NE(pane, nullptr);
    // The width before any text is set serves as the lower limit for each text and as the value to
    // return to at the end.
    const int narrow = pane->width();
    for (const char* text : {" 3/8 ", " 19989/20000 ", " 65535/65535 "}) {
        sb.SetPaneText(1, text);
        // The text is measured with the pane's own font, so the check holds for whatever font the
        // platform supplies. It is compared with contentsRect() because frame and margins take up
        // part of the full width.
        const int needs = pane->fontMetrics().horizontalAdvance(QString::fromLatin1(text));
        EXPECT_GE(pane->contentsRect().width(), needs) << text;
        EXPECT_GE(pane->width(), narrow) << text;
    }
    // Back to a short text, back to the pane's own width.
    sb.SetPaneText(1, " 3/8 ");
    EXPECT_EQ(pane->width(), narrow);
}

TEST_F(MainFrameTest, ClockShowsHourAndMinute)
{
    Start();
    struct Case {
        int h, m;
        const char* text;
    } cases[] = {{9, 5, "9:05"}, {14, 30, "14:30"}, {0, 0, "0:00"}, {23, 59, "23:59"}};
    CStatusBar& sb = Frame()->m_wndStatusBar;
    for (const Case& c : cases) {
        // The clock source is shared by the whole process and this lambda refers to the loop's
        // case, so it may be called only while the table is alive.
        klr::SetClockSource([&](int& h, int& m) {
            h = c.h;
            m = c.m;
        });
        // Calling the timer procedure directly updates the pane at once, without waiting for a
        // timer tick.
        ClockTimerProc(Frame());
        EXPECT_EQ(sb.GetPaneText(5), c.text);
        UINT id = 0, style = 0;
        int width = 0;
        sb.GetPaneInfo(5, id, style, width);
        EXPECT_EQ(id, UINT(ID_INDICATOR_CLOCK));
        // The pane is set to the exact width of its text, so "9:05" gets a narrower pane than
        // "14:30". Hours have no leading zero, minutes have two digits.
        EXPECT_EQ(width, sb.fontMetrics().horizontalAdvance(QString::fromLatin1(c.text)));
    }
    // Takes the lambda out before its captured case goes out of scope; a later clock update would
    // otherwise call it with a dangling reference.
    klr::SetClockSource({});
    EXPECT_EQ(klr::FormatClock(7, 3), "7:03");
}

TEST_F(MainFrameTest, MenusFollowTheCommandTable)
{
    Start();
    EXPECT_EQ(Frame()->GetCurrentMenuId(), UINT(IDR_MAINFRAME));
    const auto& menus = Frame()->GetMenus(IDR_MAINFRAME);
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[2]->title(), QStringLiteral("&Help"));
    // Enabled and checked states are worked out in this pass, so the expectations below hold only
    // after it.
    Frame()->UpdateCommandUI();
    // Print with no report view has no handler and shows disabled; Print
    // Setup is the application's; the Help language checks English.
    EXPECT_FALSE(Frame()->ActionsFor(ID_FILE_PRINT).front()->isEnabled());
    EXPECT_TRUE(Frame()->ActionsFor(ID_FILE_PRINT_SETUP).front()->isEnabled());
    EXPECT_TRUE(Frame()->ActionsFor(ID_HELP_ENGLISH).front()->isChecked());
    EXPECT_FALSE(Frame()->ActionsFor(ID_HELP_FRENCH).front()->isChecked());
    EXPECT_TRUE(Frame()->ActionsFor(ID_APP_ABOUT).front()->isEnabled());
    EXPECT_EQ(Frame()->ActionsFor(ID_APP_ABOUT).front()->statusTip().isEmpty(), false);
    // The quick-find box is disabled without a report view.
    EXPECT_FALSE(Frame()->m_wndToolBar.m_wndQuickFind->isEnabled());
}

// Gives one string per menu entry with "-" for a separator. Mnemonic marks and the shortcut after
// the tab stay in the text, so the expected lists include both.
std::vector<std::string> ItemTexts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

TEST_F(MainFrameTest, ReportMenusCarryTheFilterItemsOfTheirGeneration)
{
    Start();
    const auto& tech10 = Frame()->GetMenus(IDR_TECH10);
    ASSERT_EQ(tech10.size(), 5u);
    EXPECT_EQ(tech10[2]->title(), QStringLiteral("&View"));
    // The whole list is compared, which pins the order and the separators too. The tech 35 menu
    // below has no filter items, so "Real size" follows the first separator there.
    EXPECT_EQ(ItemTexts(tech10[2]),
              (std::vector<std::string> {"&Toolbar", "&Status Bar", "-", "Object without Observation\tF7",
                                         "Object with Observation\tF8", "Object not presented\tF9", "Action frame\tF4",
                                         "Fi&lter\tF10", "Create section on change", "-", "Real size"}));
    EXPECT_EQ(ItemTexts(Frame()->GetMenus(IDR_TECH16)[2])[3], "Official report\tF7");
    EXPECT_EQ(ItemTexts(Frame()->GetMenus(IDR_TECH35)[2]),
              (std::vector<std::string> {"&Toolbar", "&Status Bar", "-", "Real size"}));
    EXPECT_EQ(ItemTexts(tech10[0])[2], "&Save copy as...\tCtrl+S");
    EXPECT_EQ(ItemTexts(Frame()->GetMenus(IDR_MAINFRAME)[2]).back(), "&About ZKT...");
}

// A view that answers the quick-find update and records quick finds and commands.
class ProbeView : public CView {
public:
    // Both handlers are registered with the view itself, so they take effect only if the frame
    // routes the update or the command to this view.
    explicit ProbeView(QWidget* parent) : CView(parent)
    {
        // Enables the quick-find box only for a view attached to a document.
        AddUpdate(ID_QUICK_FIND, [this](CCmdUI* ui) { ui->Enable(GetDocument() != nullptr); });
        AddCommand(ID_FILE_PRINT, [this] { ++m_prints; });
    }
    void OnQuickFind(const std::string& text) override { m_found.push_back(text); }
    std::vector<std::string> m_found;
    int m_prints = 0;
};

class ProbeApp : public CDornickApp {
public:
    CDocument* OpenDocumentFile(const std::string& path) override
    {
        CMultiDocTemplate* t = FindTemplate(IDR_TECH10);
        return t ? t->OpenDocumentFile(path, m_pMainWnd) : nullptr;
    }
};

class ChildFrameTest : public ViewerFixture {
protected:
    void StartWithProbeViews(std::vector<std::string> args = {})
    {
        Start(std::make_unique<ProbeApp>(), std::move(args));
    }
    // The fixture keeps the template and hands out a plain pointer, which stays valid for the rest
    // of the test even if the vector grows, because the vector stores pointers and not the
    // templates themselves.
    CMultiDocTemplate* UseProbeTemplate()
    {
        // Template 3 with probe views in place of the empty ones.
        auto t = std::make_unique<CMultiDocTemplate>(
            IDR_TECH10, "\nDornick\nReport tech 10\n", [] { return std::make_unique<CDocument>(); },
            [](QWidget* parent) { return new ProbeView(parent); }, klr::CreateSplitFrame);
        CMultiDocTemplate* raw = t.get();
        m_templates.push_back(std::move(t));
        return raw;
    }
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
};

TEST_F(ChildFrameTest, ReportWindowOpensMaximisedWithItsSplitter)
{
    Start();
    CMultiDocTemplate* tpl = UseProbeTemplate();
    CDocument* doc = tpl->OpenDocumentFile("/r/first.KLR", Frame());
    ASSERT_NE(doc, nullptr);
    // Lets the queued show and layout events run before the geometry is compared.
    QCoreApplication::processEvents();
    auto* frame = dynamic_cast<CSplitFrame*>(Frame()->m_wndMdiClient.subWindowList().value(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), Frame()->m_wndMdiClient.viewport()->rect()); // fills the workspace
    ASSERT_NE(frame->m_wndSplitter, nullptr);
    EXPECT_EQ(frame->m_wndSplitter->orientation(), Qt::Vertical);
    EXPECT_EQ(frame->GetPaneCount(), 1);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(doc->GetTitle(), "first.KLR");
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("first.KLR"));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Dornick - [first.KLR]"));
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], "/r/first.KLR");
    EXPECT_EQ(Frame()->GetCurrentMenuId(), UINT(IDR_TECH10));

    // Split: a second view of the same document below the first.
    frame->OnWindowSplit();
    ASSERT_EQ(frame->GetPaneCount(), 2);
    EXPECT_EQ(frame->GetPane(1)->GetDocument(), doc);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_GE(frame->GetPane(0)->minimumHeight(), kSplitterMinPane);
    frame->OnWindowSplit();
    EXPECT_EQ(frame->GetPaneCount(), 1);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    // Splitting at a height leaves both panes their minimum size.
    int h = frame->m_wndSplitter->height();
    // The first height is one pixel short for the upper pane. The second would give the lower pane
    // exactly the minimum before the splitter handle takes its share. Both are refused, and a
    // refused split must leave one pane, or the split at 150 could not succeed.
    EXPECT_FALSE(frame->SplitRow(kSplitterMinPane - 1));
    EXPECT_FALSE(frame->SplitRow(h - kSplitterMinPane));
    EXPECT_TRUE(frame->SplitRow(150));
    EXPECT_EQ(frame->m_wndSplitter->sizes().value(0), 150);
    EXPECT_EQ(frame->GetPane(0)->GetDocument(), frame->GetPane(1)->GetDocument());
    // Back to one pane, so the rest of the test deals with one view per window.
    frame->OnWindowSplit();

    // A second report window; activating the first brings it back to the front.
    CDocument* second = tpl->OpenDocumentFile("/r/second.KLR", Frame());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tpl->FindDocument("/r/second.KLR"), second);
    // Opening the second report makes its window the active one, so the activation below really
    // has something to change.
    EXPECT_NE(Frame()->GetActiveFrame(), frame);
    frame->ActivateFrame();
    EXPECT_EQ(Frame()->GetActiveFrame(), frame);
    second->OnCloseDocument();
    // Qt holds back deleteLater() objects until control returns to an event loop, and
    // processEvents() alone does not delete them here. Without this line the closed document could
    // still be in the template's list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tpl->GetDocuments().size(), 1u);

    // File Close closes the window, which deletes the document.
    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame()->m_wndMdiClient.subWindowList().isEmpty());
    EXPECT_TRUE(tpl->GetDocuments().empty());
    EXPECT_EQ(Frame()->GetCurrentMenuId(), UINT(IDR_MAINFRAME));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Dornick"));
}

TEST_F(ChildFrameTest, TheQuickFindBoxSelectsItsTextWhenItGainsTheFocus)
{
    Start();
    CDocument* doc = UseProbeTemplate()->OpenDocumentFile("/r/a.KLR", Frame());
    ASSERT_NE(doc, nullptr);
    // A widget can have the focus only in the active window, so this has to come before the focus
    // checks.
    QApplication::setActiveWindow(Frame());
    QCoreApplication::processEvents();
    // The box starts disabled and a disabled widget takes no focus; this pass asks the active view
    // and enables it.
    Frame()->UpdateCommandUI();
    QComboBox* box = Frame()->m_wndToolBar.m_wndQuickFind;
    ASSERT_TRUE(box->isEnabled());
    box->setEditText(QStringLiteral("needle"));
    // A click, the keyboard, or any other way into the box.
    for (Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::TabFocusReason, Qt::OtherFocusReason}) {
        // Each round starts with the focus in the view, nothing selected and the cursor inside the
        // word, so a selection left by the round before cannot pass for a new one. Qt's line edit
        // selects its text by itself on Tab but not on a mouse click, hence the separate reasons.
        doc->GetFirstView()->setFocus();
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(2);
        QCoreApplication::processEvents();
        ASSERT_FALSE(box->hasFocus());
        box->setFocus(reason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->hasFocus()) << reason;
        EXPECT_EQ(box->lineEdit()->selectedText().toStdString(), "needle") << reason;
    }
}

TEST_F(ChildFrameTest, TheWindowMenuListsTheReportsAndTheKeysCloseAndCycleThem)
{
    Start();
    CMultiDocTemplate* tpl = UseProbeTemplate();
    // The ampersand in the second name has to be doubled in the menu, where a single one would
    // mark the next character as the mnemonic.
    const char* names[] = {"first.KLR", "second & more.KLR", "third.KLR"};
    for (const char* name : names)
        ASSERT_NE(tpl->OpenDocumentFile(std::string("/r/") + name, Frame()), nullptr);
    QCoreApplication::processEvents();
    Frame()->activateWindow();
    // Window shortcuts fire only in the active window, so the key clicks below depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    // Creation order keeps windows[0] to windows[2] matched to names[0] to names[2], whichever
    // window is active.
    const QList<QMdiSubWindow*> windows = Frame()->m_wndMdiClient.subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);

    QMenu* windowMenu = nullptr;
    for (QMenu* m : Frame()->GetMenus(IDR_TECH10))
        if (m->title() == QStringLiteral("&Window"))
            windowMenu = m;
    ASSERT_NE(windowMenu, nullptr);
    // The report windows after the menu's own items, the active one checked.
    auto listed = [&] {
        // The list is brought up to date when the menu is about to show. Sending the signal by
        // hand does this without opening a popup that would block the test.
        emit windowMenu->aboutToShow();
        std::vector<std::string> items;
        // An entry counts as a report window if it is no separator and carries no data.
        for (QAction* a : windowMenu->actions())
            if (!a->isSeparator() && a->data().isNull())
                items.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
        return items;
    };
    EXPECT_EQ(listed(), (std::vector<std::string> {"&1 first.KLR", "&2 second && more.KLR", "&3 third.KLR *"}));
    EXPECT_EQ(listed().size(), 3u); // shown again, listed once
    for (QAction* a : windowMenu->actions())
        if (a->text() == QStringLiteral("&1 first.KLR"))
            a->trigger();
    EXPECT_EQ(Frame()->GetActiveFrame(), windows[0]);
    EXPECT_EQ(listed(), (std::vector<std::string> {"&1 first.KLR *", "&2 second && more.KLR", "&3 third.KLR"}));

    // Ctrl+F6 and Ctrl+Tab go to the next window, Ctrl+F4 and Ctrl+W close
    // the active one.
    QTest::keyClick(Frame(), Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(Frame()->GetActiveFrame(), windows[1]);
    QTest::keyClick(Frame(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Frame()->GetActiveFrame(), windows[2]);
    QTest::keyClick(Frame(), Qt::Key_F4, Qt::ControlModifier);
    // The closed window leaves the workspace only once its deferred delete has run; the counts
    // below and the next key click rely on that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame()->m_wndMdiClient.subWindowList().size(), 2);
    EXPECT_EQ(tpl->GetDocuments().size(), 2u);
    EXPECT_EQ(listed().size(), 2u);
    QTest::keyClick(Frame(), Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame()->m_wndMdiClient.subWindowList().size(), 1);
}

TEST_F(ChildFrameTest, CascadeKeepsReportWindowsAtAUsableSize)
{
    Start();
    CMultiDocTemplate* tpl = UseProbeTemplate();
    for (const char* name : {"/r/a.KLR", "/r/b.KLR", "/r/c.KLR"})
        ASSERT_NE(tpl->OpenDocumentFile(name, Frame()), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame()->DispatchCommand(ID_WINDOW_CASCADE));
    const QSize area = Frame()->m_wndMdiClient.viewport()->size();
    std::set<int> tops; // each window's title bar shows below the one behind it
    for (QMdiSubWindow* w : Frame()->m_wndMdiClient.subWindowList()) {
        EXPECT_FALSE(w->isMaximized());
        // Report windows open maximised, so this size comes from the cascade. The one pixel allows
        // for rounding: three quarters of 1001 is 750.75, which integer division cuts to 750.
        EXPECT_GE(w->width(), area.width() * 3 / 4 - 1);
        EXPECT_GE(w->height(), area.height() * 3 / 4 - 1);
        tops.insert(w->pos().y());
    }
    // Three windows give three different tops; two at the same height would leave only two values
    // in the set.
    EXPECT_EQ(tops.size(), 3u);
}

TEST_F(ChildFrameTest, CommandsRouteThroughTheActiveViewAndTheQuickFindBox)
{
    Start();
    CMultiDocTemplate* tpl = UseProbeTemplate();
    CDocument* doc = tpl->OpenDocumentFile("/r/a.KLR", Frame());
    ASSERT_NE(doc, nullptr);
    // The cast holds because the probe template creates its views as ProbeView.
    auto* view = static_cast<ProbeView*>(doc->GetFirstView());
    QCoreApplication::processEvents();

    EXPECT_TRUE(Frame()->DispatchCommand(ID_FILE_PRINT));
    EXPECT_EQ(view->m_prints, 1);
    // Gaining the focus makes the view the application's current view.
    m_app->m_pCurrentView = nullptr;
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    // Sending the event straight to the view tests its handler without needing an active window.
    QApplication::sendEvent(view, &focusIn);
    EXPECT_EQ(m_app->m_pCurrentView, view);
    Frame()->UpdateCommandUI();
    QComboBox* box = Frame()->m_wndToolBar.m_wndQuickFind;
    EXPECT_TRUE(box->isEnabled());

    CFindBar& bar = Frame()->m_wndToolBar;
    // Enter on an empty box beeps and is consumed.
    box->setEditText(QString());
    EXPECT_TRUE(bar.PreTranslateKey(Qt::Key_Return));
    // Without a current view the text is neither searched nor recorded.
    box->setEditText(QStringLiteral("needle"));
    m_app->m_pCurrentView = nullptr;
    // False means the key was not consumed. The empty history shows that the text was not recorded
    // on the way.
    EXPECT_FALSE(bar.PreTranslateKey(Qt::Key_Return));
    EXPECT_TRUE(m_app->m_strFindHistory[0].empty());
    EXPECT_TRUE(bar.PreTranslateKey(Qt::Key_Escape)); // swallowed
    // With a current view: recorded, box refilled, searched in the view.
    m_app->m_pCurrentView = view;
    EXPECT_TRUE(bar.PreTranslateKey(Qt::Key_Return));
    EXPECT_EQ(m_app->m_strFindHistory[0], "needle");
    ASSERT_EQ(view->m_found.size(), 1u);
    EXPECT_EQ(view->m_found[0], "needle");
    // One entry shows that the two earlier attempts left nothing in the list.
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentIndex(), 0);
    // Down opens the closed list.
    EXPECT_TRUE(bar.PreTranslateKey(Qt::Key_Down));
    // Closes the popup again so that it does not stay open over the steps that follow.
    box->hidePopup();

    // A destroyed view is no longer the current view; the bar goes back to type 0.
    Frame()->SetToolbarType(1);
    Frame()->m_wndStatusBar.SetPaneText(1, " 1/3 ");
    // Deleting the window directly destroys its view at once, so no deferred delete has to be run
    // before the checks.
    delete Frame()->m_wndMdiClient.subWindowList().value(0);
    EXPECT_EQ(m_app->m_pCurrentView, nullptr);
    EXPECT_EQ(Frame()->m_nToolbarType, 0);
    EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(1), "");
}

} // namespace
