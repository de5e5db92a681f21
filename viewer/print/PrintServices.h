// What printing and the print preview ask of the application and its main
// frame: the paper orientation and the print dialog, the printer's defaults,
// the pages the preview shows at once, and the main window (disabled while
// a job prints, locked while a preview shows, its message line and its
// command routing). The code that makes a print view or a preview hands it
// the services (the application its own, tests their fakes); none goes
// without.
#pragma once
#include <string>

#include "WinTypes.h"

class CPrintDialog;
struct PRINTDLG;

namespace klr {

class PrintServices {
public:
    virtual ~PrintServices() = default;

    // The paper orientation a job asks for (1 landscape), the print dialog
    // (IDOK or IDCANCEL), and the printer's settings without a dialog
    // (false when there are none).
    virtual void SetOrientation(int nOrientation) = 0;
    virtual int DoPrintDialog(CPrintDialog* pPD) = 0;
    virtual bool GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) = 0;
    // Printing at start-up, without the print dialog, then ending.
    virtual bool PrintAndExit() const = 0;
    // The status the program ends with: a print at start-up that did not
    // go through (failed or cancelled) sets 1.
    virtual void SetExitCode(int nExitCode) = 0;
    // Pages the print preview shows at once, kept in the settings (0: none
    // kept).
    virtual int NumPreviewPages() const = 0;
    virtual void SetNumPreviewPages(int nPages) = 0;

    // The main window, each doing nothing while there is none: enabled or
    // disabled, its commands held back while a preview shows, the text of
    // its message line.
    virtual void EnableMainWindow(bool bEnable) = 0;
    virtual void SetPreviewLock(bool bLocked) = 0;
    virtual void SetMessageText(const std::string& text) = 0;
    // Routes a command through the main window; false when nothing handled
    // it (or there is no main window).
    virtual bool DispatchCommand(UINT nID) = 0;
};

} // namespace klr
