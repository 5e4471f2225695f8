// The sound manager against a recording sound device: loading, the volume scale, fades, music, effect plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineGlobal.h"
#include "Fixtures.h"
#include "MemoryVfs.h"
#include "RecordingSoundDevice.h"
#include "SoundManager.h"
#include "ToneWav.h"

namespace {

// Builds a WAV of a single note in the default shape. The load test calls it again with the values
// used for click.wav and compares the bytes, so equal arguments have to give equal data.
std::string Tone(float frequency, float seconds)
{
    return MakeToneWav({{frequency, seconds}}, ToneShape{});
}

// Sets up the engine, the sound files and the recording device, but leaves Init to each test,
// because some first make the device fail, take the settings away or hook the log.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_Hge, nullptr);
        g_Hge->System_SetFrameTime(0.1f);  // fades step by a tenth of their speed
        vfs.Add(kSoundSettingsPath, ReadFixture("sounds/SettingsSounds.xml"));
        vfs.Add("Sounds/music.wav", Tone(220, 0.5f));
        // Its pitch differs from click.wav's, so the loaded bytes tell which of the two files the
        // name "click" ended up with.
        vfs.Add("Sounds/old_click.wav", Tone(1000, 0.05f));
        vfs.Add("Sounds/click.wav", Tone(2000, 0.05f));
        vfs.Add("Sounds/chime.wav", Tone(880, 0.3f));
        // Can be read but not decoded, which takes another path, with another log line, than a
        // file that cannot be read.
        vfs.Add("Sounds/readme.txt", "not a sound");
    }
    void TearDown() override
    {
        // The manager goes down first, while g_Hge still points to a live engine and the fixture's
        // files and device still exist.
        SoundManager::Shutdown();
        g_Hge->Release();
        g_Hge = nullptr;
    }

    // Reads the ids afresh on each call, since some tests call it again after a shutdown or a
    // failed start.
    void InitAll()
    {
        SoundManager::Init();
        music = SoundManager::GetBackgroundMusicId();
        click = SoundManager::GetSoundId("click");
        chime = SoundManager::GetSoundId("chime");
        ASSERT_GE(music, 0);
        ASSERT_GE(click, 0);
        ASSERT_GE(chime, 0);
    }

    // The channel the manager opened for the sound at load.
    int OwnChannel(SoundId id) const
    {
        // Relies on the device listing channels in the order they were opened: the load opens one
        // before any play can add another, so the first is the manager's own.
        const std::vector<int> channels = device.ChannelsOf(id);
        return channels.empty() ? -1 : channels.front();
    }
    // An unknown channel fails the test but still yields a default record, so the checks that
    // follow have something to read.
    const RecordingSoundDevice::Channel& Channel(int channel) const
    {
        // Static, because the function returns a reference that must outlive the call.
        static const RecordingSoundDevice::Channel none;
        const RecordingSoundDevice::Channel* c = device.Find(channel);
        EXPECT_NE(c, nullptr) << "channel " << channel;
        return c ? *c : none;
    }

    MemoryVfs vfs;
    RecordingSoundDevice device;
    SoundId music = -1, click = -1, chime = -1;
};

}  // namespace

TEST_F(SoundManagerTest, LoadsDeclaredSoundsWithAPausedSilentChannelAndLeavesOutBrokenItems)
{
    InitAll();
    // Names match exactly, case included: "click" is found while "Click" is not.
    const struct {
        const char* name;
        bool loaded;
    } cases[] = {
        {"DefaultBackMusic", true}, {"click", true},        {"chime", true},
        {"frozen", true},           {"missing_file", false}, {"not_a_sound", false},
        {"no_value", false},        {"empty_value", false},  {"not_an_item", false},
        {"", false},                {"Click", false},        {"CHIME", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const SoundId id = SoundManager::GetSoundId(k.name);
        EXPECT_EQ(id >= 0, k.loaded);
        // A name that was left out has no id, so there is no channel to look at.
        if (id < 0) continue;
        ASSERT_EQ(device.ChannelsOf(id).size(), 1u);
        const RecordingSoundDevice::Channel& own = Channel(OwnChannel(id));
        // Prepared at volume 0 means that loading makes nothing audible; a sound is heard only
        // after a play.
        EXPECT_EQ(own.status, SQUALL_CHANNEL_STATUS_PREPARED);
        EXPECT_EQ(own.volume, 0);
        EXPECT_FALSE(own.loop);
    }
    EXPECT_EQ(SoundManager::GetSoundId(nullptr), -1);
    // A name given twice takes the later sound.
    ASSERT_NE(device.SampleBytes(click), nullptr);
    EXPECT_EQ(*device.SampleBytes(click), Tone(2000, 0.05f));
    // Every file buffer went back to the module.
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);

    // A second Init while running loads nothing again.
    const int loads = vfs.Loads();
    SoundManager::Init();
    EXPECT_EQ(vfs.Loads(), loads);
    EXPECT_EQ(device.inits, 1);
}

