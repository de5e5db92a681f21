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

    // Placeholder fields, page-header block, page drawing and text search
    // of tech 20.
    void SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                         BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                         BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, short nOperationType);
    short DrawHeaderBlock(CDC* pDC, BOOL bScreen, short nPage, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                          const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying,
                          short nOperationType);
    int FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                          BOOL bWithoutObservation, BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction,
                          BOOL bNotApplying, const int* nLevelFilter, short nOperationType, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    short DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen, BOOL bWithObservation,
                   BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                   BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, BOOL bActionFrame,
                   const int* nLevelFilter, short nOperationType, int nUnitsPerInch);
    int FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                 BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, BOOL bActionFrame,
                 const int* nLevelFilter, short nOperationType, int* pFoundRun, int* pFoundPos, BOOL bMatchCase,
                 BOOL bFindUp);

    COperationMap m_operations;
};
