// The gadgets' sounds on a recording sound device: a lever sounds once per contact, two bodies falling into a
// teleport together make one sound, the fan's loop pauses while it is off and goes on on the same channel, each
// switch-on of a socket sounds the electricity, and a shot chain link vanishes without the explosion.
#include <string>

#include <gtest/gtest.h>

#include "AbilityConstants.h"
#include "CurrentProfile.h"
#include "EngineGlobal.h"
#include "GadgetBuild.h"
#include "MemoryVfs.h"
#include "RecordingSoundDevice.h"
#include "SoundManager.h"
#include "ToneWav.h"
#include "ViewTransform.h"

namespace {

// Installed in SetUp as the reader of the current profile. It fills in the sound volume alone and
// leaves the other settings as the caller had them.
bool SomeProfile(CurrentProfileSettings* settings)
{
    settings->sound_volume = 80;
    return true;
}

// Runs real gadgets in a real physics world and counts what reaches the recording device. The file
// system, the device and the kept templates are members, so they outlive TearDown and are still
// there while the worlds and the sound manager are closed.
class GadgetSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_Hge, nullptr);
        std::string settings = "<Settings>";
        // Each name gets the same tone: the tests tell sounds apart by their id, not by what is
        // heard. The settings and waves are all in place before SoundManager::Init runs.
        for (const char* name : {kLeverSound, kTeleportSound, kFanSound, kElectricitySound, kExplosionSound,
                                 kLaserShotSound}) {
            settings += std::string("<Item><Name>") + name + "</Name><Value>Sounds/" + name + ".wav</Value></Item>";
            vfs.Add(std::string("Sounds/") + name + ".wav", MakeToneWav({{440, 0.05f}}, ToneShape{}));
        }
        vfs.Add(kSoundSettingsPath, settings + "</Settings>");
        SoundManager::Init();
        SetCurrentProfileReader(&SomeProfile);
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(1024, 768);
        CreatePhysicsWorld();
        PhysicsWorldHolder::stopped = false;
        g_InstrumentLibrary = new InstrumentLibrary;
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        // The stopped flag, the step accumulators and the view are static, so what one test leaves
        // in them would carry over into the next.
        DestroyPhysicsWorlds();
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
        SetCurrentProfileReader(nullptr);
        SoundManager::Shutdown();
        g_Hge->Release();
        g_Hge = nullptr;
    }

    // Plays of the named sound so far (the sound's own paused channel not counted).
    size_t Plays(const char* name) const { return device.ChannelsOf(SoundManager::GetSoundId(name)).size() - 1; }
    // Each call passes exactly one step's time, so the count is a number of physics steps.
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i) StepPhysicsWorld(PhysicsStepSeconds);
    }

    MemoryVfs vfs;
    RecordingSoundDevice device;
    KeptTemplates kept;
};

TEST_F(GadgetSoundTest, ALeverSoundsOncePerContact)
{
    b2Body* lever = MakeBody({0, 3000}, {Solid({40, 10}, 0), Marked({10, 10}, {-50, 0}, 0x0008, kFirstTriggerMask),
                                         Marked({10, 10}, {50, 0}, 0x0008, kSecondTriggerMask)});
    kept.Attach(lever, {AbilityEntry("EOA_LeverAbility")});
    b2Body* presser = MakeBody({-50, 3000}, {Solid({8, 8}, 0)});
    // The contact lasts for all fifty steps, so a sound made per step would show up here as more
    // than one play.
    Steps(50);
    EXPECT_EQ(Plays(kLeverSound), 1u);
    // One step far below both pads ends the first contact before the second pad is pressed.
    presser->SetCenterPose({0, 2000}, 0.0f);
    Steps(1);
    presser->SetCenterPose({50, 3000}, 0.0f);
    Steps(20);
    EXPECT_EQ(Plays(kLeverSound), 2u);
}

TEST_F(GadgetSoundTest, TwoBodiesFallingIntoATeleportTogetherMakeOneSound)
{
    b2Body* exit = MakeBody({600, 3000}, {Solid({20, 20}, 0)});
    kept.Attach(exit, {AbilityEntry("EOA_OutTeleportAbility", {"1"})});
    b2Body* entrance = MakeBody({0, 3000}, {Marked({30, 30}, {0, 0}, kMouthCategoryBits, kMouthMaskBits)});
    entrance->linkedBody = exit;
    kept.Attach(entrance, {AbilityEntry("EOA_InTeleportAbility", {"1"})});
    // Both balls start inside the mouth, 10 units to either side of its middle, so neither has to
    // arrive after the other.
    MakeBody({-10, 3010}, {Ball(4)});
    MakeBody({10, 3010}, {Ball(4)});
    Steps(5);
    EXPECT_EQ(Plays(kTeleportSound), 1u);
}