TEST_F(SoundManagerTest, ASoundThatIsMissingOrNoAudioIsNamedInTheLog)
{
    std::vector<std::string> log;
    // Hooked up before Init, because the lines are written while the sounds load.
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    InitAll();
    // The sink refers to the local log, so it must come off before the log goes out of scope;
    // TearDown still uses the manager and the engine after that.
    g_Hge->System_SetLogSink(nullptr);
    const struct {
        const char* line;
    } cases[] = {
        {"Sound \"not_a_sound\": Sounds/readme.txt is no sound the game can play"},
        {"Sound \"missing_file\": Sounds/none.wav cannot be read"},
    };
    // The two lines may come in either order, and the count below rules out any further one.
    for (const auto& c : cases) EXPECT_NE(std::find(log.begin(), log.end(), c.line), log.end()) << c.line;
    EXPECT_EQ(log.size(), 2u) << "the sounds that load say nothing";
}

TEST_F(SoundManagerTest, VolumeSettingsMapOntoTheLibraryScaleWithZeroStayingSilent)
{
    InitAll();
    // From 1 up, the library value is 50 + setting / 2 in whole numbers: 3 gives 50 + 1 = 51 and
    // 99 gives 50 + 49 = 99. Setting 0 is a case of its own, as the formula would give 50 instead
    // of silence.
    const struct {
        int setting, library;
    } table[] = {{0, 0}, {1, 50}, {2, 51}, {3, 51}, {50, 75}, {98, 99}, {99, 99}, {100, 100}};
    for (const auto& k : table) {
        SCOPED_TRACE(k.setting);
        // "click" has no fade speed: the volume changes at once, also when not asked to be immediate.
        SoundManager::SetVolume(click, k.setting, false);
        EXPECT_EQ(Channel(OwnChannel(click)).volume, k.library);
        // An effect play opens a channel of its own, so this checks the same scale on a second
        // path.
        const int effect = SoundManager::Play(click, false, k.setting);
        EXPECT_EQ(Channel(effect).volume, k.library);
    }
    SoundManager::SetVolume(click, 40, true);
    // Values outside 0 to 100 are ignored, not clamped: clamping would turn 101 into 100 and -1
    // into 0, but the channel stays at 50 + 40 / 2 = 70.
    for (int outside : {101, -1, 1000}) {
        SoundManager::SetVolume(click, outside, true);
        EXPECT_EQ(Channel(OwnChannel(click)).volume, 70) << outside;
    }
    SoundManager::SetVolume(12345, 40, true);  // unknown id: nothing to reach
}

TEST_F(SoundManagerTest, FadeStartsFromTheChannelsPresentVolumeAndEndsAtTheTarget)
{
    InitAll();
    const int own = OwnChannel(music);
    // Set on the channel directly, behind the manager's back, so the fade can only start at 50 if
    // it asks the device for the present volume.
    SQUALL_Channel_SetVolume(own, 75);  // the library's 75 is the setting 50
    SoundManager::SetVolume(music, 100, false);
    EXPECT_EQ(Channel(own).volume, 75);  // nothing changes before the update
    // 100 per second over frames of 0.1: 60, 70, 80, 90, then 100 ends the fade.
    const int expected[] = {80, 85, 90, 95, 100};
    for (int library : expected) {
        SoundManager::Update(0);
        EXPECT_EQ(Channel(own).volume, library);
    }
    // Counts the sets, because setting 100 once more would not show in the volume itself.
    const size_t sets = Channel(own).volumes.size();
    SoundManager::Update(0);
    EXPECT_EQ(Channel(own).volumes.size(), sets) << "an ended fade sets nothing more";

    // A new fade starts from where the channel is; an immediate set ends a running fade.
    SQUALL_Channel_SetVolume(own, 50);  // silent on the setting scale
    SoundManager::SetVolume(music, 40, false);
    SoundManager::Update(0);
    EXPECT_EQ(Channel(own).volume, 55);  // setting 10
    // The fade towards 40 has only reached 10 here. Were it still running after this call, the two
    // updates below would move the channel away from 90.
    SoundManager::SetVolume(music, 80, true);
    EXPECT_EQ(Channel(own).volume, 90);
    SoundManager::Update(0);
    SoundManager::Update(0);
    EXPECT_EQ(Channel(own).volume, 90);

    // A fade speed of 0 would never move: such a sound changes at once.
    const SoundId frozen = SoundManager::GetSoundId("frozen");
    // No update follows, so a fade that was merely started would leave the channel at 0.
    SoundManager::SetVolume(frozen, 40, false);
    EXPECT_EQ(Channel(OwnChannel(frozen)).volume, 70);
}

