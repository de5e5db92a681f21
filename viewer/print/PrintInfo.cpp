#include "PrintInfo.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "JobFile.h"
#include "PagedDC.h"
#include "PrinterSystem.h"
#include "TerminationWork.h"

namespace klr {

std::string FileNotWrittenText(const std::string& path, const std::string& reason)
{
    return "The file " + path + " could not be written.\n" + reason;
}

std::string JobNotSentText(const std::string& reason)
{
    return std::string(kJobNotSent) + "\n" + reason;
}

} // namespace klr

namespace {

// The folder a printer's jobs wait in until they are complete.
std::string SpoolFolder()
{
    return QDir::tempPath().toStdString();
}

} // namespace

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(false)) { }

CPrintInfo::~CPrintInfo()
{
    JobFileDone();
}

void CPrintInfo::Fail(const std::string& text)
{
    if (m_strFailure.empty())
        m_strFailure = text;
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
    if (IsFileOutput()) {
        const std::string& target = m_pPD->m_pd.hDevNames->strOutput;
        if (target.empty() || !QFileInfo(QFileInfo(QString::fromStdString(target)).absolutePath()).isWritable())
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
    if (!dc || !m_bJobOpen || HasFailed())
        return 0;
    if (!m_bJobOnDevice) {
        if (klr::JobFileDevice* file = m_pPD->GetJobFile()) {
            // A print to a file is written beside it; a printer's job waits
            // in a file of its own until complete.
            bool made;
            if (IsFileOutput()) {
                const QFileInfo target(QString::fromStdString(m_pPD->m_pd.hDevNames->strOutput));
                made =
                    file->Create(target.absolutePath().toStdString(), "." + target.fileName().toStdString() + ".", "");
            } else {
                made = file->Create(SpoolFolder(), "klrprint-", ".pdf");
            }
            if (!made) {
                Fail(klr::FileNotWrittenText(IsFileOutput() ? m_pPD->m_pd.hDevNames->strOutput : file->Path(),
                                             file->Reason()));
                return 0;
            }
        }
        if (dc->StartDoc(m_docInfo.lpszDocName) <= 0) {
            if (klr::JobFileDevice* file = m_pPD->GetJobFile())
                file->Discard();
            Fail(kCouldNotStartPrintJob);
            return 0;
        }
        m_bJobOnDevice = true;
        // A program ended in the middle of the job leaves no half-written
        // file, as a cancelled job does not.
        if (klr::JobFileDevice* file = m_pPD->GetJobFile())
            m_nTerminationWork = klr::AtTermination([path = file->Path()] { ::unlink(path.c_str()); });
    }
    return dc->StartPage();
}

int CPrintInfo::EndPage()
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    if (!dc || !m_bJobOnDevice)
        return -1;
    const int result = dc->EndPage();
    // The pages written so far must all have reached the file.
    if (klr::JobFileDevice* file = m_pPD->GetJobFile(); file && file->Failed()) {
        Fail(klr::FileNotWrittenText(IsFileOutput() ? m_pPD->m_pd.hDevNames->strOutput : file->Path(), file->Reason()));
        return -1;
    }
    return result;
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
    klr::JobFileDevice* file = m_pPD->GetJobFile();
    if (!file)
        return result;
    const bool bToFile = IsFileOutput();
    const std::string shown = bToFile ? m_pPD->m_pd.hDevNames->strOutput : file->Path();
    // The job's file is complete only when every write reached the disk.
    if (result <= 0 || !file->Finish() || (bToFile && !file->KeepAs(shown))) {
        Fail(klr::FileNotWrittenText(shown, file->Reason()));
        file->Discard();
        return -1;
    }
    if (!bToFile) {
        // The job is complete: it goes to the printer now.
        klr::PrintJobFile job;
        job.strPrinter = m_pPD->m_pd.hDevNames ? m_pPD->m_pd.hDevNames->strDevice : std::string();
        job.strFile = file->Path();
        job.strTitle = m_docInfo.lpszDocName;
        job.nCopies = m_pPD->m_pd.choices.nCopies;
        job.bCollate = m_pPD->m_pd.choices.bCollate;
        job.options = m_pPD->m_pd.options;
        std::string reason;
        if (!klr::GetPrinterSystem().submitJob(job, &reason)) {
            Fail(klr::JobNotSentText(reason));
            result = -1;
        }
        file->Discard();
    }
    if (result > 0)
        ++m_nJobsPrinted;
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
    if (klr::JobFileDevice* file = m_pPD->GetJobFile())
        file->Discard();
}

void CPrintInfo::JobFileDone()
{
    klr::CancelAtTermination(m_nTerminationWork);
    m_nTerminationWork = 0;
}
