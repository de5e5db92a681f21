// A text run (record type 9): one positioned piece of text of a page, with
// its font, object-state flags, level path, tab stops, run id and, for
// tech 20, operation codes and layout code. CTextArray holds deep copies of
// runs gathered during a pass over a page.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Gdi.h"
#include "WinTypes.h"

class CDC;
class CFntMap;

// The result of a text search that finds nothing.
inline constexpr int FIND_NOT_FOUND = 999;

// The width of one character (Windows-1252) in logical units, accented
// letters measured as their plain letters.
BOOL GetCharWidthFolded(CDC* pDC, UINT nFirst, UINT nLast, int* pWidth);

class CTextObj {
public:
    CTextObj() = default;
    CTextObj(const CTextObj& other);
    CTextObj& operator=(const CTextObj& other);

    // Parses a text-run record; 0 for a NULL payload or one below 23
    // bytes, else the length. The counted parts are read only as far as
    // they lie inside the payload.
    short Read(const BYTE* payload, WORD length);

    // Draws the run with advances that spread it over its rectangle and
    // the find hit (nFoundRun, nFoundPos, nFindLength) in the system
    // highlight colours. The paragraph values have no effect.
    void Draw(CDC* pDC, CFntMap* pFonts, short xOffset, short nSpacingMode, short nTabCount, const short* pTabs,
              BOOL bScreen, BOOL bNoAdvances, int nFoundRun, int nFoundPos, int nFindLength);
    // Fills pAdvances (nLength entries) so that the text fills pRect, or
    // each piece between TABs its tab stop; FALSE when the font's own
    // spacing applies.
    BOOL CalcSpacing(CDC* pDC, const RECT* pRect, std::string strText, short nLength, int* pAdvances, short nTabCount,
                     const short* pTabs);

    WORD m_nFontId = 0xFFFF;
    WORD m_nSecondId = 0xFFFF; // kept from the record, not used
    RECT m_rect;
    std::string m_strText;
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_bBlockStart = 0;
    int m_bActionFrame = 0;
    int m_bWithMeasure = 0;
    int m_bWithInfraction = 0;
    int m_bRegularControl = 0;
    int m_bNonRegularControl = 0;
    int m_bOfficialOrNotApplying = 0;
    int m_bOnExtractFirstPage = 0;
    int m_nLevelValue[6] = {};
    short m_nTabCount = 0;
    std::unique_ptr<short[]> m_pTabs; // null when none
    int m_nRunId = 0;
    short m_nOperationCount = 0;
    std::unique_ptr<short[]> m_pOperations; // null when none
    short m_nLayoutCode = 0;
};

namespace klr {

// Reads a text-run record into run as CTextObj::Read does, for every field
// the repaginations use (rectangle, flags, level values, run id, operation
// codes, layout code), without copying the text and tab stops the layout
// does not need: run's text is left empty and it has no tab stops. Returns
// the length, or 0 for a refused record, as CTextObj::Read.
short ReadRunForLayout(CTextObj& run, const BYTE* payload, WORD length);

// Makes to what ReadRunForLayout leaves in it when it reads the record
// that from was read from with ReadRunForLayout: every field it reads,
// the layout code only where withCode (the record held a layout byte;
// else to keeps its own, as a read does).
inline void CopyRunForLayout(CTextObj& to, const CTextObj& from, bool withCode)
{
    to.m_nFontId = from.m_nFontId;
    to.m_nSecondId = from.m_nSecondId;
    to.m_rect = from.m_rect;
    to.m_strText.clear();
    to.m_bWithObservation = from.m_bWithObservation;
    to.m_bWithoutObservation = from.m_bWithoutObservation;
    to.m_bNotPresented = from.m_bNotPresented;
    to.m_bBlockStart = from.m_bBlockStart;
    to.m_bActionFrame = from.m_bActionFrame;
    to.m_bWithMeasure = from.m_bWithMeasure;
    to.m_bWithInfraction = from.m_bWithInfraction;
    to.m_bRegularControl = from.m_bRegularControl;
    to.m_bNonRegularControl = from.m_bNonRegularControl;
    to.m_bOfficialOrNotApplying = from.m_bOfficialOrNotApplying;
    to.m_bOnExtractFirstPage = from.m_bOnExtractFirstPage;
    // (Value by value, not in a loop that the compiler makes a call of.)
    to.m_nLevelValue[0] = from.m_nLevelValue[0];
    to.m_nLevelValue[1] = from.m_nLevelValue[1];
    to.m_nLevelValue[2] = from.m_nLevelValue[2];
    to.m_nLevelValue[3] = from.m_nLevelValue[3];
    to.m_nLevelValue[4] = from.m_nLevelValue[4];
    to.m_nLevelValue[5] = from.m_nLevelValue[5];
    to.m_pTabs.reset();
    to.m_nTabCount = 0;
    to.m_nRunId = from.m_nRunId;
    const int count = from.m_pOperations ? from.m_nOperationCount : 0;
    if (count <= 0) {
        to.m_pOperations.reset();
        to.m_nOperationCount = 0;
    } else {
        // (The storage is kept when the count stays, as a read keeps it.)
        if (!to.m_pOperations || to.m_nOperationCount != count)
            to.m_pOperations = std::make_unique<short[]>(static_cast<std::size_t>(count));
        std::copy(from.m_pOperations.get(), from.m_pOperations.get() + count, to.m_pOperations.get());
        to.m_nOperationCount = static_cast<short>(count);
    }
    if (withCode)
        to.m_nLayoutCode = from.m_nLayoutCode;
}

} // namespace klr

class CTextArray {
public:
    // Appends a deep copy of pRun; nothing for NULL.
    void Add(const CTextObj* pRun);
    void RemoveAll();
    // Draws every run in order with the arguments of CTextObj::Draw, then
    // deletes them all.
    void DrawAll(CDC* pDC, CFntMap* pFonts, short xOffset, short nSpacingMode, short nTabCount, const short* pTabs,
                 BOOL bScreen, BOOL bNoAdvances, int nFoundRun, int nFoundPos, int nFindLength);
    // Searches the runs for strFind (already upper-cased by the caller when
    // the case is ignored): down, the first hit in a run below yStart
    // (y < yStart); up, the last hit above it, the one nearest to yStart.
    // Returns the hit's y or FIND_NOT_FOUND; deletes every run.
    int Find(const std::string& strFind, int yStart, int yPageTop, int* pFoundRun, int* pFoundPos, BOOL bMatchCase,
             BOOL bFindUp, BOOL* pDone);
    bool IsEmpty() const;
    int GetSize() const;
    CTextObj* GetAt(int index) const;

    std::vector<std::unique_ptr<CTextObj>> m_pArray;
};
