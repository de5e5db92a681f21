#include "ViewFind.h"

#include <cmath>
#include <limits>

#include <QComboBox>

#include "FindDlg.h"
#include "FrameServices.h"
#include "MessageBox.h"

namespace klr {

namespace {

// trunc toward zero, kept inside the range of int.
int TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    if (v <= lo)
        return std::numeric_limits<int>::min();
    if (v >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

int ReportYOfScroll(const FindGeometry& g, int scrollY)
{
    if (g.dScale == 0.0)
        return 0;
    int y = TruncToInt(-scrollY / g.dScale);
    if (y > 0)
        y = -y;
    return y;
}

int ScrollOfReportY(const FindGeometry& g, int reportY)
{
    return TruncToInt(-static_cast<double>(reportY) * g.dScale);
}

bool FindStartsAtLastHit(const FindGeometry& g, int nFindScrollY)
{
    // The view stands at the end of its range, short of where the last hit
    // asked to be: that hit is still in view.
    if (g.nDeviceScrollY >= g.nScrollLimit && nFindScrollY > g.nScrollY)
        return true;
    // The whole report fits the window.
    if (g.nScrollHeight < g.nClientHeight)
        return true;
    // The view still shows the last hit at its top.
    return g.nScrollY == nFindScrollY;
}

int FindStartY(const FindGeometry& g, int nFindY, int nFindScrollY)
{
    return FindStartsAtLastHit(g, nFindScrollY) ? nFindY : ReportYOfScroll(g, g.nScrollY);
}

int FindRetryStartY(const FindGeometry& g, BOOL bFindUp)
{
    if (!bFindUp)
        return 0;
    if (g.dScale == 0.0)
        return g.nReportBottom;
    return ReportYOfScroll(g, g.nScrollHeight);
}

int FindInView(FindState& find, const std::string& text, const FindGeometry& g, const FindVariant& v,
               const FindSearch& search, const std::function<void(int)>& scrollTo, const std::function<void()>& redraw,
               bool bFindNext, const std::function<bool()>& unreadable)
{
    if (text.empty() || !search)
        return 0;
    FindRequest request;
    request.text = text;
    request.yStart = FindStartY(g, find.m_nFindY, find.m_nFindScrollY);
    request.bMatchCase = find.m_bMatchCase;
    request.bFindUp = find.m_bFindUp;
    if (bFindNext && FindStartsAtLastHit(g, find.m_nFindScrollY))
        request.resume = find.Resume();
    // A search that does not go on from the last hit starts at its y in
    // reading order too, so that a label is found before the value stored
    // ahead of it on its line, and Find Next then reaches the value.
    if (!request.resume)
        request.resume = FindResume::FromY(request.yStart, request.bFindUp == TRUE);
    for (;;) {
        FindFound found;
        const int r = search(request, found);
        if (r != FIND_NOT_FOUND) {
            find.m_strFind = text;
            find.m_nFindY = r;
            find.m_nFoundRun = found.run;
            find.m_nFoundPos = found.pos;
            find.m_nFoundX = found.x;
            if (g.dScale != 0.0) {
                const int y = ScrollOfReportY(g, r);
                find.m_nFindScrollY = y;
                if (!v.bScrollOnlyWhenTaller || g.nScrollHeight > g.nClientHeight)
                    if (scrollTo)
                        scrollTo(y);
                if (redraw)
                    redraw();
            }
            return r;
        }
        find.m_nFoundRun = -1;
        find.m_nFoundPos = 0;
        find.m_nFoundX = 0;
        if (unreadable && unreadable())
            return FIND_NOT_FOUND;
        // Only Retry searches again: any other answer ends the search as Cancel.
        if (AfxMessageBox(v.pszNotFound, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return FIND_NOT_FOUND;
        request.yStart = FindRetryStartY(g, find.m_bFindUp);
        request.resume = bFindNext ? (find.m_bFindUp ? FindResume::ReportEnd() : FindResume::ReportTop())
                                   : FindResume::FromY(request.yStart, find.m_bFindUp == TRUE);
    }
}

void OnEditFind(FrameServices& frame, FindState& find, const std::function<int(const std::string&)>& search)
{
    auto* dlg = new CFindDlg(frame, nullptr);
    if (dlg->DoModal() != IDOK) {
        delete dlg;
        return;
    }
    if (QComboBox* box = frame.QuickFindBox()) {
        frame.FillFindCombo(box);
        box->setCurrentIndex(0);
    }
    find.m_bMatchCase = dlg->m_bMatchCase;
    find.m_bFindUp = dlg->m_nDirection == 0 ? 1 : 0;
    const std::string text = dlg->m_strFindWhat;
    delete dlg;
    if (search)
        search(text);
}

void OnEditFindNext(const FindState& find, const std::function<int(const std::string&)>& search)
{
    if (search)
        search(find.m_strFind);
}

void OnQuickFind(FindState& find, const std::string& text, const std::function<int(const std::string&)>& search)
{
    find.m_bMatchCase = 0;
    find.m_bFindUp = 0;
    if (search)
        search(text);
}

} // namespace klr
