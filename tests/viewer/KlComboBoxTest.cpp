// The owner-drawn level box: items and their indexes, filling by the level
// tree, the selected id, drawing, measuring and ordering.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QStyleOptionViewItem>
#include <QPainter>

#include "KlComboBox.h"
#include "KlRepObj.h"
#include "LevelObj.h"
#include "LevelTreeFixture.h"
#include "RecordingDC.h"

namespace {

// Rows give the order and their data gives the item's index. The two differ after a second fill or
// in a sorted box, so a text must not be fetched by row number.
std::vector<std::string> Texts(const CKlComboBox& box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) {
        const CKlComboObj* item = box.GetItem(box.itemData(i).toLongLong());
        out.push_back(item ? item->m_strText : "<none>");
    }
    return out;
}

// Selects the row as a side effect, so a check that nothing is selected has to come before this
// call.
int IdAt(CKlComboBox& box, int row)
{
    box.setCurrentIndex(row);
    return box.GetSelectedId();
}

TEST(KlComboBox, AddItemHandsOutIndexesAndNeverSelects)
{
    CKlComboBox box;
    EXPECT_EQ(box.m_nLastIndex, -1);
    // A null text adds nothing and returns the last index given out. That is -1 in an empty box
    // but 1 after two items, so the return value alone does not tell that nothing was added.
    EXPECT_EQ(box.AddItem(nullptr, 0, 0, 7), -1);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.AddItem("a", RGB(1, 2, 3), 5.0, 70), 0);
    EXPECT_EQ(box.AddItem("b", 0, 6.0, 80), 1);
    EXPECT_EQ(box.AddItem(nullptr, 0, 0, 7), 1);
    EXPECT_EQ(box.currentIndex(), -1);
    // 0 means that no row is selected.
    EXPECT_EQ(box.GetSelectedId(), 0);
    EXPECT_EQ(IdAt(box, 1), 80);
    EXPECT_EQ(IdAt(box, 0), 70);
    const CKlComboObj* a = box.GetItem(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_crText, RGB(1, 2, 3));
    EXPECT_EQ(a->m_dSortKey, 5.0);
    EXPECT_TRUE(a->m_strSortText.empty());

    // Drops the items as well as the rows and starts the numbering again, so the next item gets
    // index 0.
    box.ResetContent();
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.m_pItems->empty());
    EXPECT_EQ(box.AddItem("c", 0, 0, 90), 0);
}

TEST(KlComboBox, FilledByTheLevelTreeInFileOrderAndNarrowedByParent)
{
    CKlRepObj rep;
    klrtest::LoadReport(rep, klrtest::LevelTreeReport(), "combo_levels.KLR");
    ASSERT_TRUE(rep.m_pLevels);
    CKlComboBox box;
    // Parent 0 means no narrowing: every entry of level 2 is shown, in the order of the file and
    // not grouped by region.
    rep.m_pLevels->FillCombo(box.LevelTarget(), 2, 0);
    EXPECT_EQ(Texts(box), (std::vector<std::string> {"Lille", "Nice", "Arras"}));
    const CKlComboObj* nice = box.GetItem(1);
    ASSERT_NE(nice, nullptr);
    EXPECT_EQ(nice->m_crText, RGB(0, 0, 0));
    // The level tree passes the entry's id as its sort key too.
    EXPECT_EQ(nice->m_dSortKey, 20.0);
    EXPECT_EQ(nice->m_nId, 20);

    // A second fill shows only its own entries; the indexes go on.
    rep.m_pLevels->FillCombo(box.LevelTarget(), 2, 1);
    EXPECT_EQ(Texts(box), (std::vector<std::string> {"Lille", "Arras"}));
    // The first fill used indexes 0 to 2 and the second adds 3 and 4. The first three items stay
    // in the list of items although no row shows them, hence five items for two rows.
    EXPECT_EQ(box.m_nLastIndex, 4);
    EXPECT_EQ(box.itemData(0).toInt(), 3);
    EXPECT_EQ(box.m_pItems->size(), 5u);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(IdAt(box, 1), 11);

    // Level 3 under a region: the place whose parent is that region.
    rep.m_pLevels->FillCombo(box.LevelTarget(), 3, 1);
    // Only the direct parent counts. Centre hangs on region 1 itself, while Gare belongs to Lille
    // and is left out.
    EXPECT_EQ(Texts(box), (std::vector<std::string> {"Centre"}));
    rep.m_pLevels->FillCombo(box.LevelTarget(), 3, 2);
    // Sud has a place, Port, but its parent is the site Nice (20) and not region 2.
    EXPECT_TRUE(Texts(box).empty());
}

