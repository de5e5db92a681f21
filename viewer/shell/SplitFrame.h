// The child frame of every report window: opens maximised and holds a
// splitter of at most two rows, each a view of the same document.
#pragma once
#include "FrameWnd.h"
#include "MultiDocTemplate.h"

class QSplitter;
class CMainFrame;
class CView;

inline constexpr int kSplitterMinPane = 100;

class CSplitFrame : public CMDIChildWnd {
public:
    explicit CSplitFrame(CMultiDocTemplate* pTemplate);
    ~CSplitFrame() override;

    // Creates the frame in the main frame's workspace with its first view.
    bool Create(CMainFrame* pMainFrame, CCreateContext* pContext);
    // Shows the frame maximised.
    void ShowFrame() override;
    // Brings the frame to the front of the workspace and gives its active
    // view the focus (a report opened a second time).
    void ActivateFrame() override;
    // Gives the active view the keyboard focus, and makes it the
    // application's current view also while the window is not active.
    void FocusActiveView();
    // The frame shows its document's title; the main frame adds it to its own.
    void OnUpdateFrameTitle();

    bool OnCreateClient(CCreateContext* pContext);

    // Splits the frame into an upper and a lower pane (a new view of the same
    // class on the same document), or joins the two panes again.
    void OnWindowSplit();
    // Splits with an upper pane cyBefore pixels high; false when either pane
    // would be smaller than its minimum or the frame is split already.
    bool SplitRow(int cyBefore);
    bool IsSplit() const;
    int GetPaneCount() const;
    CView* GetPane(int row) const;

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView) override;
    // A view of the frame is being destroyed.
    void ViewDestroyed(CView* pView) override;
    CDocument* GetActiveDocument() const;
    CMultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    // Three quarters of the workspace: the size of a cascaded window.
    QSize sizeHint() const override;

    QSplitter* m_wndSplitter = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnSplitterMoved();
    void UpdateSplitBox();
    QWidget* m_pSplitBox = nullptr;
    CMultiDocTemplate* m_pTemplate;
    CView* m_pActiveView = nullptr;
    CMainFrame* m_pMainFrame = nullptr;
    ViewFactory m_viewFactory;
};

namespace klr {
// The frame factory of the report templates: a CSplitFrame of pTemplate,
// created in the main frame's workspace.
CMDIChildWnd* CreateSplitFrame(CMultiDocTemplate* pTemplate, CMDIFrameWnd* pMainFrame, CCreateContext* pContext);
} // namespace klr
