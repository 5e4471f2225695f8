// The sample game's instruments, read through the real file-system module: the list, the body files with a
// nested body and its hinge, the panel texts, and a seesaw that tips under a dropped ball.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBaseEntity.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "PresentTestUtil.h"
#include "SampleDataSuite.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2Joint.h"
#include "b2World.h"

namespace {

// Each test gets a headless engine, a physics world and an instrument library filled from the
// sample data. The order matters: the engine comes first because sprites need it, and the library
// is loaded only once a world exists.
class SampleInstruments : public SampleDataSuite {
protected:
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        StartHeadless(64, 64);  // the sprites' textures need the engine
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(1024, 768);
        // Taken before the world and the library are made, so the comparison in TearDown covers
        // every entity either of them creates.
        liveBefore_ = CBaseEntity::LiveCount();
        CreatePhysicsWorld();
        PhysicsWorldHolder::ResetStepAccumulators();
        g_InstrumentLibrary = new InstrumentLibrary;
        g_InstrumentLibrary->LoadResources(kInstrumentResourcesPath);
        LoadInstrumentLibrary(kInstrumentListPath);
    }
    void TearDown() override
    {
        // The library and the worlds must both be gone before the live count is compared,
        // otherwise the entities they still hold would look like leaks.
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        DestroyPhysicsWorlds();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
        // The stopped flag and the step accumulators are static and outlive the fixture, so a test
        // that ran the simulation has to hand them back reset.
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
    }

    int liveBefore_ = 0;
};

}  // namespace

TEST_F(SampleInstruments, ListedInstrumentsLoadWithTheirPanelTexts)
{
    std::vector<std::string> names;
    for (const auto& [name, t] : g_InstrumentLibrary->templates) names.push_back(name);
    // The level pieces and the player's bodies (the gadgets are the subject of SampleGadgetsTest).
    for (const char* expected : {"ball", "box", "bucket", "doska", "floor", "ramp", "seesaw", "seesaw_chield0_recur0",
                                 "shelf", "wall", "zone"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    const InstrumentTemplate* seesaw = g_InstrumentLibrary->FindTemplate("seesaw");
    // An assert rather than an expect, since the lines after it read through the pointer.
    ASSERT_NE(seesaw, nullptr);
    EXPECT_EQ(seesaw->description.entity.render_prior, 6);
    EXPECT_EQ(seesaw->displayName, "Seesaw");
    EXPECT_EQ(g_InstrumentLibrary->FindTemplate("ball")->displayName, "Ball");
    EXPECT_EQ(g_InstrumentLibrary->prototypes.size(), g_InstrumentLibrary->templates.size())
        << "one prototype per template";
    // What the player takes has its icon and panel group; the levels' own bodies have neither.
    for (const char* placeable : {"ball", "box", "doska", "ramp", "seesaw"}) {
        const InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(placeable);
        ASSERT_NE(t, nullptr) << placeable;
        EXPECT_NE(g_InstrumentLibrary->GetSprite(t->description.entity.icon_sprite.c_str()), nullptr) << placeable;
        EXPECT_NE(g_InstrumentLibrary->GetSprite(t->description.entity.body_sprite.c_str()), nullptr) << placeable;
        EXPECT_GT(t->description.category, 0) << placeable;
    }
    for (const char* own : {"floor", "shelf", "wall", "bucket", "zone"}) {
        const InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(own);
        ASSERT_NE(t, nullptr) << own;
        EXPECT_EQ(g_InstrumentLibrary->GetSprite(t->description.entity.icon_sprite.c_str()), nullptr) << own;
        EXPECT_NE(g_InstrumentLibrary->GetSprite(t->description.entity.body_sprite.c_str()), nullptr) << own;
    }
}

TEST_F(SampleInstruments, SeesawTipsUnderADroppedBallWithinItsHingeLimits)
{
    b2Body* seesaw = CreateBodyFromTemplate("seesaw", 0, 40, true);
    // The ball starts 150 to the right of the pivot and 360 above it, so it lands on the right
    // half and turns the plank clockwise, which is a negative rotation here.
    b2Body* ball = CreateBodyFromTemplate("ball", 150, 400, true);
    ASSERT_TRUE(seesaw && ball);
    ASSERT_EQ(seesaw->childBodies.size(), 1u);
    // The moving part is the nested body; the seesaw body itself is the fixed side of the hinge,
    // so the rotation is read from the plank.
    b2Body* plank = seesaw->childBodies[0];
    EXPECT_EQ(FindBodyByName("seesaw plank"), plank);
    ASSERT_NE(seesaw->jointList, nullptr);
    EXPECT_EQ(seesaw->jointList->other, plank);
    EXPECT_EQ(seesaw->jointList->joint->type, e_revoluteJoint);

    PhysicsWorldHolder::stopped = false;
    // 200 steps of 0.01 make two simulated seconds, enough for the ball to fall, land and start
    // rolling.
    for (int frame = 0; frame < 200; ++frame) StepPhysicsWorld(0.01f);
    // Together with the next check this brackets the tilt between about 6 and 26 degrees (0.1 and
    // 0.45 radians).
    EXPECT_LT(plank->rotation, -0.1f) << "the right end went down";
    EXPECT_GT(plank->rotation, -0.45f) << "held by the hinge's limit";
    EXPECT_NEAR(seesaw->position.y, 40.0f, 1e-3f) << "the pivot does not move";
    EXPECT_GT(ball->position.x, 150.0f) << "and the ball rolled down it";
}
