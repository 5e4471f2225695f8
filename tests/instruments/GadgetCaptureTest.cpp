// The sample gadgets in action as a player sees them: one scene per family, run for a while on the headless
// engine and drawn through the draw queue, compared with its reference picture (GAME_UPDATE_REFERENCES=1 writes
// them; look at them before committing).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationManager.h"
#include "BodyTreePower.h"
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
#include "SampleDataSuite.h"
#include "SpriteDrawQueue.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

// Builds a small scene of sample gadgets for each test, steps it for a fixed time and compares the
// drawn result with a stored picture. The fixture's SetUp loads animations, particles, the
// instrument library and explosions into shared globals, and TearDown releases them again. A test
// positions bodies with Place and Ground, connects them with Link, then calls Run and Expect in
// that order, since the picture shows whatever state the world has reached by then.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

// Prototypes stand in the same body list as the placed instruments, so they are passed over, as
// are bodies that carry no entity.
void RenderEveryEntity()
{
    for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
        if (CBodyEntity* entity = GetBodyEntity(b); entity && !b->prototype) entity->Render();
}

class GadgetCapture : public SampleDataSuite {
protected:
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        StartHeadless(kWidth, kHeight);
        g_Hge->System_SetFrameTime(PhysicsStepSeconds);
        // The particles draw on the engine's random numbers: each scene starts from the same ones.
        g_Hge->Random_Seed(1);
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(kWidth, kHeight);
        // Half size, the scene's middle (0, 3000) at the middle of the picture.
        ViewTransform::zoom = 0.5f;
        // At half size the 256 by 192 picture covers 512 by 384 world units, so a scene is visible
        // from x -256 to 256 and from y 2808 to 3192.
        ViewTransform::cameraX = -kWidth / 2.0f;
        ViewTransform::cameraY = kHeight / 2.0f - 0.5f * 3000.0f;
        // Counted before the world and the prototypes exist, so that TearDown can expect the same
        // number once both are gone.
        liveBefore_ = CBaseEntity::LiveCount();
        AnimationManager::Reset();
        AnimationManager::LoadAnimations(AnimationManager::kDeclarationList);
        ParticleRegistry::LoadParticleEffects();
        CreatePhysicsWorld();
        PhysicsWorldHolder::ResetStepAccumulators();
        g_InstrumentLibrary = new InstrumentLibrary;
        g_InstrumentLibrary->LoadResources(kInstrumentResourcesPath);
        LoadInstrumentLibrary(kInstrumentListPath);
        LoadExplodeLibrary();
        InstallPhysicsModeDrawing();
        HiddenObjectWorldHooks hooks;
        hooks.render = &RenderEveryEntity;
        InstallHiddenObjectWorldHooks(hooks);
        SpriteDrawQueue::Reset();
        PhysicsWorldHolder::stopped = false;
    }
    void TearDown() override
    {
        ResetWorldDrawHooks();
        SpriteDrawQueue::Reset();
        // The library goes before the worlds because its release has the prototypes destroyed
        // through the world.
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        DestroyPhysicsWorlds();
        ReleaseExplodeResources();
        ExplodeLibrary::Reset();
        ParticleRegistry::Release();
        AnimationManager::Reset();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
        g_Hge->System_SetFrameTime(0.0f);
    }

    // The shift is measured from where the root stands and applied to the whole tree, so nested
    // bodies keep their offsets from it. Gives null if no body could be made.
    static b2Body* Place(const char* name, b2Vec2 at)
    {
        b2Body* body = CreateBodyFromTemplate(name, 0, 0, true);
        if (body) MoveTree(body, at - body->position);
        return body;
    }
    static void MoveTree(b2Body* body, b2Vec2 by)
    {
        body->SetCenterPose(body->position + by, body->rotation);
        for (b2Body* child : body->childBodies) MoveTree(child, by);
    }
    // Looks only at abilities of the from body itself, not of its children, and does nothing if it
    // has no link ability. EndLink takes no argument, so the target must be in candidate first.
    static void Link(b2Body* from, b2Body* to)
    {
        for (const auto& a : GetBodyEntity(from)->abilities)
            if (auto* link = dynamic_cast<CLinkAbility*>(a.get())) {
                link->candidate = to;
                link->EndLink();
            }
    }
    // The extents are half sizes: {300, 10} at y 2880 makes a slab 600 wide with its top at 2890.
    static void Ground(b2Vec2 at, b2Vec2 extents)
    {
        b2BoxDef box;
        box.extents = extents;
        box.categoryBits = 0x0001;
        box.maskBits = 0x0FFF;
        BodyDef def;
        def.AddShape(&box);
        def.position = at;
        PhysicsWorldHolder::world->AddBody(&def);
    }
    // Steps the world and the spawned animations as the frame loop does, frame by frame.
    static void Run(float seconds)
    {
        // Rounding to the nearest step keeps a quotient that falls just under a whole number from
        // losing a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / PhysicsStepSeconds)); ++i) {
            StepPhysicsWorld(PhysicsStepSeconds);
            AnimationManager::UpdateSpawned(PhysicsStepSeconds);
        }
    }
    static void Expect(const std::string& name)
    {
        int w = 0, h = 0;
        const std::vector<DWORD> px = Capture([] { SpriteDrawQueue::Flush(); }, &w, &h, 0xFF283040);
        ExpectMatchesReference(px, w, h, "../instruments/" + name);
    }

    int liveBefore_ = 0;
};

