/*
 * Builds and runs the main window: tool bar with quick-find box, status bar, menus and the
 * workspace of report windows. Commands from menus, tool buttons and accelerators meet in
 * DispatchCommand, which asks the targets on the route for the command's state and then lets the
 * first one that handles it run it. UpdateCommandUI uses the same route to refresh the controls,
 * mostly through a request that gathers several causes into one run. Tool bar changes take two
 * steps: SetButtonInfo drops a position's action, and RebuildBar must follow to make the new one.
 * Two timers keep the clock and lock-key panes current.
 */
#include "MainFrame.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>

#include <algorithm>
#include <ctime>

#include "AnsiText.h"
#include "DornickApp.h"
#include "ImageDC.h"
#include "KeyLocks.h"
#include "MessageBox.h"
#include "MultiDocTemplate.h"
#include "NativePath.h"
#include "RenameFile.h"
#include "SplitFrame.h"
#include "ToolBarImages.h"
#include "View.h"

namespace {

// Holds the replacement for the system clock. While it is empty LocalTime reads the system's local
// time, so setting an empty function brings the system clock back.
std::function<void(int&, int&)>& ClockSource()
{
    static std::function<void(int&, int&)> source;
    return source;
}

void LocalTime(int& hour, int& minute)
{
    if (ClockSource()) {
        ClockSource()(hour, minute);
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    hour = tm.tm_hour;
    minute = tm.tm_min;
}

// A generation position of the tool bar: a button, a 12-pixel gap, or a
// position the layout leaves as it is.
struct LayoutEntry {
    enum Kind { Button, Gap, Keep } kind;
    UINT id = 0;
    int image = 0;
    UINT style = TBBS_BUTTON;
};

// A separator has no picture, so its width in pixels travels in the image argument of
// SetButtonInfo; this value goes where a button has its picture number.
constexpr int kGapWidth = 12;
// Entry i of a layout belongs to position 13 + i: entry 0 is position 13 and entry 18 is position
// 31.
constexpr int kFirstGenerationIndex = 13;
constexpr int kGenerationPositions = 19; // 13..31

LayoutEntry B(UINT id, int image, UINT style = TBBS_BUTTON)
{
    return {LayoutEntry::Button, id, image, style};
}
const LayoutEntry G {LayoutEntry::Gap};
const LayoutEntry K {LayoutEntry::Keep};

// Indexed by tool bar type minus 1, so types 1 to 4 pick the rows in the order below. Every row
// needs all 19 entries: one left out would be a button with id 0, not a gap.
const LayoutEntry kLayouts[4][kGenerationPositions] = {
    // tech 10
    {B(ID_WITHOUT_OBSERVATION, 6), G, B(ID_WITH_OBSERVATION, 7), B(ID_NOT_PRESENTED, 8), G, G,
     B(ID_FILTER_SELECTION, 9), G, B(ID_CREATE_SECTION_ON_LEVEL_CHANGE, 19), G, B(ID_DISPLAY_ACTION_FRAME, 20), G, G, G,
     G, G, G, K, K},
    // tech 16
    {B(ID_OFFICIAL_REPORT, 16, TBBS_CHECKBOX), G, B(ID_REGULAR_CONTROL, 12), B(ID_NON_REGULAR_CONTROL, 14), G,
     B(ID_WITH_MEASURE, 13), G, B(ID_WITHOUT_OBSERVATION, 6), G, B(ID_WITH_OBSERVATION, 10), B(ID_WITH_INFRACTION, 11),
     B(ID_NOT_PRESENTED, 8), G, G, B(ID_FILTER_SELECTION, 9), G, G, G, G},
    // tech 20
    {B(ID_WITHOUT_OBSERVATION, 6), G, B(ID_WITH_INFRACTION, 11), B(ID_WITH_OBSERVATION, 7), B(ID_WITH_MEASURE, 13),
     B(ID_NOT_PRESENTED, 8), B(ID_NOT_APPLYING, 17), G, G, B(ID_DISPLAY_ACTION_FRAME, 20), G, B(ID_FILTER_SELECTION, 9),
     G, B(ID_FILTER_OPERATION_TYPE, 18), G, B(ID_CREATE_SECTION_ON_LEVEL_CHANGE, 19), G, G, G},
    // tech 35
    {G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, G, K, K},
};

struct FixedButton {
    int index;
    UINT id;
    int image;
};
// SetToolbarType writes these six on each call. Position 10 is also written by OnCreate, as a gap,
// and turns into the find-next button at the next SetToolbarType call.
const FixedButton kFixedButtons[6] = {
    {0, ID_FILE_OPEN, 1},  {1, ID_FILE_CLOSE, 2}, {2, ID_FILE_SAVE, 21},
    {4, ID_FILE_PRINT, 3}, {5, ID_APP_ABOUT, 4},  {10, ID_EDIT_FIND_NEXT, 5},
};

QFont FontFromLogFont(const LOGFONT& lf)
{
    QFont font(QString::fromLatin1(lf.lfFaceName));
    // Either sign is taken as a size in pixels, so -13 gives 13. Zero keeps Qt's default size, as
    // setPixelSize accepts only values above zero.
    if (lf.lfHeight != 0)
        font.setPixelSize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    font.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic != 0);
    // The high four bits hold the font family and the low ones the pitch: 0x22 & 0xF0 gives 0x20.
    if ((lf.lfPitchAndFamily & 0xF0) == 0x20) // FF_SWISS
        font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

namespace klr {

std::string FormatClock(int hour, int minute)
{
    // Hour 9 and minute 5 give "9:05"; the hour is not padded.
    char buf[30];
    // "%d:%02.2d": the precision already gives the minute two digits.
    std::snprintf(buf, sizeof buf, "%d:%.2d", hour, minute);
    return buf;
}

void SetClockSource(std::function<void(int&, int&)> source)
{
    ClockSource() = std::move(source);
}

// Accepts only a plain file name, so that the joined path stays directly in folder. The two are
// joined as they are, so folder must be empty or end in its slash. On false, path is left empty.
bool HelpFileInFolder(const std::string& folder, const std::string& name, std::string& path)
{
    path.clear();
    if (name.empty() || name.front() == '/' || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name == "." || name == "..")
        return false;
    path = folder + name;
    return true;
}

void OpenHelpFile(const std::string& helpPath)
{
    QString file = QFile::decodeName(QByteArray::fromStdString(helpPath));
    if (helpPath.empty() || !QFileInfo(file).isFile()) {
        AfxMessageBox("No help file is installed.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return;
    // The file is there, but the desktop has nothing that opens it.
    AfxMessageBox("The help file " + klr::ToAnsi(file) + " could not be opened.", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace klr

// Runs at each tick of the clock timer and once directly from OnCreate. It does nothing while the
// window has no status bar or the bar no clock pane.
void ClockTimerProc(QWidget* window)
{
    if (!window)
        return;
    CStatusBar* bar = window->findChild<CStatusBar*>();
    if (!bar)
        return;
    int hour = 0, minute = 0;
    LocalTime(hour, minute);
    std::string text = klr::FormatClock(hour, minute);
    int index = bar->CommandToIndex(ID_INDICATOR_CLOCK);
    if (index < 0)
        return;
    UINT id = 0, style = 0;
    int width = 0;
    // Id and style are read back so that SetPaneInfo changes the width alone. The width follows
    // the text, which grows by a digit when 9:59 becomes 10:00.
    bar->GetPaneInfo(index, id, style, width);
    bar->SetPaneInfo(index, id, style, bar->fontMetrics().horizontalAdvance(klr::FromAnsi(text)));
    bar->SetPaneText(index, text, true);
}

// --- CFindBar ------------------------------------------------------------

CFindBar::CFindBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(klr::kToolBarImageWidth, klr::kToolBarImageHeight));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

CFindBar::~CFindBar()
{
    m_fontQuickFind.DeleteObject();
    // The actions were made without a parent, so the bar has to delete them itself.
    for (Position& p : m_positions)
        delete p.action;
    // The box's key filter must not look at the box while it is destroyed.
    m_wndQuickFind = nullptr;
    delete m_quickFindAction; // deletes the box
}

// Throws away all positions and their actions and starts with nCount default ones; a negative
// count means none. The quick-find action is kept apart from the positions and survives this.
void CFindBar::SetButtons(int nCount)
{
    for (Position& p : m_positions)
        delete p.action;
    m_positions.assign(static_cast<std::size_t>(nCount > 0 ? nCount : 0), Position {});
    RebuildBar();
}

void CFindBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Position& p = m_positions[static_cast<std::size_t>(nIndex)];
    // An unchanged position keeps its action, and with it the enabled and checked state, and gives
    // RebuildBar nothing to do.
    if (p.id == nID && p.style == nStyle && p.image == iImage)
        return;
    p.id = nID;
    p.style = nStyle;
    p.image = iImage;
    // Deleting an action also takes it off the bar. The null pointer tells RebuildBar that this
    // position needs a new one.
    delete p.action;
    p.action = nullptr;
}

void CFindBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        iImage = 0;
        return;
    }
    const Position& p = m_positions[static_cast<std::size_t>(nIndex)];
    nID = p.id;
    nStyle = p.style;
    iImage = p.image;
}

QRect CFindBar::GetItemRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    const Position& p = m_positions[static_cast<std::size_t>(nIndex)];
    // The quick-find position never gets an action of its own once the box exists, so its place is
    // that of the box's action.
    QAction* a = (p.id == ID_QUICK_FIND && m_quickFindAction) ? m_quickFindAction : p.action;
    QWidget* w = a ? widgetForAction(a) : nullptr;
    return w ? w->geometry() : QRect();
}

QAction* CFindBar::ButtonAction(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    const Position& p = m_positions[static_cast<std::size_t>(nIndex)];
    // Separators, the quick-find position among them, give nullptr, so command updates do not
    // touch the gaps.
    return (p.style & TBBS_SEPARATOR) ? nullptr : p.action;
}

// Brings the bar in line with m_positions. It returns early when the number of actions fits and no
// position lacks one, which makes repeated calls cheap.
void CFindBar::RebuildBar()
{
    bool changed = actions().size() != static_cast<qsizetype>(m_positions.size());
    for (Position& p : m_positions)
        if (!p.action && !(p.id == ID_QUICK_FIND && m_quickFindAction))
            changed = true;
    if (!changed)
        return;
    // addAction appends at the end, so a new action gets to its place only if all are taken off
    // and added again in order. removeAction does not delete, so the kept actions come back with
    // their state.
    for (QAction* a : actions())
        removeAction(a);
    for (Position& p : m_positions) {
        if (p.id == ID_QUICK_FIND && (p.style & TBBS_SEPARATOR) && m_quickFindAction) {
            m_wndQuickFind->setFixedWidth(p.image);
            addAction(m_quickFindAction);
            continue;
        }
        if (!p.action) {
            if (p.style & TBBS_SEPARATOR) {
                auto* gap = new QWidgetAction(nullptr);
                auto* spacer = new QWidget;
                spacer->setFixedWidth(p.image);
                gap->setDefaultWidget(spacer);
                p.action = gap;
            } else {
                auto* a = new QAction(klr::ToolBarImage(p.image), klr::FromAnsi(klr::CommandTip(p.id)), nullptr);
                a->setStatusTip(klr::FromAnsi(klr::CommandPrompt(p.id)));
                a->setCheckable((p.style & TBBS_CHECKBOX) != 0);
                // The id is copied into the handler, because the entry p refers to can change or
                // go away when the positions are set anew. m_onCommand is looked at on the click,
                // so it may be set after the button is made.
                UINT id = p.id;
                QObject::connect(a, &QAction::triggered, this, [this, id] {
                    if (m_onCommand)
                        m_onCommand(id);
                });
                p.action = a;
            }
        }
        addAction(p.action);
    }
}

bool CFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (m_wndQuickFind && (watched == m_wndQuickFind || watched == m_wndQuickFind->lineEdit())) {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            // True keeps the key from the box and its edit field; any other key takes its normal
            // way.
            if (PreTranslateKey(key))
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            // By a click or by the keyboard (the box holds the focus, its
            // edit field follows it), after the click that gave the focus
            // has placed the caret.
            QTimer::singleShot(0, this, [this] { OnSetFocusQuickFind(); });
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void CFindBar::OnSetFocusQuickFind()
{
    if (m_wndQuickFind && m_wndQuickFind->lineEdit())
        m_wndQuickFind->lineEdit()->selectAll();
}

// Handles the keys of the quick-find box and returns true when the key is used up. Escape goes
// back to the report, Down opens the list, Return or Enter starts the find.
bool CFindBar::PreTranslateKey(int key)
{
    if (!m_wndQuickFind)
        return false;
    CDornickApp* app = DornickGetApp();
    switch (key) {
    case Qt::Key_Escape:
        if (app && app->m_pCurrentView)
            app->m_pCurrentView->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Down:
        // With the list already open, Down must reach it to move the selection.
        if (m_wndQuickFind->view() && m_wndQuickFind->view()->isVisible())
            return false;
        m_wndQuickFind->showPopup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        std::string text = klr::ToAnsi(m_wndQuickFind->currentText());
        if (text.empty()) {
            QApplication::beep();
            return true;
        }
        if (!app || !app->m_pCurrentView)
            return false;
        // The history takes the text before the list is filled from it, so that the list already
        // holds the new entry when entry 0 is chosen.
        app->AddToFindHistory(text);
        app->FillFindCombo(m_wndQuickFind);
        m_wndQuickFind->setCurrentIndex(0);
        OnSetFocusQuickFind();
        // The find can leave another view current. The pointer is kept only for the comparison
        // afterwards, and the focus goes back to this view only if it is still the current one.
        CView* view = app->m_pCurrentView;
        view->OnQuickFind(text);
        if (app->m_pCurrentView == view)
            view->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}

// --- CMainFrame ----------------------------------------------------------

CMainFrame::CMainFrame()
{
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    // The main frame comes after the view, document, template and report frame on the route, so
    // this disables the box only when none of them has answered for it.
    AddUpdate(ID_QUICK_FIND, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });
    AddUpdate(ID_INDICATOR_CLOCK, [](CCmdUI* pCmdUI) { pCmdUI->Enable(true); });
    const std::pair<UINT, int> languages[] = {{ID_HELP_FRENCH, 1}, {ID_HELP_DUTCH, 2}, {ID_HELP_ENGLISH, 3}};
    for (auto [id, lang] : languages) {
        // The handler outlives the constructor's local array, so it takes its own copy of the
        // language number. Choosing the language already in use does nothing, which spares the
        // renaming of help files.
        AddCommand(id, [this, lang = lang] {
            CDornickApp* app = DornickGetApp();
            if (app && app->m_nHelpLanguage != lang)
                ChangeHelpLanguage(static_cast<short>(lang));
        });
        AddUpdate(id, [lang = lang](CCmdUI* pCmdUI) {
            CDornickApp* app = DornickGetApp();
            if (app && pCmdUI)
                pCmdUI->SetCheck(app->m_nHelpLanguage == lang);
        });
    }
    AddUpdate(ID_FILE_NEW, [](CCmdUI* pCmdUI) {
        CDornickApp* app = DornickGetApp();
        if (app && pCmdUI)
            pCmdUI->Enable(app->m_bFileNewEnabled);
    });
    for (UINT id : {ID_HELP_INDEX, ID_DEFAULT_HELP, ID_HELP_USING, ID_HELP, ID_CONTEXT_HELP})
        AddCommand(id, [this] { OnHelpIndex(); });
    AddCommand(AFX_IDW_TOOLBAR, [this] { m_wndToolBar.setVisible(!m_wndToolBar.isVisible()); });
    AddUpdate(AFX_IDW_TOOLBAR, [this](CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndToolBar.isVisible()); });
    AddCommand(AFX_IDW_STATUS_BAR, [this] { m_wndStatusBar.setVisible(!m_wndStatusBar.isVisible()); });
    AddUpdate(AFX_IDW_STATUS_BAR, [this](CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndStatusBar.isVisible()); });
    AddCommand(ID_APP_EXIT, [this] { close(); });
    AddCommand(ID_WINDOW_CASCADE, [this] { m_wndMdiClient.cascadeSubWindows(); });
    AddCommand(ID_WINDOW_TILE_HORZ, [this] { m_wndMdiClient.tileSubWindows(); });
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ})
        AddUpdate(id, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(!m_wndMdiClient.subWindowList().isEmpty()); });
}

