#include "CommandLine.h"

namespace klr {

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

CommandLineOptions ParseCommandLine(std::string_view commandLine, std::size_t argOffset)
{
    CommandLineOptions options;
    if (argOffset > commandLine.size())
        argOffset = commandLine.size();
    std::string_view args = commandLine.substr(argOffset);
    if (args.empty())
        return options;

    std::string path;
    std::size_t dash = args.find('-');
    std::size_t dashInLine = argOffset + dash;
    if (dash != std::string_view::npos && dashInLine > 0 && commandLine[dashInLine - 1] == ' ') {
        std::string_view rest = args.substr(dash);
        std::size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && IsWhite(rest[i]))
                ++i;
            std::size_t start = i;
            while (i < rest.size() && !IsWhite(rest[i]))
                ++i;
            if (start == i)
                break;
            std::string_view word = rest.substr(start, i - start);
            if (word == "-EN") {
                options.bFileNewEnabled = true;
            } else if (word == "-p") {
                options.bPrintAndExit = true;
            } else if (word == "-p2") {
                options.bPrintAndExit = true;
                options.nPrintCommand = kPrintTwoPagesCommand;
            } else if (word.front() != '-') {
                path = std::string(word);
            }
        }
    } else {
        path = std::string(args);
    }

    options.bOpenReport = !path.empty();
    for (char c : path)
        if (c != '"')
            options.strReportPath += c;
    return options;
}

std::string JoinCommandLine(const std::vector<std::string>& argv, std::size_t& argOffset)
{
    std::string line = argv.empty() ? std::string() : argv.front();
    argOffset = line.size();
    for (std::size_t i = 1; i < argv.size(); ++i) {
        line += ' ';
        if (i == 1)
            argOffset = line.size();
        line += argv[i];
    }
    return line;
}

} // namespace klr
