// The sample game's physics levels, each played headless through its physics scene document: with the known
// placement of tests/fixtures/physics/level_solutions.xml it is won; without instruments, or with any one of the
// placement's instruments left out (a gadget level without its gadget), it is not.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBaseEntity.h"
#include "InstrumentLibrary.h"
#include "LevelGoals.h"
#include "LevelScene.h"
#include "LevelSolutions.h"
#include "MiniGameRules.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelListFormat.h"
#include "PhysicsWorldHolder.h"
#include "SampleDataSuite.h"
#include "ToolManager.h"
#include "BodyTreeWalks.h"
#include "ViewTransform.h"
#include "XmlDocument.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

using Placement = LevelPlacement;

std::vector<Placement> SolutionOf(const std::string& level)
{
    return ReadLevelSolutions()[level];
}

class SamplePhysicsLevels : public SampleDataSuite {
protected:
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(1024, 768);
        CreatePhysicsWorld();
        PhysicsWorldHolder::ResetStepAccumulators();
        g_InstrumentLibrary = new InstrumentLibrary;
        LoadInstrumentLibrary(kInstrumentListPath);
        ASSERT_TRUE(LoadPhysicsLevelList(kPhysicsLevelListPath));
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        DestroyPhysicsWorlds();
        PhysicsLevelList::Clear();
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
    }

    struct Outcome {
        bool decided = false;
        bool success = false;
        float seconds = 0;
    };

    // The level's time at 60 frames a second, the goals tested every frame as the session does.
    static Outcome Play(PhysicsLevelEntry* level, const std::vector<Placement>& placements)
    {
        ClearPhysicsWorld();
        EXPECT_TRUE(LoadPhysicsLevelScene(level->physicsScenePath.c_str())) << level->title;
        for (const Placement& p : placements) {
            InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(p.type);
            EXPECT_NE(t, nullptr) << p.type;
            if (!t) continue;
            EXPECT_GT(t->remainingCount, 0) << level->title << ": the level gives " << p.type;
            --t->remainingCount;
            b2Body* body = CreateBodyFromTemplate(p.type.c_str(), p.x, p.y, true);
            if (body && p.turns != 0) RotateBodyTree(body, p.turns * CBodyDescInterface::kWheelStepAngle);
        }
        LevelGoals goals;
        MiniGameRules rules;
        goals.CollectGoals();
        PhysicsWorldHolder::stopped = false;
        PhysicsWorldHolder::ResetStepAccumulators();
        Outcome outcome;
        const int frames = static_cast<int>(level->fullTime * 60.0f);
        for (int frame = 0; frame < frames && !outcome.decided; ++frame) {
            StepPhysicsWorld(1.0f / 60.0f);
            bool success = false;
            outcome.decided = level->isMiniGame
                                  ? rules.TestWin(&success, goals.GoalOfKind(BodyEventType::Initiator), level)
                                  : goals.TestGoal(&success);
            outcome.success = success;
            outcome.seconds = frame / 60.0f;
        }
        PhysicsWorldHolder::stopped = true;
        return outcome;
    }
};

}  // namespace

TEST_F(SamplePhysicsLevels, EachLevelIsWonByItsKnownPlacementAndNotWithoutIt)
{
    ASSERT_GE(PhysicsLevelList::Count(), 8);
    int plain = 0, miniGames = 0;
    for (PhysicsLevelEntry* level = PhysicsLevelList::First(); level; level = PhysicsLevelList::Next(level, -1)) {
        SCOPED_TRACE(level->title);
        (level->isMiniGame ? miniGames : plain) += 1;
        const std::vector<Placement> solution = SolutionOf(level->name);
        ASSERT_FALSE(solution.empty()) << "a known placement";
        const Outcome won = Play(level, solution);
        EXPECT_TRUE(won.decided);
        EXPECT_TRUE(won.success);
        const Outcome empty = Play(level, {});
        EXPECT_FALSE(empty.decided && empty.success) << "won without instruments";
        for (size_t left = 0; solution.size() > 1 && left < solution.size(); ++left) {
            std::vector<Placement> fewer = solution;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(left));
            const Outcome without = Play(level, fewer);
            EXPECT_FALSE(without.decided && without.success) << "won without its " << solution[left].type;
        }
    }
    EXPECT_GE(plain, 6);
    EXPECT_GE(miniGames, 2);
}

