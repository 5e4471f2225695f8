#include "SceneHelpers.h"

#include "b2RevoluteJoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

RevoluteJoint* Hinge(PhysWorld& world, b2Body* b1, b2Body* b2, b2Vec2 anchor)
{
    RevoluteJointDef def;
    def.body1 = b1;
    def.body2 = b2;
    def.anchorPoint = anchor;
    return static_cast<RevoluteJoint*>(world.AddJoint(&def));
}

// Average period from the upward zero crossings of x - pivot.x, interpolated between steps.
float MeasurePeriod(PhysWorld& world, const b2Body* bob, float pivotX, int steps)
{
    std::vector<float> crossings;
    float previous = bob->position.x - pivotX;
    for (int i = 1; i <= steps; ++i) {
        world.Advance(scene::kStep, scene::kIterations);
        const float x = bob->position.x - pivotX;
        if (previous < 0.0f && x >= 0.0f)
            crossings.push_back((static_cast<float>(i) - x / (x - previous)) * scene::kStep);
        previous = x;
    }
    if (crossings.size() < 2)
        return 0.0f;
    return (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
}

TEST(RevoluteJointTest, PendulumKeepsItsAnalyticPeriod)
{
    struct Case { float length; float radius; };
    const Case cases[] = {{1000.0f, 20.0f}, {300.0f, 50.0f}};
    for (const Case& c : cases) {
        auto world = scene::MakeWorld();
        const b2Vec2 pivot(0.0f, 5000.0f);
        const float amplitude = 0.05f;
        b2Body* bob = scene::AddCircle(*world, pivot + b2Vec2(c.length * std::sin(amplitude), -c.length * std::cos(amplitude)), c.radius, 1.0f);
        Hinge(*world, world->GetGroundBody(), bob, pivot);

        // Compound pendulum: the bob's own inertia adds to m L^2.
        const float m = bob->mass;
        const float I = bob->I + m * c.length * c.length;
        const float analytic = 2.0f * b2_pi * std::sqrt(I / (m * 981.0f * c.length));
        const float measured = MeasurePeriod(*world, bob, pivot.x, static_cast<int>(6.0f * analytic / scene::kStep));
        EXPECT_NEAR(measured, analytic, 0.01f * analytic) << "length " << c.length;
        EXPECT_NEAR(b2Distance(bob->position, pivot), c.length, 1.0f);
    }
}

TEST(RevoluteJointTest, MotorImpulseStaysWithinStepTimesMaxTorque)
{
    // Reached: the wheel turns at the motor speed and the motor no longer pushes. Saturated: the motor pushes at
    // its full torque every step and the wheel has not got there yet.
    enum class Outcome { Reached, Saturated };
    struct Case { float maxTorque; float speed; float inertiaScale; Outcome outcome; };
    // The wheel (radius 100) has I = m r^2 / 2, 1.57e8 at density 1; at full torque T it needs speed x I / T
    // seconds to get to the speed, which the two seconds of the run cover or not.
    const Case cases[] = {
        {10.0f, 1.0f, 1.0f, Outcome::Saturated},    // 1.6e7 s
        {1e7f, 1.0f, 1.0f, Outcome::Saturated},     // 16 s
        {5e3f, -2.0f, 1e-3f, Outcome::Saturated},   // 63 s
        {1e9f, 1.0f, 1.0f, Outcome::Reached},       // 0.16 s
        {5e5f, -2.0f, 1e-3f, Outcome::Reached},     // 0.63 s
    };
    constexpr int kSteps = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max torque " << c.maxTorque << ", speed " << c.speed);
        auto world = scene::MakeWorld(b2Vec2());
        b2Body* wheel = scene::AddCircle(*world, b2Vec2(0.0f, 1000.0f), 100.0f, c.inertiaScale);
        RevoluteJointDef def;
        def.body1 = world->GetGroundBody();
        def.body2 = wheel;
        def.anchorPoint = wheel->position;
        def.enableMotor = 1;
        def.motorTorque = c.maxTorque;
        def.motorSpeed = c.speed;
        auto* joint = static_cast<RevoluteJoint*>(world->AddJoint(&def));
        ASSERT_NE(joint, nullptr);
        // A wheel turning slower than the sleep tolerance would fall asleep with the motor still on it.
        wheel->flags &= ~b2Body::e_allowSleepFlag;
        const float maxImpulse = scene::kStep * c.maxTorque;
        for (int i = 0; i < kSteps; ++i) {
            const float w0 = wheel->angularVelocity;
            world->Advance(scene::kStep, scene::kIterations);
            ASSERT_LE(std::fabs(joint->motorImpulse), maxImpulse * (1.0f + 1e-5f));
            ASSERT_LE(std::fabs(wheel->angularVelocity - w0), maxImpulse * wheel->invI * (1.0f + 1e-4f) + 1e-6f);
            const float torque = joint->motorImpulse / scene::kStep;
            EXPECT_NEAR(joint->GetMotorTorque(1.0f / scene::kStep), torque, 1e-3f + 1e-6f * std::fabs(torque));
        }
        if (c.outcome == Outcome::Reached) {
            EXPECT_NEAR(wheel->angularVelocity, c.speed, 1e-3f);
            EXPECT_LT(std::fabs(joint->motorImpulse), 1e-3f * maxImpulse) << "nothing left to push against";
        } else {
            EXPECT_NEAR(std::fabs(joint->motorImpulse), maxImpulse, 1e-3f * maxImpulse) << "pushing at full torque";
            // Without a load every step adds the full impulse's spin.
            const float spun = std::copysign(kSteps * maxImpulse * wheel->invI, c.speed);
            EXPECT_NEAR(wheel->angularVelocity, spun, 1e-3f * std::fabs(spun));
            EXPECT_LT(std::fabs(wheel->angularVelocity), std::fabs(c.speed));
        }
        EXPECT_LT(wheel->angularVelocity * c.speed, c.speed * c.speed + 1e-3f);
    }
}

