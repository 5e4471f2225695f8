#include "SceneHelpers.h"

#include "b2Contact.h"
#include "b2PhysAlloc.h"
#include "b2RevoluteJoint.h"
#include "b2Shape.h"
#include "b2TimeStep.h"
#include "b2WorldCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float kHalf = 50.0f;

// The sleep rule at the puzzle mode's units: a body rests while it moves under 0.01 units a second and
// turns under 2/180 radians a second; its island sleeps once every body in it has rested half a second.
constexpr float kLinearSleepTolerance = 0.01f;
constexpr float kAngularSleepTolerance = 2.0f / 180.0f;
constexpr float kTimeToSleep = 0.5f;

// Steps until every body of the scene sleeps; -1 when it does not within maxSteps.
int StepsUntilAsleep(PhysWorld& world, const std::vector<b2Body*>& bodies, int maxSteps)
{
    for (int step = 1; step <= maxSteps; ++step) {
        world.Advance(scene::kStep, scene::kIterations);
        bool asleep = true;
        for (const b2Body* b : bodies)
            asleep = asleep && b->IsSleeping();
        if (asleep)
            return step;
    }
    return -1;
}

std::vector<b2Body*> BuildStack(PhysWorld& world, int count, b2Vec2 half)
{
    std::vector<b2Body*> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(scene::AddBox(world, b2Vec2(0.0f, half.y + 2.0f * half.y * static_cast<float>(i)), half, 1.0f));
    return boxes;
}

std::vector<b2Body*> BuildPyramid(PhysWorld& world, int rows)
{
    std::vector<b2Body*> boxes;
    for (int row = 0; row < rows; ++row) {
        const int count = rows - row;
        const float y = kHalf + 2.0f * kHalf * static_cast<float>(row);
        for (int i = 0; i < count; ++i) {
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 2.0f * kHalf;
            boxes.push_back(scene::AddBox(world, b2Vec2(x, y), b2Vec2(kHalf, kHalf), 1.0f));
        }
    }
    return boxes;
}

class RecordingListener : public b2WorldListener
{
public:
    void OnBodyJointRemoved(PhysJoint*) override { events.push_back("body-joint"); }
    void OnJointRemoved(PhysJoint*) override { events.push_back("joint"); }
    int32 OnBodyOutOfBounds(b2Body* b) override
    {
        outOfBounds.push_back(b);
        return answer;
    }

    std::vector<const char*> events;
    std::vector<b2Body*> outOfBounds;
    int32 answer = 0;
};