TEST(KlComboBox, TabStopsNeedACountAndAnArray)
{
    CKlComboBox box;
    int stops[2] = {40, 80};
    EXPECT_FALSE(box.SetTabStops(0, stops));
    EXPECT_FALSE(box.SetTabStops(2, nullptr));
    EXPECT_EQ(box.m_nTabStops, 0);
    EXPECT_TRUE(box.SetTabStops(2, stops));
    EXPECT_EQ(box.m_nTabStops, 2);
    // The box keeps the pointer and does not copy the stops, so the caller's array must live as
    // long as the box uses it.
    EXPECT_EQ(box.m_pTabStops, stops);
}

TEST(KlComboBox, EveryItemIsFifteenPixelsHigh)
{
    CKlComboBox box;
    box.AddItem("a", 0, 0, 1);
    MEASUREITEMSTRUCT mis;
    // A value other than 15, so that the height must really be written.
    mis.itemHeight = 99;
    box.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 15u);
}

struct DrawCase {
    const char* name;
    UINT action;
    UINT state;
    // False when the request must leave the device untouched; the colours are then not checked.
    bool drawn;
    bool selected;
};

class KlComboBoxDraw : public ::testing::TestWithParam<DrawCase> { };

TEST_P(KlComboBoxDraw, LookFollowsTheRequest)
{
    const DrawCase& c = GetParam();
    CKlComboBox box;
    box.AddItem("Lille", RGB(200, 0, 0), 0, 10);
    CRecordingDC dc;
    // Drawing the text needs a transparent background. Starting from OPAQUE shows that the old
    // mode is put back afterwards.
    dc.SetBkMode(OPAQUE);
    DRAWITEMSTRUCT dis;
    dis.itemID = 0;
    dis.itemAction = c.action;
    dis.itemState = c.state;
    dis.pDC = &dc;
    dis.rcItem = RECT {2, 30, 120, 45};
    // The item is found by this index, as handed out by AddItem.
    dis.itemData = 0;
    box.DrawItem(&dis);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE); // restored
    auto& device = dc.Device();
    if (!c.drawn) {
        EXPECT_TRUE(device.log.empty());
        return;
    }
    const COLORREF bk = c.selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    // A selected row gives up the item's own colour for the system's highlight text colour.
    const COLORREF fg = c.selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(200, 0, 0);
    // Exactly two operations are expected, the background first and the text over it. In the other
    // order the fill would cover the text.
    ASSERT_EQ(device.log.size(), 2u);
    // rfind with position 0 tests whether the log line begins with this text; what follows the
    // brush colour is left open.
    EXPECT_EQ(device.log[0].rfind("FillRect (2,30,120,45) brush(0," + klr::RecordingDevice::ColorText(bk), 0), 0u)
        << device.log[0];
    ASSERT_EQ(device.texts.size(), 1u);
    EXPECT_EQ(device.texts[0].text, "Lille");
    EXPECT_EQ(device.texts[0].textColor, fg);
    EXPECT_FALSE(device.texts[0].clipped);
    EXPECT_NE(device.log[1].find("opaque=(2,30,120,45)"), std::string::npos) << device.log[1];
    EXPECT_NE(device.log[1].find("bk=transparent"), std::string::npos) << device.log[1];
}

