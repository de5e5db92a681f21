/*
 * Connects a report document to the shared open and save routines and builds its screen draw
 * requests. Opening hands over m_openedStamp to be filled, and saving a copy passes it on.
 */
#include "ReportDocBase.h"

#include "Commands.h"
#include "PageInfoObj.h"

CReportDocument::CReportDocument(klr::FrameServices& services) : m_services(services)
{
    // The path is read when the command runs, so it is that of the document open then.
    AddCommand(ID_FILE_SAVE, [this] { OnSaveDocument(m_strPathName); });
}

CReportDocument::~CReportDocument() = default;

bool CReportDocument::OnOpenDocument(const std::string& path)
{
    if (!CDocument::OnOpenDocument(path))
        return false;
    return klr::OpenReportDocument(
        path, [this](const std::string& p) { LoadReport(p); }, &m_openedStamp);
}

bool CReportDocument::OnSaveDocument(const std::string& path)
{
    return klr::SaveReportCopy(*this, path, m_openedStamp, {}, m_services.MainWindow());
}

klr::DrawRequest CReportDocument::ScreenDrawRequest(CDC* pDC, short yTop, short yBottom, int nUnitsPerInch) const
{
    return klr::DrawRequest {pDC, yTop, yBottom, TRUE, m_filter, m_find.Hit(), nUnitsPerInch};
}

int CReportDocument::PrintOrientationWord(const CPageInfoObj& page) const
{
    return page.m_nOrientation;
}
