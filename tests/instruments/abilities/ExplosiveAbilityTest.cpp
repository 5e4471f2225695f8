// The dynamite, the mine and the rocket in a live world: the blast's push falls off linearly to its radius, the
// bodies in reach that nothing shields or marks are destroyed and fall apart into debris, the fuse burns only
// while running, the mine is a time bomb switched on and a contact mine switched off, the rocket flies and its
// nose goes off on contact.
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "AbilityConstants.h"
#include "CDynamitAbility.h"
#include "CMineAbility.h"
#include "CRocketAbility.h"
#include "ExplodeLibrary.h"
#include "GadgetTestUtil.h"
#include "b2RevoluteJoint.h"
#include "hgeSprite.h"

namespace {

// The tests place a charge and bodies around it, step the world until the charge's state says it
// went off, and then read the forces and destroy marks left by that step. Bodies are only
// scheduled for removal at the blast, so they can still be examined then and leave the world in
// later steps. One step is a hundredth of a second, as the fuse test shows with 50 steps for half
// a second, and the waiting counts in the tests follow from that.
class ExplosiveTest : public GadgetTest {
protected:
    void TearDown() override
    {
        // Some tests fill the library with sprites that live in the test's own scope. Those are
        // already gone here, so the entries holding bare pointers to them are dropped before the
        // world is taken down.
        ExplodeLibrary::Reset();
        GadgetTest::TearDown();
    }
    // A stick at (0, 3000) whose fuse burns for the given time, blasting within radius, destroying within reach.
    CDynamitAbility* Dynamite(const char* fuse, float reach, const char* radius)
    {
        stick = Make({0, 3000}, {Solid({5, 15}, 0)});
        // Radius and reach are set separately: the radius limits the push, the reach limits the
        // destruction. The "20" is how far the sprite is cropped once the fuse has burnt out.
        Attach(stick, {AbilityEntry("EOA_DynamitAbility", {"", radius, "", "", "20", fuse}, reach)});
        return AbilityOf<CDynamitAbility>(stick, AbilityKind::Dynamit);
    }
    // A loose body of little mass there, held in the air for the few steps the tests look at it.
    static b2Body* Target(b2Vec2 at) { return Make(at, {Solid({5, 5}, 0.01f)}); }
    void Mark(b2Body* body, const char* kind) { Attach(body, {AbilityEntry(kind)}); }
    // Steps until the explosive has gone off; the forces of that step are still on the bodies, and the
    // explosive's body lives until a later step.
    static int StepsUntil(const CExplodeAbility* a, int limit = 1000)
    {
        // The limit ends the loop for a charge that never goes off, and the count returned is then
        // the limit itself. A charge that is already exploding gives 0.
        int n = 0;
        while (a->state != ExplodeState::Exploding && n < limit) {
            Steps(1);
            ++n;
        }
        return n;
    }

