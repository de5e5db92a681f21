// The tech 16 layout of a page under a filter, shared by the page drawing,
// the text search and the repagination, so that a run is found where it is
// drawn and a page is as tall as what its drawing covers: three text
// columns, blocks of runs with a snapshot to go back to when held-back
// first-column runs are dropped, the lowest places of a block, the
// page-header block above the first object and the place where the
// page-end block goes.
#pragma once
#include <array>
#include <climits>
#include <initializer_list>
#include <utility>
#include <vector>

#include "FilterPredicates.h"
#include "KlRepObj.h"
#include "PageWalk.h"
#include "TextObj.h"

namespace klr {

// The reader's filter as the tech 16 drawing, search and repagination read
// it: the fields of tech 16, the others cleared.
struct Filter16 {
    FilterState s;

    explicit Filter16(const FilterState& filter) : s(filter.Known16()) { }

    // Whether a filter is on: the page is laid out.
    bool On() const { return s.IsActive16(); }
    // Whether the drawing's result is its running y rather than the
    // stored height.
    bool RunYResult() const { return s.AnyStateOrPositiveLevel(); }
    bool Official() const { return s.m_bOfficialReport == 1; }
    bool Extract(const CPageInfoObj& page) const { return IsExtractFirstPage16(s, static_cast<short>(page.m_nNumber)); }
    // The official report's leading portrait pages keep their stored layout.
    bool Lead(const CPageInfoObj& page, int leadPages) const { return Official() && page.m_nWorkNumber <= leadPages; }
};

// The lowest bottom of the runs laid out on a page over each stretch of x,
// so that a run is laid out below every run it shares an x with: steps of
// (x from which on, floor), in increasing x. The few steps of a page are
// held in place; a page of very many goes on in a vector.
class RunFloor16 {
public:
    void Reset(short y)
    {
        m_heap.clear();
        m_local[0] = {INT_MIN, y};
        m_count = 1;
    }

    // The floor over [left, right).
    short Below(int left, int right) const
    {
        const Step* steps = Steps();
        const int n = m_count;
        short floor = SHRT_MAX;
        for (int i = 0; i < n; ++i) {
            const int end = i + 1 < n ? steps[i + 1].x : INT_MAX;
            if (end > left && steps[i].x < right && steps[i].y < floor)
                floor = steps[i].y;
        }
        return floor;
    }

    // A run laid out over [left, right) down to bottom.
    void Lay(int left, int right, short bottom)
    {
        Split(left);
        Split(right);
        Step* steps = Steps();
        for (int i = 0; i < m_count; ++i)
            if (steps[i].x >= left && steps[i].x < right && bottom < steps[i].y)
                steps[i].y = bottom;
    }

private:
    struct Step {
        int x;
        short y;
    };
    static constexpr int kHeldInPlace = 16;

    // (A page's steps go to the vector once there are more than
    // kHeldInPlace of them, and stay there until the next Reset.)
    bool OnHeap() const { return !m_heap.empty(); }
    const Step* Steps() const { return OnHeap() ? m_heap.data() : m_local.data(); }
    Step* Steps() { return OnHeap() ? m_heap.data() : m_local.data(); }

    // Makes x the start of a step.
    [[gnu::always_inline]] void Split(int x)
    {
        const Step* steps = Steps();
        int i = 0;
        while (i + 1 < m_count && steps[i + 1].x <= x)
            ++i;
        if (steps[i].x != x)
            Insert(i + 1, {x, steps[i].y});
    }
    void Insert(int at, Step step)
    {
        if (!OnHeap() && m_count < kHeldInPlace) {
            for (int i = m_count; i > at; --i)
                m_local[static_cast<std::size_t>(i)] = m_local[static_cast<std::size_t>(i - 1)];
            m_local[static_cast<std::size_t>(at)] = step;
        } else {
            if (!OnHeap())
                m_heap.assign(m_local.begin(), m_local.begin() + m_count);
            m_heap.insert(m_heap.begin() + at, step);
        }
        ++m_count;
    }

