/*
 * Checks the broad phase by recording the pairs it reports and comparing them with pairs found
 * another way or known by hand. A fixture joins a broad phase to a callback that holds the current
 * pair set, so a test creates, moves and destroys proxies and then reads that set. Creation and
 * destruction show in the set at once, while moves wait for Commit, so a test has to commit before
 * it compares moved boxes. Proxies carry small integers cast to pointers, which lets the recorded
 * and the computed pairs name a box in the same way.
 */
#include "b2BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using PairSet = std::set<std::pair<intptr_t, intptr_t>>;

// Puts the smaller value first, so a pair added as (a, b) and removed as (b, a) maps to one set
// entry: tags 7 and 3 give (3, 7) either way round.
std::pair<intptr_t, intptr_t> Key(void* a, void* b)
{
    const auto x = reinterpret_cast<intptr_t>(a);
    const auto y = reinterpret_cast<intptr_t>(b);
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// Keeps the pair set as the broad phase reports it; user data are small integers.
class RecordingCallback : public PairCallback
{
public:
    // The insert doubles as a check, because it fails when the pair is already present. The
    // returned pointer becomes the pair's user data and has to come back in PairRemoved.
    void* PairAdded(void* a, void* b) override
    {
        EXPECT_TRUE(pairs.insert(Key(a, b)).second) << "pair reported twice";
        ++added;
        return this;
    }
    void PairRemoved(void* a, void* b, void* pairUserData) override
    {
        EXPECT_EQ(pairUserData, this);
        EXPECT_EQ(pairs.erase(Key(a, b)), 1u) << "removed pair was never reported";
        ++removed;
    }

    PairSet pairs;
    // Running totals rather than current counts: a pair that comes and goes raises both, so they
    // reveal reports that cancel out in the set.
    int added = 0;
    int removed = 0;
};

b2AABB Box(float x0, float y0, float x1, float y1)
{
    b2AABB box;
    box.minVertex.Set(x0, y0);
    box.maxVertex.Set(x1, y1);
    return box;
}

// Shifts the index by one so that box 0 gets a non-null pointer. BruteForcePairs adds the same
// one, or its keys would not match.
void* Tag(intptr_t i)
{
    return reinterpret_cast<void*>(i + 1);
}

struct Fixture
{
    explicit Fixture(b2AABB world = Box(0.0f, 0.0f, 1000.0f, 1000.0f))
        : broadPhase(std::make_unique<BroadPhase>(world, &callback))
    {
    }

    // Declared before the broad phase, which is built with its address. Members are destroyed in
    // reverse order, so the callback also outlives it.
    RecordingCallback callback;
    std::unique_ptr<BroadPhase> broadPhase;
};

struct MovingBox
{
    b2Vec2 center, half, velocity;
    // Null marks a box that is out of the broad phase for now; it keeps moving, but the
    // brute-force check skips it.
    uint16 proxy = b2_nullProxy;
    b2AABB Bounds() const { return Box(center.x - half.x, center.y - half.y, center.x + half.x, center.y + half.y); }
};

// Overlap of the quantised bounds, found by a sweep over x.
PairSet BruteForcePairs(const BroadPhase& bp, const std::vector<MovingBox>& boxes)
{
    struct Q { uint16 lo[2], hi[2]; intptr_t tag; };
    std::vector<Q> q;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].proxy == b2_nullProxy)
            continue;
        Q e;
        // Takes the rounding from the broad phase itself. Comparing the float bounds would
        // disagree for boxes that touch only after quantisation.
        bp.ComputeBounds(e.lo, e.hi, boxes[i].Bounds());
        e.tag = static_cast<intptr_t>(i) + 1;
        q.push_back(e);
    }
    std::sort(q.begin(), q.end(), [](const Q& a, const Q& b) { return a.lo[0] < b.lo[0]; });
    PairSet result;
    for (size_t i = 0; i < q.size(); ++i) {
        // The boxes are sorted by lower x, so the first one that starts beyond the upper x of i
        // ends the search. If i ends at 20, a box starting at 20 is still tried and one at 21
        // stops the loop; touching counts as overlap.
        for (size_t j = i + 1; j < q.size() && q[j].lo[0] <= q[i].hi[0]; ++j) {
            if (q[j].lo[1] <= q[i].hi[1] && q[i].lo[1] <= q[j].hi[1])
                result.insert(Key(reinterpret_cast<void*>(q[i].tag), reinterpret_cast<void*>(q[j].tag)));
        }
    }
    return result;
}

