// The tool state block: force records applied by the frame function (impulses once, forces every frame, linked
// strengths), the records' lists on the entities, shape and joint definitions with their limits, and the
// description tools working on the block.
#include <cmath>

#include <gtest/gtest.h>

#include "CImpulseDescInterface.h"
#include "CJointDefDescInterface.h"
#include "CJointDescInterface.h"
#include "CShapeDescInterface.h"
#include "DescriptionTools.h"
#include "HolderTestUtil.h"
#include "ToolManager.h"
#include "WorldStateBlock.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"

namespace {

// The block is reached through static calls, so whatever one test leaves in it would be seen by
// the next. That is why it is emptied both before and after each test. Every test starts with no
// records and no definitions, and can compare counts with plain numbers.
class WorldStateBlockTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        WorldStateBlock::Reset();
        // Weightless: only the records push.
        World()->gravity.SetZero();
    }
    void TearDown() override
    {
        // Emptied before the base fixture tears down, in the reverse order of SetUp, because the
        // records hold pointers to bodies of the world.
        WorldStateBlock::Reset();
        HolderTest::TearDown();
    }
    // A free square of 20 at the point.
    static b2Body* Free(b2Vec2 at) { return Box(at, {10, 10}, 1.0f); }
    static int ListLength(b2Body* body)
    {
        // Counts by walking the entity's own chain through next, separately from ForceRecordCount.
        // Comparing the two shows that a record was linked or unlinked on both sides. The body
        // must have an entity.
        int n = 0;
        for (ForceRecord* r = GetBodyEntity(body)->forceRecords; r; r = r->next) ++n;
        return n;
    }
};

TEST_F(WorldStateBlockTest, AnImpulsePushesOnceAndAForceEveryFrame)
{
    b2Body* kicked = Free({0, 300});
    b2Body* pushed = Free({300, 300});
    ASSERT_NE(WorldStateBlock::AddForceRecord(kicked, {0, 0}, {1, 0}, ForceKind::Impulse, 0, false, -1, -1), nullptr);
    ASSERT_NE(WorldStateBlock::AddForceRecord(pushed, {0, 0}, {0, 1}, ForceKind::FixedForce, 0, false, -1, -1),
              nullptr);
    // No step has run yet when the velocity is read, so an impulse changes the velocity at once. A
    // vector of length 1 gives 2000 times the inverse mass.
    WorldStateBlock::ApplyForces();
    EXPECT_NEAR(kicked->linearVelocity.x, 2000.0f * kicked->invMass, 1e-4f);
    EXPECT_EQ(WorldStateBlock::ForceRecordCount(), 1) << "the impulse is gone, the force stays";
    EXPECT_EQ(ListLength(kicked), 0);
    EXPECT_EQ(ListLength(pushed), 1);
    // Each round steps first, so it uses up the force applied just before, then applies again for
    // the next round. The kicked body passes through the same four ApplyForces calls; a second
    // push would double its velocity.
    for (int frame = 0; frame < 3; ++frame) {
        StepPhysicsWorld(PhysicsStepSeconds);
        WorldStateBlock::ApplyForces();
    }
    EXPECT_NEAR(kicked->linearVelocity.x, 2000.0f * kicked->invMass, 1e-3f) << "pushed once only";
    EXPECT_GT(pushed->linearVelocity.y, 0.0f);
    EXPECT_EQ(WorldStateBlock::ForceRecordCount(), 1);
}

TEST_F(WorldStateBlockTest, ATurningForcePushesAlongTheBodysOwnAxis)
{
    b2Body* body = Free({0, 300});
    // A quarter turn takes the body's own (1, 0) to (0, 1) in the world. The record's vector stays
    // (1, 0), so movement along y shows that it was turned with the body.
    body->SetCenterPose(body->position, b2_pi / 2);
    WorldStateBlock::AddForceRecord(body, {0, 0}, {1, 0}, ForceKind::TurningForce, 0, false, -1, -1);
    WorldStateBlock::ApplyForces();
    // Unlike an impulse, a force needs a step before it shows in the velocity.
    StepPhysicsWorld(PhysicsStepSeconds);
    EXPECT_NEAR(body->linearVelocity.x, 0.0f, 1e-3f);
    EXPECT_GT(body->linearVelocity.y, 0.0f) << "the body's x axis points up";
}

