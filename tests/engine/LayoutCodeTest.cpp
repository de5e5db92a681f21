// The layout code a tech 20 walk starts with (CKlRepObj20::LayoutCodeAt),
// on reports whose stored pages overlap, leave gaps, are empty or missing,
// against a model of the body: the stored page holding the offset (of
// several, the lowest-numbered) gives the code entering it followed by the
// runs from its start up to the offset; else the page ending last before
// the offset (of several, the lowest-numbered) gives the code after it;
// else 0. The code entering page n is the one after pages 1 to n - 1 in
// number order.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KlRepObj20.h"
#include "MessageRecorder.h"
#include "PageFixture.h"
#include "ReportWriter.h"
#include "TempFile.h"

namespace {

struct BodyRun {
    int start = 0;
    std::optional<std::int8_t> code;
};

struct StoredPage {
    int start = 0, end = 0;
    int number = 0;
};

struct Model {
    std::vector<BodyRun> runs; // every record of the body, in order
    std::vector<StoredPage> pages;
    int pageCount = 0; // the header's

    // The code after the records with heads in [from, to), from the code
    // given; from is a record head.
    short Walk(int from, int to, short code) const
    {
        for (const BodyRun& r : runs)
            if (r.start >= from && r.start < to && r.code)
                code = *r.code;
        return code;
    }
    const StoredPage* Page(int n) const
    {
        for (const StoredPage& p : pages)
            if (p.number == n)
                return &p;
        return nullptr;
    }
    short Entry(int n) const
    {
        short code = 0;
        for (int k = 1; k < n; ++k)
            if (const StoredPage* p = Page(k); p && p->end > p->start)
                code = Walk(p->start, p->end, code);
        return code;
    }
    short CodeAt(int x) const
    {
        const StoredPage* holder = nullptr;
        const StoredPage* before = nullptr;
        for (const StoredPage& p : pages) {
            if (p.end <= p.start)
                continue;
            if (p.start <= x && x < p.end && (!holder || p.number < holder->number))
                holder = &p;
            if (p.end <= x && p.end >= 0 &&
                (!before || p.end > before->end || (p.end == before->end && p.number < before->number)))
                before = &p;
        }
        if (holder)
            return Walk(holder->start, x, Entry(holder->number));
        return before ? Entry(before->number + 1) : 0;
    }
};

// A random body of runs, some with a layout byte, and pages cut from it at
// record heads: overlapping, empty, reversed, missing numbers.
Model RandomModel(std::mt19937& rng, klrtest::ReportSpec& spec)
{
    Model m;
    const int count = 8 + static_cast<int>(rng() % 30);
    for (int i = 0; i < count; ++i) {
        fixture::RunSpec r;
        r.text = std::string(1 + rng() % 12, 'a');
        r.top = -1000 - 300 * i;
        r.bottom = r.top - 200;
        r.runId = i + 1;
        if (rng() % 3 != 0)
            r.layoutCode = static_cast<std::int8_t>(1 + rng() % 4);
        m.runs.push_back({static_cast<int>(spec.body.size()), r.layoutCode});
        klrtest::PutBytes(spec.body, fixture::Text(r));
    }
    // A last record that no page takes: the walks stop 24 bytes before the
    // body's end.
    const int bodyEnd = static_cast<int>(spec.body.size());
    klrtest::PutBytes(spec.body, klrtest::Record(7, klrtest::Bytes(40, 0)));
    m.pageCount = 2 + static_cast<int>(rng() % 8);
    for (int n = 1; n <= m.pageCount; ++n) {
        if (rng() % 6 == 0)
            continue; // no page of this number
        const int a = static_cast<int>(rng() % (count + 1));
        const int b = static_cast<int>(rng() % (count + 1));
        StoredPage p;
        p.number = n;
        p.start = a < count ? m.runs[static_cast<std::size_t>(a)].start : bodyEnd;
        p.end = b < count ? m.runs[static_cast<std::size_t>(b)].start : bodyEnd;
        if (rng() % 4 != 0 && p.end < p.start)
            std::swap(p.start, p.end);
        m.pages.push_back(p);
    }
    spec.header.generation = 3;
    spec.header.pageCount = static_cast<WORD>(m.pageCount);
    klrtest::FontRecord font;
    font.size = 20;
    klrtest::PutBytes(spec.resources, klrtest::Record(3, font.Payload()));
    for (const StoredPage& p : m.pages) {
        klrtest::PageRecord rec;
        rec.start = p.start;
        rec.end = p.end;
        rec.top = -16838 * (p.number - 1);
        rec.height = 16838;
        rec.number = static_cast<std::uint16_t>(p.number);
        klrtest::PutBytes(spec.resources, klrtest::Record(5, rec.Payload()));
    }
    return m;
}

TEST(LayoutCodeAt, FollowsTheStoredPagesOverlappingOrNotInAnyOrderOfOffsets)
{
    klrtest::MessageRecorder messages;
    std::mt19937 rng(20270103);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        klrtest::ReportSpec spec;
        const Model m = RandomModel(rng, spec);
        const std::string path = klrtest::TempFilePath("layout-codes.klr");
        klrtest::WriteFile(path, klrtest::BuildReport(spec));
        CKlRepObj20 rep;
        rep.Load(path);
        ASSERT_TRUE(rep.HasBodyWindow());
        const int bodyEnd = m.runs.back().start + 60;
        // Rising offsets (as the pages are laid out one after the other),
        // then a random order with repeats.
        std::vector<int> offsets;
        for (int x = -2; x <= bodyEnd; ++x)
            offsets.push_back(x);
        for (int k = 0; k < 200; ++k)
            offsets.push_back(static_cast<int>(rng() % static_cast<unsigned>(bodyEnd + 4)) - 2);
        for (int x : offsets)
            ASSERT_EQ(rep.LayoutCodeAt(x), m.CodeAt(x)) << "offset " << x;
    }
}

