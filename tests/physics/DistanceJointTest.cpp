/*
 * Tests the distance joint both as a spring and as a rigid rod, the latter chosen by zero
 * stiffness. Some tests advance a whole world and measure the motion or the joint's lifetime;
 * others call the joint's preparation and position passes directly to check single numbers. Those
 * direct calls read the step data behind CurrentTimeStep, which Advance also sets, so a test has
 * to put the values it needs there first. Limits are covered too: static bodies, coincident
 * anchors and very heavy boxes.
 */
#include "SceneHelpers.h"

#include "b2DistanceJoint.h"
#include "b2TimeStep.h"
#include "b2WorldCallbacks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Anchors both ends at the body positions, so the rest length is their distance at the time of the
// call. Bodies moved afterwards leave the joint stretched or squeezed.
DistanceJoint* Connect(PhysWorld& world, b2Body* b1, b2Body* b2, float stiffness, float damping = 0.0f)
{
    DistanceJointDef def;
    def.body1 = b1;
    def.body2 = b2;
    def.anchorPoint1 = b1->position;
    def.anchorPoint2 = b2->position;
    def.stiffness = stiffness;
    def.dampingRatio = damping;
    return static_cast<DistanceJoint*>(world.AddJoint(&def));
}

class CountingListener : public b2WorldListener
{
public:
    void OnJointRemoved(PhysJoint*) override { ++removed; }
    int removed = 0;
};

TEST(DistanceJointTest, UndampedSpringOscillatesWithItsNaturalPeriod)
{
    struct Case { float mass; float period; };
    const Case cases[] = {{1.0f, 1.0f}, {50.0f, 0.5f}, {2.0f, 2.0f}};
    for (const Case& c : cases) {
        auto world = scene::MakeWorld(b2Vec2());
        b2Body* anchor = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
        b2Body* bob = scene::AddMass(*world, b2Vec2(500.0f, 1000.0f), c.mass);
        const float omega = 2.0f * b2_pi / c.period;
        // Stiffness is mass times omega squared, which gives the wanted period for any mass. For
        // mass 2 and period 2, omega is pi and the stiffness about 19.7.
        DistanceJoint* spring = Connect(*world, anchor, bob, c.mass * omega * omega);
        ASSERT_NE(spring, nullptr);
        bob->linearVelocity.Set(50.0f, 0.0f);

        // Period from successive upward crossings of the rest length.
        std::vector<float> crossings;
        float previous = bob->position.x - 500.0f;
        // The bob starts at the rest length moving outwards, so upward crossings fall near 1, 2,
        // 3, 4 and 5 periods. Running for 5.5 periods leaves a margin over the four required.
        const int steps = static_cast<int>(5.5f * c.period / scene::kStep);
        for (int i = 1; i <= steps; ++i) {
            world->Advance(scene::kStep, scene::kIterations);
            const float x = bob->position.x - 500.0f;
            if (previous < 0.0f && x >= 0.0f)
                crossings.push_back((static_cast<float>(i) - x / (x - previous)) * scene::kStep);
            previous = x;
        }
        ASSERT_GE(crossings.size(), 4u);
        // Dividing by the number of intervals, one less than the crossings, averages out the error
        // in each single crossing.
        const float measured = (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
        EXPECT_NEAR(measured, c.period, 0.01f * c.period) << "mass " << c.mass;
        EXPECT_FALSE(spring->broken);
    }
}

TEST(DistanceJointTest, SpringPreparationMatchesTheWorkedNumbers)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* anchor = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    b2Body* bob = scene::AddMass(*world, b2Vec2(100.0f, 1000.0f), 1.0f);
    DistanceJoint* spring = Connect(*world, anchor, bob, 100.0f);
    ASSERT_NEAR(spring->length, 100.0f, 1e-4f);
    // Stretches the spring by 0.1 without a step, so no solver changes the numbers before they are
    // read.
    bob->SetCenterPose(b2Vec2(100.1f, 1000.0f), 0.0f);

    PhysTimeStep& step = CurrentTimeStep();
    step.dt = 0.01f;
    step.inv_dt = 100.0f;
    step.dtRatio = 1.0f;
    spring->PrepareVelocities();
    // With dt = 0.01, stiffness 100 and no damping, gamma is 1 / (0.01 * 0.01 * 100) = 100. The
    // bias is 0.1 * 0.01 * 100 * 100 = 10. The static anchor adds no inverse mass, so the
    // effective mass is 1 / (1 + 100).
    EXPECT_NEAR(spring->gamma, 100.0f, 1e-3f);
    // The tolerance is wider here because the small stretch is the difference of two floats near
    // 100, and its rounding error is multiplied by 100.
    EXPECT_NEAR(spring->bias, 10.0f, 2e-3f);
    EXPECT_NEAR(spring->mass, 1.0f / 101.0f, 1e-6f);
}

