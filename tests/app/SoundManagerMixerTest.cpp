// The sound manager over the real SDL_mixer device: SDL's dummy driver plays silently in real time (a check of a
// short sound while it plays holds the device's time still), the disk driver writes the mixed output to a file
// that the test reads back.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "MemoryVfs.h"
#include "SoundLibrary.h"
#include "SoundManager.h"
#include "ToneWav.h"

namespace {

const char* const kSettings =
    "<Settings>"
    "<Item><Name>DefaultBackMusic</Name><Value>music.wav</Value></Item>"
    "<Item><Name>blip</Name><Value>blip.wav</Value></Item>"
    "<Item><Name>tone</Name><Value>tone.wav</Value></Item>"
    "</Settings>";

bool WaitForStatus(int channel, int status)
{
    for (int i = 0; i < 500 && SQUALL_Channel_Status(channel) != status; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return SQUALL_Channel_Status(channel) == status;
}

class SoundManagerMixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToneShape steady;
        steady.amplitude = 0.8f;
        vfs.Add(kSoundSettingsPath, kSettings);
        vfs.Add("music.wav", MakeToneWav({{220, 0.5f}}, steady));
        vfs.Add("blip.wav", MakeToneWav({{1000, 0.03f}}, steady));
        vfs.Add("tone.wav", MakeToneWav({{440, 0.2f}}, steady));
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override
    {
        SoundManager::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    void Init()
    {
        SoundManager::Init();
        ASSERT_GE(SoundManager::GetSoundId("tone"), 0) << "the mixer did not open";
    }

    MemoryVfs vfs;
};

// The largest sample magnitude of signed 16-bit output.
int Peak(const std::string& raw)
{
    int peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

}  // namespace

TEST_F(SoundManagerMixer, EffectPlaysUntilItsEndAndMusicLoops)
{
    Init();
    HoldSoundTime(true);
    const int channel = SoundManager::Play(SoundManager::GetSoundId("blip"), false, 100);
    ASSERT_GT(channel, 0);
    EXPECT_EQ(SQUALL_Channel_Status(channel), SQUALL_CHANNEL_STATUS_PLAY);
    HoldSoundTime(false);
    EXPECT_TRUE(WaitForStatus(channel, SQUALL_CHANNEL_STATUS_NONE));

    const int music = SoundManager::Play(SoundManager::GetBackgroundMusicId(), true, 50);
    EXPECT_EQ(SQUALL_Channel_Status(music), SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(SQUALL_Channel_GetVolume(music), 75);
}

TEST_F(SoundManagerMixer, StaleHandleNeverReachesTheSoundThatTookItsMixerChannel)
{
    Init();
    const int stale = SoundManager::Play(SoundManager::GetSoundId("blip"), false, 100);
    ASSERT_TRUE(WaitForStatus(stale, SQUALL_CHANNEL_STATUS_NONE));
    const int later = SoundManager::Play(SoundManager::GetSoundId("tone"), true, 100);
    ASSERT_EQ(SQUALL_Channel_Status(later), SQUALL_CHANNEL_STATUS_PLAY);
    SQUALL_Channel_Stop(stale);
    SQUALL_Channel_Pause(stale, 1);
    SQUALL_Channel_SetVolume(stale, 0);
    EXPECT_EQ(SQUALL_Channel_Status(later), SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(SQUALL_Channel_GetVolume(later), 100);
    // The effects volume goes to both ids; only the later one plays.
    SoundManager::SetEffectsVolume(40);
    EXPECT_EQ(SQUALL_Channel_GetVolume(later), 70);
    EXPECT_EQ(SQUALL_Channel_Status(later), SQUALL_CHANNEL_STATUS_PLAY);
}

TEST_F(SoundManagerMixer, WithoutAnAudioDeviceEveryCallIsANoOp)
{
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SoundManager::Init();
    EXPECT_EQ(SoundManager::GetBackgroundMusicId(), -1);
    EXPECT_EQ(SoundManager::GetSoundId("tone"), -1);
    EXPECT_EQ(SoundManager::Play(1, false, 100), -1);
    SoundManager::SetVolume(1, 50, true);
    SoundManager::SetEffectsVolume(50);
    SoundManager::Update(0);
    EXPECT_EQ(vfs.Loads(), 0);
}

TEST_F(SoundManagerMixer, QuieterSettingGivesALowerPeakOnTheDiskDriver)
{
    const std::string file = "/tmp/sound_manager_disk_" + std::to_string(::getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto peakAt = [&](int volume) {
        Init();
        const int channel = SoundManager::Play(SoundManager::GetSoundId("tone"), false, volume);
        EXPECT_TRUE(WaitForStatus(channel, SQUALL_CHANNEL_STATUS_NONE));
        SoundManager::Shutdown();  // closes the device, which finishes the file
        std::ifstream in(file, std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(file.c_str());
        return Peak(raw);
    };
    const int loud = peakAt(100);
    const int quiet = peakAt(25);
    ASSERT_GT(loud, 10000) << "the tone did not reach the file";
    EXPECT_LT(quiet, loud);
    // The setting 25 plays at 62 of the library's 100.
    EXPECT_NEAR(static_cast<double>(quiet) / loud, 0.62, 0.05);
}

// Every effect play used to leave its channel id in the manager's set and in the sound library's table for
// good, so each later play (which sets the effects volume on all of them) cost more.
TEST_F(SoundManagerMixer, ChannelTablesStayBoundedOverManyEffectPlaysAndHeldChannelsSurvive)
{
    Init();
    const SoundId blip = SoundManager::GetSoundId("blip");
    // A gadget's way: a looping channel it stops and starts again later.
    const int held = SoundManager::Play(SoundManager::GetSoundId("tone"), true, 100);
    ASSERT_GT(held, 0);
    SQUALL_Channel_Stop(held);

    constexpr int kRounds = 128, kPerRound = 32;  // well past what the tables keep
    constexpr size_t kBound = kRounds * kPerRound / 2;
    size_t largestSet = 0, largestTable = 0;
    int last = -1;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i) {
            last = SoundManager::Play(blip, false, 100);
            ASSERT_GT(last, 0);
        }
        ASSERT_TRUE(WaitForStatus(last, SQUALL_CHANNEL_STATUS_NONE));
        largestSet = std::max(largestSet, SoundManager::EffectChannelCount());
        largestTable = std::max(largestTable, MixerChannelRecordCount());
    }
    EXPECT_LT(largestSet, kBound);
    EXPECT_LT(largestTable, kBound);

    SoundManager::SetEffectsVolume(40);
    EXPECT_EQ(SQUALL_Channel_GetVolume(last), 70);
    EXPECT_EQ(SQUALL_Channel_GetVolume(held), 70);
    ASSERT_EQ(SQUALL_Channel_Start(held), 0);
    EXPECT_EQ(SQUALL_Channel_Status(held), SQUALL_CHANNEL_STATUS_PLAY);
}

// The level loader opens the map dialog, whose sound plays from the loader's thread, while the main thread may
// turn the music down and up again for a focus change: the manager's and the sound library's tables are shared.
TEST_F(SoundManagerMixer, EffectsPlayedOnTheLoaderThreadWhileTheMainThreadTurnsTheMusicDownAndUp)
{
    Init();
    const SoundId blip = SoundManager::GetSoundId("blip");
    const SoundId music = SoundManager::GetBackgroundMusicId();
    const int musicChannel = SoundManager::Play(music, true, 80);
    ASSERT_GT(musicChannel, 0);

    // Past the point where both tables sweep, so they grow, rehash and sweep while the other thread reads them.
    constexpr int kPlays = 1500;
    std::vector<int> played;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < kPlays; ++i) {
            SoundManager::SetVolume(blip, 100, false);
            const int channel = SoundManager::Play(blip, false, 100);
            played.push_back(channel);
            SQUALL_Channel_Stop(channel);  // keeps the mixer's channels free for the next play
        }
        done.store(true);
    });
    int focusChanges = 0;
    do {
        SoundManager::SetVolume(music, 0, true);
        SoundManager::Play(music, true, 0);
        SoundManager::SetVolume(music, 80, false);
        SoundManager::Play(music, true, 80);
        ++focusChanges;
    } while (!done.load());
    loader.join();
    ASSERT_GT(focusChanges, 0);

    const std::set<int> distinct(played.begin(), played.end());
    EXPECT_EQ(distinct.size(), played.size()) << "two plays were given one channel";
    EXPECT_GT(*distinct.begin(), 0) << "a play found no channel";
    EXPECT_EQ(SoundManager::EffectChannelCount(), distinct.size()) << "the manager lost an effect play";
    // The last focus change left the music playing at 80 (the library's 90) on its own channel.
    EXPECT_EQ(SQUALL_Channel_Status(musicChannel), SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(SQUALL_Channel_GetVolume(musicChannel), 90);
}