CMainFrame::~CMainFrame()
{
    if (m_clockTimer)
        m_clockTimer->stop();
    // Deleting the report windows below moves the focus and the active window. With these
    // connections still in place, the handlers would run on a frame that is being taken down.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&m_wndMdiClient, nullptr, this, nullptr);
    // Report windows go before the bars they talk to.
    for (QMdiSubWindow* w : m_wndMdiClient.subWindowList())
        delete w;
}

bool CMainFrame::LoadFrame()
{
    // The frame's style: an overlapped window that carries the document
    // title and opens maximised.
    setWindowTitle(QStringLiteral("Dornick"));
    // The icon: the workspace logo in small.
    QImage icon(48, 48, QImage::Format_RGB32);
    {
        CImageDC dc(&icon);
        CMdiKlWnd::DrawBackground(&dc, icon.width(), icon.height());
        dc.End();
    }
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    setWindowState(windowState() | Qt::WindowMaximized);
    return OnCreate() == 0;
}

// Returns 0 on success and -1 when the status bar panes cannot be made, which LoadFrame reports as
// false. The bars come before the timers, whose first runs already write to the panes.
int CMainFrame::OnCreate()
{
    // 1, 2. The workspace with its drawn background.
    setCentralWidget(&m_wndMdiClient);
    connect(&m_wndMdiClient, &QMdiArea::subWindowActivated, this, [this] { OnSubWindowActivated(); });

    // 3 to 5. The tool bar with 37 separators.
    addToolBar(Qt::TopToolBarArea, &m_wndToolBar);
    m_wndToolBar.m_onCommand = [this](UINT id) { DispatchCommand(id); };
    m_wndToolBar.SetButtons(kToolBarPositions);

    // 6 to 8. The status bar and its panes.
    setStatusBar(&m_wndStatusBar);
    // Pane 0 shows messages and panes 2 to 4 the lock keys. Pane 5 starts without an id and gets
    // the clock's below; ClockTimerProc finds it by that id, so this has to happen before its
    // first run.
    if (!m_wndStatusBar.SetIndicators({0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, 0}))
        return -1;
    m_wndStatusBar.SetPaneInfo(1, 0, SBPS_POPOUT, 60);
    m_wndStatusBar.SetPaneInfo(5, ID_INDICATOR_CLOCK, SBPS_NORMAL, 40);

    // 9, 10. The clock.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("timer%1").arg(kClockTimerId));
    m_clockTimer->setInterval(kClockInterval);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { ClockTimerProc(this); });
    m_clockTimer->start();
    // A direct first run, so that the time shows before the first tick.
    ClockTimerProc(this);

    // The lock-key panes, where the desktop tells the lock state.
    m_indicatorTimer = new QTimer(this);
    m_indicatorTimer->setInterval(500);
    connect(m_indicatorTimer, &QTimer::timeout, this, [this] { UpdateKeyIndicators(); });
    m_indicatorTimer->start();
    // This run may already stop the timer, so m_indicatorTimer must be set before it.
    UpdateKeyIndicators();

    // 11, 12. The fixed buttons; room for the quick-find box and a gap.
    SetToolbarType(0);
    // SetButtonInfo only records these two positions. They are laid out by the RebuildBar call
    // below, once the box exists to fill its place.
    m_wndToolBar.SetButtonInfo(9, ID_QUICK_FIND, TBBS_SEPARATOR, 140);
    m_wndToolBar.SetButtonInfo(10, 0, TBBS_SEPARATOR, kGapWidth);

    // 13, 14. The quick-find box.
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("9999"));
    combo->setEditable(true);
    // Keeps Qt from adding typed text to the list by itself; the entries come from the find
    // history through FillFindCombo.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setFixedWidth(140);
    combo->setMaxVisibleItems(6); // a list about 100 pixels high
    combo->setStatusTip(klr::FromAnsi(klr::CommandPrompt(ID_QUICK_FIND)));
    m_wndToolBar.m_wndQuickFind = combo;
    auto* action = new QWidgetAction(nullptr);
    action->setDefaultWidget(combo);
    m_wndToolBar.m_quickFindAction = action; // owned by the bar
    // The filter is needed on both objects, since focus and keys can arrive at the box or at the
    // edit field inside it.
    combo->installEventFilter(&m_wndToolBar);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(&m_wndToolBar);
    m_wndToolBar.RebuildBar();

    // 15. The find history.
    if (CDornickApp* app = DornickGetApp())
        app->FillFindCombo(combo);

    // 16, 17. The box's font.
    LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = 0x02 | 0x20; // VARIABLE_PITCH | FF_SWISS
    SetFaceName(lf, "MS Sans Serif");
    if (!m_wndToolBar.m_fontQuickFind.CreateFontIndirect(&lf))
        return 0;
    combo->setFont(FontFromLogFont(m_wndToolBar.m_fontQuickFind.LogFont()));

    // Menus and accelerators.
    OnSubWindowActivated();
    for (const klr::Accelerator& a : klr::Accelerators()) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(a.key)), this);
        shortcut->setContext(Qt::WindowShortcut);
        UINT id = a.id;
        // The accelerators go through DispatchCommand, which checks the state itself, so a
        // disabled command does not run by its key either.
        connect(shortcut, &QShortcut::activated, this, [this, id] { DispatchCommand(id); });
    }
    // The keys of the workspace: close the active report window, go to the
    // next or the previous one.
    const std::pair<const char*, void (QMdiArea::*)()> windowKeys[] = {
        {"Ctrl+F4", &QMdiArea::closeActiveSubWindow},
        {"Ctrl+W", &QMdiArea::closeActiveSubWindow},
        {"Ctrl+F6", &QMdiArea::activateNextSubWindow},
        {"Ctrl+Tab", &QMdiArea::activateNextSubWindow},
        {"Ctrl+Shift+F6", &QMdiArea::activatePreviousSubWindow},
        {"Ctrl+Shift+Tab", &QMdiArea::activatePreviousSubWindow},
    };
    for (const auto& [key, slot] : windowKeys) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        shortcut->setContext(Qt::WindowShortcut);
        // These keys act on the workspace directly, without DispatchCommand and the state it asks
        // for.
        connect(shortcut, &QShortcut::activated, &m_wndMdiClient, slot);
    }
    connect(qApp, &QApplication::focusChanged, this, [this] { RequestCommandUIUpdate(); });
    UpdateCommandUI();
    return 0;
}

