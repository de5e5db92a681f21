// The report object of tech 16. Its own operations (repagination, page
// drawing, search) are added by the classes that build them.
#pragma once
#include "KlRepObj.h"

class CKlRepObj16 : public CKlRepObj {
public:
    klr::Generation Generation() const override { return klr::Generation::Tech16; }

    // Filter predicates and repagination of tech 16 (KlRepObj16Filter.cpp).
    static bool MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                            int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                            int bExtract, const int* pLevels, int oWithObservation, int oWithoutObservation,
                            int oNotPresented, int oWithMeasure, int oWithInfraction, int oRegularControl,
                            int oNonRegularControl, int oOfficialReport, int oOnExtractFirstPage,
                            const int* pObjectLevels, int oActionFrame);
    static bool MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                                int bExtract, const int* pLevels, const CTextObj* pRun);
    static bool MatchBorderFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                  int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                                  int bExtract, const int* pLevels, const CBorderObj* pBorder);
    static bool IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                   int bWithInfraction, int bRegularControl, int bNonRegularControl,
                                   int bOfficialReport, const int* pLevels, short nPage);
    int ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                    int bWithInfraction, int bRegularControl, int bNonRegularControl, int bOfficialReport,
                    const int* pLevels);
    // Block drawing and searches of tech 16: the page-header block's
    // texts as drawn (action-frame runs only in the official report) and
    // the page-end block where the drawing moves it (its first object at
    // yBlockStart), both filled in with the page's working number and the
    // whole filter.
    int FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                          BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bWithMeasure,
                          BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl, BOOL bOfficialReport,
                          int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    int FindInPageEndBlock(std::string text, int yStart, int nPageTop, short yBlockStart, int nPage,
                           BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter,
                           BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                           BOOL bOfficialReport, int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    // The page-end block drawn with its first object at yStart and its
    // placeholders filled in as the page-header block's are; returns the
    // bottom of its last object, or yStart when it draws nothing.
    using CKlRepObj::DrawPageEndBlock;
    short DrawPageEndBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation, BOOL bWithoutObservation,
                           BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                           const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                           BOOL bNonRegularControl, BOOL bOfficialReport, short yStart);
    // Where the blocks end without drawing them: the page-header block's
    // bottom (0 when it holds nothing), and the lowest y the page-end block
    // reaches when its first object stands at yStart (yStart at the least).
    short HeaderBlockBottom(BOOL bOfficialReport);
    short PageEndBlockLowest(short yStart);
    // The extent of a working page as its drawing lays it out under the
    // filter: the lowest y of its page-end block, or its running y.
    short LaidOutPageBottom(const CPageInfoObj& page, BOOL bWithObservation, BOOL bWithoutObservation,
                            BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                            BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter);
    short DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen, BOOL bWithObservation,
                   BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                   BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                   BOOL bOfficialReport, const int* nLevelFilter, int nUnitsPerInch);
    int FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented,
                 BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                 BOOL bOfficialReport, const int* nLevelFilter, int* pFoundRun, int* pFoundPos, BOOL bMatchCase,
                 BOOL bFindUp);
    // The same operations taking one request value each; the forms above
    // hand their arguments on to these.
    int FindInHeaderBlock(const klr::FindRequest& find, int nPageTop, int nPage, int* pFoundRun, int* pFoundPos,
                          int* pFoundX = nullptr);
    int FindInPageEndBlock(const klr::FindRequest& find, int nPageTop, short yBlockStart, int nPage, int* pFoundRun,
                           int* pFoundPos, int* pFoundX = nullptr);
    short DrawPageEndBlock(const klr::BlockRequest& request, short yStart);
    short LaidOutPageBottom(const CPageInfoObj& page, const klr::FilterState& filter);
    short DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& request);
    int FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX = nullptr);
    int ApplyFilter(const klr::FilterState& filter);
};
