// The object predicates of the three filter generations, as pure functions:
// whether a text run or border with the given state flags and level path is
// shown under a filter, and whether a page is drawn as an extract's first
// page. The report-object classes expose them under their own names.
#pragma once
#include "FilterState.h"

namespace klr {

// A flag of a filter or an object: set when not 0.
inline bool IsSet(int v)
{
    return v != 0;
}

// Position (1..6) of the last non-zero value of a six-value level path; 0
// when all are 0 (or there is no path).
inline int LevelDepth(const int* levels)
{
    if (!levels)
        return 0;
    for (int i = 5; i >= 0; --i)
        if (levels[i] != 0)
            return i + 1;
    return 0;
}
// LevelsMatch for a filter path of depth filterDepth (LevelDepth).
inline bool LevelsMatchAtDepth(const int* objectLevels, const int* filterLevels, int filterDepth)
{
    const int dObject = LevelDepth(objectLevels);
    int k = 0;
    if (dObject > 0 && filterDepth > 0)
        k = dObject < filterDepth ? dObject : filterDepth;
    else
        k = dObject > 0 ? dObject : filterDepth;
    if (k == 0)
        return false;
    for (int j = 0; j < k; ++j)
        if (objectLevels[j] != filterLevels[j])
            return false;
    return true;
}
// The path matches the filter when, with k the smaller positive depth of
// the two (or the other one when one is 0), the first k values agree. Two
// empty paths do not match.
inline bool LevelsMatch(const int* objectLevels, const int* filterLevels)
{
    return objectLevels && filterLevels && LevelsMatchAtDepth(objectLevels, filterLevels, LevelDepth(filterLevels));
}
inline bool AnyLevelSelected(const int* filterLevels)
{
    return LevelDepth(filterLevels) > 0;
}

// Tech 10 and 35.
inline bool MatchFilter10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                          int bActionFrame, int bExtract, int oWithObservation, int oWithoutObservation,
                          int oNotPresented, const int* pObjectLevels, int oActionFrame, int oOnExtractFirstPage)
{
    // An action-frame object belongs to exactly one combination of states.
    if (IsSet(oActionFrame) &&
        (IsSet(bWithObservation) != IsSet(oWithObservation) ||
         IsSet(bWithoutObservation) != IsSet(oWithoutObservation) || IsSet(bNotPresented) != IsSet(oNotPresented) ||
         IsSet(bExtract) != IsSet(oOnExtractFirstPage)))
        return false;
    if (IsSet(bExtract) && IsSet(oOnExtractFirstPage))
        return true;
    if (!pLevels || !pObjectLevels)
        return false;

    // (A path matches no filter without a level: its last value is not 0.)
    const int filterDepth = LevelDepth(pLevels);
    const bool matched = filterDepth > 0 && LevelsMatchAtDepth(pObjectLevels, pLevels, filterDepth);
    const bool anyState = IsSet(bWithObservation) || IsSet(bWithoutObservation) || IsSet(bNotPresented);
    const bool hasSelected = (IsSet(bWithObservation) && IsSet(oWithObservation)) ||
        (IsSet(bWithoutObservation) && IsSet(oWithoutObservation)) || (IsSet(bNotPresented) && IsSet(oNotPresented));
    bool shown = false;
    if (matched && !anyState)
        shown = true;
    else if (matched && hasSelected)
        shown = true;
    else if (filterDepth == 0 && hasSelected)
        shown = true;
    if (shown && IsSet(oActionFrame) && !IsSet(bActionFrame))
        shown = false;
    return shown;
}

bool IsExtractFirstPage10(int bWithObservation, int bWithoutObservation, int bNotPresented, const int* pLevels,
                          short nPage);

