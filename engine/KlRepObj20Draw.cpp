// Page drawing of tech 20: six state filters and the operation type, the
// layout codes of the runs (groups of code 2 and 3 held back and rolled
// back), runs far to the right lifted onto the line of the run before, and
// the tech-20 page-header block and placeholders.
#include "DC.h"
#include "FilterPredicates.h"
#include "KlRepObj20.h"
#include "RunPlacement20.h"

namespace {

// Draws what the layout walk places, as the tech 10/35 drawing does, with
// the tech 20 page-header block and placeholders.
struct DrawSink20 : klr::DrawSinkBase {
    CKlRepObj20& rep20;
    const klr::Filter20& f;

    void ExtractRun(CTextObj& run, const klr::ParagraphArgs& parag)
    {
        if (!InBand(run))
            return;
        const int at = klr::FindPlaceholder(run.m_strText);
        if (at >= 0)
            rep20.SubstituteField(pDC, &run, at, page.m_nNumber, f.obs, f.noObs, f.notPresented, f.levels, bScreen,
                                  f.measure, f.infraction, f.notApplying, f.operation);
        klr::DrawRun(rep, run, pDC, parag, bScreen, hit);
    }
    void Header()
    {
        rep20.DrawHeaderBlock(pDC, bScreen, page.m_nWorkNumber, f.obs, f.noObs, f.notPresented, hit.run,
                              static_cast<short>(hit.pos), static_cast<short>(hit.length), f.levels, f.measure,
                              f.infraction, f.notApplying, f.operation);
    }
};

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
    const klr::Filter20 f {bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,  bWithInfraction,
                           bNotApplying,     bActionFrame,        nLevelFilter,  nOperationType};
    DrawSink20 sink {
        {*this, pDC, *pPage, bScreen, klr::FindHit {nFoundRun, nFoundPos, nFindLength}, yTop, yBottom}, *this, f};
    const klr::PageLayout layout =
        klr::LayOutPage20(*this, *pPage, f, klr::PageObjects {*m_pParag, *m_pText, *m_pBorder, *m_pPicture}, sink);
    // Under a filter the page reaches down to its lowest object, the page's
    // working height when nothing was laid out.
    const bool filter = f.On();
    const short extent = filter && layout.lowest != 0 ? layout.lowest : klr::PageBottom(*pPage);
    short line = extent;
    klr::DrawPageSeparator(*this, *pPage, pDC, screen, layout.whole, line, m_pDoc->m_nPageWidth, line);
    return filter ? extent : stored;
}
