// The sound library over SDL_mixer on SDL's dummy audio driver (silent, but it plays in real time): a check of a
// short sound while it plays holds the device's time still, so a loaded machine cannot let it end first.
#include "SoundLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A mono 16-bit PCM WAV file of a sine tone.
std::string MakeWav(float seconds, int rate = 22050)
{
    // The fraction is cut off: 0.05 s at 22050 Hz gives 1102 samples.
    int n = static_cast<int>(seconds * rate);
    // WAV numbers are little-endian; shifting the bytes out lowest first gives that order whatever
    // the host's own is.
    auto put32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto put16 = [](std::string& s, uint32_t v) { for (int i = 0; i < 2; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF); };
    std::string w = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36, then 2 bytes a sample. 1102 samples give 2240.
    put32(w, 36 + n * 2);
    w += "WAVEfmt ";
    put32(w, 16);
    // Format tag 1 is plain PCM; the 1 after it is the channel count.
    put16(w, 1);
    put16(w, 1);
    put32(w, rate);
    // Bytes per second: one mono frame is 2 bytes, so 22050 Hz gives 44100. The frame size and the
    // bits per sample follow and must agree with it.
    put32(w, rate * 2);
    put16(w, 2);
    put16(w, 16);
    w += "data";
    put32(w, n * 2);
    // The cast to int16_t keeps negative samples in two's complement before the bytes are split;
    // an amplitude of 8000 stays well inside the 16-bit range.
    for (int i = 0; i < n; ++i) put16(w, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    return w;
}

// Looks every 10 ms for about ms milliseconds. The last look after the loop catches a change that
// came during the final sleep, and also serves an ms of zero.
bool WaitForStatus(int channel, int status, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (SQUALL_Channel_Status(channel) == status) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return SQUALL_Channel_Status(channel) == status;
}

class SoundLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before SQUALL_Init, which opens the device, so that the tests need no sound
        // hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_GE(SQUALL_Init(nullptr), 0);
    }
    void TearDown() override { SQUALL_Free(); }
};

}  // namespace

TEST_F(SoundLibrary, PreparedChannelPlaysWhenStartedAndStopsAtItsEnd)
{
    std::string wav = MakeWav(0.05f);
    int sample = SQUALL_Sample_LoadFromMemory(wav.data(), static_cast<int>(wav.size()), 1, nullptr);
    ASSERT_GT(sample, 0);
    // Held before the play, so the 50 ms sound cannot run out between the start and the status
    // check, however slowly the test runs.
    HoldSoundTime(true);
    // A last argument of 0 leaves the channel prepared until SQUALL_Channel_Start; the tests that
    // pass 1 find it playing at once.
    int ch = SQUALL_Sample_Play(sample, 0, 0, 0);
    ASSERT_GT(ch, 0);
    EXPECT_EQ(SQUALL_Channel_Status(ch), SQUALL_CHANNEL_STATUS_PREPARED);
    SQUALL_Channel_SetVolume(ch, 40);
    EXPECT_EQ(SQUALL_Channel_GetVolume(ch), 40);
    ASSERT_EQ(SQUALL_Channel_Start(ch), 0);
    EXPECT_EQ(SQUALL_Channel_Status(ch), SQUALL_CHANNEL_STATUS_PLAY);
    HoldSoundTime(false);
    EXPECT_TRUE(WaitForStatus(ch, SQUALL_CHANNEL_STATUS_NONE, 3000));
    // A finished channel plays again from its start.
    HoldSoundTime(true);
    ASSERT_EQ(SQUALL_Channel_Start(ch), 0);
    EXPECT_EQ(SQUALL_Channel_Status(ch), SQUALL_CHANNEL_STATUS_PLAY);
    HoldSoundTime(false);
    EXPECT_TRUE(WaitForStatus(ch, SQUALL_CHANNEL_STATUS_NONE, 3000));
}

TEST_F(SoundLibrary, ASoundPlaysOnWhileTheDevicesTimeIsHeldAndEndsOnceLetGo)
{
    std::string wav = MakeWav(0.02f);
    int sample = SQUALL_Sample_LoadFromMemory(wav.data(), static_cast<int>(wav.size()), 1, nullptr);
    ASSERT_GT(sample, 0);
    HoldSoundTime(true);
    int ch = SQUALL_Sample_Play(sample, 0, 0, 1);
    ASSERT_GT(ch, 0);
    // Ten times the sound's length on the wall clock, none of it on the device's.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(SQUALL_Channel_Status(ch), SQUALL_CHANNEL_STATUS_PLAY);
    // Until this call the sound has made no progress, so its whole 20 ms still lie ahead and the
    // wait covers them.
    HoldSoundTime(false);
    EXPECT_TRUE(WaitForStatus(ch, SQUALL_CHANNEL_STATUS_NONE, 3000));
}

