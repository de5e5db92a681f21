/*
 * Joins the caller's DC and filter with fixed print settings in one request, and leaves the
 * drawing itself to DrawPage.
 */
#include "PrintPageDraw.h"

#include "ReportOperations.h"

namespace klr {

void DrawPrintPage(ReportOperations& operations, CPageInfoObj* pPage, CDC* pDC, const FilterState& filter)
{
    DrawRequest request;
    request.pDC = pDC;
    request.yTop = 0;
    request.yBottom = -20000;
    request.bScreen = FALSE;
    request.filter = filter;
    request.hit = FindHit {};
    request.nUnitsPerInch = 1440;
    operations.DrawPage(pPage, request);
}

} // namespace klr
