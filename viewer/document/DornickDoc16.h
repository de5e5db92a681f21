// The document of a tech 16 report: searches scroll only in a report
// taller than the window, printing goes by the working orientation words,
// one page a sheet with extents in multiples of 15; it also holds whether
// the views show one object per page.
#pragma once
#include "KlRepObj16.h"
#include "ReportDocument.h"

class CDornickDoc16 : public CReportDocumentT<CKlRepObj16> {
public:
    explicit CDornickDoc16(klr::FrameServices& services) : CReportDocumentT(services) { }
    const klr::FindVariant& GetFindVariant() const override { return klr::kFindTech16; }
    int PrintOrientationWord(const CPageInfoObj& page) const override;
    bool RoundsPrintExtents() const override { return true; }
    std::unique_ptr<CReportPreviewView> CreatePreviewView(klr::PrintServices& services) const override;

    int m_bOneObjectPerPage = 0; // shown by the views, not a filter of the report
};
