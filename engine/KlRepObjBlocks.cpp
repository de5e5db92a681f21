// The page-header block (drawn at the top of a laid-out page) and the
// page-end block (drawn by tech 16 after a page's last object), and the
// searches of their text runs with the placeholders filled in.
#include <functional>

#include "Cp1252.h"
#include "DC.h"
#include "KlRepObj.h"
#include "KlRepObj16.h"
#include "KlRepObj20.h"
#include "PageWalk.h"

namespace {

using Substitution = std::function<void(CTextObj& run, int pos)>;

// The common walk of the page-header drawings. drawFrameRuns: action-frame
// runs are substituted and drawn too.
short DrawHeader(CKlRepObj& rep, CDC* pDC, BOOL bScreen, bool drawFrameRuns, const klr::FindHit& hit,
                 const Substitution& substitute)
{
    const klr::ByteSpan block = rep.HeaderBlock();
    if (block.Size() == 0 || !pDC || !rep.m_pDoc)
        return 0;
    CParagObj parag;
    CTextObj run;
    short result = 0;
    klr::WalkBlock(block, klr::BlockLength(rep.m_pDoc->m_nHeaderBlockStart, rep.m_pDoc->m_nHeaderBlockEnd),
                   [&](const klr::WalkRecord& rec) -> int {
                       const WORD len = static_cast<WORD>(rec.length);
                       switch (rec.type) {
                       case klr::REC_PARAGRAPH:
                           return parag.Parse(rec.payload, len);
                       case klr::REC_BORDER: {
                           const int n = rep.m_pBorder->Parse(rec.payload, len);
                           if (n != 0) {
                               klr::DrawBorder(rep, *rep.m_pBorder, pDC, bScreen);
                               result = static_cast<short>(rep.m_pBorder->m_nSide == 0 ? rep.m_pBorder->m_nY1
                                                                                        : rep.m_pBorder->m_nY2);
                           }
                           return n;
                       }
                       case klr::REC_TEXT: {
                           const int n = run.Read(rec.payload, len);
                           if (n == 0 || (run.m_bActionFrame && !drawFrameRuns))
                               return n;
                           const int pos = klr::FindPlaceholder(run.m_strText);
                           if (pos >= 0)
                               substitute(run, pos);
                           klr::DrawRun(rep, run, pDC, klr::ParagraphArgs::Of(parag), bScreen, hit);
                           result = static_cast<short>(run.m_rect.bottom);
                           return n;
                       }
                       case klr::REC_PICTURE: {
                           const int n = rep.m_pPicture->Parse(rec.payload, len);
                           if (n != 0) {
                               klr::DrawPicture(rep, *rep.m_pPicture, pDC, bScreen, false);
                               result = static_cast<short>(rep.m_pPicture->m_nY + rep.m_pPicture->m_nHeight);
                           }
                           return n;
                       }
                       default:
                           return rec.length;
                       }
                   });
    return result;
}

// The common walk of the block searches.
int FindInBlock(klr::ByteSpan block, int statedLength, std::string text, int yStart, int nPageTop,
                int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp, const Substitution& substitute)
{
    if (block.Size() == 0)
        return FIND_NOT_FOUND;
    const bool matchCase = bMatchCase != 0;
    const bool up = bFindUp == 1;
    if (!matchCase)
        text = klr::ToUpper1252(text);
    CTextObj run;
    int result = FIND_NOT_FOUND;
    klr::WalkBlock(block, statedLength, [&](const klr::WalkRecord& rec) -> int {
        if (rec.type != klr::REC_TEXT)
            return rec.length;
        const int n = run.Read(rec.payload, static_cast<WORD>(rec.length));
        if (n == 0)
            return 0;
        const int pos = klr::FindPlaceholder(run.m_strText);
        if (pos >= 0)
            substitute(run, pos);
        const int y = run.m_rect.top + nPageTop;
        if (!up && y >= yStart)
            return n;
        if (up && y <= yStart)
            return -1;
        const int at = klr::FindInRunText(text, run.m_strText, matchCase);
        if (at < 0)
            return n;
        result = y;
        if (pFoundRun)
            *pFoundRun = run.m_nRunId;
        if (pFoundPos)
            *pFoundPos = at;
        return up ? n : -1;
    });
    return result;
}

// A block searched with the placeholders of tech 10/35, which the tech-16
// blocks use too.
int FindInBlock10(CKlRepObj& rep, klr::ByteSpan block, int statedLength, std::string text, int yStart, int nPageTop,
                  int nPage, BOOL bWithObservation, BOOL bWithoutObservation, BOOL bNotPresented,
                  const int* nLevelFilter, int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    return FindInBlock(block, statedLength, std::move(text), yStart, nPageTop, pFoundRun, pFoundPos, bMatchCase,
                       bFindUp, [&](CTextObj& run, int pos) {
                           rep.SubstituteField(nullptr, &run, pos, nPage, bWithObservation, bWithoutObservation,
                                               bNotPresented, nLevelFilter, 1, 0, 0, 0, 0, 0);
                       });
}

} // namespace

