// The filter dialog over writer-built level trees: which boxes it shows,
// fills, disables and hides, its height, the cascade of selections, and the
// ids it hands back on OK and Cancel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <array>

#include "FilterDlg.h"
#include "KlRepObj.h"
#include "LevelObj.h"
#include "LevelTreeFixture.h"

namespace {

using Ids = std::array<int, 6>;

std::vector<std::string> Texts(const CKlComboBox& box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) {
        const CKlComboObj* item = box.GetItem(box.itemData(i).toLongLong());
        out.push_back(item ? item->m_strText : "<none>");
    }
    return out;
}

// The user picks row of the box of level (1..6).
void Pick(CFilterDlg& dlg, int level, int row)
{
    // Levels count from 1 but the array from 0. Qt emits activated() only for a choice made by the
    // user, so the handler is called by hand after the index is set.
    dlg.m_cbLevel[level - 1].setCurrentIndex(row);
    dlg.OnSelChangeLevel(level);
}

Ids Result(const CFilterDlg& dlg)
{
    Ids ids;
    // Filled with -1 so that a zero in the comparison must have been written by GetResult and
    // cannot be left over from here.
    ids.fill(-1);
    dlg.GetResult(ids.data());
    return ids;
}

// The report belongs to the fixture and so outlives the dialogs in a test body. That matters
// because SetReport leaves the dialog with a plain pointer to the report's level tree.
class FilterDlgTest : public ::testing::Test {
protected:
    void Load(const fixture::Report& r, const std::string& name) { klrtest::LoadReport(m_rep, r, name); }
    CKlRepObj m_rep;
};

TEST_F(FilterDlgTest, OpensWithTheFirstLevelFilledAndTheShownLevelsLabelled)
{
    Load(klrtest::LevelTreeReport(), "filter_open.KLR");
    CFilterDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Filter"));
    // Read before OnInitDialog, which shrinks the dialog to the levels it shows.
    const int templateHeight = dlg.height();
    dlg.SetReport(&m_rep);
    EXPECT_EQ(dlg.m_pLevels, m_rep.m_pLevels.get());
    EXPECT_TRUE(dlg.OnInitDialog());
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(dlg.m_nLevelCount, 3);
    EXPECT_EQ(Texts(dlg.m_cbLevel[0]), (std::vector<std::string> {"Nord", "Sud"}));
    // Filling does not select: the first box has two rows but no current one.
    EXPECT_EQ(dlg.m_cbLevel[0].currentIndex(), -1);
    EXPECT_TRUE(Texts(dlg.m_cbLevel[1]).empty());
    EXPECT_TRUE(Texts(dlg.m_cbLevel[2]).empty());
    const char* labels[6] = {"Region", "Site", "Place", "", "", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg.m_pLabel[i]->text().toStdString(), labels[i]) << i;
        // Levels 4 to 6 are hidden but not disabled. Levels 2 and 3 are shown, enabled and still
        // empty, because they wait for a choice above them.
        EXPECT_EQ(dlg.m_cbLevel[i].isHidden(), i >= 3) << i;
        EXPECT_TRUE(dlg.m_cbLevel[i].isEnabled()) << i;
        EXPECT_EQ(dlg.m_nSelectedId[i], 0);
    }
    EXPECT_EQ(dlg.m_cbLevel[0].objectName(), QStringLiteral("1005"));
    EXPECT_EQ(dlg.m_cbLevel[5].objectName(), QStringLiteral("1014"));
    EXPECT_EQ(dlg.m_pLabel[4]->objectName(), QStringLiteral("1015"));
    // Three levels give 50 + 14 = 64 per cent of the template height. The tolerance of one pixel
    // covers the truncation.
    EXPECT_NEAR(dlg.height(), templateHeight * 0.64, 1.0);
}

