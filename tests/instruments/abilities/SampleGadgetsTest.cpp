// The sample game's gadgets as the game loads them (the real file-system module over sample-data/): every gadget
// of the list with its abilities, sprites and panel texts, and each one doing its part on the sample bodies at
// the game's masses, the way the sample levels use them.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "AbilityCounts.h"
#include "AnimationManager.h"
#include "BodyHandle.h"
#include "BodyTreeWalks.h"
#include "CBaseEntity.h"
#include "CBodyEntity.h"
#include "CChainAbility.h"
#include "CLazerAbility.h"
#include "CLinkAbility.h"
#include "CTeleportAbility.h"
#include "ExplodeLibrary.h"
#include "InstrumentLibrary.h"
#include "ParticleRegistry.h"
#include "PhysicsLevelScore.h"
#include "PhysicsWorldHolder.h"
#include "PresentTestUtil.h"
#include "SampleGadgetWorld.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

// Makes the sample game's gadgets from their templates by name and lets them act in small scenes
// of a live physics world. A scene places its bodies, joins some of them with Link, switches some
// off, runs the world with Seconds and then reads positions, abilities and the score. The world's
// y axis points up, so a falling body's y shrinks. Bodies that may be destroyed in a scene are
// held through a BodyHandle and asked about with Gone, which also counts a body whose destruction
// is merely scheduled; bodies that must survive are held as plain pointers.
class SampleGadgets : public SampleGadgetWorld {
protected:
    // Kept with the body's identity from its making: a debris piece may take a destroyed body's address.
    static bool Gone(const BodyHandle& b) { return !b.Get() || IsScheduledForDestroy(b.Get()); }
};

TEST_F(SampleGadgets, EveryGadgetLoadsWithItsAbilitiesSpritesAndPanelTexts)
{
    // The lists are compared as vectors, so the order counts as well as the kinds: the engine must
    // carry Engine before Socket. An empty list means that nothing but the Body kind, which the
    // loop below skips, may be found.
    const std::map<std::string, std::vector<int>> kinds = {
        {"lever", {AbilityKind::Lever}},
        {"switch", {AbilityKind::Switcher}},
        {"teleport_in", {AbilityKind::InTeleport}},
        {"teleport_out", {AbilityKind::OutTeleport}},
        {"black_hole", {AbilityKind::BlackHole}},
        {"crate", {}},
        {"dynamite", {AbilityKind::Dynamit}},
        {"mine", {AbilityKind::Mine}},
        {"rocket", {AbilityKind::Rocket}},
        {"antigrav", {AbilityKind::AntiGrav}},
        {"gravity_block", {AbilityKind::Gravitation}},
        {"magnet", {AbilityKind::Magnet}},
        {"iron_ball", {AbilityKind::MagnetInfluence}},
        {"fan", {AbilityKind::Fan}},
        {"chain", {AbilityKind::Chain}},
        {"transformer", {AbilityKind::Transformer}},
        {"socket", {AbilityKind::Socket}},
        {"engine", {AbilityKind::Engine, AbilityKind::Socket}},
        {"gear", {}},
        {"conveyor", {AbilityKind::Conveyor}},
        {"laser", {AbilityKind::Lazer}},
        {"laser_timer", {AbilityKind::LazerTimer}},
        {"mirror", {AbilityKind::Mirror}},
    };
    for (const auto& [name, expected] : kinds) {
        SCOPED_TRACE(name);
        const InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(name);
        // A missing template ends the whole test here, because the lines below read through the
        // pointer; the trace names the gadget it stopped at.
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->displayName.empty()) << "a panel name";
        EXPECT_FALSE(t->descriptionText.empty());
        const TBaseEntityDesc& looks = t->description.entity;
        EXPECT_NE(g_InstrumentLibrary->GetSprite(looks.icon_sprite.c_str()), nullptr) << looks.icon_sprite;
        // A gadget may do without a body sprite, but the icon checked above is required of each
        // one in the table.
        if (!looks.body_sprite.empty()) {
            EXPECT_NE(g_InstrumentLibrary->GetSprite(looks.body_sprite.c_str()), nullptr) << looks.body_sprite;
        }
        // The body is made for real, not just read from the template, so the abilities compared
        // below are those a body in the world ends up with.
        b2Body* body = Place(name.c_str(), {0, 3000});
        ASSERT_NE(body, nullptr);
        std::vector<int> got;
        for (const auto& a : GetBodyEntity(body)->abilities)
            if (a->kind != AbilityKind::Body) got.push_back(a->kind);
        EXPECT_EQ(got, expected);
        // Every sprite an ability names is in the instruments' resources.
        for (const TAbility& a : looks.abilities)
            for (const std::string* p : {&a.param1, &a.param2, &a.param3, &a.param4, &a.param5, &a.param6}) {
                // rfind with start 0 can match only at the very beginning, so this is a prefix
                // test: "spt_x" is looked up, while "my_spt_x", a plain number or an empty
                // parameter is skipped.
                if (p->rfind("spt_", 0) != 0) continue;
                EXPECT_NE(g_InstrumentLibrary->GetSprite(p->c_str()), nullptr) << *p;
            }
        // The gadgets are placed one after another at the same point, so each is removed and the
        // world stepped once before the next one is made.
        DestroyBodyNow(body);
        StepPhysicsWorld(PhysicsStepSeconds);
    }
    EXPECT_NE(g_InstrumentLibrary->FindTemplate("explode_template"), nullptr);
    EXPECT_NE(ExplodeLibrary::Find("crate"), nullptr);
    // Five sprites stand for five pieces, the number that the dynamite test adds to its body
    // count.
    EXPECT_EQ(ExplodeLibrary::Find("crate")->sprites.size(), 5u);
    for (const char* anim : {"explosion", "belt_strand", "belt_end", "belt_start", "laser_timer_glow"})
        EXPECT_NE(AnimationManager::GetDeclaration(anim), nullptr) << anim;
}

