/*
 * Fills the table behind ViewHooks() with the dialogs and the find commands. A find hook goes
 * through WithReportView, which casts the view to its own class and hands the callback the
 * document and a search bound to both. That search runs through the Find function of the
 * generation into Run, which measures the view and calls FindInView. The generations differ in
 * document type, in the filters FindText takes and in the FindVariant.
 */
#include "DialogHooks.h"

#include <algorithm>
#include <cstring>

#include "Commands.h"
#include "DornickView.h"
#include "DornickView16.h"
#include "DornickView20.h"
#include "DornickView35.h"
#include "FilterDlg.h"
#include "OperTypeDlg.h"
#include "ViewFind.h"
#include "ViewHooks.h"

namespace klr {

namespace {

// What every generation reads of its view before a search. bTrueClient:
// the client height without the scroll bars taken off.
template <class TDoc>
FindGeometry GeometryOf(CReportScrollView* v, const TDoc& doc, bool bTrueClient)
{
    FindGeometry g;
    g.nScrollY = v->GetScrollPosition().y;
    g.nScrollHeight = v->m_totalDev.cy;
    g.nDeviceScrollY = v->GetDeviceScrollPosition().y;
    // VerticalLimit may be negative; the search then gets 0 as its limit.
    g.nScrollLimit = std::max(0, v->VerticalLimit());
    g.nClientHeight = bTrueClient ? v->height() : v->ClientSize().cy;
    g.dScale = v->m_dScale;
    // Without a report and its inner document nReportBottom keeps the default of FindGeometry.
    if (doc.m_pReport && doc.m_pReport->m_pDoc)
        g.nReportBottom = doc.m_pReport->m_pDoc->m_nWorkTotalHeight;
    return g;
}

// Measures the view once, before the search, and gives FindInView two callbacks to move and
// repaint it. Scrolling through them does not update g, which stays as it was at the start.
template <class TDoc>
int Run(CReportScrollView* v, TDoc& doc, const std::string& text, const FindVariant& variant, bool bTrueClient,
        const FindSearch& search)
{
    const FindGeometry g = GeometryOf(v, doc, bTrueClient);
    return FindInView(
        doc, text, g, variant, search,
        [v](int y) {
            // The search supplies just a y; x is passed as 0, so a hit asks for the left edge of
            // the report too.
            v->ScrollToPosition(POINT {0, y});
        },
        [v] { v->repaint(); });
}

int Find10(CReportScrollView* v, CDornickDoc& d, const std::string& text)
{
    // The lambda below dereferences m_pReport, so this test has to come before Run. The 0 is the
    // same answer as for an empty text.
    if (!d.m_pReport)
        return 0;
    // The document is captured by reference, so its filter flags are read afresh at each call of
    // FindText. run and pos are handed through untouched.
    return Run(v, d, text, kFindTech10, false, [&d](const std::string& t, int y, int* run, int* pos, BOOL mc, BOOL up) {
        return d.m_pReport->FindText(t, y, d.m_bWithObservation, d.m_bWithoutObservation, d.m_bNotPresented,
                                     d.m_bActionFrame, d.m_nLevelFilter, run, pos, mc, up);
    });
}

int Find35(CReportScrollView* v, CDornickDoc35& d, const std::string& text)
{
    if (!d.m_pReport)
        return 0;
    return Run(v, d, text, kFindTech35, false, [&d](const std::string& t, int y, int* run, int* pos, BOOL mc, BOOL up) {
        return d.m_pReport->FindText(t, y, d.m_bWithObservation, d.m_bWithoutObservation, d.m_bNotPresented,
                                     d.m_bActionFrame, d.m_nLevelFilter, run, pos, mc, up);
    });
}

// The one generation that searches with bTrueClient set: its page height is the whole widget,
// scroll bars included.
int Find16(CReportScrollView* v, CDornickDoc16& d, const std::string& text)
{
    if (!d.m_pReport)
        return 0;
    return Run(v, d, text, kFindTech16, true, [&d](const std::string& t, int y, int* run, int* pos, BOOL mc, BOOL up) {
        // The filters are matched by position and many are flags of like kind, so two swapped ones
        // could compile and merely search with the wrong filter. Keep the order of this
        // generation's FindText.
        return d.m_pReport->FindText(t, y, d.m_bWithObservation, d.m_bWithoutObservation, d.m_bNotPresented,
                                     d.m_bWithMeasure, d.m_bWithInfraction, d.m_bRegularControl, d.m_bNonRegularControl,
                                     d.m_bOfficialReport, d.m_nLevelFilter, run, pos, mc, up);
    });
}

int Find20(CReportScrollView* v, CDornickDoc20& d, const std::string& text)
{
    if (!d.m_pReport)
        return 0;
    return Run(v, d, text, kFindTech20, false, [&d](const std::string& t, int y, int* run, int* pos, BOOL mc, BOOL up) {
        // Not-applying and the operation type are passed in this generation alone.
        return d.m_pReport->FindText(t, y, d.m_bWithObservation, d.m_bWithoutObservation, d.m_bNotPresented,
                                     d.m_bWithMeasure, d.m_bWithInfraction, d.m_bNotApplying, d.m_bActionFrame,
                                     d.m_nLevelFilter, d.m_nOperationType, run, pos, mc, up);
    });
}

// Runs f with the view's document of its own generation and the view's
// Find; false when the view is none of the four or has no document.
template <class F>
bool WithReportView(CReportScrollView* v, F&& f)
{
    // A null v fails each of the casts and ends at the false below.
    if (auto* v10 = dynamic_cast<CDornickView*>(v)) {
        // The comma runs f, drops what it returns and yields true. A view of this class without a
        // document tries no other cast and falls through to false. The search holds plain pointers
        // to view and document, so f must not keep it beyond their life.
        if (CDornickDoc* d = v10->GetDocument())
            return f(*d, [v, d](const std::string& t) { return Find10(v, *d, t); }), true;
    } else if (auto* v35 = dynamic_cast<CDornickView35*>(v)) {
        if (CDornickDoc35* d = v35->GetDocument())
            return f(*d, [v, d](const std::string& t) { return Find35(v, *d, t); }), true;
    } else if (auto* v16 = dynamic_cast<CDornickView16*>(v)) {
        if (CDornickDoc16* d = v16->GetDocument())
            return f(*d, [v, d](const std::string& t) { return Find16(v, *d, t); }), true;
    } else if (auto* v20 = dynamic_cast<CDornickView20*>(v)) {
        if (CDornickDoc20* d = v20->GetDocument())
            return f(*d, [v, d](const std::string& t) { return Find20(v, *d, t); }), true;
    }
    return false;
}

// Compares exact names: a derived view that reports a name of its own is refused here, though the
// casts in WithReportView would accept it.
bool IsReportViewClass(const char* name)
{
    for (const char* c : {"CDornickView", "CDornickView16", "CDornickView20", "CDornickView35"})
        if (std::strcmp(name, c) == 0)
            return true;
    return false;
}

} // namespace

int FindInReportView(CReportScrollView* pView, const std::string& text)
{
    int result = 0;
    // The callback is generic because each branch passes another document type. If it is not run,
    // result stays 0.
    WithReportView(pView, [&](auto&, const auto& find) { result = find(text); });
    return result;
}

void InstallDialogHooks()
{
    ReportViewHooks& hooks = ViewHooks();
    hooks.filterDialog = [](CKlRepObj* pReport, int* pResult) {
        auto* dlg = new CFilterDlg(nullptr);
        dlg->SetReport(pReport);
        const int r = dlg->DoModal();
        if (r == IDOK)
            dlg->GetResult(pResult);
        delete dlg;
        return r;
    };
    hooks.operationTypeDialog = [](const COperationMap& operations, WORD* pCode) {
        auto* dlg = new COperTypeDlg(nullptr);
        dlg->SetOperationMap(&operations);
        const int r = dlg->DoModal();
        if (r == IDOK && pCode)
            *pCode = dlg->GetSelectedCode();
        delete dlg;
        return r;
    };
    // The false of WithReportView is ignored, so the command does nothing for another kind of view
    // or one without a document.
    hooks.commands[ID_EDIT_FIND] = [](CReportScrollView* v) {
        WithReportView(v, [](auto& doc, const auto& find) { OnEditFind(doc, find); });
    };
    hooks.commands[ID_EDIT_FIND_NEXT] = [](CReportScrollView* v) {
        WithReportView(v, [](auto& doc, const auto& find) { OnEditFindNext(doc, find); });
    };
    hooks.quickFind = [](CReportScrollView* v, const std::string& text) {
        // The null test must come first, as the class name is asked of the view itself.
        if (!v || !IsReportViewClass(v->GetRuntimeClassName()))
            return;
        WithReportView(v, [&text](auto& doc, const auto& find) { OnQuickFind(doc, text, find); });
    };
}

} // namespace klr