short CKlRepObj::DrawHeaderBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation,
                                 BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun, short nFoundPos,
                                 short nFindLength, const int* nLevelFilter, BOOL bWithMeasure,
                                 BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                                 BOOL bOfficialReport)
{
    return DrawHeader(*this, pDC, bScreen, bOfficialReport == 1, klr::FindHit{nFoundRun, nFoundPos, nFindLength},
                      [&](CTextObj& run, int pos) {
                          SubstituteField(pDC, &run, pos, nPage, bWithObservation, bWithoutObservation,
                                          bNotPresented, nLevelFilter, bScreen, bWithMeasure, bWithInfraction,
                                          bRegularControl, bNonRegularControl, bOfficialReport);
                      });
}

short CKlRepObj20::DrawHeaderBlock(CDC* pDC, BOOL bScreen, int nPage, BOOL bWithObservation,
                                   BOOL bWithoutObservation, BOOL bNotPresented, int nFoundRun, short nFoundPos,
                                   short nFindLength, const int* nLevelFilter, BOOL bWithMeasure,
                                   BOOL bWithInfraction, BOOL bNotApplying, short nOperationType)
{
    return DrawHeader(*this, pDC, bScreen, false, klr::FindHit{nFoundRun, nFoundPos, nFindLength},
                      [&](CTextObj& run, int pos) {
                          SubstituteField(pDC, &run, pos, nPage, bWithObservation, bWithoutObservation,
                                          bNotPresented, nLevelFilter, bScreen, bWithMeasure, bWithInfraction,
                                          bNotApplying, nOperationType);
                      });
}