TEST_F(SampleGadgets, TheDynamiteBreaksTheCrateIntoItsFragments)
{
    Ground({0, 2960}, {300, 10});
    const BodyHandle crate = Place("crate", {120, 2976});
    const BodyHandle stick = Place("dynamite", {0, 2994});
    // Taken after the crate and the dynamite are made, so both are in this count and have to be
    // subtracted again below.
    const int before = PhysicsWorldHolder::world->bodyCount;
    Seconds(2.1f);  // the fuse burns two seconds
    EXPECT_TRUE(Gone(crate));
    // The stick outlives the crate by the length of its explosion, so it is checked after a
    // further wait and not together with the crate.
    Seconds(0.6f);
    EXPECT_TRUE(Gone(stick)) << "once its explosion has played";
    // Two bodies leave and five pieces come, with one fewer accepted: if 4 bodies stood before, at
    // least 4 - 2 + 5 - 1 = 6 must be there now.
    EXPECT_GE(PhysicsWorldHolder::world->bodyCount, before - 2 + 5 - 1) << "the crate's five pieces";
    // A lower bound, so other bonuses earned in the blast do not fail the test.
    EXPECT_GE(PhysicsLevelScore::bonusTotal, PhysicsLevelScore::BonusValue(LevelBonusKind::Explosion, nullptr));
}

TEST_F(SampleGadgets, TheTeleportDeliversTheBallAtItsExit)
{
    b2Body* in = Place("teleport_in", {0, 3000});
    b2Body* out = Place("teleport_out", {600, 3400});
    Link(in, out);
    // The ball starts 100 above the entrance and drops into it. The same body is moved to the
    // exit, so the plain pointer stays good for the checks below.
    b2Body* ball = Place("ball", {0, 3100});
    Seconds(1.5f);
    auto* exit = dynamic_cast<COutTeleportAbility*>(FindBodyAbilityOfType(out, AbilityKind::OutTeleport));
    ASSERT_NE(exit, nullptr);
    // Exactly one: a ball handed over twice would fail as well as one that never came.
    EXPECT_EQ(exit->deliveredCount, 1);
    // The entrance stands at x = 0, so an x near 600 can only come from the exit. The height is
    // checked loosely, since the ball goes on falling after its delivery.
    EXPECT_NEAR(ball->position.x, 600.0f, 1.0f);
    EXPECT_LT(ball->position.y, 3400.0f) << "below the exit";
}

TEST_F(SampleGadgets, TheLeverSwitchesTheFanWhenTheBallFallsOnItsPad)
{
    b2Body* lever = Place("lever", {0, 3000});
    b2Body* fan = Place("fan", {400, 3300});
    // Switched off before the run, so that finding it enabled at the end proves the lever's work.
    SetBodyTreePowered(fan, false);
    Link(lever, fan);
    Place("ball", {55, 3100});  // onto the right pad, clear of the left one
    Seconds(1.0f);
    EXPECT_TRUE(fan->enable);
    // Equality, unlike the explosion's lower bound: the lever must have earned the switch bonus
    // once and nothing else may have scored.
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, PhysicsLevelScore::BonusValue(LevelBonusKind::Switch, nullptr));
}

