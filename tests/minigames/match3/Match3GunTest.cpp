// The gun of game type 4: it loads a piece once its animation has played, fires it upward on a click where the
// path is free, the piece stops below the first taken cell (or in the top cell), and a group of three of its kind
// is removed. Shots count no clicks.
#include "Match3TestUtil.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

class Match3Gun : public Match3Test {
protected:
    void SetUp() override
    {
        Match3Test::SetUp();
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        boardSpec.middle = "<gun_anim>m3_red</gun_anim><gun_delta_pos><x>0</x><y>64</y></gun_delta_pos>"
                      "<time_gun_spawn>0.2</time_gun_spawn>";
        // Without type buttons the configured gun stays the game's type.
        ASSERT_TRUE(StartBoard(boardSpec, {"game_type:4", "no_spawn:1", "click_limit:1"}));
        ASSERT_EQ(Board().gameType, PlayType::Gun);
    }
    // Runs until the gun holds a piece ready to fire.
    void Load()
    {
        for (int i = 0; i < 120 && !(Board().gunAnimDone && Board().kernelPiece); ++i) RunGame(*game_, 1);
        ASSERT_NE(Board().kernelPiece, nullptr);
    }
    // A press and release under the column, then frames for the flight.
    void Fire(int col, int frames = 60)
    {
        const hgeVector at = Centre(col, 2);
        RunGame(*game_, frames, {MoveAt(1, at.x, at.y + 80), PressAt(2), ReleaseAt(4)});
    }
    // The letter of the loaded piece's kind.
    char KernelLetter() { return "RGBY"[Board().kernelPiece->kind]; }
};

TEST_F(Match3Gun, TheBoardStartsEmptyAndAnEarlyClickDoesNotFire)
{
    EXPECT_TRUE(Board().pieces.empty());
    RunGame(*game_, 2, {PressAt(1), ReleaseAt(2)});
    EXPECT_FALSE(Board().shotFlying);
    EXPECT_EQ(Board().kernelPiece, nullptr) << "the gun loads once its animation has played";
}

TEST_F(Match3Gun, AShotIntoAnEmptyColumnStopsInTheTopCell)
{
    Load();
    const char k = KernelLetter();
    Fire(1);
    EXPECT_FALSE(Board().shotFlying);
    EXPECT_EQ(Rows()[0][1], k);
    EXPECT_EQ(Board().pieces.size(), 1u);
    EXPECT_FALSE(game_->IsFailed()) << "shots count no clicks, so a click limit never fails the gun";
}

TEST_F(Match3Gun, AShotStopsBelowATakenCellAndRemovesAGroupOfThree)
{
    Load();
    const char k = KernelLetter();
    const char other = k == 'Y' ? 'R' : 'Y';
    Lay({std::string(1, other) + std::string(1, k) + other + other, std::string(".") + k + "..", "...."});
    ScoreCounter.total = 0;
    Fire(0);
    EXPECT_EQ(Rows()[1], "....") << "it stopped below the top row's piece, beside two of its kind";
    EXPECT_EQ(Rows()[0], std::string(1, other) + "." + other + other);
    EXPECT_EQ(ScoreCounter.total, 150);
}

TEST_F(Match3Gun, NoShotWhileTheBottomCellOfItsColumnIsTaken)
{
    Load();
    // A full column: the pieces hang from the top, so nothing rises out of its bottom cell.
    Lay({"..B.", "..G.", "..R."});
    Fire(2, 20);
    EXPECT_FALSE(Board().shotFlying);
    EXPECT_NE(Board().kernelPiece, nullptr) << "the piece stays loaded";
}

TEST_F(Match3Gun, AWonBoardFiresNoMoreShots)
{
    Load();
    const char k = KernelLetter();
    const char other = k == 'Y' ? 'R' : 'Y';
    Lay({std::string(1, other) + std::string(1, k) + other + other, std::string(".") + k + "..", "...."});
    Board().goalKind = Goal::Scores;
    Board().goalParam = 100;
    ScoreCounter.total = 100;
    for (int i = 0; i < 60 && !game_->IsFinished(); ++i) RunGame(*game_, 1);
    ASSERT_TRUE(game_->IsFinished());
    Fire(0);
    EXPECT_FALSE(Board().shotFlying);
    EXPECT_EQ(Rows()[1], std::string(".") + k + "..") << "the group a shot would take stays";
    EXPECT_EQ(ScoreCounter.total, 100) << "nothing paid again";
    EXPECT_TRUE(game_->IsFinished());
}

TEST_F(Match3Gun, AShotInFlightAtTheWinTakesItsGroupButPaysNothing)
{
    // The win pays its score out at once: a shot fired before it lands after, and what it takes must not add
    // points, or a bonus, that the level end would show but the win never paid.
    constexpr int kGoal = 1000;
    Load();
    const char k = KernelLetter();
    const char other = k == 'Y' ? 'R' : 'Y';
    Lay({std::string(1, other) + std::string(1, k) + other + other, std::string(".") + k + "..", "...."});
    const int bonusCell = Board().CellIndex(1, 1);
    Board().cells.bonusIds[static_cast<size_t>(bonusCell)] = 7;
    Board().wordsDesc.bonuses_desc_array = {{7, Match3BonusType::Points, "", "", "25"}};
    // Between two waves: nothing falls, the board is at rest while the shot flies.
    Board().gunWaves = 0;
    Board().spawnTimer = 100.0f;
    Board().goalKind = Goal::Scores;
    Board().goalParam = kGoal;
    ScoreCounter.total = 0;
    const hgeVector at = Centre(0, 2);
    RunGame(*game_, 3, {MoveAt(1, at.x, at.y + 80), PressAt(2)});
    ASSERT_TRUE(Board().shotFlying);
    ASSERT_FALSE(game_->IsFinished());
    // The goal is reached by other means while the shot is on its way.
    ScoreCounter.total = kGoal;
    const int ownScore = game_->scoreTotal;
    RunGame(*game_, 60, {ReleaseAt(1)});
    EXPECT_FALSE(Board().shotFlying);
    EXPECT_EQ(Rows()[1], "....") << "the shot landed and took its group, as every shot does";
    EXPECT_EQ(ScoreCounter.total, kGoal) << "nothing paid after the win";
    EXPECT_EQ(game_->scoreTotal, ownScore);
    EXPECT_EQ(Board().cells.bonusCounters[static_cast<size_t>(bonusCell)], 0) << "no bonus handed out after the win";
    EXPECT_TRUE(game_->IsFinished());
}

TEST_F(Match3Gun, AWonBoardsGunLoadsNoNewPiece)
{
    // A gun that loads again after the win would look ready to fire a shot the board refuses.
    ASSERT_EQ(Board().kernelPiece, nullptr) << "the gun starts empty";
    Board().goalKind = Goal::Scores;
    Board().goalParam = 100;
    ScoreCounter.total = 100;
    for (int i = 0; i < 60 && !game_->IsFinished(); ++i) RunGame(*game_, 1);
    ASSERT_TRUE(game_->IsFinished());
    // Time enough for the gun to load had the board not been won (it loads within this in the other tests).
    RunGame(*game_, 120);
    EXPECT_EQ(Board().kernelPiece, nullptr);
}

}  // namespace
