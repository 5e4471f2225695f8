// The force gadgets in a live world: the anti-gravity beam makes what is in it float, the gravitation body is
// static while switched on and falls with its instrument's mass while off, the magnet pulls only magnetic bodies
// that have no nearer magnet, the fan blows what is in its beam away and nothing past its range, and the chain
// is laid between two points, holds a weight and goes as a whole.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "AbilityConstants.h"
#include "CAntiGravAbility.h"
#include "CChainAbility.h"
#include "CDynamitAbility.h"
#include "CFanAbility.h"
#include "CGravitationAbility.h"
#include "CMagnetAbility.h"
#include "GadgetTestUtil.h"
#include "b2Joint.h"
#include "b2Shape.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using ForceTest = GadgetTest;

float GravityStep()
{
    return PhysicsWorldHolder::world->gravity.y * PhysicsStepSeconds;
}

TEST_F(ForceTest, BodiesInTheAntiGravityBeamFloatAndFallAgainOnceOut)
{
    b2Body* beamer = Make({0, 3500}, {Solid({20, 20}, 0)});
    Attach(beamer, {AbilityEntry("EOA_AntiGravAbility", {"400", "30"})});
    b2Body* inBeam = Make({0, 3300}, {Solid({10, 10})});
    b2Body* outside = Make({200, 3300}, {Solid({10, 10})});
    inBeam->linearVelocity.Set(0, -50);

    // The first running step after a stopped one takes the vertical speed of what is already in the beam.
    PhysicsWorldHolder::stopped = true;
    Steps(1);
    PhysicsWorldHolder::stopped = false;
    Steps(1);
    EXPECT_EQ(inBeam->linearVelocity.y, 0.0f);
    EXPECT_EQ(inBeam->mass, 0.0f) << "its stored mass, which nothing reads";
    EXPECT_GT(inBeam->invMass, 0.0f);
    const float floating = inBeam->position.y;
    Steps(30);
    EXPECT_NEAR(inBeam->position.y, floating, 1e-3f) << "no gravity while in the beam";
    EXPECT_LT(outside->position.y, 3290.0f);

    inBeam->SetCenterPose({100, 3300}, 0.0f);
    inBeam->WakeUp();
    Steps(2);
    EXPECT_NEAR(inBeam->linearVelocity.y, GravityStep(), 0.05f) << "out of the beam it falls at the next step";

    // Mirrored (render block 0) the beam points up from the gadget: what is there keeps its speed.
    GetBodyEntity(beamer)->currentRenderBlock = 0;
    b2Body* above = Make({0, 3700}, {Solid({10, 10})});
    Steps(2);
    const float speed = above->linearVelocity.y;
    Steps(10);
    EXPECT_NEAR(above->linearVelocity.y, speed, 1e-3f);
}

TEST_F(ForceTest, WhatTheBeamSweptWhileStoppedLeavesNoStillingForWhatEntersMidRun)
{
    // Moved over a body while stopped, then away: the run starts with nothing in the beam.
    b2Body* beamer = Make({0, 3500}, {Solid({20, 20}, 0)});
    Attach(beamer, {AbilityEntry("EOA_AntiGravAbility", {"400", "30"})});
    Make({0, 3300}, {Solid({10, 10}, 0)});
    PhysicsWorldHolder::stopped = true;
    Steps(1);
    beamer->SetCenterPose({1000, 3500}, 0.0f);
    Steps(1);
    PhysicsWorldHolder::stopped = false;
    Steps(5);
    b2Body* entering = Make({1000, 3300}, {Solid({10, 10})});
    entering->linearVelocity.Set(0, -50);
    Steps(2);
    const float speed = entering->linearVelocity.y;
    EXPECT_LT(speed, -50.0f + GravityStep() / 2) << "not stilled: it floats on at its speed";
    Steps(10);
    EXPECT_NEAR(entering->linearVelocity.y, speed, 1e-3f);
}