TEST(BroadPhaseTest, RandomlyMovingBoxesReportExactlyTheOverlappingPairs)
{
    Fixture f;
    // A fixed seed lets a failing step be repeated. Centres from 20 to 980 and half sizes up to 8
    // keep the starting boxes between 12 and 988, inside the world.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(20.0f, 980.0f), size(1.0f, 8.0f), speed(-6.0f, 6.0f);
    std::vector<MovingBox> boxes(1000);
    for (size_t i = 0; i < boxes.size(); ++i) {
        MovingBox& b = boxes[i];
        b.center.Set(pos(rng), pos(rng));
        b.half.Set(size(rng), size(rng));
        b.velocity.Set(speed(rng), speed(rng));
        b.proxy = f.broadPhase->CreateProxy(b.Bounds(), Tag(static_cast<intptr_t>(i)));
        ASSERT_NE(b.proxy, b2_nullProxy);
    }
    // No Commit comes before this, so creation alone must have reported the pairs.
    ASSERT_EQ(f.callback.pairs, BruteForcePairs(*f.broadPhase, boxes));

    std::uniform_int_distribution<size_t> pick(0, boxes.size() - 1);
    for (int step = 0; step < 500; ++step) {
        for (MovingBox& b : boxes) {
            b.center += b.velocity;
            // Bounce inside the world, and sometimes run a little past its edge to test the clamp.
            if (b.center.x < 0.0f || b.center.x > 1000.0f)
                b.velocity.x = -b.velocity.x;
            if (b.center.y < 0.0f || b.center.y > 1000.0f)
                b.velocity.y = -b.velocity.y;
            if (b.proxy != b2_nullProxy)
                f.broadPhase->MoveProxy(b.proxy, b.Bounds());
        }
        // Some proxies leave and come back, so creation and destruction run between moves too.
        for (int k = 0; k < 3; ++k) {
            MovingBox& b = boxes[pick(rng)];
            // Recovers the index from the element's address, so a returning box gets its earlier
            // tag and its keys still match.
            const auto tag = Tag(&b - boxes.data());
            if (b.proxy != b2_nullProxy) {
                f.broadPhase->DestroyProxy(b.proxy);
                b.proxy = b2_nullProxy;
            } else {
                b.proxy = f.broadPhase->CreateProxy(b.Bounds(), tag);
            }
        }
        f.broadPhase->Commit();
        ASSERT_EQ(f.callback.pairs, BruteForcePairs(*f.broadPhase, boxes)) << "after step " << step;
        ASSERT_EQ(f.broadPhase->GetPairManager().GetPairCount(), static_cast<int32>(f.callback.pairs.size()));
    }
    // Without enough traffic in both directions the comparisons above would prove little.
    EXPECT_GT(f.callback.added, 1000);
    EXPECT_GT(f.callback.removed, 1000);
}

TEST(BroadPhaseTest, TouchingBoxesPairUntilOneQuantisationStepApart)
{
    Fixture f;
    f.broadPhase->CreateProxy(Box(100.0f, 100.0f, 200.0f, 200.0f), Tag(0));
    const uint16 b = f.broadPhase->CreateProxy(Box(200.0f, 100.0f, 300.0f, 200.0f), Tag(1));
    EXPECT_EQ(f.callback.pairs.size(), 1u);

    // At 65.535 steps to a unit, one step is about 0.0153 units. The move opens a gap of two
    // steps, which must still part the boxes once their bounds are rounded.
    const float step = 1.0f / f.broadPhase->GetQuantizationFactor().x;
    f.broadPhase->MoveProxy(b, Box(200.0f + 2.0f * step, 100.0f, 300.0f + 2.0f * step, 200.0f));
    EXPECT_EQ(f.callback.pairs.size(), 1u) << "changes wait for the commit";
    f.broadPhase->Commit();
    EXPECT_TRUE(f.callback.pairs.empty());
}