TEST_F(SoundManagerTest, LoopingMusicPlaysOnItsOwnChannelAndStartsOnce)
{
    InitAll();
    const int own = OwnChannel(music);
    EXPECT_EQ(SoundManager::Play(music, true, 80), own);
    // A play while the music is already running returns the same channel and does not restart it.
    EXPECT_EQ(SoundManager::Play(music, true, 80), own);
    EXPECT_EQ(Channel(own).starts, 1);
    EXPECT_EQ(Channel(own).status, SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_TRUE(Channel(own).loop);
    EXPECT_EQ(device.ChannelsOf(music).size(), 1u) << "the music opens no further channel";

    // Once a play has not looped, the music ends by itself and the next play starts it again.
    SoundManager::Play(music, false, 80);
    EXPECT_EQ(Channel(own).starts, 1);
    // Stands for the sound reaching its end. Only now does the next play find the channel idle and
    // start it a second time.
    device.Finish(own);
    SoundManager::Play(music, false, 80);
    EXPECT_EQ(Channel(own).starts, 2);

    // The music follows its own volume, not the effects volume.
    SoundManager::SetVolume(music, 60, true);
    SoundManager::Play(click, false, 10);
    SoundManager::SetEffectsVolume(0);
    // 50 + 60 / 2 = 80: neither the effect's 10 nor the effects volume of 0 reached the music.
    EXPECT_EQ(Channel(own).volume, 80);
}

TEST_F(SoundManagerTest, EffectPlaysOverlapAndStopIndependently)
{
    InitAll();
    const int first = SoundManager::Play(click, false, 100);
    const int second = SoundManager::Play(click, false, 100);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(first, OwnChannel(click));
    EXPECT_NE(second, OwnChannel(click));
    EXPECT_NE(Channel(first).group, Channel(second).group);
    EXPECT_EQ(Channel(OwnChannel(click)).status, SQUALL_CHANNEL_STATUS_PREPARED) << "the own channel stays paused";
    EXPECT_EQ(Channel(first).status, SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(Channel(second).status, SQUALL_CHANNEL_STATUS_PLAY);
    SQUALL_Channel_Stop(first);
    EXPECT_EQ(Channel(first).status, SQUALL_CHANNEL_STATUS_NONE);
    EXPECT_EQ(Channel(second).status, SQUALL_CHANNEL_STATUS_PLAY);

    // A looping effect plays until its caller stops it, and a gadget may start it again.
    const int fan = SoundManager::Play(chime, true, 50);
    EXPECT_TRUE(Channel(fan).loop);
    SQUALL_Channel_Stop(fan);
    EXPECT_EQ(Channel(fan).status, SQUALL_CHANNEL_STATUS_NONE);
    // The handle stays good after a stop, so the caller can restart the same channel without a new
    // play.
    SQUALL_Channel_Start(fan);
    EXPECT_EQ(Channel(fan).status, SQUALL_CHANNEL_STATUS_PLAY);

    // GetSoundId gives -1 for an unknown name, so its result can go straight into Play, which
    // opens nothing.
    EXPECT_EQ(SoundManager::Play(-1, false, 50), -1);
    EXPECT_EQ(SoundManager::Play(12345, false, 50), -1);
}

TEST_F(SoundManagerTest, EffectsVolumeReachesEveryEffectChannelEndedOnesIncluded)
{
    InitAll();
    const int first = SoundManager::Play(click, false, 30);
    EXPECT_EQ(Channel(first).volume, 65);
    // The channel has ended, yet the manager keeps it among the effect channels, so the next play
    // at 90 lifts it from 65 to 95.
    device.Finish(first);
    // Each play sets every effect channel to its volume.
    const int second = SoundManager::Play(chime, true, 90);
    EXPECT_EQ(Channel(second).volume, 95);
    EXPECT_EQ(Channel(first).volume, 95);
    SoundManager::SetEffectsVolume(0);
    EXPECT_EQ(Channel(first).volume, 0);
    EXPECT_EQ(Channel(second).volume, 0);
    // A gadget that starts the ended channel again hears the effects volume of later changes.
    SQUALL_Channel_Start(first);
    SoundManager::SetEffectsVolume(100);
    EXPECT_EQ(Channel(first).volume, 100);
}

TEST_F(SoundManagerTest, StaleChannelHandleDoesNothingToALaterSound)
{
    InitAll();
    const int stale = SoundManager::Play(click, false, 100);
    device.Finish(stale);
    const int later = SoundManager::Play(chime, true, 60);
    ASSERT_NE(later, stale);
    // A copy, not a reference, so that it keeps the state from before the calls on the stale
    // handle.
    const RecordingSoundDevice::Channel before = Channel(later);
    SQUALL_Channel_Stop(stale);
    SQUALL_Channel_Pause(stale, 1);
    SQUALL_Channel_SetVolume(stale, 5);
    SQUALL_Channel_SetLoop(stale, 0);
    const RecordingSoundDevice::Channel& after = Channel(later);
    EXPECT_EQ(after.status, SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(after.volume, before.volume);
    // The whole history of sets is compared, which also catches a volume that was changed and then
    // put back.
    EXPECT_EQ(after.volumes, before.volumes);
    EXPECT_TRUE(after.loop);
}

TEST_F(SoundManagerTest, WithoutAudioDeviceEveryCallIsANoOpAndALaterInitTriesAgain)
{
    device.failInit = true;
    SoundManager::Init();
    EXPECT_EQ(SoundManager::GetBackgroundMusicId(), -1);
    EXPECT_EQ(SoundManager::GetSoundId("click"), -1);
    EXPECT_EQ(SoundManager::Play(1, true, 50), -1);
    SoundManager::SetVolume(1, 50, false);
    SoundManager::SetEffectsVolume(50);
    SoundManager::Update(0);
    EXPECT_EQ(vfs.Loads(), 0) << "no settings are read without a device";

    device.failInit = false;
    InitAll();
    // The failed attempt counts too: one failed init and one that worked.
    EXPECT_EQ(device.inits, 2);
}

TEST_F(SoundManagerTest, UnreadableSettingsGiveNoSoundAndFreeTheLibrary)
{
    // The third text holds a complete Item and lacks only the closing Settings tag; even so,
    // nothing is taken from it.
    const struct {
        const char* what;
        const char* text;  // null: no file
    } cases[] = {
        {"no settings file", nullptr},
        {"no Settings element", "<Sounds><Item><Name>click</Name><Value>Sounds/click.wav</Value></Item></Sounds>"},
        {"not well-formed", "<Settings><Item><Name>click</Name><Value>Sounds/click.wav</Value></Item>"},
        {"empty file", ""},
    };
    int frees = device.frees;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // An empty text is still a file that exists, whereas null takes the file away, so the two
        // cases differ.
        if (k.text) vfs.Add(kSoundSettingsPath, k.text);
        else vfs.Remove(kSoundSettingsPath);
        SoundManager::Init();
        EXPECT_EQ(SoundManager::GetSoundId("click"), -1);
        // The library is opened before the settings are read, so each failed start has to give it
        // back once, and the expected count rises by one per case.
        EXPECT_EQ(device.frees, ++frees);
        EXPECT_EQ(vfs.OutstandingBuffers(), 0);
    }
    // A readable file on a later start gives the sounds.
    vfs.Add(kSoundSettingsPath, ReadFixture("sounds/SettingsSounds.xml"));
    InitAll();
}

TEST_F(SoundManagerTest, ShutdownForgetsEverySoundAndInitStartsAgain)
{
    InitAll();
    SoundManager::Play(click, false, 50);
    SoundManager::Shutdown();
    EXPECT_EQ(device.frees, 1);
    EXPECT_EQ(SoundManager::GetSoundId("click"), -1);
    // Here click still holds its id from before the shutdown, which must no longer play anything.
    EXPECT_EQ(SoundManager::Play(click, false, 50), -1);
    SoundManager::SetEffectsVolume(10);
    InitAll();
    EXPECT_EQ(device.inits, 2);
}
