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

// The hooks of the filtered layout's drawing: the page-header block (whose
// bottom becomes the layout step), the official extract's placeholders,
// the runs in the band, borders, and pictures of lead pages. First-column
// runs of a landscape page wait in pending until a later column shows;
// those in the band are drawn then. The layout holds them back whether
// they lie in the band or not, and the whole page is laid out whatever the
// band (a run of a later column can stand higher than one before it, and
// the page-end block goes under everything), so that a band draws what the
// whole page draws in it.
struct DrawHooks16 {
    CKlRepObj16& rep;
    const CPageInfoObj& page;
    const klr::DrawRequest& r;
    const klr::Filter16& f;
    CTextArray& pending;

    klr::FieldRequest Fields(int nPage) const { return {r.pDC, r.bScreen, nPage, f.s}; }
    short Header(bool beforeRun)
    {
        const short bottom = rep.DrawHeaderBlock(klr::BlockRequest {Fields(page.m_nWorkNumber), r.hit});
        if (beforeRun && rep.m_pDoc->m_nLayoutStep != bottom)
            rep.m_pDoc->m_nLayoutStep = bottom;
        return bottom;
    }
    void Substitute(CTextObj& run, int at) { rep.SubstituteField(&run, at, Fields(page.m_nNumber)); }
    void Run(CTextObj& run, const klr::ParagraphArgs& parag, const klr::RunPlacement16::Placed& placed,
             const klr::WalkRecord&)
    {
        if (placed.dropped)
            pending.RemoveAll();
        const bool inBand = klr::InBand(run.m_rect.top, run.m_rect.bottom, r.yTop, r.yBottom);
        if (placed.held) {
            if (inBand)
                pending.Add(&run);
            return;
        }
        klr::DrawPending(rep, pending, r.pDC, parag, r.bScreen, r.hit);
        if (inBand)
            klr::DrawRun(rep, run, r.pDC, parag, r.bScreen, r.hit);
    }
    void Border(CBorderObj& b, const klr::WalkRecord&, short) { klr::DrawBorder(rep, b, r.pDC, r.bScreen); }
    void Picture()
    {
        if (klr::InBand(klr::PictureTop(*rep.m_pPicture), klr::PictureBottom(*rep.m_pPicture), r.yTop, r.yBottom))
            klr::DrawPicture(rep, *rep.m_pPicture, r.pDC, r.bScreen, true);
    }
};

// The hooks of a layout that only measures: the page-header block's bottom
// as it is drawn.
struct MeasureHooks16 {
    short header;
    short Header(bool) { return header; }
    void Substitute(CTextObj&, int) { }
    void Run(CTextObj&, const klr::ParagraphArgs&, const klr::RunPlacement16::Placed&, const klr::WalkRecord&) { }
    void Border(CBorderObj&, const klr::WalkRecord&, short) { }
    void Picture() { }
};

// The length of the page's separator: the page's height for a landscape
// page, its width otherwise.
int SeparatorLength(const CKlRepObj& rep, const CPageInfoObj& page)
{
    return page.m_nWorkOrientation == 0 ? rep.m_pDoc->m_nPageHeight : rep.m_pDoc->m_nPageWidth;
}

// The page at its stored places: no filter is on.
void DrawStoredPage(CKlRepObj16& rep, const CPageInfoObj& page, const klr::DrawRequest& r)
{
    bool stop = false;
    const bool whole = klr::WalkDrawnRecords(
        rep, page, stop,
        [&](CTextObj& run, const klr::ParagraphArgs& parag) {
            klr::DrawStoredRun(rep, run, r.pDC, parag, r.bScreen, r.hit, r.yTop, r.yBottom, stop);
        },
        [&](CBorderObj& b) { klr::DrawStoredBorder(rep, b, r.pDC, r.bScreen, r.yTop, r.yBottom); },
        [&](const klr::WalkRecord&) {
            if (klr::InBand(klr::PictureTop(*rep.m_pPicture), klr::PictureBottom(*rep.m_pPicture), r.yTop, r.yBottom))
                klr::DrawPicture(rep, *rep.m_pPicture, r.pDC, r.bScreen, true);
        });
    short runY = 0;
    klr::DrawPageSeparator(rep, page, r.pDC, r.bScreen == 1, whole, 0, SeparatorLength(rep, page), runY);
}

