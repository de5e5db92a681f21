// A page the walk cannot add (no memory for it) ends the walk on the page
// it was filling instead of leaving it filling a page that is not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "FilterFixture.h"
#include "KlRepObj.h"
#include "MessageRecorder.h"

namespace {
bool g_failPageCopies = false;
} // namespace

// Allocations of page objects fail while g_failPageCopies is set.
void* operator new(std::size_t size)
{
    if (g_failPageCopies && size == sizeof(CPageInfoObj))
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
// The forms that return null instead of throwing take from the same heap,
// so that every delete above frees what its new took.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

TEST(RepaginationAllocation, FailedPageAddEndsTheWalkOnTheCurrentPage)
{
    klrtest::FilterFixture fx;
    fx.AddPage();
    for (int k = 0; k < 30; ++k)
        fx.Add(klrtest::TextAt(-1000 - 1000 * k, 800, 0x02));
    const std::string path = fx.Write("nomem.KLR");
    CKlRepObj r;
    r.Load(path);
    ASSERT_TRUE(r.HasBodyWindow());
    const int levels[6] = {};
    klrtest::MessageRecorder messages;
    g_failPageCopies = true;
    r.ApplyFilter(1, 0, 0, 0, levels, -1);
    g_failPageCopies = false;

    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Allocation error of page map");
    EXPECT_EQ(r.m_pDoc->m_nWorkPageCount, 1);
    EXPECT_EQ(r.m_pPages->m_nMaxPage, 1);
    const CPageInfoObj* p1 = r.m_pPages->GetPage(1);
    EXPECT_LE(p1->m_nWorkStart, p1->m_nWorkEnd);

    // With memory again the walk adds its pages.
    r.ApplyFilter(1, 0, 0, 0, levels, -1);
    EXPECT_GT(r.m_pDoc->m_nWorkPageCount, 1);
}

} // namespace
