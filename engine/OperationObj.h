// Operation types of a tech-20 report: operation names by 16-bit code.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "WinTypes.h"

class COperationObj {
public:
    // Parses an operation record payload; 0 for a NULL payload or one
    // below 4 bytes (nothing changes), else the length.
    short Parse(const BYTE* payload, WORD length);

    WORD m_nCode = 0;
    std::string m_strName;
};

class COperationMap {
public:
    using Map = std::map<WORD, std::unique_ptr<COperationObj>>;

    COperationMap();
    ~COperationMap();

    // Stores a copy of pOperation under its code, replacing an older one.
    void AddOperation(const COperationObj* pOperation);
    COperationObj* GetOperation(WORD code) const;
    void RemoveAll();

    std::unique_ptr<Map> m_pMap;
};
