#include "OpenReport.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <QFileInfo>

#include "AnsiText.h"
#include "Dialog.h"
#include "File.h"
#include "FilePath.h"
#include "MessageBox.h"
#include "MultiDocTemplate.h"
#include "NativePath.h"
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

bool DialogPrompt(std::string& fileName, const std::string& filterName, const std::string& filterExt, QWidget* owner)
{
    std::unique_ptr<QFileDialog> dialog = MakeSaveCopyDialog(fileName, filterName, filterExt, owner);
    int result;
    {
        CFocusReturn focusBack;
        result = dialog->exec();
    }
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    // The name's own bytes, also where the dialog shows it with
    // replacement characters (the report's own name proposed).
    fileName = NativePath(dialog->selectedFiles().front(), fileName);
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

// What tells whether a file changed on disk: its size, modification time
// and identity.
struct FileIdentity {
    dev_t dev;
    ino_t ino;
    off_t size;
    std::int64_t mtimeSec, mtimeNsec;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path; none when it cannot be had, or when a
// change now could leave it as it is (the modification time, coarser than
// it shows, is less than a second old).
std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (st.st_mtim.tv_sec + 1 >= now.tv_sec)
        return std::nullopt;
    return FileIdentity {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

const char kSaveError[] = "Error on Save file report";
const char kNotRegular[] = "The chosen name is not a regular file (a device, a pipe or a folder).";

bool SaveFailed(const std::string& reason)
{
    AfxMessageBox(std::string(kSaveError) + "\n" + reason, MB_ICONSTOP);
    return false;
}

std::string SystemError(int error)
{
    return std::strerror(error ? error : EIO);
}

// Where a copy onto target goes: the end of its link chain.
std::string ResolvedTarget(const std::string& target)
{
    std::error_code ec;
    if (!fs::is_symlink(target, ec))
        return target;
    fs::path real = fs::weakly_canonical(target, ec);
    return ec ? target : real.string();
}

// The mode of a new file: what creating it would give under the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReadReportStamp(const std::string& path, ReportStamp& stamp)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    try {
        ReportStamp read;
        read.size = file.GetLength();
        if (read.size >= 8) {
            BYTE check[8] = {};
            if (file.ReadAt(read.size - 8, check, sizeof check) != sizeof check)
                return false;
            CSecurityObj security;
            security.Decipher(check, static_cast<int>(sizeof check), CRYPT_IDEA, nullptr);
            read.checkWord = static_cast<std::uint32_t>(check[0]) | static_cast<std::uint32_t>(check[1]) << 8 |
                static_cast<std::uint32_t>(check[2]) << 16 | static_cast<std::uint32_t>(check[3]) << 24;
        }
        stamp = read;
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

bool OpenReportDocument(const std::string& path, const std::function<void(const std::string&)>& load,
                        ReportStamp* opened)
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
    // A file that failed its check and has not changed since fails again:
    // the whole pass over it (seconds for a large file) is not repeated.
    std::optional<FileIdentity> failed;
    ReportStamp stamp;
    const bool valid = RetryUntilValid([&] {
        const std::optional<FileIdentity> now = IdentityOf(path);
        if (failed && now && now == failed)
            return false;
        if (CheckTrailer(path) && ReadReportStamp(path, stamp))
            return true;
        failed = now;
        return false;
    });
    if (opened)
        *opened = stamp;
    if (!valid) {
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

bool SaveReportCopy(const CDocument& doc, const std::string& path, const ReportStamp& opened,
                    const CopyFileFunction& copy, QWidget* owner)
{
    // 1. The name of the copy, the report's own full path proposed.
    std::string target = FullPathName(path);
    std::string filterName, filterExt;
    if (CMultiDocTemplate* tpl = doc.GetDocTemplate()) {
        tpl->GetDocString(filterName, CMultiDocTemplate::filterName);
        tpl->GetDocString(filterExt, CMultiDocTemplate::filterExt);
    }
    const SaveCopyPrompt& prompt = CurrentPrompt();
    if (!(prompt ? prompt(target, filterName, filterExt) : DialogPrompt(target, filterName, filterExt, owner)))
        return false;

    CWaitCursor wait;
    // 3. The report's own file (also through another name of it) is left
    // as it is: copying a file onto itself would empty it first.
    if (SameFile(target, path))
        return true;

    // 4. The size the copy must reach, of the report that was opened: a
    // file changed since (cut, replaced) is not copied as if it were the
    // report.
    ReportStamp now;
    if (!ReadReportStamp(path, now))
        return SaveFailed(SystemError(errno));
    if (now != opened || !CheckTrailer(path))
        return SaveFailed("The report has changed since it was opened.");
    const long long size = now.size;

    // 5. The copy, into a temporary file beside the target (beside the file
    // a link leads to) that replaces it once whole. Only a regular file or a
    // new name takes a copy: a device or a pipe would take the bytes as a
    // stream that no check could read back.
    const std::string final = ResolvedTarget(target);
    struct stat old { };
    const bool exists = ::stat(final.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return SaveFailed(kNotRegular);
    const fs::path folder = fs::path(final).parent_path();
    std::string temporary = (folder / ("." + fs::path(final).filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    const int madeError = fd < 0 ? errno : 0;
    // No file can be made beside an existing target because the folder
    // may not be written by the user: the target itself is written, once
    // the room for the copy is reserved. Any other failure to make one is
    // said, and the target is not touched.
    const bool direct = fd < 0 && exists && (madeError == EACCES || madeError == EPERM);
    if (fd < 0 && !direct)
        return SaveFailed(SystemError(madeError));
    if (fd >= 0) {
        const int modeError = ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0 ? 0 : errno;
        ::close(fd);
        if (modeError) {
            ::unlink(temporary.c_str());
            return SaveFailed(SystemError(modeError));
        }
    }
    const std::string& written = direct ? final : temporary;
    bool created = false;
    long long copied = 0;
    int error = 0;
    try {
        errno = 0;
        if (direct)
            copied = CStrFile::CopyOver(path.c_str(), written.c_str());
        else
            copied = copy ? copy(path, written, created) : CStrFile::CopyFile(path.c_str(), written.c_str(), &created);
        // errno tells why nothing was copied; after a copy it may hold what
        // a step that went well left there.
        error = copied == 0 ? errno : 0;
    } catch (const CFileException& e) {
        error = e.m_lOsError ? e.m_lOsError : EIO;
    }
    // The copy must be the report that was opened, also when the file
    // changed while it was read.
    ReportStamp copyStamp;
    const bool whole = !error && copied == size && ReadReportStamp(written, copyStamp) && copyStamp == opened;
    if (!whole) {
        // 6. A short or failed copy into a temporary file is removed; the
        // target stays as it was (written in place, it was reserved for
        // before it changed).
        if (!direct) {
            std::error_code ec;
            fs::remove(written, ec);
        }
        if (!error && copied == size)
            return SaveFailed("The report has changed since it was opened.");
        return SaveFailed(SystemError(error));
    }
    if (!direct && ::rename(temporary.c_str(), final.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return SaveFailed(SystemError(renameError));
    }
    return true;
}

} // namespace klr
