// The score accumulator: what AddScore adds once start-up installs it, as the games and the hidden-object side
// call it, and what the HUD shows.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "AchievementList.h"
#include "CBaseGame.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "ScoreCounter.h"
#include "ShellState.h"
#include "UserDataFolder.h"

namespace {

// A game that never reports an end of its own, so in these tests whether points count depends on
// the clock fields it inherits: timeBudget, elapsed and levelTime.
class TestGame : public CBaseGame {
public:
    bool IsComplete() override { return false; }
    bool IsFinished() override { return false; }
    bool IsFailed() override { return false; }
    bool Load(const TGame&) override { return true; }
    bool SaveState(GameResult*) override { return true; }
    bool Restore(const GameResult&, bool) override { return true; }
};

// The counter, the current game and the installed add function are program-wide, so they are set
// before each test and put back after it. A test that needs a running game calls Run; until then
// CurrentGame stays as the previous TearDown left it, null.
class ScoreCounterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScoreCounter = TScoreCounter();
        InstallScoreAccumulator();
    }
    void TearDown() override
    {
        // CurrentGame may point at game_, a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        CurrentGame = nullptr;
        InstallAddScore(nullptr);
        ScoreCounter = TScoreCounter();
    }
    // A running game with the given whole seconds of budget left.
    void Run(int32_t secondsLeft)
    {
        // Only the budget changes here; elapsed and levelTime keep what the test gave them, so a
        // test may set either one after this call.
        game_.timeBudget = secondsLeft;
        CurrentGame = &game_;
    }

    TestGame game_;
};

TEST_F(ScoreCounterTest, UnforcedPointsCountOnlyWhileARunningGameHasTime)
{
    struct Case {
        const char* what;
        bool gameRuns;
        int32_t secondsLeft;
        bool force;
        int32_t expected;
    };
    const Case cases[] = {
        {"no game, unforced", false, 0, false, 0},
        {"no game, forced", false, 0, true, 100},
        {"time up, unforced", true, 0, false, 0},
        {"time up, forced", true, 0, true, 100},
        {"time left, unforced", true, 1, false, 100},
        {"time left, forced", true, 30, true, 100},
    };
    for (const Case& c : cases) {
        // All rows share one fixture, so the total and the game pointer of the row before must be
        // cleared, or its 100 points would show up in this row's total.
        ScoreCounter = TScoreCounter();
        CurrentGame = nullptr;
        if (c.gameRuns) Run(c.secondsLeft);
        EXPECT_EQ(AddScore(100, c.force), c.expected) << c.what;
        EXPECT_EQ(ScoreCounter.total, c.expected) << c.what;
    }
}

TEST_F(ScoreCounterTest, GameStopsEarningOnceItsClockRunsOut)
{
    Run(2);
    AddScore(10, false);
    // The 0.1 seconds left of the budget of 2 count as one whole second, so the 20 points are
    // taken. At 2.0 nothing is left and the 40 are refused, which gives 10 + 20 = 30.
    game_.elapsed = 1.9f;  // one whole second left
    AddScore(20, false);
    game_.elapsed = 2.0f;
    AddScore(40, false);
    EXPECT_EQ(ScoreCounter.total, 30);
    AddScore(5, true);
    EXPECT_EQ(ScoreCounter.total, 35) << "forced points still count";
}

TEST_F(ScoreCounterTest, LevelTimeOfTheGameDecidesOverTheBudget)
{
    // With a budget of 0 the unforced 7 points would be refused; they count because the level time
    // of 5 seconds is used in its place.
    Run(0);
    game_.levelTime = 5.0f;
    AddScore(7, false);
    EXPECT_EQ(ScoreCounter.total, 7);
}

TEST_F(ScoreCounterTest, NegativePointsLowerTheTotal)
{
    Run(10);
    AddScore(30, false);
    // The return value is the change made, not the new total: 30 - 50 leaves -20 while the call
    // returns -50. The later unforced -5 passes because the game still has time.
    EXPECT_EQ(AddScore(-50, true), -50);
    EXPECT_EQ(ScoreCounter.total, -20) << "the total may go below zero";
    AddScore(-5, false);
    EXPECT_EQ(ScoreCounter.total, -25);
}

