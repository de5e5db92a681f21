// The table from which the viewer's menus, accelerators, tool-bar tips and
// status-bar prompts are made, and the ids of its menu resources (the
// command ids are in CommandIds.h).
#pragma once
#include <string>
#include <vector>

#include "CommandIds.h"
#include "WinTypes.h"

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