TEST_F(FilterDlgTest, PickingAValueRefillsTheLevelsBelowAndOkHandsBackTheIds)
{
    Load(klrtest::LevelTreeReport(), "filter_cascade.KLR");
    CFilterDlg dlg;
    dlg.SetReport(&m_rep);
    dlg.OnInitDialog();

    Pick(dlg, 1, 0); // Nord
    EXPECT_EQ(dlg.m_nSelectedId[0], 1);
    EXPECT_EQ(Texts(dlg.m_cbLevel[1]), (std::vector<std::string> {"Lille", "Arras"}));
    // A place whose parent is the region itself shows at level 3 as well.
    EXPECT_EQ(Texts(dlg.m_cbLevel[2]), (std::vector<std::string> {"Centre"}));

    // Level 3 may be chosen while level 2 has no selection. 102 is the id of Centre, the place
    // directly under Nord.
    Pick(dlg, 3, 0);
    EXPECT_EQ(dlg.m_nSelectedId[2], 102);
    Pick(dlg, 2, 0); // Lille: level 3 refilled, its selection gone
    EXPECT_EQ(Texts(dlg.m_cbLevel[2]), (std::vector<std::string> {"Gare"}));
    EXPECT_EQ(dlg.m_cbLevel[2].currentIndex(), -1);
    EXPECT_EQ(dlg.m_nSelectedId[2], 0);

    Pick(dlg, 1, 1); // Sud: a new region empties what was chosen below
    EXPECT_EQ(Texts(dlg.m_cbLevel[1]), (std::vector<std::string> {"Nice"}));
    EXPECT_TRUE(Texts(dlg.m_cbLevel[2]).empty());
    Pick(dlg, 2, 0);
    EXPECT_EQ(Texts(dlg.m_cbLevel[2]), (std::vector<std::string> {"Port"}));
    Pick(dlg, 3, 0);

    // The document's level filter is what the view copies the result into.
    int levelFilter[6] = {};
    // Three levels have been picked by now, yet the result is still all zeros: the choices reach
    // GetResult only once OnOK has run.
    EXPECT_EQ(Result(dlg), (Ids {0, 0, 0, 0, 0, 0}));
    dlg.OnOK();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetEndResult(), IDOK);
    dlg.GetResult(levelFilter);
    // Sud is 2, Nice is 20 and Port is 101. The levels that are not shown hand back 0.
    EXPECT_EQ(Ids(std::to_array(levelFilter)), (Ids {2, 20, 101, 0, 0, 0}));
    // A null target is accepted; the test only asks that the call returns.
    dlg.GetResult(nullptr);
}

TEST_F(FilterDlgTest, OkWithoutSelectionGivesZerosAndCancelKeepsThem)
{
    Load(klrtest::LevelTreeReport(), "filter_none.KLR");
    {
        CFilterDlg dlg;
        dlg.SetReport(&m_rep);
        dlg.OnInitDialog();
        dlg.OnOK();
        EXPECT_EQ(dlg.GetEndResult(), IDOK);
        EXPECT_EQ(Result(dlg), (Ids {0, 0, 0, 0, 0, 0}));
    }
    CFilterDlg dlg;
    dlg.SetReport(&m_rep);
    dlg.OnInitDialog();
    Pick(dlg, 1, 0);
    // Row 1 under Nord is Arras, so two levels hold a choice when Cancel comes. The zeros below
    // show that Cancel hands back neither of them.
    Pick(dlg, 2, 1);
    dlg.OnCancel();
    EXPECT_EQ(dlg.GetEndResult(), IDCANCEL);
    EXPECT_EQ(Result(dlg), (Ids {0, 0, 0, 0, 0, 0}));
}

TEST_F(FilterDlgTest, AnEmptyFirstLevelIsDisabledAndTheNextOneFilledWithAll)
{
    fixture::Report r = klrtest::LevelTreeReport();
    // The arguments are level, id, parent id and text. Parents 1 and 2 are named here, but no
    // entry of level 1 exists for them.
    r.levels = {fixture::Level(2, 10, 1, "Lille"), fixture::Level(2, 20, 2, "Nice"),
                fixture::Level(3, 100, 10, "Gare")};
    Load(r, "filter_nolevel1.KLR");
    CFilterDlg dlg;
    dlg.SetReport(&m_rep);
    dlg.OnInitDialog();
    // The count is 3 although only two levels have entries: an empty level above a filled one
    // still counts and keeps its box.
    EXPECT_EQ(dlg.m_nLevelCount, 3);
    EXPECT_FALSE(dlg.m_cbLevel[0].isEnabled());
    EXPECT_TRUE(Texts(dlg.m_cbLevel[0]).empty());
    // Nothing can be chosen at level 1, so level 2 is not narrowed by parent: Lille and Nice both
    // show, though their parents differ.
    EXPECT_EQ(Texts(dlg.m_cbLevel[1]), (std::vector<std::string> {"Lille", "Nice"}));
    EXPECT_TRUE(Texts(dlg.m_cbLevel[2]).empty());
    // Only a level without any entries is disabled. Level 3 has one, Gare, which shows once its
    // parent Lille (10) is picked.
    EXPECT_TRUE(dlg.m_cbLevel[2].isEnabled());
    Pick(dlg, 2, 0);
    EXPECT_EQ(Texts(dlg.m_cbLevel[2]), (std::vector<std::string> {"Gare"}));
}

