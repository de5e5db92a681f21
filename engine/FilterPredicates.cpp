/*
 * Holds the out-of-line filter predicates: one object match, which delegates to Match16, and the
 * three tests for an extract's first page. Those tests look only at the filter and the page
 * number, never at an object. Each requires page 1 and no selected state, then something that
 * still narrows the report, such as a level.
 */
#include "FilterPredicates.h"

namespace klr {

// A null path has depth 0 and so counts as no level. Levels {3,0,0,0,0,0} without states give true
// on page 1 and false on page 2.
bool IsExtractFirstPage10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                          short nPage)
{
    return nPage == 1 && !IsSet(bWithObservation) && !IsSet(bWithoutObservation) && !IsSet(bNotPresented) &&
        AnyLevelSelected(pLevels);
}

// Builds a Match16 for a single call, so the filter's level depth is worked out again each time.
bool MatchFilter16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport, int bExtract,
                   const int* pLevels, int oWithObservation, int oWithoutObservation, int oNotPresented,
                   int oWithMeasure, int oWithInfraction, int oRegularControl, int oNonRegularControl,
                   int oOfficialReport, int oOnExtractFirstPage, const int* pObjectLevels, int oActionFrame)
{
    return Match16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bRegularControl,
                   bNonRegularControl, bOfficialReport, bExtract, pLevels)
        .Match(oWithObservation, oWithoutObservation, oNotPresented, oWithMeasure, oWithInfraction, oRegularControl,
               oNonRegularControl, oOfficialReport, oOnExtractFirstPage, pObjectLevels, oActionFrame);
}

bool IsExtractFirstPage16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                          const int* pLevels, short nPage)
{
    // Unlike the other two generations, the official-report flag must be set here, and a control
    // type counts as a state that rules the page out.
    return nPage == 1 && IsSet(bOfficialReport) && !IsSet(bWithObservation) && !IsSet(bWithoutObservation) &&
        !IsSet(bNotPresented) && !IsSet(bWithMeasure) && !IsSet(bWithInfraction) && !IsSet(bRegularControl) &&
        !IsSet(bNonRegularControl) && AnyLevelSelected(pLevels);
}

bool IsExtractFirstPage20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bNotApplying, const int* pLevels, short nOperationType, short nPage)
{
    // An operation type can stand in for the level: type 4 with an all-zero path still passes.
    return nPage == 1 && !IsSet(bWithObservation) && !IsSet(bWithoutObservation) && !IsSet(bNotPresented) &&
        !IsSet(bWithMeasure) && !IsSet(bWithInfraction) && !IsSet(bNotApplying) &&
        (nOperationType != 0 || AnyLevelSelected(pLevels));
}

} // namespace klr
