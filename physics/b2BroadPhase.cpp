/*
 * Finds overlapping pairs of axis-aligned boxes by sweep and prune. Each axis has a sorted array
 * of quantised bounds, two per proxy; a proxy stores the indices of its bounds and a bound names
 * its proxy, so both sides must change together. Creating, destroying or moving a proxy edits the
 * arrays and buffers pair changes in the pair manager. CreateProxy and DestroyProxy commit these
 * at once, while MoveProxy leaves them for Commit. Search results gather in shared members, so
 * FinishQuery must run once both axes are searched and the results are used.
 */
#include "b2BroadPhase.h"

#include <algorithm>
#include <cstring>

namespace {

// Index of an equal value, else the insertion index.
int32 BinarySearch(const BroadPhaseBound* bounds, int32 count, uint16 value)
{
    // With duplicates, whichever equal bound is hit first is returned. That is enough: lower
    // bounds are even and upper ones odd, so equal bounds are of the same kind and their order
    // decides no overlap.
    int32 low = 0;
    int32 high = count - 1;
    while (low <= high) {
        const int32 mid = (low + high) >> 1;
        if (bounds[mid].value > value)
            high = mid - 1;
        else if (bounds[mid].value < value)
            low = mid + 1;
        else
            return mid;
    }
    return low;
}

uint16 Quantize(float v)
{
    // The negated test also sends NaN to 0. Both limits are needed because casting an out-of-range
    // float to uint16 is undefined.
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<uint16>(v);
}

}  // namespace

BroadPhase::BroadPhase(const b2AABB& worldBox, PairCallback* callback)
    : m_freeProxy(0), m_queryResultCount(0), m_worldBox(worldBox), m_proxyCount(0), m_timeStamp(1)
{
    m_pairManager.Initialize(this, callback);
    const b2Vec2 d = worldBox.maxVertex - worldBox.minVertex;
    m_quantizationFactor.Set(65535.0f / d.x, 65535.0f / d.y);
    for (int32 i = 0; i < b2_maxProxies; ++i) {
        BroadPhaseProxy& proxy = m_proxyPool[i];
        // Chains the unused proxies from index 0; the link to b2_nullProxy at the end marks the
        // pool as exhausted.
        proxy.SetNext(static_cast<uint16>(i + 1 < b2_maxProxies ? i + 1 : b2_nullProxy));
        proxy.lowerBounds[1] = b2_nullProxy;
        proxy.upperBounds[0] = b2_nullProxy;
        proxy.upperBounds[1] = b2_nullProxy;
        proxy.timeStamp = 0;
        proxy.overlapCount = BroadPhaseProxy::b2_invalidOverlap;
        proxy.userData = nullptr;
    }
    std::memset(m_bounds, 0, sizeof(m_bounds));
    std::memset(m_queryResults, 0, sizeof(m_queryResults));
}

bool BroadPhase::InRange(const b2AABB& box) const
{
    if (!box.IsValid())
        return false;
    // Each component is the gap between the boxes on that axis, negative when they overlap, so the
    // larger one decides. A box that only touches the world's edge gives 0 and is out of range.
    const b2Vec2 d = b2Max(box.minVertex - m_worldBox.maxVertex, m_worldBox.minVertex - box.maxVertex);
    return b2Max(d.x, d.y) < 0.0f;
}

BroadPhaseProxy* BroadPhase::GetProxy(int32 proxyId)
{
    if (proxyId < 0 || proxyId >= b2_maxProxies || !m_proxyPool[proxyId].IsValid())
        return nullptr;
    return m_proxyPool + proxyId;
}

// Clamping comes first, so a box outside the world collapses onto its edge. In a world 100 wide
// starting at 0, x from 10 to 20 scales to about 6553.5 and 13107 and is stored as 6552 and 13107.
void BroadPhase::ComputeBounds(uint16* lowerValues, uint16* upperValues, const b2AABB& box) const
{
    const b2Vec2 minVertex = b2Clamp(box.minVertex, m_worldBox.minVertex, m_worldBox.maxVertex);
    const b2Vec2 maxVertex = b2Clamp(box.maxVertex, m_worldBox.minVertex, m_worldBox.maxVertex);
    // Lower values are even and upper values odd, so touching intervals still overlap.
    lowerValues[0] = Quantize(m_quantizationFactor.x * (minVertex.x - m_worldBox.minVertex.x)) & 0xFFFE;
    upperValues[0] = Quantize(m_quantizationFactor.x * (maxVertex.x - m_worldBox.minVertex.x)) | 1;
    lowerValues[1] = Quantize(m_quantizationFactor.y * (minVertex.y - m_worldBox.minVertex.y)) & 0xFFFE;
    upperValues[1] = Quantize(m_quantizationFactor.y * (maxVertex.y - m_worldBox.minVertex.y)) | 1;
}

