// Repagination of tech-20 reports: the layout codes of the text runs keep
// groups together (rolling back to a save point), lift far-right runs beside
// the run before them, and the working positions are written into the runs.
#include "FilterPredicates.h"
#include "Repagination.h"

namespace klr {

namespace {

struct Rules20 {
    RepaginationWalk& w;
    const FilterState& f;
    SheetFit fit;
    bool extract = false;
    const Match20 match;

    bool groupFlag = false;
    bool code4Flag = false;
    int prevCode = 0;
    int lastVisibleCode = 0;
    bool extraStep = false;
    int prevLeft = 0;
    int prevLiftedTop = 0;
    int prevRecordStart = 0;
    SavePoint save;

    // Whether the filter shows the working run (the last text run read).
    bool Visible() const { return match.Shows(extract, w.run); }
    // The same for the run of record rec, just read.
    bool Shown(const BodyRecord& rec) const
    {
        return w.shown.Get(rec.start, extract, [&] { return Visible(); });
    }

    // Each record read goes to the measure of the working page first.
    void Offer(const BodyRecord& rec, const CTextObj* parsed, bool withCode) { fit.Offer(w, rec, parsed, withCode); }

    bool BeginPage(const CPageInfoObj& page)
    {
        extract = IsExtractFirstPage20(f, static_cast<short>(page.m_nNumber));
        if (extract)
            w.extractActive = true;
        return true;
    }

    // The page before the working one, when the boundary can move back to
    // the save point; null otherwise.
    CPageInfoObj* PageToMoveBack() const
    {
        if (w.i <= 1)
            return nullptr;
        CPageInfoObj* before = w.pages.GetPage(static_cast<WORD>(w.i - 1));
        if (!before || before == w.work || !save.blockRecorded)
            return nullptr;
        // (Moving back to the very start of the page before would leave
        // that page empty.)
        if (save.y >= before->m_nWorkTop || save.blockOffset <= before->m_nWorkStart)
            return nullptr;
        return before;
    }

    // Moves the page boundary back to the save point, so that a group that
    // began on the previous working page moves whole to this one. Only done
    // where the previous page exists and the layout stays ordered.
    void MoveBoundaryBack()
    {
        CPageInfoObj* before = PageToMoveBack();
        if (!before)
            return;
        w.pageTop = save.y - w.step;
        w.SetWorkStart(save.blockOffset);
        w.work->m_nWorkTop = static_cast<int>(save.y);
        before->m_nWorkEnd = save.blockOffset;
        before->m_nWorkHeight = static_cast<WORD>(save.y - before->m_nWorkTop);
    }

    void Text(const BodyRecord& rec, const CPageInfoObj&)
    {
        CTextObj& r = w.run;
        const int code = r.m_nLayoutCode;
        const int top = r.m_rect.top, bottom = r.m_rect.bottom, left = r.m_rect.left;
        if (!Shown(rec)) {
            HiddenRun(top, code);
            return;
        }
        if (extract) {
            ExtractRun(rec, top, bottom);
            return;
        }
        if (w.extractActive && w.y == w.step && rec.start > w.work->m_nEnd)
            w.extractActive = false;
        StartOrDropGroup(code, rec);
        w.yBefore = w.y;
        w.lastEnd = rec.end;
        TakeWorkStart(rec);
        bool recordedBlock = false;
        if (r.m_bBlockStart && bottom != w.prevBottom) {
            w.RecordBlockStart(rec.start, w.yBefore);
            recordedBlock = true;
        }
        PlaceRun(top, bottom, code);
        LiftFarRight(left, recordedBlock);
        if (extraStep && code != 4) {
            extraStep = false;
            w.y += w.step;
        }
        prevRecordStart = rec.start;
        prevLeft = left;
        prevLiftedTop = r.m_rect.top;

        w.CheckSection(f.m_nSectionLevel, r.m_nLevelValue);
        if (code == 2 || code == 3)
            groupFlag = true;
        BreakWhenFull(rec, code);
        lastVisibleCode = code;
        prevCode = code;
    }

    // A run the filter hides, with its stored top and layout code.
    void HiddenRun(int top, int code)
    {
        if (top != w.prevTop)
            w.HideRun(top);
        if (!extract)
            prevCode = code;
    }

    // A shown run of the extract's stored first page, which keeps its
    // stored positions.
    void ExtractRun(const BodyRecord& rec, int top, int bottom)
    {
        w.prevTop = top;
        w.prevBottom = bottom;
        w.y = bottom;
        if (!w.blockRecorded)
            w.RecordBlockStart(rec.start, w.y);
        code4Flag = true;
        prevCode = 4;
        w.chained = true;
        w.yBefore = w.y;
        w.lastEnd = rec.end;
        // The extract's first page is drawn from its stored start.
        if (!w.HasWorkStart())
            w.SetWorkStart(w.work->m_nStart);
        save = w.Save();
    }

