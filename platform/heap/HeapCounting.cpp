// The game program's heap: its operator new and delete, and malloc's policy for large blocks. With GAME_MEMORY set
// (the memory trace), every allocation carries a small header with its size and whether the game or the driver
// made it, so the trace can tell the game's own heap from the rest; otherwise they are plain malloc and free.
// Sanitizer builds keep the sanitizer's own.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "MemoryCounts.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GAME_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GAME_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifndef GAME_SANITIZER_ALLOCATOR

namespace {

// Blocks from this size up (decoded pictures, the driver's textures and targets) come straight from the system and
// go straight back when freed. Left to itself, malloc raises the threshold to the largest block freed so far, and
// from then on a freed picture stays resident in the heap.
constexpr int kMappedBlockBytes = 128 * 1024;

struct LargeBlocksMapped {
    LargeBlocksMapped() { mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes); }
} g_largeBlocksMapped;

struct alignas(16) Header {
    size_t size;
    size_t game;  // 1: counted in the game's heap
};

// Decided at the first allocation, before any other thread runs, and kept for the whole run: a block must be
// freed the way it was made.
enum class Mode { Unknown, Plain, Counted };
Mode g_mode = Mode::Unknown;

Mode CurrentMode()
{
    if (g_mode == Mode::Unknown) {
        const char* memory = std::getenv("GAME_MEMORY");
        g_mode = memory && *memory ? Mode::Counted : Mode::Plain;
        if (g_mode == Mode::Counted) memory_counts::MarkGameHeapCounted();
    }
    return g_mode;
}

void* Allocate(size_t size) noexcept
{
    if (size == 0) size = 1;
    if (CurrentMode() == Mode::Plain) return std::malloc(size);
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) return nullptr;
    header->size = size;
    header->game = !memory_counts::InDriverCall();
    if (header->game) memory_counts::NoteGameHeap(static_cast<int64_t>(size));
    return header + 1;
}

void Release(void* block) noexcept
{
    if (!block) return;
    if (g_mode != Mode::Counted) {
        std::free(block);
        return;
    }
    Header* header = static_cast<Header*>(block) - 1;
    if (header->game) memory_counts::NoteGameHeap(-static_cast<int64_t>(header->size));
    std::free(header);
}

void* AllocateOrThrow(size_t size)
{
    void* block = Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

#endif
