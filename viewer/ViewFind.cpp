#include "ViewFind.h"

#include <cmath>
#include <limits>

namespace klr {

namespace {

constexpr double kScrollMax = 32767.0;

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

bool Tall(const FindGeometry& g) { return g.nTotalHeightDev > 32767; }

} // namespace

int FindClientHeight(const FindGeometry& g)
{
    int h = g.nClientHeight;
    if (Tall(g))
        h = TruncToInt(h * kScrollMax / g.nTotalHeightDev);
    return h;
}

int ReportYOfScroll(const FindGeometry& g, int scrollY)
{
    if (g.dScale == 0.0)
        return 0;
    int y = Tall(g) ? TruncToInt(-static_cast<double>(scrollY) * g.nTotalHeightDev / kScrollMax / g.dScale)
                    : TruncToInt(-scrollY / g.dScale);
    if (y > 0)
        y = -y;
    return y;
}

int ScrollOfReportY(const FindGeometry& g, int reportY)
{
    if (Tall(g))
        return TruncToInt(-static_cast<double>(reportY) * g.dScale * kScrollMax / g.nTotalHeightDev);
    return TruncToInt(-static_cast<double>(reportY) * g.dScale);
}

int FindStartY(const FindGeometry& g, const FindVariant& v, int nFindY, int nFindScrollY)
{
    const int h = FindClientHeight(g);
    const int e = g.nScrollHeight - h;
    if (g.nDeviceScrollY == e && nFindScrollY > g.nScrollY)
        return nFindY;
    if (v.bStartAtHitWhenAllShown && g.nScrollHeight < h)
        return nFindY;
    if (g.nScrollY == nFindScrollY)
        return nFindY;
    return ReportYOfScroll(g, g.nScrollY);
}

int FindRetryStartY(const FindGeometry& g, BOOL bFindUp)
{
    if (!bFindUp)
        return 0;
    if (g.dScale == 0.0)
        return g.nReportBottom;
    return ReportYOfScroll(g, g.nScrollHeight);
}

QComboBox* QuickFindBox()
{
    CDornickApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    return app->m_pMainWnd->m_wndToolBar.m_wndQuickFind;
}

} // namespace klr