    // A code-2 run after a code-4 one while a group is open, or a code-1
    // run with no code-4 run in the group, drops the group back to the save
    // point; the first code-2 run of a group takes a new save point.
    void StartOrDropGroup(int code, const BodyRecord& rec)
    {
        if ((code == 2 && prevCode == 4 && groupFlag) || (code == 1 && !code4Flag && lastVisibleCode != 1)) {
            groupFlag = false;
            // A save point from before the working page: the group moves
            // to this page when the boundary can move back; otherwise it
            // stays where the pages closed it (rolling the walk back to a
            // page already closed would lay the rest out from there).
            const bool earlierPage = save.pageTop != w.pageTop || save.y > w.work->m_nWorkTop;
            if (!earlierPage) {
                w.Rollback(save);
            } else if (PageToMoveBack() && save.blockOffset < w.work->m_nWorkStart &&
                       fit.RangeFits(w, *w.work, save.blockOffset, rec.start)) {
                w.Rollback(save);
                MoveBoundaryBack();
            }
        }

        if (code == 2 && prevCode != 2)
            save = w.Save();
    }

    // The working start of the working page, when none is set yet: a run
    // past the extract's stored first page ends the extract.
    void TakeWorkStart(const BodyRecord& rec)
    {
        if (w.HasWorkStart())
            return;
        if (rec.start > w.work->m_nEnd) {
            w.SetWorkStart(rec.start);
            extract = false;
            w.extractActive = false;
        } else if (!w.extractActive) {
            w.SetWorkStart(rec.start);
        }
    }

    // Places the working run under the one before (in or out of an action
    // frame); its working position is written into it.
    void PlaceRun(int top, int bottom, int code)
    {
        CTextObj& r = w.run;
        int gap = 0;
        if (r.m_bActionFrame) {
            const int c = w.FrameReference(top, bottom);
            if (w.chained)
                gap = w.ChainedFrameGap(top, c);
            else if (c == w.marker)
                gap = -200;
            else
                gap = w.savedTop - c < 0 ? w.savedTop - c : -200;
        } else {
            gap = w.RunGap(top, bottom, -200);
        }
        code4Flag = code == 4 ? true : groupFlag;
        const long long newTop = w.y + gap;
        w.y = newTop + (bottom - top);
        r.m_rect.top = static_cast<LONG>(newTop);
        r.m_rect.bottom = static_cast<LONG>(w.y);
        groupFlag = false;
        w.chained = true;
    }

    // A run far to the right goes up beside the run before it.
    void LiftFarRight(int left, bool recordedBlock)
    {
        CTextObj& r = w.run;
        if (left - prevLeft <= 4000 || prevLiftedTop == 0 || prevLiftedTop <= r.m_rect.top)
            return;
        const int s = prevLiftedTop - r.m_rect.top;
        r.m_rect.top += s;
        w.y += s;
        w.prevTop += s;
        if (recordedBlock) {
            w.blockY += s;
            w.blockOffset = prevRecordStart;
        }
    }

    // The page break when the run does not fit, the section changes or
    // the extract's first page ends low.
    void BreakWhenFull(const BodyRecord& rec, int code)
    {
        bool forced = false;
        if (w.extractActive) {
            w.extractActive = false;
            if (w.y < -5000)
                forced = true;
        }
        const bool overflow = fit.Overflows(w, rec);
        if (!forced && !w.sectionChanged && w.Fits(w.y) && !overflow)
            return;
        // A group closed by a code-1 run moves to the next page from its
        // save point, unless that does not lie inside this page (it cannot
        // move) or the group would not fit on the next page either.
        const bool moveGroup = code == 1 && !code4Flag && save.blockOffset > w.work->m_nWorkStart &&
            fit.FitsNextPage(w, save.blockOffset, rec.start);
        const int closeEnd = moveGroup ? save.blockOffset : rec.start;
        const int before = w.i;
        w.BreakPage(w.ChooseClose(forced || w.sectionChanged || w.run.m_bBlockStart, rec, fit), w.y, closeEnd, true,
                    false, overflow);
        w.BreakAgainBefore(before, rec, fit, true);
        if (w.i != before) {
            prevLiftedTop += w.step;
            if (code == 3)
                extraStep = true;
        }
    }

    void Border(const BodyRecord& rec, const CPageInfoObj&)
    {
        if (!Visible())
            return;
        w.lastEnd = rec.end;
        if (!extract && !w.HasWorkStart()) {
            w.SetWorkStart(rec.start);
            if (rec.start > w.work->m_nEnd) {
                extract = false;
                w.extractActive = false;
            }
        }
        w.PlaceBorder(rec, w.run.m_bActionFrame && !extract, !extract, fit);
    }
};

} // namespace

void ApplyFilter20(RepaginationWalk& w, const FilterState& f, PageExtent* extent)
{
    if (!f.IsActive20()) {
        w.Restore(true);
        return;
    }
    w.addedOrientation = 1;
    w.Begin();
    // The first run of the body without a layout byte has code 0; the walk
    // reads every body run in order, so each inherits the code before it.
    w.run.m_nLayoutCode = 0;
    if (w.StartWorkingPage(1)) {
        Rules20 rules {w, f, SheetFit(extent), false, Match20(f), false, false, 0, 0, false, 0, 0, 0, {}};
        rules.save.y = w.step;
        rules.save.yBefore = w.step;
        w.Walk(1, rules);
        if (rules.groupFlag) {
            // A trailing open group is dropped.
            w.y = rules.save.y;
            w.lastEnd = rules.save.lastEnd;
            w.lastBreakY = rules.save.lastBreakY;
            // A last page that held nothing but the dropped group is no
            // page.
            if (w.i > 1 && w.work && w.lastEnd <= w.work->m_nWorkStart)
                w.lastBreakY = w.y;
        }
    }
    w.Finish();
}

} // namespace klr
