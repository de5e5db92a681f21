// The tech 20 layout of one page under a filter, shared by the page
// drawing, the text search and the repagination's measure of a page: the
// placement state and rules (the layout codes holding back and rolling back
// groups of runs, runs far to the right moved onto the line of the run
// before) and the walk over the page's records that applies them. Every
// walk of a page starts from the same state.
#pragma once
#include "KlRepObj20.h"
#include "RunPlacement10.h"

namespace klr {

// The reader's filter as the tech 20 page drawing, search and measure read
// it: the fields of tech 20, the others cleared.
struct Filter20 {
    FilterState s;

    Match20 match;

    explicit Filter20(const FilterState& filter) : s(filter.Known20()), match(s) { }

    bool On() const { return s.IsActive20(); }
    // As Filter10::StoredFrames.
    bool StoredFrames() const { return s.m_bActionFrame != 0; }
    bool Shows(bool extract, const CTextObj& run) const { return match.Shows(extract, run); }
    // As Filter10::ShowsRun.
    bool ShowsRun(bool extract, const CTextObj& run, int start) const
    {
        return memo ? memo->Get(start, extract, [&] { return Shows(extract, run); }) : Shows(extract, run);
    }
    ShownMemo* memo = nullptr;
    bool ExtractPage(const CPageInfoObj& page) const
    {
        return IsExtractFirstPage20(s, static_cast<short>(page.m_nNumber)) && page.m_nWorkStart < page.m_nEnd;
    }
};

struct RunPlacement20 : RunPlacementBase {
    short prevCode = 0;
    int code4Seen = 0, code4Run = 0;
    short lastLeft = 0, lastPlacedTop = 0;
    short snapY = 0, snapBorder = 0; // the walk's start until a snapshot is taken
    // Whether the snapshot was taken after the last run that was let go
    // (drawn); where the runs held back began.
    bool snapAfterDrawn = false;
    short heldFromY = 0, heldFromBorder = 0;
    bool rolledBack = false; // no ordinary run placed since a rollback
    // The stored top of the last ordinary run placed (the previous top
    // moves with the runs lifted to the line before them).
    short storedPrevTop = 0;

    using RunPlacementBase::RunPlacementBase;

    void Extract(short bottom)
    {
        runY = bottom;
        snapY = runY;
        snapBorder = lastBorderBottom;
        snapAfterDrawn = true;
        placed = 1;
    }

    // Whether a run of this code drops the runs held back (held) and sets
    // the layout back to the snapshot. A snapshot taken before runs that
    // have been drawn since would lay what follows over them (up to the
    // page-header block): the layout then goes back to where the runs
    // held back began.
    bool RollBack(short code, bool held)
    {
        if (!held || !((code == 2 && prevCode == 4) || (code == 1 && code4Seen == 0)))
            return false;
        code4Seen = 0;
        runY = snapAfterDrawn ? snapY : heldFromY;
        lastBorderBottom = snapAfterDrawn ? snapBorder : heldFromBorder;
        rolledBack = true;
        return true;
    }
    // The first run held back after the runs drawn is about to be placed.
    void HoldFrom()
    {
        heldFromY = runY;
        heldFromBorder = lastBorderBottom;
    }
    // Runs were let go (drawn): a snapshot from before them is stale.
    void Drawn() { snapAfterDrawn = false; }