TEST(WorldTest, WorldWithOnlyTheGroundBodyAdvancesWithoutEffect)
{
    auto world = scene::MakeWorld();
    ASSERT_NE(world->GetGroundBody(), nullptr);
    EXPECT_TRUE(world->GetGroundBody()->IsStatic());
    for (int i = 0; i < 10; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    EXPECT_EQ(world->bodyCount, 1);
    EXPECT_EQ(world->contactCount, 0);
    EXPECT_EQ(world->GetGroundBody()->position.x, 0.0f);
}

TEST(WorldTest, ZeroStepClearsTheInverseAndTheNextRatio)
{
    auto world = scene::MakeWorld();
    struct Case { float dt; float invDt; float ratio; };
    const Case cases[] = {{0.01f, 100.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {0.01f, 100.0f, 0.0f}, {0.01f, 100.0f, 1.0f}, {0.02f, 50.0f, 2.0f}};
    for (const Case& c : cases) {
        world->Advance(c.dt, scene::kIterations);
        EXPECT_FLOAT_EQ(CurrentTimeStep().inv_dt, c.invDt);
        if (c.ratio >= 0.0f) {
            EXPECT_FLOAT_EQ(CurrentTimeStep().dtRatio, c.ratio);
        }
    }
}

TEST(WorldTest, ZeroAdvanceFlushesRemovalsAndOnlyDamps)
{
    auto world = scene::MakeWorld();
    b2CircleDef circle;
    circle.density = 1.0f;
    BodyDef def;
    def.AddShape(&circle);
    def.linearDamping = 0.5f;
    def.linearVelocity.Set(10.0f, 0.0f);
    def.position.Set(100.0f, 100.0f);
    b2Body* damped = world->AddBody(&def);
    b2Body* doomed = scene::AddCircle(*world, b2Vec2(500.0f, 100.0f), 1.0f, 1.0f);
    world->RemoveBody(doomed);
    world->RemoveBody(doomed);
    EXPECT_EQ(world->bodyCount, 2);
    world->Advance(0.0f, 0);
    EXPECT_EQ(world->removalList, nullptr);
    EXPECT_FLOAT_EQ(damped->linearVelocity.x, 5.0f);
    EXPECT_FLOAT_EQ(damped->position.x, 100.0f);
    EXPECT_FLOAT_EQ(damped->linearVelocity.y, 0.0f);
}

TEST(WorldTest, StoppedModeMakesNoTouchingContacts)
{
    auto world = scene::MakeWorld();
    world->contactManager.simulationStopped = 1;
    b2Body* a = scene::AddBox(*world, b2Vec2(0.0f, 500.0f), b2Vec2(kHalf, kHalf), 1.0f);
    b2Body* b = scene::AddBox(*world, b2Vec2(30.0f, 500.0f), b2Vec2(kHalf, kHalf), 1.0f);
    for (int i = 0; i < 20; ++i)
        world->Advance(0.0f, scene::kIterations);
    EXPECT_EQ(a->contactList, nullptr);
    EXPECT_EQ(b->contactList, nullptr);
    for (PhysContact* c = world->contactList; c != nullptr; c = c->next)
        EXPECT_EQ(c->GetManifoldCount(), 0);
    EXPECT_FLOAT_EQ(a->position.x, 0.0f);
    EXPECT_FLOAT_EQ(b->position.x, 30.0f);
    EXPECT_FLOAT_EQ(a->position.y, 500.0f);

    world->contactManager.simulationStopped = 0;
    world->Advance(scene::kStep, scene::kIterations);
    ASSERT_NE(a->contactList, nullptr);
    EXPECT_LT(a->position.x, 0.0f);
    EXPECT_GT(b->position.x, 30.0f);
}

TEST(WorldTest, RestingBodySleepsUnlessItsIslandMayNot)
{
    struct Case { uint8 allowSleep; bool sleeps; };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        auto world = scene::MakeWorld();
        scene::AddGround(*world);
        b2Body* bottom = scene::AddBox(*world, b2Vec2(0.0f, kHalf), b2Vec2(kHalf, kHalf), 1.0f);
        b2Body* top = scene::AddBox(*world, b2Vec2(0.0f, 3.0f * kHalf), b2Vec2(kHalf, kHalf), 1.0f);
        top->flags = c.allowSleep ? (top->flags | b2Body::e_allowSleepFlag) : (top->flags & ~b2Body::e_allowSleepFlag);
        const int steps = StepsUntilAsleep(*world, {bottom, top}, 300);
        EXPECT_EQ(steps > 0, c.sleeps);
        EXPECT_EQ(bottom->IsSleeping(), c.sleeps);
        if (c.sleeps) {
            // Half a second of rest at least.
            EXPECT_GE(steps, 50);
        }
    }
}

TEST(WorldTest, GravitySuspendedSkipsOneStepOfGravity)
{
    auto world = scene::MakeWorld();
    b2Body* b = scene::AddCircle(*world, b2Vec2(0.0f, 3000.0f), 10.0f, 1.0f);
    b->linearVelocity.Set(0.0f, -5.0f);
    b->gravitySuspended = 1;
    world->Advance(scene::kStep, scene::kIterations);
    EXPECT_FLOAT_EQ(b->linearVelocity.y, -5.0f);
    EXPECT_FLOAT_EQ(b->position.y, 3000.0f - 0.05f);
    EXPECT_EQ(b->gravitySuspended, 0);
    world->Advance(scene::kStep, scene::kIterations);
    EXPECT_FLOAT_EQ(b->linearVelocity.y, -5.0f - 9.81f);
}

TEST(WorldTest, FixedAngleKeepsTheAngleButNotTheSpin)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* b = scene::AddBox(*world, b2Vec2(0.0f, 3000.0f), b2Vec2(kHalf, kHalf), 1.0f, 0.3f);
    b->fixedAngle = 1;
    b->angularVelocity = 2.0f;
    b->linearVelocity.Set(10.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    EXPECT_FLOAT_EQ(b->rotation, 0.3f);
    EXPECT_FLOAT_EQ(b->angularVelocity, 2.0f);
    EXPECT_NEAR(b->position.x, 1.0f, 1e-3f);
}

TEST(WorldTest, BodyLeavingTheWorldBoxReachesTheListener)
{
    for (int32 answer : {0, 1}) {
        auto world = scene::MakeWorld();
        RecordingListener listener;
        listener.answer = answer;
        world->SetEventListener(&listener);
        // Bodies on either side in the list, so the walk goes on past the one that leaves.
        b2Body* before = scene::AddCircle(*world, b2Vec2(-3000.0f, 5000.0f), 10.0f, 1.0f);
        b2Body* faller = scene::AddCircle(*world, b2Vec2(0.0f, -1000.0f), 10.0f, 1.0f);
        faller->linearVelocity.Set(0.0f, -10000.0f);
        b2Body* other = scene::AddCircle(*world, b2Vec2(3000.0f, 5000.0f), 10.0f, 1.0f);
        const int32 bodies = world->bodyCount;

        // The swept box of the first step still reaches into the world.
        world->Advance(scene::kStep, scene::kIterations);
        EXPECT_FALSE(faller->IsFrozen());
        world->Advance(scene::kStep, scene::kIterations);
        ASSERT_EQ(listener.outOfBounds.size(), 1u);
        EXPECT_EQ(listener.outOfBounds[0], faller);
        EXPECT_TRUE(faller->IsFrozen());
        // The list runs newest first, so "before" is solved after the body that left.
        const float fallen = 5000.0f - 3.0f * 981.0f * scene::kStep * scene::kStep;
        EXPECT_NEAR(before->position.y, fallen, 1e-3f);
        EXPECT_NEAR(other->position.y, fallen, 1e-3f);
        world->Advance(scene::kStep, scene::kIterations);
        EXPECT_EQ(world->bodyCount, answer == 1 ? bodies - 1 : bodies);
        // A frozen body is skipped by the island search, so it is offered only once.
        EXPECT_EQ(listener.outOfBounds.size(), 1u);
    }
}

TEST(WorldTest, StackOfTenSleepsOnceEveryBoxHasRestedForTheTimeToSleep)
{
    // Boxes 200 x 50 units. Square boxes of this size stand too but keep rocking by a few units a
    // second, far above the sleep tolerance of 0.01 units a second, and never sleep.
    const b2Vec2 half(100.0f, 25.0f);
    // A stack put down in place settles within a few seconds; twenty is far past that, so a stack that
    // never comes to rest fails here rather than running on.
    constexpr int kMaxSteps = 2000;
    auto world = scene::MakeWorld();
    scene::AddGround(*world);
    const std::vector<b2Body*> boxes = BuildStack(*world, 10, half);

    // Each box's time at rest as the sleep rule counts it: under both tolerances after a step adds the
    // step's time, anything faster starts it again from 0.
    std::vector<float> rested(boxes.size(), 0.0f);
    int due = -1, asleep = -1;
    for (int step = 1; step <= kMaxSteps && asleep < 0; ++step) {
        world->Advance(scene::kStep, scene::kIterations);
        float least = kTimeToSleep * 1e6f;
        bool all = true;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const b2Body* b = boxes[i];
            const float speed2 = b2Dot(b->linearVelocity, b->linearVelocity);
            const float turn2 = b->angularVelocity * b->angularVelocity;
            const bool resting = speed2 <= kLinearSleepTolerance * kLinearSleepTolerance
                && turn2 <= kAngularSleepTolerance * kAngularSleepTolerance;
            rested[i] = resting ? rested[i] + scene::kStep : 0.0f;
            least = std::min(least, rested[i]);
            all = all && b->IsSleeping();
        }
        if (due < 0 && least >= kTimeToSleep)
            due = step;
        if (all)
            asleep = step;
    }
    ASSERT_NE(asleep, -1) << "asleep within " << kMaxSteps * scene::kStep << " s";
    EXPECT_EQ(asleep, due) << "the stack sleeps at the step its last box has rested half a second, not before or after";
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i]->position.x, 0.0f, 0.1f * half.x);
        EXPECT_NEAR(boxes[i]->position.y, half.y + 2.0f * half.y * static_cast<float>(i), 0.1f * half.y);
    }
}

