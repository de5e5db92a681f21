// The report object of tech 20: the common report plus its operation types.
#pragma once
#include "KlRepObj.h"
#include <vector>

#include "OperationObj.h"
#include "WalkedCodes.h"

class CKlRepObj20 : public CKlRepObj {
public:
    klr::Generation Generation() const override { return klr::Generation::Tech20; }

    // The common load, then the operations section.
    void Load(const std::string& path) override;
    // Fills m_operations from the operations section.
    void LoadOperations();

    // Filter predicates and repagination of tech 20 (KlRepObj20Filter.cpp).
    static bool MatchFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                            int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                            short nOperationType, int bExtract, int oWithObservation, int oWithoutObservation,
                            int oNotPresented, int oWithMeasure, int oWithInfraction, int oNotApplying,
                            const int* pObjectLevels, int nOperationCount, const short* pOperations, int oActionFrame,
                            int oOnExtractFirstPage);
    static bool MatchTextFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels,
                                short nOperationType, int bExtract, const CTextObj* pRun);
    static bool IsExtractFirstPage(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                                   int bWithInfraction, int bNotApplying, const int* pLevels, short nOperationType,
                                   short nPage);
    int ApplyFilter(int bWithObservation, int bWithoutObservation, int bNotPresented, int bWithMeasure,
                    int bWithInfraction, int bNotApplying, int bActionFrame, const int* pLevels, short nOperationType,
                    int nSectionLevel);
    // Placeholder fields, page-header block, page drawing and text search
    // of tech 20.
    void SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                         BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                         BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, short nOperationType);
    short DrawHeaderBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation, BOOL bWithoutObservation,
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
    int FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented,
                 BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, BOOL bActionFrame, const int* nLevelFilter,
                 short nOperationType, int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp);
    // The same operations taking one request value each; the forms above
    // hand their arguments on to these.
    void SubstituteField(CTextObj* pText, int nPos, const klr::FieldRequest& request);
    short DrawHeaderBlock(const klr::BlockRequest& request);
    int FindInHeaderBlock(const klr::FindRequest& find, int nPageTop, int nPage, int* pFoundRun, int* pFoundPos,
                          int* pFoundX = nullptr);
    short DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& request);
    int FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX = nullptr);
    int ApplyFilter(const klr::FilterState& filter);

    // The layout code that a text run at body offset bodyOffset takes when
    // it has no layout byte: the code of the body run before it in the
    // body's record order (all runs, shown or hidden), 0 before the first
    // run carrying one. A walk that starts at bodyOffset gives its run
    // record this code first.
    short LayoutCodeAt(int bodyOffset);
    // Takes the layout codes of the stored pages up to number nPage, in
    // number order, keeping keepFrom in the body window: the repagination
    // calls it as its walk comes to each stored page, so that the codes
    // are read with the walk's window rather than in a walk of their own.
    void TakeStoredPageCodes(int nPage, int keepFrom);
    // The same from the records the repagination walk reads: it comes to
    // stored page nPage (the pages before it not walked are taken as
    // TakeStoredPageCodes takes them), hands every record it reads to
    // WalkCodes() (klr::WalkedCodes::Read), and ends the page's walk at
    // body offset end. A page walked as the codes are read gets its codes
    // from the walk, any other as TakeStoredPageCodes takes it; and
    // LayoutCodeAt answers for every offset the walk read up to on the
    // last two pages it walked.
    void WalkStoredPage(int nPage, int keepFrom);
    void WalkStoredPageEnd(int end, int keepFrom);
    klr::WalkedCodes& WalkCodes() { return m_walked; }
    // Forgets what the walk met (the report's codes stay).
    void EndWalk();

    const COperationMap& Operations() const { return m_operations; }

    COperationMap m_operations;

private:
    // The code entering each stored page and the code after it, by page
    // number, and the index of the stored pages' ranges: made once per
    // load, the codes page by page as the first repagination walks the
    // stored pages (TakeStoredPageCodes), the rest when first needed.
    void MakeEntryLayoutCodes();
    // Starts the table: no page's codes taken yet, the index made.
    void StartLayoutCodes();
    // The index of the stored pages 1 to the highest page (those with a
    // range) that are in the page table now.
    void MakeLayoutPageIndex();
    // Empties that index (and the page a walk resumes from).
    void ClearLayoutPageIndex();
    // False once the pages past the header's page count that the index
    // holds have been removed from the page table.
    bool LayoutPageIndexCurrent() const;
    klr::WalkedCodes m_walked; // what the repagination walk met

    std::vector<short> m_entryLayoutCode, m_exitLayoutCode;
    bool m_bEntryLayoutCodes = false; // the codes of every stored page are taken
    bool m_bLayoutCodesStarted = false;
    int m_nCodedPages = 0; // stored pages 1 .. this have their codes taken
    short m_nNextLayoutCode = 0; // the code after the last page taken

    // The stored page holding a body offset: the offsets at which the set
    // of stored pages holding them changes, in rising order, each with the
    // lowest-numbered page holding [offset, next offset), 0 for none.
    std::vector<int> m_holderFrom;
    std::vector<int> m_holderPage;
    // The stored pages' distinct ends (0 or more) in rising order, each
    // with the lowest-numbered page ending there.
    std::vector<int> m_endAt;
    std::vector<int> m_endPage;
    // Where the last look-ups in m_holderFrom and m_endAt ended.
    std::size_t m_nHolderHint = 0, m_nEndHint = 0;
    // The highest-numbered indexed page past the header's page count (0
    // for none) with its range, to tell when it has left the page table.
    int m_nIndexedExtraPage = 0;
    int m_nIndexedExtraStart = 0, m_nIndexedExtraEnd = 0;
    // Where the last walk from a holding page's start stopped: the page,
    // the offset asked for, the next record head, the code there.
    int m_nResumePage = 0;
    int m_nResumeAsked = 0;
    int m_nResumeHead = 0;
    short m_nResumeCode = 0;
};
