// The document of a tech 20 report.
#pragma once
#include "KlRepObj20.h"
#include "ReportDocument.h"

class CDornickDoc20 : public CReportDocumentT<CKlRepObj20> {
public:
    explicit CDornickDoc20(klr::FrameServices& services) : CReportDocumentT(services) { }
    // With this variant a hit is scrolled to whatever the report's height, and the miss message
    // ends in a newline.
    const klr::FindVariant& GetFindVariant() const override { return klr::kFindTech20; }
    std::unique_ptr<CReportPreviewView> CreatePreviewView(klr::PrintServices& services) const override;
};
