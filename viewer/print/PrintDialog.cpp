/*
 * Takes printer settings from the printer system, by its dialog or from the default printer, and
 * builds a device context from them. The context draws on the printer itself or, for PDF output,
 * on a writer that feeds the job file.
 */
#include "PrintDialog.h"

#include <QPdfWriter>
#include <QPrinter>

#include "JobFile.h"
#include "MessageBox.h"
#include "PagedDC.h"

CPrintDialog::CPrintDialog(bool bPrintSetupOnly)
{
    if (bPrintSetupOnly) {
        m_pd.Flags |= PD_PRINTSETUP;
        m_pd.Flags &= ~PD_RETURNDC;
    }
}

CPrintDialog::~CPrintDialog()
{
    DeletePrinterDC();
}

int CPrintDialog::DoModal(unsigned* pError)
{
    unsigned error = 0;
    const int result = klr::GetPrinterSystem().runDialog(*this, &error);
    if (pError)
        *pError = error;
    // A failure to make the DC does not change the result, so after IDOK hDC can still be nullptr.
    if (result == IDOK && (m_pd.Flags & PD_RETURNDC))
        CreatePrinterDC();
    return result;
}

bool CPrintDialog::GetDefaults()
{
    klr::PrinterHandles def;
    if (!klr::GetPrinterSystem().defaultPrinter(def) || !def.hDevNames)
        return false;
    m_pd.hDevNames = def.hDevNames;
    // CreatePrinterDC refuses settings without a device mode, so a default one fills the gap.
    m_pd.hDevMode = def.hDevMode ? def.hDevMode : std::make_shared<klr::DevMode>();
    return true;
}

CPagedDC* CPrintDialog::CreatePrinterDC()
{
    // The old DC goes first, so a failure below leaves hDC at nullptr.
    DeletePrinterDC();
    if (!m_pd.hDevNames || !m_pd.hDevMode)
        return nullptr;
    m_printer = klr::GetPrinterSystem().createPrinter(*m_pd.hDevNames, *m_pd.hDevMode);
    if (!m_printer)
        return nullptr;
    // The job is started by StartDoc, not by the making of the DC.
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        // The printer's page and resolution, the pages into a file of the
        // job's own.
        m_jobFile = std::make_unique<klr::JobFileDevice>();
        // The job file is not open yet; its Create has to run before the DC's StartDoc.
        m_writer = std::make_unique<QPdfWriter>(m_jobFile.get());
        m_writer->setResolution(m_printer->resolution());
        m_writer->setPageLayout(m_printer->pageLayout());
        m_dc = std::make_unique<CPdfDC>(m_writer.get(), false);
    } else {
        m_dc = std::make_unique<CPrinterDC>(m_printer.get(), false);
    }
    m_pd.hDC = m_dc.get();
    return m_pd.hDC;
}

void CPrintDialog::DeletePrinterDC()
{
    m_pd.hDC = nullptr;
    // Each object goes before the one it points to: the DC before the writer and the printer, the
    // writer before its file.
    m_dc.reset();
    m_writer.reset();
    m_jobFile.reset(); // a file not handed on goes with it
    m_printer.reset();
}
