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
            rep20.SubstituteField(&run, at, Fields(page.m_nNumber, f.s));
        klr::DrawRun(rep, run, r.pDC, parag, r.bScreen, r.hit);
    }
    void Header() { rep20.DrawHeaderBlock(HeaderBlock(f.s)); }
};

} // namespace

short CKlRepObj20::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen,
                            BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun,
                            short nFoundPos, short nFindLength, BOOL bWithMeasure, BOOL bWithInfraction,
                            BOOL bNotApplying, BOOL bActionFrame, const int* nLevelFilter, short nOperationType,
                            int nUnitsPerInch)
{
    return DrawPage(pPage,
                    klr::DrawRequest {pDC, yTop, yBottom, bScreen,
                                      klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bWithMeasure, bWithInfraction, bNotApplying, bActionFrame,
                                                             nLevelFilter, nOperationType),
                                      klr::FindHit {nFoundRun, nFoundPos, nFindLength}, nUnitsPerInch});
}

short CKlRepObj20::DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& r)
{
    if (!pPage || !r.pDC)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    const bool screen = r.bScreen == 1;
    klr::ScreenMapping mapping(r.pDC, screen, r.nUnitsPerInch);
    const klr::Filter20 f(r.filter);
    DrawSink20 sink {{*this, *pPage, r}, *this, f};
    const klr::PageLayout layout =
        klr::LayOutPage20(*this, *pPage, f, klr::PageObjects {*m_pParag, *m_pText, *m_pBorder, *m_pPicture}, sink);
    // Under a filter the page reaches down to its lowest object, the page's
    // working height when nothing was laid out.
    const bool filter = f.On();
    const short extent = filter && layout.lowest != 0 ? layout.lowest : klr::PageBottom(*pPage);
    short line = extent;
    klr::DrawPageSeparator(*this, *pPage, r.pDC, screen, layout.whole, line, m_pDoc->m_nPageWidth, line);
    return filter ? extent : stored;
}
