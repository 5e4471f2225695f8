// The rules of mini-game levels over a live world: the kind of each mini-game, the bodies that meet its rule
// (mirrors hit, teleports that delivered, bodies touching the goal body), and the win test with the player's
// instruments still to place.
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "AbilityCounts.h"
#include "AbilityFactory.h"
#include "CLazerAbility.h"
#include "CTeleportAbility.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "LevelGoals.h"
#include "MiniGameRules.h"
#include "PhysicsLevelList.h"

namespace {

class MiniGameRulesTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        g_InstrumentLibrary = new InstrumentLibrary;
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        HolderTest::TearDown();
    }

    static b2Body* Typed(const char* typeName, b2Vec2 at, b2Vec2 extents = {10, 10})
    {
        b2Body* body = Box(at, extents, 0.0f);
        body->typeName = typeName;
        return body;
    }
    // The hit count of a real mirror or the delivered count of a real out-teleport, added to the body.
    static int& Counter(b2Body* body, int kind)
    {
        std::unique_ptr<CBaseAbility> ability(CreateAbility(kind));
        CBaseAbility* raw = ability.get();
        raw->kind = kind;
        raw->body = body;
        GetBodyEntity(body)->abilities.push_back(std::move(ability));
        if (auto* mirror = dynamic_cast<CMirrorAbility*>(raw)) return mirror->hitCount;
        return dynamic_cast<COutTeleportAbility*>(raw)->deliveredCount;
    }
    static void Holding(const char* typeName, int count)
    {
        auto instrument = std::make_unique<InstrumentTemplate>();
        instrument->description.type_name = typeName;
        instrument->remainingCount = count;
        g_InstrumentLibrary->templates[std::string("tpl_") + typeName] = std::move(instrument);
    }
    // The level's initiator goal, whose first record's body is the goal body.
    void GoalBody(b2Body* body)
    {
        goal_.records.clear();
        GoalRecord record;
        record.type = BodyEventType::Initiator;
        record.body = body;
        goal_.records.push_back(record);
    }
    bool Win()
    {
        last_ = true;
        return rules_.TestWin(&last_, &goal_, &entry_);
    }
    void Level(int number)
    {
        entry_.isMiniGame = true;
        entry_.miniGameNumber = number;
    }

    MiniGameRules rules_;
    GoalEntry goal_;
    PhysicsLevelEntry entry_;
    bool last_ = true;
};

TEST_F(MiniGameRulesTest, KindNamesByNumber)
{
    const std::pair<int, const char*> cases[] = {{1, "box"}, {2, "mirror"}, {3, "teleport_out"}, {4, ""},
                                                 {5, "doska"}, {6, "antigrav"}, {0, ""}, {7, ""}, {-1, ""}};
    for (const auto& [number, name] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(MiniGameRules::KindName(number), name);
    }
}

TEST_F(MiniGameRulesTest, BodiesOfAKindAreNamedExactly)
{
    b2Body* box = Typed("box", {0, 0});
    Typed("Box", {50, 0});
    Typed("boxes", {100, 0});
    std::set<b2Body*> found = {nullptr};
    MiniGameRules::CollectBodiesNamed("box", &found);
    EXPECT_EQ(found, (std::set<b2Body*>{box}));
    MiniGameRules::CollectBodiesNamed(nullptr, &found);
    EXPECT_EQ(found, (std::set<b2Body*>{box}));
    rules_.CollectKindBodies(1);
    EXPECT_EQ(rules_.kindBodies, (std::set<b2Body*>{box}));
}

TEST_F(MiniGameRulesTest, MirrorsWinOnceEachWasHitEvenLongAgo)
{
    Level(2);
    b2Body* goal = Box({500, 500}, {10, 10}, 0.0f);
    GoalBody(goal);
    int& first = Counter(Typed("mirror", {0, 0}), kMirrorAbilityKind);
    int& second = Counter(Typed("mirror", {100, 0}), kMirrorAbilityKind);
    // A hit counter on a body of another kind neither qualifies nor blocks.
    Counter(Typed("lens", {200, 0}), kMirrorAbilityKind) = 5;

    EXPECT_FALSE(Win());
    first = 1;
    EXPECT_FALSE(Win());
    EXPECT_FALSE(last_);
    first = 0;  // its beam has moved on
    second = 2;
    EXPECT_TRUE(Win());
    EXPECT_TRUE(last_);

    rules_.ClearSets();
    second = 0;
    EXPECT_FALSE(Win());
}

