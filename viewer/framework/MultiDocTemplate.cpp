/*
 * Opens reports by running the factories in a fixed order: the document is made first and owned by
 * m_docList, then the frame with its view, and only then is the file read. Lookups search that
 * list, by path or by pointer. Since a document also goes with its last view, a raw document
 * pointer has to be checked against the list after a frame is deleted.
 */
#include "MultiDocTemplate.h"

#include <algorithm>

#include "FilePath.h"
#include "FrameWnd.h"
#include "View.h"
#include "WinApp.h"

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, std::string docString, DocumentFactory newDocument,
                                     ViewFactory newView, FrameFactory newFrame)
    : m_nIDResource(nIDResource),
      m_newDocument(std::move(newDocument)),
      m_newView(std::move(newView)),
      m_newFrame(std::move(newFrame))
{
    // "A\nB" gives the parts "A" and "B". An empty string still gives one empty part, and a
    // trailing newline gives an empty last part.
    std::size_t pos = 0;
    while (true) {
        std::size_t nl = docString.find('\n', pos);
        m_docStrings.push_back(docString.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
        if (nl == std::string::npos)
            break;
        pos = nl + 1;
    }
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents whose frames are still open are left to the frames; the
    // template only drops what it owns.
    for (auto& d : m_docList)
        d->m_pDocTemplate = nullptr;
}

bool CMultiDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const
{
    std::size_t i = static_cast<std::size_t>(index);
    // A string with fewer parts than the enum is accepted: a missing part reads as empty and
    // returns false.
    rString = i < m_docStrings.size() ? m_docStrings[i] : std::string();
    return !rString.empty();
}

CDocument* CMultiDocTemplate::FindDocument(const std::string& path) const
{
    // The same file under another name (a link) is the same report.
    for (const auto& d : m_docList)
        if (!path.empty() && klr::SameFile(d->GetPathName(), path))
            return d.get();
    return nullptr;
}

CDocument* CMultiDocTemplate::CreateNewDocument()
{
    if (!m_newDocument)
        return nullptr;
    std::unique_ptr<CDocument> doc = m_newDocument();
    if (!doc)
        return nullptr;
    doc->m_pDocTemplate = this;
    m_docList.push_back(std::move(doc));
    return m_docList.back().get();
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* pDoc, CMDIFrameWnd* pMainFrame)
{
    if (!pMainFrame || !m_newFrame)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_newView;
    context.m_pNewDocTemplate = this;
    return m_newFrame(this, pMainFrame, &context);
}

void CMultiDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc)
{
    if (!pFrame)
        return;
    pFrame->ShowFrame();
    // The loop walks a copy, because an update that adds or removes views would invalidate
    // iterators into the document's own list.
    std::vector<CView*> views = pDoc ? pDoc->GetViews() : std::vector<CView*> {};
    for (CView* v : views)
        if (v->GetParentFrame() == pFrame)
            v->OnInitialUpdate();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const std::string& path, CMDIFrameWnd* pMainFrame)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    CMDIChildWnd* frame = CreateNewFrame(doc, pMainFrame);
    if (!frame) {
        RemoveDocument(doc);
        return nullptr;
    }
    if (!doc->OnOpenDocument(path)) {
        delete frame; // its view goes, and the document with it
        // The pointer may dangle by now, so it is only compared with the list and not dereferenced
        // unless it is still found there.
        if (FindDocumentPtr(doc))
            RemoveDocument(doc);
        return nullptr;
    }
    // The path is recorded only after the open has worked, so a file that fails to open does not
    // enter the recent list.
    doc->SetPathName(path);
    if (CWinApp* app = AfxGetApp())
        app->AddToRecentFileList(path);
    InitialUpdateFrame(frame, doc);
    return doc;
}

bool CMultiDocTemplate::FindDocumentPtr(const CDocument* pDoc) const
{
    return std::any_of(m_docList.begin(), m_docList.end(), [&](const auto& d) { return d.get() == pDoc; });
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    auto it = std::find_if(m_docList.begin(), m_docList.end(), [&](const auto& d) { return d.get() == pDoc; });
    if (it == m_docList.end())
        return;
    // The document leaves the list before it is destroyed at the end of this function, so anything
    // its destructor calls back finds the list already without it.
    std::unique_ptr<CDocument> doc = std::move(*it);
    m_docList.erase(it);
    doc->m_pDocTemplate = nullptr;
}
