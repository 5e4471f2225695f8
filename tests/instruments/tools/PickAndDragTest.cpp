// Queries of the live world: bodies and joints under a point, names and collision kinds; dragging a body with
// mouse joints; overlap tests with trial bodies.
#include <cmath>

#include <gtest/gtest.h>

#include "BodyDragJoints.h"
#include "CJointEntity.h"
#include "HolderTestUtil.h"
#include "TrialBodyOverlap.h"
#include "b2DistanceJoint.h"
#include "b2MouseJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"

namespace {

using PickTest = HolderTest;

// Fixture for tests that open a drag. The drag joints sit in static pointers of
// PhysicsWorldHolder, so they are not tied to the life of a fixture object and have to be let go
// explicitly.
class DragTest : public HolderTest {
protected:
    // gtest runs this even when an ASSERT has left the test body early, so a drag that is still
    // open gets closed here too. The drag goes first, before the base class takes down its own
    // state.
    void TearDown() override
    {
        BodyDragJoints::End();
        HolderTest::TearDown();
    }
};

}  // namespace

// A body can hold the point with several shapes but must take one place in the result, so the test
// needs a body whose shapes overlap at the point.
TEST_F(PickTest, BodiesAtPointListsEachBodyUnderThePointOnce)
{
    BodyDef def;
    b2BoxDef left, right;
    // Extents are half sizes: with centres at x -20 and 20 the boxes cover -80 to 40 and -40 to
    // 80, so x 0 lies in both.
    left.extents = right.extents = b2Vec2(60, 60);
    left.density = right.density = 1.0f;
    left.localPosition = b2Vec2(-20, 0);
    right.localPosition = b2Vec2(20, 0);
    def.AddShape(&left);
    def.AddShape(&right);
    def.position = b2Vec2(0, 3000);
    b2Body* twoShapes = CreateBodyWithEntity(&def);  // both shapes hold the point
    b2Body* circle = nullptr;
    {
        b2CircleDef c;
        c.radius = 30;
        c.density = 1;
        BodyDef cd;
        cd.AddShape(&c);
        // The centre is about 14 units from the queried point (10 in x and 10 in y), well inside
        // the radius of 30.
        cd.position = b2Vec2(10, 3010);
        circle = CreateBodyWithEntity(&cd);
    }
    Box(b2Vec2(500, 3000), b2Vec2(50, 50));  // elsewhere
    // A step of zero time lets the world process the new bodies without moving them.
    StepPhysicsWorld(0.0f);

    b2Body* found[kPointQueryCapacity];
    const int count = BodiesAtPoint(b2Vec2(0, 3000), found, kPointQueryCapacity);
    // Three shapes hold the point, but they belong to two bodies. The order of the result is left
    // open, so the next check accepts both orders.
    ASSERT_EQ(count, 2);
    EXPECT_TRUE((found[0] == twoShapes && found[1] == circle) || (found[0] == circle && found[1] == twoShapes));
    // The capacity bounds the count as well as the writes: with room for one body the answer is 1
    // although two match, and with no room it is 0.
    EXPECT_EQ(BodiesAtPoint(b2Vec2(0, 3000), found, 1), 1);
    EXPECT_EQ(BodiesAtPoint(b2Vec2(-2000, 3000), found, kPointQueryCapacity), 0);
    EXPECT_EQ(BodiesAtPoint(b2Vec2(0, 3000), found, 0), 0);
}