TEST_F(WorldStateBlockTest, ALinkedRecordTakesItsGroupsMarkedLengthOrOne)
{
    struct Case {
        const char* name;
        bool withMarked;
        float factor;
    };
    for (const Case& c : {Case{"marked partner of length 3", true, 3.0f}, Case{"no marked partner", false, 1.0f}}) {
        SCOPED_TRACE(c.name);
        // Emptying the block keeps the first case's marked record from lending its length to the
        // second. The earlier body stays where it is, which does no harm as no step runs here.
        WorldStateBlock::Reset();
        b2Body* body = Free({0, 300});
        body->linearVelocity.SetZero();
        const int group = WorldStateBlock::NextGroupId();
        // Both records carry the same group number, and the partner differs in being marked. With
        // it the impulse of length 1 counts as length 3 and gives 3 * 2000 * invMass; without it
        // the factor falls back to 1.
        WorldStateBlock::AddForceRecord(body, {0, 0}, {1, 0}, ForceKind::Impulse, 1, false, group, 1);
        if (c.withMarked)
            WorldStateBlock::AddForceRecord(body, {0, 0}, {3, 0}, ForceKind::FixedForce, 0, true, group, 2);
        // The partner is itself a force along x, but it adds nothing to the velocity before a
        // step. The value read below therefore comes from the impulse alone.
        WorldStateBlock::ApplyForces();
        EXPECT_NEAR(body->linearVelocity.x, c.factor * 2000.0f * body->invMass, 1e-3f);
    }
}

TEST_F(WorldStateBlockTest, RecordsNeedAnEntityAndRoomAndGoWithTheirBody)
{
    BodyDef def;
    // A body added straight to the world has no entity, so there is no list for a record to join
    // and the call answers null.
    b2Body* bare = World()->AddBody(&def);
    EXPECT_EQ(WorldStateBlock::AddForceRecord(bare, {0, 0}, {1, 0}, ForceKind::FixedForce, 0, false, -1, -1), nullptr);
    b2Body* body = Free({0, 300});
    for (int i = 0; i < WorldStateBlock::kMaxForceRecords; ++i)
        ASSERT_NE(WorldStateBlock::AddForceRecord(body, {0, 0}, {1, 0}, ForceKind::FixedForce, 0, false, -1, -1),
                  nullptr);
    EXPECT_EQ(WorldStateBlock::AddForceRecord(body, {0, 0}, {1, 0}, ForceKind::FixedForce, 0, false, -1, -1), nullptr);
    // The refused record must not have been linked either: the list still holds exactly the
    // maximum.
    EXPECT_EQ(ListLength(body), WorldStateBlock::kMaxForceRecords);
    WorldStateBlock::RemoveLastForceRecord();
    EXPECT_EQ(ListLength(body), WorldStateBlock::kMaxForceRecords - 1);

    // A destroyed body leaves no record behind that would push freed memory.
    DestroyBodyNow(body);
    // Slots may still be counted after the body is gone, but each one left must have a null body.
    // ApplyForces below has to pass over such slots.
    for (int i = 0; i < WorldStateBlock::ForceRecordCount(); ++i)
        EXPECT_EQ(WorldStateBlock::ForceRecordAt(i)->body, nullptr);
    WorldStateBlock::ApplyForces();
}

TEST_F(WorldStateBlockTest, ArrowsArePickedFromTheLastRecordBack)
{
    b2Body* body = Free({0, 300});
    // Every arrow starts at the body's centre, (0, 300), and runs along x, so the two overlap: the
    // first reaches x = 100, the second x = 50.
    const auto add = [body](b2Vec2 vector) {
        return WorldStateBlock::AddForceRecord(body, {0, 0}, vector, ForceKind::FixedForce, 0, false, -1, -1);
    };
    ForceRecord* first = add({100, 0});
    ForceRecord* second = add({50, 0});
    // The point (30, 305) is 5 off both arrows, and the later record wins. At x = 80 the second
    // has already ended, so the first is found. At y = 320 the point is 20 away, too far for
    // either.
    EXPECT_EQ(WorldStateBlock::PickForceRecord(30, 305), second);
    EXPECT_EQ(WorldStateBlock::PickForceRecord(80, 300), first);
    EXPECT_EQ(WorldStateBlock::PickForceRecord(80, 320), nullptr);
    WorldStateBlock::RemoveForceRecord(second);
    // With the later arrow gone, the same point falls through to the one beneath it.
    EXPECT_EQ(WorldStateBlock::PickForceRecord(30, 305), first);
    EXPECT_EQ(ListLength(body), 1);
}

