// The font table, level tree, page table and operation map.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "FntObj.h"
#include "LevelComboTarget.h"
#include "LevelObj.h"
#include "OperationObj.h"
#include "PageInfoObj.h"

namespace {
// Fills in the description alone. The object has no m_pFont until CreateFont runs, or until
// AddFont makes one for the map's own entry.
CFntObj MakeFont(WORD id, int bold, int italic, int underline, WORD size, const std::string& face)
{
    CFntObj f;
    f.m_nId = id;
    f.m_bBold = bold;
    f.m_bItalic = italic;
    f.m_bUnderline = underline;
    f.m_nSize = size;
    f.m_strFace = face;
    return f;
}

CLevelObj MakeLevel(WORD level, int id, int parent, const std::string& name)
{
    CLevelObj l;
    l.m_nLevel = level;
    l.m_nId = id;
    l.m_nParentId = parent;
    l.m_strName = name;
    return l;
}

// Stands in for the combo box that FillCombo writes to. A reset clears items but leaves resets
// counting upward, so a test can tell a combo that was emptied from one that was not touched.
struct RecordingCombo : klr::LevelComboTarget {
    void ResetContent() override
    {
        ++resets;
        items.clear();
    }
    int AddItem(const std::string& text, DWORD colour, double sortKey, long id) override
    {
        // These two checks run inside FillCombo, so a wrong colour or sort key fails whichever
        // test filled the combo.
        EXPECT_EQ(colour, 0u);
        EXPECT_EQ(sortKey, static_cast<double>(id));
        items.emplace_back(text, id);
        return static_cast<int>(items.size()) - 1;
    }
    int resets = 0;
    std::vector<std::pair<std::string, long>> items;
};
} // namespace

TEST(FntMap, AddMakesThePaperFontFromTheDescription)
{
    CFntMap map;
    CFntObj f = MakeFont(5, 1, 1, 1, 12, "Arial");
    map.AddFont(&f);
    CFntObj* e = map.GetFont(5);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->m_pFont, nullptr);
    // AddFont leaves the second font unmade; it appears once CreateFontIndirect is called below.
    EXPECT_EQ(e->m_pIndirectFont, nullptr);
    const LOGFONT& lf = e->m_pFont->LogFont();
    // The height is the size times -10, so size 12 gives -120. A negative lfHeight asks for
    // character height rather than cell height.
    EXPECT_EQ(lf.lfHeight, -120);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_CHARACTER_PRECIS);
    EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    ASSERT_TRUE(e->CreateFontIndirect(nullptr));
    const LOGFONT& sl = e->m_pIndirectFont->LogFont();
    EXPECT_EQ(sl.lfHeight, -120);
    EXPECT_EQ(sl.lfWeight, FW_BOLD);
    EXPECT_EQ(sl.lfCharSet, 0);
    EXPECT_EQ(sl.lfQuality, PROOF_QUALITY);
    EXPECT_STREQ(sl.lfFaceName, "Arial");
    EXPECT_EQ(map.GetFont(6), nullptr);
}

TEST(FntMap, HeightsAndWeights)
{
    // size, expected height (the product is taken as 16 bits first)
    const std::vector<std::tuple<WORD, LONG>> cases = {{0, 0}, {12, -120}, {4000, 25536}};
    // Size 4000 shows the wrap: 4000 * -10 = -40000 does not fit in 16 signed bits and becomes
    // -40000 + 65536 = 25536, a positive height.
    for (auto [size, height] : cases) {
        CFntObj f = MakeFont(1, 0, 0, 0, size, "");
        ASSERT_TRUE(f.CreateFont());
        EXPECT_EQ(f.m_pFont->LogFont().lfHeight, height) << size;
        EXPECT_EQ(f.m_pFont->LogFont().lfWeight, FW_NORMAL);
    }
    // A face of 32 bytes or more is cut to fit the face-name field.
    CFntObj f = MakeFont(1, 0, 0, 0, 10, std::string(40, 'F'));
    ASSERT_TRUE(f.CreateFontIndirect(nullptr));
    // lfFaceName holds 32 characters including the terminating null, which leaves room for 31 of
    // the 40.
    EXPECT_EQ(std::string(f.m_pIndirectFont->LogFont().lfFaceName), std::string(31, 'F'));
}