void CMainFrame::SetToolbarType(int type)
{
    for (const FixedButton& b : kFixedButtons)
        m_wndToolBar.SetButtonInfo(b.index, b.id, TBBS_BUTTON, b.image);
    // The generation positions change only for a new type from 1 to 4; type 0 leaves them alone.
    // For type 3 and i = 2, the third row's ID_WITH_INFRACTION goes to position 15. The comparison
    // needs the old m_nToolbarType, so the member is set only at the end.
    if (type != m_nToolbarType && type >= 1 && type <= 4) {
        const LayoutEntry* layout = kLayouts[type - 1];
        for (int i = 0; i < kGenerationPositions; ++i) {
            const LayoutEntry& e = layout[i];
            if (e.kind == LayoutEntry::Button)
                m_wndToolBar.SetButtonInfo(kFirstGenerationIndex + i, e.id, e.style, e.image);
            else if (e.kind == LayoutEntry::Gap)
                m_wndToolBar.SetButtonInfo(kFirstGenerationIndex + i, 0, TBBS_SEPARATOR, kGapWidth);
        }
    }
    // Needed for an unchanged type too, since the fixed buttons above may have replaced a
    // position's action.
    m_wndToolBar.RebuildBar();
    if (type != m_nToolbarType) {
        m_wndToolBar.update();
        m_nToolbarType = type;
        RequestCommandUIUpdate();
    }
}

