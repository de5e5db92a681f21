// Whole loads of writer-built reports of every generation: header, fonts,
// pages, levels, operations, blocks, file key and the first body window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "KlRepObj35.h"
#include "MessageRecorder.h"
#include "RichReport.h"
#include "TempFile.h"

using klrtest::Bytes;

namespace {

// Compares the loaded header with the fields given to the writer and with the section offsets the
// writer reported. No filter has been applied yet, so the working page count and total height must
// equal the stored ones.
void ExpectHeader(const CDocObj& d, const klrtest::HeaderFields& h, const klrtest::ReportOffsets& o)
{
    EXPECT_EQ(d.m_nPageCount, h.pageCount);
    EXPECT_EQ(d.m_nWorkPageCount, h.pageCount);
    EXPECT_EQ(d.m_nPageWidth, h.pageWidth);
    EXPECT_EQ(d.m_nPageHeight, h.pageHeight);
    EXPECT_EQ(d.m_nLeftMargin, h.leftMargin);
    EXPECT_EQ(d.m_nTopMargin, h.topMargin);
    EXPECT_EQ(d.m_nBottomMargin, h.bottomMargin);
    EXPECT_EQ(d.m_nLayoutStep, h.layoutStep);
    EXPECT_EQ(d.m_nLanguage, h.language);
    EXPECT_EQ(d.m_nPageEndOffset, h.pageEndOffset);
    EXPECT_EQ(d.m_nGeneration, h.generation);
    EXPECT_EQ(d.m_nTotalHeight, h.totalHeight);
    EXPECT_EQ(d.m_nWorkTotalHeight, h.totalHeight);
    EXPECT_EQ(d.m_nBodyStart, o.bodyStart);
    EXPECT_EQ(d.m_nLevelsStart, o.levelsStart);
    EXPECT_EQ(d.m_nLevelsEnd, o.levelsEnd);
    EXPECT_EQ(d.m_nHeaderBlockStart, o.headerBlockStart);
    EXPECT_EQ(d.m_nHeaderBlockEnd, o.headerBlockEnd);
    EXPECT_EQ(d.m_nPageEndBlockStart, o.pageEndBlockStart);
    EXPECT_EQ(d.m_nPageEndBlockEnd, o.pageEndBlockEnd);
    // Only generation 3 has an operations section; in the others both offsets must stay 0,
    // whatever the writer reports.
    EXPECT_EQ(d.m_nOperationsStart, h.generation == 3 ? o.operationsStart : 0);
    EXPECT_EQ(d.m_nOperationsEnd, h.generation == 3 ? o.operationsEnd : 0);
    EXPECT_EQ(d.m_strTitle, h.title);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.m_strLevelName[static_cast<std::size_t>(i)], h.levelNames[static_cast<std::size_t>(i)]);
    // The two column positions are expected from generation 2 alone and must read 0 elsewhere.
    EXPECT_EQ(d.m_nColumn2Left, h.generation == 2 ? h.column2Left : 0);
    EXPECT_EQ(d.m_nColumn3Left, h.generation == 2 ? h.column3Left : 0);
}

