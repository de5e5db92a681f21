#include "ReportViewFind.h"

#include <algorithm>

#include "KlRepObj.h"
#include "ReportDocument.h"
#include "ReportScrollView.h"
#include "ViewFind.h"

namespace klr {

namespace {

// What a search reads of its view; the variant tells whether the client
// height is the window's own, scroll bars included.
FindGeometry GeometryOf(const CReportScrollView& v, const CReportDocument& doc)
{
    FindGeometry g;
    g.nScrollY = v.GetScrollPosition().y;
    g.nScrollHeight = v.m_totalDev.cy;
    g.nDeviceScrollY = v.GetDeviceScrollPosition().y;
    g.nScrollLimit = std::max(0, v.VerticalLimit());
    g.nClientHeight = doc.GetFindVariant().bTrueClientHeight ? v.height() : v.ClientSize().cy;
    g.dScale = v.m_dScale;
    g.nReportBottom = doc.Report().Doc().m_nWorkTotalHeight;
    return g;
}

// The search of view's document by its generation's rules: a new search
// from y, or (findNext) Find next on from the last hit.
std::function<int(const std::string&)> FindOf(CReportScrollView& v, CReportDocument& doc, bool findNext)
{
    return [&v, &doc, findNext](const std::string& text) {
        // A search that could not read the report (its file changed or
        // went) tells that instead of "Text not found".
        bool unreadable = false;
        const int r = FindInView(
            doc.m_find, text, GeometryOf(v, doc), doc.GetFindVariant(),
            [&doc, &unreadable](FindRequest request, FindFound& found) {
                const unsigned failures = doc.ReportFileFailures();
                request.filter = doc.m_filter;
                const int hit = doc.Operations().FindText(request, &found.run, &found.pos, &found.x);
                unreadable = doc.ReportFileFailures() != failures;
                return hit;
            },
            [&v](int y) {
                v.ScrollToPosition(POINT {0, y});
            },
            [&v] { v.repaint(); }, findNext, [&unreadable] { return unreadable; });
        if (r == FIND_NOT_FOUND && unreadable)
            doc.TellReportFileProblem();
        return r;
    };
}

} // namespace

int FindInReportView(CReportScrollView* pView, const std::string& text)
{
    CReportDocument* doc = pView ? pView->GetReportDocument() : nullptr;
    return doc ? FindOf(*pView, *doc, false)(text) : 0;
}

void EditFindInView(CReportScrollView& view)
{
    if (CReportDocument* doc = view.GetReportDocument())
        OnEditFind(view.Frame(), doc->m_find, FindOf(view, *doc, false));
}

void EditFindNextInView(CReportScrollView& view)
{
    if (CReportDocument* doc = view.GetReportDocument())
        OnEditFindNext(doc->m_find, FindOf(view, *doc, true));
}

void QuickFindInView(CReportScrollView& view, const std::string& text)
{
    if (CReportDocument* doc = view.GetReportDocument())
        OnQuickFind(doc->m_find, text, FindOf(view, *doc, true));
}

} // namespace klr