// The help file in use has the name m_strHelpFilePath, and the other languages wait in the same
// folder under the names in the INI file. A switch is two renames: from 1 to 3, the active file
// gets the FRFILE name, then the ENFILE file gets the help path. LANG is stored only when that
// second rename succeeds.
void CMainFrame::ChangeHelpLanguage(short language)
{
    CDornickApp* app = DornickGetApp();
    if (!app)
        return;
    // Both arrays are indexed by language minus 1 and must keep the order of the constructor's
    // menu commands: 1 French, 2 Dutch, 3 English.
    const char* keys[3] = {"FRFILE", "NLFILE", "ENFILE"};
    const char* codes[3] = {"FR", "NL", "EN"};
    std::string helpPath = app->m_strHelpFilePath;
    std::size_t slash = helpPath.find_last_of('/');
    // The slash stays in the folder, as HelpFileInFolder needs it: "/a/b.HLP" gives "/a/". A path
    // without a slash gives an empty folder.
    std::string folder = slash == std::string::npos ? std::string() : helpPath.substr(0, slash + 1);

    std::string names[3];
    bool usable[3];
    for (int i = 0; i < 3; ++i) {
        std::string name = app->GetProfileString("HELP", keys[i], nullptr);
        usable[i] = klr::HelpFileInFolder(folder, name, names[i]);
    }

    // Put the active file away under the current language's name.
    int current = app->m_nHelpLanguage;
    // This rename has to come first, because it frees the help path that the requested file is to
    // take.
    if (current >= 1 && current <= 3 && usable[current - 1])
        klr::RenameNoReplace(helpPath, names[current - 1]);

    // Bring the requested language's file in.
    if (language >= 1 && language <= 3 && usable[language - 1] && klr::RenameNoReplace(names[language - 1], helpPath))
        app->WriteProfileString("HELP", "LANG", codes[language - 1]);

    app->m_nHelpLanguage = language;
    RequestCommandUIUpdate();
}

