// A page of each generation drawn for printing or print preview: the
// generation's DrawPage with band 0 to -20000, not for the screen, the
// filter fields that generation reads, no find hit and 1440 units per inch.
#pragma once
#include "FilterState.h"

class CDC;
class CKlRepObj;
class CKlRepObj16;
class CKlRepObj20;
class CPageInfoObj;

namespace klr {
// Tech 10 and tech 35.
void DrawPrintPage10(CKlRepObj& rep, CPageInfoObj* pPage, CDC* pDC, const FilterState& f);
void DrawPrintPage16(CKlRepObj16& rep, CPageInfoObj* pPage, CDC* pDC, const FilterState& f);
void DrawPrintPage20(CKlRepObj20& rep, CPageInfoObj* pPage, CDC* pDC, const FilterState& f);
} // namespace klr
