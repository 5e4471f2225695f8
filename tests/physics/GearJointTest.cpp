/*
 * Runs a gear joint that couples a motor-driven hinge to a slider, and checks that the coupled sum
 * holds while both move, that the gear goes when one of its joints is removed, and that unsuitable
 * pairs are refused. The rig adds hinge and slider before the gear, because the gear definition
 * points at both. Every test builds its own world, so no state passes between them.
 */
#include "SceneHelpers.h"

#include "b2GearJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2WorldCallbacks.h"

#include <gtest/gtest.h>

namespace {

class CountingListener : public b2WorldListener
{
public:
    void OnJointRemoved(PhysJoint*) override { ++removed; }
    int removed = 0;
};

struct GearRig
{
    explicit GearRig(PhysWorld& world, float ratio)
    {
        wheel = scene::AddCircle(world, b2Vec2(0.0f, 1000.0f), 50.0f, 1.0f);
        rack = scene::AddBox(world, b2Vec2(300.0f, 1000.0f), b2Vec2(40.0f, 10.0f), 1.0f);
        RevoluteJointDef hinge;
        hinge.body1 = world.GetGroundBody();
        hinge.body2 = wheel;
        hinge.anchorPoint = wheel->position;
        hinge.enableMotor = 1;
        hinge.motorSpeed = 1.0f;
        hinge.motorTorque = 1e9f;
        revolute = static_cast<RevoluteJoint*>(world.AddJoint(&hinge));
        PrismaticJointDef slide;
        slide.body1 = world.GetGroundBody();
        slide.body2 = rack;
        slide.anchorPoint = rack->position;
        slide.axis.Set(1.0f, 0.0f);
        prismatic = static_cast<PrismaticJoint*>(world.AddJoint(&slide));
        // No bodies are set here: the gear takes them from the second body of each coupled joint,
        // which is why the rig puts the ground first in both.
        GearJointDef def;
        def.joint1 = revolute;
        def.joint2 = prismatic;
        def.ratio = ratio;
        gear = static_cast<GearJoint*>(world.AddJoint(&def));
    }

    b2Body* wheel;
    b2Body* rack;
    RevoluteJoint* revolute;
    PrismaticJoint* prismatic;
    GearJoint* gear;
};

TEST(GearJointTest, KeepsAngleAndRatioTimesTranslationConstant)
{
    for (float ratio : {2.0f, 0.01f}) {
        auto world = scene::MakeWorld(b2Vec2());
        GearRig rig(*world, ratio);
        ASSERT_NE(rig.gear, nullptr);
        EXPECT_EQ(rig.gear->body1, rig.wheel);
        EXPECT_EQ(rig.gear->body2, rig.rack);
        // The gear keeps angle + ratio * translation fixed. For each radian the wheel turns, the
        // rack moves 0.5 units back at ratio 2, and 100 units back at ratio 0.01.
        const float constant = rig.revolute->GetJointAngle() + ratio * rig.prismatic->GetJointTranslation();
        for (int i = 0; i < 100; ++i)
            world->Advance(scene::kStep, scene::kIterations);
        // Guards the check below, which would also pass if the motor had moved nothing.
        EXPECT_GT(std::fabs(rig.revolute->GetJointAngle()), 0.1f);
        const float now = rig.revolute->GetJointAngle() + ratio * rig.prismatic->GetJointTranslation();
        EXPECT_NEAR(now, constant, 1e-3f);
    }
}

TEST(GearJointTest, GearBreaksWhenACoupledJointGoes)
{
    auto world = scene::MakeWorld(b2Vec2());
    CountingListener listener;
    world->SetEventListener(&listener);
    GearRig rig(*world, 2.0f);
    world->RemoveJoint(rig.prismatic);
    EXPECT_TRUE(rig.gear->broken);
    // So far only the slider is reported. The gear is marked broken but stays in the world until
    // the next step removes it, which gives the second report and leaves the hinge alone.
    EXPECT_EQ(listener.removed, 1);
    world->Advance(scene::kStep, scene::kIterations);
    EXPECT_EQ(listener.removed, 2);
    EXPECT_EQ(world->jointCount, 1);
    EXPECT_TRUE(scene::IsFinite(rig.wheel));
}

TEST(GearJointTest, RefusesJointsItCannotCouple)
{
    auto world = scene::MakeWorld(b2Vec2());
    GearRig rig(*world, 1.0f);
    GearJointDef def;
    def.joint1 = rig.revolute;
    // A gear is neither a hinge nor a slider, so it cannot be one side of another gear.
    def.joint2 = rig.gear;
    EXPECT_EQ(world->AddJoint(&def), nullptr);
    // The same hinge on both sides would make the wheel both bodies of the gear.
    def.joint2 = rig.revolute;
    EXPECT_EQ(world->AddJoint(&def), nullptr);
    def.joint2 = nullptr;
    EXPECT_EQ(world->AddJoint(&def), nullptr);
}

}  // namespace