    b2Body* stick = nullptr;
};

// The push loses one percent of the power for each percent of the radius. With power 1000, radius
// 300 and distance 100 the share is 33.3 percent, so 1000 - 333.3 = 666.7 remains, times 1000
// about 666,667. The radius must not be zero, and beyond it the result turns negative, so callers
// have to clamp it.
float ExpectedBlast(float power, float radius, float distance)
{
    return (power - power / 100.0f * (distance / radius * 100.0f)) * 1000.0f;
}

TEST_F(ExplosiveTest, TheBlastFallsOffWithDistanceAndDestroysOnlyWhatLiesUnmarkedInReach)
{
    // Reach 200 lies inside radius 300, which makes three zones: destroyed and pushed up to 200,
    // only pushed up to 300, and untouched beyond that. The targets sit at 100, 200, 250, 300 and
    // 400, with the marked body and the shield at 150 and about 141, where an ordinary body would
    // be destroyed.
    CDynamitAbility* dynamite = Dynamite("0", 200, "300");
    b2Body* near = Target({100, 3000});
    b2Body* atReach = Target({0, 3200});
    b2Body* marked = Target({-150, 3000});
    Mark(marked, "EOA_AntiBoomAbility");
    b2Body* shield = Target({-100, 3100});
    Mark(shield, "EOA_ShieldAbility");
    b2Body* beyondReach = Target({0, 2750});
    b2Body* atRadius = Target({300, 3000});
    b2Body* outside = Target({0, 3400});

    EXPECT_EQ(StepsUntil(dynamite), 2) << "a fuse of no time goes off at the second tick";
    EXPECT_TRUE(stick->userData && GetBodyEntity(stick)->hidden);
    struct Expect {
        const char* what;
        b2Body* body;
        bool destroyed;
    };
    const Expect cases[] = {{"near", near, true},          {"at the reach", atReach, true},
                            {"marked", marked, false},     {"shield", shield, false},
                            {"beyond reach", beyondReach, false}, {"at the radius", atRadius, false},
                            {"outside", outside, false}};
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.what);
        // The reach is inclusive: the body at exactly 200 is destroyed.
        EXPECT_EQ(IsScheduledForDestroy(c.body), c.destroyed);
        const b2Vec2 d = c.body->position - stick->position;
        const float distance = d.Length();
        // Marks and shields do not enter this amount, so a spared body is expected to get the full
        // push for its distance: the marked one at 150 gets 500,000.
        const float amount = distance > 300.0f ? 0.0f : std::max(0.0f, ExpectedBlast(1000, 300, distance));
        EXPECT_NEAR(c.body->force.Length(), amount, 2.0f);
        if (amount > 0.0f) {
            EXPECT_GT(b2Dot(c.body->force, d), 0.0f) << "away from the stick";
        }
    }
    EXPECT_NEAR(near->force.Length(), 1000.0f * 1000.0f * (1.0f - 100.0f / 300.0f), 2.0f);
    // The bonus is counted once for each of the two destroyed targets. The stick itself and the
    // spared bodies add nothing.
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 2 * PhysicsLevelScore::BonusValue(LevelBonusKind::Explosion, nullptr));
    Steps(1);
    EXPECT_FALSE(InWorld(near));
    EXPECT_FALSE(InWorld(atReach));
    Steps(1);
    EXPECT_FALSE(InWorld(stick)) << "without its animation the stick goes after the next tick";
    EXPECT_TRUE(InWorld(marked));
}

// The three targets lie within the reach of 300, so only the wall can make a difference. The line
// to the body behind runs straight through it. The line to the one aside, at (200, 3150), is
// already at height 3075 when it passes x = 100, above the wall's top. The line to the third ends
// at x = 50, before it gets to the wall.
TEST_F(ExplosiveTest, AShieldCoversOnlyWhatLiesBehindItOnTheLineToTheBomb)
{
    CDynamitAbility* dynamite = Dynamite("0", 300, "300");
    b2Body* wall = Make({100, 3000}, {Solid({5, 60}, 0)});
    Mark(wall, "EOA_ShieldAbility");
    b2Body* behind = Target({200, 3000});
    b2Body* aside = Target({200, 3150});
    b2Body* before = Target({50, 3100});
    StepsUntil(dynamite);
    EXPECT_FALSE(IsScheduledForDestroy(behind));
    EXPECT_TRUE(IsScheduledForDestroy(aside)) << "its line passes the wall's end";
    EXPECT_TRUE(IsScheduledForDestroy(before));
    EXPECT_GT(behind->force.Length(), 0.0f) << "shielded, still pushed";
}

TEST_F(ExplosiveTest, ADestroyedBodyFallsApartIntoDebrisFlungAway)
{
    TBodyDesc piece = BallDesc(kDebrisTemplate, 3, 1);
    AddTemplate(piece);
    auto entry = std::make_unique<ExplodeEntry>();
    // The entry keeps bare pointers, so this vector owns the sprites and has to outlive the blast
    // and the checks on the pieces.
    std::vector<std::unique_ptr<hgeSprite>> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.push_back(std::make_unique<hgeSprite>(0, 0, 0, 8, 8));
        entry->sprites.push_back(sprites.back().get());
    }
    ExplodeLibrary::entries["crate"] = std::move(entry);

    CDynamitAbility* dynamite = Dynamite("0", 200, "300");
    b2Body* crate = Target({100, 3000});
    CBodyEntity* crateEntity = GetBodyEntity(crate);
    crateEntity->explosionName = "crate";
    crateEntity->settingRadius = 40.0f;
    // Counted after all the bodies are made, so that the difference is debris alone. At the blast
    // the crate and the stick are still in the world, hence five more and not three.
    const int before = World()->bodyCount;
    StepsUntil(dynamite);
    ASSERT_EQ(World()->bodyCount, before + 5);
    // The newest bodies come first in the world's list: the last sprite's piece leads.
    std::vector<b2Body*> pieces;
    // Inserting at the front turns the newest-first list round, so that piece i belongs to sprite
    // i.
    for (b2Body* b = World()->bodyList; b && pieces.size() < 5; b = b->next) pieces.insert(pieces.begin(), b);
    // Four pieces share the full turn, a quarter each, and piece i stands at i + 1 quarters. Piece
    // 0 is 1 to the left of the crate's centre, and pieces 1 to 4 are 25 below, right, above and
    // left of it.
    const float step = 2.0f * std::numbers::pi_v<float> / 4.0f;  // one sprite is the centre
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetBodyEntity(pieces[i])->bodySprite, sprites[i].get());
        const float reach = i == 0 ? 1.0f : 25.0f;
        const b2Vec2 expected = crate->position + reach * b2Vec2(-std::sin((i + 1) * step), std::cos((i + 1) * step));
        EXPECT_NEAR(pieces[i]->position.x, expected.x, 1e-2f);
        EXPECT_NEAR(pieces[i]->position.y, expected.y, 1e-2f);
        EXPECT_EQ(pieces[i]->rotation, 0.0f);
        EXPECT_GT(b2Dot(pieces[i]->force, pieces[i]->position - stick->position), 0.0f) << "flung away";
    }
    Steps(3);
    EXPECT_FALSE(InWorld(crate));
    EXPECT_EQ(World()->bodyCount, before + 5 - 2) << "the crate and the stick went, the debris stays";
}

