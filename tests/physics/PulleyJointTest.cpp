/*
 * Checks a pulley joint, which keeps length1 + ratio * length2 equal to the constant taken when
 * the joint is made. Ropes describes the usual setup, and the tests vary ratio, rope length or
 * limits from there. Some only read what AddJoint worked out, one runs the position pass by hand
 * after moving a body, and one steps the world.
 */
#include "SceneHelpers.h"

#include "b2PulleyJoint.h"

#include <gtest/gtest.h>

namespace {

// Rope 1 starts at 300 and rope 2 at 200, so ratio 2 gives a constant of 300 + 2 * 200 = 700. The
// limits of 1000 are well above both lengths, which keeps them out of the way at the start.
PulleyJointDef Ropes(b2Body* b1, b2Body* b2, float ratio)
{
    PulleyJointDef def;
    def.body1 = b1;
    def.body2 = b2;
    def.groundPoint1 = b1->position + b2Vec2(0.0f, 300.0f);
    def.groundPoint2 = b2->position + b2Vec2(0.0f, 200.0f);
    def.anchorPoint1 = b1->position;
    def.anchorPoint2 = b2->position;
    def.ratio = ratio;
    def.maxLength1 = 1000.0f;
    def.maxLength2 = 1000.0f;
    return def;
}

TEST(PulleyJointTest, RopesShorterThanHalfTheMinimumCountAsHalf)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* a = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    b2Body* b = scene::AddMass(*world, b2Vec2(500.0f, 1000.0f), 1.0f);
    PulleyJointDef def = Ropes(a, b, 2.0f);
    // Shortens rope 1 to 0.2, below half the minimum. The constant must then use that half instead
    // of the real length, while rope 2 still enters with its full 200.
    def.groundPoint1 = a->position + b2Vec2(0.0f, 0.2f);
    auto* pulley = static_cast<PulleyJoint*>(world->AddJoint(&def));
    ASSERT_NE(pulley, nullptr);
    EXPECT_NEAR(pulley->constant, 0.5f * b2_minPulleyLength + 2.0f * 200.0f, 1e-3f);
    EXPECT_NEAR(pulley->GetLength2(), 200.0f, 1e-3f);
}

TEST(PulleyJointTest, PullingOneSideDownRaisesTheOtherByTheRatio)
{
    struct Case { float ratio; float pull; };
    // The free side must rise by pull / ratio: 0.5, 3 and 4 units for the three cases.
    for (const Case c : {Case{2.0f, 1.0f}, Case{1.0f, 3.0f}, Case{0.5f, 2.0f}}) {
        auto world = scene::MakeWorld(b2Vec2());
        // Side 1 is held where it is put, so the position pass moves only side 2.
        b2Body* held = scene::AddBox(*world, b2Vec2(0.0f, 1000.0f), b2Vec2(10.0f, 10.0f), 0.0f);
        b2Body* free = scene::AddMass(*world, b2Vec2(500.0f, 1000.0f), 1.0f);
        PulleyJointDef def = Ropes(held, free, c.ratio);
        auto* pulley = static_cast<PulleyJoint*>(world->AddJoint(&def));
        // Moved after the joint exists, so the constant still belongs to the old lengths and rope
        // 1 is now too long by the pull.
        held->SetCenterPose(b2Vec2(0.0f, 1000.0f - c.pull), 0.0f);
        // Must come before the position pass, which is called directly here so that no velocity or
        // gravity takes part.
        pulley->PrepareVelocities();
        for (int i = 0; i < 10; ++i)
            pulley->SolvePositions();
        EXPECT_NEAR(free->position.y, 1000.0f + c.pull / c.ratio, 1e-2f);
        EXPECT_NEAR(pulley->GetLength1() + c.ratio * pulley->GetLength2(), pulley->constant, 1e-2f);
    }
}

TEST(PulleyJointTest, HangingMassesBalanceAtTheRatio)
{
    auto world = scene::MakeWorld();
    b2Body* heavy = scene::AddMass(*world, b2Vec2(0.0f, 2000.0f), 2.0f);
    b2Body* light = scene::AddMass(*world, b2Vec2(500.0f, 2000.0f), 1.0f);
    PulleyJointDef def = Ropes(heavy, light, 2.0f);
    auto* pulley = static_cast<PulleyJoint*>(world->AddJoint(&def));
    for (int i = 0; i < 200; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    // Torque balance: mass 2 on rope 1 against mass 1 on rope 2 with ratio 2.
    EXPECT_NEAR(heavy->linearVelocity.y, 0.0f, 1.0f);
    EXPECT_NEAR(light->linearVelocity.y, 0.0f, 1.0f);
    EXPECT_NEAR(pulley->GetLength1() + 2.0f * pulley->GetLength2(), pulley->constant, 0.5f);
}

TEST(PulleyJointTest, DefaultRopeLimitsAreWhatTheOtherRopeLeaves)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* a = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    b2Body* b = scene::AddMass(*world, b2Vec2(500.0f, 1000.0f), 1.0f);
    // Built without Ropes so that both maximum lengths keep their defaults and AddJoint has to
    // work them out.
    PulleyJointDef def;
    def.body1 = a;
    def.body2 = b;
    def.groundPoint1 = a->position + b2Vec2(0.0f, 300.0f);
    def.groundPoint2 = b->position + b2Vec2(0.0f, 200.0f);
    def.anchorPoint1 = a->position;
    def.anchorPoint2 = b->position;
    def.ratio = 2.0f;
    auto* pulley = static_cast<PulleyJoint*>(world->AddJoint(&def));
    // Each rope may grow until the other is at its minimum. With a constant of 700, rope 1 gets
    // what is left after ratio times the minimum; rope 2 gets what is left after the minimum,
    // divided by the ratio.
    EXPECT_NEAR(pulley->maxLength1, 700.0f - 2.0f * b2_minPulleyLength, 1e-3f);
    EXPECT_NEAR(pulley->maxLength2, (700.0f - b2_minPulleyLength) / 2.0f, 1e-3f);
}

TEST(PulleyJointTest, NonPositiveRatioIsRefused)
{
    auto world = scene::MakeWorld();
    b2Body* a = scene::AddMass(*world, b2Vec2(0.0f, 1000.0f), 1.0f);
    b2Body* b = scene::AddMass(*world, b2Vec2(500.0f, 1000.0f), 1.0f);
    // A ratio of 0 would take rope 2 out of the sum and leave its limit divided by zero. A
    // negative one would make both ropes lengthen together.
    for (float ratio : {0.0f, -1.0f}) {
        PulleyJointDef def = Ropes(a, b, ratio);
        EXPECT_EQ(world->AddJoint(&def), nullptr);
    }
}

}  // namespace
