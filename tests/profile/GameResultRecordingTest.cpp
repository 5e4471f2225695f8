// Recording the running game's result: the sub-location's entry and its main-game or sub-game copy, what the
// entry keeps of the one before, what the profile takes from the location and the game, and free play.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "GameResult.h"
#include "LocationFormat.h"
#include "PlayerBlockIndex.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"
#include "RecordedGame.h"
#include "ShellState.h"

namespace fs = std::filesystem;

namespace {

// A game of the test's own: it writes a fixed state and answers what the test sets.
class FakeGame : public RecordedGame {
public:
    const std::map<std::string, int32_t>& FoundCounts() const override { return found; }
    std::string ProgressText() override { return "(1/3)"; }
    const std::set<std::string>& AwardedAchievements() const override { return awarded; }
    bool ResumeFlag() const override { return resume; }
    int32_t Attentiveness() const override { return 4; }
    int32_t ExtraValue() const override { return 2; }
    int32_t Score() const override { return score; }
    // Both texts come straight from the fields below, so a test decides what the game offers by
    // setting scene and gameState before it records.
    bool SaveState(GameResult* result) override
    {
        result->scene_state = scene;
        result->game_state = gameState;
        return true;
    }
    bool SaveExtraState(GameResult* result) override
    {
        // The first test finds the scene in extra_state rather than this text, so "extra" in an
        // entry would show that the wrong source was used.
        result->extra_state = "extra";
        return true;
    }
    bool KeepsSceneState() override { return keeps; }

    std::map<std::string, int32_t> found{{"key", 2}};
    std::set<std::string> awarded{"first_find"};
    std::string scene = "scene";
    // Equal to scene unless a test changes it. The test of what an entry keeps sets it to "own",
    // so that the two states differ.
    std::string gameState = "scene";
    int32_t score = 120;
    bool keeps = true;
    bool resume = false;
};

// Holds one location with a single player block, sub-location 3, main game 0 and sub-game 1, which
// both run the same FakeGame. Results are looked up by number: 3 is the sub-location's entry, 1003
// the main game's copy (3 + 1000) and 10003 the sub-game's copy (3 + 10000).
class GameResultRecording : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture has to prepare the user folder before Startup looks into it. With no
        // profile there yet, Startup makes "Player" and chooses it, which is why SaveFile can name
        // that folder outright.
        ProfileFolderTest::SetUp();
        ProfileManager::Startup();
        profile_ = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile_, nullptr);
        // These flags are globals shared by the whole test program, so each test starts from known
        // values: free play would stop recording, and the finishing flag would hand over
        // achievements.
        FreePlayMode = false;
        GameFinishingFlag = false;
        SubGameStateCaptureFlag = true;
        CurrentPlayerIndex = 0;
        location_.TechName = "forest";
        TPlayerBlockDesc block;
        block.player_index = 0;
        block.game_time = 300;
        location_.Players_Desc_Blocks.push_back(block);
        sub_.n = 3;
        main_.n = 0;
        main_.game_capiton = "Hall";
        child_.n = 1;
        child_.sub_game = true;
        // A result is recorded only for a game whose running_game is set; the last test clears it
        // and expects no entry. The tests pass the same FakeGame once more as the last argument of
        // RecordGameResult.
        main_.running_game = child_.running_game = reinterpret_cast<CBaseGame*>(&game_);
    }
    void TearDown() override
    {
        // The flags outlive the fixture, so they go back to false here for whatever test runs next
        // in the process.
        FreePlayMode = false;
        GameFinishingFlag = false;
        ProfileFolderTest::TearDown();
    }
    const std::map<int32_t, GameResult>& Results() const { return profile_->progress.game_results; }
    std::string SaveFile() const { return Profiles() + "/Player/Player.save"; }

    PlayerProfile* profile_ = nullptr;
    TLocation location_;
    TSubLocation sub_;
    TGame main_, child_;
    FakeGame game_;
};

}  // namespace

