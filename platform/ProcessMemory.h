#pragma once
// The process's own memory figures, from the kernel and the C library's allocator, and the memory trace's line
// that puts them beside the owners' counts (MemoryCounts.h).
#include <cstdint>
#include <string>

struct ProcessMemory {
    int64_t residentKb = 0;   // resident in all
    int64_t anonymousKb = 0;  // of it, not backed by a file: heaps, stacks, the driver's own mappings
    int64_t fileKb = 0;       // of it, pages of mapped files: the code of the program and its libraries
    int64_t peakKb = 0;       // the highest resident size so far
    int64_t heapUsed = 0;     // bytes in use through malloc, every arena and mapped block
    int64_t heapHeld = 0;     // bytes malloc has taken from the system, its free blocks included
    int threads = 0;
};

ProcessMemory ReadProcessMemory();

// Hands the free memory of every malloc arena back to the system: what a released scene freed in the middle of
// the heap would otherwise stay resident.
void ReturnFreeHeapMemory();

// "rss=<kB>k anon=<kB>k file=<kB>k peak=<kB>k threads=<n> heap-used=<bytes> heap-held=<bytes> game-heap=<bytes>
// pictures=<bytes>/<objects> ..." with every owner of MemoryCounts.h in its order; game-heap is -1 when the
// program does not count it.
std::string MemoryTraceLine();
