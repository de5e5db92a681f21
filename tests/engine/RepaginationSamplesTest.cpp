// Filters on the independent sample reports: the working layout stays
// ordered and clearing the filter gives the stored layout back.
#include <gtest/gtest.h>

#include <string>

#include "KlRepObj.h"
#include "KlRepObj20.h"

namespace {

// Compares neighbouring pages only, which is enough: if each top is below the one before, all are
// in order.
void ExpectOrdered(const CKlRepObj& r)
{
    const int count = r.m_pDoc->m_nWorkPageCount;
    ASSERT_GE(count, 1);
    for (int n = 1; n <= count; ++n) {
        const CPageInfoObj* page = r.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        EXPECT_LE(page->m_nWorkStart, page->m_nWorkEnd);
        if (n > 1) {
            EXPECT_LT(page->m_nWorkTop, r.m_pPages->GetPage(static_cast<WORD>(n - 1))->m_nWorkTop);
        }
    }
}

// The page count and total height are fixed numbers of the samples. Both tests use them, so a
// replaced sample must keep 8 pages and -124840 or these change too.
void ExpectStored(const CKlRepObj& r)
{
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 8);
    EXPECT_EQ(r.m_pDoc->m_nWorkTotalHeight, -124840);
    for (int n = 1; n <= 8; ++n) {
        const CPageInfoObj* page = r.m_pPages->GetPage(static_cast<WORD>(n));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_nWorkTop, page->m_nTop);
        EXPECT_EQ(page->m_nWorkStart, page->m_nStart);
        EXPECT_EQ(page->m_nWorkEnd, page->m_nEnd);
        EXPECT_EQ(page->m_nWorkHeight, page->m_nHeight);
    }
    // Pages that a filter added beyond the stored 8 must be gone again.
    EXPECT_EQ(r.m_pPages->GetPage(9), nullptr);
}

TEST(RepaginationSamples, Tech10FiltersAndRestore)
{
    CKlRepObj r;
    r.Load(std::string(KLR_SAMPLES_DIR) + "/t10_report.KLR");
    ASSERT_TRUE(r.HasBodyWindow());
    const int none[6] = {};
    const int oneLevel[6] = {1, 0, 0, 0, 0, 0};
    // The filters follow each other on one loaded report without clearing in between, so each has
    // to lay out the stored pages afresh and not build on the previous result.
    r.ApplyFilter(1, 0, 0, 0, none, -1);
    ExpectOrdered(r);
    r.ApplyFilter(0, 1, 1, 1, none, 0);
    ExpectOrdered(r);
    r.ApplyFilter(0, 0, 0, 0, oneLevel, -1);
    ExpectOrdered(r);
    r.ApplyFilter(0, 0, 0, 0, none, -1);
    ExpectStored(r);
}

TEST(RepaginationSamples, Tech20FiltersAndRestore)
{
    CKlRepObj20 r;
    r.Load(std::string(KLR_SAMPLES_DIR) + "/t20_report.KLR");
    ASSERT_TRUE(r.HasBodyWindow());
    const int none[6] = {};
    r.ApplyFilter(1, 0, 0, 0, 0, 0, 0, none, 0, -1);
    ExpectOrdered(r);
    // Combines operation type 12 with section 1 and the last state argument.
    r.ApplyFilter(0, 0, 0, 0, 0, 0, 1, none, 12, 1);
    ExpectOrdered(r);
    r.ApplyFilter(0, 0, 0, 1, 1, 1, 0, none, 0, -1);
    ExpectOrdered(r);
    r.ApplyFilter(0, 0, 0, 0, 0, 0, 0, none, 0, -1);
    ExpectStored(r);
    // ExpectStored leaves out the orientation, so it is compared here.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(r.m_pPages->GetPage(static_cast<WORD>(n))->m_nWorkOrientation,
                  r.m_pPages->GetPage(static_cast<WORD>(n))->m_nOrientation);
}

} // namespace
