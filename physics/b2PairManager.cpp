/*
 * Keeps the overlapping proxy pairs in a fixed pool, found through a hash table of index chains.
 * Adding or removing through the buffered calls only marks a pair and queues it; Commit then
 * compares the marks with what was reported before and tells the callback the net change.
 * Initialize must supply the broad phase before Commit meets a new pair. The next field of a pool
 * entry serves either its hash chain or the free list, never both at once.
 */
#include "b2PairManager.h"

#include "b2BroadPhase.h"

#include <utility>

namespace {

void OrderIds(int32& id1, int32& id2)
{
    // The hash depends on order: ids 3 and 7 give the key 458755, but swapped they would give
    // 196615. Sorting lets callers name a pair either way round.
    if (id1 > id2)
        std::swap(id1, id2);
}

}  // namespace

PairManager::PairManager()
    : m_broadPhase(nullptr), m_callback(nullptr), m_freePair(0), m_pairCount(0), m_pairBufferCount(0)
{
    for (uint16& head : m_hashTable)
        head = b2_nullPair;
    for (int32 i = 0; i < b2_maxPairs; ++i) {
        m_pairs[i].proxyId1 = b2_nullProxy;
        m_pairs[i].proxyId2 = b2_nullProxy;
        m_pairs[i].userData = nullptr;
        m_pairs[i].status = 0;
        // Chains the whole pool into the free list, with the last entry holding the end mark.
        m_pairs[i].next = static_cast<uint16>(i + 1 < b2_maxPairs ? i + 1 : b2_nullPair);
    }
}

void PairManager::Initialize(BroadPhase* broadPhase, PairCallback* callback)
{
    m_broadPhase = broadPhase;
    m_callback = callback;
}

uint32 PairManager::Hash(uint32 proxyId1, uint32 proxyId2)
{
    // Packs one id into each half of the word, so both must fit in 16 bits to stay apart.
    uint32 key = (proxyId2 << 16) | proxyId1;
    key = ~key + (key << 15);
    key = key ^ (key >> 12);
    key = key + (key << 2);
    key = key ^ (key >> 4);
    key = key * 2057;
    key = key ^ (key >> 16);
    return key;
}

ProxyPair* PairManager::Find(int32 id1, int32 id2, uint32 hash)
{
    for (uint16 index = m_hashTable[hash]; index != b2_nullPair; index = m_pairs[index].next) {
        if (m_pairs[index].proxyId1 == id1 && m_pairs[index].proxyId2 == id2)
            return m_pairs + index;
    }
    return nullptr;
}

ProxyPair* PairManager::Find(int32 id1, int32 id2)
{
    OrderIds(id1, id2);
    // The mask keeps the low bits as a table index, which reaches every slot only if the capacity
    // is a power of two.
    const uint32 hash = Hash(static_cast<uint32>(id1), static_cast<uint32>(id2)) & b2_tableMask;
    return Find(id1, id2, hash);
}

ProxyPair* PairManager::AddPair(int32 id1, int32 id2)
{
    OrderIds(id1, id2);
    const uint32 hash = Hash(static_cast<uint32>(id1), static_cast<uint32>(id2)) & b2_tableMask;
    // Adding a known pair returns the existing entry with its status and user data untouched.
    if (ProxyPair* pair = Find(id1, id2, hash))
        return pair;
    if (m_freePair == b2_nullPair)
        return nullptr;

    const uint16 index = m_freePair;
    ProxyPair* pair = m_pairs + index;
    // The free list has to move on before next is reused for the hash chain below.
    m_freePair = pair->next;
    pair->proxyId1 = static_cast<uint16>(id1);
    pair->proxyId2 = static_cast<uint16>(id2);
    pair->status = 0;
    pair->userData = nullptr;
    pair->next = m_hashTable[hash];
    m_hashTable[hash] = index;
    ++m_pairCount;
    return pair;
}

void* PairManager::RemovePair(int32 id1, int32 id2)
{
    OrderIds(id1, id2);
    const uint32 hash = Hash(static_cast<uint32>(id1), static_cast<uint32>(id2)) & b2_tableMask;
    // Points at the slot that holds the index, table head or a predecessor's next, so unlinking is
    // the same write in both cases.
    uint16* link = m_hashTable + hash;
    while (*link != b2_nullPair) {
        const uint16 index = *link;
        ProxyPair* pair = m_pairs + index;
        if (pair->proxyId1 == id1 && pair->proxyId2 == id2) {
            *link = pair->next;
            void* userData = pair->userData;
            pair->proxyId1 = b2_nullProxy;
            pair->proxyId2 = b2_nullProxy;
            pair->userData = nullptr;
            pair->status = 0;
            pair->next = m_freePair;
            m_freePair = index;
            --m_pairCount;
            return userData;
        }
        link = &pair->next;
    }
    return nullptr;
}

