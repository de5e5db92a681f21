// The services the application hands its report views: the filter and
// operation-type dialogs, find, printing and closing, the menus' own modal
// loop and the desktop's wheel lines.
#pragma once
#include "ReportViewServices.h"

namespace klr {

class DesktopViewServices : public ReportViewServices {
public:
    int FilterDialog(const CKlRepObj& report, int* pResult) override;
    int OperationTypeDialog(const COperationMap& operations, WORD* pCode) override;
    void EditFind(CReportScrollView& view) override;
    void EditFindNext(CReportScrollView& view) override;
    void QuickFind(CReportScrollView& view, const std::string& text) override;
    void FilePrint(CReportScrollView& view) override;
    void PrintTwoPages(CReportScrollView& view) override;
    void FilePrintPreview(CReportScrollView& view) override;
    void FileClose(CReportScrollView& view) override;
    QAction* TrackPopup(QMenu* pMenu, const QPoint& screenPos) override;
    UINT WheelScrollLines() override;
};

} // namespace klr
