// The document of a tech 35 report: the tech 10 document with the tech 35
// report object and its own preview.
#pragma once
#include "DornickDocT.h"
#include "KlRepObj35.h"

class CDornickDoc35 : public CDornickDocT<CKlRepObj35> {
public:
    explicit CDornickDoc35(klr::FrameServices& services) : CDornickDocT(services) { }
    const klr::FindVariant& GetFindVariant() const override { return klr::kFindTech35; }
    std::unique_ptr<CReportPreviewView> CreatePreviewView(klr::PrintServices& services) const override;
};
