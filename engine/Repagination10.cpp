// Repagination of tech-10 and tech-35 reports.
#include "FilterPredicates.h"
#include "Repagination.h"

namespace klr {

namespace {

struct Rules10 {
    RepaginationWalk& w;
    const FilterState& f;
    SheetFit fit;
    bool extract = false; // the page being walked is drawn as an extract's first page

    // Whether the filter shows the working run (the last text run read).
    bool Visible() const { return MatchObject10(f, extract, w.run); }
    // The same for the run of record rec, just read.
    bool Shown(const BodyRecord& rec) const
    {
        return w.shown.Get(rec.start, extract, [&] { return Visible(); });
    }

    // Each record read goes to the measure of the working page first.
    void Offer(const BodyRecord& rec, const CTextObj* parsed, bool withCode) { fit.Offer(w, rec, parsed, withCode); }

    bool BeginPage(const CPageInfoObj& page)
    {
        extract = IsExtractFirstPage10(f, static_cast<short>(page.m_nNumber));
        if (extract)
            w.extractActive = true;
        return true;
    }

    // Working start of the working page, and the end of an extract's first
    // page once a record beyond it is met.
    void TakeWorkStart(int start)
    {
        if (w.HasWorkStart())
            return;
        // The extract's first page is drawn from its stored start.
        w.SetWorkStart(extract ? w.work->m_nStart : start);
        if (start > w.work->m_nEnd) {
            extract = false;
            w.extractActive = false;
        }
    }

    void Text(const BodyRecord& rec, const CPageInfoObj&)
    {
        CTextObj& r = w.run;
        const int top = r.m_rect.top, bottom = r.m_rect.bottom;
        if (!Shown(rec)) {
            if (top == w.prevTop || extract)
                return;
            w.HideRun(top);
            return;
        }
        w.yBefore = w.y;
        w.lastEnd = rec.end;
        TakeWorkStart(rec.start);
        int runGap = 0; // the gap above an ordinary laid-out run
        if (r.m_bBlockStart && bottom != w.prevBottom)
            w.RecordBlockStart(rec.start, w.yBefore);

        if (extract) {
            w.prevTop = top;
            w.prevBottom = bottom;
            w.y = bottom;
        } else if (r.m_bActionFrame) {
            const int c = w.FrameReference(top, bottom);
            int gap = 0;
            if (w.chained)
                gap = w.ChainedFrameGap(top, c);
            else if (c > -w.step)
                gap = w.savedTop - c < 0 ? w.savedTop - c : -200;
            else
                gap = -400;
            w.y += gap + (bottom - top);
        } else {
            runGap = w.RunGap(top, bottom, -400);
            w.y += runGap;
            w.y += bottom - top;
        }
        w.chained = true;
        w.CheckSection(f.m_nSectionLevel, r.m_nLevelValue);

        bool forced = false;
        if (w.extractActive && !extract && w.y < -5000) {
            w.extractActive = false;
            forced = true;
        } else if (w.sectionChanged && !extract) {
            // (On the extract's first page, which keeps its stored places
            // whole, a change of section breaks at the first run after it.)
            forced = true;
        }
        // The extract's first page keeps its stored places: it is not broken
        // where they come near its foot.
        const bool overflow = !extract && fit.Overflows(w, rec);
        if (forced || overflow || (!extract && !w.Fits(w.y))) {
            const int page = w.i;
            w.BreakPage(w.ChooseClose(forced || r.m_bBlockStart, rec, fit), w.y, rec.start, true, extract, overflow);
            if (!extract)
                w.BreakAgainBefore(page, rec, fit, true);
            // A page that begins with this run draws it afresh, 400 under the
            // layout step, and the walk goes on from there as the drawing does.
            if (w.i != page && !extract && !r.m_bActionFrame && w.work->m_nWorkStart == rec.start)
                w.y += -400 - runGap;
        }
    }

    void Border(const BodyRecord& rec, const CPageInfoObj&)
    {
        if (!Visible())
            return;
        w.lastEnd = rec.end;
        TakeWorkStart(rec.start);
        w.PlaceBorder(rec, w.run.m_bActionFrame != 0 && !extract, !extract, fit);
    }
};

} // namespace

void ApplyFilter10(RepaginationWalk& w, const FilterState& f, PageExtent* extent)
{
    if (!f.IsActive10()) {
        w.Restore(false);
        return;
    }
    w.Begin();
    // Working page 1 is always the page numbered 1, also when the table
    // holds a page numbered 0 (a short page record) before it.
    if (w.StartWorkingPage(1)) {
        Rules10 rules {w, f, SheetFit(extent), false};
        w.Walk(0, rules);
    }
    w.Finish();
}

} // namespace klr