TEST_F(ScoreCounterTest, RefusedAdditionLeavesTheTotalAsItWas)
{
    // No game is current here, so the unforced call is refused and must return 0 without touching
    // either field of the counter.
    ScoreCounter.total = 250;  // as a resumed game's saved points leave it
    EXPECT_EQ(AddScore(100, false), 0);
    EXPECT_EQ(ScoreCounter.total, 250);
    EXPECT_EQ(ScoreCounter.extraPoints, 0);
}

TEST_F(ScoreCounterTest, TotalStopsAtTheIntegerRangeInsteadOfWrapping)
{
    ScoreCounter.total = INT32_MAX - 5;
    // Only 5 of the 100 points fit below INT32_MAX, and the call returns those 5, so the sum of
    // the returned values still matches the total. The lower limit works the same way with -5.
    EXPECT_EQ(AddScore(100, true), 5);
    EXPECT_EQ(ScoreCounter.total, INT32_MAX);
    ScoreCounter.total = INT32_MIN + 5;
    EXPECT_EQ(AddScore(-100, true), -5);
    EXPECT_EQ(ScoreCounter.total, INT32_MIN);
}

TEST_F(ScoreCounterTest, ShownScoreAddsTheExtraPoints)
{
    Run(10);
    ScoreCounter.extraPoints = 40;
    AddScore(15, false);
    EXPECT_EQ(ShownScore(), 55);
    EXPECT_EQ(ScoreCounter.total, 15) << "extra points stay out of the total";
    // Adding the 40 extra points to this total would overflow int32_t, so the shown sum has to be
    // held at the limit too.
    ScoreCounter.total = INT32_MAX;
    EXPECT_EQ(ShownScore(), INT32_MAX);
}

TEST_F(ScoreCounterTest, WithoutTheInstallAddScoreAddsNothing)
{
    // Undoes the install made by SetUp. Even a forced call with time left then returns 0, so
    // callers need no check of their own.
    InstallAddScore(nullptr);
    Run(10);
    EXPECT_EQ(AddScore(100, true), 0);
    EXPECT_EQ(ScoreCounter.total, 0);
}

// The hidden-object side adds through the same AddScore: an achievement award, unforced.
class AwardScore : public ScoreCounterTest {
protected:
    void SetUp() override
    {
        ScoreCounterTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "score_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer, and
        // root_ can take the path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The variable has to be set before Startup, so that the profile code already finds the
        // temporary folder when it runs.
        setenv(kUserDataVariable, root_.c_str(), 1);
        GameParams = TGameParams();
        GameParams.default_player_name = "Player";
        ProfileManager::ResetForTesting();
        ProfileManager::Startup();
        ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    }
    void TearDown() override
    {
        ProfileManager::ResetForTesting();
        GameParams = TGameParams();
        unsetenv(kUserDataVariable);
        // With an error code given, remove_all reports a failure there instead of throwing, so the
        // base TearDown below still runs.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        ScoreCounterTest::TearDown();
    }

    std::string root_;
};

TEST_F(AwardScore, AchievementAwardCountsOnlyWhileTheGameHasTime)
{
    AchievementRecord gold;
    gold.name = "gold";
    gold.score = 250;
    Run(60);
    EXPECT_TRUE(AchievementList::Instance().AwardRecord(&gold));
    EXPECT_EQ(ScoreCounter.total, 250);

    // Elapsed now equals the budget of 60, so nothing is left. AwardRecord still returns true: its
    // result tells of the award, not of whether the points were added.
    game_.elapsed = 60.0f;
    EXPECT_TRUE(AchievementList::Instance().AwardRecord(&gold)) << "awarded, but the points come too late";
    EXPECT_EQ(ScoreCounter.total, 250);
}

}  // namespace
