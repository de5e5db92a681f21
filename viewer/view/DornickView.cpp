/*
 * Turns the view's commands into changes of the document's filter, with one template serving two
 * document types. The constructor ties each command to a handler and an update handler. A command
 * handler edits doc->m_filter and then goes through ApplyFilter, which makes the document filter
 * again and update its views. Since the filter belongs to the document and not to the view, update
 * handlers read their ticks from there, and two views of one document show the same state.
 */
#include "DornickView.h"

#include <algorithm>

#include "CommandIds.h"
#include "DornickView35.h"
#include "FilterCommands.h"
#include "MessageBox.h"

using klr::Toggle;

template <class TDoc>
CDornickViewT<TDoc>::CDornickViewT(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent,
                                   int nToolbarType)
    : CReportScrollView(services, frame, parent, nToolbarType, 750, 630)
{
    // CDornickView35 passes 4, so this is false for it.
    m_bOwnWheel = nToolbarType == 1;
    AddCommand(ID_WITHOUT_OBSERVATION, [this] { OnWithoutObservation(); });
    AddCommand(ID_WITH_OBSERVATION, [this] { OnWithObservation(); });
    AddCommand(ID_NOT_PRESENTED, [this] { OnNotPresented(); });
    AddCommand(ID_DISPLAY_ACTION_FRAME, [this] { OnDisplayActionFrame(); });
    AddCommand(ID_FILTER_SELECTION, [this] { OnFilterSelection(); });
    AddCommand(ID_CREATE_SECTION_ON_LEVEL_CHANGE, [this] { OnCreateSectionOnLevelChange(); });
    AddUpdate(ID_WITHOUT_OBSERVATION, [this](CCmdUI* p) { OnUpdateWithoutObservation(p); });
    AddUpdate(ID_WITH_OBSERVATION, [this](CCmdUI* p) { OnUpdateWithObservation(p); });
    AddUpdate(ID_NOT_PRESENTED, [this](CCmdUI* p) { OnUpdateNotPresented(p); });
    AddUpdate(ID_DISPLAY_ACTION_FRAME, [this](CCmdUI* p) { OnUpdateDisplayActionFrame(p); });
    AddUpdate(ID_FILTER_SELECTION, [this](CCmdUI* p) { OnUpdateFilterSelection(p); });
    AddUpdate(ID_CREATE_SECTION_ON_LEVEL_CHANGE, [this](CCmdUI* p) { OnUpdateCreateSectionOnLevelChange(p); });
    // The six section level IDs must be consecutive, as they are computed from the first. k is
    // captured by value because the lambdas outlive the loop.
    for (int k = 0; k < 6; ++k) {
        AddCommand(ID_SECTION_LEVEL1 + static_cast<UINT>(k), [this, k] { OnSectionLevel(k); });
        AddUpdate(ID_SECTION_LEVEL1 + static_cast<UINT>(k), [this, k](CCmdUI* p) { OnUpdateSectionLevel(p, k); });
    }
}

template <class TDoc>
short CDornickViewT<TDoc>::DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnitsPerInch)
{
    // A fitted window too narrow for it draws at the largest value it holds.
    return CReportScrollView::DrawReportPage(pPage, pDC, yTop, yBottom, klr::UnitsPerInch16(nUnitsPerInch));
}

template <class TDoc>
void CDornickViewT<TDoc>::ApplyFilter()
{
    // Goes back to the top first, since the old scroll position belongs to the report as it was
    // before filtering. This happens even without a document.
    ScrollToPosition(POINT {0, 0});
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->ApplyFilter();
    // Cleared between filtering and updating, so that the update does not meet the height of the
    // previous layout.
    m_nTotalHeightDev = 0;
    doc->UpdateAllViews(nullptr, 0, nullptr);
}