    // Places a shown run (after RollBack); returns its moved top and
    // bottom in top, bottom.
    void Place(short& top, short& bottom, short left, short code, bool actionFrame)
    {
        if (code == 2 && prevCode != 2) {
            snapY = runY;
            snapBorder = lastBorderBottom;
            snapAfterDrawn = true;
        }
        if (code != 4)
            code4Run = 0;
        int ref;
        int gapPrevTop = prevTop;
        const bool firstFrame = actionFrame && inFrame == 0;
        if (actionFrame) {
            if (inFrame == 0) {
                runY = static_cast<short>(runY - 200);
                inFrame = 1;
                ref = static_cast<short>(bottom + 200);
            } else {
                ref = frameBottom;
            }
            // (A frame run standing higher than the frame run before it
            // starts over from the page's top, as in the repagination.)
            if (top > 0 || (!firstFrame && top > frameRunTop))
                ref = tm;
        } else if (top > 0 || top > storedPrevTop) {
            // A run standing higher than the last one shown (the stored
            // layout starts over, on a later stored page) is laid out from
            // the top of its page, as the repagination lays it out: never
            // above the runs before it.
            hiddenTop = 0;
            gapPrevTop = 0;
            ref = tm;
        } else {
            ref = prevBottom;
        }
        int gap;
        if (placed == 1) {
            gap = FirstFrameGap(firstFrame, top - ref);
        } else if (ref == tm) {
            gap = -200;
        } else {
            gap = (left > 5000 && !(code4Seen == 1 && code4Run == 1)) ? gapPrevTop - ref : hiddenTop - ref;
            if (gap >= 0)
                gap = -200;
        }
        if (actionFrame) {
            frameBottom = bottom;
            frameRunTop = top;
        } else {
            prevTop = top;
            storedPrevTop = top;
            prevBottom = bottom;
            inFrame = 0;
        }
        // After a rollback the runs do not go up beside the runs dropped
        // (above the point rolled back to stand the runs drawn before),
        // until an ordinary run has taken the place of the last one.
        // Otherwise a run beside the one before (a frame run between them
        // having moved the running y) stands no higher than the run placed
        // last.
        if (rolledBack) {
            if (gap > 0)
                gap = 0;
        } else if (lastPlacedTop != 0 && runY + gap > lastPlacedTop) {
            gap = lastPlacedTop - runY;
        }
        if (!actionFrame)
            rolledBack = false;
        runY = static_cast<short>(runY + gap);
        if (code == 4) {
            code4Seen = 1;
            code4Run = 1;
        }
        const short height = static_cast<short>(bottom - top);
        top = runY;
        runY = static_cast<short>(runY + height);
        bottom = runY;
        placed = 1;
        // A run far to the right stands on the line of the run before it.
        if (left - lastLeft > 4000 && lastPlacedTop != 0) {
            const short d = static_cast<short>(lastPlacedTop - top);
            top = static_cast<short>(top + d);
            bottom = static_cast<short>(bottom + d);
            runY = static_cast<short>(runY + d);
            // (The previous top is an ordinary run's: a frame run leaves it.)
            if (!actionFrame)
                prevTop = static_cast<short>(prevTop + d);
        }
        lastLeft = left;
        lastPlacedTop = top;
    }
};

// The runs a tech 20 page layout holds back: copies of them for a sink
// that draws or finds them; for a layout that only measures, the lowest y
// they reach, which is all that letting them go changes.
template <bool kCopies>
class HeldRuns {
public:
    bool IsEmpty() const { return m_runs.IsEmpty(); }
    void Add(const CTextObj& run) { m_runs.Add(&run); }
    void RemoveAll() { m_runs.RemoveAll(); }
    // emit(run) for each, in their order.
    template <class Emit>
    void ForEach(Emit&& emit) const
    {
        for (int k = 0; k < m_runs.GetSize(); ++k)
            emit(*m_runs.GetAt(k));
    }
    int Lowest(int lowest) const
    {
        ForEach([&](CTextObj& run) { lowest = std::min(lowest, RunBottom(run)); });
        return lowest;
    }

private:
    CTextArray m_runs;
};
template <>
class HeldRuns<false> {
public:
    bool IsEmpty() const { return !m_bAny; }
    void Add(const CTextObj& run)
    {
        m_nLowest = m_bAny ? std::min(m_nLowest, RunBottom(run)) : RunBottom(run);
        m_bAny = true;
    }
    void RemoveAll() { m_bAny = false; }
    int Lowest(int lowest) const { return m_bAny ? std::min(lowest, m_nLowest) : lowest; }

private:
    bool m_bAny = false;
    int m_nLowest = 0;
};

// Walks a page of a tech 20 report as LayOutPage10 does, with the sink of
// LayOutPage10. Runs of layout code 2 and 3 are held back until a later run
// of another code (or the end of the walk) lets them go, in their order,
// before it; a rollback drops them, and they are then neither drawn nor
// found. The band plays no part in that: the walk does not stop while runs
// are held back. A run without a layout byte takes the code of the body run
// before it (CKlRepObj20::LayoutCodeAt).
template <class Sink>
class PageLayOut20 : PageLayOutBase<PageLayOut20<Sink>, CKlRepObj20, Filter20, RunPlacement20, Sink> {
    using Base = PageLayOutBase<PageLayOut20<Sink>, CKlRepObj20, Filter20, RunPlacement20, Sink>;
    friend Base;
    using Base::m_extract, Base::m_f, Base::m_filter, Base::m_o, Base::m_p, Base::m_page, Base::m_rep, Base::m_sink,
        Base::m_stop;

public:
    PageLayOut20(CKlRepObj20& rep, const CPageInfoObj& page, const Filter20& f, const PageObjects& o, Sink& sink)
        : Base(rep, page, f, o, sink)
    { }

    PageLayout Walk()
    {
        Open();
        PageLayout out;
        out.whole = this->WalkFrom(m_page.m_nWorkStart);
        if (!m_held.IsEmpty() && !m_sink.Done())
            Release(ParagraphArgs::Of(m_o.parag));
        m_held.RemoveAll();
        out.lowest = m_p.lowest;
        return out;
    }