void CMainFrame::OnFileOpen()
{
    if (CDornickApp* app = DornickGetApp())
        app->OnFileOpen();
}

void CMainFrame::OnHelpIndex()
{
    if (CDornickApp* app = DornickGetApp())
        klr::OpenHelpFile(app->m_strHelpFilePath);
}

CSplitFrame* CMainFrame::GetActiveFrame() const
{
    // currentSubWindow still names the report window while another program is active, when
    // activeSubWindow would give nullptr. The cast gives nullptr for no window or one of another
    // class.
    return dynamic_cast<CSplitFrame*>(m_wndMdiClient.currentSubWindow());
}

CView* CMainFrame::GetActiveView() const
{
    CSplitFrame* frame = GetActiveFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

namespace {

// Lists who is asked about a command, the most specific first: view, document, template, report
// frame, main frame, application. Those that do not exist are left out. The pointers are not
// owned, so the list is built for each use and must not be kept.
std::vector<CCmdTarget*> CommandRoute(CMainFrame* main)
{
    std::vector<CCmdTarget*> route;
    if (CSplitFrame* frame = main->GetActiveFrame()) {
        if (CView* view = frame->GetActiveView()) {
            route.push_back(view);
            if (CDocument* doc = view->GetDocument()) {
                route.push_back(doc);
                if (doc->GetDocTemplate())
                    route.push_back(doc->GetDocTemplate());
            }
        }
        route.push_back(frame);
    }
    route.push_back(main);
    if (CDornickApp* app = DornickGetApp())
        route.push_back(app);
    return route;
}

bool RouteHasHandler(CMainFrame* main, UINT nID)
{
    for (CCmdTarget* t : CommandRoute(main))
        if (t->HasCommandHandler(nID))
            return true;
    return false;
}

} // namespace

void CMainFrame::SetPreviewLock(bool bLocked)
{
    m_bPreviewLock = bLocked;
    // Runs at once instead of by request, so the controls show the lock before the caller goes on.
    UpdateCommandUI();
}

void CMainFrame::SetMessageText(const std::string& text)
{
    m_wndStatusBar.SetPaneText(0, text);
}

void CMainFrame::RouteUpdate(CCmdUI* pCmdUI)
{
    // Under the preview lock the targets are not asked at all; only closing the report and leaving
    // the program keep their normal state.
    if (m_bPreviewLock && pCmdUI->m_nID != ID_FILE_CLOSE && pCmdUI->m_nID != ID_APP_EXIT) {
        pCmdUI->Enable(false);
        return;
    }
    // The first target that answers decides. If none does, pCmdUI stays as it came and the caller
    // falls back on its own rule.
    for (CCmdTarget* t : CommandRoute(this))
        if (t->OnUpdateCommand(pCmdUI))
            return;
}

bool CMainFrame::DispatchCommand(UINT nID)
{
    // The state is asked afresh, because what the controls show may be out of date until the next
    // update. A state no target has set does not stop the command.
    CCmdUI state(nID);
    RouteUpdate(&state);
    if (state.m_bEnableChanged && !state.m_bEnabled) {
        RequestCommandUIUpdate();
        return false;
    }
    bool ran = false;
    for (CCmdTarget* t : CommandRoute(this)) {
        if (t->OnCommand(nID)) {
            // The handler may have closed the report, so the later pointers of the route may be
            // dead; the loop must end here.
            ran = true;
            break;
        }
    }
    RequestCommandUIUpdate();
    return ran;
}

// Puts the update off until control is back in the event loop. Further requests before that find
// the flag set and add nothing, so a burst of focus and window changes costs one pass.
void CMainFrame::RequestCommandUIUpdate()
{
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    QTimer::singleShot(0, this, [this] { UpdateCommandUI(); });
}

std::vector<QAction*> CMainFrame::ActionsFor(UINT nID) const
{
    std::vector<QAction*> result;
    // One command can have several menu actions, since each menu resource builds its own; the tool
    // buttons are added below.
    auto range = m_actions.equal_range(nID);
    for (auto it = range.first; it != range.second; ++it)
        result.push_back(it->second);
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        m_wndToolBar.GetButtonInfo(i, id, style, image);
        if (id == nID)
            if (QAction* a = m_wndToolBar.ButtonAction(i))
                result.push_back(a);
    }
    return result;
}