// Reads p's bounds through its stored indices, so these must match the arrays at the call;
// MoveProxy therefore tests a neighbour before shifting its index.
bool BroadPhase::TestOverlap(const uint16* lowerValues, const uint16* upperValues, const BroadPhaseProxy& p) const
{
    for (int32 axis = 0; axis < 2; ++axis) {
        const BroadPhaseBound* bounds = m_bounds[axis];
        if (lowerValues[axis] > bounds[p.upperBounds[axis]].value)
            return false;
        if (upperValues[axis] < bounds[p.lowerBounds[axis]].value)
            return false;
    }
    return true;
}

// A search reaches a proxy at most once per axis. The first hit stamps it, and a second under the
// same stamp means that both axes overlap, which makes it a result. The stamps save clearing the
// counts between searches.
void BroadPhase::IncrementOverlapCount(int32 proxyId)
{
    BroadPhaseProxy& proxy = m_proxyPool[proxyId];
    if (proxy.timeStamp < m_timeStamp) {
        proxy.timeStamp = m_timeStamp;
        proxy.overlapCount = 1;
    } else {
        proxy.overlapCount = 2;
        if (m_queryResultCount < b2_maxProxies)
            m_queryResults[m_queryResultCount++] = static_cast<uint16>(proxyId);
    }
}

void BroadPhase::Query(int32* lowerQueryOut, int32* upperQueryOut, uint16 lowerValue, uint16 upperValue,
    const BroadPhaseBound* bounds, int32 boundCount, int32 axis)
{
    const int32 lowerQuery = BinarySearch(bounds, boundCount, lowerValue);
    const int32 upperQuery = BinarySearch(bounds, boundCount, upperValue);

    for (int32 i = lowerQuery; i < upperQuery; ++i) {
        if (bounds[i].IsLower())
            IncrementOverlapCount(bounds[i].proxyId);
    }

    // Proxies that start below the query and reach into it.
    if (lowerQuery > 0) {
        // stabbingCount is the number of intervals still open just after a bound, so it tells how
        // many to find before the walk can stop. With A = [2, 9] and B = [4, 7], a query from 8
        // gets index 3 and the count before it is 1: B ends at index 2 and is passed over, A ends
        // at index 3 and is counted.
        int32 i = lowerQuery - 1;
        int32 s = bounds[i].stabbingCount;
        while (s > 0 && i >= 0) {
            if (bounds[i].IsLower()) {
                const BroadPhaseProxy& proxy = m_proxyPool[bounds[i].proxyId];
                if (lowerQuery <= proxy.upperBounds[axis]) {
                    IncrementOverlapCount(bounds[i].proxyId);
                    --s;
                }
            }
            --i;
        }
    }

    *lowerQueryOut = lowerQuery;
    *upperQueryOut = upperQuery;
}

void BroadPhase::FinishQuery()
{
    m_queryResultCount = 0;
    // Stamps are compared by size, so a wrapped one would look older than those already stored. At
    // the top of the range the proxies go back to 0 and counting restarts at 1.
    if (m_timeStamp == 0xFFFF) {
        for (BroadPhaseProxy& proxy : m_proxyPool)
            proxy.timeStamp = 0;
        m_timeStamp = 1;
    } else {
        ++m_timeStamp;
    }
}

