// Text search of tech 10, 35 and 20: forwards or backwards from a report
// y, over the working layout under the reader's filter. The search replays
// the drawing's placement of the shown runs on its own copies of the
// records, and searches the page-header block with its placeholders filled
// in (the block search takes the text as the reader typed it and folds its
// case itself, as the page search does). The tech 16 search lives in KlRepObj16Find.cpp.
#include "Cp1252.h"
#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "KlRepObj20.h"
#include "PageWalk.h"
#include "RunPlacement20.h"

namespace {

// What a search of any generation shares: the find text, the direction
// rule and the walk over the pages.
struct Search {
    CKlRepObj& rep;
    std::string find;
    bool matchCase;
    klr::FindState st;

    Search(CKlRepObj& r, const klr::FindRequest& request)
        : rep(r),
          find(request.text),
          matchCase(request.bMatchCase != 0)
    {
        if (!matchCase)
            find = klr::ToUpper1252(find);
        st.yStart = request.yStart;
        st.up = request.bFindUp == 1;
    }

    // A run at report y as a candidate.
    void Candidate(int y, const CTextObj& run)
    {
        if (!st.Wants(y))
            return;
        const int at = klr::FindInRunText(find, run.m_strText, matchCase);
        if (at >= 0)
            st.Take(y, run.m_nRunId, at);
    }

    template <class PageFn>
    void Pages(WORD downStart, PageFn&& walkPage)
    {
        const int last = rep.m_pDoc->m_nWorkPageCount;
        for (int n = st.up ? 1 : downStart; n <= last && !st.done; ++n) {
            CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
            if (!page)
                break;
            walkPage(*page);
        }
    }

    template <class Visit>
    void Records(const CPageInfoObj& page, Visit&& visit)
    {
        klr::WalkPageRecords(rep, page.m_nWorkStart, page.m_nWorkEnd, klr::PageWalkRules::Search, st.done, visit);
    }

    // Walks a page's borders and text runs into border and run. Under no
    // filter every run outside an action frame is a candidate at its
    // stored place; under a filter onBorder() gets each border read and
    // onRun() each run, and returns true to end the walk.
    template <class OnBorder, class OnRun>
    void Runs(const CPageInfoObj& page, bool filter, CTextObj& run, CBorderObj& border, OnBorder&& onBorder,
              OnRun&& onRun)
    {
        Records(page, [&](const klr::WalkRecord& rec) -> int {
            const WORD len = static_cast<WORD>(rec.length);
            if (rec.type == klr::REC_BORDER) {
                const int used = border.Parse(rec.payload, len);
                if (used != 0 && filter)
                    onBorder();
                return used;
            }
            if (rec.type != klr::REC_TEXT)
                return rec.length;
            const int used = run.Read(rec.payload, len);
            if (used == 0)
                return 0;
            if (!filter) {
                if (!run.m_bActionFrame)
                    Candidate(klr::PageTop(page) + run.m_rect.top, run);
                return st.done ? -1 : used;
            }
            return onRun() ? -1 : used;
        });
    }

    int Finish(int* pFoundRun, int* pFoundPos) const
    {
        if (st.have) {
            if (pFoundRun)
                *pFoundRun = st.run;
            if (pFoundPos)
                *pFoundPos = st.pos;
        }
        return st.result;
    }
};

// What the layout walk of a page places, as candidates of the search: the
// runs at the places where the drawing puts them, the extract's runs with
// their placeholders filled in, the page-header block's hits.
template <class Substitute, class HeaderBlock>
struct SearchSink {
    Search& s;
    const CPageInfoObj& page;
    Substitute& substitute;
    HeaderBlock& headerBlock;