TEST_F(WorldStateBlockTest, ShapeDefinitionsAreCappedPickedMovedAndTurned)
{
    int tag = 7;
    // The two polygons carry user data and the circle carries none, which is what the picks, the
    // average and the move below tell apart. The address is what counts here, not the value 7.
    b2ShapeDef* a = WorldStateBlock::CreatePolyDef(&tag, {0, 0}, 10);
    b2ShapeDef* b = WorldStateBlock::CreatePolyDef(&tag, {100, 0}, 10);
    b2ShapeDef* circle = WorldStateBlock::CreateCircleDef(nullptr, {300, 0}, 15);
    ASSERT_TRUE(a && b && circle);
    EXPECT_EQ(WorldStateBlock::PickShapeDef({305, 5}, nullptr, true), circle);
    EXPECT_EQ(WorldStateBlock::PickShapeDef({100, 5}, nullptr, true), b);
    EXPECT_EQ(WorldStateBlock::PickShapeDef({100, 5}, nullptr, false), nullptr) << "b has user data";
    // The average of (0, 0) and (100, 0). Were the circle at x = 300 counted as well, x would come
    // out at about 133.
    EXPECT_EQ(WorldStateBlock::AverageShapeDefPosition(nullptr), b2Vec2(50, 0));
    WorldStateBlock::MoveShapeDefs({0, 20}, nullptr);
    EXPECT_EQ(a->localPosition, b2Vec2(0, 20));
    EXPECT_EQ(circle->localPosition, b2Vec2(300, 0)) << "only polygons with user data move";
    // A half turn about the polygons' average, by now (50, 20), makes them trade places: a goes
    // from x = 0 to 100 and b from 100 to 0.
    WorldStateBlock::RotateShapeDefs(b2_pi, nullptr);
    EXPECT_NEAR(a->localPosition.x, 100.0f, 1e-3f);
    EXPECT_NEAR(b->localPosition.x, 0.0f, 1e-3f);
    b2PolyDef* hit = nullptr;
    // The point is measured from b's position after the move and the turn, so picking a vertex has
    // to follow the definition to its new place. A result of 0 or more means a hit, and the
    // polygon comes back through the pointer.
    EXPECT_GE(WorldStateBlock::PickPolyDefVertex(b->localPosition + b2Vec2(12, 12), &hit, true), 0);
    EXPECT_EQ(hit, b);

    // Fills what the three definitions above have left free. A failed creation leaves the test
    // through the assertion, so the loop can't run on forever.
    while (WorldStateBlock::ShapeDefCount() < WorldStateBlock::kMaxShapeDefs)
        ASSERT_NE(WorldStateBlock::CreateCircleDef(nullptr, {0, 0}, 1), nullptr);
    EXPECT_EQ(WorldStateBlock::CreateBoxDef(nullptr, {0, 0}, {1, 1}), nullptr) << "63 at most";
    EXPECT_TRUE(WorldStateBlock::RemoveLastShapeDef());
    EXPECT_NE(WorldStateBlock::CreateBoxDef(nullptr, {0, 0}, {1, 1}), nullptr);
}

TEST_F(WorldStateBlockTest, JointDefinitionsLeaveNullSlotsAndDrawTheirSprings)
{
    // The three definitions take slots 0, 1 and 2 in this order, and the deletions further down
    // rely on those numbers.
    JointDef* pin = WorldStateBlock::NewRevoluteJointDef({0, 0});
    JointDef* slider = WorldStateBlock::NewPrismaticJointDef({100, 0}, {100, 80}, {0, 1}, -10, 50);
    auto* rod = static_cast<DistanceJointDef*>(WorldStateBlock::NewDistanceJointDef({200, 0}, {200, 160}));
    ASSERT_TRUE(pin && slider && rod);
    EXPECT_EQ(WorldStateBlock::PinnedPointCount(), 1) << "a slider pinned away from its anchor";
    EXPECT_TRUE(static_cast<PrismaticJointDef*>(slider)->enableLimit);
    EXPECT_EQ(WorldStateBlock::PickJointDef({3, 0}, 10), pin);
    // The point lies 90 along the axis, past both the pinned point at 80 and the upper limit of
    // 50, and is still a hit.
    EXPECT_EQ(WorldStateBlock::PickJointDef({100, 90}, 10), slider) << "along the axis for at least 100";
    EXPECT_EQ(WorldStateBlock::PickJointDef({205, 80}, 10), rod);
    // From (30, 40) to the pin at (0, 0) is a 3-4-5 triangle, hence 50.
    EXPECT_FLOAT_EQ(WorldStateBlock::NearestRevoluteAnchor({30, 40}), 50.0f);

    EXPECT_EQ(rod->springWidth, 0.0f);
    EXPECT_EQ(rod->springSegments, 0);
    WorldStateBlock::ToggleSpring(rod);
    EXPECT_EQ(rod->stiffness, 0.5f);
    // A stiffness of 0.5 gives 0.5 / 0.9 * 54 + 6 = 36. The rod is 160 long, so the segments are
    // 160 / (2 * 6) = 13.3, cut to 13. An even number would be lowered by one, because the count
    // has to be odd.
    const float width = 0.5f / 0.9f * 54.0f + 6.0f;
    EXPECT_FLOAT_EQ(rod->springWidth, width);
    int segments = static_cast<int>(160.0f / (2.0f * std::sqrt(width)));
    if (segments % 2 == 0) --segments;
    EXPECT_EQ(rod->springSegments, segments);
    EXPECT_EQ(rod->springSegments % 2, 1);

    EXPECT_TRUE(WorldStateBlock::DeleteJointDef(1));
    EXPECT_EQ(WorldStateBlock::JointDefCount(), 3) << "a slot in the middle stays, empty";
    EXPECT_EQ(WorldStateBlock::JointDefAt(1), nullptr);
    EXPECT_FALSE(WorldStateBlock::DeleteJointDef(1));
    // Deleting the last slot does shorten the count, by one: it goes from 3 to 2 although slot 1
    // before it is empty too. LastJointDef therefore has to step back over the empty slot to reach
    // the pin.
    EXPECT_TRUE(WorldStateBlock::DeleteJointDef(2));
    EXPECT_EQ(WorldStateBlock::JointDefCount(), 2);
    EXPECT_EQ(WorldStateBlock::LastJointDef(), pin);
}

