// Where the report views hand over to the dialogs, find and printing: each
// is a function set once at start-up by the code that builds it. An unset
// dialog hook ends as Cancel; an unset command hook leaves its command
// without a handler in the views.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "CmdTarget.h"
#include "WinTypes.h"

class CKlRepObj;
class COperationMap;
class CReportScrollView;
class QMenu;
class QAction;
class QPoint;

namespace klr {

struct ReportViewHooks {
    // The level filter dialog over pReport, modal and without a parent;
    // returns IDOK after writing the six chosen level ids to pResult.
    std::function<int(CKlRepObj* pReport, int* pResult)> filterDialog;
    // The operation-type dialog over the operation map; returns IDOK after
    // writing the chosen code (0 when nothing matched) to pCode.
    std::function<int(const COperationMap& operations, WORD* pCode)> operationTypeDialog;
    // Handlers and update handlers of the commands other code gives the
    // views (find, find next, print, print preview, two pages per sheet).
    std::map<UINT, std::function<void(CReportScrollView*)>> commands;
    std::map<UINT, std::function<void(CReportScrollView*, CCmdUI*)>> updates;
    // Enter in the quick-find box with a report view current.
    std::function<void(CReportScrollView*, const std::string&)> quickFind;
    // Tracks a pop-up menu at a screen position and returns the chosen
    // action (nullptr: none). Unset: the menu's own modal loop.
    std::function<QAction*(QMenu* pMenu, const QPoint& screenPos)> trackPopup;
    // Lines per wheel notch; unset: the desktop setting.
    std::function<UINT()> wheelScrollLines;
};

ReportViewHooks& ViewHooks();

} // namespace klr
