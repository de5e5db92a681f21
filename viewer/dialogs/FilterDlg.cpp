/*
 * Lets the reader narrow a report by level, with each choice refilling the boxes beneath it.
 * SetReport comes first; OnInitDialog then finds how deep the tree goes, fills the topmost level
 * that has ids and trims the window to the levels in use. Selections flow from the boxes into
 * m_nSelectedId on every data exchange, and only OK copies them to the result that GetResult hands
 * out.
 */
#include "FilterDlg.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "AnsiText.h"
#include "DocObj.h"
#include "KlRepObj.h"
#include "LevelObj.h"
#include "MessageBox.h"

namespace {

// Positions and heights in this table and the next two are dialog units, turned into pixels by
// DluX, DluY and DluRect.
constexpr int kBoxY[CFilterDlg::kLevels] = {8, 22, 36, 50, 64, 78};
// Each height covers the closed box and its list, so the constructor takes off the box's 12 units
// before working out the rows.
constexpr int kListHeight[CFilterDlg::kLevels] = {86, 80, 88, 83, 87, 87};
constexpr int kLabelY[CFilterDlg::kLevels] = {10, 24, 38, 52, 67, 80};

} // namespace

CFilterDlg::CFilterDlg(QWidget* parent) : CDialog(parent, 331, 95)
{
    setWindowTitle(QStringLiteral("Filter"));
    // Controls in tab order: the six boxes, OK, Cancel, then the labels.
    for (int i = 0; i < kLevels; ++i) {
        CKlComboBox& box = m_cbLevel[i];
        box.setParent(this);
        box.setObjectName(QString::number(kBoxIds[i]));
        box.setGeometry(DluX(73), DluY(kBoxY[i]), DluX(198), DluY(12));
        // The list below the box shows what fits in the template's height.
        box.setMaxVisibleItems(std::max(1, (DluY(kListHeight[i]) - DluY(12)) / 15));
        box.setFocusPolicy(Qt::StrongFocus);
        // activated comes only from the reader's own choice, so refilling a box from code does not
        // call this again. The index i counts from 0, levels from 1.
        connect(&box, QOverload<int>::of(&QComboBox::activated), this, [this, i](int) { OnSelChangeLevel(i + 1); });
    }
    m_pOK = new QPushButton(QStringLiteral("OK"), this);
    m_pOK->setGeometry(DluRect(276, 5, 50, 14));
    m_pOK->setDefault(true);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setGeometry(DluRect(276, 21, 50, 14));
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    for (int i = 0; i < kLevels; ++i) {
        // The caption is a placeholder until OnInitDialog's UpdateData(FALSE) writes the level
        // names.
        m_pLabel[i] = new QLabel(QStringLiteral("Static"), this);
        m_pLabel[i]->setObjectName(QString::number(kLabelIds[i]));
        m_pLabel[i]->setGeometry(DluRect(3, kLabelY[i], 66, 8));
    }
}

// The boxes go before the dialog's own destruction deletes its children.
CFilterDlg::~CFilterDlg() = default;

// Both pointers are borrowed, and m_pLevels points into the report, so the report must outlive the
// dialog's use of it.
void CFilterDlg::SetReport(const CKlRepObj* pReport)
{
    m_pReport = pReport;
    m_pLevels = pReport ? &pReport->Levels() : nullptr;
}

// pResult needs room for six ints. Without an OK the values are still the initial zeros.
void CFilterDlg::GetResult(int* pResult) const
{
    if (!pResult)
        return;
    std::copy(std::begin(m_nResult), std::end(m_nResult), pResult);
}

BOOL CFilterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pReport && m_pLevels) {
        m_nLevelCount = 0;
        // Searches from the deepest level up, so gaps do not shorten the count: with ids at levels
        // 1 and 3 only, the count is 3 and level 2 is later disabled.
        for (int k = kLevels; k >= 1; --k)
            if (!m_pLevels->m_pLevelIds[static_cast<std::size_t>(k - 1)].empty()) {
                m_nLevelCount = static_cast<short>(k);
                break;
            }
        for (int i = 0; i < kLevels; ++i)
            m_bLevelHasIds[i] = !m_pLevels->m_pLevelIds[static_cast<std::size_t>(i)].empty();
        bool filled = false;
        for (int k = 1; k <= m_nLevelCount; ++k) {
            // Only the first level with ids is filled now, under parent 0. The deeper boxes wait
            // for a choice above them.
            if (!filled && m_bLevelHasIds[k - 1]) {
                m_pLevels->FillCombo(m_cbLevel[k - 1].LevelTarget(), k, 0);
                filled = true;
            }
            m_strLevelLabel[k - 1] = m_pReport->Doc().m_strLevelName[static_cast<std::size_t>(k - 1)];
        }
    }
    UpdateData(FALSE);
    // Also reached when no report was set. Ending with 0 lets the caller tell this from IDOK and
    // IDCANCEL.
    if (m_nLevelCount == 0) {
        EndDialog(0);
        return TRUE;
    }
    for (int k = 1; k <= m_nLevelCount; ++k)
        if (!m_bLevelHasIds[k - 1])
            m_cbLevel[k - 1].setEnabled(false);
    for (int k = m_nLevelCount + 1; k <= kLevels; ++k)
        m_cbLevel[k - 1].setHidden(true);

    const float h = static_cast<float>(height()) * 0.01f;
    // Two levels or fewer take 50% of the height, and each further one adds 14%: three give 64%,
    // six give 4 * 14 + 50 = 106%.
    const short newHeight = static_cast<short>(static_cast<int>(std::max(m_nLevelCount - 2, 0) * 14.0 * h + 50.0 * h));
    setFixedSize(width(), newHeight);
    return TRUE;
}

void CFilterDlg::DoDataExchange(bool bSaveAndValidate)
{
    for (int i = 0; i < kLevels; ++i) {
        if (bSaveAndValidate)
            m_strLevelLabel[i] = klr::ToAnsi(m_pLabel[i]->text());
        else
            m_pLabel[i]->setText(klr::FromAnsi(m_strLevelLabel[i]));
    }
    // The ids are read from the boxes in both directions, so UpdateData(FALSE) after a refill also
    // brings m_nSelectedId up to date.
    for (int i = 0; i < kLevels; ++i)
        m_nSelectedId[i] = m_cbLevel[i].GetSelectedId();
}

void CFilterDlg::OnSelChangeLevel(int nLevel)
{
    if (nLevel < 1 || nLevel > kLevels)
        return;
    UpdateData(TRUE);
    if (nLevel == kLevels || !m_pLevels)
        return;
    const int chosen = m_nSelectedId[nLevel - 1];
    // Every deeper level is refilled from this one choice, not just the next: a pick at level 2 of
    // 4 refills levels 3 and 4 with the level 2 id.
    for (int j = nLevel + 1; j <= m_nLevelCount; ++j)
        m_pLevels->FillCombo(m_cbLevel[j - 1].LevelTarget(), j, chosen);
    UpdateData(FALSE);
}

void CFilterDlg::OnOK()
{
    UpdateData(TRUE);
    // Kept apart from m_nSelectedId, which changes with each selection, so a cancelled dialog
    // leaves the result as it was.
    std::copy(std::begin(m_nSelectedId), std::end(m_nSelectedId), m_nResult);
    CDialog::OnOK();
}

void CFilterDlg::OnCancel()
{
    CDialog::OnCancel();
}
