// The document of a tech 10 report.
#pragma once
#include "DornickDocT.h"
#include "KlRepObj.h"

// Takes its search variant from CDornickDocT; only the report type and the preview are set here.
class CDornickDoc : public CDornickDocT<CKlRepObj> {
public:
    explicit CDornickDoc(klr::FrameServices& services) : CDornickDocT(services) { }
    std::unique_ptr<CReportPreviewView> CreatePreviewView(klr::PrintServices& services) const override;
};
