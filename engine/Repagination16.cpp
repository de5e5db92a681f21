// Repagination of tech-16 reports: rows of up to three text columns,
// leading portrait pages kept under the official-report filter, pages
// measured by the page width unless they are portrait pages of an official
// report.
#include "FilterPredicates.h"
#include "Repagination.h"

namespace klr {

namespace {

struct RowSnapshot {
    bool chained = false;
    int prevTop = 0, prevBottom = 0, savedTop = 0, y = 0;
    int blockOffset = 0, blockY = 0;
    bool blockRecorded = false;
    int lastBreakY = 0, pageTop = 0;
};

// The walk state a row snapshot holds, copied either way.
template <class To, class From>
void CopyRowState(To& to, const From& from)
{
    to.chained = from.chained;
    to.prevTop = from.prevTop;
    to.prevBottom = from.prevBottom;
    to.savedTop = from.savedTop;
    to.y = from.y;
    to.blockOffset = from.blockOffset;
    to.blockY = from.blockY;
    to.blockRecorded = from.blockRecorded;
    to.lastBreakY = from.lastBreakY;
    to.pageTop = from.pageTop;
}

struct Rules16 {
    RepaginationWalk& w;
    const FilterState& f;
    int leadPages = 0; // pages kept as stored (official report only)

    bool prevWasBlockStart = false;
    bool rowFlag = true;
    bool column3Flag = false;
    int blockTop = 0;
    int lowestTop = 0;
    int lowestBottom = 0;
    int lastBottom = 0;
    RowSnapshot snap;

    bool Visible() const
    {
        return MatchObject16(f.m_bWithObservation, f.m_bWithoutObservation, f.m_bNotPresented, f.m_bWithMeasure,
                             f.m_bWithInfraction, f.m_bRegularControl, f.m_bNonRegularControl,
                             f.m_bOfficialReport, 0, f.m_nLevelFilter, w.run);
    }

    void TakeSnapshot() { CopyRowState(snap, w); }
    void BackToSnapshot() { CopyRowState(w, snap); }

    bool BeginPage(const CPageInfoObj& page)
    {
        // The leading portrait pages of an official report keep their
        // stored layout and are not walked.
        return !(leadPages > 0 && page.m_nNumber >= 1 && page.m_nNumber <= leadPages);
    }

    bool Fits(int atY) const
    {
        const int length = f.m_bOfficialReport && w.work->m_nWorkOrientation == 1 ? w.doc.m_nPageHeight
                                                                                   : w.doc.m_nPageWidth;
        return (atY - w.pageTop) > -length;
    }

    void TakeWorkStart(int start, const CPageInfoObj& walked)
    {
        if (w.HasWorkStart()) return;
        w.SetWorkStart(start);
        w.work->m_nWorkOrientation = walked.m_nOrientation;
    }

