/*
 * Checks the small-block allocator and the counted heap beneath it: how a request is rounded to a
 * size class, what is refused, and that freed blocks are reused. PhysByteCount is process-wide, so
 * each test that reads it compares with a value taken at its own start.
 */
#include "b2BlockAllocator.h"
#include "b2PhysAlloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A size on a class boundary stays in that class (16) and one more moves up (17 gives 32). Zero,
// negative and above 4096 have no class and yield 0.
TEST(BlockAllocatorTest, RequestsMapToTheSmallestClassThatHoldsThem)
{
    struct Case { int32 request; int32 classSize; };
    const Case cases[] = {
        {1, 16}, {16, 16}, {17, 32}, {96, 96}, {641, 1024}, {1025, 2048}, {3100, 4096}, {4096, 4096},
        {0, 0}, {4097, 0}, {-5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockAllocator::ClassSize(c.request), c.classSize) << c.request;
}

TEST(BlockAllocatorTest, RefusesOversizeAndEmptyRequests)
{
    BlockAllocator allocator;
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    EXPECT_EQ(allocator.Allocate(4097), nullptr);
    EXPECT_EQ(allocator.Allocate(-1), nullptr);
    allocator.Free(nullptr, 16);
}

TEST(BlockAllocatorTest, FreedBlocksAreReusedAndChunksGoBackAtDestruction)
{
    const int32 before = PhysByteCount();
    {
        BlockAllocator allocator;
        void* a = allocator.Allocate(100);
        void* b = allocator.Allocate(100);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
        // Free is given the size that was requested, and the block just freed is the next one
        // handed out for it.
        allocator.Free(a, 100);
        EXPECT_EQ(allocator.Allocate(100), a);

        // Both large classes take one block per chunk; blocks never overlap.
        std::vector<void*> large;
        for (int32 i = 0; i < 300; ++i) {
            void* p = allocator.Allocate(i % 2 ? 3100 : 4096);
            ASSERT_NE(p, nullptr);
            std::memset(p, 0xAB, 3100);
            large.push_back(p);
        }
        EXPECT_GT(PhysByteCount(), before + 300 * 3100);
        // Blocks never returned still go with the allocator.
    }
    EXPECT_EQ(PhysByteCount(), before);
}

TEST(BlockAllocatorTest, CountedHeapReturnsToItsFormerValue)
{
    const int32 before = PhysByteCount();
    void* p = PhysAlloc(1000);
    ASSERT_NE(p, nullptr);
    // A lower bound, as the heap may count more than the bytes asked for.
    EXPECT_GE(PhysByteCount(), before + 1000);
    PhysFree(p);
    PhysFree(nullptr);
    EXPECT_EQ(PhysByteCount(), before);
}

}  // namespace
