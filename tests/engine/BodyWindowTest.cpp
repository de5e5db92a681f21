// The body window: its size, its moves over the body in 32-byte steps, and
// what walkers see when a move fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "KlRepObj.h"
#include "ReportWriter.h"
#include "TempFile.h"

using klrtest::Bytes;

namespace {

// The term i * 7 alone would repeat every 256 bytes, and a window off by 256 would pass unnoticed.
// Adding i / 251 breaks that period: byte 0 is 0, while byte 256 is 1792 + 1 = 1793, which leaves
// 1.
Bytes Pattern(int n)
{
    Bytes b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<BYTE>((i * 7 + i / 251) & 0xFF);
    return b;
}

// A written report and what the tests compare it with: the body as it was given to the writer, and
// the offsets that BuildReport fills in, needed to cut the file at a known body byte.
struct Built {
    std::string path;
    Bytes body;
    klrtest::ReportOffsets offsets;
};

Built WriteBody(const std::string& name, int bodySize)
{
    Built b;
    b.path = klrtest::TempFilePath(name);
    klrtest::ReportSpec spec;
    spec.body = Pattern(bodySize);
    b.body = spec.body;
    klrtest::WriteFile(b.path, klrtest::BuildReport(spec, &b.offsets));
    return b;
}

// The window's bytes that lie in the body equal the body's.
void ExpectWindowMatches(const CKlRepObj& rep, const Bytes& body)
{
    const int base = rep.BodyWindow().Base();
    // The window can reach past the body, so only the shorter of the two lengths is compared. A
    // base at or past the body's end gives n <= 0 and fails the next check instead of passing with
    // nothing compared.
    const int n = std::min(rep.BodyWindow().WindowSize(), static_cast<int>(body.size()) - base);
    ASSERT_GT(n, 0);
    EXPECT_EQ(Bytes(rep.BodyWindow().Data(), rep.BodyWindow().Data() + n),
              Bytes(body.begin() + base, body.begin() + base + n));
}

// A report written and loaded whose window counts the moves it reports
// as failed; the file goes at the end.
struct WatchedReport {
    WatchedReport(const std::string& name, int bodySize) : b(WriteBody(name, bodySize))
    {
        rep.SetBodyReadFailureHandler([this] { ++failures; });
        rep.Load(b.path);
    }
    ~WatchedReport() { std::remove(b.path.c_str()); }
    WatchedReport(const WatchedReport&) = delete;
    WatchedReport& operator=(const WatchedReport&) = delete;

    const Built b;
    CKlRepObj rep;
    int failures = 0;
};

// Changes to the report file after the load.
void CutToHalf(const Built& b)
{
    Bytes file = klrtest::ReadFile(b.path);
    file.resize(file.size() / 2);
    klrtest::WriteFile(b.path, file);
}
// Another file of the report's length (its bytes, or all fill) put in its
// place.
void ReplaceWithAnother(const Built& b, std::optional<BYTE> fill = std::nullopt)
{
    const std::string other = b.path + ".new";
    const Bytes bytes = klrtest::ReadFile(b.path);
    klrtest::WriteFile(other, fill ? Bytes(bytes.size(), *fill) : bytes);
    ASSERT_EQ(std::rename(other.c_str(), b.path.c_str()), 0);
}
void Remove(const Built& b)
{
    ASSERT_EQ(std::remove(b.path.c_str()), 0);
}

} // namespace

TEST(BodyWindow, SmallBodyGetsARoundedWindow)
{
    const Built b = WriteBody("body100.KLR", 100);
    CKlRepObj rep;
    rep.Load(b.path);
    ASSERT_TRUE(rep.HasBodyWindow());
    EXPECT_EQ(rep.BodyWindow().BodyLength(), 100);
    // 100 is rounded up to the next multiple of 32, 4 x 32 = 128.
    EXPECT_EQ(rep.BodyWindow().WindowSize(), 128);
    EXPECT_EQ(rep.BodyWindow().Base(), 0);
    ExpectWindowMatches(rep, b.body);
    // The window holds the trailer's bytes after the body, then zeros past
    // the end of the file.
    for (int i = 124; i < 128; ++i)
        EXPECT_EQ(rep.BodyWindow().Data()[i], 0) << i;
    // The limit is the body's length and not the window's: byte 100 lies inside the 128-byte
    // window but is no longer body.
    EXPECT_TRUE(rep.WindowHolds(0, 100));
    EXPECT_FALSE(rep.WindowHolds(0, 101));
    // Any offset keeps the window at 0 and returns the offset itself.
    bool moved = false;
    EXPECT_EQ(rep.LoadBodyWindowAt(70, &moved), 70);
    // The flag means that the window now serves the offset, not that its base changed; the base is
    // still 0 here.
    EXPECT_TRUE(moved);
    EXPECT_EQ(rep.BodyWindow().Base(), 0);
    ExpectWindowMatches(rep, b.body);
}