TEST(DistanceJointTest, ZeroStepDropsTheWarmStart)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* anchor = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    b2Body* bob = scene::AddMass(*world, b2Vec2(100.0f, 1000.0f), 1.0f);
    DistanceJoint* spring = Connect(*world, anchor, bob, 100.0f);
    world->Advance(scene::kStep, scene::kIterations);
    world->Advance(0.0f, scene::kIterations);
    // Planted by hand after the zero-length step. Preparation scales the old impulse by dtRatio,
    // which is 0 now, so the 5 must vanish without reaching the bob's velocity.
    spring->impulse = 5.0f;
    bob->linearVelocity.SetZero();
    EXPECT_EQ(CurrentTimeStep().dtRatio, 0.0f);
    spring->PrepareVelocities();
    EXPECT_EQ(spring->impulse, 0.0f);
    EXPECT_EQ(bob->linearVelocity.x, 0.0f);
}

TEST(DistanceJointTest, RigidRodCorrectsAtMostTheClampPerIteration)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* anchor = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    b2Body* bob = scene::AddMass(*world, b2Vec2(100.0f, 1000.0f), 1.0f);
    DistanceJoint* rod = Connect(*world, anchor, bob, 0.0f);
    // Makes the rod 10 units too long. The anchor is static, so the bob alone takes up each
    // correction.
    bob->SetCenterPose(b2Vec2(110.0f, 1000.0f), 0.0f);
    CurrentTimeStep().dtRatio = 1.0f;
    rod->PrepareVelocities();
    float x = bob->position.x;
    for (int i = 0; i < 2; ++i) {
        // False means the error is still beyond the tolerance. The first two calls must each move
        // the bob by exactly the clamp, however large the remaining error is.
        EXPECT_FALSE(rod->SolvePositions());
        EXPECT_NEAR(x - bob->position.x, b2_maxLinearCorrection, 1e-3f);
        x = bob->position.x;
    }
    for (int i = 0; i < 3; ++i)
        rod->SolvePositions();
    EXPECT_TRUE(rod->SolvePositions());
    EXPECT_NEAR(b2Distance(rod->AnchorPoint1(), rod->AnchorPoint2()), 100.0f, b2_linearSlop);
}

TEST(DistanceJointTest, AnchorsStayAtTheRodLength)
{
    auto world = scene::MakeWorld();
    b2Body* box = scene::AddBox(*world, b2Vec2(300.0f, 4000.0f), b2Vec2(40.0f, 20.0f), 1.0f, 0.4f);
    DistanceJointDef def;
    def.body1 = world->GetGroundBody();
    def.body2 = box;
    def.anchorPoint1.Set(0.0f, 4500.0f);
    // The anchor is off the centre of a tilted box, so keeping the length depends on the arm
    // turning with the body. The rod is sqrt(330 * 330 + 490 * 490), about 590.8 long.
    def.anchorPoint2.Set(330.0f, 4010.0f);
    def.stiffness = 0.0f;
    auto* rod = static_cast<DistanceJoint*>(world->AddJoint(&def));
    const float length = b2Distance(def.anchorPoint1, def.anchorPoint2);
    EXPECT_NEAR(rod->length, length, 1e-3f);
    for (int i = 0; i < 300; ++i) {
        world->Advance(scene::kStep, scene::kIterations);
        ASSERT_NEAR(b2Distance(rod->AnchorPoint1(), rod->AnchorPoint2()), length, 0.5f) << i;
    }
    EXPECT_NEAR(rod->AnchorPoint1().y, 4500.0f, 1e-3f);
}

