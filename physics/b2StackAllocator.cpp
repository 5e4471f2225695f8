/*
 * Hands out scratch blocks in stack order. Each request records an entry with its pointer, size
 * and origin, and Free pops only the top entry, ignoring any other pointer, so callers must
 * release in reverse order. The index counts bytes of the data area, while the allocation total
 * includes heap blocks as well.
 */
#include "b2StackAllocator.h"

#include "b2PhysAlloc.h"

StackAllocator::StackAllocator()
    : m_index(0), m_allocation(0), m_maxAllocation(0), m_entryCount(0)
{
}

StackAllocator::~StackAllocator()
{
    // Entries left behind by a caller still return their heap blocks.
    while (m_entryCount > 0)
        Free(m_entries[m_entryCount - 1].data);
}

void* StackAllocator::Allocate(int32 size)
{
    if (m_entryCount >= b2_maxStackEntries || size < 0)
        return nullptr;
    StackEntry* entry = m_entries + m_entryCount;
    entry->size = size;
    if (size <= b2_stackSize - m_index) {
        entry->data = m_data + m_index;
        entry->usedHeap = 0;
        // Keep the next block aligned for any engine object.
        const int32 aligned = (size + 15) & ~15;
        // A request of 20 bytes takes 32; the rounded size is stored so that Free moves the index
        // back by the same amount.
        entry->size = aligned <= b2_stackSize - m_index ? aligned : size;
        m_index += entry->size;
    } else {
        entry->data = static_cast<char*>(PhysAlloc(size));
        // The entry is not counted yet, so a failed request leaves the allocator as it was.
        if (entry->data == nullptr)
            return nullptr;
        entry->usedHeap = 1;
    }
    m_allocation += entry->size;
    if (m_allocation > m_maxAllocation)
        m_maxAllocation = m_allocation;
    ++m_entryCount;
    return entry->data;
}

void StackAllocator::Free(void* p)
{
    if (p == nullptr || m_entryCount == 0)
        return;
    StackEntry* entry = m_entries + m_entryCount - 1;
    if (entry->data != p)
        return;
    if (entry->usedHeap)
        PhysFree(p);
    else
        m_index -= entry->size;
    m_allocation -= entry->size;
    --m_entryCount;
}