TEST(BodyWindow, BodyOfExactlyTheWindowSize)
{
    // 65504 is 2047 x 32, the largest window these tests see. A body of just this length fits
    // whole, so even its last byte, 65503, is reached from base 0.
    const Built b = WriteBody("body65504.KLR", 65504);
    CKlRepObj rep;
    rep.Load(b.path);
    EXPECT_EQ(rep.BodyWindow().WindowSize(), 65504);
    ExpectWindowMatches(rep, b.body);
    EXPECT_EQ(rep.LoadBodyWindowAt(65503), 65503);
    EXPECT_EQ(rep.BodyWindow().Base(), 0);
}

// One move and its result. The base is the offset rounded down to a multiple of 32, but no higher
// than the last base; the position is the offset less the base. Offset 1000 gives base 992 and
// position 8.
struct MoveCase {
    int bodySize;
    int offset;
    int base;
    int position;
};

class BodyWindowMoves : public testing::TestWithParam<MoveCase> { };

TEST_P(BodyWindowMoves, BaseAndPosition)
{
    const MoveCase& c = GetParam();
    const Built b = WriteBody("moves" + std::to_string(c.bodySize) + ".KLR", c.bodySize);
    CKlRepObj rep;
    rep.Load(b.path);
    // The cases need a body longer than the window; with a shorter one the base would stay at 0.
    ASSERT_EQ(rep.BodyWindow().WindowSize(), 65504);
    bool moved = false;
    EXPECT_EQ(rep.LoadBodyWindowAt(c.offset, &moved), c.position);
    EXPECT_TRUE(moved);
    EXPECT_EQ(rep.BodyWindow().Base(), c.base);
    EXPECT_EQ(rep.BodyWindow().Base() % 32, 0);
    ExpectWindowMatches(rep, b.body);
    // An offset past the body still yields a position, but one outside the window: 250000 - 134496
    // = 115504, beyond 65504. Data may be indexed only after this check.
    if (c.offset < c.bodySize) {
        EXPECT_TRUE(rep.WindowHolds(c.offset, 1));
        EXPECT_EQ(rep.BodyWindow().Data()[c.position], b.body[static_cast<std::size_t>(c.offset)]);
    }
}

// 200000 - 65504 = 134496 = 4203 x 32: every byte was reachable, and the
// clamped base is 134496 as before. 200020 leaves 20 bytes past the old
// last window; the last base is now 134528, whose window reaches the end.
INSTANTIATE_TEST_SUITE_P(Cases, BodyWindowMoves,
                         testing::Values(MoveCase {200000, 0, 0, 0}, MoveCase {200000, 31, 0, 31},
                                         MoveCase {200000, 1000, 992, 8}, MoveCase {200000, 134496, 134496, 0},
                                         MoveCase {200000, 134500, 134496, 4}, MoveCase {200000, 150000, 134496, 15504},
                                         MoveCase {200000, 199999, 134496, 65503},
                                         MoveCase {200000, 250000, 134496, 115504}, MoveCase {200020, 1000, 992, 8},
                                         MoveCase {200020, 134516, 134496, 20}, MoveCase {200020, 134527, 134496, 31},
                                         MoveCase {200020, 134528, 134528, 0}, MoveCase {200020, 200019, 134528, 65491},
                                         MoveCase {200020, 300000, 134528, 165472}));

TEST(BodyWindow, EveryByteOfALongBodyIsReachable)
{
    // The body is 113 bytes longer than the window, and 113 is no multiple of 32. The last base
    // therefore has to round up to 128; rounding down to 96 would leave the final 17 bytes out of
    // reach.
    const int size = 65504 + 3 * 32 + 17;
    const Built b = WriteBody("reach.KLR", size);
    CKlRepObj rep;
    rep.Load(b.path);
    for (int x : {size - 17, size - 1, size - 40}) {
        const int pos = rep.LoadBodyWindowAt(x);
        // Asks for the whole stretch from x to the end of the body, not just for the byte at x.
        ASSERT_TRUE(rep.WindowHolds(x, size - x)) << x;
        EXPECT_EQ(rep.BodyWindow().Data()[pos], b.body[static_cast<std::size_t>(x)]);
    }
    // The window that reaches past the body holds trailer bytes and then
    // zeros, never the bytes of an earlier window.
    rep.LoadBodyWindowAt(0);
    rep.LoadBodyWindowAt(size - 1);
    const int past = size - rep.BodyWindow().Base() + 24;
    for (int i = past; i < rep.BodyWindow().WindowSize(); ++i)
        EXPECT_EQ(rep.BodyWindow().Data()[i], 0) << i;
}

