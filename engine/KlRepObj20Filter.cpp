// Filter predicates and repagination of the tech-20 report object.
#include "FilterPredicates.h"
#include "KlRepObj20.h"
#include "Repagination.h"
#include "RunPlacement20.h"

// The b arguments state the request and the o arguments describe the object tested, so the test
// works on plain values and needs no loaded report. pOperations and nOperationCount belong
// together as one list.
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
    // A null run matches nothing. The pointer is tested first because the call after it
    // dereferences the run.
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
    // nSectionLevel travels inside the filter value, since the form taking a request has no
    // separate argument for it.
    return ApplyFilter(klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                              bWithInfraction, bNotApplying, bActionFrame, pLevels, nOperationType,
                                              nSectionLevel));
}

namespace {

// The measure of the tech-20 working pages in the walk that makes them:
// the layout codes of the stored pages are taken as the walk comes to
// them, in the window it holds, and a page's measure reads from the start
// of the stored page holding its working start (the code it begins with).
using Extent20 = klr::LayoutExtent<klr::PageLayOut20<klr::MeasureSink>, CKlRepObj20, klr::Filter20>;

class Measure20 : public klr::LayoutMeasure<klr::PageLayOut20<klr::MeasureSink>, CKlRepObj20, klr::Filter20> {
public:
    Measure20(CKlRepObj20& rep, const klr::Filter20& f, const Extent20* extent)
        : LayoutMeasure(rep, f, extent),
          m_rep(rep)
    { }
    void StoredPage(const CPageInfoObj& page, int keepFrom) override { m_rep.WalkStoredPage(page.m_nNumber, keepFrom); }
    bool ReadsFromStoredStart() const override { return true; }
    klr::WalkedCodes* Codes() override { return &m_rep.WalkCodes(); }
    void StoredPageEnd(int end, int keepFrom) override { m_rep.WalkStoredPageEnd(end, keepFrom); }

private:
    CKlRepObj20& m_rep;
};

} // namespace

int CKlRepObj20::ApplyFilter(const klr::FilterState& request)
{
    if (!HasBodyWindow())
        return 0; // not loaded: no layout to change
    const klr::FilterState filter = request.Known20().Normalized();
    // The pages are measured as they are drawn while the walk fills them,
    // so that none draws past its sheet, and each working page, once made,
    // is as tall as its drawing reaches: measured in the same walk, from
    // the body window that still holds it.
    klr::Filter20 f(filter);
    Extent20 extent(*this, f);
    Measure20 measure(*this, f, &extent);
    klr::RepaginateReport(*this, [&](klr::RepaginationWalk& walk) {
        walk.MeasurePages(&measure);
        // (The layouts of the pages ask the walk whether a run is shown.)
        f.memo = &walk.shown;
        klr::ApplyFilter20(walk, filter, &extent);
        if (filter.IsActive20())
            klr::FitWorkingHeights(*m_pDoc, *m_pPages,
                                   [&](const CPageInfoObj& page) { return walk.MeasuredLowest(page); });
        f.memo = nullptr;
    });
    EndWalk();
    return 0;
}
