// The services the application hands its documents, views, dialogs and
// print views: each reaches the application's settings and find history, or
// its main frame's tool bar, status bar, menus and command routing, doing
// nothing of the main frame's while there is none (as at the end of the
// session).
#pragma once
#include "FrameServices.h"

class CDornickApp;

namespace klr {

class DornickAppServices : public FrameServices {
public:
    explicit DornickAppServices(CDornickApp& app) : m_app(app) { }

    void SetOrientation(int nOrientation) override;
    int DoPrintDialog(CPrintDialog* pPD) override;
    bool GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) override;
    bool PrintAndExit() const override;
    void SetExitCode(int nExitCode) override;
    int NumPreviewPages() const override;
    void SetNumPreviewPages(int nPages) override;
    void EnableMainWindow(bool bEnable) override;
    void SetPreviewLock(bool bLocked) override;
    void SetMessageText(const std::string& text) override;
    bool DispatchCommand(UINT nID) override;

    bool HasMainFrame() const override;
    QWidget* MainWindow() override;
    void SetToolbarType(int nType) override;
    void SetPaneText(int nPane, const std::string& text, bool bUpdate) override;
    void AddToFindHistory(const std::string& text) override;
    void FillFindCombo(QComboBox* pCombo) override;
    QComboBox* QuickFindBox() override;
    bool RealSize() const override;
    void SetRealSize(bool bRealSize) override;
    int UnitsPerInch() const override;
    void SetUnitsPerInch(int nUnitsPerInch) override;
    bool WriteProfileString(const char* section, const char* entry, const char* value) override;
    QMenu* ContextMenu() override;
    void UpdateCommandUI() override;
    bool HasCommandHandler(UINT nID) const override;

private:
    CDornickApp& m_app;
};

} // namespace klr