// The codes a repagination walk takes from the records it reads: asked
// at the record heads it met and the offsets between them while it
// walks, and everywhere once a filter's walk has taken them, also where
// the walk reads a page other than the codes are read (it stops before a
// record or skips one).
TEST(LayoutCodeAt, TakenFromTheRecordsARepaginationWalkReads)
{
    klrtest::MessageRecorder messages;
    std::mt19937 rng(20270104);
    const int kNoLevels[6] = {};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        klrtest::ReportSpec spec;
        const Model m = RandomModel(rng, spec);
        const std::string path = klrtest::TempFilePath("layout-codes-walk.klr");
        klrtest::WriteFile(path, klrtest::BuildReport(spec));
        CKlRepObj20 rep;
        rep.Load(path);
        ASSERT_TRUE(rep.HasBodyWindow());
        const int bodyEnd = m.runs.back().start + 60;
        if (round % 2 == 0) {
            rep.ApplyFilter(1, 0, 0, 0, 0, 0, 0, kNoLevels, 0, -1);
        } else {
            // A walk over the pages in number order, asking at each head it
            // has read; now and then it reads a page only in part or
            // misses a record.
            for (int n = 1; n <= m.pageCount; ++n) {
                const StoredPage* p = m.Page(n);
                if (!p)
                    continue;
                rep.WalkStoredPage(n, -1);
                int end = p->start;
                // (Stops before a record, or misses one.)
                const unsigned how = rng() % 6;
                const bool part = how < 2;
                for (std::size_t k = 0; k < m.runs.size(); ++k) {
                    const BodyRun& r = m.runs[k];
                    if (r.start < p->start || r.start >= p->end)
                        continue;
                    if (part && rng() % 3 == 0) {
                        if (how == 0)
                            break;
                        continue;
                    }
                    const int next = k + 1 < m.runs.size() ? m.runs[k + 1].start : bodyEnd;
                    const short code = r.code ? *r.code : 0;
                    rep.WalkCodes().Read(r.start, next, true, r.code ? &code : nullptr);
                    ASSERT_EQ(rep.LayoutCodeAt(r.start), m.CodeAt(r.start)) << "page " << n << " head " << r.start;
                    const int x = r.start + static_cast<int>(rng() % static_cast<unsigned>(next - r.start + 1));
                    ASSERT_EQ(rep.LayoutCodeAt(x), m.CodeAt(x)) << "page " << n << " offset " << x;
                    end = next;
                }
                rep.WalkStoredPageEnd(part ? end : std::max(p->start, p->end), -1);
            }
            rep.EndWalk();
        }
        for (int x = -2; x <= bodyEnd; ++x)
            ASSERT_EQ(rep.LayoutCodeAt(x), m.CodeAt(x)) << "offset " << x;
    }
}

TEST(LayoutCodeAt, PagesPastThePageCountCountUntilARepaginationRemovesThem)
{
    // Page 3 lies past the header's count of 2: it holds the runs between
    // the two counted pages until the stored layout is restored.
    klrtest::MessageRecorder messages;
    klrtest::ReportSpec spec;
    Model m;
    for (int i = 0; i < 6; ++i) {
        fixture::RunSpec r;
        r.text = "run";
        r.top = -1000 - 300 * i;
        r.bottom = r.top - 200;
        r.layoutCode = static_cast<std::int8_t>(1 + i % 4);
        m.runs.push_back({static_cast<int>(spec.body.size()), r.layoutCode});
        klrtest::PutBytes(spec.body, fixture::Text(r));
    }
    klrtest::PutBytes(spec.body, klrtest::Record(7, klrtest::Bytes(40, 0)));
    m.pageCount = 2;
    m.pages = {{m.runs[0].start, m.runs[2].start, 1},
               {m.runs[4].start, m.runs[5].start, 2},
               {m.runs[2].start, m.runs[4].start, 3}};
    spec.header.generation = 3;
    spec.header.pageCount = 2;
    for (const StoredPage& p : m.pages) {
        klrtest::PageRecord rec;
        rec.start = p.start;
        rec.end = p.end;
        rec.number = static_cast<std::uint16_t>(p.number);
        klrtest::PutBytes(spec.resources, klrtest::Record(5, rec.Payload()));
    }
    const std::string path = klrtest::TempFilePath("layout-codes-extra.klr");
    klrtest::WriteFile(path, klrtest::BuildReport(spec));
    CKlRepObj20 rep;
    rep.Load(path);
    const int x = m.runs[3].start;
    EXPECT_EQ(rep.LayoutCodeAt(x), m.CodeAt(x));
    EXPECT_EQ(m.CodeAt(x), 3);

    const int kNoLevels[6] = {};
    rep.ApplyFilter(0, 0, 0, 0, 0, 0, 0, kNoLevels, 0, -1); // restores the stored layout
    ASSERT_EQ(rep.m_pPages->GetPage(3), nullptr);
    Model counted = m;
    counted.pages.pop_back();
    EXPECT_EQ(rep.LayoutCodeAt(x), counted.CodeAt(x));
    EXPECT_EQ(counted.CodeAt(x), m.Walk(m.runs[0].start, m.runs[2].start, 0));
}

} // namespace
