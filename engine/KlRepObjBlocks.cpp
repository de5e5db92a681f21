// The page-header block (drawn at the top of a laid-out page) and the
// page-end block (drawn by tech 16 after a page's last object), and the
// searches of their text runs with the placeholders filled in.
#include <algorithm>
#include <functional>

#include "Cp1252.h"
#include "DC.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "PageWalk.h"
#include "RunPlacement16.h"

namespace {

using Substitution = std::function<void(CTextObj& run, int pos)>;

// The bottom of a picture of a block: pictures count y downward from the
// page top.
short PictureBottomY(const CPictureObj& p)
{
    // Both stored words are read as signed before the sum, so a place above zero in report y comes
    // out right: m_nY -100 with height 40 gives -(-100 + 40) = 60, which is 40 below the top at
    // 100. Report y grows upward, so a smaller value lies lower on the page.
    return static_cast<short>(-(static_cast<short>(p.m_nY) + static_cast<short>(p.m_nHeight)));
}

// The header block's stated length.
int HeaderLength(const CKlRepObj& rep)
{
    return klr::BlockLength(rep.m_pDoc->m_nHeaderBlockStart, rep.m_pDoc->m_nHeaderBlockEnd);
}

// The common walk of the page-header drawings. drawFrameRuns: action-frame
// runs are substituted and drawn too. Without a device context nothing is
// drawn or substituted and only the bottom is worked out (substitution
// changes no run's height).
short DrawHeader(CKlRepObj& rep, const klr::BlockRequest& request, bool drawFrameRuns, const Substitution& substitute,
                 CBorderObj& border, CPictureObj& picture)
{
    const klr::ByteSpan block = rep.HeaderBlock();
    // A report without a header block answers 0, the same value as a block in which no object was
    // read, so callers cannot tell the two apart.
    if (block.Size() == 0)
        return 0;
    CDC* pDC = request.fields.pDC;
    const BOOL bScreen = request.fields.bScreen;
    // The paragraph and the run are local, while the border and the picture come from the caller:
    // the drawing overloads pass the report's own m_pBorder and m_pPicture, the measuring one
    // passes locals so that the report's objects keep their contents.
    CParagObj parag;
    CTextObj run;
    short result = 0;
    // The callback answers how many bytes the record took, as its parser reported them. A 0 means
    // the record could not be read, and such a record neither draws nor changes the result.
    klr::WalkBlock(block, HeaderLength(rep), [&](const klr::WalkRecord& rec) -> int {
        const WORD len = static_cast<WORD>(rec.length);
        switch (rec.type) {
        case klr::REC_PARAGRAPH:
            // The paragraph stays in parag until the next paragraph record replaces it, so it
            // governs the layout of the text runs that follow it in the block. The order of the
            // records therefore matters.
            return parag.Parse(rec.payload, len);
        case klr::REC_BORDER: {
            const int n = border.Parse(rec.payload, len);
            if (n != 0) {
                if (pDC)
                    klr::DrawBorder(rep, border, pDC, bScreen);
                // Each object overwrites the result, so the answer is the bottom of the last
                // object in block order and not the lowest one. For a border, the side decides
                // which of its two y values counts.
                result = static_cast<short>(border.m_nSide == 0 ? border.m_nY1 : border.m_nY2);
            }
            return n;
        }
        case klr::REC_TEXT: {
            const int n = run.Read(rec.payload, len);
            // A hidden action-frame run leaves before the result is set, so it does not count
            // toward the bottom either. Drawing and measuring must use the same drawFrameRuns
            // value to agree on where the header ends.
            if (n == 0 || (run.m_bActionFrame && !drawFrameRuns))
                return n;
            // The substitution is called under this test alone, which is why a measuring caller
            // may hand in an empty one. Moving the call outside would make that empty function
            // throw.
            if (pDC) {
                const int pos = klr::FindPlaceholder(run.m_strText);
                // The run is filled in after its record was read into the local object, so the
                // change lasts for this drawing and the next one starts again from the stored
                // text. It has to come before DrawRun, which takes the text from the run.
                if (pos >= 0)
                    substitute(run, pos);
                klr::DrawRun(rep, run, pDC, klr::ParagraphArgs::Of(parag), bScreen, request.hit);
            }
            result = static_cast<short>(run.m_rect.bottom);
            return n;
        }
        case klr::REC_PICTURE: {
            const int n = picture.Parse(rec.payload, len);
            if (n != 0) {
                // Taken before drawing, which may resize a built-in picture,
                // so that the bottom is the same whether the block is drawn
                // or not.
                result = PictureBottomY(picture);
                if (pDC)
                    klr::DrawPicture(rep, picture, pDC, bScreen, false);
            }
            return n;
        }
        default:
            // Record types without a case here are stepped over by their own length.
            return rec.length;
        }
    });
    return result;
}

// The direction rule of the block searches over the runs of one block.
struct BlockFind {
    BlockFind(const klr::FindRequest& find, int* run, int* pos, int* x)
        : text(find.text),
          matchCase(find.bMatchCase != 0),
          pFoundRun(run),
          pFoundPos(pos),
          pFoundX(x)
    {
        // The searched text is folded to upper case once, here, rather than for every run. The
        // fold is that of Windows-1252, the code page of the report's texts, so accented letters
        // are covered too. Offer receives matchCase along with the text and must get the matching
        // pair.
        if (!matchCase)
            text = klr::ToUpper1252(text);
        // The pass is started after the text is prepared and before the first run is offered.
        st.Start(find);
    }
    // A run at report y; false when the block's walk ends here.
    bool Look(const CTextObj& run, long long y)
    {
        // The run's left edge goes along with its y, so the pass has a place in both directions
        // for each run. The y must be in report coordinates, not page ones; the callers add the
        // page top.
        st.Offer(y, run.m_rect.left, run, text, matchCase);
        return !st.done;
    }
    // To be called once, after the walk, whether it ended early or ran through: this is where the
    // found run, position and x are handed to the caller's pointers.
    int Finish() const { return st.Finish(pFoundRun, pFoundPos, pFoundX); }
    // A copy of its own, since it may be folded to upper case while the request stays const.
    std::string text;
    bool matchCase;
    int* pFoundRun;
    int* pFoundPos;
    int* pFoundX;
    klr::FindPass st;
};

// The common walk of the page-header searches. frameRuns: action-frame
// runs are searched too.
int FindInBlock(klr::ByteSpan block, int statedLength, const klr::FindRequest& request, int nPageTop, int* pFoundRun,
                int* pFoundPos, int* pFoundX, const Substitution& substitute, bool frameRuns = true)
{
    // With no block the search ends before a BlockFind exists, so the caller's result pointers are
    // left as they were.
    if (block.Size() == 0)
        return FIND_NOT_FOUND;
    BlockFind find(request, pFoundRun, pFoundPos, pFoundX);
    CTextObj run;
    klr::WalkBlock(block, statedLength, [&](const klr::WalkRecord& rec) -> int {
        // Paragraphs, borders and pictures are passed over by length without being parsed, since a
        // search needs no layout state from them.
        if (rec.type != klr::REC_TEXT)
            return rec.length;
        const int n = run.Read(rec.payload, static_cast<WORD>(rec.length));
        if (n == 0 || (run.m_bActionFrame && !frameRuns))
            return n;
        const int pos = klr::FindPlaceholder(run.m_strText);
        // Filled in before the comparison, so that the search meets the page number or title a
        // reader sees and not the "$$" keyword stored in the block.
        if (pos >= 0)
            substitute(run, pos);
        // The page top is widened before the addition, so the sum cannot overflow an int on a long
        // report. The -1 ends the walk as soon as the pass has what it needs; otherwise the run's
        // length moves it on.
        return find.Look(run, static_cast<long long>(nPageTop) + run.m_rect.top) ? n : -1;
    });
    return find.Finish();
}

// The page-end block's walk: the whole block moved so that its first
// object stands at yStart, each object with its top taken in page y
// (pictures count y downward: their top is -m_nY). visit(type) gets each
// border, text run and picture moved into o; paragraphs go into o.parag.
// Returns whether an object was met; bottom gets the new bottom of the
// last one in block order.
template <class Visit>
bool WalkPageEnd(CKlRepObj& rep, short yStart, klr::PageObjects16 o, short& bottom, Visit&& visit)
{
    const klr::ByteSpan block = rep.PageEndBlock();
    if (block.Size() == 0)
        return false;
    // Tells "no object was read" from a block whose last bottom happens to equal the value bottom
    // came in with. In the first case bottom is left untouched.
    bool any = false;
    short target = yStart; // T: where the next object's top goes
    short ref = 0; // R: the stored top of the object before
    // Moves an object whose stored top is y; returns its new top.
    auto move = [&](short y) -> short {
        // The first object becomes its own reference, so its new top works out to yStart. Later
        // ones keep their stored distance to the object before. With yStart 500 and stored tops
        // 900 and 880, the first goes to 900 + 500 - 900 = 500 and the second to 880 + 500 - 900 =
        // 480, still 20 lower.
        if (ref == 0)
            ref = y;
        const short top = static_cast<short>(y + target - ref);
        // ref must take the stored top and target the new one. Mixing them up would add the shift
        // again at each object.
        ref = y;
        target = top;
        return top;
    };
    klr::WalkBlock(block, klr::BlockLength(rep.m_pDoc->m_nPageEndBlockStart, rep.m_pDoc->m_nPageEndBlockEnd),
                   [&](const klr::WalkRecord& rec) -> int {
                       const WORD len = static_cast<WORD>(rec.length);
                       switch (rec.type) {
                       case klr::REC_PARAGRAPH:
                           // A paragraph has no place of its own, so it neither moves nor counts
                           // as an object met.
                           return o.parag.Parse(rec.payload, len);
                       case klr::REC_BORDER: {
                           const int n = o.border.Parse(rec.payload, len);
                           if (n != 0) {
                               CBorderObj& b = o.border;
                               // The height is signed and taken before m_nY1 changes. A border
                               // from 900 to 880 has h = -20, so moved to 500 it ends at 480 with
                               // its two ends in the same order.
                               const short h = static_cast<short>(b.m_nY2 - b.m_nY1);
                               const short top = move(static_cast<short>(b.m_nY1));
                               b.m_nY1 = static_cast<WORD>(top);
                               // The step through short keeps a negative y intact in the unsigned
                               // field; readers of the field cast it back the same way.
                               b.m_nY2 = static_cast<WORD>(static_cast<short>(top + h));
                               bottom = static_cast<short>(b.m_nY2);
                               any = true;
                               // The visitor runs last, when the object has been moved and bottom
                               // already holds its new value. DrawPageEnd and PageEndBlockLowest
                               // both depend on that order.
                               visit(rec.type);
                           }
                           return n;
                       }
                       case klr::REC_TEXT: {
                           const int n = o.run.Read(rec.payload, len);
                           if (n != 0) {
                               // Top and bottom move together by the same amount, while left and
                               // right stay as stored, so the shift is purely vertical.
                               const int h = o.run.m_rect.bottom - o.run.m_rect.top;
                               const short top = move(static_cast<short>(o.run.m_rect.top));
                               o.run.m_rect.top = top;
                               o.run.m_rect.bottom = top + h;
                               bottom = static_cast<short>(o.run.m_rect.bottom);
                               any = true;
                               visit(rec.type);
                           }
                           return n;
                       }
                       case klr::REC_PICTURE: {
                           const int n = o.picture.Parse(rec.payload, len);
                           if (n != 0) {
                               CPictureObj& p = o.picture;
                               // The picture's y is turned to the upward count for the move and
                               // turned back afterwards, so that pictures share one chain of tops
                               // with borders and runs.
                               const short stored = static_cast<short>(-static_cast<short>(p.m_nY));
                               const short top = move(stored);
                               p.m_nY = static_cast<WORD>(static_cast<short>(-top));
                               // Frames stand at their own y: they move alike.
                               if (p.m_nType == 6 || p.m_nType == 7)
                                   p.m_nExtY = static_cast<WORD>(
                                       static_cast<short>(static_cast<short>(p.m_nExtY) - (top - stored)));
                               // Worked out from the moved m_nY, so this must stay after the
                               // assignment above.
                               bottom = PictureBottomY(p);
                               any = true;
                               visit(rec.type);
                           }
                           return n;
                       }
                       default:
                           return rec.length;
                       }
                   });
    return any;
}

// Draws the page-end block at yStart; substitute fills the placeholders of
// its runs (none when empty). Returns whether an object was drawn; bottom
// gets the last one's new bottom.
bool DrawPageEnd(CKlRepObj& rep, CDC* pDC, BOOL bScreen, const klr::FindHit& hit, short yStart,
                 const Substitution& substitute, short& bottom)
{
    // Without a device context nothing is walked and bottom keeps what the caller put in it, so
    // the caller chooses the answer for that case.
    if (!pDC)
        return false;
    CParagObj parag;
    CTextObj run;
    // The objects are handed over by reference: the walk moves them in place and the visitor below
    // draws from the same variables. The report's m_pBorder and m_pPicture are overwritten with
    // the last border and picture of the block.
    return WalkPageEnd(rep, yStart, klr::PageObjects16 {parag, run, *rep.m_pBorder, *rep.m_pPicture}, bottom,
                       [&](BYTE type) {
                           switch (type) {
                           case klr::REC_BORDER:
                               klr::DrawBorder(rep, *rep.m_pBorder, pDC, bScreen);
                               break;
                           case klr::REC_TEXT: {
                               // The empty function is tested first, since calling it would throw.
                               // In that case a run is drawn with its placeholder text as stored.
                               const int pos = substitute ? klr::FindPlaceholder(run.m_strText) : -1;
                               if (pos >= 0)
                                   substitute(run, pos);
                               klr::DrawRun(rep, run, pDC, klr::ParagraphArgs::Of(parag), bScreen, hit);
                               break;
                           }
                           default:
                               // The walk visits just borders, text runs and pictures, so what
                               // remains here is a picture. A new visited type would need its own
                               // case before this one.
                               klr::DrawPicture(rep, *rep.m_pPicture, pDC, bScreen, false);
                               break;
                           }
                       });
}

} // namespace

