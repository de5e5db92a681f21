// The report object of tech 16. Its own operations (repagination, page
// drawing, search) are added by the classes that build them.
#pragma once
#include "KlRepObj.h"

class CKlRepObj16 : public CKlRepObj {
public:
    // Filter predicates and repagination of tech 16 (KlRepObj16Filter.cpp).
    static bool MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                            int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                            int bExtract, const int* pLevels, int oWithObservation, int oWithoutObservation,
                            int oNotPresented, int oWithMeasure, int oWithInfraction, int oRegularControl,
                            int oNonRegularControl, int oOfficialReport, int oOnExtractFirstPage,
                            const int* pObjectLevels, int oActionFrame);
    static bool MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                int bWithInfraction, int bRegularControl, int bNonRegularControl,
                                int bOfficialReport, int bExtract, const int* pLevels, const CTextObj* pRun);
    static bool MatchBorderFilter(int bWithObservation, int bWithoutObservation, int bNotPresented,
                                  int bWithMeasure, int bWithInfraction, int bRegularControl,
                                  int bNonRegularControl, int bOfficialReport, int bExtract, const int* pLevels,
                                  const CBorderObj* pBorder);
    static bool IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented,
                                   int bWithMeasure, int bWithInfraction, int bRegularControl,
                                   int bNonRegularControl, int bOfficialReport, const int* pLevels, short nPage);
    int ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                    int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                    const int* pLevels);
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