// Tech 16: the predicate under one filter (its flags, the extract flag
// and the level path), with what depends on them alone worked out once,
// so that a walk asking it of many objects pays only for the object's
// part. Match is MatchFilter16, Shows MatchObject16.
class Match16 {
public:
    Match16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure, int bWithInfraction,
            int bRegularControl, int bNonRegularControl, int bOfficialReport, int bExtract, const int* pLevels)
        : m_obs(IsSet(bWithObservation)),
          m_noObs(IsSet(bWithoutObservation)),
          m_notPresented(IsSet(bNotPresented)),
          m_measure(IsSet(bWithMeasure)),
          m_infraction(IsSet(bWithInfraction)),
          m_regular(IsSet(bRegularControl)),
          m_nonRegular(IsSet(bNonRegularControl)),
          m_official(IsSet(bOfficialReport)),
          m_extract(IsSet(bExtract)),
          m_pLevels(pLevels),
          m_depth(LevelDepth(pLevels))
    { }
    Match16(const FilterState& f, bool extract, const int* pLevels)
        : Match16(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                  f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl, f.m_bOfficialReport,
                  extract ? 1 : 0, pLevels)
    { }

    [[gnu::always_inline]] bool Match(int oWithObservation, int oWithoutObservation, int oNotPresented,
                                      int oWithMeasure, int oWithInfraction, int oRegularControl,
                                      int oNonRegularControl, int oOfficialReport, int oOnExtractFirstPage,
                                      const int* pObjectLevels, int oActionFrame) const
    {
        const bool anyLevel = m_depth > 0;
        // 1. Action frames.
        if (m_extract && oOnExtractFirstPage != 0) {
            if (oActionFrame != 0)
                return true;
        } else if (oActionFrame != 0 &&
                   (m_obs != (oWithObservation != 0) || m_noObs != (oWithoutObservation != 0) ||
                    m_notPresented != (oNotPresented != 0))) {
            return false;
        }
        // 2. Official report without a level: the object's own official flag.
        if (m_official && !anyLevel)
            return oOfficialReport != 0;
        // 3, 4.
        if (!m_pLevels || !pObjectLevels)
            return false;
        // (A path matches no filter without a level: its last value is not 0.)
        const bool matched = anyLevel && LevelsMatchAtDepth(pObjectLevels, m_pLevels, m_depth);
        // 5.
        if (m_official)
            return matched && oOfficialReport != 0;
        const bool anyObs = m_obs || m_noObs || m_notPresented;
        // 6.
        if (!matched) {
            if (anyLevel)
                return false;
        } else if (!anyObs && !m_measure && !m_infraction && !m_regular && !m_nonRegular) {
            return true;
        }
        // 7. Control type.
        const bool typeSelected = (m_regular && oRegularControl != 0) || (m_nonRegular && oNonRegularControl != 0);
        if (!typeSelected && (m_regular || m_nonRegular))
            return false;

        const bool obsSelected = (m_obs && oWithObservation != 0) || (m_noObs && oWithoutObservation != 0) ||
            (m_notPresented && oNotPresented != 0);
        const bool infSelected = m_infraction && oWithInfraction != 0;
        // 8. With measure.
        if (m_measure) {
            if (oWithMeasure == 0)
                return false;
            if (obsSelected || infSelected)
                return true;
            return !anyObs && !m_infraction;
        }
        // 9. Without measure.
        if (anyObs)
            return obsSelected || infSelected;
        if (m_infraction)
            return oWithInfraction != 0;
        return true;
    }

    // A text run or border (any object with the state fields); not shown
    // when there is no level path.
    template <class Obj>
    [[gnu::always_inline]] bool Shows(const Obj& o) const
    {
        return m_pLevels &&
            Match(o.m_bWithObservation, o.m_bWithoutObservation, o.m_bNotPresented, o.m_bWithMeasure,
                  o.m_bWithInfraction, o.m_bRegularControl, o.m_bNonRegularControl, o.m_bOfficialOrNotApplying,
                  o.m_bOnExtractFirstPage, o.m_nLevelValue, o.m_bActionFrame);
    }

private:
    bool m_obs, m_noObs, m_notPresented, m_measure, m_infraction, m_regular, m_nonRegular, m_official, m_extract;
    const int* m_pLevels;
    int m_depth; // of m_pLevels
};

// Tech 16.
bool MatchFilter16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport, int bExtract,
                   const int* pLevels, int oWithObservation, int oWithoutObservation, int oNotPresented,
                   int oWithMeasure, int oWithInfraction, int oRegularControl, int oNonRegularControl,
                   int oOfficialReport, int oOnExtractFirstPage, const int* pObjectLevels, int oActionFrame);
bool IsExtractFirstPage16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                          const int* pLevels, short nPage);

