#include "View.h"

#include "DornickApp.h"
#include "SplitFrame.h"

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
    if (CDornickApp* app = AfxGetApp())
        app->ResetMainFrame(this);
    if (CSplitFrame* frame = GetParentFrame())
        frame->ViewDestroyed(this);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CSplitFrame* CView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CSplitFrame*>(w))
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
    if (CSplitFrame* frame = GetParentFrame())
        frame->SetActiveView(this);
    CDornickApp* app = AfxGetApp();
    if (app && app->m_pMainWnd)
        app->m_pCurrentView = this;
}
