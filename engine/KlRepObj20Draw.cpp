// Page drawing of tech 20: six state filters and the operation type, the
// layout codes of the runs (groups of code 2 and 3 held back and rolled
// back), runs far to the right lifted onto the line of the run before, and
// the tech-20 page-header block and placeholders.
#include "DC.h"
#include "FilterPredicates.h"
#include "KlRepObj20.h"
#include "PageWalk.h"

namespace {

struct Filter20 {
    BOOL obs, noObs, notPresented, measure, infraction, notApplying, actionFrame;
    const int* levels;
    short operation;
};

bool MatchText20(const Filter20& f, bool extract, const CTextObj& r)
{
    return klr::MatchObject20(f.obs, f.noObs, f.notPresented, f.measure, f.infraction, f.notApplying,
                              f.actionFrame, f.levels, f.operation, extract ? 1 : 0, r);
}

} // namespace

short CKlRepObj20::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen,
                            BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun,
                            short nFoundPos, short nFindLength, BOOL bWithMeasure, BOOL bWithInfraction,
                            BOOL bNotApplying, BOOL bActionFrame, const int* nLevelFilter, short nOperationType,
                            int nUnitsPerInch)
{
    if (!m_pParag || !m_pText || !m_pBorder || !m_pPicture || !pPage || !pDC || !m_pDoc)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    const bool screen = bScreen == 1;
    klr::ScreenMapping mapping(pDC, screen, nUnitsPerInch);
    const klr::FindHit hit{nFoundRun, nFoundPos, nFindLength};
    const Filter20 f{bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                     bNotApplying,     bActionFrame,        nLevelFilter,  nOperationType};
    bool anyLevel = false;
    for (int i = 0; nLevelFilter && i < 6; ++i)
        anyLevel = anyLevel || nLevelFilter[i] != 0;
    const bool filter = bWithObservation || bWithoutObservation || bNotPresented || bWithMeasure || bWithInfraction ||
                        bNotApplying || anyLevel || nOperationType != 0;
    bool extract = nLevelFilter &&
                   klr::IsExtractFirstPage20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                             bWithInfraction, bNotApplying, nLevelFilter, nOperationType,
                                             static_cast<short>(pPage->m_nNumber));
    if (extract && pPage->m_nWorkStart > pPage->m_nEnd)
        extract = false;
    const short tm = static_cast<short>(-m_pDoc->m_nTopMargin);

    short runY = 0, prevTop = 0, prevBottom = tm, hiddenTop = 0;
    int placed = 0, inFrame = 0;
    short frameBottom = 0, lastBorderBottom = 0;
    bool stop = false;
    short prevCode = 0;
    int code4Seen = 0, code4Run = 0;
    short lastLeft = 0, lastPlacedTop = 0;
    short snapY = 0, snapBorder = 0; // the walk's start until a snapshot is taken
    CTextArray pending;

    const bool whole = klr::WalkDrawnRecords(
        *this, *pPage, stop,
        [&](CTextObj& run, const klr::ParagraphArgs& parag) {
            if (!filter) {
                klr::DrawStoredRun(*this, run, pDC, parag, bScreen, hit, yTop, yBottom, stop);
                return;
            }
            const short top = static_cast<short>(run.m_rect.top);
            const short bottom = static_cast<short>(run.m_rect.bottom);
            const short left = static_cast<short>(run.m_rect.left);
            const short code = run.m_nLayoutCode;
            const bool shown = MatchText20(f, extract, run);
            if (extract) {
                if (shown) {
                    runY = bottom;
                    snapY = runY;
                    snapBorder = lastBorderBottom;
                    placed = 1;
                    if (klr::InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom)) {
                        const int at = klr::FindPlaceholder(run.m_strText);
                        if (at >= 0)
                            SubstituteField(pDC, &run, at, pPage->m_nNumber, bWithObservation,
                                            bWithoutObservation, bNotPresented, nLevelFilter, bScreen,
                                            bWithMeasure, bWithInfraction, bNotApplying, nOperationType);
                        klr::DrawRun(*this, run, pDC, parag, bScreen, hit);
                    }
                }
                prevCode = code;
                return;
            }
            if (!shown) {
                if (top != prevTop) {
                    if (top > hiddenTop && inFrame == 0) {
                        prevTop = 0;
                        prevBottom = tm;
                        hiddenTop = 0;
                    }
                    if (placed == 1)
                        hiddenTop = top;
                    placed = 0;
                }
                prevCode = code;
                return;
            }
            // The page-header block above the first run laid out (once:
            // a layout step of 0 would otherwise draw it for ever).
            if (runY == 0) {
                DrawHeaderBlock(pDC, bScreen, pPage->m_nWorkNumber, bWithObservation,
                                bWithoutObservation, bNotPresented, nFoundRun, nFoundPos, nFindLength,
                                nLevelFilter, bWithMeasure, bWithInfraction, bNotApplying, nOperationType);
                runY = m_pDoc->m_nLayoutStep;
            }
            if (!pending.IsEmpty() && ((code == 2 && prevCode == 4) || (code == 1 && code4Seen == 0))) {
                code4Seen = 0;
                runY = snapY;
                lastBorderBottom = snapBorder;
                pending.RemoveAll();
            }
            if (code == 2 && prevCode != 2) {
                snapY = runY;
                snapBorder = lastBorderBottom;
            }
            if (code != 4)
                code4Run = 0;
            int ref;
            int gapPrevTop = prevTop;
            if (run.m_bActionFrame) {
                if (inFrame == 0) {
                    runY = static_cast<short>(runY - 200);
                    inFrame = 1;
                    ref = static_cast<short>(bottom + 200);
                } else {
                    ref = frameBottom;
                }
                if (top > 0)
                    ref = tm;
            } else if (top > 0) {
                hiddenTop = 0;
                gapPrevTop = 0;
                ref = tm;
            } else {
                ref = prevBottom;
            }
            int gap;
            if (placed == 1) {
                gap = top - ref;
            } else if (ref == tm) {
                gap = -200;
            } else {
                gap = (left > 5000 && !(code4Seen == 1 && code4Run == 1)) ? gapPrevTop - ref : hiddenTop - ref;
                if (gap >= 0)
                    gap = -200;
            }
            if (run.m_bActionFrame) {
                frameBottom = bottom;
            } else {
                prevTop = top;
                prevBottom = bottom;
                inFrame = 0;
            }
            runY = static_cast<short>(runY + gap);
            if (code == 4) {
                code4Seen = 1;
                code4Run = 1;
            }
            run.m_rect.top = runY;
            runY = static_cast<short>(runY + (bottom - top));
            run.m_rect.bottom = runY;
            placed = 1;
            if (left - lastLeft > 4000 && lastPlacedTop != 0) {
                const short d = static_cast<short>(lastPlacedTop - run.m_rect.top);
                run.m_rect.top += d;
                run.m_rect.bottom += d;
                runY = static_cast<short>(runY + d);
                prevTop = static_cast<short>(prevTop + d);
            }
            lastLeft = left;
            lastPlacedTop = static_cast<short>(run.m_rect.top);
            if (klr::InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom)) {
                if (code == 2 || code == 3) {
                    pending.Add(&run);
                } else {
                    klr::DrawPending(*this, pending, pDC, parag, bScreen, hit);
                    klr::DrawRun(*this, run, pDC, parag, bScreen, hit);
                }
            }
            if (run.m_rect.bottom < yBottom)
                stop = true;
            prevCode = code;
        },
        [&](CBorderObj& b) {
            if (!filter) {
                klr::DrawStoredBorder(*this, b, pDC, bScreen, yTop, yBottom);
                return;
            }
            if (!MatchText20(f, extract, *m_pText))
                return;
            if (extract) {
                klr::DrawBorder(*this, b, pDC, bScreen);
                return;
            }
            const bool afterFrame = m_pText->m_bActionFrame != 0;
            lastBorderBottom =
                klr::DrawMovedBorder(*this, b, pDC, bScreen, afterFrame ? frameBottom : prevBottom, afterFrame, runY);
        },
        [&](const klr::WalkRecord& rec) {
            const bool inBand = klr::InBand(klr::PictureTop(*m_pPicture), klr::PictureBottom(*m_pPicture), yTop,
                                            yBottom);
            const bool drawIt =
                !filter ? inBand
                        : (extract && rec.start + klr::kRecordHeadSize + rec.length <= pPage->m_nEnd && inBand);
            if (drawIt)
                klr::DrawPicture(*this, *m_pPicture, pDC, bScreen, true);
        });

    if (!pending.IsEmpty())
        klr::DrawPending(*this, pending, pDC, klr::ParagraphArgs::Of(*m_pParag), bScreen, hit);
    klr::DrawPageSeparator(*this, *pPage, pDC, screen, whole, lastBorderBottom, m_pDoc->m_nPageWidth, runY);
    return filter ? runY : stored;
}
