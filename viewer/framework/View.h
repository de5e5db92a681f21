// Base of the report views: a window that shows its document. The views of
// the report generations derive from it.
#pragma once
#include <string>

#include <QWidget>

#include "CmdTarget.h"
#include "Document.h"

class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
public:
    explicit CView(QWidget* parent = nullptr);
    // Tells the application (ResetMainFrame), the frame and the document.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The child frame around the view (through the splitter), or nullptr.
    CMDIChildWnd* GetParentFrame() const;

    // First update after the frame and the view were created.
    virtual void OnInitialUpdate();
    // The document changed.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, void* pHint);
    // Enter in the quick-find box with this view current; the find code
    // of the report views searches here.
    virtual void OnQuickFind(const std::string& text);
    // The class name the quick find tells the views apart by.
    virtual const char* GetRuntimeClassName() const { return "CView"; }
    // Gaining the keyboard focus: the view becomes the frame's active view
    // and the application's current view.
    virtual void OnSetFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
