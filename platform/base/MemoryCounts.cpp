/*
 * Keeps process-wide running totals of bytes and objects per owner, beside the game heap's total
 * and a per-thread depth of driver calls. The totals are relaxed atomics: no addition is lost
 * between threads, but bytes and objects are updated and read separately, so a reader may see one
 * changed before the other.
 */
#include "MemoryCounts.h"

#include <atomic>

namespace {

constexpr int kOwners = static_cast<int>(MemoryOwner::Count);
std::atomic<int64_t> g_bytes[kOwners];
std::atomic<int64_t> g_objects[kOwners];
std::atomic<int64_t> g_gameHeap{0};
std::atomic<bool> g_gameHeapCounted{false};
// One per thread, so a driver call on one thread leaves the allocations of the others counted as
// the game's.
thread_local int t_driverCalls = 0;

// Keeps the array index in range; Count itself is refused.
bool Valid(MemoryOwner owner)
{
    return static_cast<int>(owner) >= 0 && static_cast<int>(owner) < kOwners;
}

}  // namespace

void CountMemory(MemoryOwner owner, int64_t bytes, int64_t objects)
{
    if (!Valid(owner)) return;
    g_bytes[static_cast<int>(owner)].fetch_add(bytes, std::memory_order_relaxed);
    g_objects[static_cast<int>(owner)].fetch_add(objects, std::memory_order_relaxed);
}

MemoryCount CountedMemory(MemoryOwner owner)
{
    if (!Valid(owner)) return {};
    return {g_bytes[static_cast<int>(owner)].load(std::memory_order_relaxed),
            g_objects[static_cast<int>(owner)].load(std::memory_order_relaxed)};
}

const char* MemoryOwnerName(MemoryOwner owner)
{
    switch (owner) {
    case MemoryOwner::Pictures: return "pictures";
    case MemoryOwner::HitMasks: return "hit-masks";
    case MemoryOwner::Textures: return "textures";
    case MemoryOwner::Targets: return "targets";
    case MemoryOwner::Sounds: return "sounds";
    case MemoryOwner::Fonts: return "fonts";
    case MemoryOwner::Particles: return "particles";
    case MemoryOwner::Sprites: return "sprites";
    case MemoryOwner::Count: break;
    }
    return "";
}

int64_t GameHeapBytes()
{
    // The flag tells a heap that nobody counts (-1) from one that holds 0 bytes.
    return g_gameHeapCounted.load(std::memory_order_relaxed) ? g_gameHeap.load(std::memory_order_relaxed) : -1;
}

DriverCall::DriverCall()
{
    // A depth instead of a flag: when an inner DriverCall ends, the outer one still holds.
    ++t_driverCalls;
}

DriverCall::~DriverCall()
{
    --t_driverCalls;
}

namespace memory_counts {

bool InDriverCall()
{
    return t_driverCalls > 0;
}

void NoteGameHeap(int64_t bytes)
{
    g_gameHeap.fetch_add(bytes, std::memory_order_relaxed);
}

void MarkGameHeapCounted()
{
    g_gameHeapCounted.store(true, std::memory_order_relaxed);
}

}  // namespace memory_counts
