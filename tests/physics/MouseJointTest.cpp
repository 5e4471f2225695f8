/*
 * Drags bodies with a mouse joint and checks that its pull is capped at step times maximum force,
 * that it vanishes without force or time, that it damps spin, and that a static body does no
 * numerical harm. Grab attaches a body to a target point, SetDragTarget moves that point, and the
 * next Advance turns the distance into an impulse. One test calls the solver stages itself instead
 * of stepping the world.
 */
#include "SceneHelpers.h"

#include "b2MouseJoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The ground fills the first body slot, and the second is the one dragged. The spring settings are
// the same for every test; only target and force limit vary.
MouseJoint* Grab(PhysWorld& world, b2Body* body, b2Vec2 target, float maxForce)
{
    MouseJointDef def;
    def.body1 = world.GetGroundBody();
    def.body2 = body;
    def.target = target;
    def.maxForce = maxForce;
    def.frequencyHz = 5.0f;
    def.dampingRatio = 0.7f;
    def.timeStep = 1.0f / 60.0f;
    return static_cast<MouseJoint*>(world.AddJoint(&def));
}

TEST(MouseJointTest, DragsTowardTheTargetWithAClampedImpulse)
{
    // Maximum force per unit of mass, to be compared with gravity of 981: 2500 can carry the body,
    // 50 cannot.
    struct Case { float forceScale; };
    for (const Case c : {Case{2500.0f}, Case{50.0f}}) {
        auto world = scene::MakeWorld();
        b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 2000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
        MouseJoint* joint = Grab(*world, body, body->position, body->mass * c.forceScale);
        // The cap covers one whole step, not one iteration. At scale 2500 and a step of 0.01 it
        // allows a speed change of 25.
        const float maxImpulse = scene::kStep * joint->maxForce;
        // The pointer moves 500 units over a second, then rests.
        for (int i = 0; i < 300; ++i) {
            // The target goes from x = 5 to x = 500 in steps of 5, then stays for the other 200
            // steps.
            if (i < 100)
                joint->SetDragTarget(b2Vec2(5.0f * static_cast<float>(i + 1), 2000.0f));
            world->Advance(scene::kStep, scene::kIterations);
            ASSERT_LE(joint->impulse.Length(), maxImpulse * (1.0f + 1e-5f)) << i;
        }
        // Distance from the grabbed point on the body to the target, which is what the spring
        // tries to close.
        const float end = b2Distance(joint->AnchorPoint2(), joint->target);
        if (c.forceScale > 1000.0f) {
            // Strong enough to hold the body against gravity close to the target.
            EXPECT_LT(end, 20.0f);
        } else {
            // Too weak to carry the body's weight: it falls behind and pulls at full strength.
            EXPECT_GT(end, 100.0f);
            EXPECT_NEAR(joint->impulse.Length(), maxImpulse, 1e-3f * maxImpulse);
        }
    }
}

TEST(MouseJointTest, NoForceOrNoStepAppliesNothing)
{
    struct Case { float maxForce; float dt; };
    // The first case has a cap of zero. The second has ample force but no time for it to act in.
    for (const Case c : {Case{0.0f, scene::kStep}, Case{1e9f, 0.0f}}) {
        auto world = scene::MakeWorld(b2Vec2());
        b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 2000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
        // The target starts off the body and then moves further away, so the spring is stretched
        // and zero impulse cannot be explained by a joint at rest. Without gravity, any speed
        // would come from the joint.
        MouseJoint* joint = Grab(*world, body, body->position + b2Vec2(10.0f, 0.0f), c.maxForce);
        joint->SetDragTarget(b2Vec2(500.0f, 2000.0f));
        world->Advance(c.dt, scene::kIterations);
        EXPECT_EQ(joint->impulse.x, 0.0f);
        EXPECT_EQ(joint->impulse.y, 0.0f);
        EXPECT_EQ(body->linearVelocity.x, 0.0f);
    }
}

TEST(MouseJointTest, DampsTheSpinOfTheDraggedBody)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* body = scene::AddBox(*world, b2Vec2(0.0f, 2000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
    Grab(*world, body, body->position, body->mass * 100.0f);
    body->angularVelocity = 1.0f;
    for (int i = 1; i <= 3; ++i) {
        world->Advance(scene::kStep, scene::kIterations);
        // The body is held at its centre, so the spring has no lever arm and only the damping
        // acts: a factor of 0.98 per step gives 0.98, 0.9604 and 0.9412.
        EXPECT_NEAR(body->angularVelocity, std::pow(0.98f, static_cast<float>(i)), 1e-5f);
    }
}

TEST(MouseJointTest, StaticBodyStaysFinite)
{
    auto world = scene::MakeWorld();
    b2Body* wall = scene::AddBox(*world, b2Vec2(0.0f, 2000.0f), b2Vec2(30.0f, 30.0f), 0.0f);
    b2Body* body = scene::AddBox(*world, b2Vec2(500.0f, 2000.0f), b2Vec2(30.0f, 30.0f), 1.0f);
    MouseJoint* joint = Grab(*world, wall, wall->position, 1000.0f);
    // The wall has no mass to derive a spring from, so both softness terms are zero.
    EXPECT_EQ(joint->gamma, 0.0f);
    EXPECT_EQ(joint->beta, 0.0f);
    // A joint on a static body is never reached by an island; driving it by hand stays finite.
    joint->SetDragTarget(b2Vec2(100.0f, 2000.0f));
    joint->PrepareVelocities();
    // Filled in by hand because no Advance does it here; the two fields must stay reciprocal.
    PhysTimeStep step;
    step.dt = scene::kStep;
    step.inv_dt = 1.0f / scene::kStep;
    joint->SolveVelocities(&step);
    EXPECT_TRUE(std::isfinite(joint->impulse.x));
    EXPECT_TRUE(scene::IsFinite(wall));
    world->Advance(scene::kStep, scene::kIterations);
    EXPECT_TRUE(scene::IsFinite(body));
}

}  // namespace
