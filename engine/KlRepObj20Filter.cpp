// Filter predicates and repagination of the tech-20 report object.
#include "FilterPredicates.h"
#include "KlRepObj20.h"
#include "Repagination.h"
#include "RunPlacement20.h"

bool CKlRepObj20::MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                              int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                              short nOperationType, int bExtract, int oWithObservation, int oWithoutObservation,
                              int oNotPresented, int oWithMeasure, int oWithInfraction, int oNotApplying,
                              const int* pObjectLevels, int nOperationCount, const short* pOperations, int oActionFrame,
                              int oOnExtractFirstPage)
{
    return klr::MatchFilter20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                              bNotApplying, bActionFrame, pLevels, nOperationType, bExtract, oWithObservation,
                              oWithoutObservation, oNotPresented, oWithMeasure, oWithInfraction, oNotApplying,
                              pObjectLevels, nOperationCount, pOperations, oActionFrame, oOnExtractFirstPage);
}

bool CKlRepObj20::MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                  int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                                  short nOperationType, int bExtract, const CTextObj* pRun)
{
    return pRun &&
        klr::MatchObject20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                           bNotApplying, bActionFrame, pLevels, nOperationType, bExtract, *pRun);
}

bool CKlRepObj20::IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                     int bWithInfraction, int bNotApplying, const int* pLevels, short nOperationType,
                                     short nPage)
{
    return klr::IsExtractFirstPage20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                     bWithInfraction, bNotApplying, pLevels, nOperationType, nPage);
}

int CKlRepObj20::ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                             int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                             short nOperationType, int nSectionLevel)
{
    return ApplyFilter(klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                              bWithInfraction, bNotApplying, bActionFrame, pLevels, nOperationType,
                                              nSectionLevel));
}

int CKlRepObj20::ApplyFilter(const klr::FilterState& request)
{
    if (!HasBodyWindow())
        return 0; // not loaded: no layout to change
    const klr::FilterState filter = request.Known20().Normalized();
    // The pages are measured as they are drawn while the walk fills them,
    // so that none draws past its sheet.
    const klr::Filter20 f(filter);
    klr::LayoutExtent<klr::PageLayOut20<klr::MeasureSink>, CKlRepObj20, klr::Filter20> extent(*this, f);
    klr::RepaginateReport(*this, [&](klr::RepaginationWalk& walk) { klr::ApplyFilter20(walk, filter, &extent); });
    if (filter.IsActive20()) {
        // Each working page is as tall as its drawing reaches.
        klr::OwnPageObjects own;
        klr::MeasureSink sink;
        klr::FitWorkingHeights(*m_pDoc, *m_pPages, [&](const CPageInfoObj& page) {
            return klr::LayOutPage20(*this, page, f, own.Objects(), sink).lowest;
        });
    }
    return 0;
}
