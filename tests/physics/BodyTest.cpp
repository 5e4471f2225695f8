/*
 * Checks how a body definition becomes a live body and how that body reacts afterwards. Shapes
 * contribute mass, centre and inertia, the pose is then expressed at the centre of mass, and a
 * body with no mass is static. Later tests change the state of a live body by sleeping, freezing
 * or moving it, and read back its fields or query the world. Each test builds a world of its own,
 * which must outlive the body pointers taken from it.
 */
#include "SceneHelpers.h"

#include "b2Shape.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The definition places the body's origin, but b->position is the centre of mass. The local offset
// (2,0) is rotated and added to (10,20): unrotated that gives (12,20), and a quarter turn makes
// the offset (0,2), giving (10,22). Mass is pi for radius and density 1. Inertia is half of it,
// because it is taken about the centre of mass and so the offset adds nothing.
TEST(BodyTest, CircleOffTheOriginMovesTheCentreOfMass)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2CircleDef circle;
    circle.radius = 1.0f;
    circle.density = 1.0f;
    circle.localPosition.Set(2.0f, 0.0f);
    struct Case { float rotation; b2Vec2 position; };
    const Case cases[] = {
        {0.0f, b2Vec2(12.0f, 20.0f)},
        {0.5f * b2_pi, b2Vec2(10.0f, 22.0f)},
    };
    for (const Case& c : cases) {
        BodyDef def;
        def.AddShape(&circle);
        def.position.Set(10.0f, 20.0f);
        def.rotation = c.rotation;
        b2Body* b = world->AddBody(&def);
        EXPECT_NEAR(b->mass, b2_pi, 1e-5f);
        EXPECT_NEAR(b->center.x, 2.0f, 1e-6f);
        EXPECT_NEAR(b->center.y, 0.0f, 1e-6f);
        EXPECT_NEAR(b->position.x, c.position.x, 1e-5f);
        EXPECT_NEAR(b->position.y, c.position.y, 1e-5f);
        EXPECT_NEAR(b->I, 0.5f * b2_pi, 1e-5f);
        EXPECT_NEAR(b->invI, 1.0f / (0.5f * b2_pi), 1e-5f);
        EXPECT_FALSE(b->IsStatic());
    }
}

// Extents are half sizes, so each box is 2 x 2 with mass 4. Its own inertia is 4/3 * 2, and its
// distance of 3 from the common centre adds 4 * 9; the two boxes together come to about 77.33.
TEST(BodyTest, MassOfTwoShapesAddsParallelAxisTerms)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2BoxDef left, right;
    left.extents.Set(1.0f, 1.0f);
    right.extents.Set(1.0f, 1.0f);
    left.density = right.density = 1.0f;
    left.localPosition.Set(-3.0f, 0.0f);
    right.localPosition.Set(3.0f, 0.0f);
    BodyDef def;
    def.AddShape(&left);
    def.AddShape(&right);
    b2Body* b = world->AddBody(&def);
    EXPECT_FLOAT_EQ(b->mass, 8.0f);
    EXPECT_NEAR(b->center.x, 0.0f, 1e-6f);
    EXPECT_NEAR(b->I, 2.0f * (4.0f / 3.0f * 2.0f + 4.0f * 9.0f), 1e-4f);
    EXPECT_EQ(b->shapeCount, 2);
    // Shapes are listed in reverse definition order.
    EXPECT_GT(b->shapeList->position.x, 0.0f);
}

