// The reader's filter as the documents hold it and the requests carry it to
// the report object: object-state flags, one selected value per level, the
// section level, the action-frame display and the operation type.
#pragma once
#include <initializer_list>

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

    // The filter of each generation from its flags and levels (a null
    // pLevels selects no level).
    static FilterState Of10(int bWithObservation, int bWithoutObservation, int bNotPresented, int bActionFrame,
                            const int* pLevels, int nSectionLevel = -1)
    {
        FilterState f;
        f.m_bWithObservation = bWithObservation;
        f.m_bWithoutObservation = bWithoutObservation;
        f.m_bNotPresented = bNotPresented;
        f.m_bActionFrame = bActionFrame;
        f.SetLevels(pLevels);
        f.m_nSectionLevel = nSectionLevel;
        return f;
    }
    static FilterState Of16(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                            int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                            const int* pLevels)
    {
        FilterState f = Of10(bWithObservation, bWithoutObservation, bNotPresented, 0, pLevels);
        f.m_bWithMeasure = bWithMeasure;
        f.m_bWithInfraction = bWithInfraction;
        f.m_bRegularControl = bRegularControl;
        f.m_bNonRegularControl = bNonRegularControl;
        f.m_bOfficialReport = bOfficialReport;
        return f;
    }
    static FilterState Of20(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                            int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                            short nOperationType, int nSectionLevel = -1)
    {
        FilterState f =
            Of10(bWithObservation, bWithoutObservation, bNotPresented, bActionFrame, pLevels, nSectionLevel);
        f.m_bWithMeasure = bWithMeasure;
        f.m_bWithInfraction = bWithInfraction;
        f.m_bNotApplying = bNotApplying;
        f.m_nOperationType = nOperationType;
        return f;
    }
    // The fields a report of each generation reads, the others cleared.
    FilterState Known10() const
    {
        return Of10(m_bWithObservation, m_bWithoutObservation, m_bNotPresented, m_bActionFrame, m_nLevelFilter,
                    m_nSectionLevel);
    }
    FilterState Known16() const
    {
        return Of16(m_bWithObservation, m_bWithoutObservation, m_bNotPresented, m_bWithMeasure, m_bWithInfraction,
                    m_bRegularControl, m_bNonRegularControl, m_bOfficialReport, m_nLevelFilter);
    }
    FilterState Known20() const
    {
        return Of20(m_bWithObservation, m_bWithoutObservation, m_bNotPresented, m_bWithMeasure, m_bWithInfraction,
                    m_bNotApplying, m_bActionFrame, m_nLevelFilter, m_nOperationType, m_nSectionLevel);
    }
    // The same filter with every flag 0 or 1, as the repaginations take it.
    FilterState Normalized() const
    {
        FilterState f = *this;
        for (int* flag : {&f.m_bWithObservation, &f.m_bWithoutObservation, &f.m_bNotPresented, &f.m_bWithMeasure,
                          &f.m_bWithInfraction, &f.m_bRegularControl, &f.m_bNonRegularControl, &f.m_bOfficialReport,
                          &f.m_bNotApplying, &f.m_bActionFrame})
            *flag = *flag != 0;
        return f;
    }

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
    // Whether a state flag (the action-frame display aside) is 1 or a
    // level value above 0 is selected: the page drawings of tech 10/35 and
    // 16 then return the extent of their layout.
    bool AnyStateOrPositiveLevel() const
    {
        bool above0 = false;
        for (int v : m_nLevelFilter)
            above0 = above0 || v > 0;
        return m_bWithObservation == 1 || m_bWithoutObservation == 1 || m_bNotPresented == 1 || m_bWithMeasure == 1 ||
            m_bWithInfraction == 1 || m_bRegularControl == 1 || m_bNonRegularControl == 1 || m_bOfficialReport == 1 ||
            m_bNotApplying == 1 || above0;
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