    std::array<Step, kHeldInPlace> m_local {{{INT_MIN, 0}}};
    int m_count = 1;
    std::vector<Step> m_heap; // all the steps, when OnHeap()
};

struct RunPlacement16 {
    struct Snapshot {
        int placed = 0;
        short prevTop = 0, prevBottom = 0, hiddenTop = 0, runY = 0, borderLine = 0;
    };
    struct BorderPlace {
        short y1, y2;
    };
    // Where a shown run went.
    struct Placed {
        short top = 0, bottom = 0;
        bool blockStart = false; // the first block-start run of a sequence
        short storedBottom = 0; // the run's stored bottom
        short prevBottom = 0; // the previous bottom before the run (stored)
        bool dropped = false; // the held-back runs were dropped (rollback)
        bool held = false; // the run is held back until a later column shows
        // Where the page-end block goes when the page ends after the run;
        // for a run held back, once a later column shows it.
        short pageEndAt = 0;
    };

    const short tm; // the start value of the bottoms (minus the top margin)
    const short col2, col3;
    short runY = 0, prevTop = 0, prevBottom, hiddenTop = 0;
    int placed = 0;
    short blockTop = 0;
    int col2Seen = 0, col3Seen = 0;
    short lowestTop = 0, lowestBottom, lastBottom, borderLine = 0;
    int prevBlock = 0; // block-start flag of the last text run met
    int held = 0; // first-column runs held back, in or out of the band
    // Whether an object that stays has been laid out: a run not held back
    // (which lets the runs held before it go too) or a border.
    bool laidOut = false;
    // The lowest y of what is drawn (runs shown, borders), and of the runs
    // held back, which count once shown.
    short lowestInk = 0, heldInk = 0;
    // The state before the first of the runs held back: dropping them
    // goes back to it, so that nothing is laid out over runs drawn.
    Snapshot snap;
    // Nothing is laid out above the page's top (under the page-header
    // block once drawn), and no run over a run laid out before it.
    short pageTop = 0;
    bool topSet = false;
    RunFloor16 floor, snapFloor;

    RunPlacement16(short topMargin, short column2Left, short column3Left)
        : tm(topMargin),
          col2(column2Left),
          col3(column3Left),
          prevBottom(topMargin),
          lowestBottom(topMargin),
          lastBottom(topMargin),
          snap {0, 0, topMargin, 0, 0, 0}
    { }

    void ClearPrevious()
    {
        prevTop = 0;
        prevBottom = tm;
        hiddenTop = 0;
    }
    void ClearLowest()
    {
        lowestTop = 0;
        lowestBottom = tm;
    }

    // The page's top for what is laid out: the bottom of the page-header
    // block above it.
    void SetPageTop(short y)
    {
        if (topSet)
            return;
        topSet = true;
        pageTop = y < 0 ? y : 0;
        floor.Reset(pageTop);
    }

    // A run the filter hides, with its stored top and block-start flag.
    void Hide(short top, int blockFlag)
    {
        if (top > hiddenTop)
            ClearPrevious();
        if (placed == 1)
            hiddenTop = top;
        placed = 0;
        prevBlock = blockFlag;
    }

    // Places a shown run with its stored top, bottom, left and right. The first
    // block-start run of a sequence with runs still held back drops them
    // and goes back to the snapshot. lead: the run keeps its stored place;
    // landscape: first-column runs are held back until a run of a later
    // column shows.
    [[gnu::always_inline]] Placed Place(short top, short bottom, short left, short right, int blockFlag, bool lead,
                                        bool landscape)
    {
        Placed out;
        out.blockStart = blockFlag == 1 && prevBlock == 0;
        out.storedBottom = bottom;
        out.prevBottom = prevBottom;
        if (out.blockStart) {
            col2Seen = 0;
            if (held > 0) {
                DropHeld(top);
                out.dropped = true;
            } else {
                CloseBlock();
            }
        }
        const bool hold = left < col2 && landscape;
        if (hold && held == 0) {
            snap = Snapshot {placed, prevTop, prevBottom, hiddenTop, runY, borderLine};
            snapFloor = floor;
        }
        if (left < col3)
            col3Seen = 0;
        if (top > blockTop) {
            ClearPrevious();
            ClearLowest();
        }
        const int gap = Gap(top, left);
        prevTop = top;
        prevBottom = bottom;
        lastBottom = bottom;
        if (out.blockStart)
            blockTop = top;
        runY = static_cast<short>(runY + gap);
        if (left > col2)
            col2Seen = 1;
        if (left > col3)
            col3Seen = 1;
        // The stored gaps can lead back up (a gap taken from a run beside,
        // or from before a rollback): the run goes no higher than the
        // runs laid out over its x and the page's top.
        const int rightEdge = right > left ? right : left + 1;
        if (!lead) {
            const short below = floor.Below(left, rightEdge);
            if (runY > below)
                runY = below;
        }
        out.top = runY;
        runY = static_cast<short>(runY + (bottom - top));
        if (!lead)
            floor.Lay(left, rightEdge, runY < out.top ? runY : out.top);
        if (top < lowestTop)
            lowestTop = top;
        if (bottom < lowestBottom)
            lowestBottom = bottom;
        if (lead) {
            // The official report's leading portrait pages keep their places.
            out.top = top;
            runY = bottom;
        }
        out.bottom = runY;
        placed = 1;
        prevBlock = blockFlag;
        if (!hold)
            laidOut = true;
        Ink(out, hold);
        return out;
    }

