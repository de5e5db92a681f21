// Filter predicates and repagination of the tech-10 and tech-35 report object.
#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "Repagination.h"
#include "RunPlacement10.h"

// Forwards the filter tests to the shared klr predicates and rebuilds the working pages for a
// filter. The ApplyFilter overload with separate flags packs them into a FilterState for the other
// one, which repaginates first and then, under an active filter, lays each page out again to get
// its height.
bool CKlRepObj::MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                            int bActionFrame, int bExtract, int oWithObservation, int oWithoutObservation,
                            int oNotPresented, const int* pObjectLevels, int oActionFrame, int oOnExtractFirstPage)
{
    return klr::MatchFilter10(bWithObservation, bWithoutObservation, bNotPresented, pLevels, bActionFrame, bExtract,
                              oWithObservation, oWithoutObservation, oNotPresented, pObjectLevels, oActionFrame,
                              oOnExtractFirstPage);
}

bool CKlRepObj::MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                                int bActionFrame, int bExtract, const CTextObj* pRun)
{
    // A null run matches nothing; the test comes first because the run is dereferenced in the
    // call.
    return pRun &&
        klr::MatchObject10(bWithObservation, bWithoutObservation, bNotPresented, pLevels, bActionFrame, bExtract,
                           *pRun);
}

bool CKlRepObj::IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                                   short nPage)
{
    return klr::IsExtractFirstPage10(bWithObservation, bWithoutObservation, bNotPresented, pLevels, nPage);
}

int CKlRepObj::ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bActionFrame,
                           const int* pLevels, int nSectionLevel)
{
    return ApplyFilter(klr::FilterState::Of10(bWithObservation, bWithoutObservation, bNotPresented, bActionFrame,
                                              pLevels, nSectionLevel));
}

int CKlRepObj::ApplyFilter(const klr::FilterState& request)
{
    if (!HasBodyWindow())
        return 0; // not loaded: no layout to change
    const klr::FilterState filter = request.Known10().Normalized();
    // The pages are measured as they are drawn while the walk fills them,
    // so that none draws past its sheet, and each working page, once made,
    // is as tall as its drawing reaches: measured in the same walk, from
    // the body window that still holds it.
    klr::Filter10 f(filter);
    klr::LayoutExtent<klr::PageLayOut10<klr::MeasureSink>, CKlRepObj, klr::Filter10> extent(*this, f);
    klr::LayoutMeasure<klr::PageLayOut10<klr::MeasureSink>, CKlRepObj, klr::Filter10> measure(*this, f, &extent);
    klr::RepaginateReport(*this, [&](klr::RepaginationWalk& walk) {
        walk.MeasurePages(&measure);
        // (The layouts of the pages ask the walk whether a run is shown.)
        f.memo = &walk.shown;
        klr::ApplyFilter10(walk, filter, &extent);
        if (filter.IsActive10())
            klr::FitWorkingHeights(*m_pDoc, *m_pPages,
                                   [&](const CPageInfoObj& page) { return walk.MeasuredLowest(page); });
        f.memo = nullptr;
    });
    return 0;
}