TEST_F(GadgetCapture, ALeverSwitchesAFanThatBlowsABall)
{
    b2Body* lever = Place("lever", {-150, 2900});
    b2Body* fan = Place("fan", {0, 3000});
    // Switched off before the link is made, so the fan does not start out blowing by itself.
    SetBodyTreePowered(fan, false);
    Link(lever, fan);
    Place("ball", {-95, 3000});
    Place("ball", {80, 3000});
    Run(0.4f);
    Expect("gadgets_lever_fan.png");
}

TEST_F(GadgetCapture, ATeleportTakesABallToItsExit)
{
    b2Body* in = Place("teleport_in", {-150, 2950});
    b2Body* out = Place("teleport_out", {150, 3150});
    Link(in, out);
    // Starts 80 units straight above the entrance; the exit is 300 units to the right of the
    // entrance and 200 higher, so a ball that went through is easy to tell from one that did not.
    Place("ball", {-150, 3030});
    Place("black_hole", {0, 2900});
    Run(0.45f);
    Expect("gadgets_teleport.png");
}

TEST_F(GadgetCapture, TheDynamiteBlowsACrateApart)
{
    Ground({0, 2880}, {300, 10});
    Place("crate", {100, 2915});
    Place("crate", {-160, 2915});
    Place("dynamite", {0, 2914});
    Place("mine", {-100, 2896});
    Run(2.15f);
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
    // The ends are the centres of the two ground blocks, 200 units apart. They must be set before
    // Build, which makes the chain from them.
    chain->points = {{-100, 2900}, {100, 2900}};
    chain->Build();
    Place("antigrav", {180, 3150});
    Place("crate", {180, 3000});
    Run(0.3f);
    Expect("gadgets_forces.png");
}

TEST_F(GadgetCapture, ATransformerPowersAnEngineBeltedToAGearAndAConveyor)
{
    b2Body* transformer = Place("transformer", {-200, 2950});
    b2Body* engine = Place("engine", {-80, 2950});
    Link(transformer, engine);
    b2Body* gear = Place("gear", {60, 3100});
    SetBodyTreePowered(gear, false);
    // Link does not descend into children, so the belt is tied between the first child of each
    // tree, and both trees must have one.
    Link(engine->childBodies.front(), gear->childBodies.front());
    Place("socket", {200, 3150});
    Place("conveyor", {80, 2880});
    Place("crate", {120, 2920});
    Run(0.5f);
    Expect("gadgets_power_gears.png");
}

TEST_F(GadgetCapture, ALaserBeamOverTwoMirrors)
{
    Place("laser", {200, 2900});
    b2Body* low = Place("mirror", {-150, 2900});
    // Only the rotation changes. The mirrors stand at 225 and 135 degrees on the same x, the lower
    // one level with the laser, so the beam can run left, up to y 3150 and right towards the
    // crate.
    low->SetCenterPose(low->position, 5 * 3.14159265f / 4);
    b2Body* high = Place("mirror", {-150, 3150});
    high->SetCenterPose(high->position, 3 * 3.14159265f / 4);
    Ground({150, 3120}, {40, 10});
    Place("crate", {150, 3160});
    Run(1.06f);  // a second's cooling, then the firing
    Expect("gadgets_laser_mirrors.png");
}

}  // namespace
