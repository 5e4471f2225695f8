// The sample gadgets in action as a player sees them: one scene per family, run for a while on the headless
// engine and drawn through the draw queue, compared with its reference picture (GAME_UPDATE_REFERENCES=1 writes
// them; look at them before committing).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationManager.h"
#include "BodyTreeWalks.h"
#include "CBaseEntity.h"
#include "CBodyEntity.h"
#include "CChainAbility.h"
#include "CLinkAbility.h"
#include "CTeleportAbility.h"
#include "EngineGlobal.h"
#include "ExplodeLibrary.h"
#include "InstrumentLibrary.h"
#include "ParticleRegistry.h"
#include "PhysicsWorldHolder.h"
#include "PresentTestUtil.h"
#include "SampleGadgetWorld.h"
#include "SpriteDrawQueue.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// The gadgets' bodies (not the library's templates) within `reach` of a point.
int BodiesNear(b2Vec2 at, float reach)
{
    int n = 0;
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (GetBodyEntity(b) && !b->prototype && b2Distance(b->position, at) <= reach) ++n;
    return n;
}

void RenderEveryEntity()
{
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (CBodyEntity* entity = GetBodyEntity(b); entity && !b->prototype) entity->Render();
}

class GadgetCapture : public SampleGadgetWorld {
protected:
    int ScreenWidth() const override { return kWidth; }
    int ScreenHeight() const override { return kHeight; }

    void SetUp() override
    {
        SampleGadgetWorld::SetUp();
        // Half size, the scene's middle (0, 3000) at the middle of the picture: the physics scene's view maps
        // world y up from its ground line and x from the screen's middle.
        ViewTransform::zoom = 0.5f;
        ViewTransform::cameraX = 0.0f;
        ViewTransform::cameraY = 0.5f * 3000.0f - (ViewTransform::groundFraction - 0.5f) * kHeight;
        InstallPhysicsModeDrawing();
        HiddenObjectWorldHooks hooks;
        hooks.render = &RenderEveryEntity;
        InstallHiddenObjectWorldHooks(hooks);
        SpriteDrawQueue::Reset();
    }
    void TearDown() override
    {
        ResetWorldDrawHooks();
        SpriteDrawQueue::Reset();
        SampleGadgetWorld::TearDown();
    }

    static void Expect(const std::string& name)
    {
        int w = 0, h = 0;
        const std::vector<DWORD> px = Capture([] { SpriteDrawQueue::Flush(); }, &w, &h, 0xFF283040);
        ExpectMatchesReference(px, w, h, "../instruments/" + name);
    }
};

TEST_F(GadgetCapture, ALeverSwitchesAFanThatBlowsABall)
{
    b2Body* lever = Place("lever", {-150, 2900});
    b2Body* fan = Place("fan", {0, 3000});
    SetBodyTreePowered(fan, false);
    Link(lever, fan);
    Place("ball", {-95, 3000});
    b2Body* blown = Place("ball", {80, 3000});
    Seconds(0.4f);
    // The ball that fell on the lever's pad switched the fan on, and the wind drives the other ball away from it
    // as it falls.
    EXPECT_EQ(fan->enable, 1) << "the lever switched the fan on";
    EXPECT_GT(blown->position.x, 80.0f + 5.0f);
    EXPECT_GT(blown->linearVelocity.x, 0.0f);
    Expect("gadgets_lever_fan.png");
}

TEST_F(GadgetCapture, ATeleportTakesABallToItsExit)
{
    b2Body* in = Place("teleport_in", {-150, 2950});
    b2Body* out = Place("teleport_out", {150, 3150});
    Link(in, out);
    b2Body* ball = Place("ball", {-150, 3030});
    Place("black_hole", {0, 2900});
    Seconds(0.45f);
    // In the entrance's mouth the ball is held and fades out; once its time there is over the exit has it.
    const DWORD alpha = GetBodyEntity(ball)->colour >> 24;
    EXPECT_GT(alpha, 0u);
    EXPECT_LT(alpha, 255u);
    EXPECT_NEAR(ball->position.x, -150.0f, 1.0f);
    Expect("gadgets_teleport.png");
    Seconds(1.0f);
    auto* exit = dynamic_cast<COutTeleportAbility*>(FindBodyAbilityOfType(out, AbilityKind::OutTeleport));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->deliveredCount, 1);
    EXPECT_NEAR(ball->position.x, 150.0f, 10.0f) << "put out at the exit";
}