// Two divisors could be zero here: the radius in the falloff, and the number of sprites less one
// in the spacing of the pieces. The push must come out as zero and the piece's position as finite.
TEST_F(ExplosiveTest, ABlastOfNoRadiusPushesNothingAndASingleFragmentStillFalls)
{
    AddTemplate(BallDesc(kDebrisTemplate, 3, 1));
    auto entry = std::make_unique<ExplodeEntry>();
    hgeSprite only(0, 0, 0, 8, 8);
    entry->sprites.push_back(&only);
    ExplodeLibrary::entries["single"] = std::move(entry);

    CDynamitAbility* dynamite = Dynamite("0", 200, "0");
    EXPECT_EQ(dynamite->radius, 0.0f);
    b2Body* crate = Target({100, 3000});
    GetBodyEntity(crate)->explosionName = "single";
    b2Body* bystander = Make({0, 3150}, {Solid({5, 5}, 0.01f)});
    // The mark keeps the bystander, which is within the reach, from being destroyed, so the
    // missing push is tested on a body that stays.
    Mark(bystander, "EOA_AntiBoomAbility");
    const int before = World()->bodyCount;
    StepsUntil(dynamite);
    EXPECT_EQ(bystander->force.Length(), 0.0f) << "no radius, no push";
    EXPECT_TRUE(IsScheduledForDestroy(crate)) << "the reach still destroys";
    // Fatal, because the next line takes the head of the list for the piece. Without a piece the
    // head would be the bystander.
    ASSERT_EQ(World()->bodyCount, before + 1) << "one piece";
    const b2Body* piece = World()->bodyList;
    EXPECT_TRUE(std::isfinite(piece->position.x) && std::isfinite(piece->position.y));
    EXPECT_NEAR(piece->position.y, crate->position.y + 1.0f, 1e-2f) << "a whole turn round: straight above";
}

// Two conditions are tested apart: the body's switch decides whether the fuse is lit and goes on
// burning, while a stopped simulation lets it be lit but holds its timer. Time already burnt is
// kept through a pause and not started over.
TEST_F(ExplosiveTest, TheFuseBurnsOnlyWhileSwitchedOnAndRunning)
{
    CDynamitAbility* dynamite = Dynamite("1", 100, "100");
    stick->enable = 0;
    Steps(50);
    EXPECT_EQ(dynamite->fuseState, FuseState::Unlit);
    stick->enable = 1;
    PhysicsWorldHolder::stopped = true;
    Steps(50);
    EXPECT_EQ(dynamite->fuseState, FuseState::Burning);
    EXPECT_EQ(dynamite->fuseTimer, 0.0f) << "no burning while stopped";
    PhysicsWorldHolder::stopped = false;
    Steps(50);
    EXPECT_NEAR(dynamite->fuseTimer, 0.5f, 1e-4f);
    // The crop follows the burnt share of the fuse: 0.5 of 1 second times 20 gives 10.
    EXPECT_NEAR(GetBodyEntity(stick)->spriteCrop, 10.0f, 1e-3f) << "half of the fuse's 20";
    stick->enable = 0;
    Steps(50);
    EXPECT_NEAR(dynamite->fuseTimer, 0.5f, 1e-4f) << "switched off, it waits";
    stick->enable = 1;
    // The remaining half second takes 50 steps, and one more is allowed for the change of state.
    EXPECT_LE(StepsUntil(dynamite), 51);
    EXPECT_EQ(dynamite->fuseState, FuseState::BurntOut);
    EXPECT_NEAR(GetBodyEntity(stick)->spriteCrop, 20.0f, 1e-3f);
}

