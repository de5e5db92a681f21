#include "DornickApp.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "AnsiText.h"
#include "Commands.h"
#include "Dialog.h"
#include "DocTemplates.h"
#include "Document.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MultiDocTemplate.h"
#include "Profile.h"
#include "QPainterDevice.h"
#include "RecentFileList.h"
#include "View.h"
#include "DocObj.h"
#include "KLROpenDlg.h"
#include "OpenReport.h"
#include "ReportProbe.h"
#include "ReportWait.h"
#include "SessionSignals.h"
#include "SettingsLocation.h"
#include "TerminationWork.h"

namespace {

// Longest value the application's own profile read returns (a buffer of
// 260 characters).
constexpr std::size_t kProfileBufferChars = 259;

} // namespace

int klr::ShowMessageBox(const std::string& text, unsigned type)
{
    // The box has no owner: the window and the widget that had the keys
    // get them back once it is answered.
    CFocusReturn focusBack;
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Dornick"));
    box.setText(klr::FromAnsi(text));
    switch (type & 0xF0u) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (type & 0x0Fu) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_RETRYCANCEL:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // A box of a short text is still as wide as its caption and the title
    // bar's buttons need, so that the window manager does not cut it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) * 3 / 2 + 140;
        grid->addItem(new QSpacerItem(caption, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Retry:
        return IDRETRY;
    default:
        return IDOK;
    }
}

CDornickApp* DornickGetApp()
{
    return static_cast<CDornickApp*>(AfxGetApp());
}

namespace klr {

std::string HelpPathFromProgramPath(const std::string& programPath)
{
    std::size_t slash = programPath.find_last_of('/');
    std::size_t dot = programPath.find_last_of('.');
    std::string base = programPath;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base = programPath.substr(0, dot);
    return base + ".HLP";
}

std::string IniPathFromHelpPath(const std::string& helpPath)
{
    // The help path's own extension counts, not a ".HLP" in a folder name.
    const std::string ext = ".HLP";
    if (helpPath.size() < ext.size() || helpPath.compare(helpPath.size() - ext.size(), ext.size(), ext) != 0)
        return {};
    return helpPath.substr(0, helpPath.size() - ext.size()) + ".INI";
}

} // namespace klr

CDornickApp::CDornickApp()
{
    AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    AddCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        AddCommand(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), [this, i] { OnOpenRecentFile(i); });
        AddUpdate(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), [this, i](CCmdUI* pCmdUI) {
            std::string text;
            bool shown = m_pRecentFileList && m_pRecentFileList->GetDisplayName(text, i);
            pCmdUI->Enable(shown || i == 0);
            pCmdUI->SetText(shown ? text : std::string());
        });
    }
}

CDornickApp::~CDornickApp()
{
    m_pMainWnd = nullptr;
    m_mainFrame.reset();
}

std::unique_ptr<CMainFrame> CDornickApp::CreateMainFrame()
{
    return std::make_unique<CMainFrame>();
}

CMDIFrameWnd* CDornickApp::GetMainWnd() const
{
    return m_pMainWnd;
}