short CKlRepObj::DrawHeaderBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation, BOOL bWithoutObservation,
                                 BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                                 const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                                 BOOL bNonRegularControl, BOOL bOfficialReport)
{
    // The order of the arguments changes on the way: nLevelFilter comes before bWithMeasure in the
    // signature but last in Of16. The flags are all BOOL, so the compiler would not notice two of
    // them swapped.
    return DrawHeaderBlock(klr::BlockRequest {
        {pDC, bScreen, nPage,
         klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                                bRegularControl, bNonRegularControl, bOfficialReport, nLevelFilter)},
        klr::FindHit {nFoundRun, nFoundPos, nFindLength}});
}

short CKlRepObj::DrawHeaderBlock(const klr::BlockRequest& request)
{
    // Action-frame runs appear when the official-report flag is exactly 1; another nonzero value
    // does not count. HeaderBlockBottom makes the same comparison, which keeps its measure in step
    // with this drawing.
    return DrawHeader(
        *this, request, request.fields.filter.m_bOfficialReport == 1,
        [&](CTextObj& run, int pos) { SubstituteField(&run, pos, request.fields); }, *m_pBorder, *m_pPicture);
}

short CKlRepObj20::DrawHeaderBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation, BOOL bWithoutObservation,
                                   BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                                   const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying,
                                   short nOperationType)
{
    // The 0 stands in the action-frame place of the tech-20 filter, for which this signature has
    // no argument.
    return DrawHeaderBlock(
        klr::BlockRequest {{pDC, bScreen, nPage,
                            klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                   bWithInfraction, bNotApplying, 0, nLevelFilter, nOperationType)},
                           klr::FindHit {nFoundRun, nFoundPos, nFindLength}});
}

