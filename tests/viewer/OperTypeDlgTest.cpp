// The operation-type dialog over a writer-built tech-20 report: the sorted
// list of names, the code OK gives, double-click, Cancel and empty lists.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "KlRepObj20.h"
#include "LevelTreeFixture.h"
#include "OperTypeDlg.h"

namespace {

// Sets just the code and the name, the two fields these tests compare; the rest of the record
// keeps its defaults.
klrtest::OperationRecord Op(WORD code, const std::string& name)
{
    klrtest::OperationRecord o;
    o.code = code;
    o.name = name;
    return o;
}

// Reads the rows from top to bottom, so a comparison covers the order as well as the names.
std::vector<std::string> Names(const COperTypeDlg& dlg)
{
    std::vector<std::string> out;
    for (int i = 0; i < dlg.m_wndList->count(); ++i)
        out.push_back(dlg.m_wndList->item(i)->text().toStdString());
    return out;
}

class OperTypeDlgTest : public ::testing::Test {
protected:
    // Code 3 makes this a tech-20 report, the generation that CKlRepObj20 loads. The operations
    // replace whatever the level-tree report came with.
    void Load(std::vector<klrtest::OperationRecord> ops, const std::string& name)
    {
        fixture::Report r = klrtest::LevelTreeReport();
        r.generation = 3;
        r.operations = std::move(ops);
        klrtest::LoadReport(m_rep, r, name);
    }
    // A fixture member, so it outlives the dialogs, which are given a pointer to its operation
    // map.
    CKlRepObj20 m_rep;
};

TEST_F(OperTypeDlgTest, ListsTheNamesSortedAndOkGivesTheChosenCode)
{
    Load({Op(1, "B"), Op(2, "A"), Op(7, "control"), Op(5, "Audit")}, "oper_sorted.KLR");
    COperTypeDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select operation type"));
    // The map has to be set before OnInitDialog, which fills the list from it and returns FALSE
    // without one.
    dlg.SetOperationMap(&m_rep.m_operations);
    EXPECT_TRUE(dlg.OnInitDialog());
    // Sorted ignoring letter case, nothing selected.
    EXPECT_EQ(Names(dlg), (std::vector<std::string> {"A", "Audit", "B", "control"}));
    EXPECT_TRUE(dlg.m_wndList->selectedItems().isEmpty());
    dlg.m_wndList->setCurrentRow(0);
    dlg.OnOK();
    EXPECT_EQ(dlg.GetEndResult(), IDOK);
    // Row 0 is "A", whose code is 2. The row number or the load order would have given another
    // value.
    EXPECT_EQ(dlg.GetSelectedCode(), 2);
    EXPECT_EQ(dlg.m_strSelected, "A");
}

TEST_F(OperTypeDlgTest, DoubleClickEndsLikeOk)
{
    Load({Op(1, "B"), Op(2, "A")}, "oper_dblclk.KLR");
    COperTypeDlg dlg;
    dlg.SetOperationMap(&m_rep.m_operations);
    dlg.OnInitDialog();
    dlg.m_wndList->setCurrentRow(1);
    // Emitting the signal stands in for the mouse. Row 1 of the sorted list is "B" with code 1.
    emit dlg.m_wndList->itemDoubleClicked(dlg.m_wndList->item(1));
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetEndResult(), IDOK);
    EXPECT_EQ(dlg.GetSelectedCode(), 1);
}

TEST_F(OperTypeDlgTest, WithoutTypesOkDoesNothingAndCancelGivesZero)
{
    Load({}, "oper_none.KLR");
    COperTypeDlg dlg;
    dlg.SetOperationMap(&m_rep.m_operations);
    EXPECT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.m_wndList->count(), 0);
    // With no row selected, OK leaves the dialog open; Cancel is then the way out, with code 0.
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded());
    dlg.OnCancel();
    EXPECT_EQ(dlg.GetEndResult(), IDCANCEL);
    EXPECT_EQ(dlg.GetSelectedCode(), 0);

    COperTypeDlg noMap;
    EXPECT_FALSE(noMap.OnInitDialog());
    EXPECT_EQ(noMap.m_wndList->count(), 0);
}

TEST_F(OperTypeDlgTest, ASharedNameGivesTheFirstCodeInTheMapsOrder)
{
    Load({Op(9, "Same"), Op(3, "Same"), Op(4, "Other")}, "oper_shared.KLR");
    COperTypeDlg dlg;
    dlg.SetOperationMap(&m_rep.m_operations);
    dlg.OnInitDialog();
    EXPECT_EQ(Names(dlg), (std::vector<std::string> {"Other", "Same", "Same"}));
    dlg.m_wndList->setCurrentRow(2);
    dlg.OnOK();
    // Row 2 is the second "Same", yet the answer is 3, not 9. The code is looked up by name, and
    // the map's order meets 3 first.
    EXPECT_EQ(dlg.GetSelectedCode(), 3);
}

TEST_F(OperTypeDlgTest, CancelAfterASelectionGivesZero)
{
    Load({Op(1, "B"), Op(2, "A")}, "oper_cancel.KLR");
    COperTypeDlg dlg;
    dlg.SetOperationMap(&m_rep.m_operations);
    // Queued before DoModal, which blocks; the timer fires once the dialog's own event loop runs.
    QTimer::singleShot(0, &dlg, [&dlg] {
        dlg.m_wndList->setCurrentRow(0);
        dlg.m_pCancel->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Row 0 was selected when Cancel was pressed, so the code must come from the way the dialog
    // ended, not from the selection.
    EXPECT_EQ(dlg.GetSelectedCode(), 0);

    COperTypeDlg again; // nothing is remembered between two openings
    again.SetOperationMap(&m_rep.m_operations);
    QTimer::singleShot(0, &again, [&again] {
        EXPECT_TRUE(again.m_wndList->selectedItems().isEmpty());
        again.m_wndList->setCurrentRow(1);
        again.m_pOK->click();
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(again.GetSelectedCode(), 1);
}

} // namespace
