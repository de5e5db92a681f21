#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args; // the arguments after the program name
    bool fileNew;
    bool printAndExit;
    unsigned printCommand;
    bool open;
    const char* path;
};

const unsigned P1 = klr::kPrintCommand;
const unsigned P2 = klr::kPrintTwoPagesCommand;

const Case kCases[] = {
    {{}, false, false, P1, false, ""},
    {{"/r/a.KLR"}, false, false, P1, true, "/r/a.KLR"},
    {{"-p", "/r/a.KLR"}, false, true, P1, true, "/r/a.KLR"},
    {{"-p2", "-p", "/r/a.KLR"}, false, true, P2, true, "/r/a.KLR"},
    {{"-p", "-p2", "/r/a.KLR"}, false, true, P2, true, "/r/a.KLR"},
    // a path before the options counts too; the last one wins
    {{"/r/a.KLR", "-p"}, false, true, P1, true, "/r/a.KLR"},
    {{"/r/a.KLR", "-p", "/r/b.KLR"}, false, true, P1, true, "/r/b.KLR"},
    {{"-p"}, false, true, P1, false, ""},
    {{"-EN"}, true, false, P1, false, ""},
    {{"-x", "/r/a.KLR"}, false, false, P1, true, "/r/a.KLR"},
    // a path the shell kept whole stays whole, also after an option
    {{"/r/my report.KLR"}, false, false, P1, true, "/r/my report.KLR"},
    {{"-p", "/r/my report.KLR"}, false, true, P1, true, "/r/my report.KLR"},
    {{"/r/Reports -2024/a.KLR"}, false, false, P1, true, "/r/Reports -2024/a.KLR"},
    {{"-EN", "/r/Reports -2024/a.KLR"}, true, false, P1, true, "/r/Reports -2024/a.KLR"},
    // without options the arguments join into one path: an unquoted path
    // with blanks still opens
    {{"/r/my", "report.KLR"}, false, false, P1, true, "/r/my report.KLR"},
    {{"/r/my-report.KLR"}, false, false, P1, true, "/r/my-report.KLR"},
    // the double quotes are removed
    {{"\"/r/my report.KLR\""}, false, false, P1, true, "/r/my report.KLR"},
    {{"-p", "\"/r/a.KLR\""}, false, true, P1, true, "/r/a.KLR"},
    // the last path wins; options compare exactly and only whole
    {{"-p", "a.KLR", "b.KLR", "-en", "-P", "-p 2"}, false, true, P1, true, "b.KLR"},
    // bytes of 128 and above are part of the path
    {{"-EN", "-p", "\xA0x\xE9.KLR\xA0"}, true, true, P1, true, "\xA0x\xE9.KLR\xA0"},
    // an empty argument is no path among options
    {{"-p", "a.KLR", ""}, false, true, P1, true, "a.KLR"},
    // only a quote pair as path: something to open, an empty path after all
    {{"\"\""}, false, false, P1, true, ""},
};

TEST(CommandLine, Table)
{
    for (const Case& c : kCases) {
        klr::CommandLineOptions o = klr::ParseCommandLine(c.args);
        SCOPED_TRACE(klr::JoinArguments(c.args));
        EXPECT_EQ(o.bFileNewEnabled, c.fileNew);
        EXPECT_EQ(o.bPrintAndExit, c.printAndExit);
        EXPECT_EQ(o.nPrintCommand, c.printCommand);
        EXPECT_EQ(o.bOpenReport, c.open);
        EXPECT_EQ(o.strReportPath, c.path);
    }
}

TEST(CommandLine, JoinsArgumentsWithBlanks)
{
    EXPECT_EQ(klr::JoinArguments({"-p", "/r/my report.KLR"}), "-p /r/my report.KLR");
    EXPECT_EQ(klr::JoinArguments({}), "");
}

} // namespace