short CKlRepObj20::DrawHeaderBlock(const klr::BlockRequest& request)
{
    // Here action-frame runs are left out of the header whatever the filter says, and the fields
    // are filled by the tech-20 substitution, which also knows the operation types.
    return DrawHeader(
        *this, request, false, [&](CTextObj& run, int pos) { SubstituteField(&run, pos, request.fields); }, *m_pBorder,
        *m_pPicture);
}

short CKlRepObj::DrawPageEndBlock(CDC* pDC, BOOL bScreen, int nFoundRun, short nFoundPos, short nFindLength,
                                  short yStart)
{
    // This form fills in no placeholders and answers 0 when nothing was drawn, unlike the tech-16
    // form, which then answers yStart.
    short bottom = 0;
    if (!DrawPageEnd(*this, pDC, bScreen, klr::FindHit {nFoundRun, nFoundPos, nFindLength}, yStart, nullptr, bottom))
        return 0;
    return bottom;
}

short CKlRepObj16::DrawPageEndBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation, BOOL bWithoutObservation,
                                    BOOL bNotPresented, int nFoundRun, short nFoundPos, short nFindLength,
                                    const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction,
                                    BOOL bRegularControl, BOOL bNonRegularControl, BOOL bOfficialReport, short yStart)
{
    return DrawPageEndBlock(
        klr::BlockRequest {
            {pDC, bScreen, nPage,
             klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure, bWithInfraction,
                                    bRegularControl, bNonRegularControl, bOfficialReport, nLevelFilter)},
            klr::FindHit {nFoundRun, nFoundPos, nFindLength}},
        yStart);
}