void CMainFrame::ApplyUpdate(UINT nID, const CCmdUI& ui, bool enabled)
{
    if (nID == ID_QUICK_FIND) {
        if (m_wndToolBar.m_wndQuickFind)
            m_wndToolBar.m_wndQuickFind->setEnabled(enabled);
        return;
    }
    bool isRecent = nID >= ID_FILE_MRU_FILE1 && nID < ID_FILE_MRU_FILE1 + kMaxRecentFiles;
    for (QAction* a : ActionsFor(nID)) {
        if (isRecent && ui.m_bTextChanged) {
            // An empty text means an unused entry. The first one then stays as a disabled "Recent
            // File", the others are hidden.
            bool placeholder = ui.m_strText.empty();
            a->setVisible(!placeholder || nID == ID_FILE_MRU_FILE1);
            // The entries are paths: in the system's encoding of file names.
            a->setText(placeholder ? QStringLiteral("Recent File")
                                   : QFile::decodeName(QByteArray::fromStdString(ui.m_strText)));
            a->setEnabled(!placeholder);
            continue;
        }
        a->setEnabled(enabled);
        if (ui.m_bCheckChanged) {
            // setChecked has no effect on an action that is not checkable. It does not emit
            // triggered, so showing a check mark does not run the command.
            a->setCheckable(true);
            a->setChecked(ui.m_nCheck != 0);
        }
        if (ui.m_bTextChanged)
            a->setText(klr::FromAnsi(ui.m_strText));
    }
}

