/*
 * Opens a tech 20 report into the report object made by the constructor, and saves copies of it,
 * with m_openedStamp carried from the opening to the saving.
 */
#include "DornickDoc20.h"

#include "Commands.h"
#include "ReportDocument.h"

CDornickDoc20::CDornickDoc20() : m_pReport(std::make_unique<CKlRepObj20>())
{
    // m_strPathName is read when the command runs, not here.
    AddCommand(ID_FILE_SAVE, [this] { OnSaveDocument(m_strPathName); });
}

CDornickDoc20::~CDornickDoc20() = default;

bool CDornickDoc20::OnOpenDocument(const std::string& path)
{
    if (!CDocument::OnOpenDocument(path))
        return false;
    return klr::OpenReportDocument(
        path, [this](const std::string& p) { m_pReport->Load(p); }, &m_openedStamp);
}

bool CDornickDoc20::OnSaveDocument(const std::string& path)
{
    return klr::SaveReportCopy(*this, path, m_openedStamp);
}
