#include "PrintPageDraw.h"

#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"

namespace klr {

namespace {
constexpr short kBandTop = 0;
constexpr short kBandBottom = -20000;
constexpr int kPrintUnitsPerInch = 1440;
} // namespace

void DrawPrintPage10(CKlRepObj& rep, CPageInfoObj* pPage, CDC* pDC, const FilterState& f)
{
    rep.DrawPage(pPage, pDC, kBandTop, kBandBottom, 0, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                 f.m_bActionFrame, -1, 0, 0, f.m_nLevelFilter, kPrintUnitsPerInch);
}

void DrawPrintPage16(CKlRepObj16& rep, CPageInfoObj* pPage, CDC* pDC, const FilterState& f)
{
    rep.DrawPage(pPage, pDC, kBandTop, kBandBottom, 0, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                 -1, 0, 0, f.m_bWithMeasure, f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl,
                 f.m_bOfficialReport, f.m_nLevelFilter, kPrintUnitsPerInch);
}

void DrawPrintPage20(CKlRepObj20& rep, CPageInfoObj* pPage, CDC* pDC, const FilterState& f)
{
    rep.DrawPage(pPage, pDC, kBandTop, kBandBottom, 0, f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented,
                 -1, 0, 0, f.m_bWithMeasure, f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame, f.m_nLevelFilter,
                 f.m_nOperationType, kPrintUnitsPerInch);
}

} // namespace klr
