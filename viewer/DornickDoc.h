// The document of a tech 10 report.
#pragma once
#include "DornickDocT.h"
#include "KlRepObj.h"

class CDornickDoc : public CDornickDocT<CKlRepObj> {
public:
    std::unique_ptr<CReportPreviewView> CreatePreviewView() const override;
};
