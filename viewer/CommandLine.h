// The viewer's command line: "-EN", "-p", "-p2" and a report path.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace klr {

inline constexpr unsigned kPrintCommand = 57607;         // ID_FILE_PRINT
inline constexpr unsigned kPrintTwoPagesCommand = 32778; // two pages on one sheet

struct CommandLineOptions {
    bool bFileNewEnabled = false; // "-EN"
    bool bPrintAndExit = false;   // "-p" or "-p2"
    unsigned nPrintCommand = kPrintCommand;
    bool bOpenReport = false;  // a report path was given
    std::string strReportPath; // the path with every double quote removed
};

// Interprets the argument text of a command line. commandLine is the whole
// line (program name, the separating blank, the arguments); the argument
// text starts at argOffset.
//
// The first '-' of the argument text decides: when the character before it
// in the whole line is a blank, the text from there on holds the options
// (the text before that blank is dropped) and its words are read one by one;
// otherwise the whole argument text is the report path.
CommandLineOptions ParseCommandLine(std::string_view commandLine, std::size_t argOffset);

// Joins a program name and its arguments with single blanks, the way the
// command line above is built from the program's arguments; argOffset
// receives where the argument text starts (the end when there is none).
std::string JoinCommandLine(const std::vector<std::string>& argv, std::size_t& argOffset);

} // namespace klr
