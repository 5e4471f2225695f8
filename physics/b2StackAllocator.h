#pragma once

#include "b2Settings.h"

inline constexpr int32 b2_stackSize = 100 * 1024;
inline constexpr int32 b2_maxStackEntries = 32;

struct StackEntry
{
    char* data;
    int32 size;
    uint8 usedHeap;
};

// Per-step scratch memory, freed in reverse order of allocation. Requests that do not fit the data
// area come from the heap.
class StackAllocator
{
public:
    StackAllocator();
    ~StackAllocator();
    StackAllocator(const StackAllocator&) = delete;
    StackAllocator& operator=(const StackAllocator&) = delete;

    // Null when all entries are in use, for a negative size, or when the heap is exhausted.
    void* Allocate(int32 size);
    // Must be the most recent allocation; null does nothing.
    void Free(void* p);

    int32 GetMaxAllocation() const { return m_maxAllocation; }
    int32 GetIndex() const { return m_index; }
    int32 GetEntryCount() const { return m_entryCount; }

private:
    alignas(16) char m_data[b2_stackSize];
    int32 m_index;
    int32 m_allocation;
    int32 m_maxAllocation;
    StackEntry m_entries[b2_maxStackEntries];
    int32 m_entryCount;
};
