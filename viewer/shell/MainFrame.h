// The main window: menus made from the command table, the tool bar with the
// quick-find box, the status bar with the page pane and the clock, the MDI
// workspace with its drawn background, the help-language switch, and the
// routing of commands and command updates.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QToolBar>

#include "Commands.h"
#include "Font.h"
#include "FrameWnd.h"
#include "MdiKlWnd.h"
#include "StatusBar.h"

class QAction;
class QMenu;
class QTimer;
class QWidgetAction;
class CSplitFrame;
class CView;

enum : UINT { TBBS_BUTTON = 0x00, TBBS_SEPARATOR = 0x01, TBBS_CHECKBOX = 0x02 };

inline constexpr int kToolBarPositions = 37;
inline constexpr int kDefaultSeparatorWidth = 8;
inline constexpr int kClockTimerId = 2;
inline constexpr int kClockInterval = 2000; // ms

// The main tool bar: 37 positions, each a button (command, style, image) or
// a separator (width in pixels); position 9 holds the quick-find box.
class CFindBar : public QToolBar {
public:
    explicit CFindBar(QWidget* parent = nullptr);
    ~CFindBar() override;

    void SetButtons(int nCount); // nCount separators of the default width
    // For a button iImage is the image index, for a separator its width.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    int GetCount() const { return static_cast<int>(m_positions.size()); }
    // Rectangle of a position in tool-bar coordinates.
    QRect GetItemRect(int nIndex) const;
    // Lays the bar out anew from its positions.
    void RebuildBar();
    // The action of button position nIndex (nullptr for separators).
    QAction* ButtonAction(int nIndex) const;

    // Key handling of the quick-find box; true when the key is consumed.
    bool PreTranslateKey(int key);
    void OnSetFocusQuickFind();

    QComboBox* m_wndQuickFind = nullptr; // control 9999
    CFont m_fontQuickFind;

    // Runs a command of a button.
    std::function<void(UINT)> m_onCommand;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CMainFrame;
    struct Position {
        UINT id = 0;
        UINT style = TBBS_SEPARATOR;
        int image = kDefaultSeparatorWidth; // image index or separator width
        QAction* action = nullptr; // button action or separator widget action
    };
    std::vector<Position> m_positions;
    QWidgetAction* m_quickFindAction = nullptr;
};

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window: style, bars, workspace, clock, quick-find box.
    bool LoadFrame();
    int OnCreate();

    void SetToolbarType(int type);
    // Files dropped on the window open as reports, one after the other.
    void OnDropFiles(const std::vector<std::string>& paths);
    void ChangeHelpLanguage(short language);
    void OnFileOpen();

    // Runs a command through the command route, unless its update handler
    // disables it; false when nothing ran.
    bool DispatchCommand(UINT nID) override;
    // Asks the command route for the state of nID.
    void RouteUpdate(CCmdUI* pCmdUI);
    // While a print preview runs, the frame's menus, tool bar and keys are
    // off (only closing the report or the program still acts): the
    // preview's own tool bar and keys are the only commands.
    void SetPreviewLock(bool bLocked) override;
    // The status bar's first pane shows text.
    void SetMessageText(const std::string& text) override;
    // Updates every menu item, button and the quick-find box now.
    void UpdateCommandUI();
    // The same, once control returns to the event loop.
    void RequestCommandUIUpdate();

    // The menus shown: resource 2 without a report window, else the menu of
    // the active report window's template.
    UINT GetCurrentMenuId() const { return m_nCurrentMenu; }
    // Top-level pop-ups of a menu resource (built on first use).
    const std::vector<QMenu*>& GetMenus(UINT nIDResource);
    // Every action standing for command nID.
    std::vector<QAction*> ActionsFor(UINT nID) const;

    CSplitFrame* GetActiveFrame() const;
    // "Dornick", followed by the active report window's title.
    void UpdateTitle();
    CView* GetActiveView() const;

    CFindBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CMdiKlWnd m_wndMdiClient;
    int m_nToolbarType = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnClose();
    void OnHelpIndex();
    void OnSubWindowActivated();
    void UpdateKeyIndicators();
    QMenu* BuildMenu(const klr::MenuItem& item);
    // After the Window menu's own items: one checkable item per open report
    // window, numbered in the order they were opened, the active one
    // checked; choosing one brings that window to the front.
    void FillWindowList(QMenu* menu);
    QAction* MakeAction(UINT nID, const QString& text, QObject* parent);
    void ApplyUpdate(UINT nID, const CCmdUI& ui, bool enabled);

    std::map<UINT, std::vector<QMenu*>> m_menus;
    std::multimap<UINT, QAction*> m_actions;
    std::vector<QAction*> m_mruActions;
    UINT m_nCurrentMenu = 0;
    QTimer* m_clockTimer = nullptr;
    QTimer* m_indicatorTimer = nullptr;
    bool m_bUpdatePending = false;
    bool m_bPreviewLock = false;
};

// Refreshes the clock pane of the status bar of window (the main frame).
void ClockTimerProc(QWidget* window);

namespace klr {
// "%d:%02.2d" of hour and minute.
std::string FormatClock(int hour, int minute);
// The local time the clock shows; tests set their own (an empty function
// restores the system clock).
void SetClockSource(std::function<void(int& hour, int& minute)> source);
// A help file name from the INI file joined to the help folder; false when
// it is empty, absolute, holds a '/' or '\\' or a ".." part, so that no file
// outside the help folder is ever renamed.
bool HelpFileInFolder(const std::string& folder, const std::string& name, std::string& path);
// Opens the help file at the help path with the desktop's handler; says that
// no help file is installed when there is none, and names the file when the
// desktop could not open it.
void OpenHelpFile(const std::string& helpPath);
} // namespace klr
