/*
 * Opens a tech 16 report into the report object made by the constructor, and saves copies of it.
 * Opening hands m_openedStamp to the helper, and saving passes the same stamp on.
 */
#include "DornickDoc16.h"

#include "Commands.h"
#include "ReportDocument.h"

CDornickDoc16::CDornickDoc16() : m_pReport(std::make_unique<CKlRepObj16>())
{
    AddCommand(ID_FILE_SAVE, [this] { OnSaveDocument(m_strPathName); });
}

CDornickDoc16::~CDornickDoc16() = default;

bool CDornickDoc16::OnOpenDocument(const std::string& path)
{
    if (!CDocument::OnOpenDocument(path))
        return false;
    return klr::OpenReportDocument(
        path, [this](const std::string& p) { m_pReport->Load(p); }, &m_openedStamp);
}

bool CDornickDoc16::OnSaveDocument(const std::string& path)
{
    return klr::SaveReportCopy(*this, path, m_openedStamp);
}

// Run -1 is what marks no hit, since 0 is an ordinary position.
void CDornickDoc16::ResetFindState()
{
    m_nFoundRun = -1;
    m_nFindY = 0;
    m_nFindScrollY = 0;
    m_nFoundPos = 0;
}
