/*
 * Checks a slider joint at its limits and under its motor. Slider ties a body to the ground with
 * limits on, and translation is measured from where the body stood when the joint was made. Two
 * tests let the world step, while the clamp test displaces the body and calls the solver stages
 * itself, velocities before positions, because the first stage sets the limit state that the
 * second relies on.
 */
#include "SceneHelpers.h"

#include "b2PrismaticJoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The anchor is the body's own centre, so translation starts at 0 and the limits count from there.
// A refused definition comes back as null, which the cast keeps.
PrismaticJoint* Slider(PhysWorld& world, b2Body* body, b2Vec2 axis, float lower, float upper)
{
    PrismaticJointDef def;
    def.body1 = world.GetGroundBody();
    def.body2 = body;
    def.anchorPoint = body->position;
    def.axis = axis;
    def.enableLimit = 1;
    def.lowerTranslation = lower;
    def.upperTranslation = upper;
    return static_cast<PrismaticJoint*>(world.AddJoint(&def));
}

TEST(PrismaticJointTest, BodyAtTheLimitHolds)
{
    struct Case { b2Vec2 axis; float lower; };
    // Both axes have unit length, so the limits are plain distances. One body drops straight down,
    // the other slides along a slope with 0.8 of gravity.
    const Case cases[] = {{b2Vec2(0.0f, 1.0f), -100.0f}, {b2Vec2(0.6f, 0.8f), -250.0f}};
    for (const Case& c : cases) {
        auto world = scene::MakeWorld();
        b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 3000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
        PrismaticJoint* joint = Slider(*world, body, c.axis, c.lower, 100.0f);
        ASSERT_NE(joint, nullptr);
        // The limit engages at the step after the body reaches it, so the impact may overshoot by
        // one step of travel (about 6 units here); after that the limit holds.
        for (int i = 0; i < 500; ++i) {
            world->Advance(scene::kStep, scene::kIterations);
            // The fall takes about 45 steps in the first case and 80 in the second, so both
            // impacts lie within the first 100 steps, where the wider tolerance applies.
            ASSERT_GE(joint->GetJointTranslation(), c.lower - (i < 100 ? 10.0f : 0.5f)) << i;
        }
        EXPECT_EQ(joint->limitState, e_atLowerLimit);
        EXPECT_NEAR(joint->GetJointTranslation(), c.lower, 0.5f);
        EXPECT_NEAR(joint->GetJointSpeed(), 0.0f, 1.0f);
        EXPECT_NEAR(body->rotation, 0.0f, 1e-3f);
        // Off the axis it has not moved.
        const b2Vec2 d = body->position - b2Vec2(0.0f, 3000.0f);
        // The cross product with a unit axis is the distance from the axis line.
        EXPECT_NEAR(b2Cross(c.axis, d), 0.0f, 0.5f);
    }
}

TEST(PrismaticJointTest, CorrectionBeyondTheUpperLimitIsClampedPerIteration)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 3000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
    PrismaticJoint* joint = Slider(*world, body, b2Vec2(1.0f, 0.0f), -50.0f, 50.0f);
    // Puts the body 10 units past the upper limit without any velocity, so only position
    // correction can bring it back.
    body->SetCenterPose(b2Vec2(60.0f, 3000.0f), 0.0f);
    // Works out the limit state for the new position; without it the position pass would still see
    // the state from before the move.
    joint->PrepareVelocities();
    ASSERT_EQ(joint->limitState, e_atUpperLimit);
    float translation = joint->GetJointTranslation();
    for (int i = 0; i < 5; ++i) {
        joint->SolvePositions();
        const float next = joint->GetJointTranslation();
        // One call may move the body back by no more than the allowed correction, so a deep
        // overlap is removed over several calls instead of in one jump. The next check makes sure
        // no call pushes it outward.
        EXPECT_LE(translation - next, b2_maxLinearCorrection + 1e-3f);
        EXPECT_LE(next, translation);
        translation = next;
    }
    // The five calls together must still bring it back to the limit.
    EXPECT_LT(translation, 50.0f + 0.01f);
}

TEST(PrismaticJointTest, MotorForceIsClampedPerStep)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 3000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
    PrismaticJointDef def;
    def.body1 = world->GetGroundBody();
    def.body2 = body;
    def.anchorPoint = body->position;
    def.axis.Set(1.0f, 0.0f);
    def.enableMotor = 1;
    def.motorSpeed = 100.0f;
    def.motorForce = 1000.0f;
    auto* joint = static_cast<PrismaticJoint*>(world->AddJoint(&def));
    for (int i = 0; i < 100; ++i) {
        // Taken before the step, so the gain can be compared with impulse / mass. The cap is 0.01
        // * 1000 = 10 per step, which for this box of mass 3600 is a gain of about 0.003, far from
        // the motor speed of 100.
        const float v0 = body->linearVelocity.x;
        world->Advance(scene::kStep, scene::kIterations);
        ASSERT_LE(std::fabs(joint->motorImpulse), scene::kStep * def.motorForce * (1.0f + 1e-5f));
        ASSERT_LE(body->linearVelocity.x - v0, scene::kStep * def.motorForce * body->invMass * (1.0f + 1e-4f));
    }
    EXPECT_GT(body->linearVelocity.x, 0.0f);
    // The motor must push along the axis only.
    EXPECT_NEAR(body->linearVelocity.y, 0.0f, 1e-3f);
}

TEST(PrismaticJointTest, ZeroAxisIsRefused)
{
    auto world = scene::MakeWorld();
    b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 3000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
    // A zero vector gives no direction to slide in, so no joint is made and the count stays at 0.
    EXPECT_EQ(Slider(*world, body, b2Vec2(0.0f, 0.0f), 0.0f, 1.0f), nullptr);
    EXPECT_EQ(world->jointCount, 0);
}

}  // namespace
