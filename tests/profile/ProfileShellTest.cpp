// The profile services as the shell's table offers them.
#include <gtest/gtest.h>

#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ProfileShell.h"
#include "ShellServices.h"

namespace {

class ProfileShell : public ::testing::Test {
protected:
    void SetUp() override { InstallProfileServices(); }
    void TearDown() override
    {
        ProfileManager::SetCurrentProfileForTesting(nullptr);
        ResetShellServices();
    }
};

}  // namespace

TEST_F(ProfileShell, TheProgressResetEmptiesTheCurrentProfilesRecordOnly)
{
    ASSERT_NE(Shell().resetProgress, nullptr);
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    Shell().resetProgress();  // no profile: nothing to reset

    PlayerProfile profile;
    profile.name = "Anna";
    profile.settings.relax_mode = true;
    profile.progress.story_finished = true;
    profile.progress.free_play_unlocked = true;
    ProfileManager::SetCurrentProfileForTesting(&profile);
    Shell().resetProgress();
    EXPECT_FALSE(profile.progress.story_finished);
    EXPECT_FALSE(profile.progress.free_play_unlocked);
    EXPECT_EQ(profile.name, "Anna");
    EXPECT_TRUE(profile.settings.relax_mode);
}

TEST_F(ProfileShell, APlayerWithOnlyPhysicsPointsIsNewToTheStory)
{
    PlayerProfile profile;
    profile.name = "Anna";
    ProfileManager::SetCurrentProfileForTesting(&profile);
    ShellProfileInfo info;
    // Points of the physics levels make a progress without a location.
    profile.progress.total_score = 600;
    profile.progress.spare_names.insert("physics_won:first");
    ASSERT_TRUE(Shell().currentProfile(&info));
    EXPECT_FALSE(info.storyStarted);
    profile.progress.last_location = "garden";
    ASSERT_TRUE(Shell().currentProfile(&info));
    EXPECT_TRUE(info.storyStarted);
    // A progress of the story that lost its location is still the story's: the flow goes on in the first one.
    profile.progress.last_location.clear();
    profile.progress.game_results[1].game = 0;
    ASSERT_TRUE(Shell().currentProfile(&info));
    EXPECT_TRUE(info.storyStarted);
}