TEST(WorldTest, ABodyFasterThanEitherSleepToleranceStaysAwake)
{
    // A ball drifting or turning alone, without gravity: under both tolerances it sleeps once it has rested half
    // a second, above either it never does.
    struct Case { const char* what; float speed; float turn; bool sleeps; };
    const Case cases[] = {
        {"drifting under the tolerance", 0.5f * kLinearSleepTolerance, 0.0f, true},
        {"drifting above the tolerance", 2.0f * kLinearSleepTolerance, 0.0f, false},
        {"turning under the tolerance", 0.0f, 0.5f * kAngularSleepTolerance, true},
        {"turning above the tolerance", 0.0f, 2.0f * kAngularSleepTolerance, false},
    };
    const int halfASecond = static_cast<int>(kTimeToSleep / scene::kStep + 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto world = scene::MakeWorld(b2Vec2(0.0f, 0.0f));
        b2Body* ball = scene::AddCircle(*world, b2Vec2(0.0f, 3000.0f), 10.0f, 1.0f);
        ball->linearVelocity.Set(c.speed, 0.0f);
        ball->angularVelocity = c.turn;
        const int steps = StepsUntilAsleep(*world, {ball}, 10 * halfASecond);
        if (c.sleeps) {
            // The rest is counted step by step in floats: the half second may take one step more.
            EXPECT_GE(steps, halfASecond);
            EXPECT_LE(steps, halfASecond + 1);
        } else {
            EXPECT_EQ(steps, -1);
        }
    }
}

