// The print dialog and its data: the printer settings it starts from and
// leaves behind, the page range, and the printer device context it makes.
// The dialog data own the printer DC (and the QPrinter under it).
#pragma once
#include <memory>
#include <string>

#include "PrinterSystem.h"

class QPdfWriter;
class QPrinter;
class CPagedDC;
namespace klr {
class JobFileDevice;
}

enum : unsigned {
    PD_RETURNDC = 0x00000100,
    PD_PRINTSETUP = 0x00000040,
    PD_RETURNDEFAULT = 0x00000400,
};

struct PRINTDLG {
    klr::HDevMode hDevMode;
    klr::HDevNames hDevNames;
    CPagedDC* hDC = nullptr;
    unsigned Flags = PD_RETURNDC;
    UINT nFromPage = 1;
    UINT nToPage = 0xFFFF;
    UINT nMinPage = 1;
    UINT nMaxPage = 0xFFFF;
    // The dialog's further choices and the printer options it leaves.
    klr::PrintChoices choices;
    klr::PrinterOptions options;
    // The report printed: the first PDF file offered is named after it.
    std::string strDocumentPath;
};

class CPrintDialog {
public:
    explicit CPrintDialog(bool bPrintSetupOnly);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // Shows the dialog (the printer system's dialog hook): IDOK, IDCANCEL
    // or another result, the error then in *pError.
    int DoModal(unsigned* pError = nullptr);
    // The default printer's settings without a dialog; false when there is
    // no printer.
    bool GetDefaults();
    // Makes the printer DC from the data's settings (deleting the one there
    // was); nullptr when no printer can be made. A printer that takes PDF
    // gets its pages written into the job file, whose every write is
    // checked.
    CPagedDC* CreatePrinterDC();
    // Deletes the printer DC (its job is ended first).
    void DeletePrinterDC();
    // The device mode of the settings, or nullptr.
    klr::DevMode* GetDevMode() const { return m_pd.hDevMode.get(); }
    std::string GetDeviceName() const { return m_pd.hDevNames ? m_pd.hDevNames->strDevice : std::string(); }
    std::string GetPortName() const { return m_pd.hDevNames ? m_pd.hDevNames->strOutput : std::string(); }
    // The printer under the printer DC, or nullptr.
    QPrinter* GetPrinter() const { return m_printer.get(); }
    // The file the printer DC's job is written into (created by the job),
    // or nullptr when the printer takes no file.
    klr::JobFileDevice* GetJobFile() const { return m_jobFile.get(); }

    PRINTDLG m_pd;

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<klr::JobFileDevice> m_jobFile;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<CPagedDC> m_dc;
};