TEST_F(MiniGameRulesTest, TeleportsWinOnceEachDelivered)
{
    Level(3);
    GoalBody(Box({500, 500}, {10, 10}, 0.0f));
    int& out = Counter(Typed("teleport_out", {0, 0}), kOutTeleportAbilityKind);
    // A mirror's hits are not deliveries.
    b2Body* other = Typed("teleport_out", {100, 0});
    Counter(other, kMirrorAbilityKind) = 3;
    int& delivered = Counter(other, kOutTeleportAbilityKind);
    out = 1;
    EXPECT_FALSE(Win());
    delivered = 1;
    EXPECT_TRUE(Win());
}

TEST_F(MiniGameRulesTest, BodiesQualifyByTouchingTheGoalBodyAndStayQualified)
{
    Level(1);
    b2Body* goal = Box({0, 0}, {50, 50}, 0.0f);
    GoalBody(goal);
    Typed("box", {40, 0});
    b2Body* far = Typed("box", {300, 0});
    EXPECT_FALSE(Win());
    far->SetCenterPose({0, 45}, 0.0f);
    far->SynchronizeShapes();
    EXPECT_TRUE(Win());
    far->SetCenterPose({300, 0}, 0.0f);
    far->SynchronizeShapes();
    EXPECT_TRUE(Win());

    // The goal body itself and its child bodies never qualify.
    rules_.ClearSets();
    goal->typeName = "box";
    b2Body* child = Typed("box", {0, 0}, {5, 5});
    child->parentBody = goal;
    goal->childBodies.push_back(child);
    far->SetCenterPose({0, 45}, 0.0f);
    far->SynchronizeShapes();
    EXPECT_FALSE(Win());
    goal->childBodies.clear();
}

TEST_F(MiniGameRulesTest, NoWinWhileStoppedHoldingTheKindOrWithoutGoal)
{
    Level(1);
    b2Body* goal = Box({0, 0}, {50, 50}, 0.0f);
    GoalBody(goal);
    Typed("box", {40, 0});
    ASSERT_TRUE(Win());

    PhysicsWorldHolder::stopped = true;
    EXPECT_FALSE(Win());
    EXPECT_TRUE(last_);  // left as it was
    PhysicsWorldHolder::stopped = false;
    EXPECT_FALSE(rules_.TestWin(&last_, &goal_, nullptr));

    Holding("box", 1);
    EXPECT_FALSE(Win());
    EXPECT_FALSE(last_);
    EXPECT_TRUE(rules_.kindBodies.empty());
    Holding("box", 0);  // placed every copy
    Holding("mirror", 2);
    EXPECT_TRUE(Win());

    EXPECT_FALSE(rules_.TestWin(&last_, nullptr, &entry_));
    goal_.records.clear();
    EXPECT_FALSE(Win());
    // A goal body gone from the world qualifies nobody new.
    rules_.ClearSets();
    GoalBody(goal);
    DestroyBodyNow(goal);
    EXPECT_FALSE(Win());
}

TEST_F(MiniGameRulesTest, LevelWithoutBodiesOfItsKindIsNotWon)
{
    Level(6);
    GoalBody(Box({0, 0}, {50, 50}, 0.0f));
    Typed("box", {40, 0});
    EXPECT_FALSE(Win());
}

// A box that touched the goal and was destroyed leaves a qualified entry behind; a new box made at its address
// has not qualified.
TEST_F(MiniGameRulesTest, ABodyAtADestroyedQualifiedBodysAddressHasNotQualified)
{
    Level(1);
    GoalBody(Box({0, 0}, {50, 50}, 0.0f));
    b2Body* first = Typed("box", {40, 0});
    EXPECT_TRUE(Win());
    DestroyBodyNow(first);
    World()->Advance(0.0f, 1, false);  // the engine frees the removed body
    b2Body* second = Typed("box", {600, 0});
    ASSERT_EQ(second, first) << "the allocator gives the freed block to the next body";
    EXPECT_FALSE(Win());
}

// A box prototype stands far from the goal in the same world; it is no box of the level.
TEST_F(MiniGameRulesTest, PrototypesAreNoBodiesOfTheKind)
{
    Level(1);
    GoalBody(Box({0, 0}, {50, 50}, 0.0f));
    Typed("box", {40, 0});
    Typed("box", {3000, 3000})->prototype = 1;
    EXPECT_TRUE(Win());
    EXPECT_EQ(rules_.kindBodies.size(), 1u);
}

}  // namespace