bool CDornickApp::InitInstance(const std::string& programPath, const std::vector<std::string>& args)
{
    SetMessageBoxHook(klr::ShowMessageBox);
    // The find highlight takes the desktop's highlight colours.
    klr::InstallQtSysColors();

    // 1. The INI file lies next to the program, named like it; where the
    // user cannot write there, the settings go to the user's own file.
    m_strHelpFilePath = klr::HelpPathFromProgramPath(programPath);
    m_strProgramIniPath = klr::IniPathFromHelpPath(m_strHelpFilePath);
    m_strIniPath = klr::ChooseIniPath(m_strProgramIniPath, klr::UserIniPath());

    // 2. Help language.
    std::string lang = GetProfileString("HELP", "LANG", nullptr);
    m_nHelpLanguage = lang == "FR" ? 1 : lang == "NL" ? 2 : 3;

    // 3. View size.
    if (GetProfileString("VIEW", "SIZE", nullptr) == "TRUE") {
        m_bRealSize = true;
        m_nUnitsPerInch = 1440;
    } else {
        m_bRealSize = false;
        m_nUnitsPerInch = 1728;
    }

    // 4, 5. Every setting goes to the INI file, none elsewhere.
    m_strRegistryKey = "zkt viewer";
    LoadStdProfileSettings(kMaxRecentFiles);

    // From here on, with the settings read, the program saves them and ends
    // when it is told to terminate, whatever it is doing.
    klr::InstallTerminationSignals([](int signo) {
        if (CDornickApp* app = DornickGetApp())
            app->OnTerminationSignal(signo);
    });

    // 6. The four document templates.
    for (std::unique_ptr<CMultiDocTemplate>& pTemplate : klr::MakeReportTemplates(Services()))
        AddDocTemplate(std::move(pTemplate));

    // 7, 8. The main frame, shown maximised.
    m_mainFrame = CreateMainFrame();
    if (!m_mainFrame || !m_mainFrame->LoadFrame()) {
        m_mainFrame.reset();
        return false;
    }
    m_pMainWnd = m_mainFrame.get();
    // Without a window manager a window cannot be maximised; it then
    // covers the screen's free area all the same.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_pMainWnd->setGeometry(screen->availableGeometry());
    m_pMainWnd->showMaximized();
    // The desktop session's save request saves the settings as at exit.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_pMainWnd, [this] { SaveStdProfileSettings(true); });

    // 9. The command line.
    const std::vector<std::string> arguments(args.empty() ? args.end() : args.begin() + 1, args.end());
    m_strCmdLine = klr::JoinArguments(arguments);
    if (!m_strCmdLine.empty())
        ProcessCommandLine(arguments);

    // 10. Dropped files open as reports.
    m_pMainWnd->setAcceptDrops(true);
    m_pMainWnd->showMaximized();
    // The keys go to the program just started, also where no window
    // manager hands them on.
    m_pMainWnd->activateWindow();
    m_pMainWnd->RequestCommandUIUpdate();
    return true;
}

void CDornickApp::ProcessCommandLine(const std::vector<std::string>& args)
{
    klr::CommandLineOptions options = klr::ParseCommandLine(args);
    if (options.bFileNewEnabled)
        m_bFileNewEnabled = true;
    if (options.bPrintAndExit)
        m_bPrintAndExit = true;
    if (!options.bOpenReport)
        return;
    CDocument* doc = OpenDocumentFile(options.strReportPath);
    if (!m_bPrintAndExit)
        return;
    if (doc) {
        // The command goes to the first view, and from there to its document.
        if (CView* view = doc->GetFirstView())
            if (!view->OnCommand(options.nPrintCommand))
                doc->OnCommand(options.nPrintCommand);
    } else {
        m_nExitCode = 1; // nothing printed: the report could not be opened
    }
    if (m_pMainWnd)
        QMetaObject::invokeMethod(m_pMainWnd, "close", Qt::QueuedConnection);
}

void CDornickApp::OnTerminationSignal(int signo)
{
    // The signal may come in a modal dialog, a message box or the waits of
    // an open, each an event loop of its own that would go on after an
    // event loop's quit: the settings are saved as at exit, and the process
    // ends here.
    m_nExitCode = 128 + signo;
    SaveStdProfileSettings(true);
    // Nothing half-written stays behind (a print job's file).
    klr::RunTerminationWork();
    EndProcess(m_nExitCode);
}

void CDornickApp::EndProcess(int status)
{
    std::fflush(nullptr);
    ::_exit(status);
}

int CDornickApp::ExitInstance()
{
    SaveStdProfileSettings();
    // A termination signal during the save ends the program as it would
    // have (the save is done).
    if (const int signo = klr::TakePendingTerminationSignal())
        m_nExitCode = 128 + signo;
    m_pMainWnd = nullptr;
    m_mainFrame.reset();
    SetMessageBoxHook({});
    return m_nExitCode;
}