// Takes the report as the base class, so one set of checks serves each generation. What a derived
// class adds, such as the operations of tech 20, is checked by its own test after this.
void ExpectLoaded(const CKlRepObj& rep, const klrtest::RichReport& made, const klrtest::ReportOffsets& o,
                  const Bytes& file)
{
    ExpectHeader(*rep.m_pDoc, made.spec.header, o);
    EXPECT_EQ(0, std::memcmp(rep.m_fileKey, made.spec.fileKey.data(), 16));

    // The size check goes with the lookups below: together they show that no font was lost and
    // none was added.
    ASSERT_EQ(rep.m_pFonts->m_pMap->size(), made.fonts.size());
    for (const auto& f : made.fonts) {
        const CFntObj* e = rep.m_pFonts->GetFont(f.id);
        ASSERT_NE(e, nullptr) << f.id;
        // The style is a bit set: 1 is bold, 2 italic, 4 underline. A style of 5 must give bold
        // and underline but not italic.
        EXPECT_EQ(e->m_bBold, (f.style & 1) ? 1 : 0);
        EXPECT_EQ(e->m_bItalic, (f.style & 2) ? 1 : 0);
        EXPECT_EQ(e->m_bUnderline, (f.style & 4) ? 1 : 0);
        EXPECT_EQ(e->m_nSize, f.size);
        EXPECT_EQ(e->m_strFace, f.face);
        ASSERT_NE(e->m_pFont, nullptr);
        // A size of 12 gives -120. In a LOGFONT a negative height asks for the character height
        // rather than the cell height.
        EXPECT_EQ(e->m_pFont->LogFont().lfHeight, -10 * f.size);
    }

    EXPECT_EQ(rep.m_pPages->m_nMaxPage, made.pages.size());
    for (const auto& p : made.pages) {
        const CPageInfoObj* e = rep.m_pPages->GetPage(p.number);
        ASSERT_NE(e, nullptr) << p.number;
        EXPECT_EQ(e->m_nStart, p.start);
        EXPECT_EQ(e->m_nEnd, p.end);
        EXPECT_EQ(e->m_nTop, p.top);
        EXPECT_EQ(e->m_nHeight, p.height);
        EXPECT_EQ(e->m_nOrientation, p.orientation);
        // A fresh load copies the stored layout into the working one, which a filter later
        // rewrites.
        EXPECT_EQ(e->m_nWorkStart, p.start);
        EXPECT_EQ(e->m_nWorkEnd, p.end);
        EXPECT_EQ(e->m_nWorkTop, p.top);
        EXPECT_EQ(e->m_nWorkHeight, p.height);
        EXPECT_EQ(e->m_nWorkNumber, p.number);
        EXPECT_EQ(e->m_nWorkOrientation, p.orientation);
    }

    ASSERT_EQ(rep.m_pLevels->m_pMap->size(), made.levels.size());
    // Level numbers start at 1 and the array at 0, hence the minus one below. The ids are gathered
    // in the order written, so the final comparison also checks their order within each level.
    std::array<std::vector<LONG>, 6> ids;
    for (const auto& l : made.levels) {
        const CLevelObj* e = rep.m_pLevels->GetLevel(l.level, l.id);
        ASSERT_NE(e, nullptr) << l.level << "_" << l.id;
        EXPECT_EQ(e->m_strName, l.name);
        EXPECT_EQ(e->m_nParentId, l.parentId);
        ids[static_cast<std::size_t>(l.level - 1)].push_back(l.id);
    }
    EXPECT_EQ(rep.m_pLevels->m_pLevelIds, ids);

    const Bytes& hb = made.spec.pageHeaderBlock;
    const Bytes& eb = made.spec.pageEndBlock;
    EXPECT_EQ(Bytes(rep.HeaderBlock().Data(), rep.HeaderBlock().Data() + rep.HeaderBlock().Size()), hb);
    EXPECT_EQ(Bytes(rep.PageEndBlock().Data(), rep.PageEndBlock().Data() + rep.PageEndBlock().Size()), eb);

    const Bytes& body = made.spec.body;
    ASSERT_TRUE(rep.HasBodyWindow());
    EXPECT_EQ(rep.BodyWindow().BodyLength(), static_cast<int>(body.size()));
    // The body runs from its start offset to 24 bytes before the end of the file; those last bytes
    // must not be counted as body.
    EXPECT_EQ(rep.BodyWindow().BodyLength(), static_cast<int>(file.size()) - o.bodyStart - 24);
    EXPECT_EQ(rep.BodyWindow().Base(), 0);
    // The window may be shorter than the body, so only the part that both hold is compared.
    const std::size_t shown =
        std::min<std::size_t>(body.size(), static_cast<std::size_t>(rep.BodyWindow().WindowSize()));
    EXPECT_EQ(Bytes(rep.BodyWindow().Data(), rep.BodyWindow().Data() + shown),
              Bytes(body.begin(), body.begin() + shown));
}

