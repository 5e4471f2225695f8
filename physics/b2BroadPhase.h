#pragma once

#include "b2Math.h"
#include "b2PairManager.h"

struct BroadPhaseBound
{
    bool IsLower() const { return (value & 1) == 0; }
    bool IsUpper() const { return (value & 1) == 1; }

    uint16 value;
    uint16 proxyId;
    // Number of proxies whose interval covers the gap just above this bound.
    uint16 stabbingCount;
};

struct BroadPhaseProxy
{
    uint16 GetNext() const { return lowerBounds[0]; }
    void SetNext(uint16 next) { lowerBounds[0] = next; }
    bool IsValid() const { return overlapCount != b2_invalidOverlap; }

    static constexpr uint16 b2_invalidOverlap = 0xFFFF;

    uint16 lowerBounds[2];
    uint16 upperBounds[2];
    uint16 overlapCount;
    uint16 timeStamp;
    void* userData;
};

// Sweep-and-prune over 16-bit bounds quantised on the world box. Everything is preallocated.
class BroadPhase
{
public:
    BroadPhase(const b2AABB& worldBox, PairCallback* callback);
    BroadPhase(const BroadPhase&) = delete;
    BroadPhase& operator=(const BroadPhase&) = delete;

    bool InRange(const b2AABB& box) const;
    BroadPhaseProxy* GetProxy(int32 proxyId);

    // Null proxy when the pool is exhausted or the box is invalid.
    uint16 CreateProxy(const b2AABB& box, void* userData);
    void DestroyProxy(int32 proxyId);
    void MoveProxy(int32 proxyId, const b2AABB& box);
    void Commit();

    int32 Query(const b2AABB& box, void** userData, int32 maxCount);

    int32 GetProxyCount() const { return m_proxyCount; }
    const PairManager& GetPairManager() const { return m_pairManager; }
    b2Vec2 GetQuantizationFactor() const { return m_quantizationFactor; }
    const b2AABB& GetWorldBox() const { return m_worldBox; }
    // Quantised bounds of a box as stored by the broad phase (lower even, upper odd).
    void ComputeBounds(uint16* lowerValues, uint16* upperValues, const b2AABB& box) const;

private:
    bool TestOverlap(const uint16* lowerValues, const uint16* upperValues, const BroadPhaseProxy& p) const;
    void Query(int32* lowerIndex, int32* upperIndex, uint16 lowerValue, uint16 upperValue,
        const BroadPhaseBound* bounds, int32 boundCount, int32 axis);
    void IncrementOverlapCount(int32 proxyId);
    void FinishQuery();

    PairManager m_pairManager;
    BroadPhaseProxy m_proxyPool[b2_maxProxies];
    uint16 m_freeProxy;
    BroadPhaseBound m_bounds[2][2 * b2_maxProxies];
    uint16 m_queryResults[b2_maxProxies];
    int32 m_queryResultCount;
    b2AABB m_worldBox;
    b2Vec2 m_quantizationFactor;
    int32 m_proxyCount;
    uint16 m_timeStamp;
};