TEST_F(ForceTest, AGravitationBodyIsStaticWhileOnAndFallsWithItsInstrumentsMassWhenOff)
{
    AddTemplate(BallDesc("weight", 10, 500));
    b2Body* weight = Make({0, 3300}, {Ball(10)}, "weight");
    b2Body* floor = Make({0, 2000}, {Solid({500, 10}, 0)});
    Attach(weight, {AbilityEntry("EOA_GravitationAbility")});
    Steps(1);
    const float held = weight->position.y;
    Steps(30);
    EXPECT_EQ(weight->shapeList->categoryBits, kStaticForDynamicCategory);
    EXPECT_EQ(weight->shapeList->maskBits, kStaticForDynamicMask);
    EXPECT_EQ(weight->invMass, 0.0f);
    EXPECT_NEAR(weight->position.y, held, 1e-3f);

    weight->enable = 0;  // as a lever switches it
    Steps(1);
    EXPECT_EQ(weight->shapeList->categoryBits, kDynamicCategory);
    EXPECT_EQ(weight->shapeList->maskBits, kDynamicMask);
    EXPECT_FLOAT_EQ(weight->mass, 500.0f);
    EXPECT_FLOAT_EQ(weight->invMass, 1.0f / 500.0f);
    Steps(10);
    EXPECT_LT(weight->linearVelocity.y, -50.0f) << "it falls at once";
    EXPECT_LT(weight->position.y, held - 2.0f);

    // A fixed one stays static whatever its switch.
    b2Body* fixed = Make({300, 3300}, {Ball(10)}, "weight");
    Attach(fixed, {AbilityEntry("EOA_GravitationAbility", {"1"})});
    fixed->enable = 0;
    Steps(10);
    EXPECT_EQ(fixed->invMass, 0.0f);
    (void)floor;
}

TEST_F(ForceTest, TheMagnetPullsOnlyMagneticBodiesWithinItsReachThatHaveNoNearerMagnet)
{
    b2Body* magnet = Make({0, 3000}, {Solid({10, 10}, 0)});
    Attach(magnet, {AbilityEntry("EOA_MagnetAbility", {"2"}, 300)});
    auto* pull = AbilityOf<CMagnetAbility>(magnet, AbilityKind::Magnet);
    ASSERT_FLOAT_EQ(pull->strength, 2.0f);
    // Held in place (static, the force stays on them) but for the iron, which is drawn in.
    auto magnetic = [&](b2Vec2 at, std::initializer_list<std::string> factor = {}, float density = 0.0f) {
        b2Body* b = Make(at, {Solid({5, 5}, density)});
        Attach(b, {AbilityEntry("EOA_MagnetInfluenceAbility", factor)});
        return b;
    };
    b2Body* iron = magnetic({100, 3000}, {}, 1.0f);
    b2Body* strong = magnetic({-100, 3000}, {"5"});
    b2Body* atReach = magnetic({0, 3300});
    b2Body* wood = Make({0, 2900}, {Solid({5, 5}, 0)});
    b2Body* other = Make({600, 3000}, {Solid({10, 10}, 0)});
    Attach(other, {AbilityEntry("EOA_MagnetAbility", {"2"}, 1000)});
    b2Body* nearOther = magnetic({400, 3000});

    PhysicsWorldHolder::stopped = true;
    Steps(1);
    EXPECT_EQ(iron->force.x, 0.0f) << "only while running";
    PhysicsWorldHolder::stopped = false;
    Steps(1);
    // The force of the step stays on the body until the next one.
    const b2Vec2 d = magnet->position - iron->position;
    EXPECT_NEAR(iron->force.x, 2.0f * d.x, 1e-2f);
    EXPECT_NEAR(strong->force.x, 2.0f * 5.0f * (magnet->position.x - strong->position.x), 1e-2f);
    EXPECT_EQ(atReach->force.y, 0.0f) << "exactly at its reach";
    EXPECT_EQ(wood->force.y, 0.0f) << "not magnetic";
    EXPECT_GT(nearOther->force.x, 0.0f) << "pulled by the nearer magnet only";
    EXPECT_NEAR(nearOther->force.x, 2.0f * (other->position.x - nearOther->position.x), 1e-1f);
    // Neither magnet pulls the other; each is pulled back by what it pulls.
    EXPECT_EQ(other->force.x, 2.0f * (nearOther->position.x - other->position.x));
    EXPECT_EQ(other->force.y, 0.0f);
    Steps(20);
    EXPECT_LT(iron->position.x, 100.0f) << "drawn in";
}

class FanTest : public GadgetTest {
protected:
    // A fan at the origin of the test area blowing to -x over 300 units.
    void Build(const char* length = "300")
    {
        fan = Make({0, 3000}, {Solid({10, 10}, 0)});
        Attach(fan, {AbilityEntry("EOA_FanAbility", {length, "30", "1000"})});
        ability = AbilityOf<CFanAbility>(fan, AbilityKind::Fan);
    }
    static b2Body* Floating(b2Vec2 at)
    {
        b2Body* b = Make(at, {Solid({5, 5})});
        return b;
    }

    b2Body* fan = nullptr;
    CFanAbility* ability = nullptr;
};

