// A page drawn for printing or print preview: the generation's page drawing
// with band 0 to -20000, not for the screen, the filter, no find hit and
// 1440 units per inch.
#pragma once
#include "FilterState.h"

class CDC;
class CPageInfoObj;

namespace klr {
class ReportOperations;

void DrawPrintPage(ReportOperations& operations, CPageInfoObj* pPage, CDC* pDC, const FilterState& filter);
} // namespace klr