uint16 BroadPhase::CreateProxy(const b2AABB& box, void* userData)
{
    if (m_freeProxy == b2_nullProxy || !box.IsValid())
        return b2_nullProxy;

    const uint16 proxyId = m_freeProxy;
    BroadPhaseProxy& proxy = m_proxyPool[proxyId];
    m_freeProxy = proxy.GetNext();
    proxy.overlapCount = 0;
    proxy.userData = userData;

    const int32 boundCount = 2 * m_proxyCount;
    uint16 lowerValues[2], upperValues[2];
    ComputeBounds(lowerValues, upperValues, box);

    for (int32 axis = 0; axis < 2; ++axis) {
        BroadPhaseBound* bounds = m_bounds[axis];
        int32 lowerIndex, upperIndex;
        // Searches before the insertion, so the new proxy cannot find itself.
        Query(&lowerIndex, &upperIndex, lowerValues[axis], upperValues[axis], bounds, boundCount, axis);

        // The tail moves first, by two, to make room for the middle part, which moves by one. With
        // four bounds and indices 1 and 3, bound 3 goes to 5, bounds 1 and 2 go to 2 and 3, and
        // the new ones land at 1 and 4.
        std::memmove(bounds + upperIndex + 2, bounds + upperIndex,
            static_cast<size_t>(boundCount - upperIndex) * sizeof(BroadPhaseBound));
        std::memmove(bounds + lowerIndex + 1, bounds + lowerIndex,
            static_cast<size_t>(upperIndex - lowerIndex) * sizeof(BroadPhaseBound));

        // The upper bound lands one place further, past the inserted lower bound.
        ++upperIndex;

        bounds[lowerIndex].value = lowerValues[axis];
        bounds[lowerIndex].proxyId = proxyId;
        bounds[upperIndex].value = upperValues[axis];
        bounds[upperIndex].proxyId = proxyId;

        // Both bounds first take the count of their left neighbour, without the new interval; the
        // loop then adds it from the lower bound up to just before the upper. In an empty array
        // this gives 1 and 0.
        bounds[lowerIndex].stabbingCount = lowerIndex == 0 ? 0 : bounds[lowerIndex - 1].stabbingCount;
        bounds[upperIndex].stabbingCount = bounds[upperIndex - 1].stabbingCount;
        for (int32 i = lowerIndex; i < upperIndex; ++i)
            ++bounds[i].stabbingCount;

        for (int32 i = lowerIndex; i < boundCount + 2; ++i) {
            BroadPhaseProxy& p = m_proxyPool[bounds[i].proxyId];
            if (bounds[i].IsLower())
                p.lowerBounds[axis] = static_cast<uint16>(i);
            else
                p.upperBounds[axis] = static_cast<uint16>(i);
        }
    }

    ++m_proxyCount;
    for (int32 i = 0; i < m_queryResultCount; ++i)
        m_pairManager.AddBufferedPair(proxyId, m_queryResults[i]);
    m_pairManager.Commit();
    FinishQuery();
    return proxyId;
}

void BroadPhase::DestroyProxy(int32 proxyId)
{
    if (GetProxy(proxyId) == nullptr)
        return;
    BroadPhaseProxy& proxy = m_proxyPool[proxyId];
    const int32 boundCount = 2 * m_proxyCount;

    for (int32 axis = 0; axis < 2; ++axis) {
        BroadPhaseBound* bounds = m_bounds[axis];
        const int32 lowerIndex = proxy.lowerBounds[axis];
        const int32 upperIndex = proxy.upperBounds[axis];
        const uint16 lowerValue = bounds[lowerIndex].value;
        const uint16 upperValue = bounds[upperIndex].value;

        // Closes both gaps: bounds between the pair move down by one, those after it by two.
        std::memmove(bounds + lowerIndex, bounds + lowerIndex + 1,
            static_cast<size_t>(upperIndex - lowerIndex - 1) * sizeof(BroadPhaseBound));
        std::memmove(bounds + upperIndex - 1, bounds + upperIndex + 1,
            static_cast<size_t>(boundCount - upperIndex - 1) * sizeof(BroadPhaseBound));

        for (int32 i = lowerIndex; i < boundCount - 2; ++i) {
            BroadPhaseProxy& p = m_proxyPool[bounds[i].proxyId];
            if (bounds[i].IsLower())
                p.lowerBounds[axis] = static_cast<uint16>(i);
            else
                p.upperBounds[axis] = static_cast<uint16>(i);
        }
        for (int32 i = lowerIndex; i < upperIndex - 1; ++i)
            --bounds[i].stabbingCount;

        int32 ignoredLower, ignoredUpper;
        // Query relies on upperBounds and stabbingCount, so it runs after both are repaired, on an
        // array two shorter. The proxies it finds are the ones whose pairs must go.
        Query(&ignoredLower, &ignoredUpper, lowerValue, upperValue, bounds, boundCount - 2, axis);
    }

    for (int32 i = 0; i < m_queryResultCount; ++i)
        m_pairManager.RemoveBufferedPair(proxyId, m_queryResults[i]);
    m_pairManager.Commit();
    FinishQuery();

    proxy.userData = nullptr;
    proxy.overlapCount = BroadPhaseProxy::b2_invalidOverlap;
    proxy.lowerBounds[0] = b2_nullProxy;
    proxy.lowerBounds[1] = b2_nullProxy;
    proxy.upperBounds[0] = b2_nullProxy;
    proxy.upperBounds[1] = b2_nullProxy;
    // The id goes to the head of the free list, so the next CreateProxy hands it out again;
    // holders of the old id must drop it.
    proxy.SetNext(m_freeProxy);
    m_freeProxy = static_cast<uint16>(proxyId);
    --m_proxyCount;
}

