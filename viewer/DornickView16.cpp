/*
 * Connects the tech 16 view's commands to the filter state kept in CDornickDoc16. A filter command
 * toggles its flag, clears the flags that cannot stand beside it and calls Refilter, which applies
 * the whole state to the report and updates the document's views. Check marks and page drawing
 * read the same fields, so the view keeps no copy of them. Without a document the commands change
 * nothing.
 */
#include "DornickView16.h"

#include <algorithm>

#include "Commands.h"
#include "FilterCommands.h"
#include "MessageBox.h"
#include "ViewHooks.h"

using klr::Toggle;

CDornickView16::CDornickView16(QWidget* parent) : CReportScrollView(parent, 2, 1100, 1180)
{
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
    AddFlagUpdate(ID_OFFICIAL_REPORT, &CDornickDoc16::m_bOfficialReport);
    AddFlagUpdate(ID_REGULAR_CONTROL, &CDornickDoc16::m_bRegularControl);
    AddFlagUpdate(ID_NON_REGULAR_CONTROL, &CDornickDoc16::m_bNonRegularControl);
    AddFlagUpdate(ID_WITHOUT_OBSERVATION, &CDornickDoc16::m_bWithoutObservation);
    AddFlagUpdate(ID_WITH_INFRACTION, &CDornickDoc16::m_bWithInfraction);
    AddFlagUpdate(ID_WITH_MEASURE, &CDornickDoc16::m_bWithMeasure);
    AddFlagUpdate(ID_WITH_OBSERVATION, &CDornickDoc16::m_bWithObservation);
    AddFlagUpdate(ID_NOT_PRESENTED, &CDornickDoc16::m_bNotPresented);
    AddFlagUpdate(ID_ONE_OBJECT_PER_PAGE, &CDornickDoc16::m_bOneObjectPerPage);
    // Level filters are ids rather than one flag, so this item needs its own update: one chosen
    // level, as in {0, 0, 12, 0, 0, 0}, is enough for the check mark.
    AddUpdate(ID_FILTER_SELECTION, [this](CCmdUI* p) {
        CDornickDoc16* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(klr::AnyLevelPositive(doc->m_nLevelFilter) ? 1 : 0);
    });
}

// Takes a pointer to the document's member, not to a value, and looks the document up at each
// update; the check mark thus follows changes made by other handlers, and the item is disabled
// while there is no document.
void CDornickView16::AddFlagUpdate(UINT nID, int CDornickDoc16::*pFlag)
{
    AddUpdate(nID, [this, pFlag](CCmdUI* p) {
        CDornickDoc16* doc = GetDocument();
        p->Enable(doc != nullptr);
        if (doc)
            p->SetCheck(doc->*pFlag != 0 ? 1 : 0);
    });
}

CKlRepObj* CDornickView16::GetReport() const
{
    CDornickDoc16* doc = GetDocument();
    return doc && doc->m_pReport ? &*doc->m_pReport : nullptr;
}

// Draws with the same filter fields that Refilter gives to ApplyFilter, so the two argument lists
// must stay in step. The hit goes along as run, offset and length; the length is that of
// m_strFind, which outlives ResetFindState, so run -1 is what says there is no hit.
short CDornickView16::DrawReportPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, int nUnitsPerInch)
{
    CDornickDoc16* doc = GetDocument();
    if (!doc || !doc->m_pReport)
        return 0;
    return doc->m_pReport->DrawPage(
        pPage, pDC, yTop, yBottom, TRUE, doc->m_bWithObservation, doc->m_bWithoutObservation, doc->m_bNotPresented,
        doc->m_nFoundRun, static_cast<short>(doc->m_nFoundPos), static_cast<short>(doc->m_strFind.size()),
        doc->m_bWithMeasure, doc->m_bWithInfraction, doc->m_bRegularControl, doc->m_bNonRegularControl,
        doc->m_bOfficialReport, doc->m_nLevelFilter, nUnitsPerInch);
}

// Call after the document's flags are final. The report is filtered before UpdateAllViews, so that
// views refresh from the new selection, and the last hit is dropped because its position belongs
// to the old one.
void CDornickView16::Refilter(bool bResetHeight)
{
    ScrollToPosition(POINT {0, 0});
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (doc->m_pReport)
        doc->m_pReport->ApplyFilter(doc->m_bWithObservation, doc->m_bWithoutObservation, doc->m_bNotPresented,
                                    doc->m_bWithMeasure, doc->m_bWithInfraction, doc->m_bRegularControl,
                                    doc->m_bNonRegularControl, doc->m_bOfficialReport, doc->m_nLevelFilter);
    if (bResetHeight)
        m_nTotalHeightDev = 0;
    doc->ResetFindState();
    doc->UpdateAllViews(nullptr, 0, nullptr);
}

// The control flags are cleared on switching off as well as on; the other five only on switching
// on. From regular control alone, this leaves just m_bOfficialReport set.
void CDornickView16::OnOfficialReport()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    doc->m_bRegularControl = 0;
    doc->m_bNonRegularControl = 0;
    if (Toggle(doc->m_bOfficialReport)) {
        doc->m_bWithMeasure = 0;
        doc->m_bWithInfraction = 0;
        doc->m_bWithObservation = 0;
        doc->m_bNotPresented = 0;
        doc->m_bWithoutObservation = 0;
    }
    Refilter();
}

// Leaves m_bNonRegularControl alone, so both control flags can be set together.
void CDornickView16::OnRegularControl()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bRegularControl))
        doc->m_bOfficialReport = 0;
    Refilter();
}

void CDornickView16::OnNonRegularControl()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bNonRegularControl))
        doc->m_bOfficialReport = 0;
    Refilter();
}

// Excludes the flags for observation, infraction and not presented, whose handlers clear this one
// in return; measure and the control flags may stay set beside it.
void CDornickView16::OnWithoutObservation()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bWithoutObservation)) {
        doc->m_bNotPresented = 0;
        doc->m_bWithObservation = 0;
        doc->m_bOfficialReport = 0;
        doc->m_bWithInfraction = 0;
    }
    Refilter();
}

void CDornickView16::OnWithInfraction()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bWithInfraction)) {
        doc->m_bWithoutObservation = 0;
        doc->m_bOfficialReport = 0;
    }
    Refilter();
}

void CDornickView16::OnWithMeasure()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bWithMeasure))
        doc->m_bOfficialReport = 0;
    Refilter();
}

// Not presented and infraction are left as they are, so they combine with this flag.
void CDornickView16::OnWithObservation()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bWithObservation)) {
        doc->m_bWithoutObservation = 0;
        doc->m_bOfficialReport = 0;
    }
    Refilter();
}

void CDornickView16::OnNotPresented()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (Toggle(doc->m_bNotPresented)) {
        doc->m_bWithoutObservation = 0;
        doc->m_bOfficialReport = 0;
    }
    Refilter();
}

// Refilter reads m_nLevelFilter from the document, so the choice must be stored there once
// ChooseLevelFilter returns true; on false nothing is refiltered and the last hit stays.
void CDornickView16::OnFilterSelection()
{
    CDornickDoc16* doc = GetDocument();
    if (!doc)
        return;
    if (klr::ChooseLevelFilter(doc->m_nLevelFilter, GetReport()))
        Refilter(false);
}

// No Refilter here: this flag is not among the arguments of ApplyFilter, so the selection and the
// last hit stay valid.
void CDornickView16::OnOneObjectPerPage()
{
    if (CDornickDoc16* doc = GetDocument())
        Toggle(doc->m_bOneObjectPerPage);
}
