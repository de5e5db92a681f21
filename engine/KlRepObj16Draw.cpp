// Page drawing of tech 16: eight state filters, the official report's
// leading portrait pages at their stored layout, three text columns, blocks
// of runs with a snapshot to go back to, first-column runs of landscape
// pages held back until a later column shows, and the page-end block under
// the last object.
#include "DC.h"
#include "FilterPredicates.h"
#include "KlRepObj16.h"
#include "PageWalk.h"
#include "RunPlacement16.h"

namespace {

struct Filter16 {
    BOOL obs, noObs, notPresented, measure, infraction, regular, nonRegular, official;
};

// A text run or border under the filter.
template <class Obj>
bool Match16(const Filter16& f, bool extract, const int* levels, const Obj& o)
{
    return klr::MatchObject16(f.obs, f.noObs, f.notPresented, f.measure, f.infraction, f.regular, f.nonRegular,
                              f.official, extract ? 1 : 0, levels, o);
}

} // namespace

short CKlRepObj16::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen,
                            BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun,
                            short nFoundPos, short nFindLength, BOOL bWithMeasure, BOOL bWithInfraction,
                            BOOL bRegularControl, BOOL bNonRegularControl, BOOL bOfficialReport,
                            const int* nLevelFilter, int nUnitsPerInch)
{
    if (!m_pParag || !m_pText || !m_pBorder || !m_pPicture || !pPage || !pDC || !m_pDoc)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    const bool screen = bScreen == 1;
    klr::ScreenMapping mapping(pDC, screen, nUnitsPerInch);
    const klr::FindHit hit{nFoundRun, nFoundPos, nFindLength};
    const Filter16 f{bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                     bWithInfraction,  bRegularControl,     bNonRegularControl, bOfficialReport};
    bool anyLevel = false, levelAbove0 = false;
    for (int i = 0; nLevelFilter && i < 6; ++i) {
        anyLevel = anyLevel || nLevelFilter[i] != 0;
        levelAbove0 = levelAbove0 || nLevelFilter[i] > 0;
    }
    const bool filter = bWithObservation || bWithoutObservation || bNotPresented || bWithMeasure || bWithInfraction ||
                        bRegularControl || bNonRegularControl || bOfficialReport || anyLevel;
    const bool lead = bOfficialReport == 1 && pPage->m_nWorkNumber <= m_nLeadPortraitPages;
    static const int kNoLevels[6] = {};
    const int* levels = lead ? kNoLevels : nLevelFilter;
    const bool extract =
        nLevelFilter && klr::IsExtractFirstPage16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                  bWithInfraction, bRegularControl, bNonRegularControl,
                                                  bOfficialReport, nLevelFilter,
                                                  static_cast<short>(pPage->m_nNumber));
    const short tm = static_cast<short>(-m_pDoc->m_nTopMargin); // the start value of the bottoms

    klr::RunPlacement16 p(tm, m_pDoc->m_nColumn2Left, m_pDoc->m_nColumn3Left);
    bool stop = false;
    int prevBlock = 0;
    CTextArray pending;

    // The page-header block above the first object laid out on the page.
    auto header = [&](bool beforeRun) {
        if (p.runY != 0 || lead)
            return;
        const short bottom = DrawHeaderBlock(pDC, bScreen, pPage->m_nWorkNumber,
                                             bWithObservation, bWithoutObservation, bNotPresented, nFoundRun,
                                             nFoundPos, nFindLength, nLevelFilter, bWithMeasure, bWithInfraction,
                                             bRegularControl, bNonRegularControl, bOfficialReport);
        p.runY = static_cast<short>(bottom + 200);
        if (beforeRun && m_pDoc->m_nLayoutStep != bottom)
            m_pDoc->m_nLayoutStep = bottom;
    };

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
            if (!Match16(f, extract, levels, run)) {
                p.Hide(top);
                prevBlock = run.m_bBlockStart;
                return;
            }
            header(true);
            if (extract && bOfficialReport == 1) {
                const int at = klr::FindPlaceholder(run.m_strText);
                if (at >= 0)
                    SubstituteField(pDC, &run, at, pPage->m_nNumber, bWithObservation, bWithoutObservation,
                                    bNotPresented, nLevelFilter, bScreen, bWithMeasure, bWithInfraction,
                                    bRegularControl, bNonRegularControl, 1);
            }
            const bool blockStart = run.m_bBlockStart == 1 && prevBlock == 0;
            run.m_rect.top = p.Place(top, bottom, left, blockStart, lead, pending, true);
            run.m_rect.bottom = p.runY;
            if (klr::InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom)) {
                if (left < p.col2 && pPage->m_nWorkOrientation == 0) {
                    pending.Add(&run);
                } else {
                    klr::DrawPending(*this, pending, pDC, parag, bScreen, hit);
                    klr::DrawRun(*this, run, pDC, parag, bScreen, hit);
                }
            }
            if (run.m_rect.bottom < yBottom)
                stop = true;
            prevBlock = run.m_bBlockStart;
        },
        [&](CBorderObj& b) {
            if (!filter) {
                klr::DrawStoredBorder(*this, b, pDC, bScreen, yTop, yBottom);
                return;
            }
            if (!Match16(f, extract, levels, b))
                return;
            prevBlock = 0;
            header(false);
            const klr::RunPlacement16::BorderPlace moved =
                p.PlaceBorder(static_cast<short>(b.m_nY1), static_cast<short>(b.m_nY2), b.m_nSide == 0);
            b.m_nY1 = static_cast<WORD>(moved.y1);
            b.m_nY2 = static_cast<WORD>(moved.y2);
            klr::DrawBorder(*this, b, pDC, bScreen);
        },
        [&](const klr::WalkRecord&) {
            if ((!filter || lead) && klr::InBand(klr::PictureTop(*m_pPicture), klr::PictureBottom(*m_pPicture),
                                                 yTop, yBottom))
                klr::DrawPicture(*this, *m_pPicture, pDC, bScreen, true);
        });

    short runY = p.runY, line = p.borderLine;
    if (!pending.IsEmpty()) {
        pending.RemoveAll();
        runY = p.snap.runY;
        line = p.snap.borderLine;
    }
    if (runY != 0 && !lead) {
        if (line < runY)
            runY = line;
        runY = DrawPageEndBlock(pDC, bScreen, nFoundRun, nFoundPos, nFindLength, runY);
    }
    klr::DrawPageSeparator(*this, *pPage, pDC, screen, whole, line,
                           pPage->m_nWorkOrientation == 0 ? m_pDoc->m_nPageHeight : m_pDoc->m_nPageWidth, runY);
    if (bWithObservation == 1 || bWithoutObservation == 1 || bNotPresented == 1 || bWithMeasure == 1 ||
        bWithInfraction == 1 || bRegularControl == 1 || bNonRegularControl == 1 || bOfficialReport == 1 ||
        levelAbove0)
        return runY;
    return stored;
}
