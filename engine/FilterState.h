// The reader's filter as the documents hold it and hand it, field by field,
// to the report object: object-state flags, one selected value per level,
// the section level, the action-frame display and the operation type.
#pragma once

namespace klr {

struct FilterState {
    int m_bWithObservation = 0;
    int m_bWithoutObservation = 0;
    int m_bNotPresented = 0;
    int m_bWithMeasure = 0; // tech 16, tech 20
    int m_bWithInfraction = 0; // tech 16, tech 20
    int m_bRegularControl = 0; // tech 16
    int m_bNonRegularControl = 0; // tech 16
    int m_bOfficialReport = 0; // tech 16
    int m_bNotApplying = 0; // tech 20
    int m_bActionFrame = 0; // tech 10, 35, 20: show action-frame objects
    short m_nOperationType = 0; // tech 20: operation code, 0 none
    int m_nLevelFilter[6] = {}; // selected value id of levels 1..6, 0 none
    int m_nSectionLevel = -1; // -1 none, 0..5: a change of level 1..6 starts a page

    // Takes the six level values of pLevels; none when it is null.
    void SetLevels(const int* pLevels)
    {
        if (pLevels)
            for (int j = 0; j < 6; ++j)
                m_nLevelFilter[j] = pLevels[j];
    }
    bool AnyLevel() const
    {
        for (int v : m_nLevelFilter)
            if (v != 0)
                return true;
        return false;
    }
    // Whether the filter narrows a report of each generation. The
    // action-frame display and the section level never do.
    bool IsActive10() const { return m_bWithObservation || m_bWithoutObservation || m_bNotPresented || AnyLevel(); }
    bool IsActive16() const
    {
        return m_bWithObservation || m_bWithoutObservation || m_bNotPresented || m_bWithMeasure || m_bWithInfraction ||
            m_bRegularControl || m_bNonRegularControl || m_bOfficialReport || AnyLevel();
    }
    bool IsActive20() const
    {
        return m_bWithObservation || m_bWithoutObservation || m_bNotPresented || m_bWithMeasure || m_bWithInfraction ||
            m_bNotApplying || m_nOperationType != 0 || AnyLevel();
    }
};

} // namespace klr
