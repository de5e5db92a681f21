/*
 * Carries out on the desktop what report views ask for: it runs the two modal dialogs itself and
 * forwards the other requests to free functions or to Qt. It keeps no state between calls, and the
 * dialogs hand back a result only on IDOK.
 */
#include "DesktopViewServices.h"

#include <QApplication>
#include <QMenu>

#include "ReportViewFind.h"
#include "FilterDlg.h"
#include "MessageBox.h"
#include "OperTypeDlg.h"
#include "ViewPrinting.h"

namespace klr {

int DesktopViewServices::FilterDialog(const CKlRepObj& report, int* pResult)
{
    auto* dlg = new CFilterDlg(nullptr);
    dlg->SetReport(&report);
    const int r = dlg->DoModal();
    // On any other answer pResult is left untouched; the result must be fetched before the dialog
    // is deleted.
    if (r == IDOK)
        dlg->GetResult(pResult);
    delete dlg;
    return r;
}

int DesktopViewServices::OperationTypeDialog(const COperationMap& operations, WORD* pCode)
{
    auto* dlg = new COperTypeDlg(nullptr);
    dlg->SetOperationMap(&operations);
    const int r = dlg->DoModal();
    // A null pCode is allowed: the dialog still runs and only its return value is reported.
    if (r == IDOK && pCode)
        *pCode = dlg->GetSelectedCode();
    delete dlg;
    return r;
}

void DesktopViewServices::EditFind(CReportScrollView& view)
{
    EditFindInView(view);
}

void DesktopViewServices::EditFindNext(CReportScrollView& view)
{
    EditFindNextInView(view);
}

void DesktopViewServices::QuickFind(CReportScrollView& view, const std::string& text)
{
    QuickFindInView(view, text);
}

void DesktopViewServices::FilePrint(CReportScrollView& view)
{
    // The klr:: prefix is needed: a plain FilePrint would find this method first and call itself
    // without end.
    klr::FilePrint(view);
}

void DesktopViewServices::PrintTwoPages(CReportScrollView& view)
{
    klr::PrintTwoPages(view);
}

void DesktopViewServices::FilePrintPreview(CReportScrollView& view)
{
    klr::FilePrintPreview(view);
}

void DesktopViewServices::FileClose(CReportScrollView& view)
{
    CloseWithPreview(view);
}

QAction* DesktopViewServices::TrackPopup(QMenu* pMenu, const QPoint& screenPos)
{
    // Blocks until the menu closes, and returns null when it is dismissed without a choice.
    return pMenu->exec(screenPos);
}

UINT DesktopViewServices::WheelScrollLines()
{
    return static_cast<UINT>(QApplication::wheelScrollLines());
}

} // namespace klr
