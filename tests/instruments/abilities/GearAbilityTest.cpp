// Gears and the conveyor in a live world: a switched-on gear drags a linked switched-off gear along with
// exactly its turn, two switched-on gears each run their own motor, and the conveyor carries a box at one unit
// a step.
#include <gtest/gtest.h>

#include <string>

#include "AbilityConstants.h"
#include "CPinionAbility.h"
#include "GearTestUtil.h"
#include "ToolManager.h"

namespace {

class GearTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        holder = Make({0, 2800}, {Solid({400, 10}, 0)});
        driverWheel = GearWheel(holder, {-100, 3000});
        drivenWheel = GearWheel(holder, {100, 3000});
        Attach(driverWheel, {AbilityEntry("EOA_PinionAbility", {"3", "20"})});
        Attach(drivenWheel, {AbilityEntry("EOA_PinionAbility", {"2", "20"})});
        driver = AbilityOf<CPinionAbility>(driverWheel, AbilityKind::Pinion);
        driven = AbilityOf<CPinionAbility>(drivenWheel, AbilityKind::Pinion);
        ASSERT_TRUE(driver && driven);
        MouseAt(drivenWheel->position);
        driver->BeginLink();
        EXPECT_TRUE(driver->beltVisible);
        driver->EndLink();
        ASSERT_EQ(driven->partner.Get(), driverWheel);
    }

    b2Body* holder = nullptr;
    b2Body* driverWheel = nullptr;
    b2Body* drivenWheel = nullptr;
    CPinionAbility* driver = nullptr;
    CPinionAbility* driven = nullptr;
};

TEST_F(GearTest, ASwitchedOffGearTurnsExactlyAsTheGearThatDrivesIt)
{
    drivenWheel->enable = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_EQ(drivenWheel->rotation, driverWheel->rotation) << "step " << i;
    }
    EXPECT_NEAR(driverWheel->angularVelocity, 3.0f, 0.1f);
    EXPECT_GT(driverWheel->rotation, 2.5f);
}

// The belt's ratio is one to one whatever the wheels' sizes: the driven wheel copies the driver's turn.
class BeltRatioTest : public GadgetTest {};

TEST_F(BeltRatioTest, ABeltedGearOfAnySizeTurnsOneToOneWithItsDriver)
{
    b2Body* holder = Make({0, 2800}, {Solid({400, 10}, 0)});
    for (const float radius : {8.0f, 20.0f, 45.0f}) {
        SCOPED_TRACE(radius);
        const float x = -300.0f + radius * 10.0f;
        b2Body* driverWheel = GearWheel(holder, {x, 3000});
        b2Body* drivenWheel = GearWheel(holder, {x, 3200}, radius);
        Attach(driverWheel, {AbilityEntry("EOA_PinionAbility", {"3", "20"})});
        Attach(drivenWheel, {AbilityEntry("EOA_PinionAbility", {"2", std::to_string(radius)})});
        auto* driver = AbilityOf<CPinionAbility>(driverWheel, AbilityKind::Pinion);
        ASSERT_NE(driver, nullptr);
        MouseAt(drivenWheel->position);
        driver->BeginLink();
        driver->EndLink();
        drivenWheel->enable = 0;
        const float start = driverWheel->rotation;
        Seconds(0.5f);
        EXPECT_GT(driverWheel->rotation - start, 1.2f) << "turning at 3 a second";
        EXPECT_EQ(drivenWheel->rotation, driverWheel->rotation);
        EXPECT_EQ(drivenWheel->angularVelocity, driverWheel->angularVelocity);
    }
}

TEST_F(GearTest, TwoSwitchedOnGearsEachRunTheirOwnMotor)
{
    Seconds(1.0f);
    EXPECT_NEAR(driverWheel->angularVelocity, 3.0f, 0.1f);
    EXPECT_NEAR(drivenWheel->angularVelocity, 2.0f, 0.1f);
}