// The page laid out under the filter f, with the page-end block under its
// last object; returns the y it reaches down to.
short DrawLaidOutPage(CKlRepObj16& rep, const CPageInfoObj& page, const klr::DrawRequest& r, const klr::Filter16& f)
{
    const bool stop = false;
    CTextArray pending;
    DrawHooks16 hooks {rep, page, r, f, pending};
    const klr::PageEnd16 end = klr::LayOutPage16(
        rep, page, f, rep.m_nLeadPortraitPages,
        klr::PageObjects16 {*rep.m_pParag, *rep.m_pText, *rep.m_pBorder, *rep.m_pPicture}, stop, hooks);
    pending.RemoveAll();
    short runY = end.runY;
    if (end.pageEnd) {
        // The page reaches down to the lowest object of its page-end block.
        rep.DrawPageEndBlock(klr::BlockRequest {hooks.Fields(page.m_nWorkNumber), r.hit}, runY);
        runY = rep.PageEndBlockLowest(runY);
    }
    // A lead page keeps its stored layout and reaches its stored bottom; a
    // page with nothing laid out reaches its working height.
    if (f.Lead(page, rep.m_nLeadPortraitPages) || runY == 0)
        runY = klr::PageBottom(page);
    klr::DrawPageSeparator(rep, page, r.pDC, r.bScreen == 1, end.whole, end.line, SeparatorLength(rep, page), runY);
    return runY;
}

} // namespace

short CKlRepObj16::DrawPage(CPageInfoObj* pPage, CDC* pDC, short yTop, short yBottom, BOOL bScreen,
                            BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun,
                            short nFoundPos, short nFindLength, BOOL bWithMeasure, BOOL bWithInfraction,
                            BOOL bRegularControl, BOOL bNonRegularControl, BOOL bOfficialReport,
                            const int* nLevelFilter, int nUnitsPerInch)
{
    return DrawPage(pPage,
                    klr::DrawRequest {pDC, yTop, yBottom, bScreen,
                                      klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bWithMeasure, bWithInfraction, bRegularControl,
                                                             bNonRegularControl, bOfficialReport, nLevelFilter),
                                      klr::FindHit {nFoundRun, nFoundPos, nFindLength}, nUnitsPerInch});
}

short CKlRepObj16::DrawPage(CPageInfoObj* pPage, const klr::DrawRequest& r)
{
    if (!pPage || !r.pDC)
        return 0;
    const short stored = static_cast<short>(pPage->m_nHeight);
    klr::ScreenMapping mapping(r.pDC, r.bScreen == 1, r.nUnitsPerInch);
    const klr::Filter16 f(r.filter);
    // The last run read is that of this page: a border above the page's
    // first run, and the separator, do not depend on the page drawn before.
    *m_pText = CTextObj();
    if (!f.On()) {
        DrawStoredPage(*this, *pPage, r);
        return stored;
    }
    const short runY = DrawLaidOutPage(*this, *pPage, r, f);
    return f.RunYResult() ? runY : stored;
}

short CKlRepObj16::LaidOutPageBottom(const CPageInfoObj& page, BOOL bWithObservation, BOOL bWithoutObservation,
                                     BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                                     BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter)
{
    return LaidOutPageBottom(page,
                             klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                    bWithInfraction, bRegularControl, bNonRegularControl,
                                                    bOfficialReport, nLevelFilter));
}

short CKlRepObj16::LaidOutPageBottom(const CPageInfoObj& page, const klr::FilterState& filter)
{
    const klr::Filter16 f(filter);
    MeasureHooks16 hooks {HeaderBlockBottom(f.s.m_bOfficialReport)};
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    const bool stop = false;
    const klr::PageEnd16 end = klr::LayOutPage16(*this, page, f, m_nLeadPortraitPages,
                                                 klr::PageObjects16 {parag, run, border, picture}, stop, hooks);
    return end.pageEnd ? PageEndBlockLowest(end.runY) : end.runY;
}
