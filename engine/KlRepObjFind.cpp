// Text search of the three generations: forwards or backwards from a report
// y, over the working layout under the reader's filter. The search replays
// the drawing's placement of the shown runs on its own copies of the
// records, and searches the page-header block (and, in tech 16, the
// page-end block) with their placeholders filled in.
#include "Cp1252.h"
#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "PageWalk.h"
#include "RunPlacement16.h"
#include "RunPlacement20.h"

namespace {

bool AnyLevel(const int* levels)
{
    for (int i = 0; levels && i < 6; ++i)
        if (levels[i] != 0)
            return true;
    return false;
}

// What a search of any generation shares: the find text, the direction
// rule and the walk over the pages.
struct Search {
    CKlRepObj& rep;
    std::string find;
    bool matchCase;
    klr::FindState st;

    Search(CKlRepObj& r, std::string text, int yStart, BOOL bMatchCase, BOOL bFindUp)
        : rep(r), find(std::move(text)), matchCase(bMatchCase != 0)
    {
        if (!matchCase)
            find = klr::ToUpper1252(find);
        st.yStart = yStart;
        st.up = bFindUp == 1;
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
        if (!rep.m_pDoc || !rep.m_pPages)
            return;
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
    void StoredBorder(CBorderObj&) {}
    void Border(CBorderObj&) {}
    void Picture(bool, const klr::WalkRecord&) {}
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
        SearchSink<Substitute, HeaderBlock> sink{s, page, substitute, headerBlock};
        layOut(page, own.Objects(), sink);
    });
}

} // namespace

int CKlRepObj::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                        BOOL bNotPresented, BOOL bActionFrame, const int* nLevelFilter, int* pFoundRun,
                        int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    Search s(*this, std::move(strFind), yStart, bMatchCase, bFindUp);
    if (!m_pDoc || !m_pPages)
        return FIND_NOT_FOUND;
    const klr::Filter10 f{bWithObservation, bWithoutObservation, bNotPresented, bActionFrame, nLevelFilter};
    FindLaidOutRuns(
        s, m_pPages->PageAtPosition(yStart, m_pDoc->m_nWorkPageCount),
        [&](const CPageInfoObj& page, const klr::PageObjects& o, auto& sink) {
            klr::LayOutPage10(*this, page, f, o, sink);
        },
        [&](CTextObj& run, int at, const CPageInfoObj& page) {
            SubstituteField(nullptr, &run, at, page.m_nNumber, bWithObservation, bWithoutObservation, bNotPresented,
                            nLevelFilter, 1, 0, 0, 0, 0, 0);
        },
        [&](const CPageInfoObj& page, int* hitRun, int* hitPos) {
            return FindInHeaderBlock(s.find, yStart, klr::PageTop(page), page.m_nWorkNumber, bWithObservation,
                                     bWithoutObservation, bNotPresented, nLevelFilter, hitRun, hitPos, bMatchCase,
                                     bFindUp);
        });
    return s.Finish(pFoundRun, pFoundPos);
}

int CKlRepObj20::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying,
                          BOOL bActionFrame, const int* nLevelFilter, short nOperationType, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    Search s(*this, std::move(strFind), yStart, bMatchCase, bFindUp);
    if (!m_pDoc || !m_pPages)
        return FIND_NOT_FOUND;
    const klr::Filter20 f{bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,  bWithInfraction,
                          bNotApplying,     bActionFrame,        nLevelFilter,  nOperationType};
    FindLaidOutRuns(
        s, m_pPages->PageAtPosition(yStart, m_pDoc->m_nWorkPageCount),
        [&](const CPageInfoObj& page, const klr::PageObjects& o, auto& sink) {
            klr::LayOutPage20(*this, page, f, o, sink);
        },
        [&](CTextObj& run, int at, const CPageInfoObj& page) {
            SubstituteField(nullptr, &run, at, page.m_nNumber, bWithObservation, bWithoutObservation, bNotPresented,
                            nLevelFilter, 1, bWithMeasure, bWithInfraction, bNotApplying, nOperationType);
        },
        [&](const CPageInfoObj& page, int* hitRun, int* hitPos) {
            return FindInHeaderBlock(s.find, yStart, klr::PageTop(page), page.m_nWorkNumber, bWithObservation,
                                     bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bNotApplying,
                                     nLevelFilter, nOperationType, hitRun, hitPos, bMatchCase, bFindUp);
        });
    return s.Finish(pFoundRun, pFoundPos);
}

