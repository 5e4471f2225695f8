// The power chain in a live world: a transformer plugged into a socket switches the socket's body with its own,
// an engine fed through its socket drives the gear mounted on it only while connected and switched on, and a
// socket keeps its last state once unplugged.
#include <gtest/gtest.h>

#include "BodyTreeWalks.h"
#include "CEnergyAbilities.h"
#include "CPinionAbility.h"
#include "CTransformerAbility.h"
#include "GearTestUtil.h"

namespace {

class PowerTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        transformer = Make({0, 3000}, {Solid({15, 15}, 0)});
        Attach(transformer, {AbilityEntry("EOA_TransformerAbility")});
        cable = AbilityOf<CTransformerAbility>(transformer, AbilityKind::Transformer);
        ASSERT_NE(cable, nullptr);
    }
    void Plug(b2Body* into)
    {
        MouseAt(into->position);
        cable->BeginLink();
        EXPECT_EQ(cable->cableState, CableState::Plugging);
        cable->EndLink();
    }

    b2Body* transformer = nullptr;
    CTransformerAbility* cable = nullptr;
};

TEST_F(PowerTest, ASocketFollowsItsTransformerAndKeepsItsLastStateUnplugged)
{
    b2Body* socket = Make({300, 3000}, {Solid({10, 10}, 0)});
    Attach(socket, {AbilityEntry("EOA_SocketAbility")});
    auto* receiver = AbilityOf<CSocketAbility>(socket, AbilityKind::Socket);
    ASSERT_TRUE(receiver && receiver->IsLinkable() && receiver->NeedsPower());
    Steps(1);
    EXPECT_FALSE(socket->enable) << "dark until fed";

    Plug(socket);
    EXPECT_EQ(cable->partner.Get(), socket);
    EXPECT_EQ(cable->cableState, CableState::Plugged);
    EXPECT_EQ(socket->linkedBody, transformer);
    ASSERT_EQ(cable->socketPoints.size(), 1u) << "every socket was offered";
    // The socket, newer, ticks before the transformer: it sees the power of the step before.
    Steps(2);
    EXPECT_TRUE(socket->enable);
    EXPECT_TRUE(receiver->wasOn);

    // A lever switches the transformer off: the socket's body follows.
    SetBodyTreePowered(transformer, false);
    Steps(2);
    EXPECT_FALSE(socket->enable);
    SetBodyTreePowered(transformer, true);
    Steps(2);
    ASSERT_TRUE(socket->enable);

    // A new plugging gesture that ends nowhere unplugs, and the socket stays as it was.
    MouseAt({900, 3000});
    cable->BeginLink();
    cable->EndLink();
    EXPECT_FALSE(cable->partner.IsSet());
    Steps(5);
    EXPECT_TRUE(socket->enable);
}

TEST_F(PowerTest, OnlyASocketTakesThePlug)
{
    b2Body* plain = Make({300, 3000}, {Solid({10, 10}, 0)});
    Attach(plain, {AbilityEntry("EOA_PinionAbility")});
    MouseAt(plain->position);
    cable->BeginLink();
    EXPECT_FALSE(cable->candidate.IsSet());
    cable->EndLink();
    EXPECT_FALSE(cable->partner.IsSet());
    Steps(1);
    cable->CancelLink();
    EXPECT_EQ(cable->cableState, CableState::Unplugged);
}

// An engine with a gear wheel mounted on it; its socket takes the plug, the engine ahead of it takes the power.
class EngineTest : public PowerTest {
protected:
    void Build(bool engineFirst)
    {
        engine = Make({300, 3000}, {Solid({30, 30}, 0)});
        wheel = GearWheel(engine, {300, 3060});
        Attach(wheel, {AbilityEntry("EOA_PinionAbility", {"5"})});
        engine->childBodies.push_back(wheel);
        wheel->parentBody = engine;
        wheel->enable = 0;
        if (engineFirst)
            Attach(engine, {AbilityEntry("EOA_EngineAbility", {"4"}), AbilityEntry("EOA_SocketAbility")});
        else
            Attach(engine, {AbilityEntry("EOA_SocketAbility"), AbilityEntry("EOA_EngineAbility", {"4"})});
        gear = AbilityOf<CPinionAbility>(wheel, AbilityKind::Pinion);
        motor = AbilityOf<CEngineAbility>(engine, AbilityKind::Engine);
        ASSERT_TRUE(gear && motor);
    }

    b2Body* engine = nullptr;
    b2Body* wheel = nullptr;
    CPinionAbility* gear = nullptr;
    CEngineAbility* motor = nullptr;
};

TEST_F(EngineTest, TheEngineTurnsItsGearOnlyWhileConnectedAndSwitchedOn)
{
    Build(true);
    Seconds(0.5f);
    EXPECT_FALSE(wheel->enable);
    EXPECT_NEAR(wheel->angularVelocity, 0.0f, 1e-3f) << "not connected";

    Plug(engine);
    Seconds(0.5f);
    EXPECT_TRUE(wheel->enable);
    EXPECT_FLOAT_EQ(gear->motorSpeed, 4.0f) << "the engine's speed";
    EXPECT_NEAR(wheel->angularVelocity, 4.0f, 0.1f);

    SetBodyTreePowered(transformer, false);
    Steps(2);
    EXPECT_FALSE(wheel->enable) << "fed no more";
}

TEST_F(EngineTest, AnEngineMirroredBeforeTheRunTurnsItsGearTheOtherWay)
{
    Build(true);
    Plug(engine);
    // Mirrored as the placement mirrors a tree, while the simulation is stopped.
    PhysicsWorldHolder::stopped = true;
    Steps(1);
    for (b2Body* b : {engine, wheel}) {
        b->mirror = b->mirror ? 0 : 1;
        for (const auto& a : GetBodyEntity(b)->abilities) a->Mirror();
    }
    EXPECT_FLOAT_EQ(motor->speed, -4.0f);
    PhysicsWorldHolder::stopped = false;
    Seconds(0.5f);
    EXPECT_NEAR(wheel->angularVelocity, -4.0f, 0.1f);
}

TEST_F(EngineTest, ASocketAheadOfTheEngineTakesThePowerInstead)
{
    Build(false);
    Plug(engine);
    Seconds(0.5f);
    EXPECT_FALSE(wheel->enable);
    EXPECT_TRUE(engine->enable) << "the socket switched its body on";
}

}  // namespace
