#include "CommandLine.h"

#include <algorithm>

namespace klr {

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineOptions options;
    // With an argument that starts with '-', every argument is a word of its
    // own: options are read from theirs and the last other one is the path.
    const bool hasOption =
        std::any_of(args.begin(), args.end(), [](const std::string& a) { return !a.empty() && a.front() == '-'; });

    std::string path;
    if (hasOption) {
        for (const std::string& arg : args) {
            if (arg == "-EN") {
                options.bFileNewEnabled = true;
            } else if (arg == "-p") {
                options.bPrintAndExit = true;
            } else if (arg == "-p2") {
                options.bPrintAndExit = true;
                options.nPrintCommand = kPrintTwoPagesCommand;
            } else if (!arg.empty() && arg.front() != '-') {
                path = arg;
            }
        }
    } else {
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
