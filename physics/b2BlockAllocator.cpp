/*
 * Serves small requests from 4096-byte chunks, each cut into equal blocks of one size class. A
 * shared lookup table turns the request size into a class, and each class has its own free list,
 * which Allocate pops and Free pushes. When a list is empty, a new chunk comes from the heap and
 * is recorded so that Clear and the destructor can release it.
 */
#include "b2BlockAllocator.h"

#include "b2PhysAlloc.h"

#include <array>
#include <cstring>

struct BlockChunk
{
    int32 blockSize;
    BlockNode* blocks;
};

// Overlays the first bytes of a free block, so the list needs no memory of its own; the link
// overwrites what the block held.
struct BlockNode
{
    BlockNode* next;
};

namespace {

constexpr int32 kBlockSizes[b2_blockSizeClasses] = {
    16, 32, 64, 96, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640, 1024, 2048, 3072, 4096,
};

// Request size -> index of the smallest class that holds it; built once for every allocator.
const std::array<uint8, b2_maxBlockSize + 1>& SizeLookup()
{
    static const std::array<uint8, b2_maxBlockSize + 1> table = [] {
        std::array<uint8, b2_maxBlockSize + 1> t{};
        int32 j = 0;
        for (int32 i = 1; i <= b2_maxBlockSize; ++i) {
            // One step is enough because i grows by one and the classes ascend: 16 stays in class
            // 0, 17 moves to class 1. The last class must equal b2_maxBlockSize, or j would run
            // past the table.
            if (i > kBlockSizes[j])
                ++j;
            t[static_cast<size_t>(i)] = static_cast<uint8>(j);
        }
        return t;
    }();
    return table;
}

}  // namespace

BlockAllocator::BlockAllocator()
    : m_chunks(nullptr), m_chunkCount(0), m_chunkSpace(0)
{
    SizeLookup();
    std::memset(m_freeLists, 0, sizeof(m_freeLists));
}

BlockAllocator::~BlockAllocator()
{
    for (int32 i = 0; i < m_chunkCount; ++i)
        PhysFree(m_chunks[i].blocks);
    PhysFree(m_chunks);
}

int32 BlockAllocator::ClassSize(int32 size)
{
    if (size <= 0 || size > b2_maxBlockSize)
        return 0;
    return kBlockSizes[SizeLookup()[static_cast<size_t>(size)]];
}

void* BlockAllocator::Allocate(int32 size)
{
    if (size <= 0 || size > b2_maxBlockSize)
        return nullptr;
    const int32 index = SizeLookup()[static_cast<size_t>(size)];
    if (BlockNode* block = m_freeLists[index]) {
        m_freeLists[index] = block->next;
        return block;
    }

    if (m_chunkCount == m_chunkSpace) {
        const int32 space = m_chunkSpace + b2_chunkArrayIncrement;
        auto* chunks = static_cast<BlockChunk*>(PhysAlloc(space * static_cast<int32>(sizeof(BlockChunk))));
        // The old array is still in place here, so a failed growth loses nothing.
        if (chunks == nullptr)
            return nullptr;
        if (m_chunkCount > 0)
            std::memcpy(chunks, m_chunks, static_cast<size_t>(m_chunkCount) * sizeof(BlockChunk));
        std::memset(chunks + m_chunkCount, 0, static_cast<size_t>(space - m_chunkCount) * sizeof(BlockChunk));
        PhysFree(m_chunks);
        m_chunks = chunks;
        m_chunkSpace = space;
    }

    auto* memory = static_cast<char*>(PhysAlloc(b2_blockChunkSize));
    if (memory == nullptr)
        return nullptr;
    const int32 blockSize = kBlockSizes[index];
    // A remainder stays unused: 96-byte blocks fit 42 times and leave 64 bytes.
    const int32 blockCount = b2_blockChunkSize / blockSize;
    BlockChunk* chunk = m_chunks + m_chunkCount;
    chunk->blockSize = blockSize;
    chunk->blocks = reinterpret_cast<BlockNode*>(memory);
    for (int32 i = 0; i < blockCount; ++i) {
        auto* node = reinterpret_cast<BlockNode*>(memory + blockSize * i);
        node->next = i + 1 < blockCount ? reinterpret_cast<BlockNode*>(memory + blockSize * (i + 1)) : nullptr;
    }
    ++m_chunkCount;
    m_freeLists[index] = chunk->blocks->next;
    return chunk->blocks;
}

// The size must fall in the same class as at allocation, since the block does not record it: 20
// and 30 both reach the 32-byte list.
void BlockAllocator::Free(void* p, int32 size)
{
    if (p == nullptr || size <= 0 || size > b2_maxBlockSize)
        return;
    const int32 index = SizeLookup()[static_cast<size_t>(size)];
    auto* node = static_cast<BlockNode*>(p);
    node->next = m_freeLists[index];
    m_freeLists[index] = node;
}

// Blocks handed out earlier become invalid, but the chunk array keeps its capacity.
void BlockAllocator::Clear()
{
    for (int32 i = 0; i < m_chunkCount; ++i)
        PhysFree(m_chunks[i].blocks);
    m_chunkCount = 0;
    std::memset(m_chunks, 0, static_cast<size_t>(m_chunkSpace) * sizeof(BlockChunk));
    std::memset(m_freeLists, 0, sizeof(m_freeLists));
}