TEST(DistanceJointTest, JointBetweenStaticBodiesIsGoneAfterTheNextStep)
{
    auto world = scene::MakeWorld();
    CountingListener listener;
    world->SetEventListener(&listener);
    b2Body* a = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    b2Body* b = scene::AddBox(*world, b2Vec2(300.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
    DistanceJoint* joint = Connect(*world, a, b, 100.0f);
    ASSERT_NE(joint, nullptr);
    // Nothing can move, so the joint is marked broken on creation, but it stays in the world's
    // list until the next step. That step removes it, so the pointer must not be used after
    // Advance.
    EXPECT_TRUE(joint->broken);
    EXPECT_EQ(world->jointCount, 1);
    world->Advance(scene::kStep, scene::kIterations);
    EXPECT_EQ(world->jointCount, 0);
    EXPECT_EQ(a->jointList, nullptr);
    EXPECT_EQ(b->jointList, nullptr);
    EXPECT_EQ(listener.removed, 1);
}

TEST(DistanceJointTest, CoincidentAnchorsApplyNothingAndDoNotBreak)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* a = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    b2Body* b = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    a->linearVelocity.Set(5.0f, 0.0f);
    // By the second round a has drifted for one step at speed 5, so the anchors are a small gap
    // apart instead of equal, and the direction must still stay zero.
    for (float stiffness : {0.0f, 100.0f}) {
        DistanceJoint* joint = Connect(*world, a, b, stiffness);
        world->Advance(scene::kStep, scene::kIterations);
        EXPECT_FALSE(joint->broken);
        EXPECT_EQ(joint->u.x, 0.0f);
        EXPECT_EQ(joint->u.y, 0.0f);
        EXPECT_TRUE(scene::IsFinite(a));
        EXPECT_TRUE(scene::IsFinite(b));
        // Removes the joint so that the next round tests its own stiffness alone.
        world->RemoveJoint(joint);
    }
    // Any pull from the joints would have given b some of a's speed.
    EXPECT_NEAR(b->linearVelocity.x, 0.0f, 1e-6f);
}

}  // namespace

// A box at the game's scale: 300 units a side at density 100 weighs 9e6, an inverse mass below the engine's
// epsilon. A rod or spring holding it from a fixed point (the ground, or a second such box) must hold it, not
// break on its first step.
TEST(DistanceJointTest, RodsHoldingHeavyGameScaleBoxesDoNotBreak)
{
    auto world = scene::MakeWorld();
    b2Body* a = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(150.0f, 150.0f), 100.0f);
    b2Body* b = scene::AddBox(*world, b2Vec2(600.0f, 1000.0f), b2Vec2(150.0f, 150.0f), 100.0f);
    // The mass of 9e6 has an inverse of about 1.1e-7. If the sizes or the epsilon changed so that
    // this failed, the test would no longer reach the case it is meant for.
    ASSERT_LT(a->invMass, b2_epsilon);
    for (b2Body* holder : {world->GetGroundBody(), b}) {
        for (float stiffness : {0.0f, 100.0f}) {
            // Bodies keep their places from earlier rounds, but each rod takes its rest length
            // from where they are now, so it starts unstretched.
            DistanceJoint* rod = Connect(*world, holder, a, stiffness, 0.5f);
            ASSERT_NE(rod, nullptr);
            EXPECT_FALSE(rod->broken) << stiffness;
            for (int i = 0; i < 50; ++i) world->Advance(scene::kStep, scene::kIterations);
            EXPECT_FALSE(rod->broken) << stiffness;
            // A step drops broken joints from the world, so the count confirms that the rod is
            // still there and that earlier rods are gone.
            EXPECT_EQ(world->jointCount, 1) << stiffness;
            world->RemoveJoint(rod);
            world->Advance(0.0f, scene::kIterations);
        }
    }
}