std::string CDornickApp::DetectReportGeneration(const std::string& path)
{
    return klr::ReportGeneration(path);
}

CDocument* CDornickApp::OpenDocumentFile(const std::string& pathIn)
{
    // 1, 2. The generation, waiting a while for a file that may still be
    // being written or renamed into place. A folder, a FIFO or a device is
    // refused at once. The message names the file and why.
    std::string generation;
    const bool valid = !klr::IsOtherThanFile(pathIn) && klr::RetryUntilValid([&] {
        generation = DetectReportGeneration(pathIn);
        return generation != "INVALID";
    });
    if (!valid) {
        AfxMessageBox("Error : Invalid report, can't find tech version\n" + klr::ReportFileProblemLine(pathIn), MB_OK);
        return nullptr;
    }

    // 3. The template of the generation; one that has the file open already
    // wins at once.
    const std::string path = klr::FullPathName(pathIn);
    CMultiDocTemplate* chosen = nullptr;
    CDocument* open = nullptr;
    for (const auto& t : m_templates) {
        std::string newName;
        t->GetDocString(newName, CMultiDocTemplate::fileNewName);
        if (newName.find(generation) == std::string::npos)
            continue;
        if (CDocument* doc = t->FindDocument(path)) {
            chosen = t.get();
            open = doc;
            break;
        }
        if (!chosen)
            chosen = t.get();
    }

    // 4. An open report comes to the front.
    if (open) {
        if (CView* view = open->GetFirstView()) {
            if (CMDIChildWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
            if (m_pMainWnd) {
                m_pMainWnd->raise();
                m_pMainWnd->activateWindow();
            }
        }
        return open;
    }
    // 5.
    if (!chosen)
        return nullptr;

    // 6. A new document, frame and view of the generation.
    CDocument* doc = chosen->OpenDocumentFile(path, m_pMainWnd);
    if (!doc)
        return nullptr;
    // 7. The new report window fills the workspace; its view has the
    // keyboard focus.
    if (CView* view = doc->GetFirstView())
        if (CMDIChildWnd* frame = view->GetParentFrame()) {
            frame->showMaximized();
            frame->ActivateFrame();
        }
    return doc;
}

void CDornickApp::AddToRecentFileList(const std::string& path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void CDornickApp::OnOpenRecentFile(int n)
{
    if (!m_pRecentFileList || n < 0 || n >= m_pRecentFileList->GetSize())
        return;
    std::string path = (*m_pRecentFileList)[n];
    if (path.empty())
        return;
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(n);
    if (m_pMainWnd)
        m_pMainWnd->RequestCommandUIUpdate();
}

void CDornickApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_strRegistryKey.clear();
    m_strProfileName = m_strIniPath;
    if (nMaxMRU != 0) {
        m_pRecentFileList =
            std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU), 30);
        m_pRecentFileList->ReadList(ProfileReadPath());
    }
    m_nNumPreviewPages = static_cast<int>(GetProfileInt("Settings", "PreviewPages", 0));
    LoadFindHistory();
}

void CDornickApp::SaveStdProfileSettings(bool bQuiet)
{
    // The recent files, the preview page count and the find history go into
    // the file together: one new file made from the file as it is now, put
    // in place at once, so that a full disk or a kill leaves the old file
    // whole.
    klr::ProfileUpdate update;
    m_pProfileUpdate = &update;
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(update);
    if (m_nNumPreviewPages != 0)
        WriteProfileInt("Settings", "PreviewPages", m_nNumPreviewPages);
    SaveFindHistory();
    m_pProfileUpdate = nullptr;
    if (PrepareSettingsFile(bQuiet))
        update.Commit(m_strIniPath);
}

UINT CDornickApp::GetProfileInt(const char* section, const char* entry, int nDefault)
{
    return GetPrivateProfileInt(section, entry, nDefault, ProfileReadPath());
}

