/*
 * Exercises the stack allocator at its limits: bytes that no longer fit, a full entry table and
 * frees out of order. Blocks are released newest first, and PhysByteCount shows when a request
 * went to the heap instead.
 */
#include "b2PhysAlloc.h"
#include "b2StackAllocator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StackAllocatorTest, RequestBeyondTheDataAreaComesFromTheHeap)
{
    auto stack = std::make_unique<StackAllocator>();
    // Read after the allocator itself exists, so that only the overflowing request can change the
    // count.
    const int32 heapBefore = PhysByteCount();
    void* a = stack->Allocate(100000);
    ASSERT_NE(a, nullptr);
    const int32 index = stack->GetIndex();
    void* b = stack->Allocate(5000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(stack->GetIndex(), index);
    EXPECT_GT(PhysByteCount(), heapBefore);
    // The peak includes heap requests, although the index does not move for them.
    EXPECT_EQ(stack->GetMaxAllocation(), index + 5000);
    stack->Free(b);
    stack->Free(a);
    EXPECT_EQ(stack->GetIndex(), 0);
    EXPECT_EQ(PhysByteCount(), heapBefore);
}

TEST(StackAllocatorTest, RefusesTheThirtyThirdEntry)
{
    auto stack = std::make_unique<StackAllocator>();
    void* entries[b2_maxStackEntries];
    for (void*& e : entries) {
        e = stack->Allocate(16);
        ASSERT_NE(e, nullptr);
    }
    // Small blocks fill the entry table first; unlike a lack of bytes, that yields null with no
    // heap fallback.
    EXPECT_EQ(stack->Allocate(16), nullptr);
    EXPECT_EQ(stack->GetEntryCount(), b2_maxStackEntries);
    stack->Free(nullptr);
    for (int32 i = b2_maxStackEntries - 1; i >= 0; --i)
        stack->Free(entries[i]);
    EXPECT_EQ(stack->GetEntryCount(), 0);
    EXPECT_EQ(stack->GetIndex(), 0);
}

TEST(StackAllocatorTest, FreeOfAnOlderEntryIsIgnored)
{
    auto stack = std::make_unique<StackAllocator>();
    void* a = stack->Allocate(64);
    void* b = stack->Allocate(64);
    stack->Free(a);
    EXPECT_EQ(stack->GetEntryCount(), 2);
    stack->Free(b);
    stack->Free(a);
    EXPECT_EQ(stack->GetEntryCount(), 0);
}

}  // namespace
