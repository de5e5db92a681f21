// The framework's application object: what the documents, views, templates
// and printing ask of the application. The application derives its own
// class from it; the first one made is the application object until it
// goes.
#pragma once
#include <string>

#include "CmdTarget.h"

class CMDIFrameWnd;
class CView;
class CPrintDialog;
struct PRINTDLG;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The main frame, or nullptr while there is none.
    virtual CMDIFrameWnd* GetMainWnd() const = 0;
    // A document was opened from path.
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Called by every view when it is destroyed.
    virtual void ResetMainFrame(CView* pView) = 0;

    // Printing: the paper orientation a job asks for (1 landscape), the
    // print dialog, and the printer's settings without a dialog.
    virtual void SetOrientation(int nOrientation) = 0;
    virtual int DoPrintDialog(CPrintDialog* pPD) = 0;
    virtual bool GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) = 0;

    // The view that last had the focus while the main frame exists.
    CView* m_pCurrentView = nullptr;
    // Pages the print preview shows at once, kept in the settings (0: none
    // kept).
    int m_nNumPreviewPages = 0;
    // Printing at start-up, without the print dialog, then ending.
    bool m_bPrintAndExit = false;
};

// The application object, or nullptr when none exists.
CWinApp* AfxGetApp();
