// What the documents of the four report generations share: opening with the
// trailer check and its retries, and "Save copy as".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ReportProbe.h"

class CDocument;
class QFileDialog;
class QWidget;

namespace klr {

// What a document keeps of its report file when it opens it: the size and
// the check word of the trailer (deciphered), by which Save copy as tells
// that the file still is the report that was opened.
struct ReportStamp {
    std::int64_t size = -1; // -1: nothing read
    std::uint32_t checkWord = 0;
    bool operator==(const ReportStamp&) const = default;
};
// Reads the stamp of the file at path; false when it cannot be read.
bool ReadReportStamp(const std::string& path, ReportStamp& stamp);

// The open of a report document: the file is opened for reading, its
// trailer check is retried while it fails (then "Error : Invalid report"),
// and load runs. The wait cursor shows meanwhile. False leaves no document.
// A failed check runs again only once the file's size, modification time
// or identity changed. opened, when given, receives the stamp of the file
// that passed the check.
bool OpenReportDocument(const std::string& path, const std::function<void(const std::string&)>& load,
                        ReportStamp* opened = nullptr);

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

// Save copy as for doc, whose file is path, opened as the stamp opened:
// asks for a name, refuses a report that no longer is the one opened (it
// fails its trailer check, or its stamp differs), then copies the file into
// a temporary file in the target's folder, which replaces the target (the
// end of its link chain, keeping its mode) only once the copy is whole and
// on the disk. An existing target in a folder where no file can be made is
// written in place once the room for the copy is reserved. A target that is
// no regular file (a device, a pipe) is refused. Every failure shows "Error
// on Save file report" with the reason on a second line and leaves the
// target as it was (in place: unless the write itself fails part-way).
// The file dialog's owner is owner.
bool SaveReportCopy(const CDocument& doc, const std::string& path, const ReportStamp& opened,
                    const CopyFileFunction& copy = {}, QWidget* owner = nullptr);

} // namespace klr