TEST_F(FanTest, TheFanBlowsHarderNearerAndNothingPastItsRange)
{
    Build();
    b2Body* near = Floating({-100, 3000});
    b2Body* far = Floating({-250, 3000});
    b2Body* past = Floating({-303, 3000});  // its edge reaches 8 units into the beam
    b2Body* behind = Floating({100, 3000});
    Steps(1);
    auto expected = [&](b2Body* b) {
        const float t = b2Distance(fan->position, b->position);
        return 1000.0f * (1.0f - t / 300.0f) * 10.0f;
    };
    EXPECT_NEAR(near->force.x, -expected(near), 1e-1f);
    EXPECT_NEAR(far->force.x, -expected(far), 1e-1f);
    EXPECT_LT(far->force.x, 0.0f);
    EXPECT_GT(far->force.x, near->force.x) << "weaker farther off";
    EXPECT_EQ(past->force.x, 0.0f) << "reaching in from past its range, it is not drawn back";
    EXPECT_EQ(behind->force.x, 0.0f);
    EXPECT_EQ(near->force.y, 0.0f);
}

TEST_F(FanTest, AFanBlowsOnlyWhileOnAndRunningAndNotWithoutLength)
{
    Build();
    b2Body* near = Floating({-100, 3000});
    fan->enable = 0;
    Steps(1);
    EXPECT_EQ(near->force.x, 0.0f);
    fan->enable = 1;
    PhysicsWorldHolder::stopped = true;
    Steps(1);
    EXPECT_EQ(near->force.x, 0.0f);
    PhysicsWorldHolder::stopped = false;
    ClearPhysicsWorld();
    Build("0");
    near = Floating({-5, 3000});
    Steps(1);
    EXPECT_EQ(near->force.x, 0.0f);
}

TEST_F(FanTest, ATurnedFanBlowsItsTurnedBeamsBodiesHorizontallyAndMirroringReversesIt)
{
    Build();
    fan->SetCenterPose(fan->position, kPi / 2);  // the beam now runs down from the fan
    b2Body* below = Floating({0, 2850});
    b2Body* aside = Floating({-150, 3000});
    Steps(1);
    EXPECT_LT(below->force.x, 0.0f) << "pushed along -x, not along the beam";
    EXPECT_NEAR(below->force.y, 0.0f, 1e-3f);
    EXPECT_EQ(aside->force.x, 0.0f);

    fan->SetCenterPose(fan->position, 0.0f);
    CBodyEntity* entity = GetBodyEntity(fan);
    ASSERT_EQ(entity->currentRenderBlock, -1);
    ability->Mirror();
    EXPECT_EQ(entity->currentRenderBlock, 0);
    b2Body* right = Floating({150, 3000});
    Steps(1);
    EXPECT_GT(right->force.x, 0.0f) << "mirrored, it blows to +x";
    ability->Mirror();
    EXPECT_EQ(entity->currentRenderBlock, 1);
    Steps(1);
    EXPECT_EQ(right->force.x, 0.0f) << "and back again";
}

// The chain's link: a small ball whose template joins links by a hinge halfway between them and fastens the
// ends with a second hinge.
class ChainTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        TBodyDesc link = BallDesc("chain", 4, 20);
        link.entity.abilities = {AbilityEntry("EOA_ChainAbility", {"", "20"})};
        TJointDesc hinge;
        hinge.type = e_revoluteJoint;
        // Bodies no instance has: the library makes none of these joints itself.
        hinge.id_body1 = hinge.id_body2 = kNoBodyIdentity;
        link.joints = {hinge, hinge};
        AddTemplate(link);
        left = Make({-100, 3000}, {Solid({10, 10}, 0)});
        right = Make({100, 3000}, {Solid({10, 10}, 0)});
    }
    // The player's chain from a to b.
    b2Body* Lay(b2Vec2 a, b2Vec2 b)
    {
        b2Body* first = CreateBodyFromTemplate("chain", a.x, a.y, true);
        auto* chain = AbilityOf<CChainAbility>(first, AbilityKind::Chain);
        MouseAt(a);
        chain->StartChain();
        EXPECT_EQ(chain->chainState, ChainState::Placing);
        MouseAt(b);
        chain->points.push_back(b);  // the click
        chain->chainState = ChainState::Idle;
        chain->Build();
        return first;
    }
    static int Links()
    {
        int n = 0;
        for (b2Body* b = World()->bodyList; b; b = b->next)
            if (b->typeName == "chain") ++n;
        return n;
    }

    b2Body* left = nullptr;
    b2Body* right = nullptr;
};

