#pragma once

#include "b2Settings.h"

inline constexpr int32 b2_blockChunkSize = 4096;
inline constexpr int32 b2_maxBlockSize = 4096;
inline constexpr int32 b2_blockSizeClasses = 18;
inline constexpr int32 b2_chunkArrayIncrement = 128;

struct BlockChunk;
struct BlockNode;

// Small-object allocator for bodies, shapes, joints and contacts. Memory goes back to the heap only
// when the allocator is cleared or destroyed.
class BlockAllocator
{
public:
    BlockAllocator();
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    // Null for size 0, for sizes above the largest class and when the heap is exhausted.
    void* Allocate(int32 size);
    void Free(void* p, int32 size);
    void Clear();

    // Size class that serves a request; 0 for sizes that are refused.
    static int32 ClassSize(int32 size);

private:
    BlockChunk* m_chunks;
    int32 m_chunkCount;
    int32 m_chunkSpace;
    BlockNode* m_freeLists[b2_blockSizeClasses];
};
