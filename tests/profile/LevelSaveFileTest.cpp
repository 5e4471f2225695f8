// The physics levels' save NAME.level: its bytes, written beside the progress file and never over it, read back
// with the scene unscrambled, refused when cut short, and moved along when the profile is renamed.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "LevelSaveFile.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"

namespace {

// ann_ is a record of the test's own and is not registered with the manager, so the level save is
// tried by itself. Her rank starts as "Novice" although her 640 points deserve a higher one, which
// lets a test see that writing ranks her anew.
class LevelSaveFileTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        // The table has to be in place before Startup, which loads the ranks.
        SetRanks(kSampleRanks);
        ProfileManager::Startup();
        ann_.name = "Ann";
        ann_.rank_name = "Novice";
        ann_.score = 640;
    }
    std::string File() const { return Profiles() + "/Ann/Ann.level"; }

    PlayerProfile ann_;
};

}  // namespace

// The layout is the score, the level name with its count, then the scene's size and its scrambled
// bytes. Here that makes 4 + 4 + 13 + 4 + 17 = 42 bytes.
TEST_F(LevelSaveFileTest, ALevelSaveHoldsTheScoreTheNameAndTheScrambledScene)
{
    const std::string level = "Ramp and ball";
    const std::string scene = "<Scene>\xD0\x9F</Scene>";
    PutProfile("Ann", "Ann.save", "progress");
    ASSERT_TRUE(WriteLevelSaveFile(ann_, &level, scene));
    const std::string bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 4 + 4 + level.size() + 4 + scene.size());
    std::string expected;
    AppendInt32(&expected, 640);
    AppendProfileString(&expected, level);
    AppendInt32(&expected, static_cast<int32_t>(scene.size()));
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // Each scene byte is stored with the constant added, modulo 256. The outer cast does the
    // wrapping, and the two bytes above 0x7F in the scene check that the sum is made on unsigned
    // values.
    for (size_t i = 0; i < scene.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(bytes[expected.size() + i]),
                  static_cast<unsigned char>(static_cast<unsigned char>(scene[i]) + kLevelSaveScramble));
    EXPECT_EQ(ReadBytes(Profiles() + "/Ann/Ann.save"), "progress") << "the progress file is not replaced";
    EXPECT_EQ(ann_.rank_name, "Seeker") << "ranked by the score it saved";

    LevelSaveContent read;
    ASSERT_TRUE(ReadLevelSaveFile(ann_, &read));
    EXPECT_EQ(read.score, 640);
    EXPECT_TRUE(read.hasLevel);
    EXPECT_EQ(read.levelName, level);
    EXPECT_EQ(read.sceneText, scene);

    // Without a level only the score.
    ann_.score = 7;
    ASSERT_TRUE(WriteLevelSaveFile(ann_, nullptr, {}));
    EXPECT_EQ(ReadBytes(File()).size(), 4u);
    // The same structure is read into again, so hasLevel must be turned back to false and not
    // merely left alone.
    ASSERT_TRUE(ReadLevelSaveFile(ann_, &read));
    EXPECT_EQ(read.score, 7);
    EXPECT_FALSE(read.hasLevel);
}

TEST_F(LevelSaveFileTest, ACutOrBrokenLevelSaveIsNotRead)
{
    const std::string level = "First steps";
    ASSERT_TRUE(WriteLevelSaveFile(ann_, &level, "<Scene/>"));
    // The whole save has 4 + 4 + 11 + 4 + 8 = 31 bytes. The cuts fall inside the score (2 bytes),
    // inside the level name (10) and one byte before the scene's end (30).
    const std::string whole = ReadBytes(File());
    std::string huge;
    AppendInt32(&huge, 1);
    AppendInt32(&huge, 0x7FFFFFFF);  // a name longer than the file
    const std::string cases[] = {whole.substr(0, 2), whole.substr(0, 10), whole.substr(0, whole.size() - 1), huge};
    for (const std::string& broken : cases) {
        WriteBytes(File(), broken);
        LevelSaveContent read;
        // A value no case writes, so any change made by a failed read shows.
        read.score = -5;
        EXPECT_FALSE(ReadLevelSaveFile(ann_, &read)) << broken.size();
        EXPECT_EQ(read.score, -5) << "left as it was";
    }
    PlayerProfile nobody;
    nobody.name = "Nobody";
    LevelSaveContent read;
    EXPECT_FALSE(ReadLevelSaveFile(nobody, &read)) << "no file";
    // The slash would lead out of the profiles folder, so the write has to refuse the name instead
    // of building a path from it.
    nobody.name = "../Ann";
    EXPECT_FALSE(WriteLevelSaveFile(nobody, &level, "x")) << "a name that is no folder";
}

TEST_F(LevelSaveFileTest, RenamingAProfileTakesItsLevelSaveAlong)
{
    // RenameProfile works on profiles the manager knows, so a registered one is needed here
    // instead of ann_.
    ProfileManager::CreateProfile("Ann", "Novice");
    PlayerProfile* profile = ProfileManager::FindProfile("Ann");
    ASSERT_NE(profile, nullptr);
    const std::string level = "Boxes";
    ASSERT_TRUE(WriteLevelSaveFile(*profile, &level, "<Scene/>"));
    ASSERT_TRUE(ProfileManager::RenameProfile("Ann", "Bea"));
    // Looked up under the new name instead of reusing the old pointer. The level save is found
    // through the record's own name, so the read succeeds only if the file was renamed as well.
    PlayerProfile* bea = ProfileManager::FindProfile("Bea");
    ASSERT_NE(bea, nullptr);
    LevelSaveContent read;
    ASSERT_TRUE(ReadLevelSaveFile(*bea, &read));
    EXPECT_EQ(read.levelName, "Boxes");
}
