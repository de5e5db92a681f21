// Malformed report files: each loads safely (what it holds within bounds)
// or is refused; none crashes or reads outside its sections.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "RecordBuilders.h"
#include "RichReport.h"
#include "TempFile.h"

using klrtest::Bytes;
using klrtest::Record;
using klrtest::RecordWithLength;

namespace {

// Returns only the payload bytes. The caller wraps them with Record(3, ...) to get a complete font
// record, or with RecordWithLength to declare a length that disagrees with the bytes.
Bytes FontPayload(WORD id, const std::string& face)
{
    klrtest::FontRecord f;
    f.id = id;
    f.face = face;
    return f.Payload();
}

Bytes LevelPayload(WORD level, int id, const std::string& name)
{
    klrtest::LevelRecord l;
    l.level = level;
    l.id = id;
    l.name = name;
    return l.Payload();
}

Bytes PagePayload(WORD number)
{
    klrtest::PageRecord p;
    p.number = number;
    return p.Payload();
}

// Shortens a payload or header to its first n bytes. The argument is taken by value, so the
// caller's bytes stay whole. An n above the current size would pad with zero bytes instead of
// cutting.
Bytes Cut(Bytes b, std::size_t n)
{
    b.resize(n);
    return b;
}

// What a case's expect function may look at after loading. The two references point at locals of
// the test body, so a Loaded must not outlive the call it is passed to. fileLength is the size
// after changeFile has run, so a truncated file reports its truncated length.
struct Loaded {
    const CKlRepObj20& rep;
    const std::vector<std::string>& messages;
    int fileLength;
};

// One malformed file and the result it must give. change edits the spec before the bytes are
// built, and changeFile edits the finished bytes; either may be null. expect is called without a
// check, so it must be set, with an empty lambda where surviving the load is the whole test. name
// goes into both the temporary file name and the test name, so it must be unique and hold only
// letters, digits and underscores.
struct MalformedCase {
    const char* name;
    std::function<void(klrtest::ReportSpec&)> change;
    std::function<void(Bytes&)> changeFile; // after the trailer, when set
    std::function<void(const Loaded&)> expect;
};

// Builds a fresh, well-formed generation 3 spec for each case, so one case's edits cannot reach
// the next.
klrtest::ReportSpec BaseSpec()
{
    klrtest::RichReportOptions o;
    o.generation = 3;
    return klrtest::MakeRichReport(o).spec;
}

const MalformedCase kCases[] = {
    {"header69",
     [](klrtest::ReportSpec& s) {
         // Edits a copy of the header fields and hands over finished bytes through rawHeader. 69
         // bytes are too few for the generation to be read, so it stays 1; the 72-byte case
         // further down still reads 3.
         auto f = s.header;
         f.title.clear();
         f.levelNames = {};
         Bytes h = klrtest::BuildHeader(f);
         s.rawHeader = Cut(h, 69);
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.rep.m_pDoc->m_nGeneration, 1);
         EXPECT_EQ(l.rep.m_pDoc->m_nPageCount, 0);
         EXPECT_TRUE(l.rep.m_pFonts->m_pMap->empty());
         EXPECT_TRUE(l.rep.m_pLevels->m_pMap->empty());
         EXPECT_TRUE(l.rep.HeaderBlock().Size() == 0);
         // The body is taken to start at offset 0.
         ASSERT_TRUE(l.rep.HasBodyWindow());
         // With the body starting at offset 0, its length is the whole file less 24 bytes. The
         // negative header length below must lead to the same figure.
         EXPECT_EQ(l.rep.BodyWindow().BodyLength(), l.fileLength - 24);
     }},
    {"negativeHeaderLength", [](klrtest::ReportSpec& s) { s.headerLength = -5; }, nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.rep.m_pDoc->m_nPageCount, 0);
         EXPECT_TRUE(l.rep.m_pFonts->m_pMap->empty());
         EXPECT_EQ(l.rep.BodyWindow().BodyLength(), l.fileLength - 24);
     }},
    {"headerLengthPastTheFile", [](klrtest::ReportSpec& s) { s.headerLength = 32000; }, nullptr, [](const Loaded&) {}},
    {"resourcesOverlapTheHeader",
     [](klrtest::ReportSpec& s) { s.adjustHeader = [](klrtest::HeaderFields& h) { h.levelsStart = 20; }; }, nullptr,
     [](const Loaded& l) {
         // An offset of 20 points back into the header. The fonts and pages are then left unread
         // without any message, while the body window is still set up.
         EXPECT_TRUE(l.rep.m_pFonts->m_pMap->empty());
         EXPECT_EQ(l.rep.m_pPages->GetCount(), 0);
         EXPECT_TRUE(l.messages.empty());
         EXPECT_TRUE(l.rep.HasBodyWindow());
     }},
    {"sectionsPastTheFile",
     [](klrtest::ReportSpec& s) {
         // The offsets lie at or near 0x7FFFFFFF, the largest signed 32-bit value, where adding
         // even a small length in a bounds check would overflow. Each section must come out empty
         // and the body must stay readable.
         s.adjustHeader = [](klrtest::HeaderFields& h) {
             h.levelsStart = 0x7FFFFF00;
             h.levelsEnd = 0x7FFFFFFF;
             h.headerBlockStart = 0x7FFF0000;
             h.headerBlockEnd = 0x7FFFFFFF;
             h.operationsStart = 0x40000000;
             h.operationsEnd = 0x7FFFFFFF;
         };
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_TRUE(l.rep.m_pLevels->m_pMap->empty());
         EXPECT_TRUE(l.rep.m_operations.m_pMap->empty());
         EXPECT_EQ(l.rep.HeaderBlock().Size(), 0);
         EXPECT_TRUE(l.rep.HasBodyWindow());
     }},
    {"blockEndPastTheFile",
     [](klrtest::ReportSpec& s) { s.adjustHeader = [](klrtest::HeaderFields& h) { h.pageEndBlockEnd = 0x7FFFFFFF; }; },
     nullptr,
     [](const Loaded& l) {
         // The end is clamped to the file length while the start is kept. With a start of 500 in a
         // file of 2000 bytes, for example, the block would hold 1500.
         EXPECT_EQ(l.rep.PageEndBlock().Size(), l.fileLength - l.rep.m_pDoc->m_nPageEndBlockStart);
     }},
    {"negativeBlockStart",
     [](klrtest::ReportSpec& s) { s.adjustHeader = [](klrtest::HeaderFields& h) { h.headerBlockStart = -100; }; },
     nullptr, [](const Loaded& l) { EXPECT_EQ(l.rep.HeaderBlock().Size(), 0); }},
    {"levelsOutsideOneToSix",
     [](klrtest::ReportSpec& s) {
         // Levels 1 and 6 are the limits and are kept; 9 and 0 fall just outside and are dropped
         // without stopping the walk, since level 6 comes last and is still found.
         s.levels = klrtest::Concat({Record(2, LevelPayload(1, 5, "ok")), Record(2, LevelPayload(9, 6, "nine")),
                                     Record(2, LevelPayload(0, 7, "zero")), Record(2, LevelPayload(6, 8, "six"))});
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.rep.m_pLevels->m_pMap->size(), 2u);
         EXPECT_NE(l.rep.m_pLevels->GetLevel(6, 8), nullptr);
     }},
    {"shortFontRecord",
     [](klrtest::ReportSpec& s) {
         // The five-byte font payload is reported once and stepped over. Font 2 and the page after
         // it prove that reading goes on.
         s.resources = klrtest::Concat({Record(3, FontPayload(1, "A")), Record(3, Bytes {1, 2, 3, 4, 5}),
                                        Record(3, FontPayload(2, "B")), Record(5, PagePayload(1))});
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.messages, std::vector<std::string> {"Invalid read font"});
         EXPECT_EQ(l.rep.m_pFonts->m_pMap->size(), 2u);
         EXPECT_NE(l.rep.m_pPages->GetPage(1), nullptr);
     }},
    {"shortPageRecord",
     [](klrtest::ReportSpec& s) {
         // The page cut to 29 bytes raises one message, and a page numbered 0 turns up in the
         // table in place of page 2. Page 3 is still read, so the highest number is 3.
         s.resources = klrtest::Concat(
             {Record(5, PagePayload(1)), Record(5, Cut(PagePayload(2), 29)), Record(5, PagePayload(3))});
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.messages, std::vector<std::string> {"Invalid page size !!"});
         EXPECT_NE(l.rep.m_pPages->GetPage(0), nullptr);
         EXPECT_EQ(l.rep.m_pPages->GetPage(2), nullptr);
         EXPECT_NE(l.rep.m_pPages->GetPage(3), nullptr);
         EXPECT_EQ(l.rep.m_pPages->m_nMaxPage, 3);
     }},
    {"resourceRecordPastTheSection",
     [](klrtest::ReportSpec& s) {
         // The second record declares 200 bytes but carries fewer, and the section ends first.
         // Reading stops there without a message and keeps font 1.
         s.resources = klrtest::Concat({Record(3, FontPayload(1, "A")), RecordWithLength(3, 200, FontPayload(2, "B"))});
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.rep.m_pFonts->m_pMap->size(), 1u);
         EXPECT_TRUE(l.messages.empty());
     }},
    {"zeroLengthEndsTheResources",
     [](klrtest::ReportSpec& s) {
         // Unlike a short font record, which is stepped over, an empty record ends the walk, so
         // font 2 behind it is never loaded.
         s.resources =
             klrtest::Concat({Record(3, FontPayload(1, "A")), Record(6, Bytes {}), Record(3, FontPayload(2, "B"))});
     },
     nullptr, [](const Loaded& l) { EXPECT_EQ(l.rep.m_pFonts->m_pMap->size(), 1u); }},
    {"levelsFirstByteNotTwo",
     [](klrtest::ReportSpec& s) {
         // The first byte decides for the whole section: as it is 3 and not 2, even the valid
         // level record behind it is ignored.
         s.levels = klrtest::Concat({Record(3, FontPayload(1, "A")), Record(2, LevelPayload(1, 5, "x"))});
     },
     nullptr, [](const Loaded& l) { EXPECT_TRUE(l.rep.m_pLevels->m_pMap->empty()); }},
    {"otherTypeInLevelsAdvancesByItsHead",
     [](klrtest::ReportSpec& s) {
         // The type 9 record has a complete level record as its payload. The walk moves past the
         // head only, so the payload is parsed as the next record and level 1, id 6 appears.
         // Skipping the full record would lose it.
         s.levels =
             klrtest::Concat({Record(2, LevelPayload(1, 5, "x")), Record(9, Record(2, LevelPayload(1, 6, "inside")))});
     },
     nullptr,
     [](const Loaded& l) {
         ASSERT_NE(l.rep.m_pLevels->GetLevel(1, 6), nullptr);
         EXPECT_EQ(l.rep.m_pLevels->GetLevel(1, 6)->m_strName, "inside");
     }},
    {"negativeLengthEndsTheLevels",
     [](klrtest::ReportSpec& s) {
         // The level "y" after the negative length is well formed, so a size of 1 shows that the
         // walk ended and did not resume.
         s.levels = klrtest::Concat({Record(2, LevelPayload(1, 5, "x")), RecordWithLength(2, -1, Bytes {}),
                                     Record(2, LevelPayload(1, 6, "y"))});
     },
     nullptr, [](const Loaded& l) { EXPECT_EQ(l.rep.m_pLevels->m_pMap->size(), 1u); }},
    {"levelRecordPastTheSection",
     [](klrtest::ReportSpec& s) {
         s.levels =
             klrtest::Concat({Record(2, LevelPayload(1, 5, "x")), RecordWithLength(2, 5000, LevelPayload(1, 6, "y"))});
     },
     nullptr, [](const Loaded& l) { EXPECT_EQ(l.rep.m_pLevels->m_pMap->size(), 1u); }},
    {"operationsFirstByteTwo",
     [](klrtest::ReportSpec& s) {
         // The counterpart of the levels rule: an operations section that begins with type 2 is
         // refused whole, including its type 4 record.
         s.operations = klrtest::Concat({Record(2, LevelPayload(1, 5, "x")), Record(4, Bytes {1, 0, 0, 0})});
     },
     nullptr, [](const Loaded& l) { EXPECT_TRUE(l.rep.m_operations.m_pMap->empty()); }},
    {"operationNamePastThePayload",
     [](klrtest::ReportSpec& s) {
         // The name claims 3000 bytes but the payload holds three. The name is clipped to the
         // bytes present and the operation is kept.
         klrtest::OperationRecord op;
         op.code = 7;
         op.name = "Abc";
         op.nameLengthOverride = 3000;
         s.operations = Record(4, op.Payload());
     },
     nullptr,
     [](const Loaded& l) {
         ASSERT_NE(l.rep.m_operations.GetOperation(7), nullptr);
         EXPECT_EQ(l.rep.m_operations.GetOperation(7)->m_strName, "Abc");
     }},
    {"tech20HeaderShorterThan76",
     [](klrtest::ReportSpec& s) {
         // At 72 bytes the generation is still read as 3, but the operations offset is not, so it
         // stays 0 and no operations are loaded.
         auto f = s.header;
         f.title.clear();
         f.levelNames = {};
         s.rawHeader = Cut(klrtest::BuildHeader(f), 72);
     },
     nullptr,
     [](const Loaded& l) {
         EXPECT_EQ(l.rep.m_pDoc->m_nGeneration, 3);
         EXPECT_EQ(l.rep.m_pDoc->m_nOperationsStart, 0);
         EXPECT_TRUE(l.rep.m_operations.m_pMap->empty());
     }},
    {"headerStringsPastTheRecord",
     [](klrtest::ReportSpec& s) {
         // A level name whose declared length runs past the header record comes back empty, not
         // clipped as an operation name is.
         s.header.titleLength = 30000;
         s.header.levelNameLengths[0] = 30000;
     },
     nullptr, [](const Loaded& l) { EXPECT_EQ(l.rep.m_pDoc->m_strLevelName[0], ""); }},
    {"truncatedInTheLevels", nullptr, [](Bytes& f) { f.resize(700); }, [](const Loaded&) {}},
    {"truncatedInTheHeader", nullptr, [](Bytes& f) { f.resize(40); }, [](const Loaded&) {}},
    {"onlyTheMarker", nullptr, [](Bytes& f) { f.resize(1); },
     [](const Loaded& l) { EXPECT_FALSE(l.rep.HasBodyWindow()); }},
    {"wrongMarker", [](klrtest::ReportSpec& s) { s.marker = 2; }, nullptr,
     [](const Loaded& l) {
         EXPECT_FALSE(l.rep.HasBodyWindow());
         EXPECT_EQ(l.rep.m_pDoc->m_nPageCount, 0);
     }},
    {"pseudoRandomBytes", nullptr,
     [](Bytes& f) {
         // The loop starts at 1 to keep the marker byte, otherwise the file would be refused at
         // once as in wrongMarker. The fixed seed makes a failure repeatable, and the unsigned
         // arithmetic wraps by definition. Bits 16 to 23 are used because the low bits of such a
         // generator repeat after short periods.
         std::uint32_t x = 12345;
         for (std::size_t i = 1; i < f.size(); ++i) {
             x = x * 1103515245u + 12345u;
             f[i] = static_cast<BYTE>(x >> 16);
         }
     },
     [](const Loaded&) {}},
};