void PairManager::ReportRemoved(ProxyPair* pair)
{
    // A pair that was never announced through PairAdded is not announced as removed either.
    if (pair->IsFinal() && m_callback != nullptr) {
        const BroadPhaseProxy* p1 = m_broadPhase->GetProxy(pair->proxyId1);
        const BroadPhaseProxy* p2 = m_broadPhase->GetProxy(pair->proxyId2);
        m_callback->PairRemoved(p1 ? p1->userData : nullptr, p2 ? p2->userData : nullptr, pair->userData);
    }
}

bool PairManager::Buffer(ProxyPair* pair)
{
    // The flag keeps a pair from being queued twice, however often it changes before the commit.
    if (pair->IsBuffered())
        return true;
    if (m_pairBufferCount >= b2_maxPairs)
        return false;
    pair->status |= ProxyPair::e_pairBuffered;
    m_pairBuffer[m_pairBufferCount].proxyId1 = pair->proxyId1;
    m_pairBuffer[m_pairBufferCount].proxyId2 = pair->proxyId2;
    ++m_pairBufferCount;
    return true;
}

void PairManager::AddBufferedPair(int32 id1, int32 id2)
{
    ProxyPair* pair = AddPair(id1, id2);
    if (pair == nullptr)
        return;
    if (!Buffer(pair)) {
        // No room to report it: a fresh pair is dropped, a reported one already stands.
        if (!pair->IsFinal())
            RemovePair(id1, id2);
        return;
    }
    // Cancels a removal still waiting in the buffer; a pair that left and came back before the
    // commit keeps its user data and causes no callback.
    pair->status &= ~ProxyPair::e_pairRemoved;
}

void PairManager::RemoveBufferedPair(int32 id1, int32 id2)
{
    ProxyPair* pair = Find(id1, id2);
    if (pair == nullptr)
        return;
    if (!Buffer(pair)) {
        // No room to defer the removal: report it now.
        ReportRemoved(pair);
        RemovePair(id1, id2);
        return;
    }
    // The pair stays in the table until Commit, so Find still returns it in the meantime.
    pair->status |= ProxyPair::e_pairRemoved;
}

void PairManager::Commit()
{
    // The removed pairs are gathered at the front of the buffer, which is read ahead of the writes.
    int32 removeCount = 0;
    for (int32 i = 0; i < m_pairBufferCount; ++i) {
        // Copied because the removal list overwrites the front of this same buffer; removeCount
        // never passes i, so no unread entry is lost.
        const BufferedPair entry = m_pairBuffer[i];
        ProxyPair* pair = Find(entry.proxyId1, entry.proxyId2);
        if (pair == nullptr)
            continue;
        pair->status &= ~ProxyPair::e_pairBuffered;
        // A pair both added and removed since the last commit also lands here, and ReportRemoved
        // passes over it in silence. A final pair without the removal mark matches neither branch
        // and needs no callback.
        if (pair->IsRemoved()) {
            ReportRemoved(pair);
            m_pairBuffer[removeCount++] = entry;
        } else if (!pair->IsFinal()) {
            const BroadPhaseProxy* p1 = m_broadPhase->GetProxy(pair->proxyId1);
            const BroadPhaseProxy* p2 = m_broadPhase->GetProxy(pair->proxyId2);
            pair->userData = m_callback != nullptr
                ? m_callback->PairAdded(p1 ? p1->userData : nullptr, p2 ? p2->userData : nullptr)
                : nullptr;
            // From now on the pair counts as announced, and the user data stored above is handed
            // back when its removal is reported.
            pair->status |= ProxyPair::e_pairFinal;
        }
    }
    // Removed pairs leave the table only after the callbacks for the whole buffer have run.
    for (int32 i = 0; i < removeCount; ++i)
        RemovePair(m_pairBuffer[i].proxyId1, m_pairBuffer[i].proxyId2);
    m_pairBufferCount = 0;
}
