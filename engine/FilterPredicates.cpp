#include "FilterPredicates.h"

namespace klr {

namespace {
inline bool B(int v)
{
    return v != 0;
}
} // namespace

bool MatchFilter10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                   int bActionFrame, int bExtract, int oWithObservation, int oWithoutObservation, int oNotPresented,
                   const int* pObjectLevels, int oActionFrame, int oOnExtractFirstPage)
{
    // An action-frame object belongs to exactly one combination of states.
    if (B(oActionFrame) &&
        (B(bWithObservation) != B(oWithObservation) || B(bWithoutObservation) != B(oWithoutObservation) ||
         B(bNotPresented) != B(oNotPresented) || B(bExtract) != B(oOnExtractFirstPage)))
        return false;
    if (B(bExtract) && B(oOnExtractFirstPage))
        return true;
    if (!pLevels || !pObjectLevels)
        return false;

    const bool matched = LevelsMatch(pObjectLevels, pLevels);
    const bool anyState = B(bWithObservation) || B(bWithoutObservation) || B(bNotPresented);
    const bool hasSelected = (B(bWithObservation) && B(oWithObservation)) ||
        (B(bWithoutObservation) && B(oWithoutObservation)) || (B(bNotPresented) && B(oNotPresented));
    bool shown = false;
    if (matched && !anyState)
        shown = true;
    else if (matched && hasSelected)
        shown = true;
    else if (!AnyLevelSelected(pLevels) && hasSelected)
        shown = true;
    if (shown && B(oActionFrame) && !B(bActionFrame))
        shown = false;
    return shown;
}

bool IsExtractFirstPage10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                          short nPage)
{
    return nPage == 1 && !B(bWithObservation) && !B(bWithoutObservation) && !B(bNotPresented) &&
        AnyLevelSelected(pLevels);
}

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
    return nPage == 1 && B(bOfficialReport) && !B(bWithObservation) && !B(bWithoutObservation) && !B(bNotPresented) &&
        !B(bWithMeasure) && !B(bWithInfraction) && !B(bRegularControl) && !B(bNonRegularControl) &&
        AnyLevelSelected(pLevels);
}

bool MatchFilter20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels, short nOperationType,
                   int bExtract, int oWithObservation, int oWithoutObservation, int oNotPresented, int oWithMeasure,
                   int oWithInfraction, int oNotApplying, const int* pObjectLevels, int nOperationCount,
                   const short* pOperations, int oActionFrame, int oOnExtractFirstPage)
{
    if (!pLevels || !pObjectLevels)
        return false;
    if (B(bExtract) && B(oOnExtractFirstPage))
        return true;
    if (nOperationType != 0) {
        bool found = false;
        for (int i = 0; pOperations && i < nOperationCount && !found; ++i)
            found = pOperations[i] == nOperationType;
        if (!found)
            return false;
    }
    if (!LevelsMatch(pObjectLevels, pLevels) && AnyLevelSelected(pLevels))
        return false;

    const bool anyState = B(bWithObservation) || B(bWithoutObservation) || B(bNotPresented) || B(bWithMeasure) ||
        B(bWithInfraction) || B(bNotApplying);
    bool shown = !anyState || (B(bWithObservation) && B(oWithObservation)) ||
        (B(bWithoutObservation) && B(oWithoutObservation)) || (B(bNotPresented) && B(oNotPresented)) ||
        (B(bWithMeasure) && B(oWithMeasure)) || (B(bWithInfraction) && B(oWithInfraction)) ||
        (B(bNotApplying) && B(oNotApplying));
    if (shown && B(oActionFrame) && !B(bActionFrame))
        shown = false;
    return shown;
}

bool IsExtractFirstPage20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bNotApplying, const int* pLevels, short nOperationType, short nPage)
{
    return nPage == 1 && !B(bWithObservation) && !B(bWithoutObservation) && !B(bNotPresented) && !B(bWithMeasure) &&
        !B(bWithInfraction) && !B(bNotApplying) && (nOperationType != 0 || AnyLevelSelected(pLevels));
}

} // namespace klr