TEST_F(GadgetSoundTest, TheFansLoopPausesWhileItIsOffAndGoesOnOnItsChannel)
{
    b2Body* fan = MakeBody({0, 3000}, {Solid({10, 10}, 0)});
    kept.Attach(fan, {AbilityEntry("EOA_FanAbility", {"300", "30", "1000"})});
    Steps(3);
    ASSERT_EQ(Plays(kFanSound), 1u);
    const std::vector<int> channels = device.ChannelsOf(SoundManager::GetSoundId(kFanSound));
    // The list holds the sound's own paused channel and the one play asserted above; the play,
    // being the newer, is taken from the end.
    const int loop = channels.back();
    EXPECT_TRUE(device.Find(loop)->loop);
    EXPECT_EQ(device.Find(loop)->status, SQUALL_CHANNEL_STATUS_PLAY);
    fan->enable = 0;
    Steps(1);
    EXPECT_EQ(device.Find(loop)->status, SQUALL_CHANNEL_STATUS_NONE);
    fan->enable = 1;
    // Switched on again in a stopped world, the fan must stay quiet: the loop needs both the
    // switch and a running world.
    PhysicsWorldHolder::stopped = true;
    Steps(1);
    EXPECT_EQ(device.Find(loop)->status, SQUALL_CHANNEL_STATUS_NONE) << "quiet while stopped";
    PhysicsWorldHolder::stopped = false;
    Steps(1);
    EXPECT_EQ(device.Find(loop)->status, SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(Plays(kFanSound), 1u) << "the same channel";
}

TEST_F(GadgetSoundTest, EachSwitchOnOfASocketSoundsTheElectricity)
{
    b2Body* socket = MakeBody({300, 3000}, {Solid({10, 10}, 0)});
    kept.Attach(socket, {AbilityEntry("EOA_SocketAbility")});
    b2Body* transformer = MakeBody({0, 3000}, {Solid({15, 15}, 0)});
    transformer->linkedBody = socket;
    kept.Attach(transformer, {AbilityEntry("EOA_TransformerAbility")});
    // Ten powered steps give one sound, so it marks the change to on and not the state.
    Steps(10);
    EXPECT_EQ(Plays(kElectricitySound), 1u);
    transformer->enable = 0;
    // The steps in between let the socket see the power go; without them the switch would be back
    // on before any step had run.
    Steps(10);
    transformer->enable = 1;
    Steps(10);
    EXPECT_EQ(Plays(kElectricitySound), 2u);
}

TEST_F(GadgetSoundTest, AShotChainLinkVanishesWithoutTheExplosion)
{
    b2Body* laser = MakeBody({0, 3000}, {Solid({10, 10}, 0)});
    kept.Attach(laser, {AbilityEntry("EOA_LazerAbility", {"", "", "0.5"})});
    b2Body* link = MakeBody({-200, 3000}, {Solid({10, 10}, 0)});
    kept.Attach(link, {AbilityEntry("EOA_ChainAbility")});
    // The loop ends at the step that schedules the link for removal; the bound only keeps a laser
    // that never hits from running forever.
    for (int i = 0; i < 200 && !IsScheduledForDestroy(link); ++i) Steps(1);
    EXPECT_TRUE(IsScheduledForDestroy(link));
    EXPECT_EQ(Plays(kLaserShotSound), 1u);
    EXPECT_EQ(Plays(kExplosionSound), 0u);
    // Scheduled bodies leave the world during a step, so the link is gone before the box takes its
    // place in the line of fire.
    Steps(1);
    b2Body* box = MakeBody({-200, 3000}, {Solid({10, 10}, 0)});
    // The same laser has to fire again, hence the longer bound. The box is the counterpart to the
    // link: it does sound the explosion, which shows that the zero above comes from the link and
    // not from a sound that never plays.
    for (int i = 0; i < 700 && !IsScheduledForDestroy(box); ++i) Steps(1);
    EXPECT_TRUE(IsScheduledForDestroy(box));
    EXPECT_EQ(Plays(kExplosionSound), 1u);
}

}  // namespace
