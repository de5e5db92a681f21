/*
 * Runs print jobs on the print dialog's device context and opens each one on the device as late as
 * possible. StartDoc only checks the printer and records the job; the first StartPage opens it,
 * and EndDoc closes it. A job that ends without a page therefore never reaches the device.
 */
#include "PrintInfo.h"

#include <QFileInfo>
#include <QPrinter>

#include "PagedDC.h"
#include "PrinterSystem.h"

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(false)) {}

CPrintInfo::~CPrintInfo() = default;

int CPrintInfo::StartDoc(const DOCINFO& docInfo)
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    if (!dc)
        return SP_ERROR;
    QPrinter* printer = m_pPD->GetPrinter();
    if (printer && !printer->isValid())
        return SP_ERROR;
    if (printer && printer->outputFormat() == QPrinter::PdfFormat) {
        const QFileInfo file(printer->outputFileName());
        if (printer->outputFileName().isEmpty() || !QFileInfo(file.absolutePath()).isWritable())
            return SP_ERROR;
    }
    m_docInfo = docInfo;
    m_bJobOpen = true;
    m_bJobOnDevice = false;
    return ++m_nJobsStarted;
}

int CPrintInfo::StartPage()
{
    CPagedDC* dc = m_pPD->m_pd.hDC;
    if (!dc || !m_bJobOpen)
        return 0;
    if (!m_bJobOnDevice) {
        // The name is built from the stored path, not the printer's current one, so suffixes don't
        // pile up: "a.pdf", then "a-2.pdf". It must be set before the device job starts.
        QPrinter* printer = m_pPD->GetPrinter();
        // A PDF printer writes each job to a file of its own.
        if (printer && printer->outputFormat() == QPrinter::PdfFormat && m_pPD->m_pd.hDevNames)
            printer->setOutputFileName(
                QString::fromStdString(klr::JobOutputPath(m_pPD->m_pd.hDevNames->strOutput, m_nJobsPrinted + 1)));
        if (dc->StartDoc(m_docInfo.lpszDocName) <= 0)
            return 0;
        m_bJobOnDevice = true;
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
    // Kept before the flags are cleared; a job without pages returns 1.
    const bool onDevice = m_bJobOnDevice;
    m_bJobOpen = false;
    m_bJobOnDevice = false;
    if (!dc)
        return -1;
    return onDevice ? dc->EndDoc() : 1;
}
