// Filter predicates and repagination of the tech-16 report object.
#include "FilterPredicates.h"
#include "KlRepObj16.h"
#include "Repagination.h"

// Static and stateless: the filter settings (b...), the object's own marks (o...) and both level
// lists all come in as arguments, and the answer is whatever klr::MatchFilter16 makes of them.
bool CKlRepObj16::MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                              int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                              int bExtract, const int* pLevels, int oWithObservation, int oWithoutObservation,
                              int oNotPresented, int oWithMeasure, int oWithInfraction, int oRegularControl,
                              int oNonRegularControl, int oOfficialReport, int oOnExtractFirstPage,
                              const int* pObjectLevels, int oActionFrame)
{
    // Nearly every argument is a plain int, so the compiler will not notice two that change
    // places. Keep this order in step with the declaration of klr::MatchFilter16.
    return klr::MatchFilter16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                              bRegularControl, bNonRegularControl, bOfficialReport, bExtract, pLevels, oWithObservation,
                              oWithoutObservation, oNotPresented, oWithMeasure, oWithInfraction, oRegularControl,
                              oNonRegularControl, oOfficialReport, oOnExtractFirstPage, pObjectLevels, oActionFrame);
}

// Puts the filter question for one text run, taking the object's side of the match from the run
// itself instead of from separate arguments.
bool CKlRepObj16::MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                  int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                                  int bExtract, const int* pLevels, const CTextObj* pRun)
{
    // The null test must stay on the left: && stops there, so a null run matches nothing and is
    // not dereferenced.
    return pRun &&
        klr::MatchObject16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                           bRegularControl, bNonRegularControl, bOfficialReport, bExtract, pLevels, *pRun);
}

// Border counterpart of MatchTextFilter, with the same filter arguments in the same order. A null
// border yields false.
bool CKlRepObj16::MatchBorderFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                    int bWithInfraction, int bRegularControl, int bNonRegularControl,
                                    int bOfficialReport, int bExtract, const int* pLevels, const CBorderObj* pBorder)
{
    return pBorder &&
        klr::MatchObject16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                           bRegularControl, bNonRegularControl, bOfficialReport, bExtract, pLevels, *pBorder);
}

// Takes no bExtract, unlike the match functions: the answer comes from the filter settings, the
// levels and the page number alone. The page number is a short, so a number above 32767 does not
// fit.
bool CKlRepObj16::IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                     int bWithInfraction, int bRegularControl, int bNonRegularControl,
                                     int bOfficialReport, const int* pLevels, short nPage)
{
    return klr::IsExtractFirstPage16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                     bWithInfraction, bRegularControl, bNonRegularControl, bOfficialReport, pLevels,
                                     nPage);
}

// Packs the separate settings into one FilterState and hands it to the overload below, which does
// the work.
int CKlRepObj16::ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                             int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                             const int* pLevels)
{
    return ApplyFilter(klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                              bWithInfraction, bRegularControl, bNonRegularControl, bOfficialReport,
                                              pLevels));
}

// Repaginates the report under the filter. Both ways out return 0, so a caller cannot tell from
// the result whether a layout was changed.
int CKlRepObj16::ApplyFilter(const klr::FilterState& request)
{
    if (!HasBodyWindow())
        return 0; // not loaded: no layout to change
    // The request itself stays unchanged; the repagination sees only this adjusted copy.
    const klr::FilterState filter = request.Known16().Normalized();
    // The lambda captures the filter by reference, so it must not be kept beyond this call. It
    // reads m_nLeadPortraitPages through this when it runs, not when it is created.
    klr::RepaginateReport(
        *this, [&](klr::RepaginationWalk& walk) { klr::ApplyFilter16(*this, walk, filter, m_nLeadPortraitPages); });
    return 0;
}