TEST(FntMap, SameIdReplacesTheEntry)
{
    CFntMap map;
    CFntObj a = MakeFont(5, 0, 0, 0, 10, "First");
    CFntObj b = MakeFont(5, 0, 0, 0, 11, "Second");
    map.AddFont(&a);
    map.AddFont(&b);
    // A null font is ignored: the size stays 1 and the entry from b survives.
    map.AddFont(nullptr);
    ASSERT_EQ(map.m_pMap->size(), 1u);
    EXPECT_EQ(map.GetFont(5)->m_strFace, "Second");
    EXPECT_EQ(a.m_pFont, nullptr); // the caller's object is left alone
}

// Add hands the map a local object that is gone when Add returns, so these tests also rely on the
// map keeping its own copy.
class LevelMapTest : public testing::Test {
protected:
    void Add(WORD level, int id, int parent, const std::string& name)
    {
        CLevelObj l = MakeLevel(level, id, parent, name);
        map.AddLevel(&l);
    }
    CLevelMap map;
    RecordingCombo combo;
};

// The map is keyed by the text level_id, sign included, and holds one entry for a repeated key.
// The id list of a level, at index level - 1, gains an entry with every add here, in order of
// adding. That is why the combo shows id 7 twice, both times under the name stored last.
TEST_F(LevelMapTest, KeysDuplicatesAndLookup)
{
    Add(2, 7, 0, "first");
    Add(2, 7, 0, "second");
    Add(2, -3, 0, "minus");
    EXPECT_EQ(map.m_pMap->size(), 2u);
    EXPECT_EQ(map.GetLevel(2, 7)->m_strName, "second");
    EXPECT_NE(map.m_pMap->find("2_-3"), map.m_pMap->end());
    EXPECT_EQ(map.m_pLevelIds[1], (std::vector<LONG> {7, 7, -3}));
    EXPECT_EQ(map.GetLevel(3, 7), nullptr);
    map.FillCombo(&combo, 2, 0);
    ASSERT_EQ(combo.items.size(), 3u);
    EXPECT_EQ(combo.items[0].first, "second");
    EXPECT_EQ(combo.items[1].first, "second");
    EXPECT_EQ(combo.items[2].second, -3);
}

// The lowest level holding the id wins, whatever the order of adding: 9 is added at level 4 first,
// yet 2 is returned. An id known at level 6 alone gives 0, the same answer as an unknown id.
TEST_F(LevelMapTest, FindLevelOfIdSearchesLevelsOneToFive)
{
    Add(4, 9, 0, "d");
    Add(2, 9, 0, "b");
    Add(6, 11, 0, "f");
    EXPECT_EQ(map.FindLevelOfId(9), 2);
    EXPECT_EQ(map.FindLevelOfId(11), 0);
    EXPECT_EQ(map.FindLevelOfId(12), 0);
}

TEST_F(LevelMapTest, FillComboNarrowsToChildren)
{
    Add(1, 1, 0, "R1");
    Add(1, 2, 0, "R2");
    Add(2, 10, 1, "S10");
    Add(2, 20, 2, "S20");
    Add(2, 11, 1, "S11");
    Add(3, 100, 10, "B100");
    // The first index is the parent's level - 1, the second the child's level - 1: S10 at level 2
    // names R1 at level 1, which sets [0][1].
    EXPECT_EQ(map.m_bHasChild[0][1], 1);
    EXPECT_EQ(map.m_bHasChild[1][2], 1);
    EXPECT_EQ(map.m_bHasChild[0][0], 0); // parent 0 names no value

    map.FillCombo(&combo, 2, 1);
    EXPECT_EQ(combo.items, (std::vector<std::pair<std::string, long>> {{"S10", 10}, {"S11", 11}}));
    // Parent 0 means no narrowing, so all three level 2 entries come back, S20 included.
    map.FillCombo(&combo, 2, 0);
    EXPECT_EQ(combo.items.size(), 3u);
    // An unknown parent, or a parent level with no children at the level.
    map.FillCombo(&combo, 3, 999);
    EXPECT_TRUE(combo.items.empty());
    // Narrowing follows direct parents: B100 belongs to S10, and S10 to R1, but asking for level 3
    // under 1 does not reach the grandchild.
    map.FillCombo(&combo, 3, 1);
    EXPECT_TRUE(combo.items.empty());
    // The items are already empty here, so the reset count is what shows that a level outside 1 to
    // 6 leaves the combo alone.
    const int resets = combo.resets;
    map.FillCombo(&combo, 7, 0);
    map.FillCombo(&combo, 0, 0);
    map.FillCombo(nullptr, 2, 0);
    EXPECT_EQ(combo.resets, resets);
}

