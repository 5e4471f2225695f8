// Teleports and the black hole in a live world: a body falls into the entrance's mouth, fades out, reaches the
// exit's point with its speed and fades in; a wagon takes its load along; the black hole destroys what it
// swallows; bodies destroyed on their way are forgotten.
#include <gtest/gtest.h>

#include "AbilityConstants.h"
#include "AbilityCounts.h"
#include "CMineAbility.h"
#include "CTeleportAbility.h"
#include "GadgetTestUtil.h"

namespace {

// Sends bodies through teleports and into a black hole, one physics step at a time, and checks
// where they are, how fast they move and how far they have faded. Build makes a linked pair the
// way a player does, with the mouse over the exit between BeginLink and EndLink; tests that need
// another start attach the abilities themselves. A swallowed body is first in transit at the
// entrance, then at the exit, and is free once the exit lets it go. The expected counts rest on a
// step of a hundredth of a second.
int Alpha(b2Body* body)
{
    // Alpha is the top byte of the 32-bit colour: 0xFCFFFFFF shifted right by 24 gives 252.
    return static_cast<int>(GetBodyEntity(body)->colour >> 24);
}

// The four pointers stay null until Build or the test itself fills them, so a test must do one or
// the other before it uses them.
class TeleportTest : public GadgetTest {
protected:
    // An entrance with its mouth at (0, 3000) linked by the player to an exit whose point lies 50 above its body.
    void Build(const char* seconds = "1")
    {
        entrance = Make({0, 3000}, {Marked({30, 30}, {0, 0}, kMouthCategoryBits, kMouthMaskBits)});
        // Marked unbreakable: some tests set off a blast next to it.
        Attach(entrance, {AbilityEntry("EOA_InTeleportAbility", {seconds}), AbilityEntry("EOA_AntiBoomAbility")});
        exit = Make({600, 3000}, {Solid({20, 20}, 0)});
        // The last number lifts the exit's point above its body: 3000 + 50 = 3050, the height the
        // tests expect on arrival.
        Attach(exit, {AbilityEntry("EOA_OutTeleportAbility", {seconds}, 0, 0, 50)});
        in = AbilityOf<CInTeleportAbility>(entrance, AbilityKind::InTeleport);
        out = AbilityOf<COutTeleportAbility>(exit, AbilityKind::OutTeleport);
        ASSERT_TRUE(in && out);
        // The gesture links the exit under the mouse, so the mouse has to be there before
        // BeginLink.
        MouseAt(exit->position);
        in->BeginLink();
        EXPECT_EQ(in->linkState, TeleportLinkState::Linking);
        ASSERT_EQ(in->exitPoints.size(), 1u) << "every exit blinks while the player looks for one";
        in->EndLink();
    }