    // A block starts with runs still held back: they are dropped and the
    // layout goes back to the snapshot; without a border line the block
    // starts where the dropped one began.
    void DropHeld(short top)
    {
        placed = snap.placed;
        prevTop = snap.prevTop;
        prevBottom = snap.prevBottom;
        hiddenTop = snap.hiddenTop;
        runY = snap.runY;
        borderLine = snap.borderLine;
        floor = snapFloor;
        held = 0;
        heldInk = 0;
        if (top > blockTop && borderLine != 0) {
            placed = 0;
            runY = static_cast<short>(borderLine + 139);
        } else if (top > blockTop) {
            placed = 0;
        }
    }

    // A block starts after the one before: the layout goes on from the
    // lowest places of that block.
    void CloseBlock()
    {
        const short least = prevTop < lowestTop ? prevTop : lowestTop;
        prevTop = lowestTop = least;
        if (lastBottom > lowestBottom) {
            runY = static_cast<short>(runY + lowestBottom - lastBottom);
            if (prevBottom != tm)
                prevBottom = lowestBottom;
        } else {
            lowestBottom = prevBottom;
        }
    }

    // The gap above a shown run with its stored top and left.
    int Gap(short top, short left) const
    {
        if (placed == 1)
            return top - prevBottom;
        if (prevBottom == tm)
            return -200;
        if ((left > col2 && col2Seen == 0) || (left > col3 && col3Seen == 0))
            return prevTop - prevBottom;
        return hiddenTop - prevBottom;
    }

    // The lowest y of what is drawn, and of the runs held back (hold: the
    // run placed is one of them), which counts once they are shown.
    void Ink(Placed& out, bool hold)
    {
        const short inkBottom = out.bottom < out.top ? out.bottom : out.top;
        if (hold) {
            out.held = true;
            ++held;
            if (inkBottom < heldInk)
                heldInk = inkBottom;
        } else {
            held = 0;
            if (heldInk < lowestInk)
                lowestInk = heldInk;
            if (inkBottom < lowestInk)
                lowestInk = inkBottom;
            heldInk = 0;
        }
    }

    // Moves a shown border with its stored y1, y2 under the runs placed so
    // far; its top (side 0) or bottom line becomes the border line. lead:
    // the border keeps its stored place.
    BorderPlace PlaceBorder(short y1, short y2, bool topSide, bool lead)
    {
        prevBlock = 0;
        laidOut = true;
        short newY2 = static_cast<short>(runY + (y2 - prevBottom));
        if (lead) {
            newY2 = y2;
        } else if (prevBottom == tm) {
            // No run above it to measure from (the border opens the page
            // or a stored page): measured from the top margin it would go
            // as far down as it stood on its stored page. It stands in the
            // gap the next run leaves under the running y, its upper edge
            // 100 below it.
            newY2 = static_cast<short>(runY - 100 - (y1 > y2 ? y1 - y2 : 0));
        }
        short newY1 = static_cast<short>(newY2 - (y2 - y1));
        // Measured from a bottom of another stored page, a border can come
        // out above the page's top: it goes no higher.
        const int above = (newY1 > newY2 ? newY1 : newY2) - pageTop;
        if (above > 0) {
            newY1 = static_cast<short>(newY1 - above);
            newY2 = static_cast<short>(newY2 - above);
        }
        borderLine = topSide ? newY1 : newY2;
        const short inkBottom = newY1 < newY2 ? newY1 : newY2;
        if (inkBottom < lowestInk)
            lowestInk = inkBottom;
        return {newY1, newY2};
    }