// The id lists are indexed by level - 1, so level 0 would fall before the first list and 65535 far
// past the last. Such levels have to be turned away before any list is touched.
TEST_F(LevelMapTest, LevelsOutsideOneToSixAreNotStored)
{
    Add(0, 1, 0, "zero");
    Add(7, 1, 0, "seven");
    Add(65535, 1, 1, "big");
    EXPECT_TRUE(map.m_pMap->empty());
    for (const auto& ids : map.m_pLevelIds)
        EXPECT_TRUE(ids.empty());
}

// Add gives the stored and the working fields the same values, so a test that needs them to differ
// changes one afterwards. The member last keeps what AddPage returned: true when a page of that
// number was replaced, false when it was new.
class PageMapTest : public testing::Test {
protected:
    void Add(WORD number, int top, WORD orientation = 1)
    {
        CPageInfoObj p;
        p.m_nNumber = p.m_nWorkNumber = number;
        p.m_nTop = p.m_nWorkTop = top;
        p.m_nOrientation = p.m_nWorkOrientation = orientation;
        last = map.AddPage(&p);
    }
    CPageInfoMap map;
    bool last = false;
};

TEST_F(PageMapTest, SameNumberReplaces)
{
    Add(1, 0);
    Add(3, -100);
    EXPECT_FALSE(last);
    Add(3, -200);
    EXPECT_TRUE(last);
    EXPECT_EQ(map.GetPage(3)->m_nTop, -200);
    // The highest number, not the number of pages: page 2 is a gap and two pages are held.
    EXPECT_EQ(map.m_nMaxPage, 3);
    EXPECT_EQ(map.GetPage(2), nullptr);
    EXPECT_FALSE(map.AddPage(nullptr));
}

// A default page has number 0. It is stored and can be looked up, but does not count towards the
// highest number.
TEST_F(PageMapTest, DefaultPageNumberedZeroLeavesMaxPage)
{
    Add(1, 0);
    CPageInfoObj empty;
    EXPECT_FALSE(map.AddPage(&empty));
    EXPECT_EQ(map.m_nMaxPage, 1);
    ASSERT_NE(map.GetPage(0), nullptr);
}

TEST_F(PageMapTest, PagesNumberedZeroNeverLowerTheHighestBelowZero)
{
    CPageInfoObj empty;
    EXPECT_FALSE(map.AddPage(&empty));
    EXPECT_TRUE(map.AddPage(&empty));
    EXPECT_EQ(map.m_nMaxPage, 0);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_FALSE(map.HasLandscapePage());
    EXPECT_EQ(map.PageAtPosition(-100, 0), 0);
    // -1 removes page 0 as well, and the highest number stops at 0 instead of following the
    // argument to -1.
    map.TruncateAfter(-1);
    EXPECT_EQ(map.m_nMaxPage, 0);
    EXPECT_EQ(map.GetCount(), 0);
}

TEST_F(PageMapTest, TruncateAfter)
{
    for (WORD i = 1; i <= 5; ++i)
        Add(i, -1000 * (i - 1));
    // Truncating at or past the highest page changes nothing.
    map.TruncateAfter(5);
    map.TruncateAfter(7);
    EXPECT_EQ(map.m_nMaxPage, 5);
    map.TruncateAfter(3);
    EXPECT_EQ(map.m_nMaxPage, 3);
    EXPECT_EQ(map.GetPage(4), nullptr);
    EXPECT_EQ(map.GetPage(5), nullptr);
    EXPECT_NE(map.GetPage(3), nullptr);
    map.TruncateAfter(-1);
    EXPECT_EQ(map.m_nMaxPage, 0);
    EXPECT_EQ(map.GetPage(1), nullptr);
}