TEST(BodyWindow, RemovedFileLeavesTheWindowAndTellsTheWalker)
{
    const Built b = WriteBody("removed.KLR", 100000);
    CKlRepObj rep;
    rep.Load(b.path);
    rep.LoadBodyWindowAt(5000);
    ASSERT_EQ(rep.BodyWindow().Base(), 4992);
    // A full copy of the window, so that the comparison after the failed move also catches a
    // partly overwritten buffer.
    const Bytes before(rep.BodyWindow().Data(), rep.BodyWindow().Data() + rep.BodyWindow().WindowSize());
    // Moving the window reads the file again, so deleting it after the load makes the next move
    // fail.
    ASSERT_EQ(std::remove(b.path.c_str()), 0);
    // Starts as true, so that the false expected below must have been written by the call.
    bool moved = true;
    // 0 is also a valid position, so the return value alone cannot tell a failure; a walker has to
    // look at the flag or ask WindowHolds.
    EXPECT_EQ(rep.LoadBodyWindowAt(90000, &moved), 0);
    EXPECT_FALSE(moved);
    EXPECT_EQ(rep.BodyWindow().Base(), 4992);
    EXPECT_EQ(Bytes(rep.BodyWindow().Data(), rep.BodyWindow().Data() + rep.BodyWindow().WindowSize()), before);
    // The walker sees that offset 90000 is not in the window; what the
    // window does hold is still good.
    EXPECT_FALSE(rep.WindowHolds(90000, 1));
    EXPECT_TRUE(rep.WindowHolds(5000, 10));
    EXPECT_EQ(rep.LoadBodyWindowAt(4992), 0);
}

TEST(BodyWindow, NegativeOffsetDoesNotMove)
{
    const Built b = WriteBody("negative.KLR", 70000);
    CKlRepObj rep;
    rep.Load(b.path);
    // 3200 is 100 x 32, so it becomes the base itself. Starting away from 0 matters: if -40 were
    // clamped to 0 and loaded, the base would change and the test would fail.
    rep.LoadBodyWindowAt(3200);
    bool moved = true;
    EXPECT_EQ(rep.LoadBodyWindowAt(-40, &moved), 0);
    EXPECT_FALSE(moved);
    EXPECT_EQ(rep.BodyWindow().Base(), 3200);
}

TEST(BodyWindow, AChangedFileLeavesTheWindowAndIsReported)
{
    // A file cut, emptied, rewritten or replaced after the load holds other
    // bytes than the report's: the window does not move onto them, keeps
    // what it holds and tells its handler at every move it cannot make.
    struct Case {
        const char* name;
        std::function<void(const Built&)> change;
    } cases[] = {
        {"cut to half", CutToHalf},
        {"emptied", [](const Built& b) { klrtest::WriteFile(b.path, Bytes {}); }},
        {"rewritten in place, same length",
         [](const Built& b) {
             Bytes file = klrtest::ReadFile(b.path);
             file[file.size() / 2] ^= 1;
             klrtest::WriteFile(b.path, file);
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}}; // another time, whatever the clock
             ASSERT_EQ(::utimensat(AT_FDCWD, b.path.c_str(), times, 0), 0);
         }},
        {"replaced by another file", [](const Built& b) { ReplaceWithAnother(b); }},
        {"removed", Remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedReport w("changed.KLR", 140000);
        const Built& b = w.b;
        CKlRepObj& rep = w.rep;
        const int& failures = w.failures;
        rep.LoadBodyWindowAt(5000);
        ASSERT_EQ(rep.BodyWindow().Base(), 4992);
        EXPECT_EQ(failures, 0);
        const Bytes before(rep.BodyWindow().Data(), rep.BodyWindow().Data() + rep.BodyWindow().WindowSize());
        c.change(b);
        bool moved = true;
        EXPECT_EQ(rep.LoadBodyWindowAt(70000, &moved), 0);
        EXPECT_FALSE(moved);
        EXPECT_EQ(rep.LoadBodyWindowAt(100, &moved), 0);
        EXPECT_FALSE(moved);
        EXPECT_EQ(failures, 2);
        EXPECT_EQ(rep.BodyWindow().Base(), 4992);
        EXPECT_EQ(Bytes(rep.BodyWindow().Data(), rep.BodyWindow().Data() + rep.BodyWindow().WindowSize()), before);
        EXPECT_TRUE(rep.WindowHolds(5000, 10));
    }
}

