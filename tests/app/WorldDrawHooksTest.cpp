// The seam to the subsystems above the shell: what their start-up installs reaches the drawing services.
#include <gtest/gtest.h>

#include "CBaseEntity.h"
#include "CBodyEntity.h"
#include "HiddenObjectWorld.h"
#include "PhysicsWorldHolder.h"
#include "WorldDrawHooks.h"
#include "b2Body.h"

namespace {

// Checks the draw hooks in both states. With none installed, the simulation counts as stopped, no
// entity is found for a body and rendering has no effect; after the two install calls, the same
// functions reach PhysicsWorldHolder::stopped and the entity kept in a body's userData.
// CountingEntity only counts its renders, so a draw that got through shows as a number. The hooks
// and the stopped flag are global, so the fixture resets both after each test.
class CountingEntity : public CBaseEntity {
public:
    CountingEntity() : CBaseEntity(EntityType::Body) {}
    void LoadSprites() override {}
    void BuildRenderBlocks() override {}
    void ResetAnimation(const AnimationKey&) override {}
    void Render() override { ++renders; }
    int renders = 0;
};

class WorldDrawHooksTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetWorldDrawHooks();
        PhysicsWorldHolder::stopped = true;
    }
};

}  // namespace

TEST_F(WorldDrawHooksTest, NothingInstalledDrawsNothingAndCountsAsStopped)
{
    BodyDef def;
    b2Body body(&def, nullptr);
    CountingEntity entity;
    body.userData = &entity;
    EXPECT_TRUE(IsPhysicsSimulationStopped());
    EXPECT_EQ(FindBodyEntity(&body), nullptr);
    RenderBodyEntity(&entity);
    RenderHiddenObjectWorld();
    EXPECT_EQ(entity.renders, 0);
}

TEST_F(WorldDrawHooksTest, PuzzleModeInstallsItsStoppedFlagEntitiesAndTheirRender)
{
    InstallHiddenObjectWorldDrawing();
    InstallPhysicsModeDrawing();
    RenderHiddenObjectWorld();  // the world draws nothing yet
    EXPECT_TRUE(IsPhysicsSimulationStopped());
    PhysicsWorldHolder::stopped = false;
    EXPECT_FALSE(IsPhysicsSimulationStopped());

    BodyDef def;
    b2Body body(&def, nullptr), bare(&def, nullptr);
    CountingEntity entity;
    body.userData = &entity;
    EXPECT_EQ(FindBodyEntity(&body), &entity);
    EXPECT_EQ(FindBodyEntity(&bare), nullptr);
    EXPECT_EQ(FindBodyEntity(nullptr), nullptr);
    EXPECT_EQ(GetBodyEntity(nullptr), nullptr);
    // Of the two calls only this one reaches an entity, hence the count of 1; the null call must
    // simply return.
    RenderBodyEntity(FindBodyEntity(&body));
    RenderBodyEntity(nullptr);
    EXPECT_EQ(entity.renders, 1);
}
