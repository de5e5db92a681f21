// The record parsers: font, level, page, operation, paragraph, border,
// picture and text run, each against payloads from the record builders.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BorderObj.h"
#include "FntObj.h"
#include "LevelObj.h"
#include "MessageRecorder.h"
#include "OperationObj.h"
#include "PageInfoObj.h"
#include "ParagObj.h"
#include "PictureObj.h"
#include "RecordBuilders.h"
#include "TextObj.h"

using klrtest::Bytes;

namespace {
using klrtest::MessageRecorder;

// Takes the payload by value, so the caller's bytes keep their length. The cases use it to end a
// record one byte before its fixed part is complete.
Bytes Cut(Bytes b, std::size_t n)
{
    b.resize(n);
    return b;
}

// Builds a font payload: eight fixed bytes, then the face. With len given, the length field holds
// that number while the face bytes stay as they are, so a case can make the two disagree.
Bytes Font(WORD id, short style, WORD size, const std::string& face, std::optional<short> len = {})
{
    klrtest::FontRecord r;
    r.id = id;
    r.style = style;
    r.size = size;
    r.face = face;
    r.faceLengthOverride = len;
    return r.Payload();
}

// Like Font, but for a level record, whose name follows twelve fixed bytes. The id and the parent
// id are signed.
Bytes Level(WORD level, int id, int parent, const std::string& name, std::optional<short> len = {})
{
    klrtest::LevelRecord r;
    r.level = level;
    r.id = id;
    r.parentId = parent;
    r.name = name;
    r.nameLengthOverride = len;
    return r.Payload();
}

// Like Font, but for an operation record, whose name follows four fixed bytes.
Bytes Operation(WORD code, const std::string& name, std::optional<short> len = {})
{
    klrtest::OperationRecord r;
    r.code = code;
    r.name = name;
    r.nameLengthOverride = len;
    return r.Payload();
}
} // namespace

// One font payload with the return value and the fields expected after parsing it into a new
// object. For a refused payload the fields are therefore the constructor's defaults.
struct FontCase {
    const char* name;
    Bytes payload;
    short result;
    WORD id;
    int bold, italic, underline;
    WORD size;
    const char* face;
};

class FontParse : public testing::TestWithParam<FontCase> { };

// Runs once per FontCase. Return value and fields are checked together, because a length field
// that disagrees with the payload must change the face without changing how many bytes count as
// read.
TEST_P(FontParse, ReadsFieldsWithinThePayload)
{
    const FontCase& c = GetParam();
    CFntObj font;
    EXPECT_EQ(font.Parse(c.payload.data(), static_cast<WORD>(c.payload.size())), c.result);
    EXPECT_EQ(font.m_nId, c.id);
    EXPECT_EQ(font.m_bBold, c.bold);
    EXPECT_EQ(font.m_bItalic, c.italic);
    EXPECT_EQ(font.m_bUnderline, c.underline);
    EXPECT_EQ(font.m_nSize, c.size);
    EXPECT_EQ(font.m_strFace, c.face);
}

