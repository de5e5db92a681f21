#include "ReportDocument.h"

#include <QFile>
#include <QObject>
#include <QTimer>

#include "AnsiText.h"
#include "FrameworkIds.h"
#include "KlRepObj.h"
#include "MessageBox.h"
#include "PageInfoObj.h"

CReportDocument::CReportDocument(klr::FrameServices& services)
    : m_services(services),
      m_pFileNotice(std::make_unique<QObject>())
{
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

void CReportDocument::WatchReportFile(CKlRepObj& report)
{
    report.SetBodyReadFailureHandler([this] { NoteReportFileFailure(); });
}

void CReportDocument::NoteReportFileFailure()
{
    ++m_nFileFailures;
    if (m_bFileProblemSaid || m_bFileProblemQueued)
        return;
    m_bFileProblemQueued = true;
    QTimer::singleShot(0, m_pFileNotice.get(), [this] {
        m_bFileProblemQueued = false;
        if (!m_bFileProblemSaid)
            TellReportFileProblem();
    });
}

void CReportDocument::TellReportFileProblem()
{
    m_bFileProblemSaid = true;
    AfxMessageBox("The report file has changed or can no longer be read.\n" +
                      klr::ToAnsi(QFile::decodeName(QByteArray::fromStdString(m_strPathName))),
                  MB_OK | MB_ICONEXCLAMATION);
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