short CKlRepObj16::DrawPageEndBlock(const klr::BlockRequest& request, short yStart)
{
    // Starting from yStart makes an empty block, or a request without a device context, take up no
    // room: the caller gets back the y it passed. That is why the result of DrawPageEnd is not
    // looked at.
    short bottom = yStart;
    DrawPageEnd(
        *this, request.fields.pDC, request.fields.bScreen, request.hit, yStart,
        [&](CTextObj& run, int pos) { SubstituteField(&run, pos, request.fields); }, bottom);
    return bottom;
}

short CKlRepObj16::HeaderBlockBottom(BOOL bOfficialReport)
{
    // Local objects, so that measuring leaves the report's current border and picture alone.
    CBorderObj border;
    CPictureObj picture;
    klr::BlockRequest measure;
    measure.fields.bScreen = 1;
    // The substitution is empty, so this relies on the request carrying no device context. The
    // bottom is still the one the drawing would return, since filling in a field changes no run's
    // height.
    return DrawHeader(*this, measure, bOfficialReport == 1, nullptr, border, picture);
}

short CKlRepObj16::PageEndBlockLowest(short yStart)
{
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    // lowest also starts at yStart, so the answer is at most yStart, even when every object stands
    // higher or the block is empty. It differs from bottom, which follows the last object: from
    // yStart 500, a picture down to 420 followed by a run down to 480 leaves bottom at 480 but
    // lowest at 420.
    short bottom = yStart, lowest = yStart;
    WalkPageEnd(*this, yStart, klr::PageObjects16 {parag, run, border, picture}, bottom, [&](BYTE type) {
        // For a picture this value stands, as the walk has just set bottom from the moved picture.
        // Borders and runs take the smaller of their two ends instead, because either end may be
        // the lower one.
        short low = bottom;
        if (type == klr::REC_BORDER)
            low = std::min(static_cast<short>(border.m_nY1), static_cast<short>(border.m_nY2));
        else if (type == klr::REC_TEXT)
            low = static_cast<short>(std::min(run.m_rect.top, run.m_rect.bottom));
        lowest = std::min(lowest, low);
    });
    return lowest;
}