bool CDornickApp::WriteProfileInt(const char* section, const char* entry, int nValue)
{
    return WriteProfileString(section, entry, std::to_string(nValue).c_str());
}

std::string CDornickApp::GetProfileString(const char* section, const char* entry, const char* lpszDefault)
{
    std::string value = GetPrivateProfileString(section, entry, lpszDefault ? lpszDefault : "", ProfileReadPath());
    if (value.size() > kProfileBufferChars)
        value.resize(kProfileBufferChars);
    return value;
}

bool CDornickApp::WriteProfileString(const char* section, const char* entry, const char* lpszValue)
{
    if (m_pProfileUpdate)
        return m_pProfileUpdate->Write(section, entry, lpszValue);
    return PrepareSettingsFile() && WritePrivateProfileString(section, entry, lpszValue, m_strIniPath);
}

std::string CDornickApp::ProfileReadPath() const
{
    return klr::IniReadPath(m_strIniPath, m_strProgramIniPath);
}

bool CDornickApp::PrepareSettingsFile(bool bQuiet)
{
    std::string problem;
    if (klr::PrepareUserIni(m_strIniPath, m_strProgramIniPath, &problem))
        return true;
    if (!bQuiet && !m_bCopyProblemSaid) {
        m_bCopyProblemSaid = true;
        AfxMessageBox("The settings could not be copied to\n" + m_strIniPath + "\n(" + problem +
                          ").\nThey are still read from\n" + m_strProgramIniPath +
                          "\nand the copy is tried again when settings are next saved.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

void CDornickApp::LoadFindHistory()
{
    for (int i = 0; i < kFindHistorySize; ++i)
        m_strFindHistory[i] = GetProfileString("FIND", ("FIND" + std::to_string(i)).c_str(), nullptr);
}

namespace {

// A profile read trims the blanks around a value and takes one pair of
// surrounding quotes away; a text that would lose something that way is
// written inside quotes, so that it reads back as it was.
std::string QuoteForProfile(const std::string& text)
{
    if (text.empty())
        return text;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; };
    bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    if (blank(text.front()) || blank(text.back()) || quoted)
        return '"' + text + '"';
    return text;
}

} // namespace

void CDornickApp::SaveFindHistory()
{
    for (int i = 0; i < kFindHistorySize; ++i)
        WriteProfileString("FIND", ("FIND" + std::to_string(i)).c_str(), QuoteForProfile(m_strFindHistory[i]).c_str());
}

void CDornickApp::AddToFindHistory(const std::string& text)
{
    int i = 0;
    while (i < kFindHistorySize - 1 && m_strFindHistory[i] != text)
        ++i;
    // i is the equal entry, or the last one, which drops out.
    for (; i > 0; --i)
        m_strFindHistory[i] = m_strFindHistory[i - 1];
    m_strFindHistory[0] = text;
}

void CDornickApp::FillFindCombo(QComboBox* pCombo) const
{
    if (!pCombo)
        return;
    pCombo->clear();
    for (const std::string& entry : m_strFindHistory)
        if (!entry.empty())
            pCombo->addItem(klr::FromAnsi(entry));
}

void CDornickApp::ResetMainFrame(CView* pView)
{
    if (m_pCurrentView == pView)
        m_pCurrentView = nullptr;
    if (m_pMainWnd) {
        m_pMainWnd->SetToolbarType(0);
        m_pMainWnd->m_wndStatusBar.SetPaneText(1, "");
    }
}

void CDornickApp::OnAppAbout()
{
    CAboutDlg aboutDlg(m_pMainWnd);
    aboutDlg.DoModal();
}

void CDornickApp::OnFileOpen()
{
    std::string fileName;
    if (DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true))
        OpenDocumentFile(fileName);
}

bool CDornickApp::DoPromptFileName(std::string& fileName, UINT nIDSTitle, DWORD lFlags, bool bOpenFileDialog)
{
    CKLROpenDlg dlgFile(Services(), bOpenFileDialog, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
    dlgFile.m_ofn.Flags |= lFlags;
    dlgFile.m_ofn.lpstrTitle = nIDSTitle == AFX_IDS_OPENFILE ? "Open" : "Save As";

    std::string filter;
    if (!m_templates.empty())
        AppendFilterSuffix(filter, dlgFile.m_ofn, m_templates.front().get());
    filter += "All Files (*.*)";
    filter += '\0';
    filter += "*.*";
    filter += '\0';
    dlgFile.m_ofn.nMaxCustFilter++;
    dlgFile.m_ofn.lpstrFilter = filter;
    dlgFile.m_ofn.hwndOwner = m_pMainWnd;
    dlgFile.m_ofn.lpstrFile = &fileName;
    // The dialog starts in the folder of the last report opened.
    if (m_pRecentFileList && m_pRecentFileList->GetSize() > 0 && !(*m_pRecentFileList)[0].empty()) {
        const std::filesystem::path last((*m_pRecentFileList)[0]);
        std::error_code ec;
        if (std::filesystem::is_directory(last.parent_path(), ec))
            dlgFile.SetDirectory(last.parent_path().string());
    }

    int result = dlgFile.DoModal();
    std::size_t nul = fileName.find('\0');
    if (nul != std::string::npos)
        fileName.resize(nul);
    return result == IDOK;
}

void CDornickApp::AppendFilterSuffix(std::string& filter, OPENFILENAME& ofn, const CMultiDocTemplate* pTemplate)
{
    if (!pTemplate)
        return;
    std::string ext, name;
    if (!pTemplate->GetDocString(ext, CMultiDocTemplate::filterExt) ||
        !pTemplate->GetDocString(name, CMultiDocTemplate::filterName))
        return;
    filter += name;
    filter += '\0';
    filter += '*';
    filter += ext;
    filter += '\0';
    ofn.nMaxCustFilter++;
}

void CDornickApp::OnFileNew()
{
    // The framework's new-document command: the kind of document is chosen
    // among the templates' file-new names; a report document refuses to be
    // created empty, so no document results.
    if (m_templates.empty())
        return;
    CMultiDocTemplate* chosen = m_templates.front().get();
    if (m_templates.size() > 1) {
        QStringList names;
        for (const auto& t : m_templates) {
            std::string name;
            t->GetDocString(name, CMultiDocTemplate::fileNewName);
            names << klr::FromAnsi(name);
        }
        bool ok = false;
        QString item =
            QInputDialog::getItem(m_pMainWnd, QStringLiteral("New"), QStringLiteral("&New"), names, 0, false, &ok);
        if (!ok)
            return;
        chosen = m_templates[static_cast<std::size_t>(names.indexOf(item))].get();
    }
    CDocument* doc = chosen->CreateNewDocument();
    if (doc && !doc->OnNewDocument())
        chosen->RemoveDocument(doc);
}

void CDornickApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> pTemplate)
{
    if (pTemplate)
        m_templates.push_back(std::move(pTemplate));
}

CMultiDocTemplate* CDornickApp::FindTemplate(UINT nIDResource) const
{
    for (const auto& t : m_templates)
        if (t->GetResourceId() == nIDResource)
            return t.get();
    return nullptr;
}

// --- About box ---------------------------------------------------------

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Halvoran Quellmark Report"));
    auto* icon = new QLabel(this);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    if (parent)
        icon->setPixmap(parent->windowIcon().pixmap(32, 32));
    auto* title = new QLabel(QStringLiteral("Halvoran Quellmark Report"), this);
    m_pVersion = new QLabel(this);
    m_pVersion->setObjectName(QStringLiteral("1016"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(m_pVersion);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    setLayout(row);
}

void CAboutDlg::DoDataExchange()
{
    m_pVersion->setText(klr::FromAnsi(m_strVersion));
}

void CAboutDlg::OnInitDialog()
{
    m_strVersion = "Version 1.5.7 (64 bits)";
    DoDataExchange();
}

int CAboutDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