// The stored factor is 1 - damping held between 0 and 1: 0.1 gives 0.9, 1.5 would give -0.5 and
// becomes 0, and -1 would give 2 and becomes 1.
TEST(BodyTest, DampingBecomesAClampedFactor)
{
    auto world = scene::MakeWorld(b2Vec2());
    struct Case { float damping; float factor; };
    const Case cases[] = {{0.1f, 0.9f}, {1.5f, 0.0f}, {-1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        b2CircleDef circle;
        circle.density = 1.0f;
        BodyDef def;
        def.AddShape(&circle);
        def.linearDamping = c.damping;
        def.angularDamping = c.damping;
        b2Body* b = world->AddBody(&def);
        EXPECT_FLOAT_EQ(b->linearDamping, c.factor);
        EXPECT_FLOAT_EQ(b->angularDamping, c.factor);
    }
}

// No shape is added, so the body has no mass and is therefore static.
TEST(BodyTest, ProgramMembersStartWithTheirDefaults)
{
    auto world = scene::MakeWorld(b2Vec2());
    int tag = 0;
    BodyDef def;
    def.userData = &tag;
    b2Body* b = world->AddBody(&def);
    EXPECT_EQ(b->userData, &tag);
    EXPECT_EQ(b->parentBody, nullptr);
    EXPECT_EQ(b->linkedBody, nullptr);
    EXPECT_EQ(b->enable, 1);
    EXPECT_EQ(b->saved, 1);
    EXPECT_EQ(b->fixedAngle, 0);
    EXPECT_EQ(b->gravitySuspended, 0);
    EXPECT_TRUE(b->childBodies.empty());
    EXPECT_TRUE(b->actions.empty());
    EXPECT_TRUE(b->IsStatic());
}

// The definition asks for motion in both cases, and it is dropped for two different reasons: the
// first body starts asleep, the second has a shape without density and so is static.
TEST(BodyTest, SleepingDefinitionAndStaticBodyStartAtRest)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2CircleDef circle;
    circle.density = 1.0f;
    b2CircleDef massless;
    struct Case { b2CircleDef* shape; uint8 sleeping; };
    const Case cases[] = {{&circle, 1}, {&massless, 0}};
    for (const Case& c : cases) {
        BodyDef def;
        def.AddShape(c.shape);
        def.isSleeping = c.sleeping;
        def.linearVelocity.Set(5.0f, 1.0f);
        def.angularVelocity = 2.0f;
        b2Body* b = world->AddBody(&def);
        EXPECT_EQ(b->linearVelocity.x, 0.0f);
        EXPECT_EQ(b->linearVelocity.y, 0.0f);
        EXPECT_EQ(b->angularVelocity, 0.0f);
    }
}

TEST(BodyTest, ImpulseAndForceAreIgnoredWhileSleeping)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* b = scene::AddCircle(*world, b2Vec2(0.0f, 0.0f), 1.0f, 1.0f);
    // The flag is set directly, so the body sleeps at once without the world having to be stepped.
    b->flags |= b2Body::e_sleepFlag;
    b->AddImpulse(b2Vec2(10.0f, 0.0f), b2Vec2(0.0f, 1.0f));
    b->ApplyForce(b2Vec2(10.0f, 0.0f), b2Vec2(0.0f, 1.0f));
    EXPECT_EQ(b->linearVelocity.x, 0.0f);
    EXPECT_EQ(b->angularVelocity, 0.0f);
    EXPECT_EQ(b->force.x, 0.0f);
    EXPECT_EQ(b->torque, 0.0f);

    b->WakeUp();
    // The impulse equals the mass, pi, so the speed becomes 1. Applied one unit above the centre
    // it has a moment of -pi, and divided by the inertia pi/2 that gives an angular velocity of
    // -2.
    b->AddImpulse(b2Vec2(b2_pi, 0.0f), b2Vec2(0.0f, 1.0f));
    EXPECT_NEAR(b->linearVelocity.x, 1.0f, 1e-6f);
    EXPECT_NEAR(b->angularVelocity, -b2_pi / (0.5f * b2_pi), 1e-5f);
}

// Freezing gives up the shape's broad-phase proxy, and a pose set afterwards is dropped whole,
// rotation included.
TEST(BodyTest, FrozenBodyIgnoresPoseChanges)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* b = scene::AddCircle(*world, b2Vec2(0.0f, 0.0f), 1.0f, 1.0f);
    b->Freeze();
    EXPECT_EQ(b->shapeList->proxyId, b2_nullProxy);
    b->SetCenterPose(b2Vec2(5.0f, 5.0f), 1.0f);
    EXPECT_EQ(b->position.x, 0.0f);
    EXPECT_EQ(b->rotation, 0.0f);
}

