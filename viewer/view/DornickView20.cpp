/*
 * Carries out the tech-20 filter commands on the filter state kept in the document. Most handlers
 * change that state and then call ApplyFilter, which goes back to the top, repaginates and
 * repaints the views. The section-level pop-up instead sends its chosen id through OnCommand, so
 * that it ends in the same OnSectionLevel as the menu item. IsFilterActive decides whether the
 * section levels and the action frame are offered, while the update handlers read the state back
 * for the ticks.
 */
#include "DornickView20.h"

#include <algorithm>

#include "CommandIds.h"
#include "FilterCommands.h"
#include "MessageBox.h"
#include "ReportViewServices.h"

using klr::Toggle;

// Hands the base toolbar type 3, a fit width of 750 and a first total width of 630.
CDornickView20::CDornickView20(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent)
    : CReportScrollView(services, frame, parent, 3, 750, 630)
{
    // wheelEvent then calls DoFrameworkWheel directly, and a wheel step is painted with the next
    // queued update instead of at once.
    m_bOwnWheel = false;
    AddCommand(ID_WITHOUT_OBSERVATION, [this] { OnWithoutObservation(); });
    AddCommand(ID_WITH_INFRACTION, [this] { OnWithInfraction(); });
    AddCommand(ID_WITH_MEASURE, [this] { OnWithMeasure(); });
    AddCommand(ID_WITH_OBSERVATION, [this] { OnWithObservation(); });
    AddCommand(ID_NOT_PRESENTED, [this] { OnNotPresented(); });
    AddCommand(ID_NOT_APPLYING, [this] { OnNotApplying(); });
    AddCommand(ID_DISPLAY_ACTION_FRAME, [this] { OnDisplayActionFrame(); });
    AddCommand(ID_FILTER_SELECTION, [this] { OnFilterSelection(); });
    AddCommand(ID_FILTER_OPERATION_TYPE, [this] { OnFilterOperationType(); });
    AddCommand(ID_CREATE_SECTION_ON_LEVEL_CHANGE, [this] { OnCreateSectionOnLevelChange(); });
    AddFlagUpdate(ID_WITHOUT_OBSERVATION, &klr::FilterState::m_bWithoutObservation);
    AddFlagUpdate(ID_WITH_INFRACTION, &klr::FilterState::m_bWithInfraction);
    AddFlagUpdate(ID_WITH_MEASURE, &klr::FilterState::m_bWithMeasure);
    AddFlagUpdate(ID_WITH_OBSERVATION, &klr::FilterState::m_bWithObservation);
    AddFlagUpdate(ID_NOT_PRESENTED, &klr::FilterState::m_bNotPresented);
    AddFlagUpdate(ID_NOT_APPLYING, &klr::FilterState::m_bNotApplying);
    AddUpdate(ID_DISPLAY_ACTION_FRAME, [this](CCmdUI* p) {
        CDornickDoc20* doc = GetDocument();
        // The item depends on an active filter, but its tick still shows the stored flag while it
        // is disabled.
        p->Enable(doc != nullptr && IsFilterActive());
        if (doc)
            p->SetCheck(doc->m_filter.m_bActionFrame != 0 ? 1 : 0);
    });
    AddUpdate(ID_FILTER_SELECTION, [this](CCmdUI* p) {
        CDornickDoc20* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(klr::AnyLevelPositive(doc->m_filter.m_nLevelFilter) ? 1 : 0);
    });
    AddUpdate(ID_FILTER_OPERATION_TYPE, [this](CCmdUI* p) {
        CDornickDoc20* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(doc->m_filter.m_nOperationType != 0 ? 1 : 0);
    });
    AddUpdate(ID_CREATE_SECTION_ON_LEVEL_CHANGE, [this](CCmdUI* p) {
        CDornickDoc20* doc = GetDocument();
        p->Enable(doc != nullptr && IsFilterActive());
        // Level 0 is a real choice, so "no section level" is -1 and the test may not be against 0.
        if (doc)
            p->SetCheck(doc->m_filter.m_nSectionLevel != -1 ? 1 : 0);
    });
    // The six ids must follow one another from ID_SECTION_LEVEL1, as TrackSectionLevelPopup builds
    // its ids by the same sum. k is captured by value, so each handler keeps its own level.
    for (int k = 0; k < 6; ++k) {
        AddCommand(ID_SECTION_LEVEL1 + static_cast<UINT>(k), [this, k] { OnSectionLevel(k); });
        AddUpdate(ID_SECTION_LEVEL1 + static_cast<UINT>(k), [this, k](CCmdUI* p) {
            CDornickDoc20* doc = GetDocument();
            klr::UpdateSectionLevelItem(p, GetReport(), IsFilterActive() != 0, doc ? doc->m_filter.m_nSectionLevel : -1,
                                        k);
        });
    }
}