// An accepted payload returns its whole size: "Arial" gives 8 + 5 = 13, and a face length of -3
// still gives 8 + 1 = 9 although no face is kept. A length of 200 over four letters is held to
// those four, giving 12. Style 7 sets bold, italic and underline, style 1 bold alone, and style 8
// none of them. "Ab\0cd" is built with an explicit size, since a plain literal would already end
// at the zero. The names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontParse,
    testing::Values(FontCase {"style7", Font(5, 7, 12, "Arial"), 13, 5, 1, 1, 1, 12, "Arial"},
                    FontCase {"style8plain", Font(6, 8, 10, "Times"), 13, 6, 0, 0, 0, 10, "Times"},
                    FontCase {"emptyFace", Font(2, 1, 9, ""), 8, 2, 1, 0, 0, 9, ""},
                    FontCase {"negativeFaceLength", Font(2, 0, 9, "X", -3), 9, 2, 0, 0, 0, 9, ""},
                    FontCase {"faceCutAtZero", Font(3, 0, 9, std::string("Ab\0cd", 5)), 13, 3, 0, 0, 0, 9, "Ab"},
                    FontCase {"faceLongerThanPayload", Font(4, 0, 9, "Cour", 200), 12, 4, 0, 0, 0, 9, "Cour"},
                    FontCase {"sevenBytesRefused", Cut(Font(4, 7, 9, ""), 7), 0, 0xFFFF, 0, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A null pointer is refused even with a plausible size beside it, and the id stays at its unset
// value 0xFFFF. As a plain TEST it runs under the suite name FontParse, while the parameterized
// cases run under Cases/FontParse, so a filter on FontParse.* selects this one alone.
TEST(FontParse, NullPayloadIsRefused)
{
    CFntObj font;
    EXPECT_EQ(font.Parse(nullptr, 20), 0);
    EXPECT_EQ(font.m_nId, 0xFFFF);
}

// One level payload with its expected result; a refused payload leaves the numbers at 0 and the
// name empty.
struct LevelCase {
    const char* name;
    Bytes payload;
    short result;
    WORD level;
    int id, parent;
    const char* text;
};

class LevelParse : public testing::TestWithParam<LevelCase> { };

// Follows the same pattern as the font test: a new object per case, then the return value and the
// fields.
TEST_P(LevelParse, ReadsFieldsWithinThePayload)
{
    const LevelCase& c = GetParam();
    CLevelObj obj;
    EXPECT_EQ(obj.Parse(c.payload.data(), static_cast<WORD>(c.payload.size())), c.result);
    EXPECT_EQ(obj.m_nLevel, c.level);
    EXPECT_EQ(obj.m_nId, c.id);
    EXPECT_EQ(obj.m_nParentId, c.parent);
    EXPECT_EQ(obj.m_strName, c.text);
}

// The result is twelve plus the name bytes present: "Site" gives 16, and "xyz" gives 15 although
// its length field claims 300. A zero inside the name ends the kept text but not the count, so ten
// bytes starting "ab\0" give 22 with the name "ab". Eleven bytes miss the fixed part by one and
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelParse,
    testing::Values(LevelCase {"plain", Level(2, 17, 3, "Site"), 16, 2, 17, 3, "Site"},
                    LevelCase {"negativeId", Level(1, -4, 0, "R"), 13, 1, -4, 0, "R"},
                    LevelCase {"nameCutAtZero", Level(3, 1, 2, std::string("ab\0defghij", 10)), 22, 3, 1, 2, "ab"},
                    LevelCase {"nameLongerThanPayload", Level(3, 1, 2, "xyz", 300), 15, 3, 1, 2, "xyz"},
                    LevelCase {"elevenBytesRefused", Cut(Level(3, 1, 2, ""), 11), 0, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A full page record is 30 bytes. Parsing fills the stored fields and gives the working ones the
// same values, so a page has usable working fields before anything else sets them.
TEST(PageParse, FullRecordSetsStoredAndWorkingCopies)
{
    // Orientation 0 is chosen because a new page starts at 1; with 1 here, a parser that skipped
    // the field would still pass.
    const Bytes p = klrtest::PageRecord {100, 900, -16838, 16838, 3, 0}.Payload();
    CPageInfoObj page;
    EXPECT_EQ(page.Parse(p.data(), static_cast<WORD>(p.size())), 30);
    EXPECT_EQ(page.m_nStart, 100);
    EXPECT_EQ(page.m_nEnd, 900);
    EXPECT_EQ(page.m_nTop, -16838);
    EXPECT_EQ(page.m_nHeight, 16838);
    EXPECT_EQ(page.m_nNumber, 3);
    EXPECT_EQ(page.m_nOrientation, 0);
    EXPECT_EQ(page.m_nWorkStart, page.m_nStart);
    EXPECT_EQ(page.m_nWorkEnd, page.m_nEnd);
    EXPECT_EQ(page.m_nWorkTop, page.m_nTop);
    EXPECT_EQ(page.m_nWorkHeight, page.m_nHeight);
    EXPECT_EQ(page.m_nWorkNumber, page.m_nNumber);
    EXPECT_EQ(page.m_nWorkOrientation, page.m_nOrientation);
}

// A page record one byte short is treated differently from the other short records here: it
// returns its size, 29, instead of 0, and reports a message. Its fields keep their defaults, so no
// half-read page results. Only the null payload returns 0.
TEST(PageParse, ShortRecordWarnsAndKeepsDefaults)
{
    // Must exist before Parse runs, so that the warning is collected in its texts for the check
    // below.
    MessageRecorder messages;
    const Bytes p = Cut(klrtest::PageRecord {100, 900, -5, 7, 3, 0}.Payload(), 29);
    CPageInfoObj page;
    EXPECT_EQ(page.Parse(p.data(), 29), 29);
    EXPECT_EQ(messages.texts, std::vector<std::string> {"Invalid page size !!"});
    EXPECT_EQ(page.m_nNumber, 0);
    EXPECT_EQ(page.m_nEnd, 0);
    // The default orientation is 1, not 0, in the stored and the working field alike.
    EXPECT_EQ(page.m_nOrientation, 1);
    EXPECT_EQ(page.m_nWorkOrientation, 1);
    EXPECT_EQ(page.Parse(nullptr, 30), 0);
}

// One operation payload with its expected result; a refused one leaves code 0 and an empty name.
struct OperationCase {
    const char* name;
    Bytes payload;
    short result;
    WORD code;
    const char* text;
};

class OperationParse : public testing::TestWithParam<OperationCase> { };

TEST_P(OperationParse, ReadsFieldsWithinThePayload)
{
    const OperationCase& c = GetParam();
    COperationObj op;
    EXPECT_EQ(op.Parse(c.payload.data(), static_cast<WORD>(c.payload.size())), c.result);
    EXPECT_EQ(op.m_nCode, c.code);
    EXPECT_EQ(op.m_strName, c.text);
}

// The result is four plus the name bytes present: "Audit" gives 9, and "ab" with a claimed length
// of 999 gives 6. An empty name is valid at exactly four bytes, while three bytes are refused.
INSTANTIATE_TEST_SUITE_P(Cases, OperationParse,
                         testing::Values(OperationCase {"plain", Operation(12, "Audit"), 9, 12, "Audit"},
                                         OperationCase {"emptyName", Operation(4, ""), 4, 4, ""},
                                         OperationCase {"nameLongerThanPayload", Operation(4, "ab", 999), 6, 4, "ab"},
                                         OperationCase {"threeBytesRefused", Cut(Operation(4, ""), 3), 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// One paragraph object is parsed again and again, so each step also shows that the tab widths of
// the record before do not survive. The eight fixed bytes and three widths of two bytes make 14.
TEST(ParagraphParse, TabsAreBoundedByThePayload)
{
    klrtest::ParagraphRecord rec;
    rec.spacingMode = 3;
    rec.tabs = {100, 200, 300};
    Bytes p = rec.Payload();
    CParagObj parag;
    // The default spacing mode differs from the record's 3, so the later check proves that the
    // field was read.
    EXPECT_EQ(parag.m_nSpacingMode, 1);
    EXPECT_EQ(parag.Parse(p.data(), static_cast<WORD>(p.size())), 14);
    EXPECT_EQ(parag.m_nSpacingMode, 3);
    ASSERT_EQ(parag.m_nTabCount, 3);
    EXPECT_EQ(parag.m_pTabs[2], 300);

    // A count past the payload keeps the widths that are there.
    rec.tabCountOverride = 1000;
    p = rec.Payload();
    // A count of 1000 is cut to what the remaining six bytes can hold, 6 / 2 = 3 widths, and the
    // result is still 14.
    EXPECT_EQ(parag.Parse(p.data(), static_cast<WORD>(p.size())), 14);
    EXPECT_EQ(parag.m_nTabCount, 3);

    rec.tabCountOverride = -2;
    p = rec.Payload();
    parag.Parse(p.data(), static_cast<WORD>(p.size()));
    // A negative count means no tabs: the count becomes 0 and the array is released, not left from
    // the previous parse.
    EXPECT_EQ(parag.m_nTabCount, 0);
    EXPECT_EQ(parag.m_pTabs, nullptr);

    // Seven bytes are refused and leave no tab widths.
    rec.tabCountOverride.reset();
    p = rec.Payload();
    // This good parse puts widths back first, so the null pointer after the refusal shows that
    // they were dropped.
    parag.Parse(p.data(), static_cast<WORD>(p.size()));
    EXPECT_EQ(parag.Parse(p.data(), 7), 0);
    EXPECT_EQ(parag.m_pTabs, nullptr);
}

// Border flags are laid out differently from those of a text run: here 0x08 marks the action
// frame, where a run uses it for the block start. In the extension, 0x40 marks the extract's first
// page, where a run uses 0x80.
TEST(BorderParse, ReadsFlagsLevelsAndExtension)
{
    klrtest::BorderRecord rec;
    rec.x1 = 10;
    rec.x2 = 20;
    // The coordinate is stored unsigned, so -30 goes in as 65506 and has to be cast back to short
    // before it is compared.
    rec.y1 = static_cast<std::uint16_t>(-30);
    rec.side = 4;
    rec.style = 2;
    rec.thick = 1;
    rec.flags = 0x02 | 0x08;
    rec.levels = {1, 2, 3, 4, 5, 6, 7, 8}; // only six are kept
    rec.extension = 0x01 | 0x40;
    rec.list = {9, 8};
    const Bytes p = rec.Payload();
    CBorderObj border;
    EXPECT_EQ(border.Parse(p.data(), static_cast<WORD>(p.size())), static_cast<short>(p.size()));
    EXPECT_EQ(border.m_nX1, 10);
    EXPECT_EQ(static_cast<short>(border.m_nY1), -30);
    EXPECT_EQ(border.m_nSide, 4);
    EXPECT_EQ(border.m_nStyle, 2);
    EXPECT_EQ(border.m_bThick, 1);
    EXPECT_EQ(border.m_bWithObservation, 1);
    EXPECT_EQ(border.m_bWithoutObservation, 0);
    EXPECT_EQ(border.m_bActionFrame, 1);
    EXPECT_EQ(border.m_nLevelValue[5], 6);
    EXPECT_EQ(border.m_bWithMeasure, 1);
    EXPECT_EQ(border.m_bOnExtractFirstPage, 1);
    // The list follows values that are not kept. Reading 9 and 8 correctly shows that the parser
    // steps over the seventh and eighth level instead of stopping after the sixth.
    ASSERT_EQ(border.m_nListCount, 2);
    EXPECT_EQ(border.m_pList[1], 8);

    // A record of 18 bytes is refused: no list, other fields kept.
    EXPECT_EQ(border.Parse(p.data(), 18), 0);
    EXPECT_EQ(border.m_pList, nullptr);
    EXPECT_EQ(border.m_nSide, 4);
}

// The record claims 30000 levels and an extension but carries one level value. That value is kept,
// the other slots stay 0, and the missing extension sets neither flag nor list.
TEST(BorderParse, LevelCountPastThePayloadReadsNothingOutside)
{
    klrtest::BorderRecord rec;
    rec.levels = {7};
    rec.levelCountOverride = 30000;
    rec.flags = 0x10; // claims an extension that is not there
    const Bytes p = rec.Payload();
    CBorderObj border;
    EXPECT_EQ(border.Parse(p.data(), static_cast<WORD>(p.size())), 23);
    EXPECT_EQ(border.m_nLevelValue[0], 7);
    EXPECT_EQ(border.m_nLevelValue[1], 0);
    EXPECT_EQ(border.m_bWithMeasure, 0);
    EXPECT_EQ(border.m_pList, nullptr);
}

// The sixteen fixed bytes and five bytes of picture data make 21. A claimed size of 20000 is
// reduced to the five bytes present, and m_nBitsSize holds the reduced number, which bounds later
// use of the data.
TEST(PictureParse, CopiesTheBitsInsideThePayload)
{
    klrtest::PictureRecord rec;
    rec.type = 3;
    rec.x = 100;
    rec.y = 200;
    rec.width = 300;
    rec.height = 400;
    rec.extX = 50;
    rec.extY = 60;
    rec.bits = {1, 2, 3, 4, 5};
    Bytes p = rec.Payload();
    CPictureObj pic;
    EXPECT_EQ(pic.Parse(p.data(), static_cast<WORD>(p.size())), 21);
    EXPECT_EQ(pic.m_nType, 3);
    EXPECT_EQ(pic.m_nX, 100);
    EXPECT_EQ(pic.m_nY, 200);
    EXPECT_EQ(pic.m_nWidth, 300);
    EXPECT_EQ(pic.m_nHeight, 400);
    EXPECT_EQ(pic.m_nExtX, 50);
    EXPECT_EQ(pic.m_nExtY, 60);
    ASSERT_EQ(pic.m_nBitsSize, 5);
    EXPECT_EQ(pic.m_pBits[4], 5);

    rec.bitsSizeOverride = 20000;
    p = rec.Payload();
    EXPECT_EQ(pic.Parse(p.data(), static_cast<WORD>(p.size())), 21);
    EXPECT_EQ(pic.m_nBitsSize, 5);

    // Fifteen bytes are refused, and the data of the previous parse is released with the refusal.
    EXPECT_EQ(pic.Parse(p.data(), 15), 0);
    EXPECT_EQ(pic.m_pBits, nullptr);
}

// Reads one run with every optional part filled, then reuses the object for other runs. Apart from
// the layout code, what the earlier run set must not show in the next one.
TEST(TextRead, ReadsEveryPartOfATech20Run)
{
    klrtest::TextRunRecord rec;
    rec.fontId = 4;
    rec.secondId = 9;
    rec.left = 100;
    rec.top = -200;
    rec.right = 2100;
    rec.bottom = -400;
    rec.text = "Hello\tworld";
    rec.tabs = {300, 50};
    rec.levels = {11, 22, 33, 44, 55, 66, 77};
    rec.runId = 1234567;
    rec.flags = 0x02 | 0x08 | 0x10;
    rec.extension = 0x01 | 0x10 | 0x80;
    rec.operations = {1, 12};
    rec.layoutCode = -3;
    const Bytes p = rec.Payload();
    CTextObj run;
    // The record carries seven levels while the object keeps six, so the operations and the layout
    // code checked below are found only if the seventh is stepped over.
    EXPECT_EQ(run.Read(p.data(), static_cast<WORD>(p.size())), static_cast<short>(p.size()));
    EXPECT_EQ(run.m_nFontId, 4);
    EXPECT_EQ(run.m_nSecondId, 9);
    EXPECT_EQ(run.m_rect.left, 100);
    EXPECT_EQ(run.m_rect.top, -200);
    EXPECT_EQ(run.m_rect.right, 2100);
    EXPECT_EQ(run.m_rect.bottom, -400);
    EXPECT_EQ(run.m_strText, "Hello\tworld");
    ASSERT_EQ(run.m_nTabCount, 2);
    EXPECT_EQ(run.m_pTabs[1], 50);
    EXPECT_EQ(run.m_nLevelValue[0], 11);
    EXPECT_EQ(run.m_nLevelValue[5], 66);
    EXPECT_EQ(run.m_nRunId, 1234567);
    EXPECT_EQ(run.m_bWithObservation, 1);
    EXPECT_EQ(run.m_bWithoutObservation, 0);
    EXPECT_EQ(run.m_bBlockStart, 1);
    EXPECT_EQ(run.m_bActionFrame, 1);
    EXPECT_EQ(run.m_bWithMeasure, 1);
    EXPECT_EQ(run.m_bWithInfraction, 0);
    EXPECT_EQ(run.m_bOfficialOrNotApplying, 1);
    EXPECT_EQ(run.m_bOnExtractFirstPage, 1);
    ASSERT_EQ(run.m_nOperationCount, 2);
    EXPECT_EQ(run.m_pOperations[1], 12);
    EXPECT_EQ(run.m_nLayoutCode, -3);

    // A run without a layout byte keeps the previous run's layout code.
    klrtest::TextRunRecord plain;
    plain.text = "x";
    const Bytes q = plain.Payload();
    // The 23 fixed bytes and one letter make 24.
    EXPECT_EQ(run.Read(q.data(), static_cast<WORD>(q.size())), 24);
    EXPECT_EQ(run.m_nLayoutCode, -3);
    EXPECT_EQ(run.m_pTabs, nullptr);
    EXPECT_EQ(run.m_nOperationCount, 0);
    EXPECT_EQ(run.m_pOperations, nullptr);
    EXPECT_EQ(run.m_bWithMeasure, 0);
    EXPECT_EQ(run.m_nLevelValue[0], 0);

    // Runs read one after another, as the walks read them into one object,
    // each get their own operations, whatever the run before held.
    for (const std::vector<std::int16_t>& ops :
         std::vector<std::vector<std::int16_t>> {{1, 12}, {7, 8}, {3, 4, 5}, {}, {9}}) {
        // The copy keeps the tabs, levels and extension of rec, so the operations must be found
        // behind them. The list order matters: {7, 8} after {1, 12} has the same count with other
        // values, {3, 4, 5} needs more room, and {} must leave nothing behind.
        klrtest::TextRunRecord next = rec;
        next.operations = ops;
        const Bytes r = next.Payload();
        // Run.Read and klr::ReadRunForLayout are separate readers of the same record and must
        // agree on its size and its operations.
        for (const bool forLayout : {false, true}) {
            const short read = forLayout ? klr::ReadRunForLayout(run, r.data(), static_cast<WORD>(r.size()))
                                         : run.Read(r.data(), static_cast<WORD>(r.size()));
            EXPECT_EQ(read, static_cast<short>(r.size()));
            ASSERT_EQ(run.m_nOperationCount, static_cast<short>(ops.size()));
            for (std::size_t i = 0; i < ops.size(); ++i)
                EXPECT_EQ(run.m_pOperations[i], ops[i]) << "operation " << i << (forLayout ? " (layout read)" : "");
        }
    }
    // A record too short for a run leaves none.
    EXPECT_EQ(run.Read(p.data(), 10), 0);
    EXPECT_EQ(run.m_nOperationCount, 0);
    EXPECT_EQ(run.m_pOperations, nullptr);
}

// Sets one bit at a time and compares the whole row of state fields, so a bit that reaches a
// second field fails as well as one that reaches none.
TEST(TextRead, EachFlagBitSetsItsOwnField)
{
    // The state fields in their order, and the record bit (a flag, or an
    // extension bit where extension) that sets each.
    struct Bit {
        bool extension;
        std::uint8_t bit;
    };
    // The order must match that of the fields lambda, since entry k is expected to set field k
    // alone. Entry 5, for example, is extension bit 0x01, and field 5 is m_bWithMeasure. The first
    // two entries are 0x02 and then 0x01, because the field with observation comes first.
    const Bit bits[] = {{false, 0x02}, {false, 0x01}, {false, 0x04}, {false, 0x08}, {false, 0x10}, {true, 0x01},
                        {true, 0x02},  {true, 0x04},  {true, 0x08},  {true, 0x10},  {true, 0x80}};
    const auto fields = [](const CTextObj& r) {
        return std::vector<int> {
            r.m_bWithObservation,   r.m_bWithoutObservation,    r.m_bNotPresented,      r.m_bBlockStart,
            r.m_bActionFrame,       r.m_bWithMeasure,           r.m_bWithInfraction,    r.m_bRegularControl,
            r.m_bNonRegularControl, r.m_bOfficialOrNotApplying, r.m_bOnExtractFirstPage};
    };
    // (Each run is read after one with every bit set, into the same object.)
    klrtest::TextRunRecord all;
    all.flags = 0x1F;
    all.extension = 0xFF;
    const Bytes full = all.Payload();
    for (std::size_t k = 0; k < std::size(bits); ++k) {
        klrtest::TextRunRecord rec;
        rec.text = "run";
        if (bits[k].extension)
            rec.extension = bits[k].bit;
        else
            rec.flags = bits[k].bit;
        const Bytes p = rec.Payload();
        std::vector<int> expected(std::size(bits), 0);
        expected[k] = 1;
        for (const bool forLayout : {false, true}) {
            // A new object for each reader, so neither starts from what the other left.
            CTextObj run;
            const auto read = [&](const Bytes& b) {
                return forLayout ? klr::ReadRunForLayout(run, b.data(), static_cast<WORD>(b.size()))
                                 : run.Read(b.data(), static_cast<WORD>(b.size()));
            };
            // Sets the fields to 1 first; a reader that only sets bits and never clears them would
            // then fail the comparison below.
            ASSERT_NE(read(full), 0);
            ASSERT_EQ(read(p), static_cast<short>(p.size()));
            EXPECT_EQ(fields(run), expected)
                << "bit " << int {bits[k].bit} << (bits[k].extension ? " of the extension" : "")
                << (forLayout ? " (layout read)" : "");
        }
    }
}

// An empty run is exactly its 23 fixed bytes, so 22 are refused and 23 accepted.
TEST(TextRead, BoundaryLengthsAndCountsPastThePayload)
{
    klrtest::TextRunRecord rec;
    const Bytes empty = rec.Payload();
    ASSERT_EQ(empty.size(), 23u);
    CTextObj run;
    EXPECT_EQ(run.Read(empty.data(), 22), 0);
    EXPECT_EQ(run.Read(empty.data(), 23), 23);
    EXPECT_EQ(run.m_strText, "");

    rec.text = std::string("ab\0c", 4);
    rec.textLengthOverride = 60000;
    rec.tabCountOverride = 60000;
    rec.levelCountOverride = 60000;
    rec.flags = 0x20;
    const Bytes p = rec.Payload();
    // The three counts claim 60000 entries each. The result stays within the payload, the text
    // ends at its zero as "ab", and no tabs or levels are made up from bytes beyond the end.
    EXPECT_EQ(run.Read(p.data(), static_cast<WORD>(p.size())), static_cast<short>(p.size()));
    EXPECT_EQ(run.m_strText, "ab");
    EXPECT_EQ(run.m_nTabCount, 0);
    EXPECT_EQ(run.m_nLevelValue[0], 0);

    EXPECT_EQ(run.Read(nullptr, 40), 0);
}

// The array must own its runs, because the walks read one run after another into a single object
// and would otherwise overwrite those already added.
TEST(TextArray, HoldsDeepCopies)
{
    klrtest::TextRunRecord rec;
    rec.text = "abc";
    rec.tabs = {10, 20};
    rec.operations = {5};
    const Bytes p = rec.Payload();
    CTextObj run;
    run.Read(p.data(), static_cast<WORD>(p.size()));
    CTextArray array;
    EXPECT_TRUE(array.IsEmpty());
    array.Add(&run);
    // A null run is ignored, not stored: the size is 1 after both calls.
    array.Add(nullptr);
    // Reading nothing and releasing the tabs strips the source run, so the checks below pass only
    // if the array has its own text, tabs and operations.
    run.Read(nullptr, 0);
    run.m_pTabs.reset();
    ASSERT_EQ(array.GetSize(), 1);
    const CTextObj* copy = array.GetAt(0);
    EXPECT_EQ(copy->m_strText, "abc");
    ASSERT_EQ(copy->m_nTabCount, 2);
    EXPECT_EQ(copy->m_pTabs[1], 20);
    ASSERT_EQ(copy->m_nOperationCount, 1);
    EXPECT_EQ(copy->m_pOperations[0], 5);
    // An index past the end gives null, so it can be asked for without checking the size first.
    EXPECT_EQ(array.GetAt(1), nullptr);
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
}
