/*
 * Keeps the viewer's menus, command prompts and keyboard shortcuts as constant tables and answers
 * lookups by id. Small builders put menu entries together, BuildMenus assembles one menu bar per
 * resource id from them, and MenuResource builds that map on first use and hands out references
 * into it. Prompt texts sit in a separate map that CommandPrompt and CommandTip each read one half
 * of. AllCommandIds walks the menus and the shortcuts to list the command ids, so a command added
 * to a listed menu or to the shortcuts shows up there by itself.
 */
#include <algorithm>
#include <map>

#include "Commands.h"

namespace klr {

namespace {

MenuItem Cmd(UINT id, const char* text)
{
    return MenuItem {id, text, {}};
}
MenuItem Sep()
{
    return MenuItem {};
}
// A popup has no command of its own, so its id is 0; the commands are in its nested items.
MenuItem Popup(const char* text, std::vector<MenuItem> items)
{
    return MenuItem {0, text, std::move(items)};
}

MenuItem HelpMenu()
{
    return Popup("&Help",
                 {Cmd(ID_HELP_INDEX, "&Index"), Cmd(ID_HELP_USING, "&Using Help"), Sep(),
                  Cmd(ID_HELP_FRENCH, "&French"), Cmd(ID_HELP_DUTCH, "&Dutch"), Cmd(ID_HELP_ENGLISH, "&English"), Sep(),
                  Cmd(ID_APP_ABOUT, "&About ZKT...")});
}

// Shared by the report menus. The text after a tab is just part of the label: the keys themselves
// are listed in Accelerators(), so a changed shortcut has to be edited in both places. Of the
// recent files, only the first id stands here.
MenuItem ReportFileMenu()
{
    return Popup("&File",
                 {Cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"), Cmd(ID_FILE_CLOSE, "&Close"),
                  Cmd(ID_FILE_SAVE, "&Save copy as...\tCtrl+S"), Sep(), Cmd(ID_FILE_PRINT, "&Print...\tCtrl+P"),
                  Cmd(ID_FILE_PRINT_PREVIEW, "Print Pre&view"), Cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."),
                  Cmd(ID_FILE_PRINT_TWO_PAGES, "Print two pages on one...\tCtrl+T"), Sep(),
                  Cmd(ID_FILE_MRU_FILE1, "Recent File"), Sep(), Cmd(ID_APP_EXIT, "E&xit")});
}

MenuItem EditMenu()
{
    return Popup("&Edit", {Cmd(ID_EDIT_FIND, "&Find...\tShift+F3"), Cmd(ID_EDIT_FIND_NEXT, "Find &next\tF3")});
}

MenuItem WindowMenu()
{
    return Popup(
        "&Window",
        {Cmd(ID_WINDOW_CASCADE, "&Cascade"), Cmd(ID_WINDOW_TILE_HORZ, "&Tile"), Cmd(ID_WINDOW_SPLIT, "&Split")});
}

// Needs six consecutive ids from ID_SECTION_LEVEL1 on: k = 0 gives that id with "Level 1", k = 5
// gives ID_SECTION_LEVEL1 + 5 with "Level 6". Another command numbered inside this range would
// clash with a level.
MenuItem SectionLevelPopup()
{
    std::vector<MenuItem> levels;
    for (UINT k = 0; k < 6; ++k)
        levels.push_back(Cmd(ID_SECTION_LEVEL1 + k, ("Level " + std::to_string(k + 1)).c_str()));
    return Popup("Create section on change", std::move(levels));
}

std::vector<MenuItem> ViewItems(std::vector<MenuItem> filters)
{
    std::vector<MenuItem> items {Cmd(AFX_IDW_TOOLBAR, "&Toolbar"), Cmd(AFX_IDW_STATUS_BAR, "&Status Bar"), Sep()};
    // The filters bring their own closing separator. Without them it is left out too, otherwise
    // two separators would stand next to each other before "Real size".
    if (!filters.empty()) {
        for (MenuItem& f : filters)
            items.push_back(std::move(f));
        items.push_back(Sep());
    }
    items.push_back(Cmd(ID_VIEW_REAL_SIZE, "Real size"));
    return items;
}

// The report menus differ only in the filter entries of their View menu; a change to the other
// parts reaches all four.
std::vector<MenuItem> ReportMenu(std::vector<MenuItem> filters)
{
    return {ReportFileMenu(), EditMenu(), Popup("&View", ViewItems(std::move(filters))), WindowMenu(), HelpMenu()};
}

std::map<UINT, std::vector<MenuItem>> BuildMenus()
{
    std::map<UINT, std::vector<MenuItem>> menus;
    menus[IDR_MAINFRAME] = {
        Popup("&File",
              {Cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"), Cmd(ID_FILE_NEW, "&New"),
               Cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."), Sep(), Cmd(ID_FILE_MRU_FILE1, "Recent File"), Sep(),
               Cmd(ID_APP_EXIT, "E&xit")}),
        Popup("&View", {Cmd(AFX_IDW_TOOLBAR, "&Toolbar"), Cmd(AFX_IDW_STATUS_BAR, "&Status Bar")}),
        HelpMenu(),
    };
    menus[IDR_TECH10] = ReportMenu({
        Cmd(ID_WITHOUT_OBSERVATION, "Object without Observation\tF7"),
        Cmd(ID_WITH_OBSERVATION, "Object with Observation\tF8"),
        Cmd(ID_NOT_PRESENTED, "Object not presented\tF9"),
        Cmd(ID_DISPLAY_ACTION_FRAME, "Action frame\tF4"),
        Cmd(ID_FILTER_SELECTION, "Fi&lter\tF10"),
        SectionLevelPopup(),
    });
    menus[IDR_TECH16] = ReportMenu({
        Cmd(ID_OFFICIAL_REPORT, "Official report\tF7"),
        Cmd(ID_REGULAR_CONTROL, "Regular control"),
        Cmd(ID_NON_REGULAR_CONTROL, "Non regular control"),
        Cmd(ID_WITHOUT_OBSERVATION, "Object without Observation"),
        Cmd(ID_WITH_INFRACTION, "Object with Infraction"),
        Cmd(ID_WITH_MEASURE, "Object with Measure"),
        Cmd(ID_WITH_OBSERVATION, "Object with Observation"),
        Cmd(ID_NOT_PRESENTED, "Object not presented\tF9"),
        Cmd(ID_FILTER_SELECTION, "Fi&lter\tF10"),
    });
    menus[IDR_TECH20] = ReportMenu({
        Cmd(ID_WITHOUT_OBSERVATION, "Object without Observation"),
        Cmd(ID_WITH_INFRACTION, "Object with Infraction"),
        Cmd(ID_WITH_MEASURE, "Object with Measure"),
        Cmd(ID_WITH_OBSERVATION, "Object with Observation"),
        Cmd(ID_NOT_PRESENTED, "Object not Presented"),
        Cmd(ID_NOT_APPLYING, "Object not Applying"),
        Cmd(ID_DISPLAY_ACTION_FRAME, "Action frame"),
        Cmd(ID_FILTER_SELECTION, "Fi&lter\tF10"),
        Cmd(ID_FILTER_OPERATION_TYPE, "Operation"),
        SectionLevelPopup(),
    });
    // No filters: the View menu is Toolbar, Status Bar, one separator and Real size.
    menus[IDR_TECH35] = ReportMenu({});
    // Not a menu bar: the commands are one level down, in the items of a single popup.
    menus[IDR_CONTEXT] = {
        Popup("Context",
              {Cmd(ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
               Cmd(ID_FILE_PRINT_TWO_PAGES, "Print two pages on one...\tCtrl+T"), Cmd(ID_FILE_CLOSE, "&Close")})};
    return menus;
}

// Each text is the prompt, then a line break, then the short tip. An entry without a line break,
// such as the one for ID_FILE_MRU_FILE1, has a prompt but no tip. An id may stand here only once,
// since the map keeps a single entry per key.
const std::map<UINT, const char*>& Prompts()
{
    static const std::map<UINT, const char*> prompts = {
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing report\nOpen"},
        {ID_FILE_CLOSE, "Close the active report\nClose"},
        {ID_FILE_SAVE, "Save a copy of the active report\nSave copy as"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, "Print the active report\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_FILE_PRINT_TWO_PAGES, "Print two pages on one sheet\nPrint two pages on one"},
        {ID_FILE_MRU_FILE1, "Open this report"},
        {ID_EDIT_FIND, "Find the specified text\nFind"},
        {ID_EDIT_FIND_NEXT, "Find the next occurrence of the text\nFind next"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
        {ID_APP_ABOUT, "Display program information and version number\nAbout"},
        {ID_APP_EXIT, "Quit the application\nExit"},
        {ID_HELP_INDEX, "List Help topics\nHelp Index"},
        {ID_HELP_USING, "Display instructions about how to use help\nHelp"},
        {ID_CONTEXT_HELP, "Display help for clicked buttons, menus and windows\nHelp"},
        {ID_HELP, "Display help for current task or command\nHelp"},
        {ID_DEFAULT_HELP, "Display help for current task or command\nHelp"},
        {AFX_IDW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {AFX_IDW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {ID_HELP_FRENCH, "Help in French\nFrench help"},
        {ID_HELP_DUTCH, "Help in Dutch\nDutch help"},
        {ID_HELP_ENGLISH, "Help in English\nEnglish help"},
        {ID_VIEW_REAL_SIZE, "View the report in real size"},
        {ID_QUICK_FIND, "Quick find\nQuick find"},
        {ID_WITH_OBSERVATION, "Object with Observation\nObject with Observation"},
        {ID_WITHOUT_OBSERVATION, "Object without Observation\nObject without Observation"},
        {ID_NOT_PRESENTED, "Object not presented\nObject not presented"},
        {ID_FILTER_SELECTION, "Filter selection\nFilter selection"},
        {ID_OFFICIAL_REPORT, "Official report\nOfficial report"},
        {ID_REGULAR_CONTROL, "Regular control\nRegular control"},
        {ID_NON_REGULAR_CONTROL, "Non regular control\nNon regular control"},
        {ID_WITH_INFRACTION, "Object with infraction\nObject with infraction"},
        {ID_WITH_MEASURE, "Object with measure\nObject with measure"},
        {ID_ONE_OBJECT_PER_PAGE, "One object per page\nOne object per page"},
        {ID_NOT_APPLYING, "Object not Applying\nObject not Applying"},
        {ID_FILTER_OPERATION_TYPE, "Filter from Operation type"},
        {ID_CREATE_SECTION_ON_LEVEL_CHANGE, "Create a new section if level change"},
        {ID_DISPLAY_ACTION_FRAME, "Display Action frame"},
    };
    return prompts;
}

std::string PromptString(UINT nID)
{
    // The 15 ids after the first recent-file id borrow its text: ID_FILE_MRU_FILE1 + 3 is looked
    // up as ID_FILE_MRU_FILE1, while + 16 is looked up as itself.
    if (nID > ID_FILE_MRU_FILE1 && nID < ID_FILE_MRU_FILE1 + 16)
        nID = ID_FILE_MRU_FILE1;
    auto it = Prompts().find(nID);
    // An id without an entry gives an empty string, which the callers turn into an empty prompt
    // and an empty tip.
    return it == Prompts().end() ? std::string() : std::string(it->second);
}

// Appends to ids without clearing it, so that several menus can be gathered in one list. Popups
// are entered recursively at any depth and add no id themselves; entries with id 0 are dropped.
// Repeated ids stay in.
void CollectIds(const std::vector<MenuItem>& items, std::vector<UINT>& ids)
{
    for (const MenuItem& m : items) {
        if (m.IsPopup())
            CollectIds(m.items, ids);
        else if (m.id != 0)
            ids.push_back(m.id);
    }
}

} // namespace

// The reference stays good while the program runs, because both the map and the empty list are
// static and never change after they are built. An unknown resource id gives the empty list.
const std::vector<MenuItem>& MenuResource(UINT nIDResource)
{
    static const std::map<UINT, std::vector<MenuItem>> menus = BuildMenus();
    static const std::vector<MenuItem> none;
    auto it = menus.find(nIDResource);
    return it == menus.end() ? none : it->second;
}

std::string CommandPrompt(UINT nID)
{
    std::string s = PromptString(nID);
    // Without a line break find() returns npos, and substr then takes the whole text: "Open this
    // report" comes back unchanged.
    return s.substr(0, s.find('\n'));
}

// The part after the first line break: "Print the active report\nPrint" gives "Print".
std::string CommandTip(UINT nID)
{
    std::string s = PromptString(nID);
    std::size_t nl = s.find('\n');
    return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}

const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> table = {
        {"Ctrl+O", ID_FILE_OPEN},        {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},       {"Ctrl+T", ID_FILE_PRINT_TWO_PAGES},
        {"F3", ID_EDIT_FIND_NEXT},       {"Shift+F3", ID_EDIT_FIND},
        {"F4", ID_DISPLAY_ACTION_FRAME}, {"F7", ID_WITHOUT_OBSERVATION},
        {"F8", ID_WITH_OBSERVATION},     {"F9", ID_NOT_PRESENTED},
        {"F10", ID_FILTER_SELECTION},    {"F1", ID_HELP},
        {"Shift+F1", ID_CONTEXT_HELP},
    };
    return table;
}

std::vector<UINT> AllCommandIds()
{
    std::vector<UINT> ids;
    // A menu added to BuildMenus must be named here as well, or the commands found only in it are
    // missing from the result.
    for (UINT menu : {IDR_MAINFRAME, IDR_TECH10, IDR_TECH16, IDR_TECH20, IDR_TECH35, IDR_CONTEXT})
        CollectIds(MenuResource(menu), ids);
    // ID_HELP and ID_CONTEXT_HELP are in no menu and get into the list through their shortcuts.
    for (const Accelerator& a : Accelerators())
        ids.push_back(a.id);
    // These have prompts but neither a menu entry nor a shortcut, so they are added by hand.
    for (UINT id : {ID_CREATE_SECTION_ON_LEVEL_CHANGE, ID_ONE_OBJECT_PER_PAGE, ID_QUICK_FIND})
        ids.push_back(id);
    // Starts at 1 because the menus already supply the first recent-file id. A maximum of 4 would
    // add the ids + 1, + 2 and + 3.
    for (int i = 1; i < kMaxRecentFiles; ++i)
        ids.push_back(ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
    // The sort has to come first: unique() removes only neighbouring duplicates, and commands such
    // as ID_APP_EXIT are collected from several menus. The result is in ascending order, each id
    // once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace klr
