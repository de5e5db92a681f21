// A border record (type 8): a line along one side of a rectangle, or the
// whole rectangle, with the object-state flags and level path it belongs to.
#pragma once
#include <memory>

#include "WinTypes.h"

class CDC;

class CBorderObj {
public:
    // Parses a border record; 0 for a NULL payload or one below 19 bytes
    // (the list is freed either way), else the length.
    short Parse(const BYTE* payload, WORD length);
    // Draws the border in solid black: one line along the side, or two
    // lines the width away on either side of it for the double style.
    // xOffset is subtracted from both x values.
    void Draw(CDC* pDC, short xOffset);

    WORD m_nX1 = 0;
    WORD m_nX2 = 0;
    WORD m_nY1 = 0;
    WORD m_nY2 = 0;
    WORD m_nWidth = 0;
    int m_nSide = 6; // 0 top, 1 bottom, 2 left, 3 right, 6 whole rectangle
    int m_nStyle = 0; // 2 double line
    int m_bThick = 0;
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_bActionFrame = 0;
    int m_bWithMeasure = 0;
    int m_bWithInfraction = 0;
    int m_bRegularControl = 0;
    int m_bNonRegularControl = 0;
    int m_bOfficialOrNotApplying = 0;
    int m_bOnExtractFirstPage = 0;
    int m_nLevelValue[6] = {};
    short m_nListCount = 0;
    std::unique_ptr<short[]> m_pList; // kept from the record, not used
};
