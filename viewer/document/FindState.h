// What a report document keeps of the last search, and how the generations'
// searches differ.
#pragma once
#include <optional>
#include <string>

#include "ReportRequests.h"

namespace klr {

// The last search of a document: its text, direction and letter case, and
// the hit (where it is in the report, where the view scrolled for it, the
// run and character offset the drawing highlights, and the run's left x,
// from where Find next goes on in reading order).
struct FindState {
    std::string m_strFind; // last text searched; its length is the hit's
    int m_nFindY = 0; // report y of the last hit
    int m_nFindScrollY = 0; // scroll position the view moved to for it
    int m_bFindUp = 0; // 1 up, 0 down
    int m_bMatchCase = 0;
    int m_nFoundRun = -1; // run id of the run holding the hit; -1 none
    int m_nFoundPos = 0; // character offset of the hit in that run
    int m_nFoundX = 0; // left x of that run

    // The hit as the page drawing highlights it.
    FindHit Hit() const { return FindHit {m_nFoundRun, m_nFoundPos, static_cast<int>(m_strFind.size())}; }
    // Where Find next goes on from: the hit, while there is one.
    std::optional<FindResume> Resume() const
    {
        if (m_nFoundRun == -1)
            return std::nullopt;
        return FindResume {m_nFindY, m_nFoundX, m_nFoundRun, m_nFoundPos};
    }
    // Back to no hit; the text, direction and letter case stay.
    void ResetHit()
    {
        m_nFoundRun = -1;
        m_nFindY = 0;
        m_nFindScrollY = 0;
        m_nFoundPos = 0;
        m_nFoundX = 0;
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