// Having no document counts as inactive, which lets callers such as OnSectionLevel rely on the
// answer alone.
template <class TDoc>
BOOL CDornickViewT<TDoc>::IsFilterActive() const
{
    TDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    return doc->m_filter.IsActive10();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnWithoutObservation()
{
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    // This choice excludes the two others, so both are cleared. When Toggle returns false they are
    // left alone, so all three flags can be off together.
    if (Toggle(doc->m_filter.m_bWithoutObservation)) {
        doc->m_filter.m_bNotPresented = 0;
        doc->m_filter.m_bWithObservation = 0;
    }
    ApplyFilter();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnWithObservation()
{
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    // Only the opposite flag is cleared; m_bNotPresented stays, so these two can be on at the same
    // time.
    if (Toggle(doc->m_filter.m_bWithObservation))
        doc->m_filter.m_bWithoutObservation = 0;
    ApplyFilter();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnNotPresented()
{
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    // Mirrors OnWithObservation: with observation and not presented may be combined, but neither
    // goes with without observation.
    if (Toggle(doc->m_filter.m_bNotPresented))
        doc->m_filter.m_bWithoutObservation = 0;
    ApplyFilter();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnDisplayActionFrame()
{
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    Toggle(doc->m_filter.m_bActionFrame);
    ApplyFilter();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnFilterSelection()
{
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    // The filter is applied whatever the selection brought, so the view returns to the top even if
    // no level changed.
    klr::ChooseLevelFilter(doc->m_filter.m_nLevelFilter, doc->Report(), Services());
    ApplyFilter();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnSectionLevel(int k)
{
    TDoc* doc = GetDocument();
    // Tests the filter itself instead of relying on the menu item being disabled, because a
    // command can also arrive by way of OnCommand.
    if (!doc || !IsFilterActive())
        return;
    // The new level depends on the current one as well as on k; -1 stands for no section level, as
    // the update handlers below show.
    doc->m_filter.m_nSectionLevel = klr::NextSectionLevel(doc->m_filter.m_nSectionLevel, k);
    ApplyFilter();
}

template <class TDoc>
void CDornickViewT<TDoc>::OnCreateSectionOnLevelChange()
{
    TDoc* doc = GetDocument();
    if (!doc)
        return;
    // An ID of 0 means nothing is to be done. Any other goes through OnCommand and so reaches the
    // handler registered for it: ID_SECTION_LEVEL1 + 2 ends in OnSectionLevel(2).
    if (UINT id = klr::TrackSectionLevelPopup(this, doc->Report(), doc->m_filter.m_nSectionLevel))
        OnCommand(id);
}

namespace {

// Without a document the item is disabled and its tick left as it was. Callers test doc before
// reading the filter, so bCheck is simply false in that case.
template <class TDoc>
void Tick(CCmdUI* pCmdUI, TDoc* doc, bool bCheck)
{
    pCmdUI->Enable(doc != nullptr);
    if (doc)
        pCmdUI->SetCheck(bCheck ? 1 : 0);
}

} // namespace

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateWithoutObservation(CCmdUI* pCmdUI)
{
    TDoc* doc = GetDocument();
    Tick(pCmdUI, doc, doc && doc->m_filter.m_bWithoutObservation);
}

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateWithObservation(CCmdUI* pCmdUI)
{
    TDoc* doc = GetDocument();
    Tick(pCmdUI, doc, doc && doc->m_filter.m_bWithObservation);
}

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateNotPresented(CCmdUI* pCmdUI)
{
    TDoc* doc = GetDocument();
    Tick(pCmdUI, doc, doc && doc->m_filter.m_bNotPresented);
}

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateDisplayActionFrame(CCmdUI* pCmdUI)
{
    TDoc* doc = GetDocument();
    Tick(pCmdUI, doc, doc && doc->m_filter.m_bActionFrame);
    // Must follow Tick, which enables the item whenever there is a document; this narrows it to
    // with observation on and not presented off. The tick is not touched, so a disabled item can
    // still show one.
    if (doc)
        pCmdUI->Enable(doc->m_filter.m_bWithObservation != 0 && doc->m_filter.m_bNotPresented == 0);
}

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateFilterSelection(CCmdUI* pCmdUI)
{
    TDoc* doc = GetDocument();
    Tick(pCmdUI, doc, doc && klr::AnyLevelPositive(doc->m_filter.m_nLevelFilter));
}

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateSectionLevel(CCmdUI* pCmdUI, int k)
{
    TDoc* doc = GetDocument();
    // Without a document the level is passed as -1, the same value as for no section level.
    klr::UpdateSectionLevelItem(pCmdUI, GetReport(), IsFilterActive() != 0, doc ? doc->m_filter.m_nSectionLevel : -1,
                                k);
}

template <class TDoc>
void CDornickViewT<TDoc>::OnUpdateCreateSectionOnLevelChange(CCmdUI* pCmdUI)
{
    TDoc* doc = GetDocument();
    Tick(pCmdUI, doc, doc && doc->m_filter.m_nSectionLevel != -1);
    // Replaces the state set by Tick: sections can be chosen only while a filter is active, the
    // same condition that OnSectionLevel checks.
    if (doc)
        pCmdUI->Enable(IsFilterActive() != 0);
}

// The member definitions are in this source file, so other files can link only against the types
// instantiated here. A further document type needs its own line, and must offer the m_filter
// fields, Report and ApplyFilter used above.
template class CDornickViewT<CDornickDoc>;
template class CDornickViewT<CDornickDoc35>;

CDornickView35::CDornickView35(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent)
    : CDornickViewT<CDornickDoc35>(services, frame, parent, 4)
{ }