// The earlier pose, position0 and rotation0, is overwritten together with the current one, so no
// movement is left between them. The box query finds the shape at its new place without a step,
// which shows that the proxy moved as well.
TEST(BodyTest, SetCenterPoseMovesShapesAndProxy)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* b = scene::AddBox(*world, b2Vec2(0.0f, 0.0f), b2Vec2(10.0f, 10.0f), 1.0f);
    b->SetCenterPose(b2Vec2(500.0f, 300.0f), 0.25f);
    EXPECT_EQ(b->position.x, 500.0f);
    EXPECT_EQ(b->position0.x, 500.0f);
    EXPECT_EQ(b->rotation0, 0.25f);
    EXPECT_EQ(b->shapeList->position.x, 500.0f);
    PhysShape* found[4];
    b2AABB probe;
    probe.minVertex.Set(499.0f, 299.0f);
    probe.maxVertex.Set(501.0f, 301.0f);
    ASSERT_EQ(world->FindShapesInBox(probe, found, 4), 1);
    EXPECT_EQ(found[0], b->shapeList);
}

// The same definition may be added repeatedly, and each addition makes a shape of its own. The
// 65th is refused by the return value, and the mass confirms that exactly 64 circles of area pi
// were counted.
TEST(BodyTest, ShapesBeyondSixtyFourAreNotRead)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2CircleDef circle;
    circle.density = 1.0f;
    BodyDef def;
    for (int32 i = 0; i < b2_maxShapesPerBody; ++i)
        EXPECT_TRUE(def.AddShape(&circle));
    EXPECT_FALSE(def.AddShape(&circle));
    b2Body* b = world->AddBody(&def);
    EXPECT_EQ(b->shapeCount, b2_maxShapesPerBody);
    EXPECT_NEAR(b->mass, 64.0f * b2_pi, 1e-3f);
}

TEST(BodyTest, BodyWithoutAProxyIsFrozen)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* outside = scene::AddCircle(*world, b2Vec2(0.0f, -5000.0f), 1.0f, 1.0f);
    EXPECT_TRUE(outside->IsFrozen());
    EXPECT_EQ(outside->shapeList->proxyId, b2_nullProxy);

    // Fill the proxy pool (the frozen body holds none): the next body cannot get one either.
    for (int32 i = 0; i < b2_maxProxies; ++i) {
        // A grid of 64 columns, 30 apart, keeps circles of radius 1 from touching: number 65
        // stands at (30,30).
        const b2Body* b = scene::AddCircle(*world, b2Vec2(static_cast<float>(i % 64) * 30.0f, static_cast<float>(i / 64) * 30.0f), 1.0f, 1.0f);
        ASSERT_FALSE(b->IsFrozen()) << i;
    }
    b2Body* late = scene::AddCircle(*world, b2Vec2(3000.0f, 3000.0f), 1.0f, 1.0f);
    EXPECT_TRUE(late->IsFrozen());
    EXPECT_EQ(late->shapeList->proxyId, b2_nullProxy);
    world->Advance(scene::kStep, scene::kIterations);
    EXPECT_EQ(late->position.y, 3000.0f);
}

}  // namespace

// A body made where a removed one stood gets the freed memory back; its serial still tells them apart, also
// across worlds.
TEST(BodyTest, SerialsAreNeverRepeatedWhenMemoryIsReused)
{
    // Lives outside the loop so that serials from the second world are compared with those of the
    // first; insert reports false in .second for a repeat.
    std::set<uint32> seen;
    for (int w = 0; w < 2; ++w) {
        auto world = scene::MakeWorld();
        b2Body* first = scene::AddCircle(*world, b2Vec2(0.0f, 100.0f), 10.0f, 1.0f);
        // Copied before the removal, because afterwards the old pointer may be compared but no
        // longer read through.
        const uint32 firstSerial = first->serial;
        EXPECT_NE(firstSerial, 0u);
        EXPECT_TRUE(seen.insert(firstSerial).second);
        world->RemoveBody(first);
        // A step of zero length moves nothing in time. It gives the world its chance to release
        // the removed body before the next one is allocated.
        world->Advance(0.0f, scene::kIterations);
        b2Body* second = scene::AddCircle(*world, b2Vec2(0.0f, 100.0f), 10.0f, 1.0f);
        EXPECT_EQ(second, first) << "the allocator hands the freed block out again";
        EXPECT_NE(second->serial, firstSerial);
        EXPECT_TRUE(seen.insert(second->serial).second);
    }
}
