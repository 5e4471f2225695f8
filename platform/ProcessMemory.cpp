/*
 * Collects memory figures from the kernel's status file and from glibc's allocator into one
 * snapshot, and formats a fresh snapshot together with the per-owner counts as a single trace
 * line.
 */
#include "ProcessMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

#include "MemoryCounts.h"

ProcessMemory ReadProcessMemory()
{
    ProcessMemory m;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        // Each line holds one field, so at most one pattern matches. A field that is absent, or a
        // file that does not open, leaves its figure at 0.
        while (std::fgets(line, sizeof(line), f)) {
            long long v = 0;
            if (std::sscanf(line, "VmRSS: %lld", &v) == 1) m.residentKb = v;
            else if (std::sscanf(line, "VmHWM: %lld", &v) == 1) m.peakKb = v;
            else if (std::sscanf(line, "RssAnon: %lld", &v) == 1) m.anonymousKb = v;
            else if (std::sscanf(line, "RssFile: %lld", &v) == 1) m.fileKb += v;
            else if (std::sscanf(line, "RssShmem: %lld", &v) == 1) m.fileKb += v;
            else if (std::sscanf(line, "Threads: %lld", &v) == 1) m.threads = static_cast<int>(v);
        }
        std::fclose(f);
    }
    const struct mallinfo2 info = mallinfo2();
    // Blocks malloc maps separately are counted only in hblkhd, so it goes into both sums:
    // uordblks 600, arena 1000 and hblkhd 500 give 1100 used and 1500 held.
    m.heapUsed = static_cast<int64_t>(info.uordblks + info.hblkhd);
    m.heapHeld = static_cast<int64_t>(info.arena + info.hblkhd);
    return m;
}

void ReturnFreeHeapMemory()
{
    malloc_trim(0);
}

std::string MemoryTraceLine()
{
    const ProcessMemory m = ReadProcessMemory();
    char buf[256];
    std::snprintf(buf, sizeof(buf), "rss=%lldk anon=%lldk file=%lldk peak=%lldk threads=%d heap-used=%lld heap-held=%lld game-heap=%lld",
                  static_cast<long long>(m.residentKb), static_cast<long long>(m.anonymousKb),
                  static_cast<long long>(m.fileKb), static_cast<long long>(m.peakKb), m.threads,
                  static_cast<long long>(m.heapUsed), static_cast<long long>(m.heapHeld),
                  static_cast<long long>(GameHeapBytes()));
    // The text is copied out here because buf is used again for each owner.
    std::string line = buf;
    for (int i = 0; i < static_cast<int>(MemoryOwner::Count); ++i) {
        const auto owner = static_cast<MemoryOwner>(i);
        const MemoryCount c = CountedMemory(owner);
        std::snprintf(buf, sizeof(buf), " %s=%lld/%lld", MemoryOwnerName(owner), static_cast<long long>(c.bytes),
                      static_cast<long long>(c.objects));
        line += buf;
    }
    return line;
}
