// The tech-16 report view: wider pages (fitted at 1100 pixels), Left and
// Right keys, scale-to-fit until the first paint, and the filter commands
// of menu 4, which also forget the last find hit.
#pragma once
#include "DornickDoc16.h"
#include "ReportScrollView.h"

class CDornickView16 : public CReportScrollView {
public:
    explicit CDornickView16(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent = nullptr);
    const char* GetRuntimeClassName() const override { return "CDornickView16"; }

    CDornickDoc16* GetDocument() const { return dynamic_cast<CDornickDoc16*>(CView::GetDocument()); }

    // Back to the top, repaginate, forget the find hit, repaint every view;
    // bResetHeight: the next paint does not keep the reader's place.
    void Refilter(bool bResetHeight = true);

    void OnOfficialReport();
    void OnRegularControl();
    void OnNonRegularControl();
    void OnWithoutObservation();
    void OnWithInfraction();
    void OnWithMeasure();
    void OnWithObservation();
    void OnNotPresented();
    void OnFilterSelection();
    void OnOneObjectPerPage();

private:
    // An update handler ticking the flag of the document's filter.
    void AddFlagUpdate(UINT nID, int klr::FilterState::*pFlag);
};