    b2Body* entrance = nullptr;
    b2Body* exit = nullptr;
    CInTeleportAbility* in = nullptr;
    COutTeleportAbility* out = nullptr;
};

TEST_F(TeleportTest, ABodyFadesOutReachesTheExitPointWithItsSpeedAndFadesIn)
{
    Build();
    ASSERT_EQ(out->partner.Get(), entrance);
    EXPECT_EQ(in->linkState, TeleportLinkState::Linked);
    EXPECT_EQ(exit->linkedBody, entrance);
    b2Body* ball = Make({0, 3010}, {Ball(5)});
    // A spin that is not zero, so that the zero read after the swallowing shows the entrance
    // stopped it.
    ball->angularVelocity = 3.0f;

    Steps(1);
    ASSERT_TRUE(in->InTransit(ball));
    EXPECT_EQ(ball->angularVelocity, 0.0f);
    // 0.99 * 255 = 252.45, cut down to 252.
    EXPECT_EQ(Alpha(ball), 252) << "0.99 of its passage left";

    const b2Vec2 exitPoint = out->GetPoint();
    EXPECT_NEAR(exitPoint.y, 3050.0f, 1e-3f);
    b2Vec2 before;
    int stepsToArrival = 0;
    // The limit of 200 ends the loop if the body never arrives. The speed is saved before each
    // step, so after the loop it is the speed from just before the arrival.
    while (!out->InTransit(ball) && stepsToArrival < 200) {
        before = ball->linearVelocity;
        Steps(1);
        ++stepsToArrival;
    }
    // The step its time runs out in (the hundredths add up to a second within a step).
    EXPECT_GE(stepsToArrival, 99);
    EXPECT_LE(stepsToArrival, 100);
    EXPECT_FALSE(in->InTransit(ball));
    // Exact equality: the body is set on the exit's point and does not move on within the same
    // step.
    EXPECT_EQ(ball->position.x, exitPoint.x);
    EXPECT_EQ(ball->position.y, exitPoint.y);
    const float gravityStep = PhysicsWorldHolder::world->gravity.y * PhysicsStepSeconds;
    // The speed may differ by just the one step of gravity that falls into the arrival.
    EXPECT_NEAR(ball->linearVelocity.y, before.y + gravityStep, 0.05f) << "it keeps its speed";
    // Needed beside the check above, which a body halted on its way would pass too: the ball must
    // have gathered speed during its passage.
    EXPECT_LT(ball->linearVelocity.y, -400.0f);
    EXPECT_EQ(out->deliveredCount, 1);
    EXPECT_EQ(TeleportDeliveredCount(out), 1);

    Steps(1);
    // One hundredth of the way in: 0.01 * 255 = 2.55, cut down to 2.
    EXPECT_EQ(Alpha(ball), 2) << "fading in at the exit";
    // With the step before it this makes 101, one more than the hundred that fading in takes, to
    // leave room for rounding.
    Steps(100);
    EXPECT_FALSE(out->InTransit(ball));
    EXPECT_EQ(Alpha(ball), 255);
    // The suspension must be given back in full, or the ball would hang in the air after its
    // journey.
    EXPECT_EQ(ball->gravitySuspended, 0);
}

TEST_F(TeleportTest, ALinkRestoredAfterTheBodiesWereMadeTeleports)
{
    // As a level rebuilt from its description: both bodies made first, their links set afterwards.
    entrance = Make({0, 3000}, {Marked({30, 30}, {0, 0}, kMouthCategoryBits, kMouthMaskBits)});
    Attach(entrance, {AbilityEntry("EOA_InTeleportAbility", {"0"})});
    exit = Make({600, 3000}, {Solid({20, 20}, 0)});
    Attach(exit, {AbilityEntry("EOA_OutTeleportAbility", {"0"})});
    in = AbilityOf<CInTeleportAbility>(entrance, AbilityKind::InTeleport);
    out = AbilityOf<COutTeleportAbility>(exit, AbilityKind::OutTeleport);
    // Both directions are written by hand first, since RestoreBodyLinks works from linkedBody; the
    // abilities learn of their partners through that call.
    entrance->linkedBody = exit;
    exit->linkedBody = entrance;
    RestoreBodyLinks(entrance);
    RestoreBodyLinks(exit);
    EXPECT_EQ(in->linkState, TeleportLinkState::Linked);
    EXPECT_EQ(out->partner.Get(), entrance);
    Make({0, 3010}, {Ball(5)});
    Steps(1);
    EXPECT_EQ(out->deliveredCount, 1);
}

TEST_F(TeleportTest, APassageOfNoTimeHandsTheBodyOverAtOnce)
{
    Build("0");
    b2Body* ball = Make({0, 3010}, {Ball(5)});
    Steps(1);
    EXPECT_FALSE(in->InTransit(ball));
    EXPECT_EQ(out->deliveredCount, 1);
    // The arrival falls into the very step that swallowed the ball, so it stands at the exit's
    // point and has not begun to fall from there.
    EXPECT_NEAR(ball->position.y, 3050.0f, 1e-3f);
    Steps(1);
    EXPECT_FALSE(out->InTransit(ball)) << "the exit lets it go at its next tick";
    EXPECT_EQ(Alpha(ball), 255);
}

TEST_F(TeleportTest, ASwitchedOffEntranceSwallowsNothingAndKeepsWhatIsPassing)
{
    Build();
    b2Body* first = Make({0, 3010}, {Ball(5)});
    Steps(1);
    ASSERT_TRUE(in->InTransit(first));
    entrance->enable = 0;
    first->SetCenterPose({0, 3010}, 0.0f);
    // Placed in the middle of the mouth, where a working entrance would take it at the first step.
    b2Body* second = Make({0, 3000}, {Ball(5)});
    Steps(10);
    EXPECT_FALSE(in->InTransit(second));
    ASSERT_TRUE(in->InTransit(first));
    // Ten running steps would have left 0.89.
    EXPECT_FLOAT_EQ(in->transit[first].remaining, 0.99f) << "frozen while off";
}

TEST_F(TeleportTest, AWagonArrivesWithItsLoad)
{
    Build("0");
    // The type name is what makes this body a wagon. The crates stand above it, 20 to either side
    // of its middle.
    b2Body* wagon = Make({0, 2990}, {Solid({40, 10})}, kWagonTypeName);
    b2Body* crateA = Make({-20, 3010}, {Solid({8, 8})});
    b2Body* crateB = Make({20, 3010}, {Solid({8, 8})});
    Steps(1);
    const b2Vec2 exitPoint = out->GetPoint();
    // The load does not keep its offsets: all three bodies are set on the one exit point.
    for (b2Body* b : {wagon, crateA, crateB}) {
        EXPECT_NEAR(b->position.x, exitPoint.x, 1e-3f);
        EXPECT_NEAR(b->position.y, exitPoint.y, 1e-3f);
    }
}

TEST_F(TeleportTest, AnEntranceTakesOnlyAnExitAndABlackHoleIsNeverSwallowed)
{
    entrance = Make({0, 3000}, {Marked({30, 30}, {0, 0}, kMouthCategoryBits, kMouthMaskBits)});
    Attach(entrance, {AbilityEntry("EOA_InTeleportAbility", {"1"})});
    in = AbilityOf<CInTeleportAbility>(entrance, AbilityKind::InTeleport);
    b2Body* other = Make({600, 3000}, {Solid({20, 20}, 0)});
    Attach(other, {AbilityEntry("EOA_InTeleportAbility", {"1"})});
    MouseAt(other->position);
    in->BeginLink();
    EXPECT_FALSE(in->candidate.IsSet()) << "another entrance is no exit";
    in->EndLink();
    EXPECT_FALSE(in->partner.IsSet());

    b2Body* hole = Make({0, 3000}, {Ball(5)});
    Attach(hole, {AbilityEntry("EOA_BlackHoleAbility", {"1"})});
    // Forced by hand although there is no partner, so that the entrance is ready to swallow and
    // refuses the hole for what it is. The step then finds the partner missing and takes the state
    // back.
    in->linkState = TeleportLinkState::Linked;
    Steps(1);
    EXPECT_FALSE(in->InTransit(hole));
    EXPECT_EQ(in->linkState, TeleportLinkState::Unlinked) << "no partner: unlinked after the step";
}

TEST_F(TeleportTest, TheBlackHoleDestroysWhatFallsIntoIt)
{
    b2Body* hole = Make({0, 3000}, {Marked({30, 30}, {0, 0}, kMouthCategoryBits, kMouthMaskBits)});
    Attach(hole, {AbilityEntry("EOA_BlackHoleAbility", {"0.5"})});
    b2Body* ball = Make({0, 3010}, {Ball(5)});
    // The five steps while stopped must not count toward the half second. After them 0.49 s is
    // still too short, and 0.49 + 0.03 = 0.52 s is enough.
    PhysicsWorldHolder::stopped = true;
    Steps(5);
    EXPECT_TRUE(InWorld(ball)) << "nothing while stopped";
    PhysicsWorldHolder::stopped = false;
    Seconds(0.49f);
    EXPECT_TRUE(InWorld(ball));
    Seconds(0.03f);
    EXPECT_FALSE(InWorld(ball));
}

TEST_F(TeleportTest, ABodyDestroyedOnItsWayIsForgotten)
{
    Build();
    // A mine below the mouth goes off while the box passes.
    b2Body* box = Make({0, 3010}, {Solid({8, 8})});
    b2Body* mine = Make({0, 2990}, {Solid({8, 8}, 0)});
    Attach(mine, {AbilityEntry("EOA_MineAbility", {"", "", "", "", "0.2"}, 100)});
    Steps(1);
    ASSERT_TRUE(in->InTransit(box));
    // Well short of the one-second passage, so the box is still on its way when the mine goes off.
    Seconds(0.5f);
    EXPECT_FALSE(InWorld(box)) << "blown up by the mine";
    // The map is keyed by the body's pointer, so an entry left behind would point to a body that
    // is gone.
    EXPECT_TRUE(in->transit.empty());
    // Runs past the moment at which the box would have arrived, to show that nothing is delivered
    // in its place.
    Seconds(1.0f);
    EXPECT_EQ(out->deliveredCount, 0);
}

}  // namespace
