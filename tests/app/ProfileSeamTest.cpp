// The current profile as the shell sees it: through the reader the profile subsystem registers at start-up.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CurrentProfile.h"
#include "EngineGlobal.h"
#include "MemoryVfs.h"
#include "ProfileManager.h"
#include "RecordingSoundDevice.h"
#include "SoundManager.h"
#include "ToneWav.h"
#include "UserDataFolder.h"

namespace {

// Start-up reads and writes the profile folder: here one of the test's own.
class ProfileSeam : public ::testing::Test {
protected:
    // Makes the folder and names it in the environment before the test body runs, so that a later
    // ProfileManager::Startup works there.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "profile_seam_XXXXXX").string();
        // mkdtemp overwrites the six X characters in the buffer it is given, so pattern has to be
        // writable and holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        userData_ = pattern;
        setenv(kUserDataVariable, userData_.c_str(), 1);
    }
    void TearDown() override
    {
        // The PlayerProfile a test sets is a local of its body and is already gone here, so the
        // manager's pointer to it is dropped before anything else runs.
        ProfileManager::SetCurrentProfileForTesting(nullptr);
        ProfileManager::ResetForTesting();
        SetCurrentProfileReader(nullptr);
        unsetenv(kUserDataVariable);
        // With an error_code a failed removal is reported without an exception, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(userData_, ec);
    }
    std::string userData_;
};

}  // namespace

TEST_F(ProfileSeam, ShellReadsTheCurrentProfilesSettingsOnceTheManagerHasStarted)
{
    PlayerProfile profile;
    profile.settings.music_volume = 40;
    profile.settings.sound_volume = 70;
    profile.settings.custom_cursor = true;
    ProfileManager::SetCurrentProfileForTesting(&profile);

    CurrentProfileSettings read;
    // -7 is a marker: a refused read has to leave the caller's record untouched.
    read.music_volume = -7;
    EXPECT_FALSE(ReadCurrentProfileSettings(&read)) << "nothing is registered before start-up";
    EXPECT_EQ(read.music_volume, -7);

    ProfileManager::Startup();
    ASSERT_TRUE(ReadCurrentProfileSettings(&read));
    EXPECT_EQ(read.music_volume, 40);
    EXPECT_EQ(read.sound_volume, 70);
    EXPECT_TRUE(read.custom_cursor);
    EXPECT_FALSE(read.full_screen);
    EXPECT_FALSE(read.relax_mode);

    // Changes to the record show at the next read.
    profile.settings.full_screen = true;
    profile.settings.relax_mode = true;
    profile.settings.custom_cursor = false;
    ASSERT_TRUE(ReadCurrentProfileSettings(&read));
    EXPECT_TRUE(read.full_screen);
    EXPECT_TRUE(read.relax_mode);
    EXPECT_FALSE(read.custom_cursor);

    // The reader stays registered, yet without a current profile it refuses; a null destination is
    // refused in this state as well.
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    EXPECT_FALSE(ReadCurrentProfileSettings(&read));
    EXPECT_FALSE(ReadCurrentProfileSettings(nullptr));
}

TEST_F(ProfileSeam, ApplySettingsPlaysTheMusicLoopedAtTheMusicVolumeAndAppliesTheCursorChoice)
{
    g_Hge = hgeCreate(HGE_VERSION);
    MemoryVfs vfs;
    RecordingSoundDevice device;
    vfs.Add(kSoundSettingsPath,
            "<Settings><Item><Name>DefaultBackMusic</Name><Value>music.wav</Value></Item></Settings>");
    vfs.Add("music.wav", MakeToneWav({{220, 0.2f}}, ToneShape{}));
    SoundManager::Init();
    const SoundId music = SoundManager::GetBackgroundMusicId();
    ASSERT_GE(music, 0);
    const int own = device.ChannelsOf(music).at(0);

    PlayerProfile profile;
    profile.settings.music_volume = 60;
    profile.ApplySettings();
    // The second call finds the music already playing and must not start it again, which the count
    // of one start below checks.
    profile.ApplySettings();
    const RecordingSoundDevice::Channel* channel = device.Find(own);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->status, SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_TRUE(channel->loop);
    EXPECT_EQ(channel->starts, 1);
    // A setting of 60 reaches the channel as 80, so the setting is mapped to a device volume and
    // not passed on as it is.
    EXPECT_EQ(channel->volume, 80);
    EXPECT_TRUE(g_Hge->System_GetState(HGE_HIDEMOUSE)) << "the sprite cursors";

    ProfileManager::SetCurrentProfileForTesting(&profile);
    ProfileManager::Startup();
    profile.settings.custom_cursor = true;
    profile.ApplySettings();
    EXPECT_FALSE(g_Hge->System_GetState(HGE_HIDEMOUSE)) << "the system cursor";

    // The manager is closed while its device, the file system and the engine still exist; device
    // and vfs are locals that go at the end of this body.
    SoundManager::Shutdown();
    g_Hge->Release();
    g_Hge = nullptr;
}