    // Where the page-end block goes when the page ends here: under what is
    // drawn. Held-back first-column runs are dropped and the page ends where
    // their block began; columns and blocks can leave the running y above
    // runs drawn before. runYOut gets the running y the page ends at (0:
    // nothing laid out), lineOut the border line.
    short PageEndAt(short* runYOut = nullptr, short* lineOut = nullptr) const
    {
        const short endY = held > 0 ? snap.runY : runY;
        const short line = held > 0 ? snap.borderLine : borderLine;
        if (runYOut)
            *runYOut = endY;
        if (lineOut)
            *lineOut = line;
        short at = line < endY ? line : endY;
        if (lowestInk < at)
            at = lowestInk;
        return at;
    }

    // Where the page-end block goes when the page ends after the runs held
    // back have been shown: under them too.
    short PageEndAtShown() const
    {
        short at = PageEndAt();
        for (const short y : {runY, borderLine, heldInk})
            if (y < at)
                at = y;
        return at;
    }
};

// How a laid-out page ends.
struct PageEnd16 {
    bool whole = false; // the walk read the page's whole range
    short runY = 0; // the running y; where the page-end block starts when pageEnd
    short line = 0; // the border line
    bool pageEnd = false; // the page-end block goes under the page
    bool laidOut = false; // an object that stays is laid out (RunPlacement16::laidOut)
};

// The records a tech-16 page walk parses into.
struct PageObjects16 {
    CParagObj& parag;
    CTextObj& run;
    CBorderObj& border;
    CPictureObj& picture;
};

// Lays a working page out under the filter f, walking its range with the
// drawing's rules. The hooks:
//   short Header(bool beforeRun): the page-header block above the first
//     object laid out (drawn, searched or measured); returns its bottom;
//   void Substitute(CTextObj& run, int at): placeholders of a run on the
//     extract's first page of the official report;
//   void Run(CTextObj& run, const ParagraphArgs&, const Placed&, const WalkRecord&):
//     a shown run, its rectangle moved (Placed tells where the page-end
//     block would go under it);
//   void Border(CBorderObj& border, const WalkRecord&, short pageEndAt): a
//     shown border, moved, and where the page-end block would go under it;
//   void Picture(): a picture of a lead page (pictures vanish elsewhere);
//   static constexpr bool kLayoutOnly (optional): true when the hooks
//     only lay out, so that the runs are read without their text; such
//     hooks have neither Substitute nor Picture (placeholders and pictures
//     do not move what is laid out).
// stop ends the walk before the next record.
template <class Hooks>
class PageLayOut16 {
public:
    PageLayOut16(CKlRepObj& rep, const CPageInfoObj& page, const Filter16& f, int leadPages, PageObjects16 o,
                 Hooks& hooks)
        : m_rep(rep),
          m_page(page),
          m_f(f),
          m_o(o),
          m_hooks(hooks),
          m_lead(f.Lead(page, leadPages)),
          m_levels(m_lead ? kNoLevels : f.s.m_nLevelFilter),
          m_extract(f.Extract(page)),
          m_landscape(page.m_nWorkOrientation == 0),
          m_shows(f.s, m_extract, m_levels),
          m_p(static_cast<short>(-rep.m_pDoc->m_nTopMargin), rep.m_pDoc->m_nColumn2Left, rep.m_pDoc->m_nColumn3Left)
    { }

    PageEnd16 Walk(const bool& stop)
    {
        PageEnd16 end;
        end.whole = WalkPageRecords(m_rep, m_page.m_nWorkStart, m_page.m_nWorkEnd, stop,
                                    [&](const WalkRecord& rec) -> int { return Record(rec); });
        End(end);
        return end;
    }
    // The same wherever the window stands, keeping the page's working start
    // in the window while its records fit with it (a walk that goes on past
    // the window's end).
    PageEnd16 WalkKeepingStart(const bool& stop)
    {
        PageEnd16 end;
        end.whole = WalkBodyRecords(m_rep, m_page.m_nWorkStart, m_page.m_nWorkEnd, m_page.m_nWorkStart, stop,
                                    [&](const WalkRecord& rec) -> int { return Record(rec); });
        End(end);
        return end;
    }

    // How the page would end if it ended here, after the records walked so
    // far (whole left false).
    PageEnd16 EndHere() const
    {
        PageEnd16 end;
        End(end);
        return end;
    }

private:
    static constexpr int kNoLevels[6] = {};
    // Hooks that say kLayoutOnly neither draw nor search: the runs are read
    // without their text.
    static constexpr bool LayoutOnly()
    {
        return requires
        {
            requires Hooks::kLayoutOnly;
        };
    }

