#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* args; // argument text after "klrviewer "
    bool fileNew;
    bool printAndExit;
    unsigned printCommand;
    bool open;
    const char* path;
};

const Case kCases[] = {
    {"", false, false, klr::kPrintCommand, false, ""},
    {"/r/a.KLR", false, false, klr::kPrintCommand, true, "/r/a.KLR"},
    {"-p /r/a.KLR", false, true, klr::kPrintCommand, true, "/r/a.KLR"},
    {"-p2 -p /r/a.KLR", false, true, klr::kPrintTwoPagesCommand, true, "/r/a.KLR"},
    {"-p -p2 /r/a.KLR", false, true, klr::kPrintTwoPagesCommand, true, "/r/a.KLR"},
    // a path before the options is dropped
    {"/r/a.KLR -p", false, true, klr::kPrintCommand, false, ""},
    {"-p", false, true, klr::kPrintCommand, false, ""},
    {"-EN", true, false, klr::kPrintCommand, false, ""},
    {"-x /r/a.KLR", false, false, klr::kPrintCommand, true, "/r/a.KLR"},
    // the quotes are removed; words are not grouped by quotes
    {"\"/r/my report.KLR\"", false, false, klr::kPrintCommand, true, "/r/my report.KLR"},
    {"-p \"/r/my report.KLR\"", false, true, klr::kPrintCommand, true, "report.KLR"},
    // a '-' after a letter is no option, and neither is anything after it
    {"/r/my-report.KLR", false, false, klr::kPrintCommand, true, "/r/my-report.KLR"},
    {"/r/my-report.KLR -p", false, false, klr::kPrintCommand, true, "/r/my-report.KLR -p"},
    // a later path replaces an earlier one; options compare exactly
    {"-p a.KLR b.KLR -en -P", false, true, klr::kPrintCommand, true, "b.KLR"},
    // every kind of white space separates words, bytes >= 128 never do
    {"-EN\t-p\r\n\xA0x.KLR\xA0", true, true, klr::kPrintCommand, true, "\xA0x.KLR\xA0"},
    // only a quote pair as path: something to open, an empty path after all
    {"\"\"", false, false, klr::kPrintCommand, true, ""},
};

TEST(CommandLine, Table)
{
    for (const Case& c : kCases) {
        std::string line = std::string("klrviewer ") + c.args;
        klr::CommandLineOptions o = klr::ParseCommandLine(line, 10);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(o.bFileNewEnabled, c.fileNew);
        EXPECT_EQ(o.bPrintAndExit, c.printAndExit);
        EXPECT_EQ(o.nPrintCommand, c.printCommand);
        EXPECT_EQ(o.bOpenReport, c.open);
        EXPECT_EQ(o.strReportPath, c.path);
    }
}

TEST(CommandLine, DashAtStartNeedsABlankBeforeIt)
{
    // The character before a '-' at the start of the argument text is the
    // last one between the program name and the arguments.
    EXPECT_TRUE(klr::ParseCommandLine("klrviewer -p x", 10).bPrintAndExit);
    klr::CommandLineOptions tab = klr::ParseCommandLine("klrviewer\t-p x", 10);
    EXPECT_FALSE(tab.bPrintAndExit);
    EXPECT_EQ(tab.strReportPath, "-p x");
}

TEST(CommandLine, JoinsArgumentsWithBlanks)
{
    std::size_t offset = 0;
    EXPECT_EQ(klr::JoinCommandLine({"/opt/klrviewer", "-p", "/r/my report.KLR"}, offset),
              "/opt/klrviewer -p /r/my report.KLR");
    EXPECT_EQ(offset, 15u);
    EXPECT_EQ(klr::JoinCommandLine({"/opt/klrviewer"}, offset), "/opt/klrviewer");
    EXPECT_EQ(offset, 14u);
}

} // namespace