TEST_F(SampleGadgets, TheFanBlowsTheBallAndTheMagnetDrawsTheIronBall)
{
    // Two scenes share one world, a thousand units apart. Nothing holds the balls up, so the
    // checks look at x alone: the ball must gain more than 40 from 100, the iron ball more than 20
    // from -1250.
    Place("fan", {0, 3000});  // render block 0: to the right
    b2Body* ball = Place("ball", {100, 3000});
    Place("magnet", {-1000, 3000});
    b2Body* iron = Place("iron_ball", {-1250, 3000});
    Seconds(0.3f);
    EXPECT_GT(ball->position.x, 140.0f);
    EXPECT_GT(iron->position.x, -1230.0f) << "drawn toward the magnet";
}

TEST_F(SampleGadgets, TheLaserOverTheMirrorShootsTheCrate)
{
    Place("laser", {0, 3000});
    b2Body* mirrorBody = Place("mirror", {-300, 3000});
    const BodyHandle mirror = mirrorBody;
    // 5π/4 is 225 degrees, which lays the mirror's axis along the diagonal (1, 1). A beam coming
    // from the laser on the right travels along (-1, 0), and reflected about that diagonal it
    // leaves along (0, 1), straight up to the crate at the same x.
    mirrorBody->SetCenterPose(mirrorBody->position, 5 * 3.14159265f / 4);
    // A shelf under the crate, which would otherwise fall away during the 1.6 seconds the laser
    // needs.
    Ground({-300, 3265}, {60, 10});
    const BodyHandle crate = Place("crate", {-300, 3300});
    Seconds(1.6f);  // a second's cooling down after it is made, then the shot
    EXPECT_TRUE(Gone(crate));
    EXPECT_FALSE(Gone(mirror));
    // The crate's end alone would not show how the beam got there; the count proves that it went
    // over the mirror.
    EXPECT_GE(MirrorHitCount(FindBodyAbilityOfType(mirror.Get(), AbilityKind::Mirror)), 1);
}

TEST_F(SampleGadgets, TheBlackHoleSwallowsTheBallAndTheMineGoesOffUnderTheCrate)
{
    // Two scenes side by side, 600 apart: the ball drops 100 into the hole while the crate drops
    // from 3200 onto the mine at 2976.
    Place("black_hole", {0, 3000});
    const BodyHandle ball = Place("ball", {0, 3100});
    Ground({600, 2960}, {200, 10});
    const BodyHandle mine = Place("mine", {600, 2976});
    const BodyHandle crate = Place("crate", {600, 3200});
    Seconds(1.0f);
    EXPECT_TRUE(Gone(ball));
    EXPECT_TRUE(Gone(crate)) << "it landed on the switched-off mine";
    // The mine is checked a second later than the crate, since it may outlast the blast it sets
    // off.
    Seconds(1.0f);
    EXPECT_TRUE(Gone(mine));
}

TEST_F(SampleGadgets, TheRocketFliesAndItsNoseBlowsUpTheCrateOnTheShelfAbove)
{
    Ground({0, 2950}, {50, 10});
    const BodyHandle rocket = Place("rocket", {0, 2990});
    // The shelf lies between the rocket's start at 2990 and the crate at 3400, and keeps the crate
    // in the rocket's line of flight until it arrives.
    Ground({0, 3365}, {100, 10});
    const BodyHandle crate = Place("crate", {0, 3400});
    Seconds(2.0f);
    EXPECT_TRUE(Gone(crate));
    EXPECT_TRUE(Gone(rocket));
}

TEST_F(SampleGadgets, TheAntiGravityFloatsTheCrateAndTheWeightFallsWhenSwitchedOff)
{
    Place("antigrav", {0, 3500});
    b2Body* crate = Place("crate", {0, 3300});
    // Placed 400 to the side of the antigravity gadget, so that what holds it up is its own
    // ability.
    b2Body* weight = Place("gravity_block", {400, 3300});
    Seconds(0.5f);
    // Up to 10 units of sinking are allowed. Nothing stands under the crate, so it stays up only
    // by the beam.
    EXPECT_GT(crate->position.y, 3290.0f) << "it floats in the beam";
    EXPECT_NEAR(weight->position.y, 3300.0f, 1.0f) << "held while on";
    SetBodyTreePowered(weight, false);
    Seconds(0.5f);
    // The same half second that moved the weight by less than one unit while it was on must now
    // take it down by more than 50.
    EXPECT_LT(weight->position.y, 3250.0f);
}