// The tools are not in the game's table; handed to a manager they edit the block and the world.
TEST_F(WorldStateBlockTest, TheDescriptionToolsEditTheBlockAndTheWorld)
{
    DescriptionTools tools = GetDescriptionTools();
    ToolManager manager;
    // The manager works with pointers to these tools, so they are declared before it and outlive
    // it.
    manager.AddTool(&tools.shape);
    manager.AddTool(&tools.jointDefinition);
    manager.AddTool(&tools.impulse);
    manager.AddTool(&tools.joint);
    EXPECT_EQ(ToolManager::ToolPriority(tools.jointDefinition.toolType), 5);

    tools.shape.position.Set(50, 60);
    tools.shape.SetParam(ShapeToolParam::CreateBox, nullptr);
    ASSERT_EQ(WorldStateBlock::ShapeDefCount(), 1);
    EXPECT_TRUE(tools.shape.HitTest(55, 65));
    // HitTest comes first: it finds the box that DeleteSelected then removes.
    tools.shape.DeleteSelected();
    EXPECT_EQ(WorldStateBlock::ShapeDefCount(), 0);

    auto* rod = static_cast<DistanceJointDef*>(WorldStateBlock::NewDistanceJointDef({0, 0}, {0, 100}));
    EXPECT_TRUE(tools.jointDefinition.HitTest(2, 50));
    tools.jointDefinition.Wheel(1);
    EXPECT_GT(rod->stiffness, 0.0f) << "the wheel makes a rod a spring";
    tools.jointDefinition.DeleteSelected();
    EXPECT_EQ(WorldStateBlock::LastJointDef(), nullptr);

    b2Body* a = Free({0, 300});
    b2Body* b = Free({100, 300});
    RevoluteJointDef hinge;
    hinge.body1 = a;
    hinge.body2 = b;
    hinge.anchorPoint.Set(50, 300);
    ASSERT_NE(CreateJointWithEntity(&hinge), nullptr);
    EXPECT_TRUE(tools.joint.HitTest(50, 300));
    tools.joint.DeleteSelected();
    // The joint leaves the world at once, with no step in between.
    EXPECT_EQ(World()->jointCount, 0);

    // A push dragged from a point of the body the body tool holds.
    CBodyDescInterface bodyTool;
    bodyTool.pickedObject = a;
    // The impulse tool is given no body of its own. It finds the body tool through the global
    // manager, so this one has to contain it and take the global's place for the drag.
    manager.tools.insert(manager.tools.begin(), &bodyTool);
    ToolManager* saved = g_ToolManager;
    g_ToolManager = &manager;
    tools.impulse.SetParam(ForceKind::FixedForce, nullptr);
    tools.impulse.Begin(5, 300);
    manager.mouse.Set(5, 340);
    tools.impulse.Release();
    // Put back before the assertion below, since a failed ASSERT returns at once and would leave
    // the global pointing at a local manager.
    g_ToolManager = saved;
    ASSERT_EQ(WorldStateBlock::ForceRecordCount(), 1);
    // The vector is the mouse at release minus the starting point: (5, 340) - (5, 300) = (0, 40).
    EXPECT_EQ(WorldStateBlock::ForceRecordAt(0)->vector, b2Vec2(0, 40));
    EXPECT_TRUE(tools.impulse.HitTest(5, 320));
    tools.impulse.DeleteSelected();
    // A deleted record shows by its null body; its slot can still be read.
    EXPECT_EQ(WorldStateBlock::ForceRecordAt(0)->body, nullptr);
}

}  // namespace
