#include "ViewFind.h"

#include <cmath>
#include <limits>

namespace klr {

namespace {

// trunc toward zero, kept inside the range of int.
int TruncToInt(double v)
{
    // Only NaN differs from itself, and casting it to int would be undefined, as would casting a
    // value beyond the limits tested below.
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
    // At a scale of 0.5, scroll position 100 gives report y -200; ScrollOfReportY turns -200 back
    // into 100.
    int y = TruncToInt(-scrollY / g.dScale);
    if (y > 0)
        y = -y;
    return y;
}

int ScrollOfReportY(const FindGeometry& g, int reportY)
{
    // Negated as a double, because the lowest int has no positive counterpart.
    return TruncToInt(-static_cast<double>(reportY) * g.dScale);
}

int FindStartY(const FindGeometry& g, int nFindY, int nFindScrollY)
{
    // The view stands at the end of its range, short of where the last hit
    // asked to be: that hit is still in view.
    if (g.nDeviceScrollY >= g.nScrollLimit && nFindScrollY > g.nScrollY)
        return nFindY;
    // The whole report fits the window.
    if (g.nScrollHeight < g.nClientHeight)
        return nFindY;
    // The view still shows the last hit at its top.
    if (g.nScrollY == nFindScrollY)
        return nFindY;
    return ReportYOfScroll(g, g.nScrollY);
}

int FindRetryStartY(const FindGeometry& g, BOOL bFindUp)
{
    if (!bFindUp)
        return 0;
    // Without a scale ReportYOfScroll would return 0, the top, where an upward search has nothing
    // left to cover.
    if (g.dScale == 0.0)
        return g.nReportBottom;
    return ReportYOfScroll(g, g.nScrollHeight);
}

QComboBox* QuickFindBox()
{
    CDornickApp* app = DornickGetApp();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    return app->m_pMainWnd->m_wndToolBar.m_wndQuickFind;
}

} // namespace klr
