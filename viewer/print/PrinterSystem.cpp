#include "PrinterSystem.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <cups/cups.h>

#include "MessageBox.h"
#include "PrintDialog.h"

namespace klr {

namespace {
// A function-local static is built at its first use, so the hooks do not depend on the order in
// which other globals are initialised.
PrinterSystem& Hooks()
{
    static PrinterSystem hooks;
    return hooks;
}
} // namespace

PrinterSystem SetPrinterSystem(PrinterSystem system)
{
    // The previous set is handed back so that a caller can restore it later. Hooks left empty in
    // the new set fall back to the system functions, so after this call all four can be called.
    PrinterSystem old = std::move(Hooks());
    Hooks() = std::move(system);
    if (!Hooks().defaultPrinter)
        Hooks().defaultPrinter = SystemDefaultPrinter;
    if (!Hooks().createPrinter)
        Hooks().createPrinter = SystemCreatePrinter;
    if (!Hooks().runDialog)
        Hooks().runDialog = SystemRunPrintDialog;
    if (!Hooks().submitJob)
        Hooks().submitJob = SystemSubmitJob;
    return old;
}

const PrinterSystem& GetPrinterSystem()
{
    // SetPrinterSystem fills every hook, so an empty defaultPrinter means that no set has been
    // installed yet.
    if (!Hooks().defaultPrinter)
        SetPrinterSystem({});
    return Hooks();
}

std::string PrinterPort(const std::string& printer)
{
    std::string port;
    if (printer.empty())
        return port;
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr)) {
        // The first option with a non-empty value wins, device-uri before printer-uri-supported.
        // An unknown printer, or one with neither option, gives an empty port.
        for (const char* name : {"device-uri", "printer-uri-supported"})
            if (const char* value = cupsGetOption(name, dest->num_options, dest->options); value && *value) {
                // The value belongs to dest, so it is copied into port before cupsFreeDests
                // releases it.
                port = value;
                break;
            }
        cupsFreeDests(1, dest);
    }
    return port;
}

bool SystemDefaultPrinter(PrinterHandles& out)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    out.hDevNames = std::make_shared<DevNames>();
    out.hDevNames->strDriver = "CUPS";
    out.hDevNames->strDevice = info.printerName().toStdString();
    out.hDevNames->strOutput = PrinterPort(out.hDevNames->strDevice);
    out.hDevNames->wDefault = DN_DEFAULTPRN;
    out.hDevMode = std::make_shared<DevMode>();
    QPageSize size = info.defaultPageSize();
    // A custom size has no id that could recreate it, so dmPaperSize keeps its default.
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
        // The printer's own page size and margins; the job itself is drawn
        // into a PDF file that goes to the printer once it is complete.
        printer->setPrinterName(QString::fromStdString(names.strDevice));
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    // dmPaperSize holds a QPageSize id; a value outside the enumeration leaves the page size the
    // QPrinter already has.
    if (mode.dmPaperSize >= 0 && mode.dmPaperSize <= QPageSize::LastPageSize)
        printer->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(mode.dmPaperSize)));
    printer->setPageOrientation(mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    return printer;
}

void ReadPrinterSettings(const QPrinter& printer, DevNames& names, DevMode& mode)
{
    // The output format alone tells a file from a printer here, which is why SystemRunPrintDialog
    // gives a printer's object the native format before the dialog opens.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        names.strDriver = kPdfDriver;
        names.strDevice = "PDF";
        names.strOutput = printer.outputFileName().toStdString();
        names.wDefault = 0;
    } else {
        const std::string device = printer.printerName().toStdString();
        // These comparisons need the old names, so they come before the assignments below. The
        // port is looked up again only when the device or the driver changed, which spares a CUPS
        // query.
        if (device != names.strDevice)
            names.wDefault = 0;
        if (device != names.strDevice || names.strDriver != "CUPS")
            names.strOutput = PrinterPort(device);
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

namespace {

// The printer options the dialog leaves for the print system (CUPS option
// names and values).
PrinterOptions DialogOptions(const QPrinter& printer)
{
    PrinterOptions options;
    QPrintEngine* engine = printer.printEngine();
    if (!engine)
        return options;
    const QStringList list = engine->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
    // The list is flat, name then value, so it is read in steps of two; a last name without a
    // value is dropped.
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        options.emplace_back(list[i].toStdString(), list[i + 1].toStdString());
    return options;
}

// Copies, collation, page list, page set and order as the dialog left them.
void ReadChoices(const QPrinter& printer, PRINTDLG& pd, const PrinterOptions& dialogOptions)
{
    PrintChoices& c = pd.choices;
    // Starting from defaults keeps a page list or page set from an earlier dialog out of this
    // print.
    c = PrintChoices {};
    c.nCopies = std::max(1, printer.copyCount());
    c.bCollate = printer.collateCopies();
    c.bReverse = printer.pageOrder() == QPrinter::LastPageFirst;
    pd.options.clear();
    // Options that decide which pages print become choices. Copies and collation are left out
    // because JobOptions adds them from the choices, and outputorder because bReverse already
    // turns the sequence round. Everything else passes through to the print system.
    for (const auto& [name, value] : dialogOptions) {
        if (name == "page-ranges") {
            ParsePageList(value, c.pageList);
        } else if (name == "page-set") {
            // Odd and even count by the report's page numbers, as its pages
            // show: the viewer picks the pages, not the print system.
            c.pageSet = value == "odd" ? PageSet::Odd : value == "even" ? PageSet::Even : PageSet::All;
        } else if (name != "copies" && name != "collate" && name != "outputorder" &&
                   name != "multiple-document-handling") {
            pd.options.emplace_back(name, value);
        }
    }
    // Qt's own page ranges serve when the dialog options held no usable list.
    if (c.pageList.empty() && !printer.pageRanges().isEmpty())
        ParsePageList(printer.pageRanges().toString().toStdString(), c.pageList);
    // Added after the dialog's options, so this value replaces an earlier "sides" when
    // cupsAddOption meets the name again. Without duplex nothing is added.
    if (printer.duplex() == QPrinter::DuplexLongSide || printer.duplex() == QPrinter::DuplexAuto)
        pd.options.emplace_back("sides", "two-sided-long-edge");
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        pd.options.emplace_back("sides", "two-sided-short-edge");
}

// Selects the print dialog's PDF file entry (the last one, which the
// dialog adds as it shows) when the dialog shows.
class SelectFileEntryOnShow : public QObject {
public:
    explicit SelectFileEntryOnShow(QDialog* dlg) : QObject(dlg) { dlg->installEventFilter(this); }
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_bDone) {
            m_bDone = true;
            if (auto* destinations = obj->findChild<QComboBox*>(QStringLiteral("printers"));
                destinations && destinations->count() > 0)
                destinations->setCurrentIndex(destinations->count() - 1);
        }
        return false;
    }

private:
    bool m_bDone = false;
};

