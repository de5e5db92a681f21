// The report object of tech 20: the common report plus its operation types.
#pragma once
#include "KlRepObj.h"
#include "OperationObj.h"

class CKlRepObj20 : public CKlRepObj {
public:
    // The common load, then the operations section.
    void Load(const std::string& path);
    // Fills m_operations from the operations section.
    void LoadOperations();

    COperationMap m_operations;
};
