/*
 * An MDI child window that shows a document in one pane, or in two stacked in a splitter. Create
 * builds the splitter and its first view through a factory, which is kept because a later split
 * makes the second view with it. The frame finds its document through m_pActiveView, so whatever
 * removes a view must also move or clear that pointer.
 */
#include "SplitFrame.h"

#include <QCloseEvent>
#include <QSplitter>

#include "AnsiText.h"
#include "Commands.h"
#include "MainFrame.h"
#include "View.h"

CSplitFrame::CSplitFrame(CMultiDocTemplate* pTemplate) : m_pTemplate(pTemplate)
{
    // Closing the window deletes the frame, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    AddCommand(ID_WINDOW_SPLIT, [this] { OnWindowSplit(); });
    AddUpdate(ID_WINDOW_SPLIT, [this](CCmdUI* pCmdUI) {
        // The same two things OnWindowSplit needs to make a second view.
        pCmdUI->Enable(GetActiveDocument() != nullptr && m_viewFactory != nullptr);
        pCmdUI->SetCheck(IsSplit());
    });
}

CSplitFrame::~CSplitFrame()
{
    // The views go while the frame is whole: they tell it and their
    // document that they leave.
    delete m_wndSplitter;
    // From here on GetPaneCount gives 0 and GetPane gives null instead of reaching into a deleted
    // splitter.
    m_wndSplitter = nullptr;
    if (m_pMainFrame)
        m_pMainFrame->RequestCommandUIUpdate();
}

bool CSplitFrame::Create(CMainFrame* pMainFrame, CCreateContext* pContext)
{
    m_pMainFrame = pMainFrame;
    // On failure the frame has not joined the MDI area yet, so it still belongs to the caller.
    if (!OnCreateClient(pContext))
        return false;
    setWindowIcon(pMainFrame->windowIcon());
    if (pContext && pContext->m_pCurrentDoc)
        setWindowTitle(klr::FromAnsi(pContext->m_pCurrentDoc->GetTitle()));
    pMainFrame->m_wndMdiClient.addSubWindow(this);
    return true;
}

bool CSplitFrame::OnCreateClient(CCreateContext* pContext)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return false;
    m_viewFactory = pContext->m_pNewViewClass;
    m_wndSplitter = new QSplitter(Qt::Vertical);
    m_wndSplitter->setObjectName(QString::number(AFX_IDW_PANE_FIRST));
    m_wndSplitter->setChildrenCollapsible(true);
    CView* view = m_viewFactory(m_wndSplitter);
    if (!view) {
        // Back to the state without a client, which the other methods recognise by the null
        // splitter.
        delete m_wndSplitter;
        m_wndSplitter = nullptr;
        return false;
    }
    view->setMinimumSize(kSplitterMinPane, kSplitterMinPane);
    m_wndSplitter->addWidget(view);
    if (pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(view);
    m_pActiveView = view;
    connect(m_wndSplitter, &QSplitter::splitterMoved, this, [this] { OnSplitterMoved(); });
    setWidget(m_wndSplitter);
    return true;
}

void CSplitFrame::OnUpdateFrameTitle()
{
    if (CDocument* doc = GetActiveDocument())
        setWindowTitle(klr::FromAnsi(doc->GetTitle()));
    if (m_pMainFrame)
        m_pMainFrame->UpdateTitle();
}

void CSplitFrame::ShowFrame()
{
    OnUpdateFrameTitle();
    // Report windows open maximised (the frame's style asks for it).
    showMaximized();
    if (m_pActiveView)
        m_pActiveView->setFocus(Qt::OtherFocusReason);
}

int CSplitFrame::GetPaneCount() const
{
    return m_wndSplitter ? m_wndSplitter->count() : 0;
}

bool CSplitFrame::IsSplit() const
{
    return GetPaneCount() > 1;
}

CView* CSplitFrame::GetPane(int row) const
{
    if (!m_wndSplitter || row < 0 || row >= m_wndSplitter->count())
        return nullptr;
    // Null also when the widget in that row is not a view.
    return dynamic_cast<CView*>(m_wndSplitter->widget(row));
}

CDocument* CSplitFrame::GetActiveDocument() const
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CSplitFrame::SetActiveView(CView* pView)
{
    m_pActiveView = pView;
    if (m_pMainFrame)
        m_pMainFrame->RequestCommandUIUpdate();
}

void CSplitFrame::ViewDestroyed(CView* pView)
{
    if (m_pActiveView == pView)
        m_pActiveView = nullptr;
    // The leaving view may still be in the splitter, so it is skipped by its address. With no
    // other view the pointer stays null, and the split command is then disabled.
    if (!m_pActiveView && m_wndSplitter) {
        for (int i = 0; i < m_wndSplitter->count(); ++i) {
            CView* other = dynamic_cast<CView*>(m_wndSplitter->widget(i));
            if (other && other != pView) {
                m_pActiveView = other;
                break;
            }
        }
    }
}

void CSplitFrame::OnWindowSplit()
{
    if (!m_wndSplitter)
        return;
    if (IsSplit()) {
        // Join: the lower pane goes.
        delete GetPane(1);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (!doc || !m_viewFactory)
        return;
    CView* view = m_viewFactory(m_wndSplitter);
    if (!view)
        return;
    view->setMinimumSize(kSplitterMinPane, kSplitterMinPane);
    m_wndSplitter->addWidget(view);
    // The view is attached to its document first, so that OnInitialUpdate can already use it.
    doc->AddView(view);
    int h = m_wndSplitter->height();
    // The subtraction keeps the odd pixel: a height of 401 gives 200 and 201.
    m_wndSplitter->setSizes({h / 2, h - h / 2});
    view->OnInitialUpdate();
    view->show();
}

void CSplitFrame::OnSplitterMoved()
{
    // A pane dragged below its minimum size is removed.
    if (!IsSplit())
        return;
    QList<int> sizes = m_wndSplitter->sizes();
    for (int i = sizes.size() - 1; i >= 0; --i) {
        // Since children may collapse, the splitter gives a pane dragged well below its minimum
        // the size 0.
        if (sizes[i] == 0) {
            CView* pane = GetPane(i);
            // Done before the delete so that the pointer does not dangle: when pane 0 goes, pane 1
            // becomes active, and the other way round.
            if (pane && pane == m_pActiveView)
                m_pActiveView = GetPane(i == 0 ? 1 : 0);
            delete pane;
            // One pane goes per move; the sizes taken above no longer match the splitter after
            // that.
            return;
        }
    }
}

void CSplitFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    QMdiSubWindow::closeEvent(event);
}