    // One record of the page; returns the bytes its parser used.
    int Record(const WalkRecord& rec)
    {
        const WORD len = static_cast<WORD>(rec.length);
        switch (rec.type) {
        case REC_PARAGRAPH:
            return m_o.parag.Parse(rec.payload, len);
        case REC_TEXT: {
            const int used =
                LayoutOnly() ? ReadRunForLayout(m_o.run, rec.payload, len) : m_o.run.Read(rec.payload, len);
            if (used != 0)
                Text(rec);
            return used;
        }
        case REC_BORDER: {
            const int used = m_o.border.Parse(rec.payload, len);
            if (used != 0)
                Border(rec, len);
            return used;
        }
        case REC_PICTURE: {
            const int used = m_o.picture.Parse(rec.payload, len);
            if constexpr (!LayoutOnly()) {
                if (used != 0 && m_lead)
                    m_hooks.Picture();
            }
            return used;
        }
        default:
            return rec.length;
        }
    }

    // The page-header block above the first object laid out. What follows
    // it starts at its bottom, so that the first run, not chained to a run
    // before it, stands the usual 200 below the block.
    void Header(bool beforeRun)
    {
        if (HeaderDue()) {
            m_headerDone = true;
            const short bottom = m_hooks.Header(beforeRun);
            m_p.SetPageTop(bottom);
            m_p.runY = bottom;
        }
    }
    bool HeaderDue() const { return !m_headerDone && !m_lead; }

    void Text(const WalkRecord& rec)
    {
        CTextObj& run = m_o.run;
        const short top = static_cast<short>(run.m_rect.top);
        const short bottom = static_cast<short>(run.m_rect.bottom);
        const short left = static_cast<short>(run.m_rect.left);
        const short right = static_cast<short>(run.m_rect.right);
        if (!m_shows.Shows(run)) {
            m_p.Hide(top, run.m_bBlockStart);
            return;
        }
        Header(true);
        if constexpr (!LayoutOnly()) {
            if (m_extract && m_f.Official()) {
                const int at = FindPlaceholder(run.m_strText);
                if (at >= 0)
                    m_hooks.Substitute(run, at);
            }
        }
        RunPlacement16::Placed placed = m_p.Place(top, bottom, left, right, run.m_bBlockStart, m_lead, m_landscape);
        placed.pageEndAt = placed.held ? m_p.PageEndAtShown() : m_p.PageEndAt();
        run.m_rect.top = placed.top;
        run.m_rect.bottom = placed.bottom;
        m_hooks.Run(run, ParagraphArgs::Of(m_o.parag), placed, rec);
    }

    void Border(const WalkRecord& rec, WORD len)
    {
        CBorderObj& b = m_o.border;
        if (!m_shows.Shows(b))
            return;
        if (HeaderDue()) {
            // The page-header block may read its borders into the same
            // object: the border is read again after it.
            Header(false);
            b.Parse(rec.payload, len);
        }
        const RunPlacement16::BorderPlace moved =
            m_p.PlaceBorder(static_cast<short>(b.m_nY1), static_cast<short>(b.m_nY2), b.m_nSide == 0, m_lead);
        b.m_nY1 = static_cast<WORD>(moved.y1);
        b.m_nY2 = static_cast<WORD>(moved.y2);
        m_hooks.Border(b, rec, m_p.PageEndAt());
    }

    // Where the page ends and whether the page-end block goes under it.
    void End(PageEnd16& end) const
    {
        short runY = 0;
        const short at = m_p.PageEndAt(&runY, &end.line);
        end.pageEnd = m_headerDone;
        end.runY = end.pageEnd ? at : runY;
        end.laidOut = m_p.laidOut;
    }

    CKlRepObj& m_rep;
    const CPageInfoObj& m_page;
    const Filter16& m_f;
    const PageObjects16 m_o;
    Hooks& m_hooks;
    const bool m_lead;
    const int* const m_levels;
    const bool m_extract, m_landscape;
    const Match16 m_shows; // the filter on this page
    bool m_headerDone = false; // the page-header block went above an object
    RunPlacement16 m_p;
};

template <class Hooks>
PageEnd16 LayOutPage16(CKlRepObj& rep, const CPageInfoObj& page, const Filter16& f, int leadPages, PageObjects16 o,
                       const bool& stop, Hooks& hooks)
{
    return PageLayOut16<Hooks>(rep, page, f, leadPages, o, hooks).Walk(stop);
}

} // namespace klr