class MalformedReports : public testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedReports, LoadSafely)
{
    const MalformedCase& c = GetParam();
    klrtest::ReportSpec spec = BaseSpec();
    if (c.change)
        c.change(spec);
    Bytes file = klrtest::BuildReport(spec);
    if (c.changeFile)
        c.changeFile(file);
    const std::string path = klrtest::TempFilePath(std::string("bad-") + c.name + ".KLR");
    klrtest::WriteFile(path, file);
    // Set up before Load so that messages raised during loading are captured for expect.
    klrtest::MessageRecorder messages;
    CKlRepObj20 rep;
    rep.Load(path);
    c.expect(Loaded {rep, messages.texts, static_cast<int>(file.size())});
    // The window walks the whole body without leaving it.
    if (rep.HasBodyWindow()) {
        // Steps through the body in strides of 4000; a body of 10,000 bytes is tried at 0, 4000
        // and 8000. Each load must bring x into the window and return a position inside it.
        for (int x = 0; x < rep.BodyWindow().BodyLength(); x += 4000) {
            // Reset for each step, so a true left from the previous load cannot pass the check.
            bool moved = false;
            const int pos = rep.LoadBodyWindowAt(x, &moved);
            ASSERT_TRUE(moved);
            EXPECT_TRUE(rep.WindowHolds(x, 1));
            EXPECT_LT(pos, rep.BodyWindow().WindowSize());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedReports, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