// ODS_SELECTED alone decides the colours: Deselect has the focus flag but is drawn as normal. A
// request that only reports a change of focus draws nothing, even for a selected item.
INSTANTIATE_TEST_SUITE_P(Requests, KlComboBoxDraw,
                         ::testing::Values(DrawCase {"Entire", ODA_DRAWENTIRE, 0, true, false},
                                           DrawCase {"EntireSelected", ODA_DRAWENTIRE, ODS_SELECTED, true, true},
                                           DrawCase {"Select", ODA_SELECT, ODS_SELECTED, true, true},
                                           DrawCase {"Deselect", ODA_SELECT, ODS_FOCUS, true, false},
                                           DrawCase {"FocusOnly", ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, false, false}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST(KlComboBox, UnknownItemDrawsNothingAndGivesNoId)
{
    CKlComboBox box;
    box.AddItem("a", 0, 0, 5);
    box.setCurrentIndex(0);
    CRecordingDC dc;
    DRAWITEMSTRUCT dis;
    dis.pDC = &dc;
    // No item has index 42, so there is nothing to draw.
    dis.itemData = 42;
    box.DrawItem(&dis);
    EXPECT_TRUE(dc.Device().log.empty());
    // The row stays selected but its index no longer finds an item. The id is then 0, the same as
    // without a selection.
    box.m_pItems->clear();
    EXPECT_EQ(box.GetSelectedId(), 0);
}

TEST(KlComboBox, TabStopsPlaceTheTextPieces)
{
    CKlComboBox box;
    box.AddItem("A\tB\tC", 0, 0, 5);
    int stops[2] = {300, 700};
    box.SetTabStops(2, stops);
    CRecordingDC dc;
    DRAWITEMSTRUCT dis;
    dis.pDC = &dc;
    dis.rcItem = RECT {10, 0, 900, 15};
    box.DrawItem(&dis);
    const auto& texts = dc.Device().texts;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].x, 10);
    // A stop is measured from the left edge of the item's rectangle and not from the piece before
    // it: 10 + 300 = 310 and 10 + 700 = 710.
    EXPECT_EQ(texts[1].x, 310);
    EXPECT_EQ(texts[2].x, 710);
}

struct CompareCase {
    const char* name;
    std::string sortText1, sortText2;
    double key1, key2;
    int id1, id2;
    // -1 puts the first item before the second, 1 puts it after, and 0 means that neither goes
    // first.
    int expected;
};

class KlComboBoxCompare : public ::testing::TestWithParam<CompareCase> { };

TEST_P(KlComboBoxCompare, OrdersBySortTextOrKeyThenLargerIdFirst)
{
    const CompareCase& c = GetParam();
    CKlComboBox box;
    box.AddItem("one", 0, c.key1, c.id1);
    box.AddItem("two", 0, c.key2, c.id2);
    // AddItem leaves the sort text empty, so it is set on the stored items afterwards.
    box.GetItem(0)->m_strSortText = c.sortText1;
    box.GetItem(1)->m_strSortText = c.sortText2;
    COMPAREITEMSTRUCT cis;
    cis.itemData1 = 0;
    cis.itemData2 = 1;
    EXPECT_EQ(box.CompareItem(&cis), c.expected);
}