// Tech 20: the predicate under one filter (its flags, operation type and
// level path), with what depends on them alone worked out once, as
// Match16. Match is MatchFilter20 for the extract flag bExtract, Shows
// MatchObject20.
class Match20 {
public:
    Match20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure, int bWithInfraction,
            int bNotApplying, int bActionFrame, const int* pLevels, short nOperationType)
        : m_obs(IsSet(bWithObservation)),
          m_noObs(IsSet(bWithoutObservation)),
          m_notPresented(IsSet(bNotPresented)),
          m_measure(IsSet(bWithMeasure)),
          m_infraction(IsSet(bWithInfraction)),
          m_notApplying(IsSet(bNotApplying)),
          m_actionFrame(IsSet(bActionFrame)),
          m_anyState(m_obs || m_noObs || m_notPresented || m_measure || m_infraction || m_notApplying),
          m_withLevels(pLevels != nullptr),
          m_depth(LevelDepth(pLevels)),
          m_operationType(nOperationType)
    {
        for (int i = 0; i < 6; ++i)
            m_levels[i] = pLevels ? pLevels[i] : 0;
    }
    explicit Match20(const FilterState& f)
        : Match20(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                  f.m_bWithInfraction, f.m_bNotApplying, f.m_bActionFrame, f.m_nLevelFilter, f.m_nOperationType)
    { }

    [[gnu::always_inline]] bool Match(int bExtract, int oWithObservation, int oWithoutObservation, int oNotPresented,
                                      int oWithMeasure, int oWithInfraction, int oNotApplying, const int* pObjectLevels,
                                      int nOperationCount, const short* pOperations, int oActionFrame,
                                      int oOnExtractFirstPage) const
    {
        if (!m_withLevels || !pObjectLevels)
            return false;
        if (IsSet(bExtract) && IsSet(oOnExtractFirstPage))
            return true;
        if (m_operationType != 0) {
            bool found = false;
            for (int i = 0; pOperations && i < nOperationCount && !found; ++i)
                found = pOperations[i] == m_operationType;
            if (!found)
                return false;
        }
        // (Only a filter with a level asks for a matching path.)
        if (m_depth > 0 && !LevelsMatchAtDepth(pObjectLevels, m_levels, m_depth))
            return false;
        bool shown = !m_anyState || (m_obs && IsSet(oWithObservation)) || (m_noObs && IsSet(oWithoutObservation)) ||
            (m_notPresented && IsSet(oNotPresented)) || (m_measure && IsSet(oWithMeasure)) ||
            (m_infraction && IsSet(oWithInfraction)) || (m_notApplying && IsSet(oNotApplying));
        if (shown && IsSet(oActionFrame) && !m_actionFrame)
            shown = false;
        return shown;
    }

    // A text run (the operations are a run's).
    template <class Run>
    [[gnu::always_inline]] bool Shows(bool extract, const Run& r) const
    {
        return Match(extract ? 1 : 0, r.m_bWithObservation, r.m_bWithoutObservation, r.m_bNotPresented,
                     r.m_bWithMeasure, r.m_bWithInfraction, r.m_bOfficialOrNotApplying, r.m_nLevelValue,
                     r.m_pOperations ? r.m_nOperationCount : 0, r.m_pOperations.get(), r.m_bActionFrame,
                     r.m_bOnExtractFirstPage);
    }

private:
    bool m_obs, m_noObs, m_notPresented, m_measure, m_infraction, m_notApplying, m_actionFrame;
    bool m_anyState; // any of the six states selected
    bool m_withLevels; // a level path was given
    int m_depth; // of the level path
    short m_operationType;
    int m_levels[6];
};

// Tech 20.
inline bool MatchFilter20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                          int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                          short nOperationType, int bExtract, int oWithObservation, int oWithoutObservation,
                          int oNotPresented, int oWithMeasure, int oWithInfraction, int oNotApplying,
                          const int* pObjectLevels, int nOperationCount, const short* pOperations, int oActionFrame,
                          int oOnExtractFirstPage)
{
    return Match20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bNotApplying,
                   bActionFrame, pLevels, nOperationType)
        .Match(bExtract, oWithObservation, oWithoutObservation, oNotPresented, oWithMeasure, oWithInfraction,
               oNotApplying, pObjectLevels, nOperationCount, pOperations, oActionFrame, oOnExtractFirstPage);
}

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
    return Match16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bRegularControl,
                   bNonRegularControl, bOfficialReport, bExtract, pLevels)
        .Shows(o);
}
// Runs only: the operations are a run's.
template <class Run>
bool MatchObject20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                   int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels, short nOperationType,
                   int bExtract, const Run& r)
{
    return Match20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bNotApplying,
                   bActionFrame, pLevels, nOperationType)
        .Shows(IsSet(bExtract), r);
}

// The same predicates under the reader's whole filter f, each reading the
// fields of its generation.
template <class Obj>
bool MatchObject10(const FilterState& f, bool extract, const Obj& o)
{
    return MatchObject10(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_nLevelFilter,
                         f.m_bActionFrame, extract ? 1 : 0, o);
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
