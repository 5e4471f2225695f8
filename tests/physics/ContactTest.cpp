/*
 * Follows contacts from the moment two shapes overlap to the impulses that hold a resting body.
 * Adding overlapping bodies is enough to create a contact, so several tests read the world's
 * contact list without a step. Others evaluate a contact and hand it to the solver, or advance the
 * world and look at the resulting manifold and positions. Together they cover material mixing,
 * bounce, shape order, filtering and the carrying over of impulses between steps.
 */
#include "SceneHelpers.h"

#include "b2Contact.h"
#include "b2ContactSolver.h"
#include "b2Shape.h"
#include "b2WorldCallbacks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The radius is fixed at 10, so two such circles overlap when their centres are less than 20
// apart; the tests place them at 15 and 19.
b2Body* AddCircleWith(PhysWorld& world, b2Vec2 p, float friction, float restitution)
{
    b2CircleDef circle;
    circle.radius = 10.0f;
    circle.density = 1.0f;
    circle.friction = friction;
    circle.restitution = restitution;
    BodyDef def;
    def.AddShape(&circle);
    def.position = p;
    return world.AddBody(&def);
}

TEST(ContactTest, FrictionAndRestitutionMixByGeometricMean)
{
    // Both values are the square root of the product: sqrt(0.2 * 0.8) = 0.4 and sqrt(0.4 * 0.9) =
    // 0.6. A zero on either side therefore makes the result zero, whatever the other shape has.
    struct Case { float f1, f2, r1, r2, friction, restitution; };
    const Case cases[] = {
        {0.2f, 0.8f, 0.0f, 0.9f, 0.4f, 0.0f},
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {0.0f, 1.0f, 0.4f, 0.9f, 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        auto world = scene::MakeWorld(b2Vec2());
        AddCircleWith(*world, b2Vec2(0.0f, 0.0f), c.f1, c.r1);
        AddCircleWith(*world, b2Vec2(15.0f, 0.0f), c.f2, c.r2);
        ASSERT_EQ(world->contactCount, 1);
        EXPECT_NEAR(world->contactList->friction, c.friction, 1e-6f);
        EXPECT_NEAR(world->contactList->restitution, c.restitution, 1e-6f);
    }
}

TEST(ContactTest, SolverBiasFromGapAndApproachSpeed)
{
    // The bias has two parts. A positive gap gives minus the gap over the step, -0.01 * 100 = -1,
    // while an overlap gives nothing. A fast approach adds restitution times speed, 0.5 * 2 = 1,
    // but the slow one of 0.5 adds no bounce. In the last case the parts cancel to 0.
    struct Case { float separation; float approach; float restitution; float bias; };
    const Case cases[] = {
        {0.01f, 0.0f, 0.0f, -1.0f},
        {-0.5f, 0.5f, 0.5f, 0.0f},
        {-0.5f, 2.0f, 0.5f, 1.0f},
        {0.01f, 2.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        auto world = scene::MakeWorld(b2Vec2());
        b2Body* a = AddCircleWith(*world, b2Vec2(0.0f, 0.0f), 0.2f, c.restitution);
        b2Body* b = AddCircleWith(*world, b2Vec2(19.0f, 0.0f), 0.2f, c.restitution);
        PhysContact* contact = world->contactList;
        ASSERT_NE(contact, nullptr);
        contact->Evaluate();
        ASSERT_EQ(contact->GetManifoldCount(), 1);
        // Replaces the measured overlap of 1 with the case's value. This has to follow Evaluate,
        // which fills the manifold, and precede the solver, which reads it.
        contact->GetManifolds()[0].points[0].separation = c.separation;
        // Each body gets half the speed towards the other, so the closing speed equals the case's
        // approach.
        a->linearVelocity.Set(0.5f * c.approach, 0.0f);
        b->linearVelocity.Set(-0.5f * c.approach, 0.0f);

        PhysTimeStep step;
        step.dt = 0.01f;
        step.inv_dt = 100.0f;
        step.iterations = 1;
        // Works on memory from the world's stack allocator. It is declared after the world, so it
        // is destroyed first.
        ContactSolver solver(step, &contact, 1, &world->stackAllocator);
        ASSERT_EQ(solver.constraintCount, 1);
        EXPECT_NEAR(solver.constraints[0].points[0].velocityBias, c.bias, 1e-5f);
    }
}

TEST(ContactTest, CircleMetAsFirstShapeGivesContactFromPolygonToCircle)
{
    auto world = scene::MakeWorld(b2Vec2());
    // Created before the box so that the circle comes first. Its lowest point is at 18 and the
    // box's top at 20, an overlap of 2.
    b2Body* circle = scene::AddCircle(*world, b2Vec2(0.0f, 28.0f), 10.0f, 1.0f);
    b2Body* box = scene::AddBox(*world, b2Vec2(0.0f, 0.0f), b2Vec2(20.0f, 20.0f), 1.0f);
    ASSERT_EQ(world->contactCount, 1);
    PhysContact* c = world->contactList;
    // The contact puts the polygon first whatever the creation order, which is why the normal
    // below points up, from box to circle.
    EXPECT_EQ(c->shape1->body, box);
    EXPECT_EQ(c->shape2->body, circle);
    world->Advance(scene::kStep, scene::kIterations);
    ASSERT_EQ(c->GetManifoldCount(), 1);
    const ContactManifold& m = c->GetManifolds()[0];
    EXPECT_NEAR(m.normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(m.normal.y, 1.0f, 1e-5f);
    // The position pass pushes them apart along that normal.
    EXPECT_GT(circle->position.y, 28.0f);
    EXPECT_LT(box->position.y, 0.0f);
}

TEST(ContactTest, StaticPairsAndShapesOfOneBodyNeverCollide)
{
    auto world = scene::MakeWorld();
    scene::AddBox(*world, b2Vec2(0.0f, 0.0f), b2Vec2(50.0f, 50.0f), 0.0f);
    scene::AddBox(*world, b2Vec2(10.0f, 0.0f), b2Vec2(50.0f, 50.0f), 0.0f);
    // The two shapes span -30 to 30 and -10 to 50 in local x, so they overlap within one body. The
    // body sits far from the static boxes, so a contact could come only from a pair that must be
    // ignored.
    b2BoxDef left, right;
    left.extents.Set(30.0f, 30.0f);
    right.extents.Set(30.0f, 30.0f);
    left.density = right.density = 1.0f;
    right.localPosition.Set(20.0f, 0.0f);
    BodyDef def;
    def.AddShape(&left);
    def.AddShape(&right);
    def.position.Set(1000.0f, 1000.0f);
    world->AddBody(&def);
    for (int i = 0; i < 5; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    EXPECT_EQ(world->contactCount, 0);
}

TEST(ContactTest, DefaultFilterDecidesByGroupThenByCategoryAndMask)
{
    // Equal non-zero groups decide alone: positive collides even with empty masks, negative never
    // does. Otherwise each side's mask must contain the other's category. In the sixth case 0x03FD
    // lacks bit 0x0002, so the pair is refused; in the seventh 0x0FFF has it and 0x0001 matches
    // the other way. Groups -2 and -3 differ, so the masks decide there.
    struct Side { uint16 category; uint16 mask; int16 group; };
    struct Case { Side a, b; bool collide; };
    const Case cases[] = {
        {{0x0001, 0xFFFF, 0}, {0x0001, 0xFFFF, 0}, true},
        {{0x0001, 0xFFFF, 3}, {0x0001, 0xFFFF, 3}, true},
        {{0x0001, 0x0000, 3}, {0x0001, 0x0000, 3}, true},
        {{0x0001, 0xFFFF, -2}, {0x0001, 0xFFFF, -2}, false},
        {{0x0001, 0xFFFF, -2}, {0x0001, 0xFFFF, -3}, true},
        {{0x0004, 0x03FD, 0}, {0x0002, 0x0001, -1}, false},
        {{0x0001, 0x0FFF, 0}, {0x0002, 0x0001, -1}, true},
        {{0x8000, 0x0000, 0}, {0x0001, 0xFFFF, 0}, false},
    };
    for (const Case& c : cases) {
        auto world = scene::MakeWorld(b2Vec2());
        b2Body* bodies[2];
        const Side sides[2] = {c.a, c.b};
        for (int i = 0; i < 2; ++i) {
            b2CircleDef circle;
            circle.radius = 10.0f;
            circle.density = 1.0f;
            circle.categoryBits = sides[i].category;
            circle.maskBits = sides[i].mask;
            circle.groupIndex = sides[i].group;
            BodyDef def;
            def.AddShape(&circle);
            def.position.Set(15.0f * static_cast<float>(i), 0.0f);
            bodies[i] = world->AddBody(&def);
        }
        EXPECT_EQ(world->filter->ShouldCollide(bodies[0]->shapeList, bodies[1]->shapeList), c.collide);
        // Asking the filter directly is not enough; the world must also have consulted it before
        // making a contact.
        EXPECT_EQ(world->contactCount, c.collide ? 1 : 0);
    }
}

TEST(ContactTest, RestingBoxKeepsWarmStartedImpulses)
{
    auto world = scene::MakeWorld();
    scene::AddGround(*world);
    // Keeps the box in the solver for all the steps, so that the impulses read below are current
    // ones.
    world->allowSleep = 0;
    b2Body* box = scene::AddBox(*world, b2Vec2(0.0f, 50.0f), b2Vec2(50.0f, 50.0f), 0.001f);
    for (int i = 0; i < 100; ++i)
        world->Advance(scene::kStep, scene::kIterations);
    ASSERT_NE(box->contactList, nullptr);
    PhysContact* c = box->contactList->contact;
    ASSERT_EQ(c->GetManifoldCount(), 1);
    // A copy, because the next Advance updates the contact's manifold and a reference would then
    // compare it with itself.
    const ContactManifold m = c->GetManifolds()[0];
    ASSERT_EQ(m.pointCount, 2);
    EXPECT_NEAR(box->linearVelocity.y, 0.0f, 0.05f);
    // In one step the contact must cancel the speed that gravity adds. The box is 100 by 100 at
    // density 0.001, a mass of 10, so the two points together carry 9810 times the step length.
    const float weightImpulse = box->mass * 981.0f * scene::kStep;
    EXPECT_NEAR(m.points[0].normalImpulse + m.points[1].normalImpulse, weightImpulse, 0.02f * weightImpulse);

    world->Advance(scene::kStep, scene::kIterations);
    const ContactManifold next = c->GetManifolds()[0];
    for (int32 i = 0; i < 2; ++i) {
        // Ids must stay the same between steps, since they are what ties an old impulse to its new
        // point.
        EXPECT_EQ(next.points[i].id.key, m.points[i].id.key);
        EXPECT_NEAR(next.points[i].normalImpulse, m.points[i].normalImpulse, 0.05f * weightImpulse);
    }
}

}  // namespace
