// The framework's two frame windows. The main frame holds the workspace,
// routes commands and shows the status bar's message; a child frame holds
// the views of one document in the workspace. The application derives its
// own frames from them; the framework reaches them only through these
// operations.
#pragma once
#include <string>

#include <QMainWindow>
#include <QMdiSubWindow>

#include "CmdTarget.h"

class CView;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
public:
    // Runs a command through the command route, unless its update handler
    // disables it; false when nothing ran.
    virtual bool DispatchCommand(UINT nID) = 0;
    // While a print preview runs, the frame's own commands are off.
    virtual void SetPreviewLock(bool bLocked) = 0;
    // The status bar's message pane shows text.
    virtual void SetMessageText(const std::string& text) = 0;
};

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
public:
    // Shows the frame for the first time.
    virtual void ShowFrame() = 0;
    // Brings the frame to the front and gives its active view the focus.
    virtual void ActivateFrame() = 0;
    // The view that has the focus becomes the frame's active view.
    virtual void SetActiveView(CView* pView) = 0;
    // A view of the frame is being destroyed.
    virtual void ViewDestroyed(CView* pView) = 0;
};