TEST(BroadPhaseTest, PairMadeAndUndoneBeforeCommitIsNeverReported)
{
    Fixture f;
    f.broadPhase->CreateProxy(Box(100.0f, 100.0f, 200.0f, 200.0f), Tag(0));
    const uint16 b = f.broadPhase->CreateProxy(Box(500.0f, 100.0f, 600.0f, 200.0f), Tag(1));
    // Moves the box into the first one and out again with no commit between, so neither an added
    // nor a removed report may appear.
    f.broadPhase->MoveProxy(b, Box(150.0f, 100.0f, 250.0f, 200.0f));
    f.broadPhase->MoveProxy(b, Box(500.0f, 100.0f, 600.0f, 200.0f));
    f.broadPhase->Commit();
    EXPECT_EQ(f.callback.added, 0);
    EXPECT_EQ(f.callback.removed, 0);
    EXPECT_EQ(f.broadPhase->GetPairManager().GetPairCount(), 0);
}

TEST(BroadPhaseTest, QuantisationAndRangeFollowTheWorldBox)
{
    Fixture f(Box(-500.0f, 0.0f, 500.0f, 100.0f));
    // The 16-bit range is spread over each side separately: 65535 / 1000 = 65.535 for x and 65535
    // / 100 = 655.35 for y.
    EXPECT_FLOAT_EQ(f.broadPhase->GetQuantizationFactor().x, 65.535f);
    EXPECT_FLOAT_EQ(f.broadPhase->GetQuantizationFactor().y, 655.35f);

    // A box ending at -499 reaches past the world's left edge at -500 and is in range; one ending
    // exactly at -500, or starting exactly at the top edge of 100, is not. The last box has its
    // lower x above its upper x and is refused as well.
    struct Case { b2AABB box; bool inRange; };
    const Case cases[] = {
        {Box(-10.0f, 10.0f, 10.0f, 20.0f), true},
        {Box(-600.0f, 10.0f, -499.0f, 20.0f), true},
        {Box(-600.0f, 10.0f, -500.0f, 20.0f), false},
        {Box(0.0f, 100.0f, 1.0f, 200.0f), false},
        {Box(1.0f, 10.0f, 0.0f, 20.0f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.broadPhase->InRange(c.box), c.inRange);

    // Partly outside: clamped onto the world edge, where it still meets a box at the edge.
    uint16 lo[2], hi[2];
    f.broadPhase->ComputeBounds(lo, hi, Box(-600.0f, -5.0f, -450.0f, 5.0f));
    EXPECT_EQ(lo[0], 0);
    EXPECT_EQ(lo[1], 0);
    f.broadPhase->CreateProxy(Box(-600.0f, -5.0f, -450.0f, 5.0f), Tag(0));
    f.broadPhase->CreateProxy(Box(-500.0f, 0.0f, -499.0f, 1.0f), Tag(1));
    EXPECT_EQ(f.callback.pairs.size(), 1u);
}

TEST(BroadPhaseTest, ProxyPoolRefusesBeyondItsCapacity)
{
    Fixture f;
    std::vector<uint16> ids;
    for (int32 i = 0; i < b2_maxProxies; ++i) {
        // Lays the boxes 64 to a row, 15 units apart and 10 wide, so gaps of 5 keep them from
        // pairing.
        const float x = static_cast<float>(i % 64) * 15.0f + 2.0f;
        const float y = static_cast<float>(i / 64) * 15.0f + 2.0f;
        const uint16 id = f.broadPhase->CreateProxy(Box(x, y, x + 10.0f, y + 10.0f), Tag(i));
        ASSERT_NE(id, b2_nullProxy) << i;
        ids.push_back(id);
    }
    EXPECT_EQ(f.broadPhase->GetProxyCount(), b2_maxProxies);
    // This box shares the corner (2, 2) with the first one, so the empty pair set also shows that
    // a refused creation reports nothing.
    EXPECT_EQ(f.broadPhase->CreateProxy(Box(1.0f, 1.0f, 2.0f, 2.0f), Tag(5000)), b2_nullProxy);
    EXPECT_TRUE(f.callback.pairs.empty());

    f.broadPhase->DestroyProxy(ids[7]);
    // The slot just freed is the only one left, so its id must be handed out again.
    EXPECT_EQ(f.broadPhase->CreateProxy(Box(1.0f, 1.0f, 2.0f, 2.0f), Tag(5000)), ids[7]);
    // Invalid ids and boxes change nothing.
    f.broadPhase->MoveProxy(b2_nullProxy, Box(1.0f, 1.0f, 2.0f, 2.0f));
    f.broadPhase->MoveProxy(5000, Box(1.0f, 1.0f, 2.0f, 2.0f));
    // Here the id is valid but the box is inverted, so the call must be ignored for the box alone.
    f.broadPhase->MoveProxy(ids[0], Box(5.0f, 5.0f, 1.0f, 1.0f));
    f.broadPhase->DestroyProxy(b2_nullProxy);
    f.broadPhase->Commit();
    EXPECT_EQ(f.broadPhase->GetProxyCount(), b2_maxProxies);
}

TEST(BroadPhaseTest, PairsBeyondThePoolAreNotMade)
{
    Fixture f;
    // 190 boxes on one spot would make 17,955 pairs.
    std::vector<uint16> ids;
    for (int32 i = 0; i < 190; ++i)
        ids.push_back(f.broadPhase->CreateProxy(Box(400.0f, 400.0f, 410.0f, 410.0f), Tag(i)));
    // Once the pool is full, further overlaps are dropped without a report, so the manager and the
    // callback both stop at the limit.
    EXPECT_EQ(f.broadPhase->GetPairManager().GetPairCount(), b2_maxPairs);
    EXPECT_EQ(f.callback.pairs.size(), static_cast<size_t>(b2_maxPairs));
    // Moved and unmoved boxes still overlap, so this works the full pool while some overlaps have
    // no stored pair.
    for (uint16 id : ids)
        f.broadPhase->MoveProxy(id, Box(401.0f, 399.0f, 412.0f, 411.0f));
    f.broadPhase->Commit();
    // Destroying proxies whose overlaps were partly dropped must still empty the pool, and without
    // a commit.
    for (uint16 id : ids)
        f.broadPhase->DestroyProxy(id);
    EXPECT_EQ(f.broadPhase->GetPairManager().GetPairCount(), 0);
    EXPECT_TRUE(f.callback.pairs.empty());
}

TEST(BroadPhaseTest, QueryFindsBoxesOverlappingBothAxes)
{
    Fixture f;
    f.broadPhase->CreateProxy(Box(100.0f, 100.0f, 200.0f, 200.0f), Tag(0));
    f.broadPhase->CreateProxy(Box(150.0f, 500.0f, 250.0f, 600.0f), Tag(1));
    f.broadPhase->CreateProxy(Box(180.0f, 180.0f, 190.0f, 190.0f), Tag(2));
    void* found[8];
    // Box 1 shares the x range but lies at y 500 to 600, so testing one axis would wrongly return
    // it. Box 2 lies wholly inside the query, so none of its edges crosses the query's border.
    const int32 count = f.broadPhase->Query(Box(170.0f, 150.0f, 300.0f, 195.0f), found, 8);
    std::set<void*> s(found, found + count);
    EXPECT_EQ(s, (std::set<void*>{Tag(0), Tag(2)}));
    // Two boxes match but the buffer limit is 1, so the result is the number written, not the
    // number found.
    EXPECT_EQ(f.broadPhase->Query(Box(170.0f, 150.0f, 300.0f, 195.0f), found, 1), 1);
}

}  // namespace
