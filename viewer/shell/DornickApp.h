// The viewer's application object: settings in the private INI file next to
// the program (or the user's copy of it), the find history, the document
// templates of the four report generations, the main frame and the command
// line. Its About box lives here too.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "CommandLine.h"
#include "DornickAppServices.h"
#include "PrinterSystem.h"
#include "WinApp.h"
#include "WinTypes.h"

class CMainFrame;
class CMultiDocTemplate;
class CRecentFileList;
class CDocument;
class CView;
class QComboBox;
class QLabel;
class CPrintDialog;
namespace klr {
class ProfileUpdate;
}
struct PRINTDLG;
struct OPENFILENAME;

inline constexpr int kFindHistorySize = 20;

// String ids of the file dialogs' titles and of the "All Files" filter.
enum : UINT { AFX_IDS_OPENFILE = 61440, AFX_IDS_ALLFILTER = 61442, AFX_IDS_SAVEFILECOPY = 61444 };

class CDornickApp : public CWinApp {
public:
    CDornickApp();
    ~CDornickApp() override;

    // Start-up. programPath is the program's full path, args the program's
    // arguments (the first the program name as started). False ends the
    // program.
    virtual bool InitInstance(const std::string& programPath, const std::vector<std::string>& args);
    // Saves the settings and closes the main frame; returns the program's
    // exit status (m_nExitCode, or that of a termination signal that came
    // meanwhile).
    virtual int ExitInstance();

    // Opens the report at path in a document of its generation, or brings
    // the window of a document already open on it to the front; nullptr
    // when nothing was opened.
    virtual CDocument* OpenDocumentFile(const std::string& path);
    // "tech 10", "tech 16", "tech 20", "tech 35" or "INVALID" by the report
    // header's generation code.
    static std::string DetectReportGeneration(const std::string& path);
    // Runs the report-open dialog; true when a file was chosen, whose path
    // is then in fileName.
    virtual bool DoPromptFileName(std::string& fileName, UINT nIDSTitle, DWORD lFlags, bool bOpenFileDialog);
    // Appends the filter of pTemplate to a filter list of the NUL form.
    static void AppendFilterSuffix(std::string& filter, OPENFILENAME& ofn, const CMultiDocTemplate* pTemplate);
    void AddToRecentFileList(const std::string& path) override;

    // bQuiet: nobody is there to answer a message (a signal, the session's
    // save request).
    virtual void SaveStdProfileSettings(bool bQuiet = false);
    virtual void LoadStdProfileSettings(UINT nMaxMRU);
    virtual UINT GetProfileInt(const char* section, const char* entry, int nDefault);
    virtual bool WriteProfileInt(const char* section, const char* entry, int nValue);
    virtual std::string GetProfileString(const char* section, const char* entry, const char* lpszDefault);
    virtual bool WriteProfileString(const char* section, const char* entry, const char* lpszValue);

    void LoadFindHistory();
    void SaveFindHistory();
    void AddToFindHistory(const std::string& text);
    void FillFindCombo(QComboBox* pCombo) const;

    // Called by every report view when it is destroyed.
    void ResetMainFrame(CView* pView) override;
    void OnAppAbout();
    void OnFileOpen();
    void OnFileNew();
    // Opens entry n of the recent-file list; a failed open removes it.
    void OnOpenRecentFile(int n);

    void AddDocTemplate(std::unique_ptr<CMultiDocTemplate> pTemplate);
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& GetDocTemplates() const { return m_templates; }
    // The template of a resource id (3 to 6), or nullptr.
    CMultiDocTemplate* FindTemplate(UINT nIDResource) const;

    // Printer selection with the orientation a report needs
    // (DornickAppPrint.cpp).
    void SetOrientation(int nOrientation) override { m_nOrientation = nOrientation; }
    virtual void UpdatePrinterSelection(bool bForceDefaults);
    int DoPrintDialog(CPrintDialog* pPD) override;
    bool GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) override;
    // Print Setup: the printer dialog on the settings, orientation as it is.
    void OnFilePrintSetup();

    // The command-line handling of start-up, run on the program's arguments
    // after its name.
    void ProcessCommandLine(const std::vector<std::string>& args);
    // SIGTERM or SIGHUP (signo): the settings are saved and the program
    // ends at once, from whatever state it is in, with the status 128 +
    // signo.
    void OnTerminationSignal(int signo);
    // The INI file settings are read from: m_strIniPath when it exists, else
    // the program's own INI file.
    std::string ProfileReadPath() const;
    // Before a write: makes the user's INI file a copy of the program's when
    // the settings go there and it does not exist yet. False when the copy
    // could not be made whole; the first time in a run that is said in a
    // message (unless bQuiet), and the copy is tried again at the next
    // write.
    bool PrepareSettingsFile(bool bQuiet = false);

    // Own fields
    int m_nOrientation = 0;
    std::string m_strIniPath; // where every setting is written
    std::string m_strProgramIniPath; // the INI file next to the program
    std::string m_strFindHistory[kFindHistorySize];
    int m_nHelpLanguage = 0;
    bool m_bRealSize = false;
    int m_nUnitsPerInch = 0;
    bool m_bFileNewEnabled = false;
    int m_nExitCode = 0; // the status the program ends with

    // What the framework's application object holds
    std::string m_strHelpFilePath;
    std::string m_strRegistryKey;
    std::string m_strProfileName;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    klr::HDevMode m_hDevMode; // printer settings shared with the print
    klr::HDevNames m_hDevNames; // dialogs and jobs; empty until first use
    std::string m_strCmdLine;
    CMainFrame* m_pMainWnd = nullptr;
    CMDIFrameWnd* GetMainWnd() const override;

    // What the application's documents, views, dialogs and print views are
    // made with: its settings and find history, and its main frame.
    klr::FrameServices& Services() { return m_services; }

protected:
    // Builds the main frame; the tests give a frame of their own.
    virtual std::unique_ptr<CMainFrame> CreateMainFrame();
    // Ends the process with status at once, wherever it is (windows and
    // nested event loops are left to the system); the tests stay alive.
    virtual void EndProcess(int status);

private:
    // The save under way: its writes are gathered and written together.
    klr::ProfileUpdate* m_pProfileUpdate = nullptr;
    bool m_bCopyProblemSaid = false;
    // Made before and gone after the templates and the main frame, whose
    // documents and views use them.
    klr::DornickAppServices m_services {*this};
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

// The application object as the viewer's own class, or nullptr when none
// exists: the viewer's only application class is this one.
CDornickApp* DornickGetApp();

namespace klr {
// The help file path of a program: its path with the extension of its file
// name replaced by ".HLP" (added when it has none).
std::string HelpPathFromProgramPath(const std::string& programPath);
// The INI path: the help path with its ".HLP" extension replaced by ".INI";
// empty when the help path does not end in ".HLP".
std::string IniPathFromHelpPath(const std::string& helpPath);
// The application's message box, the hook it points AfxMessageBox at.
int ShowMessageBox(const std::string& text, unsigned type);
} // namespace klr

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    // Sets the version text and hands it to its control.
    void OnInitDialog();
    int DoModal();
    void DoDataExchange();

    std::string m_strVersion;
    QLabel* m_pVersion = nullptr; // control 1016
};