int CKlRepObj::FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                 BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, int* pFoundRun,
                                 int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    // The 0 fills the action-frame place of the tech-10 filter, which this signature does not
    // offer.
    return FindInHeaderBlock(
        klr::FindRequest {std::move(text), yStart,
                          klr::FilterState::Of10(bWithObservation, bWithoutObservation, bNotPresented, 0, nLevelFilter),
                          bMatchCase, bFindUp},
        nPageTop, nPage, pFoundRun, pFoundPos);
}

int CKlRepObj::FindInHeaderBlock(const klr::FindRequest& find, int nPageTop, int nPage, int* pFoundRun, int* pFoundPos,
                                 int* pFoundX)
{
    // The placeholders of tech 10/35, which the tech-16 blocks use too.
    const klr::FieldRequest fields {nullptr, 1, nPage, find.filter.Known10()};
    // The fields carry no device context, so the substitution measures nothing and a run's right
    // edge stays as stored. The search compares text and uses top and left, which the substitution
    // does not change.
    return FindInBlock(HeaderBlock(), HeaderLength(*this), find, nPageTop, pFoundRun, pFoundPos, pFoundX,
                       [&](CTextObj& run, int pos) { SubstituteField(&run, pos, fields); });
}

int CKlRepObj16::FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                   BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter,
                                   BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl,
                                   BOOL bNonRegularControl, BOOL bOfficialReport, int* pFoundRun, int* pFoundPos,
                                   BOOL bMatchCase, BOOL bFindUp)
{
    return FindInHeaderBlock(
        klr::FindRequest {std::move(text), yStart,
                          klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                 bWithInfraction, bRegularControl, bNonRegularControl, bOfficialReport,
                                                 nLevelFilter),
                          bMatchCase, bFindUp},
        nPageTop, nPage, pFoundRun, pFoundPos);
}