TEST_F(ChainTest, AChainIsLaidLinkByLinkAndFastenedAtBothEnds)
{
    Lay({-100, 3000}, {100, 3000});
    EXPECT_EQ(Links(), 11) << "the dropped link and one every 20 units";
    int fastenings = 0, joins = 0;
    for (PhysJoint* j = World()->jointList; j; j = j->next) {
        const bool chain1 = j->body1->typeName == "chain", chain2 = j->body2->typeName == "chain";
        if (chain1 && chain2) ++joins;
        if (chain1 != chain2) ++fastenings;
    }
    EXPECT_EQ(joins, 10);
    EXPECT_EQ(fastenings, 2);
}

// The end sprite marks a fastened end: a chain laid from a body into the air shows it at the body only, so the
// player sees before Go which end holds.
TEST_F(ChainTest, OnlyAFastenedEndDrawsTheEndSprite)
{
    hgeSprite ring(0, 0, 0, 8, 8);
    struct Case {
        const char* what;
        b2Vec2 from, to;
        int ends;
    };
    const Case cases[] = {
        {"both ends on bodies", {-100, 3000}, {100, 3000}, 2},
        {"from a body into the air", {-100, 3000}, {100, 3300}, 1},
        {"from the air onto a body", {-100, 3300}, {100, 3000}, 1},
        {"in the air", {-100, 3300}, {100, 3300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.from, c.to);
        int ends = 0;
        for (b2Body* b = World()->bodyList; b; b = b->next) {
            auto* link = AbilityOf<CChainAbility>(b, AbilityKind::Chain);
            if (!link) continue;
            link->endSprite.sprite = &ring;
            link->Render();
            for (const QueuedSprite& drawn : link->spriteRecords) ends += drawn.sprite == &ring;
        }
        EXPECT_EQ(ends, c.ends);
        for (b2Body* b = World()->bodyList; b; b = b->next)
            if (b->typeName == "chain") ScheduleBodyDestroy(b);
        Steps(1);
        ASSERT_EQ(Links(), 0);
    }
}

TEST_F(ChainTest, AChainHoldsAWeightBetweenItsEnds)
{
    Lay({-100, 3000}, {100, 3000});
    b2Body* weight = Make({0, 3030}, {Solid({10, 10}, 0.05f)});
    Seconds(2.0f);
    EXPECT_GT(weight->position.y, 2990.0f) << "it rests on the chain";
    EXPECT_LT(weight->position.y, 3030.0f);
    // No link is torn from the one before, nor folded onto it: each turns about their shared hinge, a link's
    // length off.
    for (b2Body* b = World()->bodyList; b; b = b->next) {
        if (b->typeName != "chain" || !b->parentBody) continue;
        EXPECT_LT(b2Distance(b->position, b->parentBody->position), 20.5f);
        EXPECT_GT(b2Distance(b->position, b->parentBody->position), 19.5f);
    }
}

TEST_F(ChainTest, NoChainWithoutLinkLength)
{
    TBodyDesc link = BallDesc("chain", 4, 20);
    link.entity.abilities = {AbilityEntry("EOA_ChainAbility", {"", "0"})};
    AddTemplate(link);
    Lay({-100, 3000}, {100, 3000});
    EXPECT_EQ(Links(), 1);
}

TEST_F(ChainTest, RemovingAnyLinkRemovesTheWholeChain)
{
    Lay({-100, 3000}, {100, 3000});
    b2Body* middle = nullptr;
    int n = 0;
    for (b2Body* b = World()->bodyList; b; b = b->next)
        if (b->typeName == "chain" && ++n == 5) middle = b;
    ASSERT_NE(middle, nullptr);
    AbilityOf<CChainAbility>(middle, AbilityKind::Chain)->OnRemoved();
    DestroyBodyNow(middle);
    Steps(2);
    EXPECT_EQ(Links(), 0);
    EXPECT_TRUE(InWorld(left));
    EXPECT_TRUE(InWorld(right));
}

TEST_F(ChainTest, ALinkBlownUpLeavesTheRestWithoutADanglingParent)
{
    Lay({-100, 3000}, {100, 3000});
    b2Body* bomb = Make({0, 3010}, {Solid({4, 4}, 0)});
    Attach(bomb, {AbilityEntry("EOA_DynamitAbility", {"", "50", "", "", "", "0"}, 15)});
    Seconds(0.5f);
    EXPECT_LT(Links(), 11);
    EXPECT_GT(Links(), 0);
    for (b2Body* b = World()->bodyList; b; b = b->next) {
        if (!b->parentBody) continue;
        EXPECT_TRUE(InWorld(b->parentBody));
    }
    // Drawing reads every link's parent.
    for (b2Body* b = World()->bodyList; b; b = b->next) RenderAbilities(GetBodyEntity(b));
}

}  // namespace
