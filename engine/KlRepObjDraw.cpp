// Page drawing of tech 10 and 35: the page's body records drawn at their
// stored places with no filter, or under a filter with the hidden objects
// left out and the gaps closed, the page-header block above the first shown
// run, the find hit highlighted and a dotted separator under the page on
// screen.
#include "DC.h"
#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "RunPlacement10.h"

namespace {

// Draws what the layout walk places: runs and pictures in the band,
// borders as they come, the page-header block above the first run laid out.
struct DrawSink10 : klr::DrawSinkBase {
    const klr::Filter10& f;

    void ExtractRun(CTextObj& run, const klr::ParagraphArgs& parag)
    {
        if (!InBand(run))
            return;
        const int at = klr::FindPlaceholder(run.m_strText);
        if (at >= 0)
            rep.SubstituteField(&run, at, Fields(1, f.s));
        klr::DrawRun(rep, run, r.pDC, parag, r.bScreen, r.hit);
    }
    void Header() { rep.DrawHeaderBlock(HeaderBlock(f.s)); }
};

} // namespace

short CKlRepObj::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen, BOOL bWithObservation,
                          BOOL bWithoutObservation, BOOL bNotPresented, BOOL bActionFrame, int nFoundRun,
                          short nFoundPos, short nFindLength, const int* nLevelFilter, short nUnitsPerInch)
{
    return DrawPage(pPage,
                    klr::DrawRequest {pDC, yTop, yBottom, bScreen,
                                      klr::FilterState::Of10(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bActionFrame, nLevelFilter),
                                      klr::FindHit {nFoundRun, nFoundPos, nFindLength}, nUnitsPerInch});
}

short CKlRepObj::DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& r)
{
    if (!pPage || !r.pDC)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    const bool screen = r.bScreen == 1;
    klr::ScreenMapping mapping(r.pDC, screen, r.nUnitsPerInch);
    const klr::Filter10 f(r.filter);
    // The extract's first page is walked from its stored start.
    if (f.On() && f.ExtractPage(*pPage))
        pPage->m_nWorkStart = pPage->m_nStart;
    DrawSink10 sink {{*this, *pPage, r}, f};
    const klr::PageLayout layout =
        klr::LayOutPage10(*this, *pPage, f, klr::PageObjects {*m_pParag, *m_pText, *m_pBorder, *m_pPicture}, sink);
    // Under a filter the page reaches down to its lowest object, the page's
    // working height when nothing was laid out.
    const short extent = f.On() && layout.lowest != 0 ? layout.lowest : klr::PageBottom(*pPage);
    short line = extent;
    klr::DrawPageSeparator(*this, *pPage, r.pDC, screen, layout.whole, line, m_pDoc->m_nPageWidth, line);
    return f.ResultIsLayout() ? extent : stored;
}
