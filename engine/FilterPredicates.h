// The object predicates of the three filter generations, as pure functions:
// whether a text run or border with the given state flags and level path is
// shown under a filter, and whether a page is drawn as an extract's first
// page. The report-object classes expose them under their own names.
#pragma once
#include "FilterState.h"

namespace klr {

// Position (1..6) of the last non-zero value of a six-value level path; 0
// when all are 0.
int LevelDepth(const int* levels);
// The path matches the filter when, with k the smaller positive depth of
// the two (or the other one when one is 0), the first k values agree. Two
// empty paths do not match.
bool LevelsMatch(const int* objectLevels, const int* filterLevels);
bool AnyLevelSelected(const int* filterLevels);

// Tech 10 and 35.
bool MatchFilter10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                   int bActionFrame, int bExtract, int oWithObservation, int oWithoutObservation, int oNotPresented,
                   const int* pObjectLevels, int oActionFrame, int oOnExtractFirstPage);
bool IsExtractFirstPage10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                          short nPage);

// Tech 16.
bool MatchFilter16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport, int bExtract,
                   const int* pLevels, int oWithObservation, int oWithoutObservation, int oNotPresented,
                   int oWithMeasure, int oWithInfraction, int oRegularControl, int oNonRegularControl,
                   int oOfficialReport, int oOnExtractFirstPage, const int* pObjectLevels, int oActionFrame);
bool IsExtractFirstPage16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                          const int* pLevels, short nPage);

// Tech 20.
bool MatchFilter20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels, short nOperationType,
                   int bExtract, int oWithObservation, int oWithoutObservation, int oNotPresented, int oWithMeasure,
                   int oWithInfraction, int oNotApplying, const int* pObjectLevels, int nOperationCount,
                   const short* pOperations, int oActionFrame, int oOnExtractFirstPage);
bool IsExtractFirstPage20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bNotApplying, const int* pLevels, short nOperationType, short nPage);

// The predicates for one text run or border (any object with the state
// fields); not shown when pLevels is null.
template <class Obj>
bool MatchObject10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                   int bActionFrame, int bExtract, const Obj& o)
{
    return pLevels &&
        MatchFilter10(bWithObservation, bWithoutObservation, bNotPresented, pLevels, bActionFrame, bExtract,
                      o.m_bWithObservation, o.m_bWithoutObservation, o.m_bNotPresented, o.m_nLevelValue,
                      o.m_bActionFrame, o.m_bOnExtractFirstPage);
}
template <class Obj>
bool MatchObject16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport, int bExtract,
                   const int* pLevels, const Obj& o)
{
    return pLevels &&
        MatchFilter16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                      bRegularControl, bNonRegularControl, bOfficialReport, bExtract, pLevels, o.m_bWithObservation,
                      o.m_bWithoutObservation, o.m_bNotPresented, o.m_bWithMeasure, o.m_bWithInfraction,
                      o.m_bRegularControl, o.m_bNonRegularControl, o.m_bOfficialOrNotApplying, o.m_bOnExtractFirstPage,
                      o.m_nLevelValue, o.m_bActionFrame);
}
// Runs only: the operations are a run's.
template <class Run>
bool MatchObject20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels, short nOperationType,
                   int bExtract, const Run& r)
{
    return pLevels &&
        MatchFilter20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bNotApplying,
                      bActionFrame, pLevels, nOperationType, bExtract, r.m_bWithObservation, r.m_bWithoutObservation,
                      r.m_bNotPresented, r.m_bWithMeasure, r.m_bWithInfraction, r.m_bOfficialOrNotApplying,
                      r.m_nLevelValue, r.m_pOperations ? r.m_nOperationCount : 0, r.m_pOperations.get(),
                      r.m_bActionFrame, r.m_bOnExtractFirstPage);
}

// The same predicates under the reader's whole filter f, each reading the
// fields of its generation.
template <class Obj>
bool MatchObject10(const FilterState& f, bool extract, const Obj& o)
{
    return MatchObject10(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_nLevelFilter,
                         f.m_bActionFrame, extract ? 1 : 0, o);
}
template <class Obj>
bool MatchObject16(const FilterState& f, bool extract, const int* pLevels, const Obj& o)
{
    return MatchObject16(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                         f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl, f.m_bOfficialReport,
                         extract ? 1 : 0, pLevels, o);
}
template <class Run>
bool MatchObject20(const FilterState& f, bool extract, const Run& r)
{
    return MatchObject20(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                         f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame, f.m_nLevelFilter, f.m_nOperationType,
                         extract ? 1 : 0, r);
}
inline bool IsExtractFirstPage10(const FilterState& f, short nPage)
{
    return IsExtractFirstPage10(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_nLevelFilter,
                                nPage);
}
inline bool IsExtractFirstPage16(const FilterState& f, short nPage)
{
    return IsExtractFirstPage16(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                                f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl, f.m_bOfficialReport,
                                f.m_nLevelFilter, nPage);
}
inline bool IsExtractFirstPage20(const FilterState& f, short nPage)
{
    return IsExtractFirstPage20(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                                f.m_bWithInfraction, f.m_bNotApplying, f.m_nLevelFilter, f.m_nOperationType, nPage);
}

} // namespace klr
