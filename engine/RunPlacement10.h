// The tech 10/35 layout of one page under a filter, shared by the page
// drawing, the text search and the repagination's measure of a page: the
// placement state and rules of the shown runs and borders, and the walk
// over the page's records that applies them. Every walk of a page starts
// from the same state, so that a page lays out the same way whatever was
// walked before it.
#pragma once
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "FilterPredicates.h"
#include "PageWalk.h"
#include "Repagination.h"

namespace klr {

// The reader's filter as the tech 10/35 page drawing, search and measure
// read it: the fields of tech 10/35, the others cleared.
struct Filter10 {
    FilterState s;

    explicit Filter10(const FilterState& filter) : s(filter.Known10()) { }

    // Whether the page is laid out (hidden objects left out, gaps closed).
    bool On() const { return s.IsActive10(); }
    // Whether the page, not laid out, shows its action frames (their runs
    // and the borders after them) at their stored places: the action-frame
    // display makes no filter, the stored layout keeps their space.
    bool StoredFrames() const { return s.m_bActionFrame != 0; }
    // Whether the drawing's result is the layout's extent rather than the
    // stored height.
    bool ResultIsLayout() const { return s.AnyStateOrPositiveLevel(); }
    bool Shows(bool extract, const CTextObj& run) const { return MatchObject10(s, extract, run); }
    // The same for the text run of the record at body offset start, as
    // the repagination walk (memo, where given) has answered it.
    bool ShowsRun(bool extract, const CTextObj& run, int start) const
    {
        return memo ? memo->Get(start, extract, [&] { return Shows(extract, run); }) : Shows(extract, run);
    }
    ShownMemo* memo = nullptr;
    // Whether the page is drawn as the extract's first page.
    bool ExtractPage(const CPageInfoObj& page) const
    {
        // A working start at or past the stored end leaves nothing of the
        // stored page on the working one.
        return IsExtractFirstPage10(s, static_cast<short>(page.m_nNumber)) && page.m_nWorkStart < page.m_nEnd;
    }
};

// The lowest y reached by a text run.
inline int RunBottom(const CTextObj& run)
{
    return run.m_rect.top < run.m_rect.bottom ? run.m_rect.top : run.m_rect.bottom;
}

// The placement state that the tech 10/35 and tech 20 layouts share.
struct RunPlacementBase {
    const short tm; // minus the top margin: the start value of the bottoms
    const short layoutStep;
    short runY = 0, prevTop = 0, prevBottom, hiddenTop = 0;
    int placed = 0, inFrame = 0;
    short frameBottom = 0, lastBorderBottom = 0;
    short frameRunTop = 0; // stored top of the last shown action-frame run
    bool headerDone = false;
    // The lowest y that a drawn object reaches; 0 while nothing is laid out.
    short lowest = 0;

    RunPlacementBase(short minusTopMargin, short step)
        : tm(minusTopMargin),
          layoutStep(step),
          prevBottom(minusTopMargin)
    { }

    void Reach(int y)
    {
        if (y < lowest)
            lowest = static_cast<short>(y);
    }

    // A run the filter hides, with its stored top.
    void Hide(short top)
    {
        if (top == prevTop)
            return;
        if (top > hiddenTop && inFrame == 0) {
            prevTop = 0;
            prevBottom = tm;
            hiddenTop = 0;
        }
        if (placed == 1)
            hiddenTop = top;
        placed = 0;
    }

    // The stored bottom that a shown border keeps its distance to: the
    // last shown run's (after an action frame, the frame run's), unless
    // the border stands wholly above that run (the stored layout started
    // over, on a later stored page), where it is measured from the page's
    // top as the runs there are.
    // (lastTop: the last shown ordinary run's stored top.)
    short BorderReference(short y2, bool afterFrame, short lastTop) const
    {
        if (afterFrame)
            return y2 > frameRunTop ? tm : frameBottom;
        return y2 > lastTop ? tm : prevBottom;
    }