TEST_F(SoundLibrary, StaleChannelNeverReachesALaterSoundOnTheSameMixerChannel)
{
    std::string shortWav = MakeWav(0.02f), longWav = MakeWav(1.0f);
    int a = SQUALL_Sample_LoadFromMemory(shortWav.data(), static_cast<int>(shortWav.size()), 1, nullptr);
    int b = SQUALL_Sample_LoadFromMemory(longWav.data(), static_cast<int>(longWav.size()), 1, nullptr);
    int first = SQUALL_Sample_Play(a, 0, 0, 1);
    ASSERT_GT(first, 0);
    // The first sound must have ended, or its mixer channel would not be free for the second to
    // take.
    ASSERT_TRUE(WaitForStatus(first, SQUALL_CHANNEL_STATUS_NONE, 3000));
    HoldSoundTime(true);
    int second = SQUALL_Sample_Play(b, 1, 1, 1);  // takes the mixer channel the first one left
    ASSERT_GT(second, 0);
    // The number handed out names one play, not the mixer channel, which is how a stale number can
    // be told from the current one.
    EXPECT_NE(second, first);
    SQUALL_Channel_SetVolume(second, 70);

    // None of these three calls on the finished play may touch the second one: it must keep
    // playing, and at volume 70 rather than 5.
    SQUALL_Channel_SetVolume(first, 5);
    SQUALL_Channel_Pause(first, 1);
    SQUALL_Channel_Stop(first);
    EXPECT_EQ(SQUALL_Channel_Status(second), SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_EQ(SQUALL_Channel_GetVolume(second), 70);

    // Two plays of one sample are independent.
    int third = SQUALL_Sample_Play(b, 1, 2, 1);
    SQUALL_Channel_Stop(second);
    EXPECT_EQ(SQUALL_Channel_Status(second), SQUALL_CHANNEL_STATUS_NONE);
    EXPECT_EQ(SQUALL_Channel_Status(third), SQUALL_CHANNEL_STATUS_PLAY);
    SQUALL_Channel_Pause(third, 1);
    EXPECT_EQ(SQUALL_Channel_Status(third), SQUALL_CHANNEL_STATUS_PAUSE);
    // Starting a paused channel resumes it.
    SQUALL_Channel_Start(third);
    EXPECT_EQ(SQUALL_Channel_Status(third), SQUALL_CHANNEL_STATUS_PLAY);
}

// The level loader's thread plays a dialog's sound while the main thread plays and stops its own.
TEST_F(SoundLibrary, TwoThreadsPlayingAtOnceEachGetChannelsOfTheirOwn)
{
    std::string wav = MakeWav(0.02f);
    const int sample = SQUALL_Sample_LoadFromMemory(wav.data(), static_cast<int>(wav.size()), 1, nullptr);
    ASSERT_GT(sample, 0);
    // Past the table's first sweep, so it grows and sweeps while the other thread reads it.
    constexpr int kPlays = 1000;
    // The threads use different volumes, 30 and 60, so a call that reached the other thread's
    // channel can show up as a wrong reading. Every thread fills its own vector and counter, which
    // therefore need no lock; they are read after the join.
    auto play = [sample](int volume, std::vector<int>* channels, int* wrongVolumes) {
        for (int i = 0; i < kPlays; ++i) {
            const int channel = SQUALL_Sample_Play(sample, 0, 0, 1);
            SQUALL_Channel_SetVolume(channel, volume);
            if (SQUALL_Channel_GetVolume(channel) != volume) ++*wrongVolumes;
            SQUALL_Channel_Stop(channel);
            channels->push_back(channel);
        }
    };
    std::vector<int> loaderChannels, mainChannels;
    int loaderWrong = 0, mainWrong = 0;
    std::thread loader(play, 30, &loaderChannels, &loaderWrong);
    play(60, &mainChannels, &mainWrong);
    loader.join();

    // A set drops duplicates, so the 2000 plays must leave 2000 numbers. A failed play returns a
    // negative number, which would sort first and be caught by the check on the smallest.
    std::set<int> distinct(loaderChannels.begin(), loaderChannels.end());
    distinct.insert(mainChannels.begin(), mainChannels.end());
    EXPECT_EQ(distinct.size(), loaderChannels.size() + mainChannels.size()) << "two plays were given one channel";
    EXPECT_GT(*distinct.begin(), 0) << "a play found no channel";
    EXPECT_EQ(loaderWrong, 0);
    EXPECT_EQ(mainWrong, 0);
}

TEST_F(SoundLibrary, BadInputFailsWithoutHarm)
{
    const char junk[] = "not a sound at all";
    EXPECT_LT(SQUALL_Sample_LoadFromMemory(const_cast<char*>(junk), sizeof(junk), 1, nullptr), 0);
    EXPECT_LT(SQUALL_Sample_LoadFromMemory(nullptr, 10, 1, nullptr), 0);
    // No sample or channel with these numbers has been handed out here. Play, start and volume
    // report that with a negative result, while the status call answers NONE.
    EXPECT_LT(SQUALL_Sample_Play(12345, 0, 0, 1), 0);
    EXPECT_LT(SQUALL_Channel_Start(999), 0);
    EXPECT_EQ(SQUALL_Channel_Status(999), SQUALL_CHANNEL_STATUS_NONE);
    EXPECT_LT(SQUALL_Channel_GetVolume(999), 0);
}

// A plain TEST without the fixture, so no device is open: either SQUALL_Init has not run or a
// TearDown has closed it again. The closing SQUALL_Free must cope with that too.
TEST(SoundLibraryClosed, EveryCallIsANoOpWithoutADevice)
{
    std::string wav = MakeWav(0.01f);
    EXPECT_LT(SQUALL_Sample_LoadFromMemory(wav.data(), static_cast<int>(wav.size()), 1, nullptr), 0);
    EXPECT_LT(SQUALL_Sample_Play(1, 0, 0, 1), 0);
    EXPECT_LT(SQUALL_Channel_SetVolume(1, 50), 0);
    EXPECT_EQ(SQUALL_Channel_Status(1), SQUALL_CHANNEL_STATUS_NONE);
    SQUALL_Free();
}
