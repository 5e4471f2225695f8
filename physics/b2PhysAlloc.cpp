#include "b2PhysAlloc.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

int32 g_byteCount = 0;

// The stored total sits in the first word of a header padded to the strictest alignment, so the
// blocks handed out stay aligned for every engine object.
constexpr int32 kHeaderSize = static_cast<int32>(alignof(std::max_align_t));

}  // namespace

void* PhysAlloc(int32 size)
{
    if (size < 0 || size > INT32_MAX - kHeaderSize)
        return nullptr;
    const int32 total = size + kHeaderSize;
    auto* mem = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(total)));
    if (mem == nullptr)
        return nullptr;
    std::memcpy(mem, &total, sizeof(total));
    g_byteCount += total;
    return mem + kHeaderSize;
}

void PhysFree(void* mem)
{
    if (mem == nullptr)
        return;
    unsigned char* block = static_cast<unsigned char*>(mem) - kHeaderSize;
    int32 total = 0;
    std::memcpy(&total, block, sizeof(total));
    g_byteCount -= total;
    std::free(block);
}

int32 PhysByteCount()
{
    return g_byteCount;
}