// Each joint gets its own pair of bodies far from the others, so a point near one handle cannot
// fall on another joint.
TEST_F(PickTest, JointsArePickedByTheirHandles)
{
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(20, 20));
    b2Body* b = Box(b2Vec2(400, 3000), b2Vec2(20, 20));
    b2Body* c = Box(b2Vec2(0, 5000), b2Vec2(20, 20));
    b2Body* d = Box(b2Vec2(400, 5000), b2Vec2(20, 20));
    b2Body* e = Box(b2Vec2(0, 7000), b2Vec2(20, 20));
    b2Body* f = Box(b2Vec2(100, 7000), b2Vec2(20, 20));
    b2Body* g = Box(b2Vec2(-3000, 1000), b2Vec2(20, 20));
    b2Body* h = Box(b2Vec2(-2600, 1000), b2Vec2(20, 20));

    RevoluteJointDef pinDef;
    pinDef.body1 = a;
    pinDef.body2 = b;
    pinDef.anchorPoint = b2Vec2(0, 3000);
    PhysJoint* pin = CreateJointWithEntity(&pinDef);
    DistanceJointDef rodDef;
    rodDef.Initialize(c, d, c->position, d->position);
    // Zero stiffness is set for this joint alone. The cases expect it to be picked within 10 units
    // of its segment, while the spring below keeps its default stiffness and is picked within its
    // springWidth.
    rodDef.stiffness = 0.0f;
    PhysJoint* rod = CreateJointWithEntity(&rodDef);
    DistanceJointDef springDef;
    springDef.Initialize(g, h, g->position, h->position);
    springDef.springWidth = 30.0f;
    PhysJoint* spring = CreateJointWithEntity(&springDef);
    PrismaticJointDef sliderDef;
    sliderDef.body1 = e;
    sliderDef.body2 = f;
    sliderDef.anchorPoint = e->position;
    sliderDef.axis = b2Vec2(1, 0);
    // From the anchor at x 0 along the axis (1, 0), these limits alone would put the handle at x
    // 100 to 300. The jointData set below is added along the same axis: 1000 + 100 to 1000 + 300.
    sliderDef.lowerTranslation = 100.0f;
    sliderDef.upperTranslation = 300.0f;
    PhysJoint* slider = CreateJointWithEntity(&sliderDef);
    GetJointEntity(slider)->jointData = 1000.0f;  // the handle runs from x 1100 to 1300

    struct Case {
        const char* what;
        b2Vec2 point;
        PhysJoint* expected;
    };
    // Points come in pairs on both sides of a limit: 9 and 11 units from the pin and the rod, 25
    // and 35 from the spring with its width of 30. The point at x 412 is level with the rod but 12
    // units past its end at 400, so the distance is measured to the segment and not to the endless
    // line. The slider answers at its anchor as well as along its shifted handle.
    const Case cases[] = {
        {"pin at its anchor", {0, 3009}, pin},
        {"pin just beyond 10 units", {0, 3011}, nullptr},
        {"rod along its middle", {200, 5009}, rod},
        {"rod beyond 10 units of the segment", {200, 5011}, nullptr},
        {"rod past its end", {412, 5000}, nullptr},
        {"spring within its width", {-2800, 1025}, spring},
        {"spring beyond its width", {-2800, 1035}, nullptr},
        {"slider handle, shifted along its axis", {1200, 7005}, slider},
        {"slider where the unshifted handle would be", {200, 7000}, nullptr},
        {"slider at its anchor", {0, 7008}, slider},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindJointAtPoint(c.point), c.expected);
    }
}

// Names need not be unique. The later body hides the earlier one until it is destroyed, and the
// comparison respects case and full length.
TEST_F(PickTest, FindBodyByNameTakesTheNewestExactMatch)
{
    b2Body* first = Box(b2Vec2(0, 3000), b2Vec2(20, 20), 1.0f, "ball");
    b2Body* second = Box(b2Vec2(100, 3000), b2Vec2(20, 20), 1.0f, "ball");
    EXPECT_EQ(FindBodyByName("ball"), second);
    DestroyBodyNow(second);
    EXPECT_EQ(FindBodyByName("ball"), first);
    EXPECT_EQ(FindBodyByName("Ball"), nullptr);
    EXPECT_EQ(FindBodyByName("bal"), nullptr);
    EXPECT_EQ(FindBodyByName(""), nullptr);
    EXPECT_EQ(FindBodyByName(nullptr), nullptr);
}

