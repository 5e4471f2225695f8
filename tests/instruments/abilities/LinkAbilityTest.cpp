// Links between gadgets and the lever and switch: the link gesture both ways and one way, links that outlive
// neither their partner nor a new body at the partner's address, and the triggers that switch body trees.
#include <gtest/gtest.h>

#include "AbilityConstants.h"
#include "BodyHandle.h"
#include "BodyTreeWalks.h"
#include "CLeverAbility.h"
#include "GadgetTestUtil.h"

namespace {

class LinkTest : public GadgetTest {
protected:
    // A plain link ability, the base every linkable gadget refines.
    static CLinkAbility* Linkable(b2Body* body)
    {
        auto ability = std::make_unique<CLinkAbility>();
        CLinkAbility* raw = ability.get();
        raw->body = body;
        raw->kind = AbilityKind::Body;
        GetBodyEntity(body)->abilities.push_back(std::move(ability));
        raw->Init();
        return raw;
    }
    // The player's gesture from the ability: the mouse over the point, then the click.
    static void LinkGesture(CBaseAbility* from, b2Vec2 to)
    {
        MouseAt(to);
        from->BeginLink();
        from->EndLink();
    }
};

TEST_F(LinkTest, ALinkPointsBothWaysAndANewGestureUndoesIt)
{
    b2Body* a = Make({0, 3000}, {Solid({20, 20}, 0)});
    b2Body* b = Make({200, 3000}, {Solid({20, 20}, 0)});
    CLinkAbility* la = Linkable(a);
    CLinkAbility* lb = Linkable(b);

    LinkGesture(la, b->position);
    EXPECT_EQ(la->partner.Get(), b);
    EXPECT_EQ(lb->partner.Get(), a);
    EXPECT_EQ(a->linkedBody, b);
    EXPECT_EQ(b->linkedBody, a);

    // A new gesture from a ends over nothing: both sides are unlinked.
    LinkGesture(la, {600, 3000});
    EXPECT_FALSE(la->partner.IsSet());
    EXPECT_FALSE(lb->partner.IsSet());
    EXPECT_EQ(a->linkedBody, nullptr);
    EXPECT_EQ(b->linkedBody, nullptr);
}

TEST_F(LinkTest, AGestureOverItselfOrOverABodyThatTakesNoLinkLinksNothing)
{
    b2Body* a = Make({0, 3000}, {Solid({20, 20}, 0)});
    b2Body* plain = Make({200, 3000}, {Solid({20, 20}, 0)});
    CLinkAbility* la = Linkable(a);
    for (b2Vec2 over : {a->position, plain->position, b2Vec2(900, 3000)}) {
        SCOPED_TRACE(over.x);
        MouseAt(over);
        la->BeginLink();
        EXPECT_FALSE(la->candidate.IsSet());
        la->EndLink();
        EXPECT_FALSE(la->partner.IsSet());
        EXPECT_EQ(a->linkedBody, nullptr);
    }
}

// A conveyor's roller lies inside the conveyor's own shapes: the gesture over it takes the linkable body under
// the mouse, whichever the point query reports first, in either order of making.
TEST_F(LinkTest, AGestureOverALinkableBodyInsideAPlainOneTakesTheLinkableOne)
{
    for (const bool plainFirst : {true, false}) {
        SCOPED_TRACE(plainFirst);
        const float y = plainFirst ? 3000.0f : 3400.0f;
        b2Body* a = Make({0, y}, {Solid({20, 20}, 0)});
        b2Body* wide = plainFirst ? Make({300, y}, {Solid({150, 13}, 0)}) : nullptr;
        b2Body* inner = Make({300, y}, {Solid({10, 10}, 0)});
        if (!wide) wide = Make({300, y}, {Solid({150, 13}, 0)});
        ASSERT_NE(wide, nullptr);
        CLinkAbility* la = Linkable(a);
        CLinkAbility* li = Linkable(inner);
        LinkGesture(la, inner->position);
        EXPECT_EQ(la->partner.Get(), inner);
        EXPECT_EQ(li->partner.Get(), a);
    }
}

TEST_F(LinkTest, ARestoredLinkComesFromTheLinkedBodyAndEndsWithItsPartner)
{
    b2Body* a = Make({0, 3000}, {Solid({20, 20}, 0)});
    b2Body* b = Make({200, 3000}, {Solid({20, 20}, 0)});
    a->linkedBody = b;
    CLinkAbility* la = Linkable(a);
    EXPECT_EQ(la->partner.Get(), b);

    DestroyBodyNow(b);
    Steps(1);
    EXPECT_FALSE(la->partner.IsSet()) << "the tick drops a partner that has gone";
    EXPECT_EQ(a->linkedBody, b) << "the body's own link is left as it was";
}

TEST_F(LinkTest, ABodyMadeAtAGoneBodysAddressIsNotTakenForIt)
{
    b2Body* gone = Make({0, 3000}, {Solid({20, 20}, 0)});
    const BodyHandle ref(gone);
    ASSERT_EQ(ref.Get(), gone);
    DestroyBodyNow(gone);
    Steps(1);  // the engine frees it
    b2Body* reused = nullptr;
    for (int i = 0; i < 8 && !reused; ++i) {
        b2Body* fresh = Make({0, 3000}, {Solid({20, 20}, 0)});
        if (fresh == gone) reused = fresh;
    }
    ASSERT_NE(reused, nullptr) << "the allocator gave the address to a new body";
    EXPECT_EQ(ValidateWorldBody(ref.Raw()), reused) << "the address alone names the new body";
    EXPECT_EQ(ref.Get(), nullptr);
}

// A static lever: its first trigger on the left, its second on the right, with the gadget it switches.
class LeverTest : public GadgetTest {
protected:
    void Build(const char* kind, bool secondTrigger = true)
    {
        lever = secondTrigger ? Make({0, 3000}, {Solid({40, 10}, 0), Marked({10, 10}, {-50, 0}, 0x0008, kFirstTriggerMask),
                                                 Marked({10, 10}, {50, 0}, 0x0008, kSecondTriggerMask)})
                              : Make({0, 3000}, {Solid({40, 10}, 0), Marked({10, 10}, {-50, 0}, 0x0008, kFirstTriggerMask)});
        Attach(lever, {AbilityEntry(kind, {"", "3"})});
        ability = AbilityOf<CLeverAbility>(lever, std::string(kind) == "EOA_LeverAbility" ? AbilityKind::Lever
                                                                                           : AbilityKind::Switcher);
        ASSERT_NE(ability, nullptr);
        switched = Make({500, 3000}, {Solid({20, 20}, 0)});
        child = Make({500, 3100}, {Solid({20, 20}, 0)});
        switched->childBodies.push_back(child);
        child->parentBody = switched;
        MouseAt(switched->position);
        ability->BeginLink();
        ability->EndLink();
        presser = Make({0, 2000}, {Solid({8, 8}, 0)});
    }
    // The presser over the first trigger (-1), the second (1) or away (0).
    void Press(int where)
    {
        const b2Vec2 at = where < 0 ? b2Vec2(-50, 3000) : where > 0 ? b2Vec2(50, 3000) : b2Vec2(0, 2000);
        presser->SetCenterPose(at, 0.0f);
        Steps(1);
    }

