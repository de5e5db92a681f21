#include "PrintInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QPrinter>

#include "PagedDC.h"
#include "PrinterSystem.h"
#include "TerminationWork.h"

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(false)) { }

CPrintInfo::~CPrintInfo()
{
    JobFileDone();
}

int CPrintInfo::StartDoc(const DOCINFO& docInfo)
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    if (!dc)
        return SP_ERROR;
    QPrinter* printer = m_pPD->GetPrinter();
    if (printer && !printer->isValid())
        return SP_ERROR;
    // A print to a PDF file needs a folder it can write to; a printer's
    // job gets its temporary file at its first page.
    if (printer && IsFileOutput()) {
        const QFileInfo file(printer->outputFileName());
        if (printer->outputFileName().isEmpty() || !QFileInfo(file.absolutePath()).isWritable())
            return SP_ERROR;
    }
    m_docInfo = docInfo;
    m_bJobOpen = true;
    m_bJobOnDevice = false;
    return ++m_nJobsStarted;
}

bool CPrintInfo::IsFileOutput() const
{
    const klr::DevNames* names = m_pPD->m_pd.hDevNames.get();
    return names && names->strDriver == klr::kPdfDriver;
}

int CPrintInfo::StartPage()
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    if (!dc || !m_bJobOpen)
        return 0;
    if (!m_bJobOnDevice) {
        QPrinter* printer = m_pPD->GetPrinter();
        if (printer && printer->outputFormat() == QPrinter::PdfFormat) {
            if (IsFileOutput()) {
                m_strJobFile = m_pPD->m_pd.hDevNames->strOutput;
            } else {
                // A printer's job waits in a file of its own until complete.
                QTemporaryFile file(QDir::tempPath() + QStringLiteral("/klrprint-XXXXXX.pdf"));
                file.setAutoRemove(false);
                if (!file.open())
                    return 0;
                m_strJobFile = file.fileName().toStdString();
            }
            printer->setOutputFileName(QString::fromStdString(m_strJobFile));
        }
        if (dc->StartDoc(m_docInfo.lpszDocName) <= 0) {
            if (!IsFileOutput())
                RemoveJobFile();
            m_strJobFile.clear();
            return 0;
        }
        m_bJobOnDevice = true;
        // A program ended in the middle of the job leaves no half-written
        // file, as a cancelled job does not.
        if (!m_strJobFile.empty())
            m_nTerminationWork =
                klr::AtTermination([file = m_strJobFile] { QFile::remove(QString::fromStdString(file)); });
        if (IsFileOutput())
            ++m_nJobsPrinted;
    }
    return dc->StartPage();
}

int CPrintInfo::EndPage()
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    if (!dc || !m_bJobOnDevice)
        return -1;
    return dc->EndPage();
}

int CPrintInfo::EndDoc()
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    const bool onDevice = m_bJobOnDevice;
    m_bJobOpen = false;
    m_bJobOnDevice = false;
    JobFileDone();
    if (!dc)
        return -1;
    if (!onDevice)
        return 1;
    int result = dc->EndDoc();
    if (!IsFileOutput() && !m_strJobFile.empty()) {
        // The job is complete: it goes to the printer now.
        klr::PrintJobFile job;
        job.strPrinter = m_pPD->m_pd.hDevNames ? m_pPD->m_pd.hDevNames->strDevice : std::string();
        job.strFile = m_strJobFile;
        job.strTitle = m_docInfo.lpszDocName;
        job.nCopies = m_pPD->m_pd.choices.nCopies;
        job.bCollate = m_pPD->m_pd.choices.bCollate;
        job.options = m_pPD->m_pd.options;
        if (result > 0 && klr::GetPrinterSystem().submitJob(job))
            ++m_nJobsPrinted;
        else
            result = -1;
        RemoveJobFile();
    }
    m_strJobFile.clear();
    return result;
}

void CPrintInfo::AbortDoc()
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    const bool onDevice = m_bJobOnDevice;
    m_bJobOpen = false;
    m_bJobOnDevice = false;
    JobFileDone();
    if (dc && onDevice)
        dc->EndDoc();
    // Nothing of a cancelled job is kept: not a printer's job, nor a half
    // written PDF file.
    if (onDevice)
        RemoveJobFile();
    m_strJobFile.clear();
}

void CPrintInfo::JobFileDone()
{
    klr::CancelAtTermination(m_nTerminationWork);
    m_nTerminationWork = 0;
}

void CPrintInfo::RemoveJobFile()
{
    if (!m_strJobFile.empty())
        QFile::remove(QString::fromStdString(m_strJobFile));
}
