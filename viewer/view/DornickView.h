// The tech-10 report view, and the frame it shares with the tech-35 view:
// paint through the base page draw, the filter commands of menu 3 and the
// function keys F4, F7, F8, F9 and F10.
#pragma once
#include "DornickDoc.h"
#include "DornickDoc35.h"
#include "ReportScrollView.h"

template <class TDoc>
class CDornickViewT : public CReportScrollView {
public:
    CDornickViewT(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent, int nToolbarType);

    TDoc* GetDocument() const { return dynamic_cast<TDoc*>(CView::GetDocument()); }
    // The tech-10 page draw takes the units per inch as a 16-bit value.
    short DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnitsPerInch) override;

    // Refilter: back to the top, repaginate, repaint every view.
    void ApplyFilter();
    BOOL IsFilterActive() const;

    void OnWithoutObservation();
    void OnWithObservation();
    void OnNotPresented();
    void OnDisplayActionFrame();
    void OnFilterSelection();
    void OnSectionLevel(int k);
    void OnCreateSectionOnLevelChange();

    void OnUpdateWithoutObservation(CCmdUI* pCmdUI);
    void OnUpdateWithObservation(CCmdUI* pCmdUI);
    void OnUpdateNotPresented(CCmdUI* pCmdUI);
    void OnUpdateDisplayActionFrame(CCmdUI* pCmdUI);
    void OnUpdateFilterSelection(CCmdUI* pCmdUI);
    void OnUpdateSectionLevel(CCmdUI* pCmdUI, int k);
    void OnUpdateCreateSectionOnLevelChange(CCmdUI* pCmdUI);
};

class CDornickView : public CDornickViewT<CDornickDoc> {
public:
    explicit CDornickView(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent = nullptr)
        : CDornickViewT<CDornickDoc>(services, frame, parent, 1)
    { }
    const char* GetRuntimeClassName() const override { return "CDornickView"; }
};