    // The gap above the first run of an action frame that follows a run
    // shown: measured from the run's own bottom, it would lift a run
    // taller than 400 above the runs before it; at most the 200 that
    // entering the frame took off.
    static int FirstFrameGap(bool first, int gap) { return first && gap > 200 ? 200 : gap; }

    // After the box of an action frame, stored with its bottom at y2 and
    // moved to newY2: the running y goes down to the box, never above the
    // runs placed, and what follows is measured from the box as from a run
    // shown: the bottoms the next gaps are taken from become the stored
    // point the running y stands for (the box's bottom), not the last
    // ordinary run above the frame, whose distance would count the frame's
    // height a second time.
    void AfterFrameBox(short y2, short newY2)
    {
        runY = newY2 < runY ? newY2 : runY;
        prevBottom = static_cast<short>(y2 + (runY - newY2));
        frameBottom = prevBottom;
    }

    // The page-header block goes above the first run laid out, once.
    bool NeedsHeader() const { return !headerDone && runY == 0; }
    void BelowHeader()
    {
        headerDone = true;
        runY = layoutStep;
    }
};

struct RunPlacement10 : RunPlacementBase {
    struct BorderPlace {
        short y1, y2;
    };

    short frameTop = 0;

    using RunPlacementBase::RunPlacementBase;

    // A shown run of the extract's first page, at its stored place.
    void Extract(short top, short bottom)
    {
        prevTop = top;
        prevBottom = bottom;
        runY = bottom;
        placed = 1;
    }

    // Places a shown run with its stored top and bottom; returns its moved
    // top (runY is then its moved bottom).
    short Place(short top, short bottom, bool actionFrame)
    {
        int gap = 0;
        if (actionFrame) {
            int ref;
            const bool first = inFrame == 0;
            if (first) {
                runY = static_cast<short>(runY - 200);
                inFrame = 1;
                frameTop = static_cast<short>(top + 200);
                ref = static_cast<short>(bottom + 200);
            } else {
                ref = frameBottom;
            }
            if (top > frameTop)
                ref = tm;
            if (placed == 1) {
                gap = FirstFrameGap(first, top - ref);
            } else if (ref <= -layoutStep) {
                gap = -400;
            } else {
                gap = hiddenTop - ref;
                if (gap >= 0)
                    gap = -200;
            }
            frameTop = top;
            frameBottom = bottom;
            frameRunTop = top;
        } else {
            if (top > prevTop) {
                prevBottom = tm;
                hiddenTop = 0;
            }
            if (placed == 1) {
                gap = top - prevBottom;
            } else if (prevBottom == tm) {
                gap = -400;
            } else {
                gap = hiddenTop - prevBottom;
                if (gap >= 0)
                    gap = -200;
            }
            prevTop = top;
            prevBottom = bottom;
            inFrame = 0;
        }
        runY = static_cast<short>(runY + gap);
        const short movedTop = runY;
        runY = static_cast<short>(runY + (bottom - top));
        placed = 1;
        return movedTop;
    }

    // Moves a shown border with its stored y1, y2 under the runs laid out:
    // its bottom keeps its distance to the bottom of the run it was stored
    // under (BorderReference); after an action frame (afterFrame) the layout goes on 200
    // above its bottom.
    BorderPlace PlaceBorder(short y1, short y2, bool afterFrame)
    {
        const short refBottom = BorderReference(y2, afterFrame, prevTop);
        const short newY2 = static_cast<short>(runY + (y2 - refBottom));
        const short newY1 = static_cast<short>(newY2 - (y2 - y1));
        if (afterFrame)
            AfterFrameBox(y2, newY2);
        lastBorderBottom = newY2;
        Reach(newY1 < newY2 ? newY1 : newY2);
        return {newY1, newY2};
    }
};

// What a page's layout walk leaves.
struct PageLayout {
    bool whole = false; // the walk read the whole range
    short lowest = 0; // the lowest y reached by a drawn object, 0 for none
};

// What the tech 10/35 and tech 20 page layouts share: the page, its
// filter, the objects it is parsed into, the sink, the placement state, and
// the walk over the page's records that hands each to the Run, Border and
// Picture handlers of Layout.
template <class Layout, class Report, class Filter, class Placement, class Sink>
class PageLayOutBase {
protected:
    // A sink that only lays out needs no run's text.
    static constexpr bool kWithText = !requires { requires Sink::kLayoutOnly; };

