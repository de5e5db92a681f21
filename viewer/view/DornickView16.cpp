/*
 * Turns the tech-16 filter commands into changes of the filter flags that the document holds, so
 * that views on one document share them. A handler fetches the document, flips its own flag with
 * Toggle, clears the flags that may not stand beside it and ends in Refilter, which repaginates
 * and tells the views. The update handlers set up in the constructor read the same flags back to
 * tick the menu items. Without a document the commands do nothing and the items are disabled.
 */
#include "DornickView16.h"

#include <algorithm>

#include "CommandIds.h"
#include "FilterCommands.h"
#include "MessageBox.h"

using klr::Toggle;

// Hands the base toolbar type 2, a fit width of 1100 and a first total width of 1180. Type 2 is
// also the value that makes OnInitialUpdate enter scale-to-fit mode.
CDornickView16::CDornickView16(klr::ReportViewServices& services, klr::FrameServices& frame, QWidget* parent)
    : CReportScrollView(services, frame, parent, 2, 1100, 1180)
{
    // Without this flag OnKeyDown leaves the position alone on Left and Right.
    m_bHorizontalKeys = true;
    m_bDeferUpdatePaint = true;
    AddCommand(ID_OFFICIAL_REPORT, [this] { OnOfficialReport(); });
    AddCommand(ID_REGULAR_CONTROL, [this] { OnRegularControl(); });
    AddCommand(ID_NON_REGULAR_CONTROL, [this] { OnNonRegularControl(); });
    AddCommand(ID_WITHOUT_OBSERVATION, [this] { OnWithoutObservation(); });
    AddCommand(ID_WITH_INFRACTION, [this] { OnWithInfraction(); });
    AddCommand(ID_WITH_MEASURE, [this] { OnWithMeasure(); });
    AddCommand(ID_WITH_OBSERVATION, [this] { OnWithObservation(); });
    AddCommand(ID_NOT_PRESENTED, [this] { OnNotPresented(); });
    AddCommand(ID_FILTER_SELECTION, [this] { OnFilterSelection(); });
    AddCommand(ID_ONE_OBJECT_PER_PAGE, [this] { OnOneObjectPerPage(); });
    AddFlagUpdate(ID_OFFICIAL_REPORT, &klr::FilterState::m_bOfficialReport);
    AddFlagUpdate(ID_REGULAR_CONTROL, &klr::FilterState::m_bRegularControl);
    AddFlagUpdate(ID_NON_REGULAR_CONTROL, &klr::FilterState::m_bNonRegularControl);
    AddFlagUpdate(ID_WITHOUT_OBSERVATION, &klr::FilterState::m_bWithoutObservation);
    AddFlagUpdate(ID_WITH_INFRACTION, &klr::FilterState::m_bWithInfraction);
    AddFlagUpdate(ID_WITH_MEASURE, &klr::FilterState::m_bWithMeasure);
    AddFlagUpdate(ID_WITH_OBSERVATION, &klr::FilterState::m_bWithObservation);
    AddFlagUpdate(ID_NOT_PRESENTED, &klr::FilterState::m_bNotPresented);
    AddUpdate(ID_ONE_OBJECT_PER_PAGE, [this](CCmdUI* p) {
        CDornickDoc16* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(doc->m_bOneObjectPerPage != 0 ? 1 : 0);
    });
    AddUpdate(ID_FILTER_SELECTION, [this](CCmdUI* p) {
        CDornickDoc16* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(klr::AnyLevelPositive(doc->m_filter.m_nLevelFilter) ? 1 : 0);
    });
}

// The member pointer is captured and applied to whatever document the view has when the menu is
// updated, so one handler body serves all the plain flags.
void CDornickView16::AddFlagUpdate(UINT nID, int klr::FilterState::*pFlag)
{
    AddUpdate(nID, [this, pFlag](CCmdUI* p) {
        CDornickDoc16* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(doc->m_filter.*pFlag != 0 ? 1 : 0);
    });
}

void CDornickView16::Refilter(bool bResetHeight)
{
    ScrollToPosition(POINT {0, 0});
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    doc->ApplyFilter();
    // With 0 here the next OnDraw sees no former height and skips carrying the scroll position
    // over to a new scale.
    if (bResetHeight)
        m_nTotalHeightDev = 0;
    doc->m_find.ResetHit();
    // Hint 0 makes OnUpdate scroll each view to the top; hint 2 would keep its position.
    doc->UpdateAllViews(nullptr, 0, nullptr);
}

void CDornickView16::OnOfficialReport()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    // The two control flags go off whichever way the official report is switched, the other five
    // only when it comes on. With the official report at 0 and regular control and measure at 1,
    // the command leaves just the official report set.
    doc->m_filter.m_bRegularControl = 0;
    doc->m_filter.m_bNonRegularControl = 0;
    if (Toggle(doc->m_filter.m_bOfficialReport)) {
        doc->m_filter.m_bWithMeasure = 0;
        doc->m_filter.m_bWithInfraction = 0;
        doc->m_filter.m_bWithObservation = 0;
        doc->m_filter.m_bNotPresented = 0;
        doc->m_filter.m_bWithoutObservation = 0;
    }
    Refilter();
}

void CDornickView16::OnRegularControl()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    // Regular and non-regular control do not clear each other, so both can be on together.
    if (Toggle(doc->m_filter.m_bRegularControl))
        doc->m_filter.m_bOfficialReport = 0;
    Refilter();
}

void CDornickView16::OnNonRegularControl()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bNonRegularControl))
        doc->m_filter.m_bOfficialReport = 0;
    Refilter();
}

void CDornickView16::OnWithoutObservation()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    // The measure flag is left as it is: it may stand beside this one.
    if (Toggle(doc->m_filter.m_bWithoutObservation)) {
        doc->m_filter.m_bNotPresented = 0;
        doc->m_filter.m_bWithObservation = 0;
        doc->m_filter.m_bOfficialReport = 0;
        doc->m_filter.m_bWithInfraction = 0;
    }
    Refilter();
}

void CDornickView16::OnWithInfraction()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bWithInfraction)) {
        doc->m_filter.m_bWithoutObservation = 0;
        doc->m_filter.m_bOfficialReport = 0;
    }
    Refilter();
}

void CDornickView16::OnWithMeasure()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bWithMeasure))
        doc->m_filter.m_bOfficialReport = 0;
    Refilter();
}

void CDornickView16::OnWithObservation()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bWithObservation)) {
        doc->m_filter.m_bWithoutObservation = 0;
        doc->m_filter.m_bOfficialReport = 0;
    }
    Refilter();
}

void CDornickView16::OnNotPresented()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_filter.m_bNotPresented)) {
        doc->m_filter.m_bWithoutObservation = 0;
        doc->m_filter.m_bOfficialReport = 0;
    }
    Refilter();
}

void CDornickView16::OnFilterSelection()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    // A cancelled dialog returns false and leaves the pages and the scroll position untouched.
    if (klr::ChooseLevelFilter(doc->m_filter.m_nLevelFilter, doc->Report(), Services()))
        Refilter(false);
}

void CDornickView16::OnOneObjectPerPage()
{
    // Only the flag changes here; no repagination or repaint follows.
    if (CDornickDoc16* doc = GetDocument())
        Toggle(doc->m_bOneObjectPerPage);
}
