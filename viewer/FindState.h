// What a report document keeps of the last search, and how the generations'
// searches differ.
#pragma once
#include <string>

#include "ReportRequests.h"

namespace klr {

// The last search of a document: its text, direction and letter case, and
// the hit (where it is in the report, where the view scrolled for it, and
// the run and character offset the drawing highlights).
struct FindState {
    std::string m_strFind; // last text searched; its length is the hit's
    int m_nFindY = 0; // report y of the last hit
    int m_nFindScrollY = 0; // scroll position the view moved to for it
    int m_bFindUp = 0; // 1 up, 0 down
    int m_bMatchCase = 0;
    int m_nFoundRun = -1; // run id of the run holding the hit; -1 none
    int m_nFoundPos = 0; // character offset of the hit in that run

    // The hit as the page drawing highlights it.
    FindHit Hit() const { return FindHit {m_nFoundRun, m_nFoundPos, static_cast<int>(m_strFind.size())}; }
    // Back to no hit; the text, direction and letter case stay.
    void ResetHit()
    {
        m_nFoundRun = -1;
        m_nFindY = 0;
        m_nFindScrollY = 0;
        m_nFoundPos = 0;
    }
};

// How the generations' searches in a view differ.
struct FindVariant {
    bool bScrollOnlyWhenTaller; // scroll to a hit only when the report is taller than the window
    const char* pszNotFound; // the miss's message
    bool bTrueClientHeight = false; // the window's height, scroll bars included, is the client height
};
inline constexpr FindVariant kFindTech10 {false, "Text not found\n"};
inline constexpr FindVariant kFindTech16 {true, "Text not found", true};
inline constexpr FindVariant kFindTech20 {false, "Text not found\n"};
inline constexpr FindVariant kFindTech35 = kFindTech10;

} // namespace klr
