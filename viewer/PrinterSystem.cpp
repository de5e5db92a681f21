/*
 * Finds the default printer, creates printers and runs the print dialog through three replaceable
 * functions, and converts between QPrinter and the DevNames and DevMode records. The records are
 * what lasts: a QPrinter is built from them for the dialog, and its settings are read back into
 * them on OK. The driver name decides whether a record means a PDF file or an installed printer.
 */
#include "PrinterSystem.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "MessageBox.h"
#include "PrintDialog.h"

namespace klr {

namespace {
// The one set of functions in use, created at the first call. Its members are empty until
// SetPrinterSystem fills them.
PrinterSystem& Hooks()
{
    static PrinterSystem hooks;
    return hooks;
}
} // namespace

// Empty members are replaced by the system versions, so a caller may override just one. The
// returned set can be passed back to restore the earlier state, even if it was still empty.
PrinterSystem SetPrinterSystem(PrinterSystem system)
{
    PrinterSystem old = std::move(Hooks());
    Hooks() = std::move(system);
    if (!Hooks().defaultPrinter)
        Hooks().defaultPrinter = SystemDefaultPrinter;
    if (!Hooks().createPrinter)
        Hooks().createPrinter = SystemCreatePrinter;
    if (!Hooks().runDialog)
        Hooks().runDialog = SystemRunPrintDialog;
    return old;
}

const PrinterSystem& GetPrinterSystem()
{
    // Testing one member is enough, because SetPrinterSystem fills the three together.
    if (!Hooks().defaultPrinter)
        SetPrinterSystem({});
    return Hooks();
}

bool SystemDefaultPrinter(PrinterHandles& out)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    out.hDevNames = std::make_shared<DevNames>();
    out.hDevNames->strDriver = "CUPS";
    out.hDevNames->strDevice = info.printerName().toStdString();
    out.hDevNames->strOutput = info.location().toStdString();
    out.hDevNames->wDefault = DN_DEFAULTPRN;
    out.hDevMode = std::make_shared<DevMode>();
    // A custom size has no usable id, so dmPaperSize then keeps its initial value.
    QPageSize size = info.defaultPageSize();
    if (size.isValid() && size.id() != QPageSize::Custom)
        out.hDevMode->dmPaperSize = static_cast<int>(size.id());
    return true;
}

std::unique_ptr<QPrinter> SystemCreatePrinter(const DevNames& names, const DevMode& mode)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (names.strDriver == kPdfDriver) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(names.strOutput));
    } else {
        printer->setPrinterName(QString::fromStdString(names.strDevice));
    }
    // A number outside the enum's range leaves the printer's own page size in place.
    if (mode.dmPaperSize >= 0 && mode.dmPaperSize <= QPageSize::LastPageSize)
        printer->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(mode.dmPaperSize)));
    printer->setPageOrientation(mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    return printer;
}

void ReadPrinterSettings(const QPrinter& printer, DevNames& names, DevMode& mode)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        names.strDriver = kPdfDriver;
        names.strDevice = "PDF";
        names.strOutput = printer.outputFileName().toStdString();
        names.wDefault = 0;
    } else {
        const std::string device = printer.printerName().toStdString();
        // Compared before strDevice is overwritten below: choosing another printer drops the
        // default mark, while keeping the same one preserves it.
        if (device != names.strDevice)
            names.wDefault = 0;
        names.strDriver = "CUPS";
        names.strDevice = device;
    }
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const QPageSize size = printer.pageLayout().pageSize();
    if (size.isValid() && size.id() != QPageSize::Custom)
        mode.dmPaperSize = static_cast<int>(size.id());
}

int SystemRunPrintDialog(CPrintDialog& dlg, unsigned* pError)
{
    PRINTDLG& pd = dlg.m_pd;
    // If either record is missing, both are replaced, so names and mode describe the same printer.
    // They stay in pd even when the dialog is cancelled.
    if (!pd.hDevNames || !pd.hDevMode) {
        // No printer chosen: the dialog starts on the system's default, or
        // on a PDF file when no printer is installed.
        PrinterHandles def;
        if (!GetPrinterSystem().defaultPrinter(def)) {
            def.hDevNames = std::make_shared<DevNames>();
            def.hDevNames->strDriver = kPdfDriver;
            def.hDevNames->strDevice = "PDF";
            def.hDevNames->strOutput = "report.pdf";
            def.hDevMode = std::make_shared<DevMode>();
        }
        pd.hDevNames = def.hDevNames;
        pd.hDevMode = def.hDevMode;
    }
    std::unique_ptr<QPrinter> printer = SystemCreatePrinter(*pd.hDevNames, *pd.hDevMode);
    if (!printer) {
        if (pError)
            *pError = PDERR_PRINTERNOTFOUND;
        return -1;
    }
    QPrintDialog qdlg(printer.get());
    if (pd.Flags & PD_PRINTSETUP) {
        qdlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    } else {
        qdlg.setMinMax(static_cast<int>(pd.nMinPage), static_cast<int>(pd.nMaxPage));
        printer->setFromTo(static_cast<int>(pd.nFromPage), static_cast<int>(pd.nToPage));
    }
    const int result = qdlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    if (result == IDOK) {
        // Writes into the records that pd points to, so other holders of the same pointers see the
        // new settings too.
        ReadPrinterSettings(*printer, *pd.hDevNames, *pd.hDevMode);
        // With another kind of range, the page numbers in pd stay as they were.
        if (printer->printRange() == QPrinter::PageRange) {
            pd.nFromPage = static_cast<UINT>(printer->fromPage());
            pd.nToPage = static_cast<UINT>(printer->toPage());
        }
    }
    return result;
}

// Puts the job number before the extension: "out/report.pdf" with job 2 gives "out/report-2.pdf".
// A dot in a folder name doesn't count: in "a.b/report" the dot comes before the slash, so job 3
// gives "a.b/report-3".
std::string JobOutputPath(const std::string& path, int nJob)
{
    if (nJob <= 1)
        return path;
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(nJob) + path.substr(dot);
}

} // namespace klr
