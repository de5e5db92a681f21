// The header record of a report file: page geometry, page count and total
// height (stored and working copies), language, generation code, the file
// offsets of the sections, the title and the names of the six levels.
#pragma once
#include <array>
#include <string>

#include "ReportLayout.h"
#include "WinTypes.h"

class CFile;

class CDocObj {
public:
    CDocObj() = default;

    // Deciphers the first length bytes of record in place under key and
    // fills the fields. length is taken as a signed 16-bit value; a NULL
    // record or a length below 70 is ignored (result 0, nothing changes).
    // Returns the length when the record was used.
    WORD ParseHeader(BYTE* record, WORD length, const BYTE* key);
    // Reads a header record of length bytes at the file's current position
    // and parses it. Lengths below 70 do nothing. Only the bytes actually
    // read are parsed.
    void ReadFromFile(CFile* pFile, short length, const BYTE* key);

    // Fills the fields from a deciphered header record. Every field lies
    // inside the record: strings are cut at its end, fields past it keep
    // their defaults. Returns false (nothing changed) below 70 bytes.
    bool ParseFields(klr::ByteSpan record);

    int m_nTotalHeight = 0;
    int m_nWorkTotalHeight = 0;
    WORD m_nWorkPageCount = 0;
    WORD m_nPageCount = 0;
    short m_nPageWidth = 0;
    short m_nPageHeight = 0;
    short m_nLeftMargin = 0;
    short m_nTopMargin = 0;
    short m_nBottomMargin = 0;
    int m_nBodyStart = 0;
    std::string m_strTitle;
    int m_nLevelsStart = 0;
    int m_nLevelsEnd = 0;
    std::array<std::string, 6> m_strLevelName;
    int m_nHeaderBlockStart = 0;
    int m_nHeaderBlockEnd = 0;
    short m_nLayoutStep = 0;
    int m_nPageEndBlockStart = 0;
    int m_nPageEndBlockEnd = 0;
    short m_nPageEndOffset = 0;
    WORD m_nLanguage = 0;
    WORD m_nGeneration = 1;
    int m_nOperationsStart = 0;
    int m_nOperationsEnd = 0;
    short m_nColumn2Left = 0;
    short m_nColumn3Left = 0;
};
