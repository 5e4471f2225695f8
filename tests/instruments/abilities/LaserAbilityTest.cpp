// Lasers and mirrors in a live world: the nearer of two bodies in the beam is shot after the firing phase with
// its bonus and a blast that falls off to nothing at 500 units; a beam over two mirrors ends where the geometry
// of the reflections says; a mirror's back breaks it; lasers never shoot while stopped.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "AbilityCounts.h"
#include "CLazerAbility.h"
#include "GadgetTestUtil.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class LaserTest : public GadgetTest {
protected:
    // A laser at (0, 3000) whose beam runs to -x.
    CLazerAbility* Laser(const char* kind = "EOA_LazerAbility", std::initializer_list<std::string> params = {},
                         float rotation = 0.0f)
    {
        laser = Make({0, 3000}, {Solid({10, 10}, 0)});
        laser->SetCenterPose(laser->position, rotation);
        Attach(laser, {AbilityEntry(kind, params)});
        return dynamic_cast<CLazerAbility*>(GetBodyEntity(laser)->abilities.front().get());
    }
    // A static body (the blast's force stays on it until the next step).
    static b2Body* Target(b2Vec2 at) { return Make(at, {Solid({10, 10}, 0)}); }
    // A mirror whose face looks along facing angle m: (-1, 0) turned by m.
    b2Body* Mirror(b2Vec2 at, float m)
    {
        b2Body* mirror = Make(at, {Solid({20, 3}, 0)}, "mirror");
        mirror->SetCenterPose(at, m);
        Attach(mirror, {AbilityEntry("EOA_MirrorAbility")});
        return mirror;
    }
    static int StepsUntilScheduled(b2Body* body, int limit = 200)
    {
        int n = 0;
        while (!IsScheduledForDestroy(body) && InWorld(body) && n < limit) {
            Steps(1);
            ++n;
        }
        return n;
    }

    b2Body* laser = nullptr;
};

TEST_F(LaserTest, TheNearerBodyIsShotAfterTheFiringPhaseWithABlastThatEndsAt500)
{
    CLazerAbility* beam = Laser();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->state, LaserState::CoolingDown) << "made cooling down";
    EXPECT_TRUE(laser->fixedAngle);
    b2Body* nearer = Target({-200, 3000});
    b2Body* farther = Target({-400, 3000});
    b2Body* at400 = Target({210, 3000});
    b2Body* at500 = Target({310, 3000});
    b2Body* asleep = Target({0, 3100});
    asleep->flags |= b2Body::e_sleepFlag;

    const int steps = StepsUntilScheduled(nearer);
    ASSERT_TRUE(IsScheduledForDestroy(nearer));
    EXPECT_GE(steps, 11) << "a cooling step, an aiming step, then 0.1 s of firing";
    EXPECT_LE(steps, 14);
    EXPECT_EQ(beam->state, LaserState::CoolingDown);
    EXPECT_FALSE(IsScheduledForDestroy(farther));
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 300);
    ASSERT_EQ(beam->hits.size(), 1u);
    const b2Vec2 centre = beam->hits.front().point;
    EXPECT_NEAR(centre.x, -190.0f, 1e-2f) << "where the beam meets the nearer body";
    EXPECT_NEAR(at400->force.x, (90000.0f - 180.0f * b2Distance(centre, at400->position)) * 1000.0f, 1000.0f);
    EXPECT_NEAR(at400->force.x, 18000.0f * 1000.0f, 2000.0f);
    EXPECT_EQ(at500->force.x, 0.0f);
    EXPECT_EQ(asleep->force.y, 0.0f);
    EXPECT_EQ(laser->force.x, 0.0f) << "the laser itself is not pushed";
    Steps(1);
    EXPECT_FALSE(InWorld(nearer));
    EXPECT_TRUE(InWorld(farther));
}

TEST_F(LaserTest, LasersDoNotShootWhileStoppedOrSwitchedOff)
{
    Laser();
    b2Body* target = Target({-200, 3000});
    PhysicsWorldHolder::stopped = true;
    Steps(100);
    EXPECT_FALSE(IsScheduledForDestroy(target));
    PhysicsWorldHolder::stopped = false;
    laser->enable = 0;
    Steps(100);
    EXPECT_FALSE(IsScheduledForDestroy(target));
    laser->enable = 1;
    StepsUntilScheduled(target);
    EXPECT_TRUE(IsScheduledForDestroy(target));
}