TEST_F(GadgetCapture, TheDynamiteBlowsACrateApart)
{
    Ground({0, 2880}, {300, 10});
    Place("crate", {100, 2915});
    Place("crate", {-160, 2915});
    b2Body* dynamite = Place("dynamite", {0, 2914});
    Place("mine", {-100, 2896});
    // The dynamite's fuse burns two seconds: just before, the crate beside it is whole.
    Seconds(1.9f);
    EXPECT_FALSE(GetBodyEntity(dynamite)->hidden);
    EXPECT_EQ(BodiesNear({100, 2915}, 40), 1) << "the crate, whole";
    Seconds(0.25f);
    // Blown up, the dynamite is gone from the scene and the crate's pieces fly away from it.
    EXPECT_TRUE(GetBodyEntity(dynamite)->hidden);
    int pieces = 0;
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next) {
        if (!GetBodyEntity(b) || b->prototype || b->position.x < 50.0f) continue;
        ++pieces;
        EXPECT_GT(b->linearVelocity.x, 0.0f) << "a piece at " << b->position.x << ", " << b->position.y;
    }
    EXPECT_GT(pieces, 1) << "the crate broke apart";
    Expect("gadgets_explosives.png");
}

TEST_F(GadgetCapture, AMagnetAChainAndTheAntiGravity)
{
    Place("magnet", {-200, 3100});
    b2Body* iron = Place("iron_ball", {-60, 3100});
    Ground({-100, 2900}, {10, 10});
    Ground({100, 2900}, {10, 10});
    b2Body* first = Place("chain", {-100, 2900});
    auto* chain = dynamic_cast<CChainAbility*>(FindBodyAbilityOfType(first, AbilityKind::Chain));
    ASSERT_NE(chain, nullptr);
    chain->points = {{-100, 2900}, {100, 2900}};
    chain->Build();
    Place("antigrav", {180, 3150});
    b2Body* crate = Place("crate", {180, 3000});
    Seconds(0.3f);
    // The magnet draws the iron ball towards it; in the anti-gravity's beam the crate falls a small part of what
    // it would fall freely in that time.
    EXPECT_LT(iron->position.x, -60.0f - 10.0f);
    EXPECT_LT(iron->linearVelocity.x, 0.0f);
    const float freeFall = 0.5f * std::fabs(PhysicsWorldHolder::world->gravity.y) * 0.3f * 0.3f;
    EXPECT_LT(3000.0f - crate->position.y, 0.1f * freeFall);
    Expect("gadgets_forces.png");
}

TEST_F(GadgetCapture, ATransformerPowersAnEngineBeltedToAGearAndAConveyor)
{
    b2Body* transformer = Place("transformer", {-200, 2950});
    b2Body* engine = Place("engine", {-80, 2950});
    Link(transformer, engine);
    b2Body* gear = Place("gear", {60, 3100});
    SetBodyTreePowered(gear, false);
    Link(engine->childBodies.front(), gear->childBodies.front());
    Place("socket", {200, 3150});
    Place("conveyor", {80, 2880});
    b2Body* crate = Place("crate", {120, 2920});
    Seconds(0.5f);
    // The powered engine turns its gear, and the belted gear, switched off, shows the same rotation step by step.
    const b2Body* driving = engine->childBodies.front();
    const b2Body* driven = gear->childBodies.front();
    EXPECT_GT(std::fabs(driving->angularVelocity), 1.0f);
    EXPECT_FLOAT_EQ(driven->rotation, driving->rotation);
    Expect("gadgets_power_gears.png");
    // The belt carries what lies on it one unit a step.
    const float x = crate->position.x;
    Seconds(0.1f);
    EXPECT_NEAR(std::fabs(crate->position.x - x), 10.0f, 0.05f);
}

TEST_F(GadgetCapture, ALaserBeamOverTwoMirrors)
{
    Place("laser", {200, 2900});
    b2Body* low = Place("mirror", {-150, 2900});
    low->SetCenterPose(low->position, 5 * 3.14159265f / 4);
    b2Body* high = Place("mirror", {-150, 3150});
    high->SetCenterPose(high->position, 3 * 3.14159265f / 4);
    Ground({150, 3120}, {40, 10});
    Place("crate", {150, 3160});
    // A second's cooling: the crate on the shelf is still there; then the beam, turned by both mirrors, hits it.
    Seconds(0.95f);
    EXPECT_EQ(BodiesNear({150, 3160}, 30), 1) << "the crate before the firing";
    Seconds(0.11f);
    EXPECT_EQ(BodiesNear({150, 3160}, 30), 0) << "the crate shot away";
    Expect("gadgets_laser_mirrors.png");
}

}  // namespace