int CKlRepObj16::FindInHeaderBlock(const klr::FindRequest& find, int nPageTop, int nPage, int* pFoundRun,
                                   int* pFoundPos, int* pFoundX)
{
    // The runs as the drawing shows them: action-frame runs only in the
    // official report, every field filled in with the whole filter.
    const klr::FieldRequest fields {nullptr, 1, nPage, find.filter.Known16()};
    // The official-report test reads the reduced filter that the fields use too, so the choice of
    // runs and the texts filled in come from one and the same filter.
    return FindInBlock(
        HeaderBlock(), HeaderLength(*this), find, nPageTop, pFoundRun, pFoundPos, pFoundX,
        [&](CTextObj& run, int pos) { SubstituteField(&run, pos, fields); }, fields.filter.m_bOfficialReport == 1);
}

int CKlRepObj16::FindInPageEndBlock(std::string text, int yStart, int nPageTop, short yBlockStart, int nPage,
                                    BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented,
                                    const int* nLevelFilter, BOOL bWithMeasure, BOOL bWithInfraction,
                                    BOOL bRegularControl, BOOL bNonRegularControl, BOOL bOfficialReport, int* pFoundRun,
                                    int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    // Two different heights travel here: yStart belongs to the search request and says where the
    // search begins, while yBlockStart is where the block stands on its page. The latter must be
    // the yStart given to DrawPageEndBlock, or the hits would be placed away from the drawn runs.
    return FindInPageEndBlock(
        klr::FindRequest {std::move(text), yStart,
                          klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                 bWithInfraction, bRegularControl, bNonRegularControl, bOfficialReport,
                                                 nLevelFilter),
                          bMatchCase, bFindUp},
        nPageTop, yBlockStart, nPage, pFoundRun, pFoundPos);
}

int CKlRepObj16::FindInPageEndBlock(const klr::FindRequest& request, int nPageTop, short yBlockStart, int nPage,
                                    int* pFoundRun, int* pFoundPos, int* pFoundX)
{
    // The block's runs where the drawing moves them, filled in as drawn.
    const klr::FieldRequest fields {nullptr, 1, nPage, request.filter.Known16()};
    // Built before the walk, so an empty block also ends in Finish and gets its answer from a pass
    // that was offered no run.
    BlockFind find(request, pFoundRun, pFoundPos, pFoundX);
    CParagObj parag;
    CTextObj run;
    CBorderObj border;
    CPictureObj picture;
    // The page-end walk has no way for its visitor to stop it, so this flag does the stopping:
    // once the pass is done, the remaining objects are still moved but no further run is offered.
    bool going = true;
    // Needed by the walk, not used by the search.
    short bottom = 0;
    WalkPageEnd(*this, yBlockStart, klr::PageObjects16 {parag, run, border, picture}, bottom, [&](BYTE type) {
        if (type != klr::REC_TEXT || !going)
            return;
        const int pos = klr::FindPlaceholder(run.m_strText);
        if (pos >= 0)
            SubstituteField(&run, pos, fields);
        // The top is the moved one, in page y, so adding the page top gives the place where the
        // run is drawn in the report.
        going = find.Look(run, static_cast<long long>(nPageTop) + run.m_rect.top);
    });
    return find.Finish();
}

int CKlRepObj20::FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                   BOOL bWithoutObservation, BOOL bNotPresented, BOOL bWithMeasure,
                                   BOOL bWithInfraction, BOOL bNotApplying, const int* nLevelFilter,
                                   short nOperationType, int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    // As in the tech-20 header drawing, the action-frame place of the filter gets 0. The level
    // filter and the operation type come last in Of20, after all the flags.
    return FindInHeaderBlock(
        klr::FindRequest {std::move(text), yStart,
                          klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                 bWithInfraction, bNotApplying, 0, nLevelFilter, nOperationType),
                          bMatchCase, bFindUp},
        nPageTop, nPage, pFoundRun, pFoundPos);
}

int CKlRepObj20::FindInHeaderBlock(const klr::FindRequest& find, int nPageTop, int nPage, int* pFoundRun,
                                   int* pFoundPos, int* pFoundX)
{
    const klr::FieldRequest fields {nullptr, 1, nPage, find.filter.Known20()};
    // The tech-20 substitution is used here as in the drawing, so an operation-type field is
    // searched by the operation's name and not by its keyword.
    return FindInBlock(HeaderBlock(), HeaderLength(*this), find, nPageTop, pFoundRun, pFoundPos, pFoundX,
                       [&](CTextObj& run, int pos) { SubstituteField(&run, pos, fields); });
}
