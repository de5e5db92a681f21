// Text search of the three generations: forwards or backwards from a report
// y, over the working layout under the reader's filter. The search replays
// the drawing's placement of the shown runs on its own copies of the
// records, and searches the page-header block (and, in tech 16, the
// page-end block) with their placeholders filled in.
#include "Cp1252.h"
#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "KlRepObj20.h"
#include "PageWalk.h"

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
        const int last = static_cast<short>(rep.m_pDoc->m_nWorkPageCount);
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

// The placement state that the searches of tech 10/35 and 20 replay.
struct Placement {
    short runY = 0, prevTop = 0, prevBottom = 0, hiddenTop = 0;
    int placed = 0, inFrame = 0;
    short frameTop = 0, frameBottom = 0;
    short lastLeft = 0, lastPlacedTop = 0; // tech 20
};

// Places a shown run under a filter by the tech 10/35 search rules, or
// with firstGap -200 and the alignment rule for tech 20; returns its moved
// top.
short Place(Placement& s, const CTextObj& run, short tm, bool tech20)
{
    const short top = static_cast<short>(run.m_rect.top);
    const short bottom = static_cast<short>(run.m_rect.bottom);
    const short firstGap = tech20 ? -200 : -400;
    int gap;
    if (run.m_bActionFrame == 1) {
        int ref;
        if (s.inFrame == 0) {
            s.runY = static_cast<short>(s.runY - 200);
            s.inFrame = 1;
            s.frameTop = static_cast<short>(top + 200);
            ref = static_cast<short>(bottom + 200);
        } else {
            ref = s.frameBottom;
        }
        if (top > s.frameTop)
            ref = tm;
        if (s.placed == 1) {
            gap = top - ref;
        } else if (ref == tm) {
            gap = firstGap;
        } else {
            gap = s.hiddenTop - ref;
            if (gap >= 0)
                gap = -200;
        }
        s.frameTop = top;
        s.frameBottom = bottom;
    } else {
        if (top > s.prevTop) {
            s.prevBottom = tm;
            s.hiddenTop = 0;
        }
        if (s.placed == 1) {
            gap = top - s.prevBottom;
        } else if (s.prevBottom == tm) {
            gap = firstGap;
        } else {
            gap = s.hiddenTop - s.prevBottom;
            if (gap >= 0)
                gap = -200;
        }
        s.prevTop = top;
        s.prevBottom = bottom;
        s.inFrame = 0;
    }
    s.runY = static_cast<short>(s.runY + gap);
    short movedTop = s.runY;
    s.runY = static_cast<short>(s.runY + (bottom - top));
    s.placed = 1;
    if (tech20) {
        const short left = static_cast<short>(run.m_rect.left);
        if (left - s.lastLeft > 4000 && s.lastPlacedTop != 0 && s.lastPlacedTop > movedTop) {
            const short d = static_cast<short>(s.lastPlacedTop - movedTop);
            movedTop = static_cast<short>(movedTop + d);
            s.runY = static_cast<short>(s.runY + d);
            s.prevTop = static_cast<short>(s.prevTop + d);
        }
        s.lastLeft = left;
        s.lastPlacedTop = movedTop;
    }
    return movedTop;
}

void Hidden(Placement& s, const CTextObj& run, short tm)
{
    const short top = static_cast<short>(run.m_rect.top);
    if (top == s.prevTop)
        return;
    if (top > s.hiddenTop && s.inFrame == 0) {
        s.prevTop = 0;
        s.prevBottom = tm;
        s.hiddenTop = 0;
    }
    if (s.placed == 1)
        s.hiddenTop = top;
    s.placed = 0;
}