void CMainFrame::UpdateCommandUI()
{
    // Cleared first, so that a request made by a handler during this pass leads to another pass.
    m_bUpdatePending = false;
    std::vector<UINT> ids = klr::AllCommandIds();
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        m_wndToolBar.GetButtonInfo(i, id, style, image);
        // Adds the tool bar ids that the command list lacks, each once. Gaps have id 0 and are
        // skipped.
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    for (UINT id : ids) {
        CCmdUI ui(id);
        RouteUpdate(&ui);
        // Where no target set the state, a command is enabled exactly when some target on the
        // route has a handler for it.
        bool enabled = ui.m_bEnableChanged ? ui.m_bEnabled : RouteHasHandler(this, id);
        ApplyUpdate(id, ui, enabled);
    }
}

QAction* CMainFrame::MakeAction(UINT nID, const QString& text, QObject* parent)
{
    auto* a = new QAction(text, parent);
    a->setStatusTip(klr::FromAnsi(klr::CommandPrompt(nID)));
    a->setData(nID);
    connect(a, &QAction::triggered, this, [this, nID] { DispatchCommand(nID); });
    // ActionsFor uses these pointers later without a check, so the actions must live as long as
    // the frame; their menus have it as parent and are not deleted earlier.
    m_actions.emplace(nID, a);
    return a;
}

QMenu* CMainFrame::BuildMenu(const klr::MenuItem& item)
{
    auto* menu = new QMenu(klr::FromAnsi(item.text), this);
    // Updated directly before the menu opens, as a request would only be served after it is shown.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    // The menu with the window arrangement lists the open report windows.
    const bool windowMenu = std::any_of(item.items.begin(), item.items.end(),
                                        [](const klr::MenuItem& m) { return m.id == ID_WINDOW_CASCADE; });
    if (windowMenu)
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(menu); });
    for (const klr::MenuItem& child : item.items) {
        if (child.IsPopup()) {
            menu->addMenu(BuildMenu(child));
        } else if (child.IsSeparator()) {
            menu->addSeparator();
        } else if (child.id == ID_FILE_MRU_FILE1) {
            // The one entry of the resource stands for the whole recent-file list and becomes
            // kMaxRecentFiles actions with consecutive ids. Only the first shows until ApplyUpdate
            // fills in the paths.
            for (int i = 0; i < kMaxRecentFiles; ++i) {
                QAction* a = MakeAction(ID_FILE_MRU_FILE1 + static_cast<UINT>(i),
                                        i == 0 ? klr::FromAnsi(child.text) : QString(), menu);
                a->setVisible(i == 0);
                menu->addAction(a);
            }
        } else {
            menu->addAction(MakeAction(child.id, klr::FromAnsi(child.text), menu));
        }
    }
    return menu;
}

