/*
 * Ties a view to its frame, its document and the application: gaining focus makes it the current
 * view, and its destructor reports to each of the three that it can reach.
 */
#include "View.h"

#include "FrameWnd.h"
#include "WinApp.h"

CView::CView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A view erases to the window colour before it draws.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

CView::~CView()
{
    // The application never keeps naming a destroyed view.
    if (CWinApp* app = AfxGetApp())
        app->ResetMainFrame(this);
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->ViewDestroyed(this);
    // This comes last because losing its last view can delete the document.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    // A frame already in its QWidget destructor, where children are deleted, fails this cast, so a
    // view dying with it gets nullptr.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(w))
            return frame;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, void*)
{
    update();
}

void CView::OnQuickFind(const std::string&) { }

void CView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    OnSetFocus();
}

void CView::OnSetFocus()
{
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    CWinApp* app = AfxGetApp();
    if (app && app->GetMainWnd())
        app->m_pCurrentView = this;
}