// The walk that the tech 10/35 and tech 20 searches share: the unfiltered
// runs at their stored places, the extract's first page at its stored
// places with its placeholders filled in, the page-header block above the
// first shown run, and the other shown runs placed by Place. The
// generations differ in the filter (shows, extractPage), the placeholders
// (substitute), the header block (headerBlock) and, by tech20, in the
// placement rules and in what a page of the extract leaves behind.
template <class Shows, class ExtractPage, class Substitute, class HeaderBlock>
void FindPlacedRuns(Search& s, bool filter, WORD downStart, bool tech20, Shows&& shows, ExtractPage&& extractPage,
                    Substitute&& substitute, HeaderBlock&& headerBlock)
{
    CDocObj& doc = *s.rep.m_pDoc;
    const short tm = static_cast<short>(-doc.m_nTopMargin);
    Placement p;
    p.prevBottom = tm;
    bool pageBeforeExtract = false;
    CTextObj run;
    CBorderObj border;
    s.Pages(downStart, [&](CPageInfoObj& page) {
        const bool onExtractPage = extractPage(page);
        const bool extract = onExtractPage && page.m_nWorkStart <= page.m_nEnd;
        bool first = true;
        auto onBorder = [&] {
            if (run.m_bActionFrame && shows(extract, run))
                p.runY = static_cast<short>(p.runY + (static_cast<short>(border.m_nY2) - p.frameBottom) - 200);
        };
        s.Runs(page, filter, run, border, onBorder, [&]() -> bool {
            if (!shows(extract, run)) {
                if (!extract)
                    Hidden(p, run, tm);
                return false;
            }
            if (extract) {
                const short top = static_cast<short>(run.m_rect.top);
                p.prevTop = top;
                p.prevBottom = static_cast<short>(run.m_rect.bottom);
                p.runY = p.prevBottom;
                if (tech20) {
                    p.hiddenTop = top;
                    p.placed = 1;
                    p.lastLeft = static_cast<short>(run.m_rect.left);
                    p.lastPlacedTop = top;
                }
                const int at = klr::FindPlaceholder(run.m_strText);
                if (at >= 0)
                    substitute(run, at, page);
                s.Candidate(klr::PageTop(page) + run.m_rect.top, run);
                return s.st.done;
            }
            if (first) {
                first = false;
                if (pageBeforeExtract)
                    p.placed = 0;
                int hitRun = 0, hitPos = 0;
                const int y = headerBlock(page, &hitRun, &hitPos);
                s.st.TakeBlock(y, hitRun, hitPos);
                p.runY = doc.m_nLayoutStep;
                if (s.st.done)
                    return true;
            }
            const short movedTop = Place(p, run, tm, tech20);
            s.Candidate(klr::PageTop(page) + movedTop, run);
            return s.st.done;
        });
        // Tech 20 remembers an extract page even when its range was empty.
        pageBeforeExtract = tech20 ? onExtractPage : extract;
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
    const bool filter = bWithObservation || bWithoutObservation || bNotPresented || AnyLevel(nLevelFilter);
    FindPlacedRuns(
        s, filter, m_pPages->PageAtPosition(yStart, 0), false,
        [&](bool extract, const CTextObj& r) {
            return klr::MatchObject10(bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter,
                                      bActionFrame, extract ? 1 : 0, r);
        },
        [&](const CPageInfoObj& page) {
            return nLevelFilter && klr::IsExtractFirstPage10(bWithObservation, bWithoutObservation, bNotPresented,
                                                             nLevelFilter, static_cast<short>(page.m_nNumber));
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
    const bool filter = bWithObservation || bWithoutObservation || bNotPresented || bWithMeasure ||
                        bWithInfraction || bNotApplying || AnyLevel(nLevelFilter) || nOperationType != 0;
    FindPlacedRuns(
        s, filter, m_pPages->PageAtPosition(yStart, m_pDoc->m_nWorkPageCount), true,
        [&](bool extract, const CTextObj& r) {
            return klr::MatchObject20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                      bWithInfraction, bNotApplying, bActionFrame, nLevelFilter, nOperationType,
                                      extract ? 1 : 0, r);
        },
        [&](const CPageInfoObj& page) {
            return nLevelFilter && klr::IsExtractFirstPage20(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bWithMeasure, bWithInfraction, bNotApplying,
                                                             nLevelFilter, nOperationType,
                                                             static_cast<short>(page.m_nNumber));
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
