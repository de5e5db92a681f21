#include "SplitFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include "Commands.h"
#include "MainFrame.h"
#include "View.h"

namespace klr {

// The split box above the pane: dragged down, it splits the frame at the
// height where it is let go.
class SplitBox : public QWidget {
public:
    SplitBox(QWidget* parent, std::function<void(int)> onSplit) : QWidget(parent), m_onSplit(std::move(onSplit))
    {
        setFixedHeight(kSplitBoxHeight);
        setCursor(Qt::SplitVCursor);
        setToolTip(QStringLiteral("Drag down to split the window"));
    }

    static constexpr int kSplitBoxHeight = 6;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().dark().color());
        p.drawLine(0, height() - 1, width(), height() - 1);
        if (m_tracking) {
            p.setPen(Qt::black);
            p.drawLine(0, 0, width(), 0);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_tracking = true;
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!m_tracking || e->button() != Qt::LeftButton)
            return;
        m_tracking = false;
        update();
        int y = static_cast<int>(e->position().y()) - height();
        if (y > 0 && m_onSplit)
            m_onSplit(y);
    }

private:
    std::function<void(int)> m_onSplit;
    bool m_tracking = false;
};

CMDIChildWnd* CreateSplitFrame(CMultiDocTemplate* pTemplate, CMDIFrameWnd* pMainFrame, CCreateContext* pContext)
{
    auto* mainFrame = dynamic_cast<CMainFrame*>(pMainFrame);
    if (!mainFrame)
        return nullptr;
    auto* frame = new CSplitFrame(pTemplate);
    if (!frame->Create(mainFrame, pContext)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

} // namespace klr

CSplitFrame::CSplitFrame(CMultiDocTemplate* pTemplate) : m_pTemplate(pTemplate)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The workspace closes the active report window on Ctrl+F4 and Ctrl+W
    // wherever the focus is; the same keys on the window's own menu would
    // make them ambiguous, and then neither would close it.
    if (QMenu* menu = systemMenu())
        for (QAction* a : menu->actions())
            a->setShortcuts({});
    AddCommand(ID_WINDOW_SPLIT, [this] { OnWindowSplit(); });
    AddUpdate(ID_WINDOW_SPLIT, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(GetActiveDocument() != nullptr && m_viewFactory != nullptr);
        pCmdUI->SetCheck(IsSplit());
    });
}

CSplitFrame::~CSplitFrame()
{
    // The views go while the frame is whole: they tell it and their
    // document that they leave.
    // The pointer is cleared first: a view that leaves must not ask the
    // splitter being destroyed for its other panes.
    QSplitter* splitter = m_wndSplitter;
    m_wndSplitter = nullptr;
    delete splitter;
    if (m_pMainFrame)
        m_pMainFrame->RequestCommandUIUpdate();
}

bool CSplitFrame::Create(CMainFrame* pMainFrame, CCreateContext* pContext)
{
    m_pMainFrame = pMainFrame;
    if (!OnCreateClient(pContext))
        return false;
    setWindowIcon(pMainFrame->windowIcon());
    if (pContext && pContext->m_pCurrentDoc)
        setWindowTitle(QFile::decodeName(QByteArray::fromStdString(pContext->m_pCurrentDoc->GetTitle())));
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

    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pSplitBox = new klr::SplitBox(client, [this](int y) { SplitRow(y); });
    layout->addWidget(m_pSplitBox);
    layout->addWidget(m_wndSplitter, 1);
    setWidget(client);
    return true;
}

void CSplitFrame::OnUpdateFrameTitle()
{
    if (CDocument* doc = GetActiveDocument())
        setWindowTitle(QFile::decodeName(QByteArray::fromStdString(doc->GetTitle())));
    if (m_pMainFrame)
        m_pMainFrame->UpdateTitle();
}

void CSplitFrame::ShowFrame()
{
    OnUpdateFrameTitle();
    // Report windows open maximised (the frame's style asks for it).
    showMaximized();
    FocusActiveView();
}

QSize CSplitFrame::sizeHint() const
{
    // A report window that is not maximised (cascaded, restored) takes three
    // quarters of the workspace; the views alone would ask only for their
    // minimum.
    if (QMdiArea* area = mdiArea())
        return (area->viewport()->size() * 3 / 4).expandedTo(minimumSizeHint());
    return QMdiSubWindow::sizeHint();
}

void CSplitFrame::ActivateFrame()
{
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    FocusActiveView();
}

void CSplitFrame::FocusActiveView()
{
    if (!m_pActiveView)
        return;
    m_pActiveView->setFocus(Qt::OtherFocusReason);
    // In a window that is not active yet the focus arrives only once it
    // is; the view is the one the quick find and the keys go to all the
    // same.
    if (QApplication::focusWidget() != m_pActiveView)
        m_pActiveView->OnSetFocus();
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
        UpdateSplitBox();
        return;
    }
    SplitRow(m_wndSplitter->height() / 2);
}

void CSplitFrame::UpdateSplitBox()
{
    if (m_pSplitBox)
        m_pSplitBox->setVisible(!IsSplit());
}

bool CSplitFrame::SplitRow(int cyBefore)
{
    if (!m_wndSplitter || IsSplit())
        return false;
    int h = m_wndSplitter->height();
    // Both panes keep their minimum size, or there is no split.
    if (cyBefore < kSplitterMinPane || h - cyBefore - m_wndSplitter->handleWidth() < kSplitterMinPane)
        return false;
    CDocument* doc = GetActiveDocument();
    if (!doc || !m_viewFactory)
        return false;
    CView* view = m_viewFactory(m_wndSplitter);
    if (!view)
        return false;
    view->setMinimumSize(kSplitterMinPane, kSplitterMinPane);
    m_wndSplitter->addWidget(view);
    doc->AddView(view);
    m_wndSplitter->setSizes({cyBefore, h - cyBefore - m_wndSplitter->handleWidth()});
    view->OnInitialUpdate();
    view->show();
    UpdateSplitBox();
    return true;
}

void CSplitFrame::OnSplitterMoved()
{
    // A pane dragged below its minimum size is removed.
    if (!IsSplit())
        return;
    QList<int> sizes = m_wndSplitter->sizes();
    for (int i = sizes.size() - 1; i >= 0; --i) {
        if (sizes[i] == 0) {
            CView* pane = GetPane(i);
            if (pane && pane == m_pActiveView)
                m_pActiveView = GetPane(i == 0 ? 1 : 0);
            delete pane;
            UpdateSplitBox();
            return;
        }
    }
}

void CSplitFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    QMdiSubWindow::closeEvent(event);
}
