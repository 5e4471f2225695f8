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
