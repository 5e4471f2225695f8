// The world holder: the fixed-step update in both modes, safe destruction of bodies and joints with their
// entities (at once, deferred, during a step, from the world's listener), clearing, and release with the world.
#include <vector>

#include <gtest/gtest.h>

#include "CJointEntity.h"
#include "HolderTestUtil.h"
#include "b2Contact.h"
#include "b2DistanceJoint.h"
#include "b2RevoluteJoint.h"

namespace {

// Counts the frame updates the holder hands to a body's entity.
class CountingBodyEntity : public CBodyEntity {
public:
    using CBodyEntity::CBodyEntity;
    void Update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0.0f;
};

CountingBodyEntity* SwapInCountingEntity(b2Body* body)
{
    delete static_cast<CBaseEntity*>(body->userData);
    auto* entity = new CountingBodyEntity(body);
    body->userData = static_cast<CBaseEntity*>(entity);
    return entity;
}

PhysJoint* Pin(b2Body* a, b2Body* b, b2Vec2 anchor)
{
    RevoluteJointDef def;
    def.body1 = a;
    def.body2 = b;
    def.anchorPoint = anchor;
    return CreateJointWithEntity(&def);
}

// The bodies' parent and child links of a compound instrument.
void Adopt(b2Body* parent, b2Body* child)
{
    parent->childBodies.push_back(child);
    child->parentBody = parent;
}

// Contact points the world has found; pairs alone are not contacts made.
int ManifoldCount(PhysWorld* world)
{
    int count = 0;
    for (PhysContact* c = world->contactList; c; c = c->next) count += c->GetManifoldCount();
    return count;
}

using StepTest = HolderTest;
using DestroyTest = HolderTest;

}  // namespace

TEST_F(StepTest, FixedStepsFromTheAccumulatorWhileRunning)
{
    struct Case {
        const char* what;
        std::vector<float> frames;
        int steps;  // after all frames
    };
    const Case cases[] = {
        {"a frame of 0.025 s takes two steps", {0.025f}, 2},
        {"its remainder of 0.005 s and the next 0.005 s make one more", {0.025f, 0.005f}, 3},
        {"frames shorter than a step add up", {0.004f, 0.004f, 0.004f}, 1},
        {"a frame of no time takes none", {0.0f}, 0},
        {"a long frame takes every step of its time", {0.5f, 0.003f}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorldHolder::ResetStepAccumulators();
        b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
        CountingAbility* ability = AddCountingAbility(body);
        for (float dt : c.frames) StepPhysicsWorld(dt);
        EXPECT_EQ(ability->updates, c.steps);
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(ability->lastDt, PhysicsStepSeconds);
        }
        DestroyBodyNow(body);
    }
}

TEST_F(StepTest, RunningMovesBodiesAndUpdatesEntitiesWithTheFrameTime)
{
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    CountingBodyEntity* entity = SwapInCountingEntity(body);
    StepPhysicsWorld(0.025f);
    EXPECT_LT(body->position.y, 3000.0f);
    EXPECT_LT(body->linearVelocity.y, 0.0f);
    EXPECT_EQ(entity->updates, 1);
    EXPECT_FLOAT_EQ(entity->lastDt, 0.025f);
    EXPECT_EQ(World()->contactManager.simulationStopped, 0);
}

TEST_F(StepTest, StoppedTicksAbilitiesButNeitherMovesBodiesNorMakesContactsNorUpdatesEntities)
{
    PhysicsWorldHolder::stopped = true;
    b2Body* ground = Box(b2Vec2(0, 0), b2Vec2(1000, 50), 0.0f, "", 0x0001);
    b2Body* body = Box(b2Vec2(0, 90), b2Vec2(50, 50));  // overlapping the ground
    CountingAbility* ability = AddCountingAbility(body);
    CountingBodyEntity* entity = SwapInCountingEntity(ground);
    for (int i = 0; i < 3; ++i) StepPhysicsWorld(0.025f);
    EXPECT_EQ(ability->updates, 7);  // 0.075 s
    EXPECT_EQ(entity->updates, 0);
    EXPECT_EQ(body->position.y, 90.0f);
    EXPECT_EQ(ManifoldCount(World()), 0);
    EXPECT_EQ(World()->contactManager.simulationStopped, 1);

    PhysicsWorldHolder::stopped = false;
    StepPhysicsWorld(0.01f);
    EXPECT_GT(ManifoldCount(World()), 0);
    EXPECT_EQ(entity->updates, 1);
}

