// A document template: the document string of a report generation, its
// menu, and the factories of its document and view. Every report window is
// a CSplitFrame. The template owns its open documents.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CmdTarget.h"
#include "Document.h"

class CView;
class CSplitFrame;
class CMainFrame;
class QWidget;

using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
using ViewFactory = std::function<CView*(QWidget* parent)>;

// What a new child frame needs to create its first view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    ViewFactory m_pNewViewClass;
    class CMultiDocTemplate* m_pNewDocTemplate = nullptr;
};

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

    CMultiDocTemplate(UINT nIDResource, std::string docString, DocumentFactory newDocument, ViewFactory newView);
    ~CMultiDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // Part index of the document string; false when it is empty.
    bool GetDocString(std::string& rString, DocStringIndex index) const;

    // The document open on the file at path (also reached through another
    // name of it, a link), or nullptr.
    CDocument* FindDocument(const std::string& path) const;
    // Creates a document, its child frame in pMainFrame and its view, and
    // opens path in it; nullptr (nothing left behind) when any step fails.
    CDocument* OpenDocumentFile(const std::string& path, CMainFrame* pMainFrame);
    // Creates a document owned by this template, or nullptr.
    CDocument* CreateNewDocument();
    // Creates the child frame of pDoc with its splitter and first view.
    CSplitFrame* CreateNewFrame(CDocument* pDoc, CMainFrame* pMainFrame);
    // Shows the frame and runs the initial update of its views.
    void InitialUpdateFrame(CSplitFrame* pFrame, CDocument* pDoc);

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
    std::vector<std::unique_ptr<CDocument>> m_docList;
};
