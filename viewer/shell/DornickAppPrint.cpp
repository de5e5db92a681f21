// The application's printer selection: the settings come from the system's
// default printer on first use and follow it while it is the chosen
// printer; every print or preview preparation forces the orientation the
// report needs into them.
#include "DornickApp.h"
#include "Document.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "PrintDialog.h"
#include "View.h"

void CDornickApp::UpdatePrinterSelection(bool bForceDefaults)
{
    const klr::PrinterSystem& system = klr::GetPrinterSystem();
    if (!bForceDefaults && m_hDevNames) {
        if (m_hDevNames->wDefault & klr::DN_DEFAULTPRN) {
            // The choice is the system's default printer: follow it.
            klr::PrinterHandles now;
            if (!system.defaultPrinter(now) || !now.hDevNames) {
                m_hDevMode.reset();
                m_hDevNames.reset();
            } else if (now.hDevNames->strDevice != m_hDevNames->strDevice) {
                m_hDevMode = now.hDevMode ? now.hDevMode : std::make_shared<klr::DevMode>();
                m_hDevNames = now.hDevNames;
            }
        }
    } else {
        klr::PrinterHandles now;
        if (system.defaultPrinter(now) && now.hDevNames) {
            m_hDevMode = now.hDevMode ? now.hDevMode : std::make_shared<klr::DevMode>();
            m_hDevNames = now.hDevNames;
        } else {
            m_hDevMode.reset();
            m_hDevNames.reset();
        }
    }
    if (m_hDevMode) {
        m_hDevMode->dmFields |= DM_ORIENTATION;
        m_hDevMode->dmOrientation = m_nOrientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    }
}

int CDornickApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(false);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    unsigned error = 0;
    int result = pPD->DoModal(&error);
    while (result != IDOK && result != IDCANCEL) {
        if (error != klr::PDERR_DNDMMISMATCH && error != klr::PDERR_PRINTERNOTFOUND)
            return result;
        // The stored printer is gone: show the dialog again on the defaults.
        pPD->m_pd.hDevNames.reset();
        pPD->m_pd.hDevMode.reset();
        m_hDevNames.reset();
        m_hDevMode.reset();
        result = pPD->DoModal(&error);
    }
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return result;
}

bool CDornickApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    UpdatePrinterSelection(false);
    if (!m_hDevNames)
        UpdatePrinterSelection(true);
    if (!m_hDevNames)
        return false;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return true;
}

void CDornickApp::OnFilePrintSetup()
{
    CPrintDialog pd(true);
    // A PDF file is first offered named after the report shown.
    if (CMainFrame* main = m_pMainWnd)
        if (CView* view = main->GetActiveView())
            if (CDocument* doc = view->GetDocument())
                pd.m_pd.strDocumentPath = doc->GetPathName();
    DoPrintDialog(&pd);
}