// The caller owns the report and the description of what was written, so that it can go on
// checking both after the load. The report is loaded as its concrete type and then compared
// through the base class.
template <class Rep>
void LoadAndCheck(WORD generation, Rep& rep, klrtest::RichReport& made)
{
    // Made before the load so that it catches any message the load raises; a good file must raise
    // none.
    klrtest::MessageRecorder messages;
    klrtest::ReportOffsets o;
    const std::string path = klrtest::TempFilePath("gen" + std::to_string(generation) + ".KLR");
    klrtest::RichReportOptions options;
    options.generation = generation;
    options.pages = 4;
    const Bytes file = klrtest::WriteRichReport(path, options, &made, &o);
    rep.Load(path);
    EXPECT_EQ(rep.m_strPath, path);
    ExpectLoaded(rep, made, o, file);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace

TEST(ReportLoad, Tech10)
{
    CKlRepObj rep;
    klrtest::RichReport made;
    LoadAndCheck(1, rep, made);
}

TEST(ReportLoad, Tech16)
{
    CKlRepObj16 rep;
    klrtest::RichReport made;
    LoadAndCheck(2, rep, made);
}

TEST(ReportLoad, Tech20WithOperations)
{
    CKlRepObj20 rep;
    klrtest::RichReport made;
    LoadAndCheck(3, rep, made);
    // Equal sizes plus a successful lookup of each written code leave no room for extra or missing
    // operations.
    ASSERT_EQ(rep.m_operations.m_pMap->size(), made.operations.size());
    for (const auto& op : made.operations) {
        const COperationObj* e = rep.m_operations.GetOperation(op.code);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_strName, op.name);
    }
}

TEST(ReportLoad, Tech35)
{
    CKlRepObj35 rep;
    klrtest::RichReport made;
    LoadAndCheck(4, rep, made);
}

TEST(ReportLoad, Tech20ObjectOnATech10FileHasNoOperations)
{
    const std::string path = klrtest::TempFilePath("ops-on-10.KLR");
    klrtest::RichReportOptions options;
    // The options keep their defaults here, so the file has no operations for the tech 20 object
    // to find. The load must still reach the body window and leave the map empty.
    klrtest::WriteRichReport(path, options);
    CKlRepObj20 rep;
    rep.Load(path);
    ASSERT_TRUE(rep.HasBodyWindow());
    EXPECT_TRUE(rep.m_operations.m_pMap->empty());
}

TEST(ReportLoad, NewObjectIsEmpty)
{
    // These are the values an object has before any load, and they must be usable: the window is
    // empty rather than absent, and the key is all zero.
    CKlRepObj rep;
    EXPECT_FALSE(rep.HasBodyWindow());
    EXPECT_EQ(rep.BodyWindow().BodyLength(), 0);
    EXPECT_EQ(rep.BodyWindow().WindowSize(), 0);
    EXPECT_EQ(rep.m_pDoc->m_nGeneration, 1);
    EXPECT_EQ(rep.m_pParag->m_nSpacingMode, 1);
    EXPECT_EQ(rep.m_pBorder->m_nSide, 6);
    EXPECT_EQ(rep.m_pText->m_nFontId, 0xFFFF);
    for (BYTE b : rep.m_fileKey)
        EXPECT_EQ(b, 0);
    // An empty path on a new object opens nothing.
    rep.Load("");
    // Loading levels and moving the window must also cope with an object that has no open file.
    // The first call only has to return; the second reports 0.
    EXPECT_FALSE(rep.HasBodyWindow());
    rep.LoadLevels(rep.m_pLevels.get());
    EXPECT_EQ(rep.LoadBodyWindowAt(100), 0);
}
