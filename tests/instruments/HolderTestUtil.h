#pragma once
// The holder's world at the puzzle mode's size, made fresh for each test and released after it, and builders
// of bodies and joints that carry entities.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "CBaseAbility.h"
#include "CBaseEntity.h"
#include "CBodyEntity.h"
#include "PhysicsWorldHolder.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

class HolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(1024, 768);
        liveBefore_ = CBaseEntity::LiveCount();
        CreatePhysicsWorld();
        PhysicsWorldHolder::ResetStepAccumulators();
        PhysicsWorldHolder::stopped = false;
    }
    void TearDown() override
    {
        DestroyPhysicsWorlds();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_) << "entities outlived their world";
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
    }

    static PhysWorld* World() { return PhysicsWorldHolder::world; }

    // Density 0 makes a static body.
    static b2Body* Box(b2Vec2 position, b2Vec2 extents, float density = 1.0f, const char* name = "",
                       uint16 category = 0x0004)
    {
        b2BoxDef box;
        box.extents = extents;
        box.density = density;
        box.categoryBits = category;
        BodyDef def;
        def.AddShape(&box);
        def.position = position;
        b2Body* body = CreateBodyWithEntity(&def);
        if (body) body->name = name;  // the engine does not copy a definition's name
        return body;
    }

    static bool InWorld(b2Body* body) { return ValidateWorldBody(body) != nullptr; }

    int liveBefore_ = 0;
};

// Counts its ticks and draws; may act on the world from its tick.
class CountingAbility : public CBaseAbility {
public:
    explicit CountingAbility(int k = 0) { kind = k; }
    void Update(float dt) override
    {
        ++updates;
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    void Render() override { ++renders; }

    int updates = 0;
    int renders = 0;
    float lastDt = 0.0f;
    std::function<void()> onUpdate;
};

inline CountingAbility* AddCountingAbility(b2Body* body, int kind = 0)
{
    auto ability = std::make_unique<CountingAbility>(kind);
    CountingAbility* raw = ability.get();
    ability->body = body;
    GetBodyEntity(body)->abilities.push_back(std::move(ability));
    return raw;
}
