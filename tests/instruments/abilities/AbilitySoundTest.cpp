// The abilities' sound rule against a recording sound device: by name, at the current profile's sound volume
// while the window has focus and silent without it, nothing without the sound or a current profile.
#include <gtest/gtest.h>

#include "CBaseAbility.h"
#include "CurrentProfile.h"
#include "EngineGlobal.h"
#include "Fixtures.h"
#include "MemoryVfs.h"
#include "RecordingSoundDevice.h"
#include "ShellState.h"
#include "SoundManager.h"
#include "ToneWav.h"

namespace {

// Kept at file level because the profile reader is handed over as a plain function and can't
// capture anything from the test.
int g_profileVolume = 0;

// Returning true stands for a current profile being there; only the sound volume is filled in.
bool ProfileWithVolume(CurrentProfileSettings* settings)
{
    settings->sound_volume = g_profileVolume;
    return true;
}

class AbilitySoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_Hge, nullptr);
        // The settings and the sound files have to be in the memory file system before the sound
        // manager starts.
        vfs.Add(kSoundSettingsPath, ReadFixture("sounds/SettingsSounds.xml"));
        vfs.Add("Sounds/music.wav", MakeToneWav({{220, 0.5f}}, ToneShape{}));
        vfs.Add("Sounds/click.wav", MakeToneWav({{2000, 0.05f}}, ToneShape{}));
        vfs.Add("Sounds/old_click.wav", MakeToneWav({{1000, 0.05f}}, ToneShape{}));
        vfs.Add("Sounds/chime.wav", MakeToneWav({{880, 0.3f}}, ToneShape{}));
        SoundManager::Init();
        click = SoundManager::GetSoundId("click");
        ASSERT_GE(click, 0);
    }
    void TearDown() override
    {
        // Reader and focus flag are global. Without this reset the test that expects no current
        // profile could inherit one.
        SetCurrentProfileReader(nullptr);
        WindowFocused = true;
        SoundManager::Shutdown();
        g_Hge->Release();
        g_Hge = nullptr;
    }

    // Counts the channels of the click sound; tests compare it with an earlier count instead of
    // expecting a fixed number.
    size_t Plays() const { return device.ChannelsOf(click).size(); }

    MemoryVfs vfs;
    RecordingSoundDevice device;
    SoundId click = -1;
};

TEST_F(AbilitySoundTest, PlaysAtTheProfilesVolumeWhileFocusedAndSilentlyWithoutFocus)
{
    g_profileVolume = 100;
    SetCurrentProfileReader(&ProfileWithVolume);
    const size_t before = Plays();
    const int channel = PlayAbilitySound("click");
    ASSERT_NE(channel, -1);
    EXPECT_EQ(Plays(), before + 1);
    ASSERT_NE(device.Find(channel), nullptr);
    EXPECT_EQ(device.Find(channel)->volume, 100);
    EXPECT_FALSE(device.Find(channel)->loop);

    const int looping = PlayAbilitySound("click", true);
    ASSERT_NE(looping, -1);
    EXPECT_TRUE(device.Find(looping)->loop);

    WindowFocused = false;
    const int unfocused = PlayAbilitySound("click");
    ASSERT_NE(unfocused, -1);
    // Losing focus does not refuse the sound: it still gets a channel, but at volume 0.
    EXPECT_EQ(device.Find(unfocused)->volume, 0);
}

TEST_F(AbilitySoundTest, NothingPlaysWithoutTheSoundOrACurrentProfile)
{
    const size_t before = Plays();
    // Must come before the reader is set, as it is the missing profile that refuses a sound which
    // does exist.
    EXPECT_EQ(PlayAbilitySound("click"), -1) << "no current profile";
    SetCurrentProfileReader(&ProfileWithVolume);
    EXPECT_EQ(PlayAbilitySound("unregistered"), -1);
    EXPECT_EQ(PlayAbilitySound(nullptr), -1);
    // None of the three refused calls may have started a click.
    EXPECT_EQ(Plays(), before);
}

}  // namespace
