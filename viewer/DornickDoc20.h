// The document of a tech 20 report.
#pragma once
#include "KlRepObj20.h"
#include "ReportDocBase.h"

class CDornickDoc20 : public CReportDocumentT<CKlRepObj20> {
public:
    const klr::FindVariant& GetFindVariant() const override { return klr::kFindTech20; }
    std::unique_ptr<CReportPreviewView> CreatePreviewView() const override;
};
