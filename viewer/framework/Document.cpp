/*
 * Ties a document to its views and keeps the pointers on both sides in step. Closing goes through
 * the frames, and once the last view is removed the template deletes the document.
 */
#include "Document.h"

#include <algorithm>

#include "FrameWnd.h"
#include "FrameworkIds.h"
#include "MultiDocTemplate.h"
#include "View.h"

CDocument::CDocument()
{
    AddCommand(ID_FILE_CLOSE, [this] { OnCloseDocument(); });
}

void CDocument::OnCloseDocument()
{
    // Views can share a frame, so the frames are gathered without duplicates and each is closed
    // once.
    std::vector<CMDIChildWnd*> frames;
    for (CView* v : m_viewList) {
        CMDIChildWnd* f = v->GetParentFrame();
        if (f && std::find(frames.begin(), frames.end(), f) == frames.end())
            frames.push_back(f);
    }
    for (CMDIChildWnd* f : frames)
        f->close(); // deleted once control returns to the event loop
}

CDocument::~CDocument()
{
    // Views still listed may outlive the document and must not keep a pointer to it.
    for (CView* v : m_viewList)
        v->m_pDocument = nullptr;
}

bool CDocument::OnOpenDocument(const std::string&)
{
    return true;
}

void CDocument::SetPathName(const std::string& path)
{
    m_strPathName = path;
    // "/data/a.rep" gives the title "a.rep"; a path without a slash is used whole.
    std::size_t slash = path.find_last_of('/');
    m_strTitle = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Comes last, since no member may be touched after the deletion.
    if (m_viewList.empty() && m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this); // deletes this document
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, void* pHint)
{
    // A copy, so the loop's iterators stay valid if OnUpdate changes m_viewList. A null sender
    // leaves no view out.
    std::vector<CView*> views = m_viewList;
    for (CView* v : views)
        if (v != pSender)
            v->OnUpdate(pSender, lHint, pHint);
}
