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

klr::Filter16 MakeFilter(BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, BOOL bWithMeasure,
                         BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl, BOOL bOfficialReport,
                         const int* nLevelFilter)
{
    return klr::Filter16 {bWithObservation, bWithoutObservation, bNotPresented,   bWithMeasure, bWithInfraction,
                          bRegularControl,  bNonRegularControl,  bOfficialReport, nLevelFilter};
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
    const klr::FindHit hit {nFoundRun, nFoundPos, nFindLength};
    const klr::Filter16 f =
        MakeFilter(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bRegularControl,
                   bNonRegularControl, bOfficialReport, nLevelFilter);
    bool stop = false;
    // The last run read is that of this page: a border above the page's
    // first run, and the separator, do not depend on the page drawn before.
    *m_pText = CTextObj();

    if (!f.On()) {
        const bool whole = klr::WalkDrawnRecords(
            *this, *pPage, stop,
            [&](CTextObj& run, const klr::ParagraphArgs& parag) {
                klr::DrawStoredRun(*this, run, pDC, parag, bScreen, hit, yTop, yBottom, stop);
            },
            [&](CBorderObj& b) { klr::DrawStoredBorder(*this, b, pDC, bScreen, yTop, yBottom); },
            [&](const klr::WalkRecord&) {
                if (klr::InBand(klr::PictureTop(*m_pPicture), klr::PictureBottom(*m_pPicture), yTop, yBottom))
                    klr::DrawPicture(*this, *m_pPicture, pDC, bScreen, true);
            });
        short runY = 0;
        klr::DrawPageSeparator(*this, *pPage, pDC, screen, whole, 0,
                               pPage->m_nWorkOrientation == 0 ? m_pDoc->m_nPageHeight : m_pDoc->m_nPageWidth, runY);
        return stored;
    }

    // First-column runs of a landscape page wait in pending until a later
    // column shows; those in the band are drawn then. The layout holds them
    // back whether they lie in the band or not, so that the band drawn does
    // not change where anything goes, and the walk does not stop while any
    // are held back.
    CTextArray pending;
    struct Hooks {
        CKlRepObj16& rep;
        CPageInfoObj& page;
        CDC* pDC;
        BOOL bScreen;
        const klr::Filter16& f;
        const klr::FindHit& hit;
        short yTop, yBottom;
        CTextArray& pending;
        bool& stop;

        short Header(bool beforeRun)
        {
            const short bottom = rep.DrawHeaderBlock(
                pDC, bScreen, page.m_nWorkNumber, f.obs, f.noObs, f.notPresented, hit.run, static_cast<short>(hit.pos),
                static_cast<short>(hit.length), f.levels, f.measure, f.infraction, f.regular, f.nonRegular, f.official);
            if (beforeRun && rep.m_pDoc->m_nLayoutStep != bottom)
                rep.m_pDoc->m_nLayoutStep = bottom;
            return bottom;
        }
        void Substitute(CTextObj& run, int at)
        {
            rep.SubstituteField(pDC, &run, at, page.m_nNumber, f.obs, f.noObs, f.notPresented, f.levels, bScreen,
                                f.measure, f.infraction, f.regular, f.nonRegular, 1);
        }
        void Run(CTextObj& run, const klr::ParagraphArgs& parag, const klr::RunPlacement16::Placed& placed,
                 const klr::WalkRecord&)
        {
            if (placed.dropped)
                pending.RemoveAll();
            const bool inBand = klr::InBand(run.m_rect.top, run.m_rect.bottom, yTop, yBottom);
            if (placed.held) {
                if (inBand)
                    pending.Add(&run);
                return;
            }
            klr::DrawPending(rep, pending, pDC, parag, bScreen, hit);
            if (inBand)
                klr::DrawRun(rep, run, pDC, parag, bScreen, hit);
            if (run.m_rect.bottom < yBottom)
                stop = true;
        }
        void Border(CBorderObj& b, const klr::WalkRecord&) { klr::DrawBorder(rep, b, pDC, bScreen); }
        void Picture()
        {
            if (klr::InBand(klr::PictureTop(*rep.m_pPicture), klr::PictureBottom(*rep.m_pPicture), yTop, yBottom))
                klr::DrawPicture(rep, *rep.m_pPicture, pDC, bScreen, true);
        }
    } hooks {*this, *pPage, pDC, bScreen, f, hit, yTop, yBottom, pending, stop};
    const klr::PageEnd16 end =
        klr::LayOutPage16(*this, *pPage, f, m_nLeadPortraitPages,
                          klr::PageObjects16 {*m_pParag, *m_pText, *m_pBorder, *m_pPicture}, stop, hooks);
    pending.RemoveAll();
    short runY = end.runY;
    if (end.pageEnd)
        runY = DrawPageEndBlock(pDC, bScreen, pPage->m_nWorkNumber, bWithObservation, bWithoutObservation,
                                bNotPresented, nFoundRun, nFoundPos, nFindLength, nLevelFilter, bWithMeasure,
                                bWithInfraction, bRegularControl, bNonRegularControl, bOfficialReport, runY);
    // A lead page keeps its stored layout and reaches its stored bottom; a
    // page with nothing laid out reaches its working height.
    if (f.Lead(*pPage, m_nLeadPortraitPages) || runY == 0)
        runY = klr::PageBottom(*pPage);
    klr::DrawPageSeparator(*this, *pPage, pDC, screen, end.whole, end.line,
                           pPage->m_nWorkOrientation == 0 ? m_pDoc->m_nPageHeight : m_pDoc->m_nPageWidth, runY);
    return f.RunYResult() ? runY : stored;
}

short CKlRepObj16::LaidOutPageBottom(const CPageInfoObj& page, BOOL bWithObservation, BOOL bWithoutObservation,
                                     BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                                     BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter)
{
    if (!m_pDoc)
        return 0;
    const klr::Filter16 f =
        MakeFilter(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction, bRegularControl,
                   bNonRegularControl, bOfficialReport, nLevelFilter);
    struct Hooks {
        short header;
        short Header(bool) { return header; }
        void Substitute(CTextObj&, int) { }
        void Run(CTextObj&, const klr::ParagraphArgs&, const klr::RunPlacement16::Placed&, const klr::WalkRecord&) { }
        void Border(CBorderObj&, const klr::WalkRecord&) { }
        void Picture() { }
    } hooks {HeaderBlockBottom(bOfficialReport)};
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    const bool stop = false;
    const klr::PageEnd16 end = klr::LayOutPage16(*this, page, f, m_nLeadPortraitPages,
                                                 klr::PageObjects16 {parag, run, border, picture}, stop, hooks);
    return end.pageEnd ? PageEndBlockBottom(end.runY) : end.runY;
}
