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
            rep.SubstituteField(pDC, &run, at, 1, f.obs, f.noObs, f.notPresented, f.levels, bScreen, 0, 0, 0, 0, 0);
        klr::DrawRun(rep, run, pDC, parag, bScreen, hit);
    }
    void Header()
    {
        rep.DrawHeaderBlock(pDC, bScreen, page.m_nWorkNumber, f.obs, f.noObs, f.notPresented, hit.run,
                            static_cast<short>(hit.pos), static_cast<short>(hit.length), f.levels, 0, 0, 0, 0, 0);
    }
};

} // namespace

short CKlRepObj::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen, BOOL bWithObservation,
                          BOOL bWithoutObservation, BOOL bNotPresented, BOOL bActionFrame, int nFoundRun,
                          short nFoundPos, short nFindLength, const int* nLevelFilter, short nUnitsPerInch)
{
    if (!m_pParag || !m_pText || !m_pBorder || !m_pPicture || !pPage || !pDC || !m_pDoc)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    const bool screen = bScreen == 1;
    klr::ScreenMapping mapping(pDC, screen, nUnitsPerInch);
    const klr::Filter10 f {bWithObservation, bWithoutObservation, bNotPresented, bActionFrame, nLevelFilter};
    // The extract's first page is walked from its stored start.
    if (f.On() && f.ExtractPage(*pPage))
        pPage->m_nWorkStart = pPage->m_nStart;
    DrawSink10 sink {{*this, pDC, *pPage, bScreen, klr::FindHit {nFoundRun, nFoundPos, nFindLength}, yTop, yBottom}, f};
    const klr::PageLayout layout =
        klr::LayOutPage10(*this, *pPage, f, klr::PageObjects {*m_pParag, *m_pText, *m_pBorder, *m_pPicture}, sink);
    // Under a filter the page reaches down to its lowest object, the page's
    // working height when nothing was laid out.
    const short extent = f.On() && layout.lowest != 0 ? layout.lowest : klr::PageBottom(*pPage);
    short line = extent;
    klr::DrawPageSeparator(*this, *pPage, pDC, screen, layout.whole, line, m_pDoc->m_nPageWidth, line);
    return f.ResultIsLayout() ? extent : stored;
}
