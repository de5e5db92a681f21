// Page drawing of tech 10 and 35: the page's body records drawn at their
// stored places with no filter, or under a filter with the hidden objects
// left out and the gaps closed, the page-header block above the first shown
// run, the find hit highlighted and a dotted separator under the page on
// screen.
#include "DC.h"
#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "PageWalk.h"

namespace {

bool MatchText10(BOOL obs, BOOL noObs, BOOL notPresented, const int* levels, BOOL actionFrame, bool extract,
                 const CTextObj& run)
{
    return klr::MatchObject10(obs, noObs, notPresented, levels, actionFrame, extract ? 1 : 0, run);
}

bool AnyLevel(const int* levels)
{
    if (!levels)
        return false;
    for (int i = 0; i < 6; ++i)
        if (levels[i] != 0)
            return true;
    return false;
}

bool AnyLevelAbove0(const int* levels)
{
    if (!levels)
        return false;
    for (int i = 0; i < 6; ++i)
        if (levels[i] > 0)
            return true;
    return false;
}

} // namespace

short CKlRepObj::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen,
                          BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, BOOL bActionFrame,
                          int nFoundRun, short nFoundPos, short nFindLength, const int* nLevelFilter,
                          short nUnitsPerInch)
{
    if (!m_pParag || !m_pText || !m_pBorder || !m_pPicture || !pPage || !pDC || !m_pDoc)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    const bool screen = bScreen == 1;
    klr::ScreenMapping mapping(pDC, screen, nUnitsPerInch);
    const klr::FindHit hit{nFoundRun, nFoundPos, nFindLength};
    const bool filter = bWithObservation || bWithoutObservation || bNotPresented || AnyLevel(nLevelFilter);
    const short topMargin = m_pDoc->m_nTopMargin;

    bool extract = false;
    if (nLevelFilter && klr::IsExtractFirstPage10(bWithObservation, bWithoutObservation, bNotPresented,
                                                  nLevelFilter, static_cast<short>(pPage->m_nNumber))) {
        if (pPage->m_nWorkStart <= pPage->m_nEnd) {
            pPage->m_nWorkStart = pPage->m_nStart;
            extract = true;
        }
    }

    // Walk state.
    short runY = 0, prevTop = 0, prevBottom = static_cast<short>(-topMargin), hiddenTop = 0;
    int placed = 0, inFrame = 0;
    short frameTop = 0, frameBottom = 0, lastBorderBottom = 0;
    bool stop = false;
    bool whole = false; // the walk read the whole range

    whole = klr::WalkDrawnRecords(
        *this, *pPage, stop,
        [&](CTextObj& run, const klr::ParagraphArgs& parag) {
            if (!filter) {
                klr::DrawStoredRun(*this, run, pDC, parag, bScreen, hit, yTop, yBottom, stop);
                return;
            }
            const short top = static_cast<short>(run.m_rect.top);
            const short bottom = static_cast<short>(run.m_rect.bottom);
            if (!MatchText10(bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter, bActionFrame,
                             extract, run)) {
                // A hidden run.
                if (top != prevTop) {
                    if (top > hiddenTop && inFrame == 0) {
                        prevTop = 0;
                        prevBottom = static_cast<short>(-topMargin);
                        hiddenTop = 0;
                    }
                    if (placed == 1)
                        hiddenTop = top;
                    placed = 0;
                }
                return;
            }
            if (extract) {
                prevTop = top;
                prevBottom = bottom;
                runY = bottom;
                placed = 1;
                if (klr::InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom)) {
                    const int at = klr::FindPlaceholder(run.m_strText);
                    if (at >= 0)
                        SubstituteField(pDC, &run, at, 1, bWithObservation, bWithoutObservation, bNotPresented,
                                        nLevelFilter, bScreen, 0, 0, 0, 0, 0);
                    klr::DrawRun(*this, run, pDC, parag, bScreen, hit);
                }
                if (run.m_rect.bottom < yBottom)
                    stop = true;
                return;
            }
            // A shown run laid out under the filter. The page-header
            // block goes above the first one (once: a layout step of 0
            // would otherwise draw it for ever).
            if (runY == 0) {
                DrawHeaderBlock(pDC, bScreen, pPage->m_nWorkNumber, bWithObservation,
                                bWithoutObservation, bNotPresented, nFoundRun, nFoundPos, nFindLength,
                                nLevelFilter, 0, 0, 0, 0, 0);
                runY = m_pDoc->m_nLayoutStep;
            }
            int gap = 0;
            if (run.m_bActionFrame == 1) {
                int ref;
                if (inFrame == 0) {
                    runY = static_cast<short>(runY - 200);
                    inFrame = 1;
                    frameTop = static_cast<short>(top + 200);
                    ref = static_cast<short>(bottom + 200);
                } else {
                    ref = frameBottom;
                }
                if (top > frameTop)
                    ref = static_cast<short>(-topMargin);
                if (placed == 1) {
                    gap = top - ref;
                } else if (ref <= -m_pDoc->m_nLayoutStep) {
                    gap = -400;
                } else {
                    gap = hiddenTop - ref;
                    if (gap >= 0)
                        gap = -200;
                }
                frameTop = top;
                frameBottom = bottom;
            } else {
                if (top > prevTop) {
                    prevBottom = static_cast<short>(-topMargin);
                    hiddenTop = 0;
                }
                if (placed == 1) {
                    gap = top - prevBottom;
                } else if (prevBottom == -topMargin) {
                    gap = -400;
                } else {
                    gap = hiddenTop - prevBottom;
                    if (gap >= 0)
                        gap = -200;
                }
                prevTop = top;
                prevBottom = bottom;
                inFrame = 0;
            }
            runY = static_cast<short>(runY + gap);
            run.m_rect.top = runY;
            runY = static_cast<short>(runY + (bottom - top));
            run.m_rect.bottom = runY;
            placed = 1;
            if (klr::InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom))
                klr::DrawRun(*this, run, pDC, parag, bScreen, hit);
            if (run.m_rect.bottom < yBottom)
                stop = true;
        },
        [&](CBorderObj& b) {
            if (!filter) {
                klr::DrawStoredBorder(*this, b, pDC, bScreen, yTop, yBottom);
                return;
            }
            if (!MatchText10(bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter, bActionFrame,
                             extract, *m_pText))
                return;
            const bool afterFrame = m_pText->m_bActionFrame != 0;
            lastBorderBottom =
                klr::DrawMovedBorder(*this, b, pDC, bScreen, afterFrame ? frameBottom : prevBottom, afterFrame, runY);
        },
        [&](const klr::WalkRecord& rec) {
            const bool inBand = klr::InBand(klr::PictureTop(*m_pPicture), klr::PictureBottom(*m_pPicture), yTop,
                                            yBottom);
            const bool drawIt = !filter ? inBand
                                        : (extract && rec.start + klr::kRecordHeadSize + rec.length <
                                                          pPage->m_nEnd && inBand);
            if (drawIt)
                klr::DrawPicture(*this, *m_pPicture, pDC, bScreen, true);
        });

    klr::DrawPageSeparator(*this, *pPage, pDC, screen, whole, lastBorderBottom, m_pDoc->m_nPageWidth, runY);
    if (bWithObservation == 1 || bWithoutObservation == 1 || bNotPresented == 1 || AnyLevelAbove0(nLevelFilter))
        return runY;
    return stored;
}