// A stopped simulation holds the timer, but a fuse of no time has nothing left to burn, so it
// needs the same two steps as in a running world.
TEST_F(ExplosiveTest, AFuseOfNoTimeGoesOffEvenWhileStopped)
{
    CDynamitAbility* dynamite = Dynamite("0", 100, "100");
    PhysicsWorldHolder::stopped = true;
    EXPECT_EQ(StepsUntil(dynamite), 2);
}

// Both mines get the same parameters and differ in their switch: 0.5 seconds is the delay of the
// one switched on, 0.2 the countdown of the other after a touch. They stand 1000 apart with a
// reach of 50, so the first blast cannot destroy the second mine.
TEST_F(ExplosiveTest, AMineSwitchedOnIsATimeBombAndSwitchedOffAContactMine)
{
    b2Body* timed = Make({0, 3000}, {Solid({10, 5}, 0)});
    Attach(timed, {AbilityEntry("EOA_MineAbility", {"", "", "", "", "0.5", "0.2"}, 50)});
    auto* bomb = AbilityOf<CMineAbility>(timed, AbilityKind::Mine);
    b2Body* contact = Make({1000, 3000}, {Solid({10, 5}, 0), Marked({12, 8}, {0, 5}, 0x0002, 0x0001)});
    contact->enable = 0;
    Attach(contact, {AbilityEntry("EOA_MineAbility", {"", "", "", "", "0.5", "0.2"}, 50)});
    auto* mine = AbilityOf<CMineAbility>(contact, AbilityKind::Mine);

    PhysicsWorldHolder::stopped = true;
    Steps(10);
    EXPECT_EQ(bomb->mineState, MineState::Idle) << "armed only once the simulation runs";
    PhysicsWorldHolder::stopped = false;
    Steps(1);
    EXPECT_EQ(bomb->mineState, MineState::Armed);
    EXPECT_EQ(mine->mineState, MineState::Armed);
    Steps(1);
    EXPECT_EQ(mine->mineState, MineState::Idle) << "off and untouched it goes back and forth";
    Steps(1);
    EXPECT_EQ(mine->mineState, MineState::Armed);

    // The bomb was armed three steps into the run, counting the first of them, so these 48 bring
    // it to 50 steps after arming, which is its half second. It must not have gone off before
    // that.
    Steps(48);
    EXPECT_EQ(bomb->mineState, MineState::Armed);
    int n = 0;
    // The loop ends at the very step the state changes, and the bomb is not read after it, because
    // its body is about to leave the world.
    while (bomb->mineState != MineState::Exploded && n < 10) {
        Steps(1);
        ++n;
    }
    EXPECT_LE(n, 2) << "half a second after it was armed";  // the mine goes with the next steps

    // The foot's centre is 12 above the mine's, too far for the two solid shapes to meet, so the
    // touch comes from the mine's larger marked shape.
    b2Body* foot = Make({1000, 3012}, {Solid({3, 3}, 0)});
    // An untouched mine swings between idle and armed, so the touch gets two steps to be noticed.
    Steps(2);
    EXPECT_EQ(mine->mineState, MineState::Triggered);
    EXPECT_FLOAT_EQ(mine->countdown, 0.2f);
    foot->SetCenterPose({1000, 2000}, 0.0f);
    // The foot is now far below. Seventeen steps use 0.17 of the 0.2 seconds, so the mine is still
    // counting, and the few steps allowed below cover the rest.
    Steps(17);
    EXPECT_EQ(mine->mineState, MineState::Triggered) << "it goes on counting after the touch";
    n = 0;
    while (mine->mineState != MineState::Exploded && n < 10) {
        Steps(1);
        ++n;
    }
    EXPECT_LE(n, 4);
}

