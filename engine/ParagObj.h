// A paragraph-layout record (type 7): spacing mode and tab widths.
#pragma once
#include <memory>

#include "WinTypes.h"

class CParagObj {
public:
    // Parses a paragraph record; 0 for a NULL payload or one below 8 bytes
    // (the tab widths are freed either way), else the length.
    short Parse(const BYTE* payload, WORD length);

    short m_nReserved1 = 0; // kept from the record, not used
    short m_nReserved2 = -1; // kept from the record, not used
    short m_nSpacingMode = 1;
    short m_nTabCount = 0;
    std::unique_ptr<short[]> m_pTabs; // m_nTabCount widths; null when none
};
