// Base of the report documents: the path and title of the file, the views
// showing it and the template that made it. A document is deleted by its
// template when its last view goes.
#pragma once
#include <string>
#include <vector>

#include "CmdTarget.h"

class CView;
class CMultiDocTemplate;

using LPARAM = long;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // A new empty document; the report documents refuse it.
    virtual bool OnNewDocument() { return false; }
    // Opens the file at path; false leaves no document behind.
    virtual bool OnOpenDocument(const std::string& path);

    void SetPathName(const std::string& path);
    const std::string& GetPathName() const { return m_strPathName; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
    // Tells every view but pSender that the document changed.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, void* pHint = nullptr);

    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // File Close: closes every window of the document; the document goes
    // with its last view.
    virtual void OnCloseDocument();

protected:
    std::string m_strPathName;
    std::string m_strTitle;

private:
    friend class CMultiDocTemplate;
    std::vector<CView*> m_viewList;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
};