TEST_F(GearTest, AMirroredGearTakesItsNewDirectionAtItsNextUpdate)
{
    drivenWheel->enable = 0;
    driverWheel->enable = 0;
    driven->motorSpeed = 2.0f;
    drivenWheel->mirror = 1;
    driven->Mirror();
    EXPECT_FLOAT_EQ(driven->motorSpeed, 2.0f) << "switched off: unchanged for now";
    Steps(1);
    EXPECT_FLOAT_EQ(driven->motorSpeed, -2.0f);
}

TEST_F(GearTest, TheConveyorCarriesABoxOneUnitAStep)
{
    ClearPhysicsWorld();
    // The belt: a solid top the box rests on, and the belt shape reaching just above it.
    b2Body* conveyor = Make({0, 3000}, {Solid({200, 10}, 0), Marked({200, 14}, {0, 0}, kMouthCategoryBits, 0x0004)});
    b2Body* front = GearWheel(conveyor, {-190, 3000}, 10);
    b2Body* back = GearWheel(conveyor, {190, 3000}, 10);
    for (b2Body* roller : {front, back}) {
        Attach(roller, {AbilityEntry("EOA_PinionAbility", {"3"})});
        conveyor->childBodies.push_back(roller);
        roller->parentBody = conveyor;
    }
    Attach(conveyor, {AbilityEntry("EOA_ConveyorAbility", {"0", "", "", "0"})});
    EXPECT_FALSE(GetBodyEntity(conveyor)->animForward);
    // Set down by the player's tool: its solid top takes the fixed kind, the belt keeps its own bits.
    EXPECT_FALSE(RefreshStaticBodyFilter(conveyor));
    int belts = 0, fixed = 0;
    for (const PhysShape* s = conveyor->shapeList; s; s = s->next)
        (s->categoryBits == kMouthCategoryBits ? belts : fixed) += 1;
    EXPECT_EQ(belts, 1);
    EXPECT_EQ(fixed, 1);
    b2Body* box = Make({0, 3020}, {Solid({10, 10})});
    Steps(20);  // it settles on the belt
    const float start = box->position.x;
    Seconds(1.0f);
    EXPECT_NEAR(box->position.x - start, 100.0f, 5.0f) << "belt sign 0: backwards along -x, that is to +x";

    // Carried past the belt's end, it falls.
    Seconds(1.5f);
    EXPECT_GT(box->position.x, 200.0f);
    EXPECT_LT(box->position.y, 2990.0f) << "off the belt, down";

    box->SetCenterPose({0, 3020}, 0.0f);
    box->linearVelocity.SetZero();
    Steps(20);
    conveyor->enable = 0;
    const float stopped = box->position.x;
    Seconds(0.5f);
    EXPECT_NEAR(box->position.x, stopped, 1.0f) << "switched off and not driven, the belt stands";
}

TEST_F(GearTest, AConveyorWithoutTwoRollersDoesNothing)
{
    b2Body* conveyor = Make({0, 3300}, {Solid({200, 10}, 0), Marked({200, 14}, {0, 0}, kMouthCategoryBits, 0x0004)});
    Attach(conveyor, {AbilityEntry("EOA_ConveyorAbility", {"0", "", "", "0"})});
    b2Body* box = Make({0, 3320}, {Solid({10, 10})});
    Steps(20);
    const float start = box->position.x;
    Seconds(0.5f);
    EXPECT_NEAR(box->position.x, start, 1.0f);
}

}  // namespace

TEST_F(GearTest, AGearKeepsItsFrozenAndStaticBits)
{
    // Out of the world's box the engine freezes a body and takes its proxies away.
    driverWheel->SetCenterPose(b2Vec2(1e7f, 1e7f), 0.0f);
    Steps(1);
    ASSERT_TRUE(driverWheel->IsFrozen());
    for (int i = 0; i < 5; ++i) Steps(1);
    EXPECT_TRUE(driverWheel->IsFrozen()) << "the gear's tick keeps the engine's freeze";
    EXPECT_EQ(driverWheel->position, b2Vec2(1e7f, 1e7f)) << "a frozen body is not solved";

    drivenWheel->flags |= b2Body::e_staticFlag;
    driven->Update(0.01f);
    EXPECT_TRUE(drivenWheel->IsStatic());
    EXPECT_FALSE(drivenWheel->IsSleeping()) << "a gear is kept awake";
}