TEST(WorldTest, PyramidOfTwentyRowsStands)
{
    auto world = scene::MakeWorld();
    scene::AddGround(*world);
    const std::vector<b2Body*> boxes = BuildPyramid(*world, 20);
    std::vector<b2Vec2> start;
    for (const b2Body* b : boxes)
        start.push_back(b->position);
    for (int i = 0; i < 3000; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    for (size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_TRUE(scene::IsFinite(boxes[i]));
        // Measured drift: under 0.25 half-widths sideways and 0.02 downwards; a box that fell
        // would drop by a whole half-width or more.
        EXPECT_NEAR(boxes[i]->position.x, start[i].x, 0.3f * kHalf) << i;
        EXPECT_NEAR(boxes[i]->position.y, start[i].y, 0.1f * kHalf) << i;
    }
}

TEST(WorldTest, DestructionReleasesEverythingTheWorldOwns)
{
    const int32 before = PhysByteCount();
    {
        auto world = scene::MakeWorld();
        scene::AddGround(*world);
        std::vector<b2Body*> boxes = BuildStack(*world, 5, b2Vec2(kHalf, kHalf));
        for (b2Body* b : boxes) {
            b->name = "a body name long enough to leave the small-string buffer";
            b->typeName = b->name;
            b->childBodies.assign(20, b);
            b->actions = {1, 2, 3};
        }
        RevoluteJointDef hinge;
        hinge.body1 = boxes[0];
        hinge.body2 = boxes[1];
        hinge.anchorPoint = boxes[1]->position;
        world->AddJoint(&hinge);
        for (int i = 0; i < 20; ++i)
            world->Advance(scene::kStep, scene::kIterations);
        world->RemoveBody(boxes[2]);
        EXPECT_GT(world->contactCount, 0);
    }
    EXPECT_EQ(PhysByteCount(), before);
}

}  // namespace
