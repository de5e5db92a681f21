// What a report view asks of the application around it: the filter and
// operation-type dialogs, find, printing and closing, the pop-up menus'
// tracking and the wheel's lines. The code that makes a view hands it the
// services at construction (the document templates the application's,
// tests their fakes); a view never goes without.
#pragma once
#include <string>

#include "WinTypes.h"

class CKlRepObj;
class COperationMap;
class CReportScrollView;
class QAction;
class QMenu;
class QPoint;

namespace klr {

class ReportViewServices {
public:
    virtual ~ReportViewServices() = default;

    // The level filter dialog over report, modal and without a parent;
    // returns IDOK after writing the six chosen level ids to pResult.
    virtual int FilterDialog(const CKlRepObj& report, int* pResult) = 0;
    // The operation-type dialog over the operation map; returns IDOK after
    // writing the chosen code (0 when nothing matched) to pCode.
    virtual int OperationTypeDialog(const COperationMap& operations, WORD* pCode) = 0;

    // Find, Find next, and Enter in the quick-find box, in view.
    virtual void EditFind(CReportScrollView& view) = 0;
    virtual void EditFindNext(CReportScrollView& view) = 0;
    virtual void QuickFind(CReportScrollView& view, const std::string& text) = 0;

    // Print, "Print two pages on one", Print Preview and File Close of
    // view's document.
    virtual void FilePrint(CReportScrollView& view) = 0;
    virtual void PrintTwoPages(CReportScrollView& view) = 0;
    virtual void FilePrintPreview(CReportScrollView& view) = 0;
    virtual void FileClose(CReportScrollView& view) = 0;

    // Tracks a pop-up menu at a screen position and returns the chosen
    // action (nullptr: none).
    virtual QAction* TrackPopup(QMenu* pMenu, const QPoint& screenPos) = 0;
    // Lines per wheel notch (WHEEL_PAGESCROLL: a page a notch).
    virtual UINT WheelScrollLines() = 0;
};

} // namespace klr