void CMainFrame::FillWindowList(QMenu* menu)
{
    static const char* const kListItem = "klrWindowListItem";
    // Removes the entries of the last opening, known by their property. actions() returns a copy,
    // so deleting in the loop is fine. These actions are not in m_actions, so no pointer to them
    // stays behind.
    for (QAction* a : menu->actions())
        if (a->property(kListItem).toBool()) {
            menu->removeAction(a);
            delete a;
        }
    const QList<QMdiSubWindow*> windows = m_wndMdiClient.subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The separator is marked too, or one more would pile up at each opening.
    menu->addSeparator()->setProperty(kListItem, true);
    int number = 0;
    for (QMdiSubWindow* w : windows) {
        ++number;
        QString title = w->windowTitle();
        // A single & in a menu text marks the access key; doubled, it shows as itself. The numbers
        // 1 to 9 get such a key, while the tenth window reads "10 title".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a =
            menu->addAction((number < 10 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(number).arg(title));
        a->setProperty(kListItem, true);
        a->setCheckable(true);
        a->setChecked(w == m_wndMdiClient.currentSubWindow());
        // Becomes null if the window is destroyed while its entry still exists, and the click then
        // does nothing.
        QPointer<QMdiSubWindow> window(w);
        connect(a, &QAction::triggered, this, [window] {
            if (auto* frame = dynamic_cast<CSplitFrame*>(window.data()))
                frame->ActivateFrame();
        });
    }
}

// Builds the menus of a resource on first use and keeps them, so switching between report windows
// does not add new actions to m_actions each time.
const std::vector<QMenu*>& CMainFrame::GetMenus(UINT nIDResource)
{
    auto it = m_menus.find(nIDResource);
    if (it != m_menus.end())
        return it->second;
    std::vector<QMenu*>& menus = m_menus[nIDResource];
    for (const klr::MenuItem& top : klr::MenuResource(nIDResource))
        menus.push_back(BuildMenu(top));
    return menus;
}

void CMainFrame::OnSubWindowActivated()
{
    CSplitFrame* frame = GetActiveFrame();
    UINT menuId = frame && frame->GetDocTemplate() ? frame->GetDocTemplate()->GetResourceId() : UINT(IDR_MAINFRAME);
    if (menuId != m_nCurrentMenu) {
        m_nCurrentMenu = menuId;
        // Only takes the menus off the bar. They belong to the frame and are put back when a
        // window of their resource is active again.
        menuBar()->clear();
        for (QMenu* m : GetMenus(menuId))
            menuBar()->addMenu(m);
    }
    UpdateTitle();
    RequestCommandUIUpdate();
}

void CMainFrame::UpdateTitle()
{
    // While a report window is maximised the workspace adds " - [title]"
    // to this title itself.
    if (windowTitle().isEmpty() || !GetActiveFrame())
        setWindowTitle(QStringLiteral("Dornick"));
}

void CMainFrame::UpdateKeyIndicators()
{
    bool caps = false, num = false, scroll = false;
    if (!klr::QueryKeyLocks(caps, num, scroll)) {
        // The desktop does not tell: the panes stay blank.
        m_indicatorTimer->stop();
        return;
    }
    // The pane numbers follow the order given to SetIndicators in OnCreate.
    const std::pair<int, bool> panes[] = {{2, caps}, {3, num}, {4, scroll}};
    const char* texts[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        std::string want = panes[i].second ? texts[i] : "";
        // The timer comes twice a second, so a pane is written only when its text changes.
        if (m_wndStatusBar.GetPaneText(panes[i].first) != want)
            m_wndStatusBar.SetPaneText(panes[i].first, want);
    }
}

void CMainFrame::OnClose()
{
    if (m_clockTimer)
        m_clockTimer->stop();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    OnClose();
    // The report windows get their close events while the frame and its bars still stand.
    m_wndMdiClient.closeAllSubWindows();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (!event->mimeData())
        return;
    std::vector<std::string> paths;
    // The drag was accepted for any kind of URL; those that are not local files drop out here, so
    // the list can end up empty and nothing is opened.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(klr::NativePathOfUrl(url));
    event->acceptProposedAction();
    activateWindow();
    OnDropFiles(paths);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths)
{
    CDornickApp* app = DornickGetApp();
    if (!app)
        return;
    // The files open in the order given. The result is not looked at, so one that does not open
    // does not hold up the rest.
    for (const std::string& path : paths)
        app->OpenDocumentFile(path);
}
