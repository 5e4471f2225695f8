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
    Place("ball", {80, 3000});
    Seconds(0.4f);
    Expect("gadgets_lever_fan.png");
}

TEST_F(GadgetCapture, ATeleportTakesABallToItsExit)
{
    b2Body* in = Place("teleport_in", {-150, 2950});
    b2Body* out = Place("teleport_out", {150, 3150});
    Link(in, out);
    Place("ball", {-150, 3030});
    Place("black_hole", {0, 2900});
    Seconds(0.45f);
    Expect("gadgets_teleport.png");
}

TEST_F(GadgetCapture, TheDynamiteBlowsACrateApart)
{
    Ground({0, 2880}, {300, 10});
    Place("crate", {100, 2915});
    Place("crate", {-160, 2915});
    Place("dynamite", {0, 2914});
    Place("mine", {-100, 2896});
    Seconds(2.15f);
    Expect("gadgets_explosives.png");
}

TEST_F(GadgetCapture, AMagnetAChainAndTheAntiGravity)
{
    Place("magnet", {-200, 3100});
    Place("iron_ball", {-60, 3100});
    Ground({-100, 2900}, {10, 10});
    Ground({100, 2900}, {10, 10});
    b2Body* first = Place("chain", {-100, 2900});
    auto* chain = dynamic_cast<CChainAbility*>(FindBodyAbilityOfType(first, AbilityKind::Chain));
    ASSERT_NE(chain, nullptr);
    chain->points = {{-100, 2900}, {100, 2900}};
    chain->Build();
    Place("antigrav", {180, 3150});
    Place("crate", {180, 3000});
    Seconds(0.3f);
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
    Place("crate", {120, 2920});
    Seconds(0.5f);
    Expect("gadgets_power_gears.png");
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
    Seconds(1.06f);  // a second's cooling, then the firing
    Expect("gadgets_laser_mirrors.png");
}

}  // namespace
