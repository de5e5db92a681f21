// A first look at a file that may be a report, before any document exists:
// its generation, read from the header record by the engine's probe, and
// why a file does not open.
#pragma once
#include <string>

#include "FilePath.h"

namespace klr {

// True when path names something that exists and is not a regular file (a
// folder, a FIFO, a device): no wait can make it a report.
bool IsOtherThanFile(const std::string& path);

// Why the file at path does not open as a report, for the reader: "no such
// file", "permission denied", "a folder, not a file", "not a regular
// file", "empty file", "not a report", or the system's own word.
std::string ReportFileProblem(const std::string& path);

// The second line of a refused open: the file's full path and the reason.
std::string ReportFileProblemLine(const std::string& path);

// The generation text of the report at path by its header's generation
// code: "tech 10" (codes 0 and 1), "tech 16", "tech 20", "tech 35", or
// "INVALID" for any other code and for a file that is no report.
std::string ReportGeneration(const std::string& path);

} // namespace klr