TEST_F(LaserTest, TheAimOfANewLaserHoldsOnlyAboveTheHorizon)
{
    struct Case {
        float rotation;
        float target;
        float current;
    };
    const Case cases[] = {{kPi / 4, 0.0f, kPi / 4}, {5 * kPi / 4, 5 * kPi / 4, 5 * kPi / 4}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        CLazerAbility* beam = Laser("EOA_LazerAbility", {}, c.rotation);
        EXPECT_NEAR(beam->targetAngle, c.target, 1e-5f);
        EXPECT_NEAR(beam->currentAngle, c.current, 1e-5f);
        ClearPhysicsWorld();
    }
}

TEST_F(LaserTest, WithoutAutoAimTheLaserNeverTurns)
{
    CLazerAbility* beam = Laser("EOA_LazerAbility", {}, 3 * kPi / 2);
    Target({300, 3300});
    Seconds(1.0f);
    EXPECT_NEAR(beam->currentAngle, 3 * kPi / 2, 1e-5f);
    EXPECT_NEAR(laser->rotation, 3 * kPi / 2, 1e-5f);
}

TEST_F(LaserTest, ABeamOverTwoMirrorsEndsWhereItsReflectionsLead)
{
    Laser();
    b2Body* first = Mirror({-200, 3000}, 5 * kPi / 4);  // turns the beam from -x to +y
    b2Body* second = Mirror({-200, 3300}, 3 * kPi / 4);  // and from +y to +x
    // The mirrors are thick: the second reflection leaves from its lower face, about 3288.
    b2Body* target = Target({100, 3288});
    b2Body* offPath = Target({-200, 3600});
    auto* m1 = AbilityOf<CMirrorAbility>(first, AbilityKind::Mirror);
    auto* m2 = AbilityOf<CMirrorAbility>(second, AbilityKind::Mirror);
    ASSERT_TRUE(m1 && m2);
    StepsUntilScheduled(target);
    ASSERT_TRUE(IsScheduledForDestroy(target));
    EXPECT_FALSE(IsScheduledForDestroy(offPath));
    EXPECT_GE(MirrorHitCount(m1), 1);
    EXPECT_GE(MirrorHitCount(m2), 1);
    EXPECT_NEAR(m1->hitPoint.y, 3000.0f, 2.5f) << "the first reflection lies on the laser's line";
    EXPECT_NEAR(m2->hitPoint.x, m1->hitPoint.x, 2.5f) << "the second straight above it";
    ASSERT_EQ(m2->hits.size(), 1u);
    EXPECT_NEAR(m2->hits.front().point.x, 90.0f, 0.1f) << "the beam ends on the target's near side";
    EXPECT_NEAR(m2->hits.front().point.y, m2->hitPoint.y, 2.5f);
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 300) << "one body shot, one bonus";
    Steps(5);
    EXPECT_FALSE(InWorld(target));
    EXPECT_TRUE(InWorld(first));
    EXPECT_TRUE(InWorld(second));
}

TEST_F(LaserTest, ABeamOnAMirrorsBackBreaksItWithoutBonus)
{
    Laser();
    b2Body* mirror = Mirror({-200, 3000}, 0.0f);  // its face looks along -x, away from the laser
    StepsUntilScheduled(mirror);
    EXPECT_TRUE(IsScheduledForDestroy(mirror));
    EXPECT_EQ(PhysicsLevelScore::bonusTotal, 0);
}

TEST_F(LaserTest, TheTimerLaserFiresAtItsIntervalWhateverIsInItsBeam)
{
    CLazerAbility* beam = Laser("EOA_LazerTimerAbility", {"", "", "0.5"});
    int shots = 0;
    int previous = beam->state;
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        if (beam->state == LaserState::Firing && previous != LaserState::Firing) ++shots;
        previous = beam->state;
    }
    EXPECT_GE(shots, 2) << "it fires with nothing in its beam";
    b2Body* target = Target({-200, 3000});
    StepsUntilScheduled(target);
    EXPECT_TRUE(IsScheduledForDestroy(target));
}

}  // namespace
