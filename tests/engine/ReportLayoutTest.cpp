/*
 * Checks that byte views and record cursors stay inside the length they were given: a read that
 * does not fit gives 0, strings are cut, and a payload is clipped to what is left. The last test
 * covers the rules for reading section offsets.
 */
#include "ReportLayout.h"

#include <gtest/gtest.h>
#include <vector>

using namespace klr;

TEST(ByteSpan, ReadsLittleEndianAndNothingOutside)
{
    const std::vector<BYTE> b = {0x34, 0x12, 0xFF, 0xFF, 0x78, 0x56};
    ByteSpan s(b.data(), 4);
    EXPECT_EQ(s.U16(0), 0x1234);
    EXPECT_EQ(s.I16(2), -1);
    EXPECT_EQ(s.U32(0), 0xFFFF1234u);
    // Reads that would reach past the view give 0 even though memory follows.
    EXPECT_EQ(s.U16(3), 0);
    // Four bytes from offset 1 would need byte 4, one past the view of 4.
    EXPECT_EQ(s.U32(1), 0u);
    EXPECT_EQ(s.U8(-1), 0);
    EXPECT_FALSE(s.Has(2, 3));
    // An empty range at the very end still counts as inside.
    EXPECT_TRUE(s.Has(4, 0));
}

TEST(ByteSpan, StringsAreCutAtZeroAndAtTheEnd)
{
    const std::vector<BYTE> b = {'a', 'b', 0, 'c', 'd', 'e'};
    ByteSpan s(b.data(), 6);
    EXPECT_EQ(s.String(0, 6), "ab");
    EXPECT_EQ(s.String(3, 10), "cde");
    EXPECT_EQ(s.String(3, 0), "");
    EXPECT_EQ(s.String(3, -5), "");
    EXPECT_EQ(s.String(6, 1), "");
}

TEST(RecordCursor, HeadsAndPayloadsStayInsideTheRange)
{
    // type 3, length 2, payload; then a head whose payload overruns.
    const std::vector<BYTE> b = {3, 2, 0, 'x', 'y', 9, 50, 0, 'z'};
    RecordCursor c(b.data(), static_cast<int>(b.size()));
    RecordHead h;
    ASSERT_TRUE(c.PeekHead(h));
    EXPECT_EQ(h.type, 3);
    EXPECT_EQ(h.length, 2);
    EXPECT_TRUE(c.RecordFits(h));
    EXPECT_EQ(c.Payload(h).Size(), 2);
    c.Advance(kRecordHeadSize + h.length);
    ASSERT_TRUE(c.PeekHead(h));
    EXPECT_EQ(h.length, 50);
    EXPECT_FALSE(c.RecordFits(h));
    // The second head sits at offset 5, so its payload starts at 8 and only one of the claimed 50
    // bytes is left.
    EXPECT_EQ(c.Payload(h).Size(), 1);
    c.Advance(1000);
    EXPECT_TRUE(c.AtEnd());
    EXPECT_FALSE(c.PeekHead(h));
}

TEST(ReportLayout, ResourcesEndAtFirstNonZeroOffset)
{
    EXPECT_EQ(ResourcesEnd(500, 600, 700, 800), 500);
    EXPECT_EQ(ResourcesEnd(0, 0, 700, 800), 700);
    EXPECT_EQ(ResourcesEnd(0, 0, 0, 800), 800);
    EXPECT_FALSE(SectionPresent(100, 100));
    EXPECT_TRUE(SectionPresent(100, 101));
}