    PageLayOutBase(Report& rep, const CPageInfoObj& page, const Filter& f, const PageObjects& o, Sink& sink)
        : m_rep(rep),
          m_page(page),
          m_f(f),
          m_o(o),
          m_sink(sink),
          m_p(static_cast<short>(-rep.m_pDoc->m_nTopMargin), rep.m_pDoc->m_nLayoutStep),
          m_filter(f.On()),
          m_extract(m_filter && f.ExtractPage(page))
    { }

    // Walks the page's records from start to its working end; true when
    // the whole range was read.
    bool WalkFrom(int start) { return WalkRange(start, m_page.m_nWorkEnd); }
    // Walks the records of [start, end) on from the state the walk is in;
    // true when the whole range was read. *pNext (when given) gets where
    // the walk stopped.
    bool WalkRange(int start, int end, long long* pNext = nullptr)
    {
        return WalkPageRecords(
            m_rep, start, end, m_stop, [&](const WalkRecord& rec) -> int { return Visit(rec); }, pNext);
    }
    // One record of the walk, at the offset the walk stands at (the walk
    // is not stopped): the bytes of its payload consumed, as a walk over it
    // takes them. parsed: the record's run as read by ReadRunForLayout
    // (with its layout code where withCode), for a walk that only lays out.
    int Visit(const WalkRecord& rec, const CTextObj* parsed = nullptr, bool withCode = false)
    {
        Layout& layout = static_cast<Layout&>(*this);
        auto text = [&](CTextObj& run, const ParagraphArgs& parag, const WalkRecord& r) {
            m_runRead = true;
            layout.Run(run, parag, r);
        };
        auto border = [&](CBorderObj& b, const WalkRecord& r) { layout.Border(b, r); };
        auto picture = [&](const WalkRecord& r) { layout.Picture(r); };
        return VisitPageObject<kWithText>(rec, m_o, text, border, picture, parsed, withCode);
    }
    bool Stopped() const { return m_stop; }
    bool InExtract(const WalkRecord& rec) const { return m_extract && rec.start < m_page.m_nEnd; }
    // The text run a border is judged by: the last one this walk read. A
    // border met before any is judged by the run the repagination read
    // before the page's working start (the page records it), as the
    // working layout judged it, else as after a run with no flags and no
    // levels; never by what an earlier walk left in the working run, so
    // that a page draws the same whatever was drawn before it.
    const CTextObj& RunBefore()
    {
        if (m_runRead)
            return m_o.text;
        if (!m_beforeRead) {
            m_beforeRead = true;
            WalkRecord rec;
            if (m_page.m_nWorkRunBefore >= 0 && m_page.m_nWorkRunBefore < m_page.m_nWorkStart &&
                ReadBodyRecord(m_rep, m_page.m_nWorkRunBefore, rec) && rec.type == REC_TEXT)
                m_beforeFound = m_before.Read(rec.payload, static_cast<WORD>(rec.length)) != 0;
        }
        return m_before;
    }
    // A shown border that opens the working page, before any run of it:
    // it keeps its stored distance to the run before the page (on the page
    // before), from the layout step down, rather than its distance to the
    // page's top. False when it does not open the page.
    bool PlaceOpeningBorder(CBorderObj& b)
    {
        RunBefore();
        if (m_runRead || !m_beforeFound)
            return false;
        const short y1 = static_cast<short>(b.m_nY1), y2 = static_cast<short>(b.m_nY2);
        // Its top no higher than the layout step (nor the page's top).
        const int top = m_p.layoutStep < 0 ? m_p.layoutStep : 0;
        const int below = y2 - static_cast<short>(m_before.m_rect.bottom);
        const int height = y1 > y2 ? y1 - y2 : 0;
        const int bottom = std::min(top + (below < 0 ? below : 0), top - height);
        const short newY2 = static_cast<short>(bottom);
        const short newY1 = static_cast<short>(newY2 - (y2 - y1));
        b.m_nY1 = static_cast<WORD>(newY1);
        b.m_nY2 = static_cast<WORD>(newY2);
        m_p.lastBorderBottom = newY2;
        m_p.Reach(newY1 < newY2 ? newY1 : newY2);
        return true;
    }
    // The page-header block above the first run laid out, once; false when
    // the walk ends there.
    bool HeaderAbove()
    {
        if (!m_p.NeedsHeader())
            return true;
        m_sink.Header();
        m_p.BelowHeader();
        if (!m_sink.Done())
            return true;
        m_stop = true;
        return false;
    }
    // A border without a filter: at its stored place, unless the last run
    // read is in an action frame that is not shown.
    void StoredBorder(CBorderObj& b)
    {
        if (!RunBefore().m_bActionFrame || m_f.StoredFrames())
            m_sink.StoredBorder(b);
    }
    // A picture ending at recEnd: shown without a filter and, under one, on
    // the extract's stored first page (which ends at the page's stored
    // end, included where endIncluded).
    void Picture(const WalkRecord& rec, bool endIncluded)
    {
        const long long recEnd = static_cast<long long>(rec.start) + kRecordHeadSize + rec.length;
        const bool onExtract = endIncluded ? recEnd <= m_page.m_nEnd : recEnd < m_page.m_nEnd;
        const bool shown = !m_filter || (m_extract && onExtract);
        // Under a filter the page reaches down to a picture it shows.
        if (shown && m_filter)
            m_p.Reach(PictureBottom(m_o.picture));
        m_sink.Picture(shown, rec);
    }

