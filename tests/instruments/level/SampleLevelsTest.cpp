// The sample game's physics levels, each played headless through its physics scene document: with the known
// placement of tests/fixtures/physics/level_solutions.xml it is won; without instruments, or with any one of the
// placement's instruments left out (a gadget level without its gadget), or without the gestures that follow its
// drop (the chain's end, the links), it is not.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBaseEntity.h"
#include "CBodyEntity.h"
#include "CChainAbility.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "LevelGoals.h"
#include "LevelScene.h"
#include "LevelSolutions.h"
#include "MiniGameRules.h"
#include "OverlapQueries.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelListFormat.h"
#include "PhysicsWorldHolder.h"
#include "PresentTestUtil.h"
#include "SampleDataSuite.h"
#include "ToolManager.h"
#include "BodyTreeWalks.h"
#include "ViewTransform.h"
#include "XmlDocument.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

using Placement = LevelPlacement;

// A level that the solutions do not name comes back as an empty list, which the test below refuses
// before it plays anything.
std::vector<Placement> SolutionOf(const std::string& level)
{
    return ReadLevelSolutions()[level];
}

// Each test gets a headless engine, a physics world, an instrument library and the level list. The
// library, the world, the stopped flag and the view are globals, so what SetUp makes or changes is
// put back in TearDown for the tests that follow in the same process.
class SamplePhysicsLevels : public SampleDataSuite {
protected:
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        // The screen and the world view get the same 1024 by 768 size, and both stand before a
        // level is loaded or a mouse point is converted.
        StartHeadless(1024, 768);
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(1024, 768);
        CreatePhysicsWorld();
        PhysicsWorldHolder::ResetStepAccumulators();
        g_InstrumentLibrary = new InstrumentLibrary;
        LoadInstrumentLibrary(kInstrumentListPath);
        // A fatal failure here keeps the test body from running with no levels, while TearDown
        // still cleans up.
        ASSERT_TRUE(LoadPhysicsLevelList(kPhysicsLevelListPath));
    }
    void TearDown() override
    {
        // The global is cleared right after the delete, so nothing can reach the freed library
        // through it.
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        DestroyPhysicsWorlds();
        PhysicsLevelList::Clear();
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
    }

    // How one run ended. When the time runs out undecided, decided stays false, so a win needs
    // both flags. The seconds count from the first frame as zero: a decision in frame index 90
    // gives 1.5.
    struct Outcome {
        bool decided = false;
        bool success = false;
        float seconds = 0;
    };

    // Puts the mouse over a world point. The link calls in Perform are given no target, so the
    // position set here has to be in place before them. WideScreenOffset is added to x alone,
    // after the conversion to screen coordinates.
    static void MouseAt(b2Vec2 world)
    {
        const hgeVector in(world.x, world.y);
        hgeVector screen;
        ViewTransform::WorldToScreen(&screen, &in);
        g_Hge->Input_SetMousePos(screen.x + WideScreenOffset, screen.y);
    }

    // The gesture after the drop as the placement runs it: the chain laid from where it was dropped to the
    // click, or the link gesture from the instrument (or the body given) to the body at the point.
    static void Perform(b2Body* placed, const LevelGesture& g)
    {
        if (g.kind == "click") {
            // The assertions in this function leave Perform alone, not the test: the run goes on
            // and the failure is still reported.
            auto* chain = dynamic_cast<CChainAbility*>(FindBodyAbilityOfType(placed, AbilityKind::Chain));
            ASSERT_NE(chain, nullptr) << "a click after the drop lays a chain";
            // Two points replace whatever the ability held, the body's present position and the
            // click, and they must be set before Build lays the chain between them.
            chain->points = {placed->position, b2Vec2(g.x, g.y)};
            chain->chainState = ChainState::Idle;
            chain->Build();
        } else if (g.kind == "link") {
            b2Body* source = g.fromElsewhere ? BodyAtPoint(g.fromX, g.fromY, nullptr) : placed;
            ASSERT_NE(source, nullptr) << "a body where the link starts";
            MouseAt(b2Vec2(g.x, g.y));
            // The global names the source only when that body has a pinion ability. It is cleared
            // after the two link calls, so a later link from another body does not find this one.
            PinionLinkSource = FindBodyAbilityOfType(source, AbilityKind::Pinion) ? source : nullptr;
            LinkBodyTreeOf(source, true);
            LinkBodyTreeOf(source, false);
            PinionLinkSource = nullptr;
        } else {
            ADD_FAILURE() << "no such gesture: " << g.kind;
        }
    }

    // The level's time at 60 frames a second, the goals tested every frame as the session does.
    static Outcome Play(PhysicsLevelEntry* level, const std::vector<Placement>& placements)
    {
        // Runs follow one another in one world, so the bodies of the last run go first. Loading
        // the scene anew also brings back the instrument counts that the last run used up.
        ClearPhysicsWorld();
        EXPECT_TRUE(LoadPhysicsLevelScene(level->physicsScenePath.c_str())) << level->title;
        for (const Placement& p : placements) {
            InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(p.type);
            EXPECT_NE(t, nullptr) << p.type;
            // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
            // value, so a missing template is skipped by hand before it is dereferenced.
            if (!t) continue;
            EXPECT_GT(t->remainingCount, 0) << level->title << ": the level gives " << p.type;
            // CreateBodyFromTemplate does not take from the count, so it is taken here. With two
            // ramps given and three placed, the third finds 0 and fails the check above.
            --t->remainingCount;
            b2Body* body = CreateBodyFromTemplate(p.type.c_str(), p.x, p.y, true);
            // The placement stores whole wheel steps, so 3 turns are three times kWheelStepAngle.
            // The turn comes before the gestures, which then start from the body as turned.
            if (body && p.turns != 0) RotateBodyTree(body, p.turns * CBodyDescInterface::kWheelStepAngle);
            // Gestures run straight after their own drop, so a link can reach the level's bodies
            // and instruments placed earlier in the list, but not later ones.
            if (body)
                for (const LevelGesture& g : p.then) Perform(body, g);
        }
        LevelGoals goals;
        MiniGameRules rules;
        // Goals are collected once the placed bodies and their links exist, and before the first
        // step moves anything.
        goals.CollectGoals();
        PhysicsWorldHolder::stopped = false;
        PhysicsWorldHolder::ResetStepAccumulators();
        Outcome outcome;
        // The cast drops a part frame: 30 seconds give 1800 frames, 1.99 seconds give 119.
        const int frames = static_cast<int>(level->fullTime * 60.0f);
        for (int frame = 0; frame < frames && !outcome.decided; ++frame) {
            StepPhysicsWorld(1.0f / 60.0f);
            bool success = false;
            // A mini game is judged by its own rules on the initiator goal, a plain level by its
            // collected goals. Either way the loop stops at the first decision, so success holds
            // the verdict of that frame.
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

// A placement of three instruments, one of them with gestures, is played six times: whole, empty,
// three times with one left out, and once with the gestures dropped.
TEST_F(SamplePhysicsLevels, EachLevelIsWonByItsKnownPlacementAndNotWithoutIt)
{
    ASSERT_GE(PhysicsLevelList::Count(), 8);
    int plain = 0, miniGames = 0;
    for (PhysicsLevelEntry* level = PhysicsLevelList::First(); level; level = PhysicsLevelList::Next(level, -1)) {
        SCOPED_TRACE(level->title);
        (level->isMiniGame ? miniGames : plain) += 1;
        const std::vector<Placement> solution = SolutionOf(level->name);
        // Without this stop a level lacking a solution would go on to be played with nothing
        // placed.
        ASSERT_FALSE(solution.empty()) << "a known placement";
        const Outcome won = Play(level, solution);
        EXPECT_TRUE(won.decided);
        EXPECT_TRUE(won.success);
        const Outcome empty = Play(level, {});
        // Losing and running out of time both count as not won, here and in the runs below.
        EXPECT_FALSE(empty.decided && empty.success) << "won without instruments";
        // With a single instrument, leaving it out would repeat the empty run above, so the loop
        // is skipped.
        for (size_t left = 0; solution.size() > 1 && left < solution.size(); ++left) {
            std::vector<Placement> fewer = solution;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(left));
            const Outcome without = Play(level, fewer);
            EXPECT_FALSE(without.decided && without.success) << "won without its " << solution[left].type;
        }
        for (size_t with = 0; with < solution.size(); ++with) {
            if (solution[with].then.empty()) continue;
            std::vector<Placement> undone = solution;
            // The instrument itself stays, dropped and turned as before, so this run differs from
            // the winning one by the missing gestures alone.
            undone[with].then.clear();
            const Outcome without = Play(level, undone);
            EXPECT_FALSE(without.decided && without.success) << "won without the gestures after " << solution[with].type;
        }
    }
    // The two minimums add up to the eight levels asked for at the start, and they fail if a level
    // changes kind.
    EXPECT_GE(plain, 6);
    EXPECT_GE(miniGames, 2);
}
