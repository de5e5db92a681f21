// A first look at a file that may be a report, before any document exists:
// the header record as the engine's probe reads it, and why a file does not
// open. The generation detection and the open dialog's description use it.
#pragma once
#include <string>

#include "FilePath.h"

class CDocObj;

namespace klr {

// Reads the header record of the report at path into header, as the
// engine's ProbeReportHeader does: false when the file cannot be opened or
// read, does not start with the marker 1 or is 24 bytes long or shorter;
// true otherwise, also when the header record itself was not parsed (the
// header then keeps its defaults). Other programs may hold the file open.
bool ReadReportHeader(const std::string& path, CDocObj& header);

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
