#pragma once

#include "b2Settings.h"

class BroadPhase;

inline constexpr int32 b2_tableCapacity = b2_maxPairs;
inline constexpr uint32 b2_tableMask = b2_tableCapacity - 1;

// Told of new and vanished pairs when the pair manager commits (the world's contact manager).
class PairCallback
{
public:
    virtual ~PairCallback() = default;
    // Returns the pair's user data.
    virtual void* PairAdded(void* proxyUserData1, void* proxyUserData2) = 0;
    virtual void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) = 0;
};

struct ProxyPair
{
    enum
    {
        e_pairBuffered = 0x0001,
        e_pairRemoved = 0x0002,
        e_pairFinal = 0x0004,
    };

    bool IsBuffered() const { return (status & e_pairBuffered) != 0; }
    bool IsRemoved() const { return (status & e_pairRemoved) != 0; }
    bool IsFinal() const { return (status & e_pairFinal) != 0; }

    void* userData;
    uint16 proxyId1;
    uint16 proxyId2;
    uint16 next;
    uint16 status;
};

struct BufferedPair
{
    uint16 proxyId1;
    uint16 proxyId2;
};

// The set of overlapping proxy pairs in a hash table; changes wait in a buffer until Commit.
class PairManager
{
public:
    PairManager();

    void Initialize(BroadPhase* broadPhase, PairCallback* callback);

    // A pair that does not fit the pool is not made.
    void AddBufferedPair(int32 proxyId1, int32 proxyId2);
    void RemoveBufferedPair(int32 proxyId1, int32 proxyId2);
    void Commit();

    ProxyPair* Find(int32 proxyId1, int32 proxyId2);
    ProxyPair* AddPair(int32 proxyId1, int32 proxyId2);
    void* RemovePair(int32 proxyId1, int32 proxyId2);

    int32 GetPairCount() const { return m_pairCount; }
    int32 GetBufferedCount() const { return m_pairBufferCount; }
    const ProxyPair& GetPair(int32 index) const { return m_pairs[index]; }

    static uint32 Hash(uint32 proxyId1, uint32 proxyId2);

private:
    ProxyPair* Find(int32 proxyId1, int32 proxyId2, uint32 hash);
    // Puts a pair into the change buffer once; false when the buffer is full.
    bool Buffer(ProxyPair* pair);
    void ReportRemoved(ProxyPair* pair);

    BroadPhase* m_broadPhase;
    PairCallback* m_callback;
    ProxyPair m_pairs[b2_maxPairs];
    uint16 m_freePair;
    int32 m_pairCount;
    BufferedPair m_pairBuffer[b2_maxPairs];
    int32 m_pairBufferCount;
    uint16 m_hashTable[b2_tableCapacity];
};