    Report& m_rep;
    const CPageInfoObj& m_page;
    const Filter& m_f;
    const PageObjects& m_o;
    Sink& m_sink;
    Placement m_p;
    const bool m_filter, m_extract;
    bool m_stop = false;
    bool m_runRead = false;
    bool m_beforeRead = false, m_beforeFound = false;
    CTextObj m_before;
};

// Walks a page of a tech 10/35 report through the body window into the
// objects o and hands what it places to sink:
//   Run(run, parag): a run at its final place (its stored one without a
//     filter; action-frame runs are shown then only with the action-frame
//     display on);
//   ExtractRun(run, parag): a shown run of the extract's first page, at
//     its stored place, whose placeholders are still to be filled;
//   Header(): the page-header block, above the first run laid out;
//   StoredBorder(border): a border without a filter (after an action-frame
//     run only with the action-frame display on), at its stored place;
//   Border(border): a shown border under a filter, moved;
//   Picture(shown, record): a picture; shown is false where the filter
//     leaves pictures out;
//   Done(): the walk is to end; Below(run): the run ends below the band.
// Under a filter the extract's first page keeps its stored places for the
// records of its stored range; records after it are laid out.
template <class Sink>
class PageLayOut10 : PageLayOutBase<PageLayOut10<Sink>, CKlRepObj, Filter10, RunPlacement10, Sink> {
    using Base = PageLayOutBase<PageLayOut10<Sink>, CKlRepObj, Filter10, RunPlacement10, Sink>;
    friend Base;
    using Base::m_extract, Base::m_f, Base::m_filter, Base::m_o, Base::m_p, Base::m_page, Base::m_sink, Base::m_stop;

public:
    PageLayOut10(CKlRepObj& rep, const CPageInfoObj& page, const Filter10& f, const PageObjects& o, Sink& sink)
        : Base(rep, page, f, o, sink)
    { }

    PageLayout Walk()
    {
        PageLayout out;
        out.whole = this->WalkFrom(From());
        out.lowest = m_p.lowest;
        return out;
    }