TEST_F(StepTest, RunRemainderCarriesOverAStoppedPeriod)
{
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    CountingAbility* ability = AddCountingAbility(body);
    StepPhysicsWorld(0.015f);  // one running step, 0.005 s left
    EXPECT_EQ(ability->updates, 1);
    PhysicsWorldHolder::stopped = true;
    StepPhysicsWorld(0.02f);  // two ticks of the idle accumulator, whose remainder was 0.005 s
    EXPECT_EQ(ability->updates, 3);
    const float heldAt = body->position.y;
    PhysicsWorldHolder::stopped = false;
    StepPhysicsWorld(0.005f);  // the run remainder completes a step
    EXPECT_EQ(ability->updates, 4);
    EXPECT_LT(body->position.y, heldAt);
}

TEST_F(StepTest, PrototypeBodiesAreNotTicked)
{
    b2Body* prototype = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    prototype->prototype = 1;
    CountingAbility* ability = AddCountingAbility(prototype);
    StepPhysicsWorld(0.03f);
    EXPECT_EQ(ability->updates, 0);
}

TEST_F(StepTest, WithoutAWorldNothingHappens)
{
    DestroyPhysicsWorlds();
    StepPhysicsWorld(0.5f);
    ClearPhysicsWorld();
    EXPECT_EQ(ValidateWorldBody(reinterpret_cast<b2Body*>(this)), nullptr);
    EXPECT_EQ(FindBodyByName("a"), nullptr);
    CreatePhysicsWorld();
}

TEST_F(DestroyTest, DestroyBodyNowTakesTheBodyItsEntityAndItsJointsAtOnce)
{
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* b = Box(b2Vec2(200, 3000), b2Vec2(50, 50));
    PhysJoint* joint = Pin(a, b, b2Vec2(100, 3000));
    ASSERT_NE(GetJointEntity(joint), nullptr);
    const int live = CBaseEntity::LiveCount();
    DestroyBodyNow(a);
    EXPECT_FALSE(InWorld(a));
    EXPECT_TRUE(InWorld(b));
    EXPECT_EQ(CBaseEntity::LiveCount(), live - 2);  // the body's and the joint's
    EXPECT_EQ(World()->jointCount, 0);
    EXPECT_EQ(b->jointList, nullptr);
    DestroyBodyNow(a);  // no longer in the world: nothing
    StepPhysicsWorld(0.01f);
    EXPECT_TRUE(InWorld(b));
}

TEST_F(DestroyTest, ACompoundInstrumentGoesAsAWholeTree)
{
    b2Body* parent = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* child1 = Box(b2Vec2(200, 3000), b2Vec2(20, 20));
    b2Body* child2 = Box(b2Vec2(-200, 3000), b2Vec2(20, 20));
    b2Body* grandchild = Box(b2Vec2(-300, 3000), b2Vec2(10, 10));
    b2Body* bystander = Box(b2Vec2(1000, 3000), b2Vec2(10, 10));
    Adopt(parent, child1);
    Adopt(parent, child2);
    Adopt(child2, grandchild);

    DestroyBodyNow(child1);
    EXPECT_FALSE(InWorld(child1));
    EXPECT_TRUE(InWorld(parent));
    EXPECT_TRUE(IsScheduledForDestroy(parent));
    EXPECT_FALSE(IsScheduledForDestroy(child2));

    StepPhysicsWorld(0.01f);  // the next frame: the parent, and through it the rest of the tree
    for (b2Body* gone : {parent, child2, grandchild}) EXPECT_FALSE(InWorld(gone));
    EXPECT_TRUE(InWorld(bystander));
    EXPECT_TRUE(PhysicsWorldHolder::bodiesToDestroy.empty());
}

TEST_F(DestroyTest, ScheduledBodiesLiveUntilTheNextStepAndDuplicatesChangeNothing)
{
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    ScheduleBodyDestroy(body);
    ScheduleBodyDestroy(body);
    EXPECT_EQ(PhysicsWorldHolder::bodiesToDestroy.size(), 1u);
    EXPECT_TRUE(InWorld(body));
    EXPECT_NE(GetBodyEntity(body), nullptr);
    StepPhysicsWorld(0.0f);
    EXPECT_FALSE(InWorld(body));
    EXPECT_FALSE(IsScheduledForDestroy(body));
}