// Sorts each changed bound into place by swapping neighbours, so the cost follows the number of
// bounds passed. On each axis the growing ends move before the shrinking ones, which keeps a
// proxy's lower bound from crossing its own upper: from [2, 5] to [8, 11], the upper bound reaches
// 11 before the lower one passes 5.
void BroadPhase::MoveProxy(int32 proxyId, const b2AABB& box)
{
    if (proxyId == b2_nullProxy || proxyId >= b2_maxProxies || !box.IsValid())
        return;
    BroadPhaseProxy& proxy = m_proxyPool[proxyId];
    if (!proxy.IsValid())
        return;

    const int32 boundCount = 2 * m_proxyCount;
    uint16 newValues[2][2];  // [lower/upper][axis]
    ComputeBounds(newValues[0], newValues[1], box);
    // Pairs are added by the new values but removed by the old ones, so the old ones are saved
    // before the arrays change.
    uint16 oldValues[2][2];
    for (int32 axis = 0; axis < 2; ++axis) {
        oldValues[0][axis] = m_bounds[axis][proxy.lowerBounds[axis]].value;
        oldValues[1][axis] = m_bounds[axis][proxy.upperBounds[axis]].value;
    }

    for (int32 axis = 0; axis < 2; ++axis) {
        BroadPhaseBound* bounds = m_bounds[axis];
        const int32 lowerIndex = proxy.lowerBounds[axis];
        const int32 upperIndex = proxy.upperBounds[axis];
        const int32 deltaLower = newValues[0][axis] - bounds[lowerIndex].value;
        const int32 deltaUpper = newValues[1][axis] - bounds[upperIndex].value;
        bounds[lowerIndex].value = newValues[0][axis];
        bounds[upperIndex].value = newValues[1][axis];

        // Lower bound moves down: proxies passed now lie inside this one.
        if (deltaLower < 0) {
            int32 index = lowerIndex;
            while (index > 0 && newValues[0][axis] < bounds[index - 1].value) {
                BroadPhaseBound* bound = bounds + index;
                BroadPhaseBound* prevBound = bound - 1;
                BroadPhaseProxy& prevProxy = m_proxyPool[prevBound->proxyId];
                // The passed bound now lies inside the grown interval, so its count rises. The
                // moving bound ends up before it: ahead of an upper bound one more interval is
                // open there, ahead of a lower bound one fewer.
                ++prevBound->stabbingCount;
                if (prevBound->IsUpper()) {
                    // Overlap on this axis can begin only where an upper bound is passed, and the
                    // test then checks both axes. A diagonal move may buffer the same pair once
                    // per axis.
                    if (TestOverlap(newValues[0], newValues[1], prevProxy))
                        m_pairManager.AddBufferedPair(proxyId, prevBound->proxyId);
                    ++prevProxy.upperBounds[axis];
                    ++bound->stabbingCount;
                } else {
                    ++prevProxy.lowerBounds[axis];
                    --bound->stabbingCount;
                }
                --proxy.lowerBounds[axis];
                std::swap(*bound, *prevBound);
                --index;
            }
        }

        // Upper bound moves up.
        if (deltaUpper > 0) {
            int32 index = upperIndex;
            while (index < boundCount - 1 && bounds[index + 1].value < newValues[1][axis]) {
                BroadPhaseBound* bound = bounds + index;
                BroadPhaseBound* nextBound = bound + 1;
                BroadPhaseProxy& nextProxy = m_proxyPool[nextBound->proxyId];
                // Mirrors the case above: here overlap can begin only where a lower bound is
                // passed.
                ++nextBound->stabbingCount;
                if (nextBound->IsLower()) {
                    if (TestOverlap(newValues[0], newValues[1], nextProxy))
                        m_pairManager.AddBufferedPair(proxyId, nextBound->proxyId);
                    --nextProxy.lowerBounds[axis];
                    ++bound->stabbingCount;
                } else {
                    --nextProxy.upperBounds[axis];
                    --bound->stabbingCount;
                }
                ++proxy.upperBounds[axis];
                std::swap(*bound, *nextBound);
                ++index;
            }
        }

        // Lower bound moves up: proxies passed now lie outside this one.
        if (deltaLower > 0) {
            int32 index = proxy.lowerBounds[axis];
            while (index < boundCount - 1 && bounds[index + 1].value < newValues[0][axis]) {
                BroadPhaseBound* bound = bounds + index;
                BroadPhaseBound* nextBound = bound + 1;
                BroadPhaseProxy& nextProxy = m_proxyPool[nextBound->proxyId];
                // The passed bound drops out of the interval, so its count falls.
                --nextBound->stabbingCount;
                if (nextBound->IsUpper()) {
                    // Passing an upper bound ends the overlap on this axis. Testing the old box
                    // skips neighbours that were already apart on the other axis.
                    if (TestOverlap(oldValues[0], oldValues[1], nextProxy))
                        m_pairManager.RemoveBufferedPair(proxyId, nextBound->proxyId);
                    --nextProxy.upperBounds[axis];
                    --bound->stabbingCount;
                } else {
                    --nextProxy.lowerBounds[axis];
                    ++bound->stabbingCount;
                }
                ++proxy.lowerBounds[axis];
                std::swap(*bound, *nextBound);
                ++index;
            }
        }

        // Upper bound moves down.
        if (deltaUpper < 0) {
            int32 index = proxy.upperBounds[axis];
            while (index > 0 && newValues[1][axis] < bounds[index - 1].value) {
                BroadPhaseBound* bound = bounds + index;
                BroadPhaseBound* prevBound = bound - 1;
                BroadPhaseProxy& prevProxy = m_proxyPool[prevBound->proxyId];
                // Mirrors the lower bound moving up, with overlap ending where a lower bound is
                // passed.
                --prevBound->stabbingCount;
                if (prevBound->IsLower()) {
                    if (TestOverlap(oldValues[0], oldValues[1], prevProxy))
                        m_pairManager.RemoveBufferedPair(proxyId, prevBound->proxyId);
                    ++prevProxy.lowerBounds[axis];
                    --bound->stabbingCount;
                } else {
                    ++prevProxy.upperBounds[axis];
                    ++bound->stabbingCount;
                }
                --proxy.upperBounds[axis];
                std::swap(*bound, *prevBound);
                --index;
            }
        }
    }
}

// Needed after MoveProxy; several moves can share one call.
void BroadPhase::Commit()
{
    m_pairManager.Commit();
}

// Matches beyond maxCount are dropped, so a result equal to maxCount may mean that there were
// more.
int32 BroadPhase::Query(const b2AABB& box, void** userData, int32 maxCount)
{
    if (!box.IsValid() || userData == nullptr || maxCount <= 0)
        return 0;
    uint16 lowerValues[2], upperValues[2];
    ComputeBounds(lowerValues, upperValues, box);
    int32 lowerIndex, upperIndex;
    Query(&lowerIndex, &upperIndex, lowerValues[0], upperValues[0], m_bounds[0], 2 * m_proxyCount, 0);
    // Must run under the same time stamp as the first axis, because a proxy becomes a result only
    // on its second hit.
    Query(&lowerIndex, &upperIndex, lowerValues[1], upperValues[1], m_bounds[1], 2 * m_proxyCount, 1);

    int32 count = 0;
    for (int32 i = 0; i < m_queryResultCount && count < maxCount; ++i)
        userData[count++] = m_proxyPool[m_queryResults[i]].userData;
    FinishQuery();
    return count;
}