    // The measure's walk in steps: the body offset the page's walk starts
    // at, the walk on to end, and the lowest y reached so far.
    int From() const { return m_extract ? m_page.m_nStart : m_page.m_nWorkStart; }
    void Open() { }
    // True when the walk read [start, end) whole and stopped at end.
    bool WalkTo(int start, int end)
    {
        long long next = start;
        return this->WalkRange(start, end, &next) && next == end;
    }
    short LowestIfEnded() const { return m_p.lowest; }
    using Base::Stopped;
    using Base::Visit;

private:
    // A run handed to the sink; the walk ends when the sink is done or
    // the run ends below the band.
    void Emit(CTextObj& run, const ParagraphArgs& parag, bool storedPlace)
    {
        m_p.Reach(RunBottom(run));
        if (storedPlace)
            m_sink.ExtractRun(run, parag);
        else
            m_sink.Run(run, parag);
        m_stop = m_sink.Done() || m_sink.Below(run);
    }

    void Run(CTextObj& run, const ParagraphArgs& parag, const WalkRecord& rec)
    {
        if (!m_filter) {
            if (!run.m_bActionFrame || m_f.StoredFrames())
                Emit(run, parag, false);
            return;
        }
        const short top = static_cast<short>(run.m_rect.top);
        const short bottom = static_cast<short>(run.m_rect.bottom);
        const bool x = this->InExtract(rec);
        if (!m_f.ShowsRun(x, run, rec.start)) {
            m_p.Hide(top);
            return;
        }
        if (x) {
            m_p.Extract(top, bottom);
            Emit(run, parag, true);
            return;
        }
        if (!this->HeaderAbove())
            return;
        run.m_rect.top = m_p.Place(top, bottom, run.m_bActionFrame == 1);
        run.m_rect.bottom = m_p.runY;
        Emit(run, parag, false);
    }

    void Border(CBorderObj& b, const WalkRecord& rec)
    {
        if (!m_filter) {
            this->StoredBorder(b);
            return;
        }
        const CTextObj& before = this->RunBefore();
        const bool x = this->InExtract(rec);
        if (!m_f.Shows(x, before))
            return;
        if (x) {
            // The extract's first page keeps its stored places, after an
            // action frame too.
            const short y1 = static_cast<short>(b.m_nY1), y2 = static_cast<short>(b.m_nY2);
            m_p.lastBorderBottom = y2;
            m_p.Reach(y1 < y2 ? y1 : y2);
            m_sink.Border(b);
            return;
        }
        if (!this->PlaceOpeningBorder(b)) {
            const auto moved =
                m_p.PlaceBorder(static_cast<short>(b.m_nY1), static_cast<short>(b.m_nY2), before.m_bActionFrame != 0);
            b.m_nY1 = static_cast<WORD>(moved.y1);
            b.m_nY2 = static_cast<WORD>(moved.y2);
        }
        m_sink.Border(b);
    }

    void Picture(const WalkRecord& rec) { Base::Picture(rec, false); }
};

template <class Sink>
PageLayout LayOutPage10(CKlRepObj& rep, const CPageInfoObj& page, const Filter10& f, const PageObjects& o, Sink& sink)
{
    return PageLayOut10<Sink>(rep, page, f, o, sink).Walk();
}

// What the drawing sinks of tech 10/35 and 20 share: runs and pictures
// drawn in the band of the request, borders as they come, the whole page
// walked.
struct DrawSinkBase {
    CKlRepObj& rep;
    const CPageInfoObj& page;
    const DrawRequest& r;