    b2Body* lever = nullptr;
    CLeverAbility* ability = nullptr;
    b2Body* switched = nullptr;
    b2Body* child = nullptr;
    b2Body* presser = nullptr;
};

TEST_F(LeverTest, ALeverActsOncePerContactAndSwitchesItsTreeAndItsPartnersTree)
{
    Build("EOA_LeverAbility");
    EXPECT_EQ(lever->linkedBody, switched) << "linked one way";
    EXPECT_EQ(switched->linkedBody, nullptr);
    struct Step {
        int press;
        bool on;
        int bonus;
    };
    const int b = PhysicsLevelScore::BonusValue(LevelBonusKind::Switch, nullptr);
    const Step steps[] = {
        {0, true, 0},       {-1, false, b},  {-1, false, b},  {-1, false, b},  // held: once
        {1, false, b},      {-1, false, b},  // straight over to either trigger: latched
        {0, false, b},      {1, true, 2 * b}, {1, true, 2 * b},  // both free, then the second: on
        {0, true, 2 * b},   {-1, false, 3 * b},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        Press(s.press);
        EXPECT_EQ(switched->enable != 0, s.on);
        EXPECT_EQ(child->enable != 0, s.on) << "the partner's whole tree";
        EXPECT_EQ(lever->enable != 0, s.on) << "and its own";
        EXPECT_EQ(PhysicsLevelScore::bonusTotal, s.bonus);
    }
}

TEST_F(LeverTest, ALeverWithoutSecondTriggerActsOnlyOnce)
{
    Build("EOA_LeverAbility", false);
    Press(-1);
    EXPECT_FALSE(switched->enable);
    SetBodyTreePowered(switched, true);
    Press(0);
    Press(-1);
    EXPECT_TRUE(switched->enable) << "its latch is never cleared";
}

TEST_F(LeverTest, WhileStoppedNeitherLeverNorSwitchActs)
{
    for (const char* kind : {"EOA_LeverAbility", "EOA_SwitcherAbility"}) {
        SCOPED_TRACE(kind);
        Build(kind);
        PhysicsWorldHolder::stopped = true;
        const bool before = switched->enable;
        Press(-1);
        Press(0);
        Press(1);
        EXPECT_EQ(switched->enable != 0, before);
        EXPECT_EQ(PhysicsLevelScore::bonusTotal, 0);
        PhysicsWorldHolder::stopped = false;
        ClearPhysicsWorld();
    }
}

TEST_F(LeverTest, ASwitchTurnsOnAtOnceAndOffOnlyAfterTheDelayAndTheRelease)
{
    Build("EOA_SwitcherAbility");
    SetBodyTreePowered(switched, false);
    SetBodyTreePowered(lever, false);
    auto* sw = static_cast<CSwitcherAbility*>(ability);
    EXPECT_FLOAT_EQ(sw->pressDepth, 3.0f);

    Press(-1);
    EXPECT_TRUE(switched->enable) << "the first press switches on";
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, PhysicsLevelScore::BonusValue(LevelBonusKind::Switch, nullptr));
    Press(0);
    Press(-1);  // pressed again while on: the delay starts, held 0.6 s in all
    Steps(59);
    EXPECT_TRUE(switched->enable) << "held past the delay: still on";
    Press(0);
    Steps(1);
    EXPECT_FALSE(switched->enable) << "off once released";
    EXPECT_FALSE(lever->enable);

    // A short press: off after the delay, not before.
    Press(-1);
    ASSERT_TRUE(switched->enable);
    Press(0);
    Press(-1);
    Press(0);
    Steps(30);
    EXPECT_TRUE(switched->enable) << "0.3 s after";
    Steps(15);
    EXPECT_FALSE(switched->enable) << "0.45 s after";
}

}  // namespace
