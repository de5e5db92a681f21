// The tech-20 report view: the filter commands of menu 5 with measure, not
// applying, operation type and the section levels; the wheel is left to
// the scroll view's own handling.
#pragma once
#include "DornickDoc20.h"
#include "ReportScrollView.h"

class CDornickView20 : public CReportScrollView {
public:
    explicit CDornickView20(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent = nullptr);
    const char* GetRuntimeClassName() const override { return "CDornickView20"; }

    CDornickDoc20* GetDocument() const { return dynamic_cast<CDornickDoc20*>(CView::GetDocument()); }

    void ApplyFilter();
    BOOL IsFilterActive() const;

    void OnWithoutObservation();
    void OnWithInfraction();
    void OnWithMeasure();
    void OnWithObservation();
    void OnNotPresented();
    void OnNotApplying();
    void OnDisplayActionFrame();
    void OnFilterSelection();
    void OnFilterOperationType();
    void OnSectionLevel(int k);
    void OnCreateSectionOnLevelChange();

private:
    // An update handler ticking the flag of the document's filter.
    void AddFlagUpdate(UINT nID, int klr::FilterState::*pFlag);
};