// BodyKindFilter turns a kind into filter bits on a shape definition, and BodyKindOfCategory goes
// back from the category bits alone. The round trip is not exact: kind 4 writes 0x8000, which
// reads back as 5, the answer for a category without a kind of its own.
TEST_F(PickTest, CollisionKindsWriteAndReadBackTheirBits)
{
    struct Case {
        int kind;
        uint16 category, mask;
        int16 group;
        bool keepsDensity;
        int readBack;
    };
    const Case cases[] = {
        {0, 0x0001, 0x0FFF, 0, false, 0}, {1, 0x0008, 0x0004, 0, false, 1}, {2, 0x0004, 0x03FD, 0, true, 2},
        {3, 0x0002, 0x0001, -1, true, 3}, {4, 0x8000, 0x0000, 0, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        b2BoxDef def;
        def.density = 2.0f;
        // A starting group of 7 occurs in no row, so the group check proves that the value was
        // overwritten, even where the result is 0.
        def.groupIndex = 7;
        EXPECT_EQ(BodyKindFilter(&def, c.kind), &def);
        EXPECT_EQ(def.categoryBits, c.category);
        EXPECT_EQ(def.maskBits, c.mask);
        EXPECT_EQ(def.groupIndex, c.group);
        // Kinds 2 and 3 keep their density. The others have it set to zero, which in Box2D gives a
        // shape no mass and so makes for a static body.
        EXPECT_EQ(def.density, c.keepsDensity ? 2.0f : 0.0f);
        EXPECT_EQ(BodyKindOfCategory(def.categoryBits), c.readBack);
    }
    // Kinds outside 0 to 4 leave the definition as it was: the category set here, the default mask
    // of 0xFFFF and the density all survive.
    for (int kind : {5, -1, 6}) {
        b2BoxDef def;
        def.categoryBits = 0x0040;
        def.density = 2.0f;
        BodyKindFilter(&def, kind);
        EXPECT_EQ(def.categoryBits, 0x0040);
        EXPECT_EQ(def.maskBits, 0xFFFF);
        EXPECT_EQ(def.density, 2.0f);
    }
    EXPECT_EQ(BodyKindOfCategory(0x0040), 5);

    b2Body* ghost = Box(b2Vec2(0, 3000), b2Vec2(20, 20), 1.0f, "", 0x8000);
    EXPECT_EQ(BodyKind(ghost), 5);
    b2Body* dynamic = Box(b2Vec2(0, 3000), b2Vec2(20, 20));
    EXPECT_EQ(BodyKind(dynamic), 2);
    EXPECT_EQ(BodyKind(World()->GetGroundBody()), 5);  // no shapes
    EXPECT_FALSE(HasGroundKindShape(dynamic));
    // The bits are rewritten on the shapes of a live body, and its kind follows them at once, from
    // 2 to 0, with no step in between.
    SetBodyCollisionBits(dynamic, 0x0001, 0x0FFF);
    EXPECT_TRUE(HasGroundKindShape(dynamic));
    EXPECT_EQ(BodyKind(dynamic), 0);
}

// The x of each vertex is its original index, so the x values left over tell which vertex went.
// Removing index 2 from 0, 1, 2, 3 leaves 0, 1, 3.
TEST_F(PickTest, RemovePolyVertexShiftsTheLaterVerticesDown)
{
    struct Case {
        int index;
        int count;
        float firstXs[4];
    };
    const Case cases[] = {
        {0, 3, {1, 2, 3}}, {2, 3, {0, 1, 3}}, {3, 3, {0, 1, 2}}, {4, 4, {0, 1, 2, 3}}, {-1, 4, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        b2PolyDef def;
        def.vertexCount = 4;
        for (int i = 0; i < 4; ++i) def.vertices[i] = b2Vec2(static_cast<float>(i), 0);
        // The index comes back unchanged even when it is out of range, as with 4 and -1, so the
        // return value does not tell whether a vertex was removed; vertexCount does.
        EXPECT_EQ(RemovePolyVertex(&def, c.index), c.index);
        ASSERT_EQ(def.vertexCount, c.count);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(def.vertices[i].x, c.firstXs[i]);
    }
}

TEST_F(DragTest, ASingleDragPullsTheBodyToTheMouse)
{
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
    ASSERT_TRUE(BodyDragJoints::Begin(body, b2Vec2(10, 3000), false));
    EXPECT_FALSE(BodyDragJoints::Begin(body, b2Vec2(10, 3000), false));  // one drag at a time
    MouseJoint* joint = PhysicsWorldHolder::dragJoint1;
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(PhysicsWorldHolder::dragJoint2, nullptr);
    // The ground body serves as the fixed end of the mouse joint and the dragged body is the
    // moving end.
    EXPECT_EQ(joint->body1, World()->GetGroundBody());
    EXPECT_EQ(joint->body2, body);
    EXPECT_FLOAT_EQ(joint->maxForce, body->mass * 2500.0f);
    // Unlike joints made with CreateJointWithEntity, a drag joint carries no entity, so code that
    // walks the joints must expect null here.
    EXPECT_EQ(GetJointEntity(joint), nullptr);

    // The body is put to sleep by hand, since a sleeping body would not follow the joint. Update
    // has to wake it and reset its sleep timer.
    body->flags |= b2Body::e_sleepFlag;
    body->sleepTime = 3.0f;
    ASSERT_TRUE(BodyDragJoints::Update(b2Vec2(610, 3500), 0));
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_EQ(body->sleepTime, 0.0f);
    // 200 steps of 0.01 make two seconds, time enough for the body to travel about 600 units and
    // settle.
    for (int i = 0; i < 200; ++i) {
        BodyDragJoints::Update(b2Vec2(610, 3500), 0);
        StepPhysicsWorld(0.01f);
    }
    // The first point is the target at the mouse, the second the grabbed spot on the body as it is
    // now.
    b2Vec2 p1, p2;
    ASSERT_TRUE(BodyDragJoints::GetPoints(&p1, &p2));
    EXPECT_EQ(p1, b2Vec2(610, 3500));
    // The grabbed point hangs near the mouse, held by a soft spring against gravity.
    EXPECT_EQ(p2, body->LocalToWorld(joint->localAnchor));
    EXPECT_NEAR(p2.x, 610.0f, 50.0f);
    EXPECT_NEAR(p2.y, 3500.0f, 50.0f);

    const float spinBefore = body->angularVelocity;
    BodyDragJoints::Update(b2Vec2(610, 3500), 2);  // the wheel turns the body with two opposite impulses
    // No step runs between the two readings, so the wheel changes the spin directly inside Update.
    EXPECT_GT(body->angularVelocity, spinBefore + 1.0f);

    BodyDragJoints::End();
    EXPECT_EQ(PhysicsWorldHolder::dragJoint1, nullptr);
    EXPECT_EQ(World()->jointCount, 0);
    EXPECT_FALSE(BodyDragJoints::Update(b2Vec2(0, 0), 0));
    EXPECT_FALSE(BodyDragJoints::GetPoints(&p1, &p2));
    // This drag is left open on purpose of the check that End allows a new one; TearDown closes
    // it.
    EXPECT_TRUE(BodyDragJoints::Begin(body, b2Vec2(0, 3000), false));
}

TEST_F(DragTest, ARotatingDragHoldsTwoTargetsThatTheWheelTurns)
{
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(150, 20));
    ASSERT_TRUE(BodyDragJoints::Begin(body, b2Vec2(0, 3000), true));
    MouseJoint* first = PhysicsWorldHolder::dragJoint1;
    MouseJoint* second = PhysicsWorldHolder::dragJoint2;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The two targets lie 100 units to either side of the mouse, inside the bar's half length of
    // 150.
    EXPECT_EQ(first->target, b2Vec2(100, 3000));
    EXPECT_EQ(second->target, b2Vec2(-100, 3000));
    EXPECT_FLOAT_EQ(first->maxForce, body->mass * 1000000.0f);

    const int steps = 5;  // 0.15 pi
    ASSERT_TRUE(BodyDragJoints::Update(b2Vec2(0, 3000), steps));
    // One wheel step turns the targets by 0.03 pi, so five give about 0.471 radians and an offset
    // of about (89.1, 45.4).
    const float angle = steps * 0.03f * 3.14159265f;
    EXPECT_NEAR(PhysicsWorldHolder::dragOffset.x, 100.0f * std::cos(angle), 1e-2f);
    EXPECT_NEAR(PhysicsWorldHolder::dragOffset.y, 100.0f * std::sin(angle), 1e-2f);
    EXPECT_NEAR(first->target.y - 3000.0f, 100.0f * std::sin(angle), 1e-2f);
    for (int i = 0; i < 300; ++i) {
        // Zero wheel steps keep the offset already turned, so the bar has a steady angle to swing
        // to.
        BodyDragJoints::Update(b2Vec2(0, 3000), 0);
        StepPhysicsWorld(0.01f);
    }
    // The remainder by pi brings the rotation into the range of -pi/2 to pi/2, so whole half turns
    // do not count in the comparison.
    EXPECT_NEAR(std::remainder(body->rotation, 3.14159265f), angle, 0.05f);

    b2Vec2 p1, p2;
    ASSERT_TRUE(BodyDragJoints::GetPoints(&p1, &p2));
    // With two targets the first point is neither of them but the mouse position midway between.
    EXPECT_NEAR(p1.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p1.y, 3000.0f, 1e-3f);
}

TEST_F(DragTest, TheDragEndsWhenItsJointsGoByOtherMeans)
{
    struct Case {
        const char* what;
        void (*remove)(b2Body* body);
    };
    const Case cases[] = {
        {"the body destroyed", [](b2Body* body) { DestroyBodyNow(body); }},
        {"the world cleared", [](b2Body*) { ClearPhysicsWorld(); }},
        {"the world released", [](b2Body*) {
             DestroyPhysicsWorlds();
             // A new world is made at once because the rest of the loop creates bodies in it.
             CreatePhysicsWorld();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
        // A rotating drag fills both joint pointers, so each way of removal has to clear both.
        ASSERT_TRUE(BodyDragJoints::Begin(body, b2Vec2(0, 3000), true));
        // End is not called here. The pointers must become null along with the joints, or the next
        // Begin would take the old drag for a live one and refuse.
        c.remove(body);
        EXPECT_EQ(PhysicsWorldHolder::dragJoint1, nullptr);
        EXPECT_EQ(PhysicsWorldHolder::dragJoint2, nullptr);
        b2Body* next = Box(b2Vec2(0, 3000), b2Vec2(50, 50));
        EXPECT_TRUE(BodyDragJoints::Begin(next, b2Vec2(0, 3000), false));
        BodyDragJoints::End();
        ClearPhysicsWorld();
    }
    // The ground body and null are refused even though no drag is open.
    EXPECT_FALSE(BodyDragJoints::Begin(World()->GetGroundBody(), b2Vec2(0, 0), false));
    EXPECT_FALSE(BodyDragJoints::Begin(nullptr, b2Vec2(0, 0), false));
}

TEST_F(PickTest, TrialBodiesTestShapesAgainstTheGround)
{
    Box(b2Vec2(0, 0), b2Vec2(1000, 50), 0.0f, "ground", 0x0001);
    StepPhysicsWorld(0.0f);
    const int bodies = World()->bodyCount;

    struct Case {
        const char* what;
        b2Vec2 at;
        uint16 category;
        bool touches;
    };
    // The ground reaches up to y 50. A circle of radius 40 at y 80 starts at 40 and overlaps it by
    // 10, while one at y 200 starts at 160. The third row has the overlap of the first but another
    // category, and the answer is false.
    const Case cases[] = {
        {"a ground-kind circle on the ground", {0, 80}, 0x0001, true},
        {"a ground-kind circle above it", {0, 200}, 0x0001, false},
        {"another kind overlapping it", {0, 80}, 0x0004, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b2CircleDef circle;
        circle.radius = 40.0f;
        circle.localPosition = c.at;
        circle.categoryBits = c.category;
        EXPECT_EQ(TrialBodyOverlap::ShapeTouchesGroundKind(&circle), c.touches);
        EXPECT_EQ(World()->bodyCount, bodies);  // the trial body is gone again
        EXPECT_EQ(TrialBodyOverlap::SlotBody(TrialBodyOverlap::SlotB), nullptr);

        b2Body* body = Box(c.at, b2Vec2(30, 30), 1.0f, "", c.category);
        StepPhysicsWorld(0.0f);
        // With a half size of 30 the body at y 80 starts exactly at y 50, so meeting edges already
        // count as touching.
        EXPECT_EQ(TrialBodyOverlap::BodyTouchesGroundKind(body), c.touches);
        // The body must go before the next case, which compares bodyCount with the number taken
        // ahead of the loop.
        DestroyBodyNow(body);
        StepPhysicsWorld(0.0f);
    }

    b2Body* a = Box(b2Vec2(3000, 3000), b2Vec2(30, 30), 1.0f, "", 0x0004);
    // The boxes cover x 2970 to 3030 and 3010 to 3070, an overlap of 20. SlotsOverlap reports it
    // when passed true and not when passed false.
    b2Body* b = Box(b2Vec2(3040, 3000), b2Vec2(30, 30), 1.0f, "", 0x0002);
    StepPhysicsWorld(0.0f);
    TrialBodyOverlap::SetSlot(TrialBodyOverlap::SlotA, a, nullptr);
    // SetSlot returns the body that held the slot before: null for this first use, b when the slot
    // is emptied below. An index outside the two slots is ignored and gives null.
    EXPECT_EQ(TrialBodyOverlap::SetSlot(TrialBodyOverlap::SlotB, b, nullptr), nullptr);
    EXPECT_FALSE(TrialBodyOverlap::SlotsOverlap(false));
    EXPECT_TRUE(TrialBodyOverlap::SlotsOverlap(true));
    EXPECT_EQ(TrialBodyOverlap::SetSlot(2, a, nullptr), nullptr);
    EXPECT_EQ(TrialBodyOverlap::SetSlot(TrialBodyOverlap::SlotB, nullptr, nullptr), b);
    // Slot A still holds its body, but one filled slot has nothing to overlap with.
    EXPECT_FALSE(TrialBodyOverlap::SlotsOverlap(true));
    // The slots are shared state outside the fixture and slot A still points to a body of this
    // world, so it is cleared before the world goes.
    TrialBodyOverlap::ForgetSlots();
}