    bool InBand(const CTextObj& run) const { return klr::InBand(run.m_rect.top, run.m_rect.bottom, r.yTop, r.yBottom); }
    void Run(CTextObj& run, const ParagraphArgs& parag)
    {
        if (InBand(run))
            DrawRun(rep, run, r.pDC, parag, r.bScreen, r.hit);
    }
    // (The layout has left out a border after a hidden action-frame run.)
    void StoredBorder(CBorderObj& b)
    {
        if (static_cast<short>(b.m_nY2) < r.yTop && static_cast<short>(b.m_nY1) > r.yBottom)
            DrawBorder(rep, b, r.pDC, r.bScreen);
    }
    void Border(CBorderObj& b) { DrawBorder(rep, b, r.pDC, r.bScreen); }
    void Picture(bool shown, const WalkRecord&)
    {
        if (shown && klr::InBand(PictureTop(*rep.m_pPicture), PictureBottom(*rep.m_pPicture), r.yTop, r.yBottom))
            DrawPicture(rep, *rep.m_pPicture, r.pDC, r.bScreen, true);
    }
    bool Done() const { return false; }
    // The walk does not end at the band's foot: what follows a run that
    // ends below the band can still stand in it (a run beside a taller one,
    // a border stored above the run before it), and a band draws what the
    // whole page draws there.
    bool Below(const CTextObj&) const { return false; }
    // The fields of a run drawn for page number nPage, and the page-header
    // block of the page, under filter.
    FieldRequest Fields(int nPage, const FilterState& filter) const { return {r.pDC, r.bScreen, nPage, filter}; }
    BlockRequest HeaderBlock(const FilterState& filter) const { return {Fields(page.m_nWorkNumber, filter), r.hit}; }
};

// A sink that only lays out: the repagination's measure of a page. The
// runs are read without their text.
struct MeasureSink {
    static constexpr bool kLayoutOnly = true;
    void Run(CTextObj&, const ParagraphArgs&) { }
    void ExtractRun(CTextObj&, const ParagraphArgs&) { }
    void Header() { }
    void StoredBorder(CBorderObj&) { }
    void Border(CBorderObj&) { }
    void Picture(bool, const WalkRecord&) { }
    bool Done() const { return false; }
    bool Below(const CTextObj&) const { return false; }
};

// The record objects of a walk of its own (a search or a measure).
struct OwnPageObjects {
    CParagObj parag;
    CTextObj text;
    CBorderObj border;
    CPictureObj picture;
    PageObjects Objects() { return PageObjects {parag, text, border, picture}; }
};

// The repagination's measure of the working page it fills: the page's own
// layout (Layout: PageLayOut10 or PageLayOut20 over a MeasureSink) walked
// forward over the body as the page grows. It notes what the page would
// reach ending at each offset it was walked to, for the measure of the
// page once made (LayoutMeasure).
template <class Layout, class Report, class Filter>
class LayoutExtent : public PageExtent {
public:
    LayoutExtent(Report& rep, const Filter& f) : m_rep(rep), m_f(f), m_objects(m_own.Objects()) { }

    void Begin(const CPageInfoObj& page) override
    {
        // The same page begun again (a break making the page that a
        // measure of the next page has just laid out) goes on from there.
        if (m_layout && SameLayout(page, m_page)) {
            m_page = page;
            return;
        }
        m_layout.reset();
        m_page = page;
        m_layout.emplace(m_rep, m_page, m_f, m_objects, m_sink);
        m_layout->Open();
        m_pos = m_layout->From();
        // (The oldest note's storage is taken over.)
        m_last = (m_last + 1) % kNotedWalks;
        Note& note = m_notes[m_last];
        note.used = true;
        note.page = page;
        note.exact = true;
        note.at.clear();
        note.at.emplace_back(m_pos, m_layout->LowestIfEnded());
        m_prevPos = -1;
    }
    int ReachTo(int end) override
    {
        if (!m_layout)
            return 0;
        if (end > m_pos) {
            const bool exact = m_layout->WalkTo(m_pos, end);
            m_pos = end;
            m_prevPos = -1;
            Note& note = m_notes[m_last];
            // A walk in steps lays out what one walk to there does while
            // each step reads its range whole and ends at its end.
            note.exact = note.exact && exact;
            if (note.exact)
                note.at.emplace_back(end, m_layout->LowestIfEnded());
        } else if (end < m_pos && end == m_prevPos) {
            // Before the record the walk handed over.
            return m_prevLowest;
        }
        return m_layout->LowestIfEnded();
    }
    // The walk hands over each record it reads: where the layout stands at
    // its head, it takes the record one step further, as a walk to the
    // record's end would (parsed: the run the walk read from it).
    [[gnu::flatten]] bool Take(const BodyRecord& rec, const CTextObj* parsed, bool withCode, Reached* pReached) override
    {
        if (!m_layout || rec.start != m_pos || m_layout->Stopped())
            return false;
        WalkRecord step;
        step.type = rec.type;
        step.start = rec.start;
        step.length = rec.payload.Size();
        step.payload = rec.payload.Data();
        const short before = m_layout->LowestIfEnded();
        const int used = m_layout->Visit(step, parsed, withCode);
        // Where a walk over the record goes on: past what its parser took.
        m_pos = rec.start + kRecordHeadSize + std::clamp(used, 0, step.length);
        m_prevPos = rec.start;
        m_prevLowest = before;
        const short after = m_layout->LowestIfEnded();
        Note& note = m_notes[m_last];
        if (note.exact)
            note.at.emplace_back(m_pos, after);
        if (m_pos != rec.end)
            return false;
        pReached->before = before;
        pReached->after = after;
        return true;
    }

