#include "DornickDoc.h"

#include "Commands.h"
#include "ReportDocument.h"

CDornickDoc::CDornickDoc() : m_pReport(std::make_unique<CKlRepObj>())
{
    AddCommand(ID_FILE_SAVE, [this] { OnSaveDocument(m_strPathName); });
}

CDornickDoc::~CDornickDoc() = default;

bool CDornickDoc::OnOpenDocument(const std::string& path)
{
    if (!CDocument::OnOpenDocument(path))
        return false;
    return klr::OpenReportDocument(path, [this](const std::string& p) { m_pReport->Load(p); });
}

bool CDornickDoc::OnSaveDocument(const std::string& path)
{
    return klr::SaveReportCopy(*this, path);
}
