// Text search of tech 10, 35 and 20: forwards or backwards from a report
// y, over the working layout under the reader's filter. The search replays
// the drawing's placement of the shown runs on its own copies of the
// records, and searches the page-header block with its placeholders filled
// in (the block search takes the text as the reader typed it and folds its
// case itself, as the page search does). The tech 16 search lives in
// KlRepObj16Find.cpp.
#include <algorithm>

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
    klr::FindPass st;

    Search(CKlRepObj& r, const klr::FindRequest& request)
        : rep(r),
          find(request.text),
          matchCase(request.bMatchCase != 0)
    {
        if (!matchCase)
            find = klr::ToUpper1252(find);
        st.Start(request);
    }

    // A run at report y as a candidate.
    void Candidate(long long y, const CTextObj& run) { st.Offer(y, run.m_rect.left, run, find, matchCase); }

    // Walks the pages from where the search starts: downward from the
    // page at the start (downStart; for Find Next the page of the last
    // hit), upward from page 1 (for Find Next up to the page of the last
    // hit).
    template <class PageFn>
    void Pages(WORD downStart, PageFn&& walkPage)
    {
        const int count = rep.m_pDoc->m_nWorkPageCount;
        const int resumePage = st.resume ? klr::ResumePage(*rep.m_pPages, st.from.y, rep.m_pDoc->m_nWorkPageCount) : 0;
        const int first = st.up ? 1 : st.resume ? resumePage : downStart;
        const int last = st.resume && st.up ? std::min(resumePage, count) : count;
        for (int n = first; n <= last && !st.done; ++n) {
            CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
            if (!page)
                break;
            walkPage(*page);
            st.EndPage();
        }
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
        int hitRun = 0, hitPos = 0, hitX = 0;
        const int y = headerBlock(page, &hitRun, &hitPos, &hitX);
        s.st.TakeBlock(y, hitX, hitRun, hitPos);
    }
    void StoredBorder(CBorderObj&) { }
    void Border(CBorderObj&) { }
    void Picture(bool, const klr::WalkRecord&) { }
    bool Done() const { return s.st.done; }
    bool Below(const CTextObj&) const { return false; }
};

// The search of tech 10/35 and 20 on rep: each page of the working layout
// laid out by layOut(page, filter, objects, sink), the walk its drawing
// makes, under the generation's Filter, with the report's own fields and
// page-header block search.
template <class Filter, class Report, class LayOut>
int FindLaidOutRuns(Report& rep, const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX,
                    LayOut&& layOut)
{
    Search s(rep, request);
    const klr::ReportBodyWindow::Reading reading(rep.BodyWindow());
    const Filter f(request.filter);
    auto substitute = [&](CTextObj& run, int at, const CPageInfoObj& page) {
        rep.SubstituteField(&run, at, klr::FieldRequest {nullptr, 1, page.m_nNumber, f.s});
    };
    auto headerBlock = [&](const CPageInfoObj& page, int* hitRun, int* hitPos, int* hitX) {
        return rep.FindInHeaderBlock(request, page.m_nWorkTop, page.m_nWorkNumber, hitRun, hitPos, hitX);
    };
    klr::OwnPageObjects own;
    s.Pages(rep.m_pPages->PageAtPosition(request.yStart, rep.m_pDoc->m_nWorkPageCount), [&](CPageInfoObj& page) {
        SearchSink<decltype(substitute), decltype(headerBlock)> sink {s, page, substitute, headerBlock};
        layOut(page, f, own.Objects(), sink);
    });
    return s.st.Finish(pFoundRun, pFoundPos, pFoundX);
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

int CKlRepObj::FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX)
{
    return FindLaidOutRuns<klr::Filter10>(*this, request, pFoundRun, pFoundPos, pFoundX,
                                          [&](const CPageInfoObj& page, const klr::Filter10& f,
                                              const klr::PageObjects& o,
                                              auto& sink) { klr::LayOutPage10(*this, page, f, o, sink); });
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

int CKlRepObj20::FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX)
{
    return FindLaidOutRuns<klr::Filter20>(*this, request, pFoundRun, pFoundPos, pFoundX,
                                          [&](const CPageInfoObj& page, const klr::Filter20& f,
                                              const klr::PageObjects& o,
                                              auto& sink) { klr::LayOutPage20(*this, page, f, o, sink); });
}
