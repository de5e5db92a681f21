// A document template: the document string of a report generation, its
// menu, and the factories of its document, its view and the child frame
// that holds the views. The template owns its open documents.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CmdTarget.h"
#include "Document.h"

class CView;
class CMDIChildWnd;
class CMDIFrameWnd;
class QWidget;

using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
using ViewFactory = std::function<CView*(QWidget* parent)>;

// What a new child frame needs to create its first view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    ViewFactory m_pNewViewClass;
    class CMultiDocTemplate* m_pNewDocTemplate = nullptr;
};

// Creates the child frame of a document in the main frame's workspace with
// its first view, as the context says; nullptr (nothing left behind) when
// it cannot.
using FrameFactory =
    std::function<CMDIChildWnd*(CMultiDocTemplate* pTemplate, CMDIFrameWnd* pMainFrame, CCreateContext* pContext)>;

class CMultiDocTemplate : public CCmdTarget {
public:
    // The seven newline-separated parts of a document string.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CMultiDocTemplate(UINT nIDResource, std::string docString, DocumentFactory newDocument, ViewFactory newView,
                      FrameFactory newFrame);
    ~CMultiDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // Part index of the document string; false when it is empty.
    bool GetDocString(std::string& rString, DocStringIndex index) const;

    // The document open on the file at path (also reached through another
    // name of it, a link), or nullptr.
    CDocument* FindDocument(const std::string& path) const;
    // Creates a document, its child frame in pMainFrame and its view, and
    // opens path in it; nullptr (nothing left behind) when any step fails.
    CDocument* OpenDocumentFile(const std::string& path, CMDIFrameWnd* pMainFrame);
    // Creates a document owned by this template, or nullptr.
    CDocument* CreateNewDocument();
    // Creates the child frame of pDoc with its splitter and first view.
    CMDIChildWnd* CreateNewFrame(CDocument* pDoc, CMDIFrameWnd* pMainFrame);
    // Shows the frame and runs the initial update of its views.
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc);

    const std::vector<std::unique_ptr<CDocument>>& GetDocuments() const { return m_docList; }
    // Deletes a document this template owns.
    void RemoveDocument(CDocument* pDoc);

    const ViewFactory& GetViewFactory() const { return m_newView; }
    // True while pDoc is one of this template's documents.
    bool FindDocumentPtr(const CDocument* pDoc) const;

private:
    UINT m_nIDResource;
    std::vector<std::string> m_docStrings;
    DocumentFactory m_newDocument;
    ViewFactory m_newView;
    FrameFactory m_newFrame;
    std::vector<std::unique_ptr<CDocument>> m_docList;
};