    // What a walk of page (from its working start to its working end)
    // reaches, when a walk of this extent went there: true with *pLowest.
    bool Noted(const CPageInfoObj& page, short* pLowest) const
    {
        for (std::size_t k = 0; k < kNotedWalks; ++k) {
            const Note* n = &m_notes[(m_last + kNotedWalks - k) % kNotedWalks];
            if (!n->used || !SameLayout(n->page, page))
                continue;
            const auto at =
                std::lower_bound(n->at.begin(), n->at.end(), page.m_nWorkEnd,
                                 [](const std::pair<int, short>& e, int offset) { return e.first < offset; });
            if (at != n->at.end() && at->first == page.m_nWorkEnd) {
                *pLowest = at->second;
                return true;
            }
        }
        return false;
    }

private:
    // Whether two pages lay out alike: the fields of the page that the
    // layout reads are the same.
    static bool SameLayout(const CPageInfoObj& a, const CPageInfoObj& b)
    {
        return a.m_nNumber == b.m_nNumber && a.m_nStart == b.m_nStart && a.m_nEnd == b.m_nEnd &&
            a.m_nWorkStart == b.m_nWorkStart && a.m_nWorkRunBefore == b.m_nWorkRunBefore;
    }
    // The walks from the starts of the last pages begun: the page as
    // begun, and the lowest y at each offset walked to, in rising order.
    struct Note {
        bool used = false;
        CPageInfoObj page;
        bool exact = false;
        std::vector<std::pair<int, short>> at;
    };
    static constexpr std::size_t kNotedWalks = 8;

    Report& m_rep;
    const Filter& m_f;
    OwnPageObjects m_own;
    PageObjects m_objects;
    MeasureSink m_sink;
    CPageInfoObj m_page;
    std::optional<Layout> m_layout;
    int m_pos = 0;
    // The offset of the record last handed over and what the layout
    // reached before it; -1 when the layout went on since.
    int m_prevPos = -1;
    short m_prevLowest = 0;
    std::array<Note, kNotedWalks> m_notes;
    std::size_t m_last = 0; // the note of the walk begun last
};

// The repagination's measure of a working page it has made: the page's
// own layout (Layout: PageLayOut10 or PageLayOut20 over a MeasureSink)
// walked over its working range, as its drawing walks it, unless the walk
// of the extent (when given) went the same way to the page's end.
template <class Layout, class Report, class Filter>
class LayoutMeasure : public PageMeasure {
public:
    LayoutMeasure(Report& rep, const Filter& f, const LayoutExtent<Layout, Report, Filter>* extent = nullptr)
        : m_rep(rep),
          m_f(f),
          m_extent(extent),
          m_objects(m_own.Objects())
    { }

    short Lowest(const CPageInfoObj& page) override
    {
        short lowest = 0;
        if (m_extent && m_extent->Noted(page, &lowest))
            return lowest;
        return Layout(m_rep, page, m_f, m_objects, m_sink).Walk().lowest;
    }

private:
    Report& m_rep;
    const Filter& m_f;
    const LayoutExtent<Layout, Report, Filter>* m_extent;
    OwnPageObjects m_own;
    PageObjects m_objects;
    MeasureSink m_sink;
};

} // namespace klr