void CDornickView20::AddFlagUpdate(UINT nID, int klr::FilterState::*pFlag)
{
    AddUpdate(nID, [this, pFlag](CCmdUI* p) {
        CDornickDoc20* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(doc->m_filter.*pFlag != 0 ? 1 : 0);
    });
}

// The order matters: the document repaginates before the views are told to repaint, and the former
// height is cleared so that OnDraw does not rescale the position.
void CDornickView20::ApplyFilter()
{
    ScrollToPosition(POINT {0, 0});
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    doc->ApplyFilter();
    m_nTotalHeightDev = 0;
    doc->UpdateAllViews(nullptr, 0, nullptr);
}

BOOL CDornickView20::IsFilterActive() const
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return FALSE;
    return doc->m_filter.IsActive20();
}

void CDornickView20::OnWithoutObservation()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    // Switching this on clears the five flags that contradict it; each of their commands clears
    // this one in return when it switches its own flag on.
    if (Toggle(doc->m_filter.m_bWithoutObservation)) {
        doc->m_filter.m_bNotPresented = 0;
        doc->m_filter.m_bWithObservation = 0;
        doc->m_filter.m_bWithMeasure = 0;
        doc->m_filter.m_bNotApplying = 0;
        doc->m_filter.m_bWithInfraction = 0;
    }
    ApplyFilter();
}

void CDornickView20::OnWithInfraction()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bWithInfraction))
        doc->m_filter.m_bWithoutObservation = 0;
    ApplyFilter();
}

void CDornickView20::OnWithMeasure()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    // This flag goes off whichever way the measure flag turns. The flip on the next line also
    // differs from Toggle: any value other than 0 becomes 0, so 2 gives 0 where Toggle would give
    // 1.
    doc->m_filter.m_bWithoutObservation = 0;
    doc->m_filter.m_bWithMeasure = doc->m_filter.m_bWithMeasure == 0 ? 1 : 0;
    ApplyFilter();
}

void CDornickView20::OnWithObservation()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bWithObservation))
        doc->m_filter.m_bWithoutObservation = 0;
    ApplyFilter();
}

void CDornickView20::OnNotPresented()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bNotPresented))
        doc->m_filter.m_bWithoutObservation = 0;
    ApplyFilter();
}

void CDornickView20::OnNotApplying()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    // Works as in OnWithMeasure: the opposite flag is cleared on both turns.
    doc->m_filter.m_bWithoutObservation = 0;
    doc->m_filter.m_bNotApplying = doc->m_filter.m_bNotApplying == 0 ? 1 : 0;
    ApplyFilter();
}

void CDornickView20::OnDisplayActionFrame()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    Toggle(doc->m_filter.m_bActionFrame);
    ApplyFilter();
}

void CDornickView20::OnFilterSelection()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    // ApplyFilter follows even after a cancelled dialog; the level values are then unchanged, but
    // the view still goes back to the top.
    klr::ChooseLevelFilter(doc->m_filter.m_nLevelFilter, doc->Report(), Services());
    ApplyFilter();
}

void CDornickView20::OnFilterOperationType()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    // The command works as a switch: a set operation type is cleared without asking, and the
    // dialog comes up only when there is none.
    if (doc->m_filter.m_nOperationType != 0) {
        doc->m_filter.m_nOperationType = 0;
    } else {
        WORD code = 0;
        // On a cancel the type stays 0. A code above 32767 turns negative in the cast, such as
        // 40000 into -25536, and still counts as set because the tests compare with 0.
        if (Services().OperationTypeDialog(doc->m_pReport->Operations(), &code) == IDOK)
            doc->m_filter.m_nOperationType = static_cast<short>(code);
    }
    ApplyFilter();
}

void CDornickView20::OnSectionLevel(int k)
{
    CDornickDoc20* doc = GetDocument();
    // The filter is tested here as well as in the menu update, because the pop-up's id also
    // arrives here.
    if (!doc || !IsFilterActive())
        return;
    // Choosing the current level switches sections off: with level 2 set, k = 2 gives -1 and k = 4
    // gives 4.
    doc->m_filter.m_nSectionLevel = klr::NextSectionLevel(doc->m_filter.m_nSectionLevel, k);
    ApplyFilter();
}

void CDornickView20::OnCreateSectionOnLevelChange()
{
    CDornickDoc20* doc = GetDocument();
    if (!doc)
        return;
    // An id of 0 means that nothing was chosen. Any other id runs the command the constructor
    // registered for that level, which also applies the filter.
    if (UINT id = klr::TrackSectionLevelPopup(this, doc->Report(), doc->m_filter.m_nSectionLevel))
        OnCommand(id);
}
