// The printer settings the application, the print dialogs and the print
// jobs share, and the system's printers behind them. A device mode holds
// the paper orientation (and the page size) of a printer; the device names
// say which printer: its driver, device and port. A printer whose driver is
// kPdfDriver writes PDF files: its port is the file's path.
//
// A printer's job is drawn into a PDF file of its own and handed to the
// printer (CUPS) only once it is complete, with the copies and collation
// the dialog chose and the dialog's other printer options; a job cancelled
// before it is complete sends nothing.
//
// The system side (default printer, making a QPrinter, the print and page
// set-up dialogs, handing a finished job to a printer) goes through hooks
// that tests replace.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PrintPlan.h"

class QPrinter;
class CPrintDialog;

namespace klr {

inline constexpr const char* kPdfDriver = "PDF";

struct DevMode {
    unsigned dmFields = 0;
    int dmOrientation = DMORIENT_PORTRAIT;
    int dmPaperSize = -1; // QPageSize::PageSizeId; -1: the printer's own
};

enum : unsigned { DN_DEFAULTPRN = 0x0001 };

struct DevNames {
    std::string strDriver;
    std::string strDevice;
    std::string strOutput; // port; the file path of a PDF printer
    unsigned wDefault = 0;
};

// Shared handles: the application, its dialogs and its jobs hold the same
// objects, so a change made through one is seen by all.
using HDevMode = std::shared_ptr<DevMode>;
using HDevNames = std::shared_ptr<DevNames>;

struct PrinterHandles {
    HDevMode hDevMode;
    HDevNames hDevNames;
};

// Errors of the print dialog (CommDlgExtendedError).
enum : unsigned { PDERR_DNDMMISMATCH = 0x1009, PDERR_PRINTERNOTFOUND = 0x100B };

// Printer options of a job, as name and value ("media", "A4").
using PrinterOptions = std::vector<std::pair<std::string, std::string>>;

// A finished job for a printer: its PDF file and what goes with it.
struct PrintJobFile {
    std::string strPrinter; // the printer's name
    std::string strFile; // the job's PDF file
    std::string strTitle; // the job's name
    int nCopies = 1;
    bool bCollate = false;
    PrinterOptions options;
};

struct PrinterSystem {
    // The system's default printer (with DN_DEFAULTPRN); false when no
    // printer is installed.
    std::function<bool(PrinterHandles& out)> defaultPrinter;
    // A printer for the settings.
    std::function<std::unique_ptr<QPrinter>(const DevNames&, const DevMode&)> createPrinter;
    // Shows the print (or print set-up) dialog on the dialog's data and
    // leaves the chosen settings there: IDOK, IDCANCEL or another result
    // (then *pError tells the error).
    std::function<int(CPrintDialog& dlg, unsigned* pError)> runDialog;
    // Hands a finished job to its printer; false when the printer refuses
    // it or cannot be reached, *pReason then says why.
    std::function<bool(const PrintJobFile& job, std::string* pReason)> submitJob;
};

// Installs the hooks (empty ones stand for the system's own); returns the
// previous ones.
PrinterSystem SetPrinterSystem(PrinterSystem system);
const PrinterSystem& GetPrinterSystem();

// The system's own behaviour behind the hooks.
bool SystemDefaultPrinter(PrinterHandles& out);
std::unique_ptr<QPrinter> SystemCreatePrinter(const DevNames& names, const DevMode& mode);
int SystemRunPrintDialog(CPrintDialog& dlg, unsigned* pError);
bool SystemSubmitJob(const PrintJobFile& job, std::string* pReason);
// The options that go to the printer with each job (CUPS option names).
PrinterOptions JobOptions(const PrintJobFile& job);

// A printer's port: its device URI, or the URI it is reached at; empty
// when the print system tells none.
std::string PrinterPort(const std::string& printer);
// Settings read back from a printer after a Qt dialog.
void ReadPrinterSettings(const QPrinter& printer, DevNames& names, DevMode& mode);

} // namespace klr