short CKlRepObj::DrawPageEndBlock(CDC* pDC, BOOL bScreen, int nFoundRun, short nFoundPos, short nFindLength,
                                  short yStart)
{
    const klr::ByteSpan block = PageEndBlock();
    if (block.Size() == 0 || !pDC || !m_pDoc)
        return 0;
    const klr::FindHit hit{nFoundRun, nFoundPos, nFindLength};
    CParagObj parag;
    CTextObj run;
    short result = 0;
    short target = yStart; // T: where the next object's top goes
    short ref = 0;         // R: the stored top of the object before
    // Moves an object whose stored top is y; returns its new top.
    auto move = [&](short y) -> short {
        if (ref == 0)
            ref = y;
        const short top = static_cast<short>(y + target - ref);
        ref = y;
        target = top;
        return top;
    };
    klr::WalkBlock(block, klr::BlockLength(m_pDoc->m_nPageEndBlockStart, m_pDoc->m_nPageEndBlockEnd),
                   [&](const klr::WalkRecord& rec) -> int {
                       const WORD len = static_cast<WORD>(rec.length);
                       switch (rec.type) {
                       case klr::REC_PARAGRAPH:
                           return parag.Parse(rec.payload, len);
                       case klr::REC_BORDER: {
                           const int n = m_pBorder->Parse(rec.payload, len);
                           if (n != 0) {
                               CBorderObj& b = *m_pBorder;
                               const short h = static_cast<short>(b.m_nY2 - b.m_nY1);
                               const short top = move(static_cast<short>(b.m_nY1));
                               b.m_nY1 = static_cast<WORD>(top);
                               b.m_nY2 = static_cast<WORD>(static_cast<short>(top + h));
                               klr::DrawBorder(*this, b, pDC, bScreen);
                               result = static_cast<short>(b.m_nY2);
                           }
                           return n;
                       }
                       case klr::REC_TEXT: {
                           const int n = run.Read(rec.payload, len);
                           if (n != 0) {
                               const int h = run.m_rect.bottom - run.m_rect.top;
                               const short top = move(static_cast<short>(run.m_rect.top));
                               run.m_rect.top = top;
                               run.m_rect.bottom = top + h;
                               klr::DrawRun(*this, run, pDC, klr::ParagraphArgs::Of(parag), bScreen, hit);
                               result = static_cast<short>(run.m_rect.bottom);
                           }
                           return n;
                       }
                       case klr::REC_PICTURE: {
                           const int n = m_pPicture->Parse(rec.payload, len);
                           if (n != 0) {
                               CPictureObj& p = *m_pPicture;
                               p.m_nY = static_cast<WORD>(move(static_cast<short>(p.m_nY)));
                               result = static_cast<short>(p.m_nY + p.m_nHeight);
                               klr::DrawPicture(*this, p, pDC, bScreen, false);
                           }
                           return n;
                       }
                       default:
                           return rec.length;
                       }
                   });
    return result;
}

int CKlRepObj::FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                 BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter,
                                 int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    if (!m_pDoc)
        return FIND_NOT_FOUND;
    return FindInBlock10(*this, HeaderBlock(),
                         klr::BlockLength(m_pDoc->m_nHeaderBlockStart, m_pDoc->m_nHeaderBlockEnd), std::move(text),
                         yStart, nPageTop, nPage, bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter,
                         pFoundRun, pFoundPos, bMatchCase, bFindUp);
}

int CKlRepObj16::FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                   BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter,
                                   int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    return CKlRepObj::FindInHeaderBlock(std::move(text), yStart, nPageTop, nPage, bWithObservation,
                                        bWithoutObservation, bNotPresented, nLevelFilter, pFoundRun, pFoundPos,
                                        bMatchCase, bFindUp);
}

int CKlRepObj16::FindInPageEndBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                    BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter,
                                    int* pFoundRun, int* pFoundPos, BOOL bMatchCase, BOOL bFindUp)
{
    if (!m_pDoc)
        return FIND_NOT_FOUND;
    return FindInBlock10(*this, PageEndBlock(),
                         klr::BlockLength(m_pDoc->m_nPageEndBlockStart, m_pDoc->m_nPageEndBlockEnd), std::move(text),
                         yStart, nPageTop, nPage, bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter,
                         pFoundRun, pFoundPos, bMatchCase, bFindUp);
}

int CKlRepObj20::FindInHeaderBlock(std::string text, int yStart, int nPageTop, int nPage, BOOL bWithObservation,
                                   BOOL bWithoutObservation, BOOL bNotPresented, BOOL bWithMeasure,
                                   BOOL bWithInfraction, BOOL bNotApplying, const int* nLevelFilter,
                                   short nOperationType, int* pFoundRun, int* pFoundPos, BOOL bMatchCase,
                                   BOOL bFindUp)
{
    if (!m_pDoc)
        return FIND_NOT_FOUND;
    return FindInBlock(HeaderBlock(), klr::BlockLength(m_pDoc->m_nHeaderBlockStart, m_pDoc->m_nHeaderBlockEnd), std::move(text),
                       yStart, nPageTop, pFoundRun, pFoundPos, bMatchCase, bFindUp, [&](CTextObj& run, int pos) {
                           SubstituteField(nullptr, &run, pos, nPage, bWithObservation, bWithoutObservation,
                                           bNotPresented, nLevelFilter, 1, bWithMeasure, bWithInfraction,
                                           bNotApplying, nOperationType);
                       });
}
