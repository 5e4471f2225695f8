#pragma once
// The sample game's gadgets as the game loads them: the real file-system module over sample-data/, the
// headless engine for their textures, the animations, particles, instrument library with its resources and the
// explosion library, a live world, and the helpers that place, link and support them.
#include <cmath>

#include <gtest/gtest.h>

#include "AnimationManager.h"
#include "CBaseEntity.h"
#include "CBodyEntity.h"
#include "CLinkAbility.h"
#include "EngineGlobal.h"
#include "ExplodeLibrary.h"
#include "InstrumentLibrary.h"
#include "ParticleRegistry.h"
#include "PhysicsLevelScore.h"
#include "PhysicsWorldHolder.h"
#include "PresentTestUtil.h"
#include "SampleDataSuite.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

class SampleGadgetWorld : public SampleDataSuite {
protected:
    // The back buffer, which a test program keeps at the size it first asked for.
    virtual int ScreenWidth() const { return 128; }
    virtual int ScreenHeight() const { return 96; }

    void SetUp() override
    {
        SampleDataSuite::SetUp();
        StartHeadless(ScreenWidth(), ScreenHeight());
        g_Hge->System_SetFrameTime(PhysicsStepSeconds);
        // The particles draw on the engine's random numbers: each test starts from the same ones.
        g_Hge->Random_Seed(1);
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(ScreenWidth(), ScreenHeight());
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
        PhysicsLevelScore::Reset();
        PhysicsWorldHolder::stopped = false;
    }
    void TearDown() override
    {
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

    // The instrument with its whole tree at the point (its children keep their places about it).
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
    // The player's link from a gadget to another, as the gesture ends over it.
    static void Link(b2Body* from, b2Body* to)
    {
        for (const auto& a : GetBodyEntity(from)->abilities) {
            auto* link = dynamic_cast<CLinkAbility*>(a.get());
            if (!link) continue;
            link->candidate = to;
            link->EndLink();
        }
    }
    // A static floor of the level, without entity: no gadget acts on it or sees it.
    static b2Body* Ground(b2Vec2 at, b2Vec2 extents)
    {
        b2BoxDef box;
        box.extents = extents;
        box.categoryBits = 0x0001;
        box.maskBits = 0x0FFF;
        BodyDef def;
        def.AddShape(&box);
        def.position = at;
        return PhysicsWorldHolder::world->AddBody(&def);
    }
    static void Seconds(float s)
    {
        for (int i = 0; i < static_cast<int>(std::lround(s / PhysicsStepSeconds)); ++i) {
            StepPhysicsWorld(PhysicsStepSeconds);
            AnimationManager::UpdateSpawned(PhysicsStepSeconds);
        }
    }

    int liveBefore_ = 0;
};
