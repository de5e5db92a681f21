/*
 * Passes each service call on to the one application object held by reference. Printer selection,
 * find history, exit code and page settings go straight to that object, so documents, views and
 * dialogs share one set of values. The calls that need a window look the main frame up anew each
 * time, because the application makes this object before the frame and destroys it after the
 * frame.
 */
#include "DornickAppServices.h"

#include "Commands.h"
#include "DornickApp.h"
#include "MainFrame.h"

namespace klr {

void DornickAppServices::SetOrientation(int nOrientation)
{
    m_app.SetOrientation(nOrientation);
}

int DornickAppServices::DoPrintDialog(CPrintDialog* pPD)
{
    return m_app.DoPrintDialog(pPD);
}

bool DornickAppServices::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    return m_app.GetPrinterDeviceDefaults(pPrintDlg);
}

bool DornickAppServices::PrintAndExit() const
{
    return m_app.m_bPrintAndExit;
}

void DornickAppServices::SetExitCode(int nExitCode)
{
    m_app.m_nExitCode = nExitCode;
}

int DornickAppServices::NumPreviewPages() const
{
    return m_app.m_nNumPreviewPages;
}

void DornickAppServices::SetNumPreviewPages(int nPages)
{
    m_app.m_nNumPreviewPages = nPages;
}

void DornickAppServices::EnableMainWindow(bool bEnable)
{
    // The pointer is fetched for each call and not kept, since views can still call in while the
    // session ends and the frame is already gone.
    if (CMDIFrameWnd* main = m_app.GetMainWnd())
        main->setEnabled(bEnable);
}

void DornickAppServices::SetPreviewLock(bool bLocked)
{
    if (CMDIFrameWnd* main = m_app.GetMainWnd())
        main->SetPreviewLock(bLocked);
}

void DornickAppServices::SetMessageText(const std::string& text)
{
    if (CMDIFrameWnd* main = m_app.GetMainWnd())
        main->SetMessageText(text);
}

bool DornickAppServices::DispatchCommand(UINT nID)
{
    CMDIFrameWnd* main = m_app.GetMainWnd();
    // False covers three cases: no main frame, a command that is disabled at the moment, and one
    // that no target on the route handles.
    return main && main->DispatchCommand(nID);
}

bool DornickAppServices::HasMainFrame() const
{
    return m_app.m_pMainWnd != nullptr;
}

QWidget* DornickAppServices::MainWindow()
{
    return m_app.m_pMainWnd;
}

void DornickAppServices::SetToolbarType(int nType)
{
    if (m_app.m_pMainWnd)
        m_app.m_pMainWnd->SetToolbarType(nType);
}

void DornickAppServices::SetPaneText(int nPane, const std::string& text, bool bUpdate)
{
    if (m_app.m_pMainWnd)
        m_app.m_pMainWnd->m_wndStatusBar.SetPaneText(nPane, text, bUpdate);
}

void DornickAppServices::AddToFindHistory(const std::string& text)
{
    m_app.AddToFindHistory(text);
}

void DornickAppServices::FillFindCombo(QComboBox* pCombo)
{
    m_app.FillFindCombo(pCombo);
}

QComboBox* DornickAppServices::QuickFindBox()
{
    // Can be nullptr even while the frame exists, since the box is made late in the frame's
    // OnCreate.
    return m_app.m_pMainWnd ? m_app.m_pMainWnd->m_wndToolBar.m_wndQuickFind : nullptr;
}

bool DornickAppServices::RealSize() const
{
    return m_app.m_bRealSize;
}

void DornickAppServices::SetRealSize(bool bRealSize)
{
    m_app.m_bRealSize = bRealSize;
}

int DornickAppServices::UnitsPerInch() const
{
    return m_app.m_nUnitsPerInch;
}

void DornickAppServices::SetUnitsPerInch(int nUnitsPerInch)
{
    m_app.m_nUnitsPerInch = nUnitsPerInch;
}

bool DornickAppServices::WriteProfileString(const char* section, const char* entry, const char* value)
{
    return m_app.WriteProfileString(section, entry, value);
}

QMenu* DornickAppServices::ContextMenu()
{
    if (!m_app.m_pMainWnd)
        return nullptr;
    // GetMenus builds the menus on its first call and hands out the same ones later. The frame is
    // their parent, so a caller shows the menu but does not delete it.
    const std::vector<QMenu*>& menus = m_app.m_pMainWnd->GetMenus(IDR_CONTEXT);
    return menus.empty() ? nullptr : menus.front();
}

void DornickAppServices::UpdateCommandUI()
{
    if (m_app.m_pMainWnd)
        m_app.m_pMainWnd->UpdateCommandUI();
}

bool DornickAppServices::HasCommandHandler(UINT nID) const
{
    return m_app.m_pMainWnd && m_app.m_pMainWnd->HasCommandHandler(nID);
}

} // namespace klr