TEST(RevoluteJointTest, LimitsHoldTheRelativeAngle)
{
    struct Case { float lower; float upper; };
    const Case cases[] = {{0.0f, 0.0f}, {-0.2f, 0.3f}};
    for (const Case& c : cases) {
        auto world = scene::MakeWorld();
        // A bar hinged at one end, starting level, so gravity swings it down.
        b2Body* bar = scene::AddBox(*world, b2Vec2(200.0f, 5000.0f), b2Vec2(200.0f, 10.0f), 1.0f);
        RevoluteJointDef def;
        def.body1 = world->GetGroundBody();
        def.body2 = bar;
        def.anchorPoint.Set(0.0f, 5000.0f);
        def.enableLimit = 1;
        def.lowerAngle = c.lower;
        def.upperAngle = c.upper;
        auto* joint = static_cast<RevoluteJoint*>(world->AddJoint(&def));
        for (int i = 0; i < 300; ++i) {
            world->Advance(scene::kStep, scene::kIterations);
            ASSERT_GE(joint->GetJointAngle(), c.lower - 2.0f * b2_angularSlop) << i;
            ASSERT_LE(joint->GetJointAngle(), c.upper + 2.0f * b2_angularSlop) << i;
        }
        EXPECT_EQ(joint->limitState, c.lower == c.upper ? e_equalLimits : e_atLowerLimit);
        EXPECT_NEAR(b2Distance(joint->AnchorPoint1(), joint->AnchorPoint2()), 0.0f, 0.5f);
    }
}

TEST(RevoluteJointTest, BodiesThatCannotTurnGiveFiniteMotionOnly)
{
    auto world = scene::MakeWorld();
    b2BoxDef box;
    box.extents.Set(20.0f, 20.0f);
    box.density = 1.0f;
    BodyDef def;
    def.AddShape(&box);
    def.preventRotation = 1;
    def.position.Set(100.0f, 1000.0f);
    b2Body* slider = world->AddBody(&def);
    b2Body* wall = scene::AddBox(*world, b2Vec2(-300.0f, 1000.0f), b2Vec2(20.0f, 20.0f), 0.0f);
    RevoluteJointDef joint;
    joint.body1 = world->GetGroundBody();
    joint.body2 = slider;
    joint.anchorPoint.Set(0.0f, 1000.0f);
    joint.enableMotor = 1;
    joint.enableLimit = 1;
    joint.motorTorque = 100.0f;
    joint.motorSpeed = 1.0f;
    ASSERT_NE(world->AddJoint(&joint), nullptr);
    RevoluteJointDef statics;
    statics.body1 = world->GetGroundBody();
    statics.body2 = wall;
    statics.anchorPoint.Set(-300.0f, 1000.0f);
    statics.enableMotor = 1;
    statics.motorTorque = 100.0f;
    ASSERT_NE(world->AddJoint(&statics), nullptr);
    for (int i = 0; i < 100; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    EXPECT_TRUE(scene::IsFinite(slider));
    EXPECT_TRUE(scene::IsFinite(wall));
    EXPECT_NEAR(b2Distance(slider->position, b2Vec2(0.0f, 1000.0f)), 100.0f, 1.0f);
}

}  // namespace
