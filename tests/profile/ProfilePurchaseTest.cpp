// Changes of the player's economy made whole or not at all: in memory and in the progress file together, a
// refused or unsaved change leaving both as they were, and free play changing only the saved economy.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ProfilePurchase.h"
#include "ProfileTestUtil.h"
#include "ShellState.h"

namespace fs = std::filesystem;

namespace {

class ProfilePurchase : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        ProfileManager::Startup();
        FreePlayMode = false;
        ann_.name = "Ann";
        ann_.rank_name = "Novice";
        ann_.progress.money = 100;
        ann_.progress.owned_items = {{"rose", 1}};
        ann_.progress.game_results[0].sub_location = 0;
        ann_.progress.game_results[0].game = 1;
        ASSERT_TRUE(ann_.SerializeProgress(false));
        saved_ = ReadBytes(Save());
    }
    void TearDown() override
    {
        FreePlayMode = false;
        ProfileFolderTest::TearDown();
    }
    std::string Save() const { return Profiles() + "/Ann/Ann.save"; }
    // The progress the file holds now.
    ProfileProgress Saved() const
    {
        PlayerProfile reader;
        reader.name = "Ann";
        EXPECT_TRUE(reader.SerializeProgress(true));
        return reader.progress;
    }
    static bool BuyTulip(ProfileProgress& p)
    {
        if (!PayMoney(p, 60)) return false;
        AddOwnedItem(p, "tulip", 1);
        return true;
    }

    PlayerProfile ann_;
    std::string saved_;
};

}  // namespace

TEST_F(ProfilePurchase, AnAcceptedChangeIsInMemoryAndInTheFile)
{
    ASSERT_TRUE(CommitProgressChange(ann_, BuyTulip));
    EXPECT_EQ(ann_.progress.money, 40);
    EXPECT_EQ(OwnedCount(ann_.progress, "tulip"), 1);
    const ProfileProgress saved = Saved();
    EXPECT_EQ(saved.money, 40);
    EXPECT_EQ(saved.owned_items, ann_.progress.owned_items);
    EXPECT_EQ(saved.game_results.count(0), 1u);
}

TEST_F(ProfilePurchase, ARefusedChangeLeavesMemoryAndTheFileBytesAsTheyWere)
{
    ann_.progress.money = 59;
    ASSERT_TRUE(ann_.SerializeProgress(false));
    const std::string bytes = ReadBytes(Save());
    const ProfileProgress before = ann_.progress;
    // A change that alters the record before it refuses is undone as well.
    EXPECT_FALSE(CommitProgressChange(ann_, [](ProfileProgress& p) {
        AddOwnedItem(p, "tulip", 1);
        return BuyTulip(p);
    }));
    EXPECT_EQ(ann_.progress, before);
    EXPECT_EQ(ReadBytes(Save()), bytes);
}

TEST_F(ProfilePurchase, AChangeThatCannotBeSavedIsUndone)
{
    // A folder in the progress file's place: the new file cannot be renamed over it.
    fs::remove(Save());
    fs::create_directories(Save() + "/keep");
    ann_.score = 7;
    const ProfileProgress before = ann_.progress;
    EXPECT_FALSE(CommitProgressChange(ann_, BuyTulip));
    EXPECT_EQ(ann_.progress, before);
    EXPECT_EQ(ann_.score, 7);
    EXPECT_TRUE(fs::is_directory(Save()));
}

TEST_F(ProfilePurchase, FreePlayChangesOnlyTheSavedEconomyAndPaysFromTheSavedMoney)
{
    FreePlayMode = true;
    // Free play emptied the results and paid money its games do not save.
    ann_.progress.game_results.clear();
    ann_.progress.money = 130;
    ASSERT_TRUE(CommitProgressChange(ann_, BuyTulip));
    EXPECT_EQ(ann_.progress.money, 70);
    const ProfileProgress saved = Saved();
    EXPECT_EQ(saved.money, 40) << "paid from the saved money";
    EXPECT_EQ(OwnedCount(saved, "tulip"), 1);
    EXPECT_EQ(OwnedCount(saved, "rose"), 1);
    EXPECT_EQ(saved.game_results.count(0), 1u) << "the saved results stay";

    // The saved money does not cover a second one, although the money of free play would.
    const std::string bytes = ReadBytes(Save());
    EXPECT_FALSE(CommitProgressChange(ann_, BuyTulip));
    EXPECT_EQ(ann_.progress.money, 70);
    EXPECT_EQ(OwnedCount(ann_.progress, "tulip"), 1);
    EXPECT_EQ(ReadBytes(Save()), bytes);
}

TEST_F(ProfilePurchase, FreePlayWithoutASavedProgressBuysNothing)
{
    FreePlayMode = true;
    fs::remove(Save());
    const ProfileProgress before = ann_.progress;
    EXPECT_FALSE(CommitProgressChange(ann_, BuyTulip));
    EXPECT_EQ(ann_.progress, before);
    EXPECT_FALSE(fs::exists(Save()));
}

TEST_F(ProfilePurchase, OwnedCountsEraseAtZeroAndMoneyNeverGoesBelowIt)
{
    ProfileProgress p;
    AddOwnedItem(p, "killer", 2);
    AddOwnedItem(p, "killer", -1);
    EXPECT_EQ(OwnedCount(p, "killer"), 1);
    AddOwnedItem(p, "killer", -3);
    EXPECT_EQ(p.owned_items.count("killer"), 0u);
    p.garden_placements = {{"rose", 1, 2, 0, 0}, {"tulip", 3, 4, 0, 0}, {"rose", 5, 6, 1, 0}};
    EXPECT_EQ(PlantedCount(p, "rose"), 2);
    p.money = 10;
    EXPECT_TRUE(PayMoney(p, 10));
    EXPECT_EQ(p.money, 0);
    EXPECT_FALSE(PayMoney(p, 1));
    EXPECT_EQ(p.money, 0);
}