class RocketTest : public GadgetTest {
protected:
    // A light rocket body with a nose body sunk into its top on a stiff hinge; the nose carries the dynamite.
    // The rocket's body always touches its nose, so the nose goes off when it touches one more body.
    void Build(const char* thrust, bool withNose = true, bool noseCharge = true)
    {
        rocket = Make({0, 3000}, {Solid({10, 20}, 0.1f)});
        if (withNose) {
            nose = Make({0, 3020}, {Solid({6, 6}, 0.1f)});
            // The tree is linked in both directions before the rocket's ability is attached.
            rocket->childBodies.push_back(nose);
            nose->parentBody = rocket;
            RevoluteJointDef hinge;
            hinge.body1 = rocket;
            hinge.body2 = nose;
            hinge.anchorPoint = b2Vec2(0, 3020);
            hinge.enableLimit = 1;
            CreateJointWithEntity(&hinge);
            // The fuse of 10 seconds would take about 1000 steps. The flight test runs at most 320
            // before it checks, so a blast there must come from contact and not from the fuse.
            if (noseCharge) Attach(nose, {AbilityEntry("EOA_DynamitAbility", {"", "200", "", "", "", "10"}, 100)});
        }
        Attach(rocket, {AbilityEntry("EOA_RocketAbility", {thrust}, 0, 0, 20)});
        ability = AbilityOf<CRocketAbility>(rocket, AbilityKind::Rocket);
        ASSERT_NE(ability, nullptr);
    }

    b2Body* rocket = nullptr;
    b2Body* nose = nullptr;
    CRocketAbility* ability = nullptr;
};

TEST_F(RocketTest, ItFliesUpOnItsThrustAndItsNoseGoesOffOnContact)
{
    Build("200");
    // Touching nothing, the nose reaches into it; marked, the blast leaves it.
    b2Body* ceiling = Make({0, 3400}, {Marked({100, 10}, {0, 0}, 0x0004, 0x0000)});
    Attach(ceiling, {AbilityEntry("EOA_AntiBoomAbility")});
    Steps(20);
    EXPECT_GT(rocket->position.y, 3010.0f);
    EXPECT_GT(rocket->linearVelocity.y, 0.0f);
    int n = 0;
    while (!ability->exploded && n < 300) {
        Steps(1);
        ++n;
    }
    ASSERT_TRUE(ability->exploded);
    EXPECT_EQ(ability->state, ExplodeState::Done);
    EXPECT_TRUE(GetBodyEntity(rocket)->hidden);
    // The nose starts at 3020 and must have climbed 350 first, which rules out a blast at launch
    // or from touching its own rocket.
    EXPECT_GT(nose->position.y, 3370.0f) << "it went off at the ceiling";
    EXPECT_TRUE(InWorld(ceiling));
    // The bodies go one after the other: the nose is gone after two steps, and the rocket needs
    // one more.
    Steps(2);
    EXPECT_FALSE(InWorld(nose));
    Steps(1);
    EXPECT_FALSE(InWorld(rocket)) << "the rocket goes with its nose";
}

// The first round has no nose, the second a nose without dynamite. In both the rocket has to pass
// the height where the charged one went off, which shows that the charge sets it off and not the
// contact alone.
TEST_F(RocketTest, WithoutAChargeInItsNoseItFliesOnAndNeverGoesOff)
{
    for (bool withNose : {false, true}) {
        SCOPED_TRACE(withNose);
        Build("200", withNose, false);
        Make({0, 3400}, {Marked({100, 10}, {0, 0}, 0x0004, 0x0000)});
        Steps(150);
        EXPECT_FALSE(ability->exploded);
        EXPECT_EQ(ability->state, ExplodeState::Idle);
        EXPECT_GT(rocket->position.y, 3400.0f);
        // The fixture's setup does not run between rounds, so the old rocket and ceiling are
        // cleared before the next ones are built in the same place. The fixture's pointers are
        // stale until Build sets them again.
        ClearPhysicsWorld();
    }
}

TEST_F(RocketTest, WithoutThrustItStandsAndBlastsAtTheDefaultPower)
{
    Build("", false);
    EXPECT_EQ(ability->thrust, 0.0f);
    EXPECT_EQ(ability->power, 1000.0f);
    Steps(1);
    // Starting from rest, one step of free fall gives exactly gravity times the step's length, so
    // any thrust would show as a difference.
    EXPECT_NEAR(rocket->linearVelocity.y, PhysicsWorldHolder::world->gravity.y * PhysicsStepSeconds, 1e-3f)
        << "it falls freely";
}

}  // namespace
