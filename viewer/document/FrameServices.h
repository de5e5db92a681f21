// What the report documents, views and dialogs ask of the application and
// its main frame: the tool bar and the status bar's panes, the find history
// and the quick-find box, the view size and the profile it is kept in, the
// context menu with the command updates, and the main window itself; and,
// for the printing of the views, the print services. The code that makes a
// document, view or dialog hands it the services (the application its own,
// tests theirs); none goes without.
#pragma once
#include <string>

#include "PrintServices.h"
#include "WinTypes.h"

class QComboBox;
class QMenu;
class QWidget;

namespace klr {

class FrameServices : public PrintServices {
public:
    // The main frame. Without one the tool bar, the panes and the menus
    // are left alone.
    virtual bool HasMainFrame() const = 0;
    // The main window, the owner of the documents' dialogs, or nullptr.
    virtual QWidget* MainWindow() = 0;
    // Shows the tool-bar buttons of a generation's view (1 tech 10, 2 tech
    // 16, 3 tech 20, 4 tech 35; 0 none).
    virtual void SetToolbarType(int nType) = 0;
    // The text of a status-bar pane, drawn at once when bUpdate.
    virtual void SetPaneText(int nPane, const std::string& text, bool bUpdate) = 0;

    // The find history (most recent first): text moves to its front; a
    // combo box is refilled from it; the main frame's quick-find box, or
    // nullptr.
    virtual void AddToFindHistory(const std::string& text) = 0;
    virtual void FillFindCombo(QComboBox* pCombo) = 0;
    virtual QComboBox* QuickFindBox() = 0;

    // The views' size, shared by all of them: real size, and the units per
    // inch the views draw at.
    virtual bool RealSize() const = 0;
    virtual void SetRealSize(bool bRealSize) = 0;
    virtual int UnitsPerInch() const = 0;
    virtual void SetUnitsPerInch(int nUnitsPerInch) = 0;
    // A setting in the profile.
    virtual bool WriteProfileString(const char* section, const char* entry, const char* value) = 0;

    // The context menu of the report views, or nullptr; the command
    // updates of the main frame's menus and tool bar; whether the main
    // frame handles a command.
    virtual QMenu* ContextMenu() = 0;
    virtual void UpdateCommandUI() = 0;
    virtual bool HasCommandHandler(UINT nID) const = 0;
};

} // namespace klr
