#include "ReportDocument.h"

#include <filesystem>
#include <system_error>

#include <QFileDialog>
#include <QFileInfo>

#include "AnsiText.h"
#include "DornickApp.h"
#include "File.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MultiDocTemplate.h"
#include "ReportWait.h"
#include "SecurityObj.h"
#include "StrFile.h"
#include "WaitCursor.h"

namespace klr {

namespace {

namespace fs = std::filesystem;

SaveCopyPrompt& CurrentPrompt()
{
    static SaveCopyPrompt prompt;
    return prompt;
}

bool DialogPrompt(std::string& fileName, const std::string& filterName, const std::string& filterExt)
{
    CDornickApp* app = AfxGetApp();
    std::unique_ptr<QFileDialog> dialog =
        MakeSaveCopyDialog(fileName, filterName, filterExt, app ? app->m_pMainWnd : nullptr);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    fileName = QFile::encodeName(dialog->selectedFiles().front()).toStdString();
    return true;
}

// The Save copy as dialog. As with a path that must exist, a name in a
// folder that does not exist is refused and the user stays in the dialog.
class SaveCopyDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            QFileInfo target(files.front());
            if (!target.isDir() && !QFileInfo(target.absolutePath()).isDir()) {
                AfxMessageBox(ToAnsi(target.absoluteFilePath()) +
                                  "\nPath does not exist.\nCheck the path and try again.",
                              MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        QFileDialog::accept();
    }
};

bool CheckTrailer(const std::string& path)
{
    CSecurityObj checker;
    try {
        return checker.CheckFile(path);
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

std::string FullPathName(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    return (ec ? fs::path(path) : full).lexically_normal().string();
}

bool OpenReportDocument(const std::string& path, const std::function<void(const std::string&)>& load)
{
    CWaitCursor wait;
    {
        // The framework's part of the open: the file must open for reading.
        CFile file;
        if (!file.Open(path, CFile::modeRead)) {
            AfxMessageBox("Failed to open document.", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (!RetryUntilValid([&] { return CheckTrailer(path); })) {
        AfxMessageBox("Error : Invalid report", MB_OK);
        return false;
    }
    try {
        load(path);
    } catch (const CFileException&) {
        // A report that did not load shows empty views.
    }
    return true;
}

SaveCopyPrompt SetSaveCopyPrompt(SaveCopyPrompt prompt)
{
    SaveCopyPrompt previous = std::move(CurrentPrompt());
    CurrentPrompt() = std::move(prompt);
    return previous;
}

std::unique_ptr<QFileDialog> MakeSaveCopyDialog(const std::string& fileName, const std::string& filterName,
                                                const std::string& filterExt, QWidget* owner)
{
    std::unique_ptr<QFileDialog> dialog = std::make_unique<SaveCopyDialog>(owner, QStringLiteral("Save as copy"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    if (!filterName.empty() && !filterExt.empty())
        filters << FromAnsi(filterName);
    filters << QStringLiteral("All Files (*.*)");
    dialog->setNameFilters(filters);
    std::string suffix = filterExt;
    if (!suffix.empty() && suffix.front() == '.')
        suffix.erase(0, 1);
    dialog->setDefaultSuffix(FromAnsi(suffix));
    if (!fileName.empty())
        dialog->selectFile(QFile::decodeName(fileName.c_str()));
    return dialog;
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (FullPathName(a) == FullPathName(b))
        return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

bool SaveReportCopy(const CDocument& doc, const std::string& path, const CopyFileFunction& copy)
{
    // 1. The name of the copy, the report's own full path proposed.
    std::string target = FullPathName(path);
    std::string filterName, filterExt;
    if (CMultiDocTemplate* tpl = doc.GetDocTemplate()) {
        tpl->GetDocString(filterName, CMultiDocTemplate::filterName);
        tpl->GetDocString(filterExt, CMultiDocTemplate::filterExt);
    }
    const SaveCopyPrompt& prompt = CurrentPrompt();
    if (!(prompt ? prompt(target, filterName, filterExt) : DialogPrompt(target, filterName, filterExt)))
        return false;

    CWaitCursor wait;
    // 3. The report's own file (also through another name of it) is left
    // as it is: copying a file onto itself would empty it first.
    if (SameFile(target, path))
        return true;

    // 4. The size the copy must reach. A report whose size cannot be had
    // (it has gone) cannot be copied: without this, its 0 bytes would
    // match the 0 bytes copied and the failure pass for a success.
    std::int64_t size64 = 0;
    const bool haveSize = CFile::GetStatus(path, size64);
    const long long size = size64;

    // 5. The copy.
    bool created = false;
    long long copied = 0;
    bool failed = false;
    try {
        if (haveSize)
            copied = copy ? copy(path, target, created) : CStrFile::CopyFile(path.c_str(), target.c_str(), &created);
        else
            failed = true;
    } catch (const CFileException&) {
        failed = true;
    }

    // 6. A short or failed copy goes again.
    if (failed || copied != size) {
        if (created) {
            std::error_code ec;
            fs::remove(target, ec);
        }
        AfxMessageBox("Error on Save file report", MB_ICONSTOP);
        return false;
    }
    return true;
}

} // namespace klr
