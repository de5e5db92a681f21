/*
 * Turns the program's arguments into CommandLineOptions. From the first argument starting with '-'
 * on, they are read one by one as options and paths; with no such argument, all of them are joined
 * into one path, so a path split at its blanks is whole again.
 */
#include "CommandLine.h"

#include <algorithm>

namespace klr {

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineOptions options;
    // The first argument that starts with '-' begins the options; the
    // arguments before it are dropped.
    const auto firstOption =
        std::find_if(args.begin(), args.end(), [](const std::string& a) { return !a.empty() && a.front() == '-'; });

    std::string path;
    if (firstOption != args.end()) {
        for (auto it = firstOption; it != args.end(); ++it) {
            const std::string& arg = *it;
            if (arg == "-EN") {
                options.bFileNewEnabled = true;
            } else if (arg == "-p") {
                options.bPrintAndExit = true;
            } else if (arg == "-p2") {
                options.bPrintAndExit = true;
                options.nPrintCommand = kPrintTwoPagesCommand;
            } else if (!arg.empty() && arg.front() != '-') {
                // The last plain word wins: "-p a.KLR b.KLR" gives b.KLR.
                path = arg;
            }
        }
    } else {
        // {"my", "report.KLR"} becomes "my report.KLR"; an empty list gives an empty path and
        // bOpenReport stays false.
        path = JoinArguments(args);
    }

    options.bOpenReport = !path.empty();
    for (char c : path)
        if (c != '"')
            options.strReportPath += c;
    return options;
}

std::string JoinArguments(const std::vector<std::string>& args)
{
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += args[i];
    }
    return text;
}

} // namespace klr