// Where a print to a PDF file goes first: the report's name with ".pdf",
// in the report's folder.
QString FirstPdfName(const PRINTDLG& pd)
{
    if (pd.strDocumentPath.empty())
        return {};
    const QFileInfo report(QString::fromStdString(pd.strDocumentPath));
    // completeBaseName drops just the last suffix: /docs/sales.v2.rep offers /docs/sales.v2.pdf.
    return report.absoluteDir().filePath(report.completeBaseName() + ".pdf");
}

} // namespace

int SystemRunPrintDialog(CPrintDialog& dlg, unsigned* pError)
{
    PRINTDLG& pd = dlg.m_pd;
    if (!pd.hDevNames || !pd.hDevMode) {
        // No printer chosen: the dialog starts on the system's default, or
        // on a PDF file when no printer is installed.
        PrinterHandles def;
        if (!GetPrinterSystem().defaultPrinter(def)) {
            def.hDevNames = std::make_shared<DevNames>();
            def.hDevNames->strDriver = kPdfDriver;
            def.hDevNames->strDevice = "PDF";
            def.hDevNames->strOutput = FirstPdfName(pd).toStdString();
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
    const bool bSetup = (pd.Flags & PD_PRINTSETUP) != 0;
    const bool bToFile = pd.hDevNames->strDriver == kPdfDriver;
    if (!bToFile) {
        // The dialog shows the printer itself, not a file. A printer made
        // native falls back to the system's default: the chosen one is
        // named again.
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(QString::fromStdString(pd.hDevNames->strDevice));
    }
    QPrintDialog qdlg(printer.get());
    if (bSetup) {
        // Print Setup changes the settings and prints nothing.
        qdlg.setWindowTitle(QStringLiteral("Print Setup"));
        qdlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (auto* box = qdlg.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    } else {
        qdlg.setMinMax(static_cast<int>(pd.nMinPage), static_cast<int>(pd.nMaxPage));
        printer->setFromTo(static_cast<int>(pd.nFromPage), static_cast<int>(pd.nToPage));
    }
    // The dialog opens on the last destination chosen: the printer named,
    // or a PDF file with its name (the dialog itself selects its file
    // entry, which it adds when it shows, for a printer making PDF). The
    // first file offered is named after the report.
    if (bToFile)
        new SelectFileEntryOnShow(&qdlg);
    auto* fileName = qdlg.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileName) {
        const QString remembered = QString::fromStdString(pd.hDevNames->strOutput);
        const QString first = FirstPdfName(pd);
        if (bToFile && !remembered.isEmpty())
            fileName->setText(remembered);
        else if (!first.isEmpty())
            fileName->setText(first);
    }
    const int result = qdlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    if (result == IDOK) {
        const PrinterOptions options = DialogOptions(*printer);
        ReadPrinterSettings(*printer, *pd.hDevNames, *pd.hDevMode);
        ReadChoices(*printer, pd, options);
        if (!bSetup && printer->printRange() == QPrinter::PageRange) {
            pd.nFromPage = static_cast<UINT>(printer->fromPage());
            pd.nToPage = static_cast<UINT>(printer->toPage());
        }
    }
    return result;
}

PrinterOptions JobOptions(const PrintJobFile& job)
{
    PrinterOptions options = job.options;
    // Collation is given under two names. Three collated copies become copies=3,
    // separate-documents-collated-copies and collate=true.
    options.emplace_back("copies", std::to_string(std::max(1, job.nCopies)));
    options.emplace_back("multiple-document-handling",
                         job.bCollate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    options.emplace_back("collate", job.bCollate ? "true" : "false");
    return options;
}

bool SystemSubmitJob(const PrintJobFile& job, std::string* pReason)
{
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : JobOptions(job))
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, job.strPrinter.c_str(), job.strFile.c_str(), job.strTitle.c_str(),
                                  count, options);
    cupsFreeOptions(count, options);
    if (id <= 0 && pReason) {
        const char* reason = cupsLastErrorString();
        *pReason = reason && *reason ? reason : "The printer did not take the job.";
    }
    return id > 0;
}

} // namespace klr
