// The viewer's command line: "-EN", "-p", "-p2" and a report path.
#pragma once
#include <string>
#include <vector>

namespace klr {

inline constexpr unsigned kPrintCommand = 57607; // ID_FILE_PRINT
inline constexpr unsigned kPrintTwoPagesCommand = 32778; // two pages on one sheet

struct CommandLineOptions {
    bool bFileNewEnabled = false; // "-EN"
    bool bPrintAndExit = false; // "-p" or "-p2"
    unsigned nPrintCommand = kPrintCommand;
    bool bOpenReport = false; // a report path was given
    std::string strReportPath; // the path with every double quote removed
};

// Interprets the program's arguments (those after the program name), as the
// shell has split them.
//
// When an argument starts with '-', every argument is read on its own:
// "-EN", "-p" and "-p2" (compared exactly) are the options, any other
// argument that starts with '-' is ignored, and the last non-empty other
// argument is the report path, blanks and all. When no argument starts with
// '-', the arguments joined by single blanks are the report path, so that a
// path with blanks given without quotes still names its file.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& args);

// The arguments joined by single blanks: the argument text of the command
// line.
std::string JoinArguments(const std::vector<std::string>& args);

} // namespace klr
