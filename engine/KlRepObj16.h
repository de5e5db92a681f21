// The report object of tech 16. Its own operations (repagination, page
// drawing, search) are added by the classes that build them.
#pragma once
#include "KlRepObj.h"

class CKlRepObj16 : public CKlRepObj {
public:
    // Block searches, page drawing and text search of tech 16.
    int FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                          BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    int FindInPageEndBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                           BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, int* pFoundRun,
                           int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    short DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen, BOOL bWithObservation,
                   BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                   BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                   BOOL bOfficialReport, const int* nLevelFilter, int nUnitsPerInch);
    int FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                 BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                 BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter, int* pFoundRun,
                 int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
};