TEST_F(FilterDlgTest, EmptyLevelNamesLeaveTheLabelsEmpty)
{
    fixture::Report r = klrtest::LevelTreeReport();
    r.levelNames = {"", "", "", "", "", ""};
    Load(r, "filter_nonames.KLR");
    CFilterDlg dlg;
    dlg.SetReport(&m_rep);
    dlg.OnInitDialog();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(dlg.m_pLabel[i]->text().isEmpty()) << i;
    // The cascade works by ids and parents, so it runs as usual without level names.
    Pick(dlg, 1, 1);
    EXPECT_EQ(Texts(dlg.m_cbLevel[1]), (std::vector<std::string> {"Nice"}));
}

TEST_F(FilterDlgTest, AReportWithoutLevelsEndsTheDialogAtOnceWithZero)
{
    fixture::Report r = klrtest::LevelTreeReport();
    r.levels.clear();
    Load(r, "filter_nolevels.KLR");
    CFilterDlg dlg;
    dlg.SetReport(&m_rep);
    // 0 is neither IDOK nor IDCANCEL, so a caller can tell a dialog that had nothing to offer from
    // one the user closed.
    EXPECT_EQ(dlg.DoModal(), 0);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Result(dlg), (Ids {0, 0, 0, 0, 0, 0}));

    // SetReport is not called here, so the dialog has no level tree at all and ends the same way.
    CFilterDlg noReport;
    EXPECT_EQ(noReport.DoModal(), 0);
}

// Height by the number of levels shown: half the template for one or two,
// 14 per cent more for each further level (truncated after a float scale).
struct HeightCase {
    int levels;
    // Per cent of the template height, 50 + 14 * (levels - 2) from two levels on. Six levels give
    // 50 + 56 = 106, so the dialog then grows past its template.
    int percent;
};

class FilterDlgHeight : public ::testing::TestWithParam<HeightCase> { };

TEST_P(FilterDlgHeight, ShrinksToTheShownLevels)
{
    const HeightCase& c = GetParam();
    fixture::Report r = klrtest::LevelTreeReport();
    r.levels.clear();
    // Builds a chain with one entry per level, each the child of the one above. For three levels
    // the id and parent pairs are 10/0, 20/10 and 30/20.
    for (int k = 1; k <= c.levels; ++k)
        r.levels.push_back(fixture::Level(static_cast<WORD>(k), k * 10, k == 1 ? 0 : (k - 1) * 10, "v"));
    CKlRepObj rep;
    klrtest::LoadReport(rep, r, "filter_height_" + std::to_string(c.levels) + ".KLR");
    CFilterDlg dlg;
    const int templateHeight = dlg.height();
    // The percentages below are taken from this height, so the test stops here if the template is
    // not 95 dialog units high.
    ASSERT_EQ(templateHeight, dlg.DluY(95));
    const int width = dlg.width();
    dlg.SetReport(&rep);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nLevelCount, c.levels);
    EXPECT_NEAR(dlg.height(), templateHeight * c.percent / 100.0, 1.0);
    // Together with the line above this allows only a height up to one pixel below the exact
    // value: the scaled height is cut off, not rounded up.
    EXPECT_LE(dlg.height(), templateHeight * c.percent / 100.0);
    EXPECT_EQ(dlg.width(), width);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dlg.m_cbLevel[i].isHidden(), i >= c.levels) << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, FilterDlgHeight,
                         ::testing::Values(HeightCase {1, 50}, HeightCase {2, 50}, HeightCase {3, 64},
                                           HeightCase {4, 78}, HeightCase {5, 92}, HeightCase {6, 106}));

TEST_F(FilterDlgTest, RunsModallyAndEndsByItsButtonsAndEscape)
{
    Load(klrtest::LevelTreeReport(), "filter_modal.KLR");
    {
        CFilterDlg dlg;
        dlg.SetReport(&m_rep);
        // DoModal blocks, so the user's actions are queued first. A timer of 0 ms fires as soon as
        // the dialog's event loop runs.
        QTimer::singleShot(0, &dlg, [&dlg] {
            EXPECT_TRUE(dlg.isVisible());
            Pick(dlg, 1, 0);
            dlg.m_pOK->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The ids can still be read after the modal loop has ended, as long as the dialog object
        // lives. Only Nord was picked, so the lower levels stay 0.
        EXPECT_EQ(Result(dlg), (Ids {1, 0, 0, 0, 0, 0}));
    }
    {
        CFilterDlg dlg;
        dlg.SetReport(&m_rep);
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.m_pCancel->click(); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        CFilterDlg dlg;
        dlg.SetReport(&m_rep);
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.reject(); }); // Escape and the close box
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

} // namespace
