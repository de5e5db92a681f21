// Text search of tech 16: each page is walked with the page drawing's own
// layout (RunPlacement16.h) on the search's copies of the records, so that
// a hit is reported where the drawing puts its run; both blocks are
// searched as they are drawn.
#include "Cp1252.h"
#include "KlRepObj16.h"
#include "PageWalk.h"
#include "RunPlacement16.h"

int CKlRepObj16::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                          BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    if (pFoundPos)
        *pFoundPos = -1;
    if (!m_pDoc || !m_pPages)
        return FIND_NOT_FOUND;
    const bool matchCase = bMatchCase != 0;
    const std::string find = matchCase ? strFind : klr::ToUpper1252(strFind);
    klr::FindState st;
    st.yStart = yStart;
    st.up = bFindUp == 1;
    auto candidate = [&](int y, const CTextObj& run) {
        if (st.done || !st.Wants(y))
            return;
        const int at = klr::FindInRunText(find, run.m_strText, matchCase);
        if (at >= 0)
            st.Take(y, run.m_nRunId, at);
    };
    const klr::Filter16 f {bWithObservation, bWithoutObservation, bNotPresented,   bWithMeasure, bWithInfraction,
                           bRegularControl,  bNonRegularControl,  bOfficialReport, nLevelFilter};
    const short headerBottom = HeaderBlockBottom(bOfficialReport);
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    CTextArray pending;

    // The hooks of the layout: the page-header block as a candidate, the
    // held-back first-column runs searched when a later column shows them.
    struct Hooks {
        CKlRepObj16& rep;
        const CPageInfoObj& page;
        const klr::Filter16& f;
        const std::string& text;
        klr::FindState& st;
        short headerBottom;
        CTextArray& pending;
        BOOL bMatchCase;
        decltype(candidate)& take;

        short Header(bool)
        {
            if (!st.done) {
                int hitRun = 0, hitPos = 0;
                const int y =
                    rep.FindInHeaderBlock(text, st.yStart, klr::PageTop(page), page.m_nWorkNumber, f.obs, f.noObs,
                                          f.notPresented, f.levels, f.measure, f.infraction, f.regular, f.nonRegular,
                                          f.official, &hitRun, &hitPos, bMatchCase, st.up ? 1 : 0);
                st.TakeBlock(y, hitRun, hitPos);
            }
            return headerBottom;
        }
        void Substitute(CTextObj& run, int at)
        {
            rep.SubstituteField(nullptr, &run, at, page.m_nNumber, f.obs, f.noObs, f.notPresented, f.levels, 1,
                                f.measure, f.infraction, f.regular, f.nonRegular, 1);
        }
        void Run(CTextObj& run, const klr::ParagraphArgs&, const klr::RunPlacement16::Placed& placed,
                 const klr::WalkRecord&)
        {
            if (placed.dropped)
                pending.RemoveAll();
            if (placed.held) {
                pending.Add(&run);
                return;
            }
            for (int k = 0; k < pending.GetSize(); ++k)
                take(klr::PageTop(page) + pending.GetAt(k)->m_rect.top, *pending.GetAt(k));
            pending.RemoveAll();
            take(klr::PageTop(page) + run.m_rect.top, run);
        }
        void Border(CBorderObj&, const klr::WalkRecord&) { }
        void Picture() { }
    };

    const int last = static_cast<short>(m_pDoc->m_nWorkPageCount);
    const int first = st.up ? 1 : m_pPages->PageAtPosition(yStart, m_pDoc->m_nWorkPageCount);
    for (int n = first; n <= last && !st.done; ++n) {
        CPageInfoObj* page = m_pPages->GetPage(static_cast<WORD>(n));
        if (!page)
            break;
        if (!f.On()) {
            // Stored places; action-frame runs are not drawn.
            klr::WalkPageRecords(*this, page->m_nWorkStart, page->m_nWorkEnd, klr::PageWalkRules::Drawing, st.done,
                                 [&](const klr::WalkRecord& rec) -> int {
                                     const WORD len = static_cast<WORD>(rec.length);
                                     switch (rec.type) {
                                     case klr::REC_PARAGRAPH:
                                         return parag.Parse(rec.payload, len);
                                     case klr::REC_BORDER:
                                         return border.Parse(rec.payload, len);
                                     case klr::REC_PICTURE:
                                         return picture.Parse(rec.payload, len);
                                     case klr::REC_TEXT: {
                                         const int used = run.Read(rec.payload, len);
                                         if (used != 0 && !run.m_bActionFrame)
                                             candidate(klr::PageTop(*page) + run.m_rect.top, run);
                                         return used;
                                     }
                                     default:
                                         return rec.length;
                                     }
                                 });
            continue;
        }
        Hooks hooks {*this, *page, f, strFind, st, headerBottom, pending, bMatchCase, candidate};
        const klr::PageEnd16 end = klr::LayOutPage16(*this, *page, f, m_nLeadPortraitPages,
                                                     klr::PageObjects16 {parag, run, border, picture}, st.done, hooks);
        pending.RemoveAll();
        if (!st.done && end.pageEnd) {
            int hitRun = 0, hitPos = 0;
            const int y = FindInPageEndBlock(strFind, yStart, klr::PageTop(*page), end.runY, page->m_nWorkNumber,
                                             bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter,
                                             bWithMeasure, bWithInfraction, bRegularControl, bNonRegularControl,
                                             bOfficialReport, &hitRun, &hitPos, bMatchCase, bFindUp);
            st.TakeBlock(y, hitRun, hitPos);
        }
    }
    if (st.have) {
        if (pFoundRun)
            *pFoundRun = st.run;
        if (pFoundPos)
            *pFoundPos = st.pos;
    }
    return st.result;
}
