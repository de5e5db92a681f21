/*
 * Opens and saves tech 35 reports through the shared report helpers.
 */
#include "DornickDoc35.h"

#include "Commands.h"
#include "ReportDocument.h"

CDornickDoc35::CDornickDoc35() : m_pReport(std::make_unique<CKlRepObj35>())
{
    AddCommand(ID_FILE_SAVE, [this] { OnSaveDocument(m_strPathName); });
}

CDornickDoc35::~CDornickDoc35() = default;

bool CDornickDoc35::OnOpenDocument(const std::string& path)
{
    // The base open goes first: when it returns false, Load is not reached and the call fails.
    if (!CDocument::OnOpenDocument(path))
        return false;
    return klr::OpenReportDocument(path, [this](const std::string& p) { m_pReport->Load(p); });
}

bool CDornickDoc35::OnSaveDocument(const std::string& path)
{
    return klr::SaveReportCopy(*this, path);
}