    // The measure's walk in steps, as for PageLayOut10; the runs held back
    // count as the end of the walk would let them go.
    int From() const { return m_page.m_nWorkStart; }
    void Open()
    {
        if (m_filter)
            m_o.text.m_nLayoutCode = m_rep.LayoutCodeAt(m_page.m_nWorkStart);
    }
    // True when the walk read [start, end) whole and stopped at end.
    bool WalkTo(int start, int end)
    {
        long long next = start;
        return this->WalkRange(start, end, &next) && next == end;
    }
    short LowestIfEnded() const { return static_cast<short>(m_held.Lowest(m_p.lowest)); }
    using Base::Stopped;
    using Base::Visit;

private:
    void Emit(CTextObj& run, const ParagraphArgs& parag)
    {
        m_p.Reach(RunBottom(run));
        m_sink.Run(run, parag);
    }
    // The runs held back go, in their order.
    void Release(const ParagraphArgs& parag)
    {
        if constexpr (Base::kWithText)
            m_held.ForEach([&](CTextObj& run) { Emit(run, parag); });
        else
            m_p.Reach(m_held.Lowest(m_p.lowest));
        m_held.RemoveAll();
    }

    void Run(CTextObj& run, const ParagraphArgs& parag, const WalkRecord& rec)
    {
        if (!m_filter) {
            if (run.m_bActionFrame && !m_f.StoredFrames())
                return;
            Emit(run, parag);
            m_stop = m_sink.Done() || m_sink.Below(run);
            return;
        }
        const short code = run.m_nLayoutCode;
        const bool x = this->InExtract(rec);
        const bool shown = m_f.ShowsRun(x, run, rec.start);
        if (x) {
            if (shown)
                ExtractRun(run, parag);
            m_p.prevCode = code;
            return;
        }
        if (!shown) {
            m_p.Hide(static_cast<short>(run.m_rect.top));
            m_p.prevCode = code;
            return;
        }
        if (!this->HeaderAbove())
            return;
        PlaceRun(run, parag, code);
        m_below = m_below || m_sink.Below(run);
        m_stop = m_sink.Done() || (m_below && m_held.IsEmpty());
        m_p.prevCode = code;
    }

    // A shown run of the extract's first page, at its stored place.
    void ExtractRun(CTextObj& run, const ParagraphArgs& parag)
    {
        m_p.Extract(static_cast<short>(run.m_rect.bottom));
        m_p.Reach(RunBottom(run));
        m_sink.ExtractRun(run, parag);
        m_stop = m_sink.Done();
    }

    // A shown run laid out: a rollback drops the runs held back; runs of
    // code 2 and 3 are held back, a run of another code lets them go first.
    void PlaceRun(CTextObj& run, const ParagraphArgs& parag, short code)
    {
        short top = static_cast<short>(run.m_rect.top);
        short bottom = static_cast<short>(run.m_rect.bottom);
        const short left = static_cast<short>(run.m_rect.left);
        if (m_p.RollBack(code, !m_held.IsEmpty()))
            m_held.RemoveAll();
        const bool hold = code == 2 || code == 3;
        if (hold && m_held.IsEmpty())
            m_p.HoldFrom();
        m_p.Place(top, bottom, left, code, run.m_bActionFrame != 0);
        run.m_rect.top = top;
        run.m_rect.bottom = bottom;
        if (hold) {
            m_held.Add(run);
        } else {
            Release(parag);
            Emit(run, parag);
            m_p.Drawn();
        }
    }

    void Border(CBorderObj& b, const WalkRecord& rec)
    {
        if (!m_filter) {
            this->StoredBorder(b);
            return;
        }
        const bool x = this->InExtract(rec);
        if (!m_f.Shows(x, this->RunBefore()))
            return;
        if (!x)
            MoveBorder(b);
        const short y1 = static_cast<short>(b.m_nY1), y2 = static_cast<short>(b.m_nY2);
        m_p.Reach(y1 < y2 ? y1 : y2);
        m_sink.Border(b);
    }

    // A shown border moved under the runs laid out: its bottom keeps its
    // distance to the bottom of the run (or action frame) it was stored
    // under; after an action frame the layout goes on 200 above it.
    void MoveBorder(CBorderObj& b)
    {
        if (this->PlaceOpeningBorder(b))
            return;
        const bool afterFrame = this->RunBefore().m_bActionFrame != 0;
        const short y1 = static_cast<short>(b.m_nY1), y2 = static_cast<short>(b.m_nY2);
        const short newY2 =
            static_cast<short>(m_p.runY + (y2 - m_p.BorderReference(y2, afterFrame, m_p.storedPrevTop)));
        b.m_nY1 = static_cast<WORD>(static_cast<short>(newY2 - (y2 - y1)));
        b.m_nY2 = static_cast<WORD>(newY2);
        m_p.lastBorderBottom = newY2;
        if (afterFrame)
            m_p.AfterFrameBox(y2, newY2);
    }

    void Picture(const WalkRecord& rec) { Base::Picture(rec, true); }

    HeldRuns<Base::kWithText> m_held;
    bool m_below = false;
};

template <class Sink>
PageLayout LayOutPage20(CKlRepObj20& rep, const CPageInfoObj& page, const Filter20& f, const PageObjects& o, Sink& sink)
{
    return PageLayOut20<Sink>(rep, page, f, o, sink).Walk();
}

} // namespace klr
