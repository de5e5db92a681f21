// What the documents of the four report generations share: opening with the
// trailer check and its retries, and "Save copy as".
#pragma once
#include <functional>
#include <memory>
#include <string>

class CDocument;
class QFileDialog;
class QWidget;

namespace klr {

// The open of a report document: the file is opened for reading, its
// trailer check is retried while it fails (then "Error : Invalid report"),
// and load runs. The wait cursor shows meanwhile. False leaves no document.
bool OpenReportDocument(const std::string& path, const std::function<void(const std::string&)>& load);

// Asks for the name of a copy: fileName holds the proposed name on entry and
// the chosen one on return; filterName and filterExt are the template's
// (".KLR"). False when the user cancels.
using SaveCopyPrompt =
    std::function<bool(std::string& fileName, const std::string& filterName, const std::string& filterExt)>;
// Installs prompt (an empty function restores the file dialog); returns the
// previous one.
SaveCopyPrompt SetSaveCopyPrompt(SaveCopyPrompt prompt);

// The file dialog of Save copy as: title "Save as copy", the template's
// filter and "All Files (*.*)", the extension as default suffix, fileName
// proposed, a question before an existing file is replaced, and a name in a
// folder that does not exist refused with the dialog still open.
std::unique_ptr<QFileDialog> MakeSaveCopyDialog(const std::string& fileName, const std::string& filterName,
                                                const std::string& filterExt, QWidget* owner);

// Copies a file; returns the bytes copied and tells whether the target was
// created (CStrFile::CopyFile unless a test gives its own).
using CopyFileFunction = std::function<int(const std::string& src, const std::string& dst, bool& created)>;

// Save copy as for doc, whose file is path: asks for a name, then copies the
// file there and compares the copy's length with the file's size. A failed
// copy removes the target it created and shows "Error on Save file report".
bool SaveReportCopy(const CDocument& doc, const std::string& path, const CopyFileFunction& copy = {});

// The full path of path: absolute, without "." and ".." parts.
std::string FullPathName(const std::string& path);

// True when a and b name one file: the same full path, or the same file
// reached through links.
bool SameFile(const std::string& a, const std::string& b);

} // namespace klr