int CKlRepObj16::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                          BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    if (pFoundPos)
        *pFoundPos = -1;
    Search s(*this, std::move(strFind), yStart, bMatchCase, bFindUp);
    if (!m_pDoc || !m_pPages)
        return FIND_NOT_FOUND;
    const bool filter = bWithObservation || bWithoutObservation || bNotPresented || bWithMeasure ||
                        bWithInfraction || bRegularControl || bNonRegularControl || bOfficialReport ||
                        AnyLevel(nLevelFilter);
    const short tm = static_cast<short>(-m_pDoc->m_nTopMargin);
    static const int kNoLevels[6] = {};
    klr::RunPlacement16 p(tm, m_pDoc->m_nColumn2Left, m_pDoc->m_nColumn3Left);
    CTextArray pending;
    CTextObj run;
    CBorderObj border;

    auto match = [&](bool extract, const int* levels, const auto& object) {
        return klr::MatchObject16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                  bWithInfraction, bRegularControl, bNonRegularControl, bOfficialReport,
                                  extract ? 1 : 0, levels, object);
    };

    // Searches the pending runs before a later run; true when they gave
    // the hit.
    auto searchPending = [&](const CPageInfoObj& page) -> bool {
        if (pending.IsEmpty())
            return false;
        int hitRun = 0, hitPos = 0;
        BOOL done = 0;
        const int y = pending.Find(s.find, yStart, klr::PageTop(page), &hitRun, &hitPos, bMatchCase, bFindUp, &done);
        bool hit = false;
        if (y != FIND_NOT_FOUND) {
            s.st.Take(y, hitRun, hitPos);
            hit = true;
        }
        if (done)
            s.st.done = true;
        return hit;
    };

    s.Pages(m_pPages->PageAtPosition(yStart, m_pDoc->m_nWorkPageCount), [&](CPageInfoObj& page) {
        const bool lead = bOfficialReport == 1 && page.m_nWorkNumber <= m_nLeadPortraitPages;
        const int* levels = lead ? kNoLevels : nLevelFilter;
        const bool extract =
            nLevelFilter && klr::IsExtractFirstPage16(bWithObservation, bWithoutObservation, bNotPresented,
                                                      bWithMeasure, bWithInfraction, bRegularControl,
                                                      bNonRegularControl, bOfficialReport, nLevelFilter,
                                                      static_cast<short>(page.m_nNumber));
        if (bOfficialReport == 1 && page.m_nWorkNumber == m_nLeadPortraitPages + 1) {
            p.placed = 0;
            p.ClearPrevious();
        }
        bool first = true;
        auto onBorder = [&] {
            if (match(extract, levels, border))
                p.PlaceBorder(static_cast<short>(border.m_nY1), static_cast<short>(border.m_nY2),
                              border.m_nSide == 0);
        };
        s.Runs(page, filter, run, border, onBorder, [&]() -> bool {
            const short top = static_cast<short>(run.m_rect.top);
            const short bottom = static_cast<short>(run.m_rect.bottom);
            const short left = static_cast<short>(run.m_rect.left);
            if (!match(extract, levels, run)) {
                p.Hide(top);
                return false;
            }
            if (extract) {
                // The extract's first page keeps its stored places.
                if (!searchPending(page))
                    s.Candidate(klr::PageTop(page) + top, run);
                return s.st.done;
            }
            if (first && !lead) {
                first = false;
                int hitRun = 0, hitPos = 0;
                const int y = FindInHeaderBlock(s.find, yStart, klr::PageTop(page), page.m_nWorkNumber,
                                                bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter,
                                                &hitRun, &hitPos, bMatchCase, bFindUp);
                s.st.TakeBlock(y, hitRun, hitPos);
                if (s.st.done)
                    return true;
                p.ClearPrevious();
                p.ClearLowest();
                p.runY = static_cast<short>(m_pDoc->m_nLayoutStep + 200);
            }
            const short movedTop = p.Place(top, bottom, left, run.m_bBlockStart == 1, lead, pending, false);
            if (left < p.col2 && page.m_nWorkOrientation == 0) {
                CTextObj copy(run);
                copy.m_rect.bottom = movedTop + (bottom - top);
                copy.m_rect.top = movedTop;
                pending.Add(&copy);
                return false;
            }
            if (!searchPending(page) && !s.st.done)
                s.Candidate(klr::PageTop(page) + movedTop, run);
            return s.st.done;
        });
        pending.RemoveAll();
        if (!s.st.done && filter && !lead) {
            int hitRun = 0, hitPos = 0;
            const int y = FindInPageEndBlock(
                s.find, yStart, klr::PageTop(page) + klr::PageBottom(page) - m_pDoc->m_nPageEndOffset,
                page.m_nWorkNumber, bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter, &hitRun,
                &hitPos, bMatchCase, bFindUp);
            s.st.TakeBlock(y, hitRun, hitPos);
        }
    });
    return s.Finish(pFoundRun, pFoundPos);
}