    void Text(const BodyRecord& rec, const CPageInfoObj& walked)
    {
        CTextObj& r = w.run;
        const int top = r.m_rect.top, bottom = r.m_rect.bottom, left = r.m_rect.left;
        const bool blockStart = r.m_bBlockStart != 0;
        if (!Visible()) {
            if (top > w.savedTop) {
                w.prevTop = 0;
                w.prevBottom = w.marker;
                w.savedTop = 0;
            }
            if (w.chained) w.savedTop = top;
            w.chained = false;
            prevWasBlockStart = blockStart;
            return;
        }
        const bool newBlock = blockStart && !prevWasBlockStart;
        // Rows: a new block starts a row; the row's later columns go back to
        // the state at its start.
        if (newBlock) {
            if (rowFlag) {
                const int lower = w.prevTop < lowestTop ? w.prevTop : lowestTop;
                w.prevTop = lowestTop = lower;
                if (lastBottom > lowestBottom) {
                    w.y += lowestBottom - lastBottom;
                    if (w.prevBottom != w.marker) w.prevBottom = lowestBottom;
                } else {
                    lowestBottom = w.prevBottom;
                }
                TakeSnapshot();
            } else {
                BackToSnapshot();
            }
            rowFlag = false;
        }
        if (left < w.doc.m_nColumn3Left) column3Flag = false;

        w.yBefore = w.y;
        w.lastEnd = rec.end;
        TakeWorkStart(rec.start, walked);
        if (newBlock && bottom != w.prevBottom) w.RecordBlockStart(rec.start, w.yBefore);

        int refPrevTop = w.prevTop;
        if (top > blockTop) {
            w.prevBottom = w.marker;
            w.savedTop = 0;
            lowestTop = 0;
            lowestBottom = w.marker;
            refPrevTop = 0;
        }
        int gap = 0;
        if (w.chained)
            gap = top - w.prevBottom;
        else if (w.prevBottom == w.marker)
            gap = -200;
        else if ((left > w.doc.m_nColumn2Left && !rowFlag) || (left > w.doc.m_nColumn3Left && !column3Flag))
            gap = refPrevTop - w.prevBottom; // beside the previous run
        else
            gap = w.savedTop - w.prevBottom;

        w.prevTop = top;
        w.prevBottom = lastBottom = bottom;
        if (top < lowestTop) lowestTop = top;
        if (bottom < lowestBottom) lowestBottom = bottom;
        if (newBlock) blockTop = top;
        if (left > w.doc.m_nColumn2Left) rowFlag = true;
        if (left > w.doc.m_nColumn3Left) column3Flag = true;
        w.y += gap + (bottom - top);
        w.chained = true;

        if (!Fits(w.y)) w.BreakPage(w.ChooseClose(newBlock), w.y, rec.start, true, false);
        prevWasBlockStart = blockStart;
    }

    void Border(const BodyRecord& rec, const CPageInfoObj& walked)
    {
        if (!Visible()) return;
        prevWasBlockStart = false;
        w.lastEnd = rec.end;
        TakeWorkStart(rec.start, walked);
        const int borderY = w.y + (static_cast<std::int16_t>(w.border.m_nY2) - w.prevBottom);
        if (!Fits(borderY)) w.BreakPage(w.ChooseClose(w.run.m_bBlockStart != 0), borderY, rec.start, false, false);
    }
};

} // namespace

void ApplyFilter16(RepaginationWalk& w, const FilterState& f, int& leadPortraitPages)
{
    if (!f.IsActive16()) {
        w.Restore(true);
        return;
    }
    w.addedOrientation = 0; // pages added by the walk are landscape
    w.Begin();
    if (leadPortraitPages == 0) {
        int n = 1;
        for (const CPageInfoObj* page = w.pages.GetPage(1); page && page->m_nOrientation != 0;
             page = n < 0xFFFF ? w.pages.GetPage(static_cast<WORD>(++n)) : nullptr)
            ++leadPortraitPages;
    }

    Rules16 rules{w, f, 0, false, true, false, 0, 0, 0, 0, {}};
    rules.lowestBottom = w.marker;
    rules.lastBottom = w.marker;
    if (f.m_bOfficialReport && leadPortraitPages > 0) {
        // The leading portrait pages keep their stored layout; the filtered
        // pages follow them.
        w.y = 0;
        for (int n = 1; n <= leadPortraitPages; ++n) {
            CPageInfoObj* page = w.pages.GetPage(static_cast<WORD>(n));
            if (!page || w.y < -RepaginationWalk::kMaxLayoutY) break;
            RepaginationWalk::KeepStoredLayout(*page);
            w.y -= page->m_nHeight;
            w.pageTop = w.y;
            w.lastBreakY = w.y;
            ++w.i;
        }
        rules.leadPages = w.i - 1;
        if (w.StartWorkingPage(w.i)) {
            w.work->m_nWorkTop = w.pageTop;
            w.y += w.step;
        }
    } else {
        w.StartWorkingPage(1);
        w.y = w.step;
    }
    if (w.work) w.Walk(0, rules);
    w.Finish();
}

} // namespace klr