TEST_F(PageMapTest, PageAtPosition)
{
    Add(1, 0);
    Add(2, -500);
    Add(3, -900);
    // Each case is y, page count, expected page. Tops fall from 0 downward, and a y equal to a top
    // belongs to the page starting there: -499 is still page 1, -500 is page 2. Count 0 searches
    // all the pages; count 2 leaves page 3 out, so -950 gives 2 instead of 3.
    const std::vector<std::tuple<int, WORD, WORD>> cases = {{-100, 0, 1}, {-500, 0, 2}, {700, 0, 2}, {-950, 0, 3},
                                                            {0, 0, 1},    {-950, 2, 2}, {-499, 0, 1}};
    for (auto [y, count, page] : cases)
        EXPECT_EQ(map.PageAtPosition(y, count), page) << y << " " << count;
    // The last page has no lower limit, so even the smallest int lands on it.
    EXPECT_EQ(map.PageAtPosition(INT32_MIN, 0), 3);
}

TEST_F(PageMapTest, HasLandscapePage)
{
    EXPECT_FALSE(map.HasLandscapePage());
    Add(1, 0);
    Add(2, -500);
    EXPECT_FALSE(map.HasLandscapePage());
    // The working orientation decides, 0 being landscape; the stored one stays 1 here. GetPage
    // returns the map's own page, so the write takes effect.
    map.GetPage(2)->m_nWorkOrientation = 0;
    EXPECT_TRUE(map.HasLandscapePage());
}

// The map filled page by page serves as the expected result for the one filled by AddPages. After
// the first step both hold pages 0, 1, 2, 3, 4, 5 and 9, with the later top for the repeated
// numbers, such as -40 for page 5.
TEST_F(PageMapTest, PagesAddedTogetherAsOneByOne)
{
    // Numbers repeated, out of order, 0 and the highest replaced, then
    // single pages added, pages truncated and added again on top.
    const std::vector<std::pair<WORD, int>> numbers = {{2, 0},   {1, -10}, {5, -20}, {0, -30}, {5, -40},
                                                       {0, -50}, {3, -60}, {9, -70}, {9, -80}, {4, -90}};
    std::vector<CPageInfoObj> together;
    for (auto [number, top] : numbers) {
        Add(number, top);
        CPageInfoObj p;
        p.m_nNumber = p.m_nWorkNumber = number;
        p.m_nTop = p.m_nWorkTop = top;
        together.push_back(p);
    }
    CPageInfoMap block;
    block.AddPages(std::move(together));
    auto same = [&](const char* when) {
        EXPECT_EQ(block.m_nMaxPage, map.m_nMaxPage) << when;
        EXPECT_EQ(block.GetCount(), map.GetCount()) << when;
        // Running to 12 covers the gaps and a number past the highest page used, 11.
        for (WORD n = 0; n <= 12; ++n) {
            const CPageInfoObj* a = map.GetPage(n);
            const CPageInfoObj* b = block.GetPage(n);
            // Guards the reads of b below. A failure leaves just this lambda, and the test goes on
            // to its next step.
            ASSERT_EQ(a == nullptr, b == nullptr) << when << ", page " << n;
            if (a) {
                EXPECT_EQ(a->m_nTop, b->m_nTop) << when << ", page " << n;
            }
        }
    };
    same("added");
    CPageInfoObj more;
    more.m_nNumber = 11;
    more.m_nTop = -100;
    map.AddPage(&more);
    EXPECT_EQ(block.AddPage(&more), false);
    same("one more");
    // Drops 5, 9 and 11 from both maps, so that adding 5 again shows a removed number counts as
    // new and leaves no old page behind.
    map.TruncateAfter(4);
    block.TruncateAfter(4);
    same("truncated");
    more.m_nNumber = 5;
    map.AddPage(&more);
    block.AddPage(&more);
    same("added again");
    block.RemoveAll();
    EXPECT_EQ(block.GetCount(), 0);
}

// As with fonts, the later object replaces the one with the same code, a null is ignored, and an
// unknown code gives null.
TEST(OperationMap, SameCodeKeepsTheSecondName)
{
    COperationMap map;
    COperationObj a;
    a.m_nCode = 12;
    a.m_strName = "first";
    COperationObj b = a;
    b.m_strName = "second";
    map.AddOperation(&a);
    map.AddOperation(&b);
    map.AddOperation(nullptr);
    ASSERT_EQ(map.m_pMap->size(), 1u);
    EXPECT_EQ(map.GetOperation(12)->m_strName, "second");
    EXPECT_EQ(map.GetOperation(1), nullptr);
}
