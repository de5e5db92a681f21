// The document of a tech 10 or tech 35 report (the two generations search
// alike and print by the stored orientation words).
#pragma once
#include "ReportDocument.h"

template <class TReport>
class CDornickDocT : public CReportDocumentT<TReport> {
public:
    explicit CDornickDocT(klr::FrameServices& services) : CReportDocumentT<TReport>(services) { }
    const klr::FindVariant& GetFindVariant() const override { return klr::kFindTech10; }
};