TEST(BodyWindow, AReadingReadsOneFileFromItsFirstMoveOn)
{
    // A walk over the body reads through the file it opened: a file cut or
    // rewritten in place is reported at the next move; one removed or put
    // in its place leaves the walk reading the report it began with, and
    // the first move after the walk reports it.
    struct Case {
        const char* name;
        std::function<void(const Built&)> change;
        bool seenByTheWalk;
    } cases[] = {
        {"cut to half", CutToHalf, true},
        {"replaced by another file", [](const Built& b) { ReplaceWithAnother(b, 0x5A); }, false},
        {"removed", Remove, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedReport w("reading.KLR", 200000);
        const Built& b = w.b;
        CKlRepObj& rep = w.rep;
        const int& failures = w.failures;
        bool moved = false;
        {
            const klr::ReportBodyWindow::Reading reading(rep.BodyWindow());
            rep.LoadBodyWindowAt(70000, &moved);
            ASSERT_TRUE(moved);
            c.change(b);
            const int pos = rep.LoadBodyWindowAt(140000, &moved);
            EXPECT_EQ(moved, !c.seenByTheWalk);
            EXPECT_EQ(failures, c.seenByTheWalk ? 1 : 0);
            if (moved) {
                EXPECT_EQ(rep.BodyWindow().Base(), rep.BodyWindow().BaseFor(140000));
                ExpectWindowMatches(rep, b.body);
                EXPECT_EQ(rep.BodyWindow().Data()[pos], b.body[140000]);
            }
        }
        const int before = failures;
        EXPECT_EQ(rep.LoadBodyWindowAt(100, &moved), 0);
        EXPECT_FALSE(moved);
        EXPECT_EQ(failures, before + 1);
    }
}

TEST(BodyWindow, AFileThatOnlyWasReadAgainMovesAsBefore)
{
    WatchedReport w("unchanged.KLR", 140000);
    klrtest::ReadFile(w.b.path);
    bool moved = false;
    const int pos = w.rep.LoadBodyWindowAt(70000, &moved);
    ASSERT_TRUE(moved);
    EXPECT_EQ(w.rep.BodyWindow().Data()[pos], w.b.body[70000]);
    EXPECT_EQ(w.failures, 0);
}

TEST(BodyWindow, NoWindowWithoutABody)
{
    struct Case {
        const char* name;
        std::function<void(klrtest::ReportSpec&)> change;
    };
    // Each entry alters a fresh ReportSpec before the file is built. The two header cases keep a
    // real body of 500 bytes and shift only the recorded start, so a refusal comes from that start
    // and not from an empty body.
    const Case cases[] = {
        {"emptyBody", [](klrtest::ReportSpec&) {}},
        {"firstByteZero",
         [](klrtest::ReportSpec& s) {
             s.marker = 0;
             s.body = Pattern(500);
         }},
        {"bodyStartPastTheEnd",
         [](klrtest::ReportSpec& s) {
             s.body = Pattern(500);
             s.adjustHeader = [](klrtest::HeaderFields& h) { h.bodyStart += 10000; };
         }},
        {"negativeBodyStart",
         [](klrtest::ReportSpec& s) {
             s.body = Pattern(500);
             s.adjustHeader = [](klrtest::HeaderFields& h) { h.bodyStart = -1000; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        klrtest::ReportSpec spec;
        c.change(spec);
        const std::string path = klrtest::TempFilePath(std::string(c.name) + ".KLR");
        klrtest::WriteFile(path, klrtest::BuildReport(spec));
        CKlRepObj rep;
        rep.Load(path);
        EXPECT_FALSE(rep.HasBodyWindow());
        // Without a window both calls must still be allowed, and answer 0 and false.
        EXPECT_EQ(rep.LoadBodyWindowAt(0), 0);
        EXPECT_FALSE(rep.WindowHolds(0, 1));
    }
}

TEST(BodyWindow, ShortFilesHaveAZeroKey)
{
    for (int size : {1, 3, 24}) {
        SCOPED_TRACE(size);
        const std::string path = klrtest::TempFilePath("short" + std::to_string(size) + ".KLR");
        // The fill is nonzero, so a file byte that found its way into the key would show. The
        // first byte is nonzero as well, because a zero there is a case of its own in the test
        // above.
        Bytes file(static_cast<std::size_t>(size), 0x11);
        file[0] = 1;
        klrtest::WriteFile(path, file);
        CKlRepObj rep;
        rep.Load(path);
        for (BYTE k : rep.m_fileKey)
            EXPECT_EQ(k, 0);
        EXPECT_FALSE(rep.HasBodyWindow());
    }
}
