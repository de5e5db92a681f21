// The header probe on files whose stored header length does not match the
// header record: it reads what the file holds and never more.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DocObj.h"
#include "HeaderProbe.h"
#include "ReportWriter.h"
#include "TempFile.h"

namespace {

TEST(HeaderProbe, StoredHeaderLengthIsBoundedByTheFile)
{
    struct Case {
        const char* name;
        std::optional<std::int16_t> headerLength; // unset: the real length
        WORD generation;
        const char* title;
    } cases[] = {
        {"as written", std::nullopt, 2, "Probe title"},
        // The read stops at the end of the file; the record's fields lie in
        // what it read.
        {"past the end of the file", 32000, 2, "Probe title"},
        // Taken as a negative length: nothing is parsed, the header keeps
        // its defaults.
        {"negative", -1, 1, ""},
    };
    for (const Case& c : cases) {
        klrtest::ReportSpec spec;
        spec.header.generation = 2;
        spec.header.title = "Probe title";
        spec.body = klrtest::Bytes(40, 0);
        spec.headerLength = c.headerLength;
        const std::string path = klrtest::TempFilePath("probe.KLR");
        klrtest::WriteFile(path, klrtest::BuildReport(spec));

        CDocObj header;
        ASSERT_TRUE(klr::ProbeReportHeader(path, header)) << c.name;
        EXPECT_EQ(header.m_nGeneration, c.generation) << c.name;
        EXPECT_EQ(header.m_strTitle, c.title) << c.name;
    }
}

} // namespace