TEST_F(DestroyTest, AnAbilityMayDestroyItsOwnBodyOrAnotherDuringTheTick)
{
    // Body list order is newest first: c ticks before b, b before a.
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* b = Box(b2Vec2(200, 3000), b2Vec2(50, 50));
    b2Body* c = Box(b2Vec2(400, 3000), b2Vec2(50, 50));
    CountingAbility* aAbility = AddCountingAbility(a);
    AddCountingAbility(b)->onUpdate = [b] { DestroyBodyNow(b); };
    AddCountingAbility(b);  // after the destroyer: its entity is gone by then
    CountingAbility* cAbility = AddCountingAbility(c);
    cAbility->onUpdate = [a] { DestroyBodyNow(a); };

    StepPhysicsWorld(0.01f);
    EXPECT_FALSE(InWorld(a));
    EXPECT_FALSE(InWorld(b));
    EXPECT_TRUE(InWorld(c));
    EXPECT_EQ(cAbility->updates, 1);
    (void)aAbility;  // deleted with a's entity before its turn
    StepPhysicsWorld(0.01f);  // the engine frees both
    EXPECT_EQ(World()->bodyCount, 3);  // c, the world's own ground body and the level's ground
}

TEST_F(DestroyTest, AnEntityMadeDuringTheTickIsNotTakenForOneItDestroyed)
{
    // c ticks first: it destroys a and makes a new body, whose entity may take a's entity's address.
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    AddCountingAbility(a);
    b2Body* c = Box(b2Vec2(400, 3000), b2Vec2(50, 50));
    void* const gone = a->userData;
    CountingAbility* made = nullptr;
    int tries = 0;
    AddCountingAbility(c)->onUpdate = [&] {
        if (made || !InWorld(a)) return;
        DestroyBodyNow(a);
        for (; tries < 8 && !made; ++tries) {
            b2Body* fresh = Box(b2Vec2(800, 3000), b2Vec2(10, 10));
            // An allocator that never hands the address on (the sanitizer's) leaves the plain case: the last one.
            if (fresh->userData == gone || tries == 7) made = AddCountingAbility(fresh);
        }
    };
    StepPhysicsWorld(0.01f);
    ASSERT_NE(made, nullptr) << "a body was made during the tick";
    EXPECT_EQ(made->updates, 0) << "a body made during the tick waits for the next one";
    StepPhysicsWorld(0.01f);
    EXPECT_EQ(made->updates, 1);
}

TEST_F(DestroyTest, TheListenerDeletesJointEntitiesOnceWhateverRemovesTheJoint)
{
    struct Case {
        const char* what;
        void (*remove)(b2Body* a, b2Body* b, PhysJoint* joint);
        int entitiesGone;
    };
    const Case cases[] = {
        {"removed with its entity", [](b2Body*, b2Body*, PhysJoint* j) { DestroyJointWithEntity(j); }, 1},
        {"removed by the engine", [](b2Body*, b2Body*, PhysJoint* j) { World()->RemoveJoint(j); }, 1},
        {"with a body the engine flushes",
         [](b2Body* a, b2Body*, PhysJoint*) {
             delete static_cast<CBaseEntity*>(a->userData);  // a body without entity keeps its joints here
             a->userData = nullptr;
             World()->RemoveBody(a);
             StepPhysicsWorld(0.01f);
         },
         2},
        {"with a body the holder destroys", [](b2Body*, b2Body* b, PhysJoint*) { DestroyBodyNow(b); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
        b2Body* b = Box(b2Vec2(200, 3000), b2Vec2(50, 50));
        PhysJoint* joint = Pin(a, b, b2Vec2(100, 3000));
        const int live = CBaseEntity::LiveCount();
        c.remove(a, b, joint);
        EXPECT_EQ(World()->jointCount, 0);
        EXPECT_EQ(CBaseEntity::LiveCount(), live - c.entitiesGone);
        ClearPhysicsWorld();
    }
}

TEST_F(DestroyTest, ABrokenSpringTakesItsEntityAlong)
{
    // Between two static bodies a spring has no mass to act on and breaks at the next step.
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50), 0.0f);
    b2Body* b = Box(b2Vec2(300, 3000), b2Vec2(50, 50), 0.0f);
    DistanceJointDef def;
    def.Initialize(a, b, a->position, b->position);
    PhysJoint* spring = CreateJointWithEntity(&def);
    ASSERT_NE(spring, nullptr);
    const int live = CBaseEntity::LiveCount();
    for (int i = 0; i < 3 && World()->jointCount > 0; ++i) StepPhysicsWorld(0.01f);
    EXPECT_EQ(World()->jointCount, 0);
    EXPECT_EQ(CBaseEntity::LiveCount(), live - 1);
}