TEST_F(SampleGadgets, TheChainHoldsTheBall)
{
    // The two blocks stand where the chain's end points will be, at x = -200 and x = 200.
    Ground({-200, 3000}, {20, 20});
    Ground({200, 3000}, {20, 20});
    b2Body* first = Place("chain", {-200, 3000});
    auto* chain = dynamic_cast<CChainAbility*>(FindBodyAbilityOfType(first, AbilityKind::Chain));
    ASSERT_NE(chain, nullptr);
    // The points must be set before Build is called, as they tell it where the chain runs: from
    // one block to the other, 400 units across.
    chain->points = {{-200, 3000}, {200, 3000}};
    chain->Build();
    // The iron ball: the big ball, fifty times a link's weight, wedges two links apart and slips through.
    b2Body* ball = Place("iron_ball", {0, 3100});
    Seconds(2.0f);
    // The ball is dropped from 3100 over the middle. The bound leaves the chain 100 units of sag
    // below its end points, and a ball that slipped through would be far lower.
    EXPECT_GT(ball->position.y, 2900.0f) << "it rests on the chain";
}

TEST_F(SampleGadgets, TheTransformerPowersTheEngineWhoseGearDrivesAnotherGear)
{
    b2Body* transformer = Place("transformer", {-300, 3000});
    b2Body* engine = Place("engine", {0, 3000});
    Link(transformer, engine);
    // The turning gear is a child of the placed body, for the engine as for the plain gear, so
    // links and checks use the child and not the root.
    b2Body* engineGear = engine->childBodies.front();
    b2Body* gear = Place("gear", {300, 3050});
    b2Body* wheel = gear->childBodies.front();
    // With its own drive off, the wheel can turn only through the link made next.
    SetBodyTreePowered(gear, false);
    Link(engineGear, wheel);
    Seconds(1.0f);
    EXPECT_TRUE(engineGear->enable);
    EXPECT_NEAR(engineGear->angularVelocity, 3.0f, 0.2f);
    // Compared exactly: two wheels that merely turned at about the same speed would fail.
    EXPECT_EQ(wheel->rotation, engineGear->rotation) << "belted and switched off, it turns with the engine's gear";
}

TEST_F(SampleGadgets, TheConveyorCarriesTheCrate)
{
    Place("conveyor", {0, 3000});
    b2Body* crate = Place("crate", {0, 3040});
    // Lets the crate settle on the belt first, so that the following second measures steady
    // travel.
    Seconds(0.3f);
    const float start = crate->position.x;
    Seconds(1.0f);
    // The distance is taken without its sign, so either direction of the belt passes; the speed
    // must be 90 to 110 units a second.
    EXPECT_NEAR(std::fabs(crate->position.x - start), 100.0f, 10.0f);
}

// The player's gear linked by the gesture over a roller of a switched-off conveyor: the roller lies inside the
// conveyor's belt, yet the gesture takes it, and the gear, switched on, drives the belt.
TEST_F(SampleGadgets, AGearLinkedByTheGestureOverAConveyorsRollerDrivesTheBelt)
{
    b2Body* conveyor = Place("conveyor", {0, 3000});
    // Without its own power the conveyor can move the crate only if the linked gear drives it.
    SetBodyTreePowered(conveyor, false);
    ASSERT_GE(conveyor->childBodies.size(), 2u);
    b2Body* roller = conveyor->childBodies.front();
    b2Body* gear = Place("gear", {-300, 3100});
    ASSERT_FALSE(gear->childBodies.empty());
    b2Body* wheel = gear->childBodies.front();
    const hgeVector world(roller->position.x, roller->position.y);
    hgeVector screen;
    ViewTransform::WorldToScreen(&screen, &world);
    // WorldToScreen gives a position inside the view, and the mouse is set WideScreenOffset to the
    // right of it. Without the shift the gesture would look beside the roller whenever that offset
    // is not zero.
    g_Hge->Input_SetMousePos(screen.x + WideScreenOffset, screen.y);
    // A global that tells the gesture which wheel it starts from. It is set before the pair of
    // calls, true to begin and false to finish, and cleared after them so that no later gesture
    // finds this wheel.
    PinionLinkSource = wheel;
    LinkBodyTreeOf(gear, true);
    LinkBodyTreeOf(gear, false);
    PinionLinkSource = nullptr;
    // The roller itself must be taken, not the conveyor's root body, and the link must stand on
    // both sides.
    ASSERT_EQ(wheel->linkedBody, roller);
    EXPECT_EQ(roller->linkedBody, wheel);

    b2Body* crate = Place("crate", {0, 3040});
    Seconds(0.3f);
    const float start = crate->position.x;
    Seconds(1.0f);
    // The same distance as for a conveyor running on its own power.
    EXPECT_NEAR(std::fabs(crate->position.x - start), 100.0f, 10.0f) << "the belt runs with the gear";
}

}  // namespace
