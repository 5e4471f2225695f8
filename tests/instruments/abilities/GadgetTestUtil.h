#pragma once
// Gadgets in a live world: the holder's world with the instrument library for the templates the gadgets look
// up, the headless engine for the mouse placed at a world point and the frame time, and the world stepped for
// a time.
#include <cmath>

#include "EngineGlobal.h"
#include "GadgetBuild.h"
#include "HolderTestUtil.h"
#include "PhysicsLevelScore.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"

class GadgetTest : public HolderTest {
protected:
    void SetUp() override
    {
        StartHeadless(kScreenWidth, kScreenHeight);
        g_Hge->System_SetFrameTime(PhysicsStepSeconds);
        HolderTest::SetUp();
        g_InstrumentLibrary = new InstrumentLibrary;
        PhysicsLevelScore::Reset();
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        PhysicsLevelScore::Reset();
        HolderTest::TearDown();
        g_Hge->System_SetFrameTime(0.0f);
    }

public:
    static constexpr int kScreenWidth = 128;
    static constexpr int kScreenHeight = 96;

    static b2Body* Make(b2Vec2 at, std::initializer_list<ShapeSpec> shapes, const char* typeName = "")
    {
        return MakeBody(at, shapes, typeName);
    }

    // The abilities of the entries, attached as the library attaches them.
    InstrumentTemplate* Attach(b2Body* body, std::initializer_list<TAbility> entries)
    {
        return kept_.Attach(body, entries);
    }

    template <class Ability>
    static Ability* AbilityOf(b2Body* body, int kind)
    {
        return dynamic_cast<Ability*>(FindBodyAbilityOfType(body, kind));
    }

    // The engine's mouse over the world point.
    static void MouseAt(b2Vec2 world)
    {
        const hgeVector in(world.x, world.y);
        hgeVector screen;
        ViewTransform::WorldToScreen(&screen, &in);
        g_Hge->Input_SetMousePos(screen.x + WideScreenOffset, screen.y);
    }

    // Whole steps of the world holder, running or stopped as the holder's flag says.
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i) StepPhysicsWorld(PhysicsStepSeconds);
    }
    static void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / PhysicsStepSeconds))); }

    KeptTemplates kept_;
};