TEST_F(GameResultRecording, AMainGameIsStoredUnderItsSubLocationAndACopyPlus1000AndSaved)
{
    // Differs from the game's own 120 points, so that the entry's score and the profile's saved
    // total cannot be mistaken for each other.
    profile_->score = 900;
    main_.game_time = 42;
    sub_.finished_flags = {true, false};
    profile_->RecordGameResult(location_, &sub_, &main_, false, &game_);
    ASSERT_EQ(Results().size(), 2u);
    // A reference into the live map, while the entry 1003 below is taken by value because its
    // number is changed before the comparison.
    const GameResult& r = Results().at(3);
    EXPECT_EQ(r.sub_location, 3);
    EXPECT_EQ(r.game, 0);
    EXPECT_EQ(r.elapsed_time, 42);
    EXPECT_EQ(r.score, 120) << "the accumulator's points";
    EXPECT_EQ(r.caption, "Hall");
    EXPECT_EQ(r.found_counts, (std::map<std::string, int32_t>{{"key", 2}}));
    EXPECT_EQ(r.progress_text, "(1/3)");
    EXPECT_EQ(r.attentiveness, 4);
    EXPECT_EQ(r.game_extra_value, 2);
    EXPECT_TRUE(r.sub_location_flag1);
    EXPECT_EQ(r.extra_state, "scene") << "a game keeping its scene keeps it as extra state too";
    GameResult copy = Results().at(1003);
    EXPECT_EQ(copy.sub_location, 1003);
    // With the number set back from 1003 to 3 the two must be equal in full, which shows that the
    // copy differs from the entry in nothing but its number.
    copy.sub_location = 3;
    EXPECT_EQ(copy, r);
    EXPECT_EQ(profile_->progress.last_location, "forest");
    EXPECT_EQ(profile_->progress.location_records.at(0).time_left, 300) << "the block's time";
    EXPECT_EQ(profile_->progress.total_score, 900) << "the profile's score is saved as its total";
    EXPECT_TRUE(profile_->progress.earned_achievements.empty()) << "only a finishing game hands its medals over";
    EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST_F(GameResultRecording, ASubGameAfterwardsTakesTheEntryAndItsOwnCopyWhileTheMainCopyStays)
{
    profile_->RecordGameResult(location_, &sub_, &main_, false, &game_);
    // Set by hand on entry 3 alone, after copy 1003 was made. Finding it in 10003 later proves
    // that the second recording took it from the entry it replaced.
    profile_->progress.game_results[3].carried_flag = true;
    // Taken by value, since a reference would follow any change the second recording made to 1003
    // and the comparison would prove nothing.
    const GameResult mainCopy = Results().at(1003);
    game_.scene = "child scene";
    game_.gameState = "child scene";
    profile_->RecordGameResult(location_, &sub_, &child_, false, &game_);
    EXPECT_EQ(Results().at(1003), mainCopy);
    EXPECT_EQ(Results().at(3).game, 1);
    EXPECT_TRUE(Results().at(3).is_sub_game);
    EXPECT_EQ(Results().at(3).sub_game_state, "child scene") << "captured while the flag allows it";
    EXPECT_EQ(Results().at(10003).sub_location, 10003);
    EXPECT_TRUE(Results().at(10003).carried_flag) << "taken from the entry it replaced";
}

TEST_F(GameResultRecording, WhatAnEntryKeepsOfTheOneBeforeIt)
{
    struct Case {
        const char* what;
        bool keeps, alone, flag;
        std::string gameState;
        const char* scene;  // expected
        const char* extra;  // expected
    } cases[] = {
        {"a game of its own state keeps the sub-location's first scene", false, false, false, "own", "first",
         "first extra"},
        {"an alone game likewise", true, true, false, "own", "first", "first extra"},
        {"a scene-keeping game with the flag stores its scene as extra", true, false, true, "own", "now", "now"},
        {"a game keeping no scene keeps the first extra state, flag or not", false, false, true, "own", "first",
         "first extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty map, so that neither entry 3 nor copy 1003 of the case
        // before can influence it.
        profile_->progress.game_results.clear();
        GameResult before;
        before.sub_location = 3;
        // The same number as main_.n, so the earlier entry belongs to the very game that is
        // recorded again.
        before.game = 0;
        before.scene_state = "first";
        before.extra_state = "first extra";
        profile_->progress.game_results[3] = before;
        game_.keeps = c.keeps;
        main_.alone_game = c.alone;
        // The game offers "now" in each case. An entry that still says "first" has therefore kept
        // the earlier scene, and one that says "now" has taken the new one.
        game_.scene = "now";
        game_.gameState = c.gameState;
        profile_->RecordGameResult(location_, &sub_, &main_, c.flag, &game_);
        EXPECT_EQ(Results().at(3).scene_state, c.scene);
        EXPECT_EQ(Results().at(3).extra_state, c.extra);
    }
}

TEST_F(GameResultRecording, FinishingHandsTheMedalsOverAndNothingIsRecordedInFreePlayOrWithoutAGame)
{
    GameFinishingFlag = true;
    profile_->RecordGameResult(location_, &sub_, &main_, true, &game_);
    EXPECT_EQ(profile_->progress.earned_achievements, (std::set<std::string>{"first_find"}));

    // Both the entries and the file of the recording above are removed, so anything found at the
    // end must come from the three refused calls below.
    profile_->progress.game_results.clear();
    fs::remove(SaveFile());
    // A copy of main_ that differs only in having no running game. The next call leaves out the
    // sub-location instead, and the last has both but runs in free play.
    TGame idle = main_;
    idle.running_game = nullptr;
    profile_->RecordGameResult(location_, &sub_, &idle, true, &game_);
    profile_->RecordGameResult(location_, nullptr, &main_, true, &game_);
    FreePlayMode = true;
    profile_->RecordGameResult(location_, &sub_, &main_, true, &game_);
    EXPECT_TRUE(Results().empty());
    EXPECT_FALSE(fs::exists(SaveFile()));
}
