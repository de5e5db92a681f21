// Command ids of the viewer and the table from which its menus,
// accelerators, tool-bar tips and status-bar prompts are made.
#pragma once
#include <string>
#include <vector>

#include "FrameworkIds.h"
#include "WinTypes.h"

// The viewer's own commands; the framework's are in FrameworkIds.h.
enum : UINT {
    ID_WITH_OBSERVATION = 32771,
    ID_WITHOUT_OBSERVATION = 32772,
    ID_NOT_PRESENTED = 32773,
    ID_EDIT_FIND_NEXT = 32775,
    ID_FILTER_SELECTION = 32777,
    ID_FILE_PRINT_TWO_PAGES = 32778,
    ID_HELP_FRENCH = 32779,
    ID_HELP_DUTCH = 32780,
    ID_VIEW_REAL_SIZE = 32781,
    ID_OFFICIAL_REPORT = 32782,
    ID_REGULAR_CONTROL = 32783,
    ID_NON_REGULAR_CONTROL = 32784,
    ID_WITH_INFRACTION = 32785,
    ID_WITH_MEASURE = 32786,
    ID_ONE_OBJECT_PER_PAGE = 32788,
    ID_SECTION_LEVEL1 = 32790, // to ID_SECTION_LEVEL6 = 32795
    ID_NOT_APPLYING = 32796,
    ID_FILTER_OPERATION_TYPE = 32797,
    ID_CREATE_SECTION_ON_LEVEL_CHANGE = 32798,
    ID_DISPLAY_ACTION_FRAME = 32799,
    ID_HELP_ENGLISH = 32800,
    ID_INDICATOR_CLOCK = 9998,
    ID_QUICK_FIND = 9999,
};

inline constexpr int kMaxRecentFiles = 8;

// Resource ids of the menus: 2 main frame, 3 to 6 the four report
// generations, 105 the report view's context menu.
enum : UINT { IDR_MAINFRAME = 2, IDR_TECH10 = 3, IDR_TECH16 = 4, IDR_TECH20 = 5, IDR_TECH35 = 6, IDR_CONTEXT = 105 };

namespace klr {

// One menu item: a command (id and text), a separator (id 0, no text and no
// items), a pop-up (text and items) or the place of the recent-file list
// (id ID_FILE_MRU_FILE1).
struct MenuItem {
    UINT id = 0;
    std::string text;
    std::vector<MenuItem> items;
    bool IsPopup() const { return !items.empty(); }
    bool IsSeparator() const { return id == 0 && items.empty() && text.empty(); }
};

// Top-level pop-ups of menu resource nIDResource; empty for an unknown id.
const std::vector<MenuItem>& MenuResource(UINT nIDResource);

// Status-bar prompt of a command: the text before "\n", and its tool tip:
// the text after it (empty when there is none).
std::string CommandPrompt(UINT nID);
std::string CommandTip(UINT nID);

// The accelerator table of the frame windows: key texts in the notation of
// QKeySequence ("Ctrl+O", "Shift+F3") and the commands they send.
struct Accelerator {
    const char* key;
    UINT id;
};
const std::vector<Accelerator>& Accelerators();

// Every command id the menus, accelerators and tool bar use.
std::vector<UINT> AllCommandIds();

} // namespace klr
