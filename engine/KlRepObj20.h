// The report object of tech 20: the common report plus its operation types.
#pragma once
#include "KlRepObj.h"
#include "OperationObj.h"

class CKlRepObj20 : public CKlRepObj {
public:
    // The common load, then the operations section.
    void Load(const std::string& path);
    // Fills m_operations from the operations section.
    void LoadOperations();

    // Filter predicates and repagination of tech 20 (KlRepObj20Filter.cpp).
    static bool MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                            int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                            short nOperationType, int bExtract, int oWithObservation, int oWithoutObservation,
                            int oNotPresented, int oWithMeasure, int oWithInfraction, int oNotApplying,
                            const int* pObjectLevels, int nOperationCount, const short* pOperations,
                            int oActionFrame, int oOnExtractFirstPage);
    static bool MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                                short nOperationType, int bExtract, const CTextObj* pRun);
    static bool IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented,
                                   int bWithMeasure, int bWithInfraction, int bNotApplying, const int* pLevels,
                                   short nOperationType, short nPage);
    int ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                    int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                    short nOperationType, int nSectionLevel);

    COperationMap m_operations;
};