// In the cases TextSmaller and TextGreater the keys point the other way, so only the texts can
// give the expected order. With equal texts or keys the larger id goes first: ids 9 and 5 give -1,
// ids 5 and 9 give 1.
INSTANTIATE_TEST_SUITE_P(Cases, KlComboBoxCompare,
                         ::testing::Values(CompareCase {"KeySmaller", "", "", 1, 2, 5, 5, -1},
                                           CompareCase {"KeyGreater", "", "", 3, 2, 5, 5, 1},
                                           CompareCase {"KeyEqualLargerIdFirst", "", "", 2, 2, 9, 5, -1},
                                           CompareCase {"KeyEqualSmallerIdSecond", "", "", 2, 2, 5, 9, 1},
                                           CompareCase {"AllEqual", "", "", 2, 2, 5, 5, 0},
                                           CompareCase {"TextSmaller", "abc", "abd", 9, 1, 5, 5, -1},
                                           CompareCase {"TextGreater", "b", "a", 1, 9, 5, 5, 1},
                                           CompareCase {"TextEqualById", "x", "x", 1, 9, 7, 3, -1},
                                           // Only the first item's sort text chooses the rule.
                                           CompareCase {"FirstTextEmptyUsesKeys", "", "zzz", 1, 2, 5, 5, -1}),
                         [](const ::testing::TestParamInfo<CompareCase>& info) {
                             // GoogleTest builds the test's name from this string, so the names
                             // must be unique and made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST(KlComboBox, CompareWithAMissingItemIsEqual)
{
    CKlComboBox box;
    box.AddItem("one", 0, 1, 1);
    COMPAREITEMSTRUCT cis;
    cis.itemData1 = 0;
    // No item has index 9. Without both items there is nothing to compare, and the result is 0.
    cis.itemData2 = 9;
    EXPECT_EQ(box.CompareItem(&cis), 0);
}

TEST(KlComboBox, SortedStyleInsertsWhereCompareItemSays)
{
    CKlComboBox box;
    // Switched on while the box is empty, because each item finds its place at the moment it is
    // added.
    box.SetSortStyle(true);
    box.AddItem("m", 0, 5, 1);
    box.AddItem("a", 0, 1, 2);
    box.AddItem("z", 0, 9, 3);
    box.AddItem("m2", 0, 5, 4); // equal key, larger id: goes first
    // a (1) goes before m (5) and z (9) after it. m2 ties with m on key 5, and its id 4 against 1
    // puts it in front.
    EXPECT_EQ(Texts(box), (std::vector<std::string> {"a", "m2", "m", "z"}));
}

TEST(KlComboBox, SelectionFieldIsOwnerDrawnInTheItemColour)
{
    CKlComboBox box;
    box.resize(200, 24);
    box.AddItem("WWWWWWWW", RGB(255, 0, 0), 0, 1);
    box.setCurrentIndex(0);
    QImage image(box.size(), QImage::Format_RGB32);
    // Starts black, so the red pixels counted below can only come from drawing the item.
    image.fill(Qt::black);
    box.render(&image);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The limits leave room for smoothed letter edges, which mix the text colour with the
            // background.
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                ++red;
        }
    EXPECT_GT(red, 20);

    // The drop-down list draws and measures through the box too.
    QAbstractItemView* list = box.view();
    // The delegate is called directly, so the option that a view would prepare is filled in by
    // hand.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 15);
    option.state = QStyle::State_Enabled;
    const QModelIndex index = list->model()->index(0, 0);
    EXPECT_EQ(list->itemDelegate()->sizeHint(option, index).height(), 15);
    QImage listImage(200, 15, QImage::Format_RGB32);
    listImage.fill(Qt::black);
    {
        QPainter painter(&listImage);
        list->itemDelegate()->paint(&painter, option, index);
    }
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The point lies near the right edge, away from the start of the text, and so shows the row's
    // background. The mask drops the alpha byte before the comparison.
    EXPECT_EQ(listImage.pixel(195, 7) & 0xffffff,
              QColor(GetRValue(window), GetGValue(window), GetBValue(window)).rgb() & 0xffffff);
    // The same row is painted again over the first picture, so its background must be filled anew
    // in the highlight colour.
    option.state |= QStyle::State_Selected;
    {
        QPainter painter(&listImage);
        list->itemDelegate()->paint(&painter, option, index);
    }
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(listImage.pixel(195, 7) & 0xffffff,
              QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)).rgb() & 0xffffff);
}

} // namespace

namespace {

// More entries than a 16-bit index holds: the first entry still gives its
// own id, not that of the entry whose index wrapped onto it.
TEST(KlComboBox, IndexesPastSixteenBitsKeepTheirItems)
{
    CKlComboBox box;
    // The loop includes 65536 and so adds 65537 entries. Cut to 16 bits, the last index would be 0
    // and would meet the first entry.
    for (int i = 0; i <= 65536; ++i)
        box.AddItem("v", 0, i, 1000 + i);
    EXPECT_EQ(box.m_nLastIndex, 65536);
    EXPECT_EQ(box.m_pItems->size(), 65537u);
    box.setCurrentIndex(0);
    EXPECT_EQ(box.GetSelectedId(), 1000);
    // The last entry must give its own id, 66536, and not the 1000 of the first.
    box.setCurrentIndex(65536);
    EXPECT_EQ(box.GetSelectedId(), 1000 + 65536);
}

} // namespace