    void Run(CTextObj& run, const klr::ParagraphArgs&) { s.Candidate(klr::PageTop(page) + run.m_rect.top, run); }
    void ExtractRun(CTextObj& run, const klr::ParagraphArgs& parag)
    {
        const int at = klr::FindPlaceholder(run.m_strText);
        if (at >= 0)
            substitute(run, at, page);
        Run(run, parag);
    }
    void Header()
    {
        int hitRun = 0, hitPos = 0;
        const int y = headerBlock(page, &hitRun, &hitPos);
        s.st.TakeBlock(y, hitRun, hitPos);
    }
    void StoredBorder(CBorderObj&) { }
    void Border(CBorderObj&) { }
    void Picture(bool, const klr::WalkRecord&) { }
    bool Done() const { return s.st.done; }
    bool Below(const CTextObj&) const { return false; }
};

// The search of tech 10/35 and 20: each page of the working layout laid out
// by layOut(page, objects, sink), the walk its drawing makes.
template <class LayOut, class Substitute, class HeaderBlock>
void FindLaidOutRuns(Search& s, WORD downStart, LayOut&& layOut, Substitute&& substitute, HeaderBlock&& headerBlock)
{
    klr::OwnPageObjects own;
    s.Pages(downStart, [&](CPageInfoObj& page) {
        SearchSink<Substitute, HeaderBlock> sink {s, page, substitute, headerBlock};
        layOut(page, own.Objects(), sink);
    });
}

} // namespace

int CKlRepObj::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                        BOOL bNotPresented, BOOL bActionFrame, const int* nLevelFilter, int* pFoundRun, int* pFoundPos,
                        BOOL bMatchCase, BOOL bFindUp)
{
    return FindText(klr::FindRequest {std::move(strFind), yStart,
                                      klr::FilterState::Of10(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bActionFrame, nLevelFilter),
                                      bMatchCase, bFindUp},
                    pFoundRun, pFoundPos);
}

int CKlRepObj::FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos)
{
    Search s(*this, request);
    const klr::Filter10 f(request.filter);
    FindLaidOutRuns(
        s, m_pPages->PageAtPosition(request.yStart, m_pDoc->m_nWorkPageCount),
        [&](const CPageInfoObj& page, const klr::PageObjects& o, auto& sink) {
            klr::LayOutPage10(*this, page, f, o, sink);
        },
        [&](CTextObj& run, int at, const CPageInfoObj& page) {
            SubstituteField(&run, at, klr::FieldRequest {nullptr, 1, page.m_nNumber, f.s});
        },
        [&](const CPageInfoObj& page, int* hitRun, int* hitPos) {
            return FindInHeaderBlock(request, klr::PageTop(page), page.m_nWorkNumber, hitRun, hitPos);
        });
    return s.Finish(pFoundRun, pFoundPos);
}

int CKlRepObj20::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying,
                          BOOL bActionFrame, const int* nLevelFilter, short nOperationType, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    return FindText(klr::FindRequest {std::move(strFind), yStart,
                                      klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bWithMeasure, bWithInfraction, bNotApplying, bActionFrame,
                                                             nLevelFilter, nOperationType),
                                      bMatchCase, bFindUp},
                    pFoundRun, pFoundPos);
}

int CKlRepObj20::FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos)
{
    Search s(*this, request);
    const klr::Filter20 f(request.filter);
    FindLaidOutRuns(
        s, m_pPages->PageAtPosition(request.yStart, m_pDoc->m_nWorkPageCount),
        [&](const CPageInfoObj& page, const klr::PageObjects& o, auto& sink) {
            klr::LayOutPage20(*this, page, f, o, sink);
        },
        [&](CTextObj& run, int at, const CPageInfoObj& page) {
            SubstituteField(&run, at, klr::FieldRequest {nullptr, 1, page.m_nNumber, f.s});
        },
        [&](const CPageInfoObj& page, int* hitRun, int* hitPos) {
            return FindInHeaderBlock(request, klr::PageTop(page), page.m_nWorkNumber, hitRun, hitPos);
        });
    return s.Finish(pFoundRun, pFoundPos);
}
