// Text search of tech 16: each page is walked with the page drawing's own
// layout (RunPlacement16.h) on the search's copies of the records, so that
// a hit is reported where the drawing puts its run; both blocks are
// searched as they are drawn.
#include <algorithm>

#include "Cp1252.h"
#include "KlRepObj16.h"
#include "PageWalk.h"
#include "RunPlacement16.h"

namespace {

// One search over the working pages: the text, the direction rule, the
// filter and the search's own copies of the records.
struct Search16 {
    CKlRepObj16& rep;
    const klr::FindRequest& request;
    const bool matchCase;
    const std::string find; // the text, upper case unless the case matters
    const klr::Filter16 f;
    const short headerBottom;
    klr::FindPass st;
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    CTextArray pending;

    Search16(CKlRepObj16& r, const klr::FindRequest& req)
        : rep(r),
          request(req),
          matchCase(req.bMatchCase != 0),
          find(matchCase ? req.text : klr::ToUpper1252(req.text)),
          f(req.filter),
          headerBottom(r.HeaderBlockBottom(f.s.m_bOfficialReport))
    {
        st.Start(req);
    }

    // A run at report y as a candidate.
    void Candidate(long long y, const CTextObj& candidate)
    {
        st.Offer(y, candidate.m_rect.left, candidate, find, matchCase);
    }

    // The hooks of the layout: the page-header block as a candidate, the
    // held-back first-column runs searched when a later column shows them.
    struct Hooks {
        Search16& s;
        const CPageInfoObj& page;

        short Header(bool)
        {
            if (!s.st.done) {
                int hitRun = 0, hitPos = 0, hitX = 0;
                const int y =
                    s.rep.FindInHeaderBlock(s.request, page.m_nWorkTop, page.m_nWorkNumber, &hitRun, &hitPos, &hitX);
                s.st.TakeBlock(y, hitX, hitRun, hitPos);
            }
            return s.headerBottom;
        }
        void Substitute(CTextObj& text, int at)
        {
            s.rep.SubstituteField(&text, at, klr::FieldRequest {nullptr, 1, page.m_nNumber, s.f.s});
        }
        void Run(CTextObj& text, const klr::ParagraphArgs&, const klr::RunPlacement16::Placed& placed,
                 const klr::WalkRecord&)
        {
            if (placed.dropped)
                s.pending.RemoveAll();
            if (placed.held) {
                s.pending.Add(&text);
                return;
            }
            for (int k = 0; k < s.pending.GetSize(); ++k)
                s.Candidate(klr::PageTop(page) + s.pending.GetAt(k)->m_rect.top, *s.pending.GetAt(k));
            s.pending.RemoveAll();
            s.Candidate(klr::PageTop(page) + text.m_rect.top, text);
        }
        void Border(CBorderObj&, const klr::WalkRecord&, short) { }
        void Picture() { }
    };

    // A page without a filter: stored places; action-frame runs are not
    // drawn.
    void StoredPage(const CPageInfoObj& page)
    {
        klr::WalkPageRecords(rep, page.m_nWorkStart, page.m_nWorkEnd, st.done, [&](const klr::WalkRecord& rec) -> int {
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
                    Candidate(klr::PageTop(page) + run.m_rect.top, run);
                return used;
            }
            default:
                return rec.length;
            }
        });
    }

    // A page laid out under the filter, then its page-end block where the
    // drawing puts it.
    void LaidOutPage(const CPageInfoObj& page)
    {
        Hooks hooks {*this, page};
        const klr::PageEnd16 end = klr::LayOutPage16(rep, page, f, rep.m_nLeadPortraitPages,
                                                     klr::PageObjects16 {parag, run, border, picture}, st.done, hooks);
        pending.RemoveAll();
        if (st.done || !end.pageEnd)
            return;
        int hitRun = 0, hitPos = 0, hitX = 0;
        const int y =
            rep.FindInPageEndBlock(request, page.m_nWorkTop, end.runY, page.m_nWorkNumber, &hitRun, &hitPos, &hitX);
        st.TakeBlock(y, hitX, hitRun, hitPos);
    }

    // Every working page from where the search starts: downward from the
    // page at the start (for Find Next the page of the last hit), upward
    // from page 1 (for Find Next up to the page of the last hit).
    void Pages()
    {
        const int count = rep.m_pDoc->m_nWorkPageCount;
        const int resumePage = st.resume ? klr::ResumePage(*rep.m_pPages, st.from.y, rep.m_pDoc->m_nWorkPageCount) : 0;
        const int first = st.up ? 1
            : st.resume         ? resumePage
                                : rep.m_pPages->PageAtPosition(request.yStart, rep.m_pDoc->m_nWorkPageCount);
        const int last = st.resume && st.up ? std::min(resumePage, count) : count;
        for (int n = first; n <= last && !st.done; ++n) {
            const CPageInfoObj* page = rep.m_pPages->GetPage(static_cast<WORD>(n));
            if (!page)
                break;
            if (f.On())
                LaidOutPage(*page);
            else
                StoredPage(*page);
            st.EndPage();
        }
    }
};

} // namespace

int CKlRepObj16::FindText(std::string strFind, int yStart, BOOL bWithObservation, BOOL bWithoutObservation,
                          BOOL bNotPresented, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                          BOOL bNonRegularControl, BOOL bOfficialReport, const int* nLevelFilter, int* pFoundRun,
                          int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    return FindText(klr::FindRequest {std::move(strFind), yStart,
                                      klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented,
                                                             bWithMeasure, bWithInfraction, bRegularControl,
                                                             bNonRegularControl, bOfficialReport, nLevelFilter),
                                      bMatchCase, bFindUp},
                    pFoundRun, pFoundPos);
}

int CKlRepObj16::FindText(const klr::FindRequest& request, int* pFoundRun, int* pFoundPos, int* pFoundX)
{
    if (pFoundPos)
        *pFoundPos = -1;
    Search16 search(*this, request);
    search.Pages();
    return search.st.Finish(pFoundRun, pFoundPos, pFoundX);
}
