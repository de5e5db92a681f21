/*
 * Holds the rules for flags, level filters and section levels that the report views' filter
 * commands share. The state belongs to the caller, and repaginating after a change is left to the
 * view. Level arrays are passed without a length and must have six elements.
 */
#include "FilterCommands.h"

#include <algorithm>
#include <iterator>

#include <QCursor>
#include <QMenu>

#include "AnsiText.h"
#include "CommandIds.h"
#include "KlRepObj.h"
#include "MessageBox.h"
#include "ReportScrollView.h"
#include "ReportViewServices.h"

namespace klr {

bool Toggle(int& flag)
{
    flag = flag == 1 ? 0 : 1;
    return flag == 1;
}

bool AnyLevelSet(const int* pLevels)
{
    for (int k = 0; k < 6; ++k)
        if (pLevels[k] != 0)
            return true;
    return false;
}

bool ChooseLevelFilter(int* pLevels, const CKlRepObj& report, ReportViewServices& services)
{
    if (AnyLevelSet(pLevels)) {
        std::fill(pLevels, pLevels + 6, 0);
        return true;
    }
    // The dialog fills a local array, so a cancel leaves the caller's levels as they were.
    int result[6] = {};
    if (services.FilterDialog(report, result) != IDOK)
        return false;
    std::copy(std::begin(result), std::end(result), pLevels);
    return true;
}

bool AnyLevelPositive(const int* pLevels)
{
    for (int k = 0; k < 6; ++k)
        if (pLevels[k] > 0)
            return true;
    return false;
}

int NextSectionLevel(int nSectionLevel, int k)
{
    return nSectionLevel == k ? -1 : k;
}

void UpdateSectionLevelItem(CCmdUI* pCmdUI, const CKlRepObj* pReport, bool bFilterActive, int nSectionLevel, int k)
{
    if (pReport) {
        const std::string& name = pReport->Doc().m_strLevelName[static_cast<std::size_t>(k)];
        if (!name.empty() && bFilterActive) {
            pCmdUI->Enable(true);
            pCmdUI->SetText(name);
            pCmdUI->SetCheck(nSectionLevel == k ? 1 : 0);
            return;
        }
    }
    // Reached without a report, with an inactive filter or for a level without a name.
    pCmdUI->Enable(false);
    pCmdUI->SetText("");
}

UINT TrackSectionLevelPopup(CReportScrollView* pView, const CKlRepObj& report, int nSectionLevel)
{
    const auto& names = report.Doc().m_strLevelName;
    // m becomes the last named level, or -1 for an empty menu. Unnamed levels before it keep their
    // place: with levels 0 and 2 named, three items appear, the middle one blank.
    int m = -1;
    for (int k = 0; k < 6; ++k)
        if (!names[static_cast<std::size_t>(k)].empty())
            m = k;
    QMenu menu(pView);
    for (int k = 0; k <= m; ++k) {
        QAction* a = menu.addAction(FromAnsi(names[static_cast<std::size_t>(k)]));
        a->setData(ID_SECTION_LEVEL1 + static_cast<UINT>(k));
        if (k == nSectionLevel) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    QAction* chosen = pView->TrackPopup(&menu, QCursor::pos());
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace klr
