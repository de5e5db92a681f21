// A text run (record type 9): one positioned piece of text of a page, with
// its font, object-state flags, level path, tab stops, run id and, for
// tech 20, operation codes and layout code. CTextArray holds deep copies of
// runs gathered during a pass over a page.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Gdi.h"
#include "WinTypes.h"

class CTextObj {
public:
    CTextObj() = default;
    CTextObj(const CTextObj& other);
    CTextObj& operator=(const CTextObj& other);

    // Parses a text-run record; 0 for a NULL payload or one below 23
    // bytes, else the length. The counted parts are read only as far as
    // they lie inside the payload.
    short Read(const BYTE* payload, WORD length);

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

class CTextArray {
public:
    // Appends a deep copy of pRun; nothing for NULL.
    void Add(const CTextObj* pRun);
    void RemoveAll();
    bool IsEmpty() const;
    int GetSize() const;
    CTextObj* GetAt(int index) const;

    std::vector<std::unique_ptr<CTextObj>> m_pArray;
};