TEST_F(HolderTest, ClearKeepsTheGroundBodiesAndLeavesNoJointNorEntity)
{
    b2Body* levelGround = Box(b2Vec2(0, 0), b2Vec2(3000, 50), 0.0f, "ground", 0x0001);
    PhysicsWorldHolder::groundBody = levelGround;
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* b = Box(b2Vec2(200, 3000), b2Vec2(50, 50));
    Pin(a, b, b2Vec2(100, 3000));
    Pin(levelGround, a, b2Vec2(0, 2000));
    ScheduleBodyDestroy(b);
    const int levelGroundEntity = 1;

    ClearPhysicsWorld();
    EXPECT_EQ(World()->jointCount, 0);
    EXPECT_EQ(World()->bodyCount, 2);
    EXPECT_TRUE(InWorld(World()->GetGroundBody()));
    EXPECT_TRUE(InWorld(levelGround));
    EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_ + levelGroundEntity);
    StepPhysicsWorld(0.01f);  // the stale scheduled entry is skipped
    EXPECT_TRUE(InWorld(levelGround));
}

// A clear flushes the removed bodies, so the next level's bodies take their memory: nothing scheduled before the
// clear may destroy them at the next step.
TEST_F(HolderTest, BodiesMadeAfterAClearSurviveWhatWasScheduledBeforeIt)
{
    b2Body* parent = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* child = Box(b2Vec2(200, 3000), b2Vec2(20, 20));
    child->parentBody = parent;
    parent->childBodies.push_back(child);
    ScheduleBodyDestroy(child);
    ClearPhysicsWorld();
    EXPECT_TRUE(PhysicsWorldHolder::bodiesToDestroy.empty());
    b2Body* first = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* second = Box(b2Vec2(200, 3000), b2Vec2(20, 20));
    ASSERT_TRUE(first == parent || first == child || second == parent || second == child)
        << "the allocator hands the freed blocks out again";
    StepPhysicsWorld(0.01f);
    EXPECT_TRUE(InWorld(first));
    EXPECT_TRUE(InWorld(second));
}

TEST_F(HolderTest, ReleasingTheWorldReleasesEveryEntityOnIt)
{
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    b2Body* b = Box(b2Vec2(200, 3000), b2Vec2(50, 50));
    Pin(a, b, b2Vec2(100, 3000));
    b2Body* removed = Box(b2Vec2(400, 3000), b2Vec2(50, 50));
    World()->RemoveBody(removed);  // still waiting in the engine's removal list
    ScheduleBodyDestroy(a);
    PhysicsWorldHolder::groundBody = b;
    DestroyPhysicsWorlds();
    EXPECT_EQ(PhysicsWorldHolder::world, nullptr);
    EXPECT_EQ(PhysicsWorldHolder::groundBody, nullptr);
    EXPECT_TRUE(PhysicsWorldHolder::bodiesToDestroy.empty());
    EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
    CreatePhysicsWorld();
}

TEST_F(HolderTest, WorldBoxGravityAndListenerOfTheCreatedWorld)
{
    const b2Vec2 lower = WorldBoxLower(), upper = WorldBoxUpper();
    EXPECT_FLOAT_EQ(lower.x, -6656.0f);
    EXPECT_FLOAT_EQ(lower.y, -1040.0f);
    EXPECT_FLOAT_EQ(upper.x, 6656.0f);
    EXPECT_FLOAT_EQ(upper.y, 9360.0f);
    EXPECT_FLOAT_EQ(World()->gravity.y, -981.00006f);
    EXPECT_NE(World()->listener, nullptr);
    EXPECT_EQ(World()->listener->OnBodyOutOfBounds(World()->GetGroundBody()), 0);
    // The level's ground comes with the world: static, shapeless, not saved as a body, kept by a clear.
    b2Body* ground = PhysicsWorldHolder::groundBody;
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground, World()->GetGroundBody());
    EXPECT_TRUE(InWorld(ground));
    EXPECT_TRUE(ground->IsStatic());
    EXPECT_EQ(ground->shapeList, nullptr);
    EXPECT_EQ(ground->saved, 0);
    EXPECT_EQ(ground->userData, nullptr);
    ClearPhysicsWorld();
    EXPECT_EQ(PhysicsWorldHolder::groundBody, ground);
    EXPECT_TRUE(InWorld(ground));
    // A body that leaves the world box freezes but stays.
    b2Body* falling = Box(b2Vec2(0, -1000), b2Vec2(50, 50));
    for (int i = 0; i < 10; ++i) StepPhysicsWorld(0.05f);
    EXPECT_TRUE(InWorld(falling));
}
