// The turn machine played by the mouse: classic swaps with their undo, the click limit, the cascade award, group
// clicks, spend chains, a waiting bonus taken by a click, the board turn, and the first fill's speed.
#include <functional>
#include <string>
#include <vector>

#include "EngineGlobal.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "Match3TestUtil.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

// Fixture for whole turns: Start brings up a board with sounds recorded, Swap plays one exchange
// to its end, and Clicks reads the count the board keeps in its save state.
class Match3Turn : public Match3Test {
protected:
    // The parameters are taken by value, so adding "no_spawn:1" does not reach the caller's list.
    // With it removed pieces leave gaps, which makes the resulting rows predictable. A failed
    // ASSERT_TRUE here ends this helper but not the test that called it.
    void Start(int width, int height, std::vector<std::string> params, const std::string& extra = "",
               const std::string& bonus = "", bool noSpawn = true)
    {
        Match3BoardSpec boardSpec;
        boardSpec.width = width;
        boardSpec.height = height;
        boardSpec.extra = extra;
        boardSpec.bonus = bonus;
        if (noSpawn) params.push_back("no_spawn:1");
        UseMatch3Sounds();
        ASSERT_TRUE(StartBoard(boardSpec, params));
    }
    // Two clicks: select, then the neighbour.
    void Swap(int colA, int rowA, int colB, int rowB)
    {
        // Each click is a separate run of frames, so the first piece is already selected when the
        // second click arrives. Settle then waits out the swap, a possible undo and any falls.
        ClickCell(colA, rowA);
        ClickCell(colB, rowB);
        Settle();
    }
    int Clicks() { return Board().saveState.current_clicks; }
    // Call it before Start, since the board's type is settled while it starts. Without a current
    // profile there is nothing to reset.
    void ForgetStoredType()
    {
        if (PlayerProfile* profile = ProfileManager::GetCurrentProfile())
            profile->progress.GetLocationRecord(CurrentPlayerIndex).match3_choice = -1;
    }
};

// An undone swap still costs a click, which is why the count is 1 after the first attempt and 2
// after the second. In the second layout the G and the R below it change places, giving "RRRB"
// over "GGYG". The run lies in the top row, so nothing can fall into its gaps, and it pays 150.
TEST_F(Match3Turn, ASwapThatMakesARunIsResolvedAndCountsAClick)
{
    Start(4, 3, {});
    Lay({"RGRB", "GBYG", "BYGY"});
    // The score counter is global, so it is zeroed after the start to measure just the moves that
    // follow.
    ScoreCounter.total = 0;
    Swap(1, 0, 1, 1);  // G down, B up: nothing; R G R with the G swapped for the B below: no.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"RGRB", "GBYG", "BYGY"})) << "no run: undone";
    EXPECT_EQ(Plays("swap_counter"), 2) << "there and back";
    EXPECT_EQ(Clicks(), 1);
    Lay({"RGRB", "GRYG", "BYGY"});
    Swap(1, 0, 1, 1);
    EXPECT_EQ(Rows()[0], "...B");
    EXPECT_EQ(Rows()[1], "GGYG");
    EXPECT_EQ(ScoreCounter.total, 150);
    EXPECT_EQ(Clicks(), 2);
}

// The layout is the one whose swap is undone in classic play. Here "RBRB" stays and the sound
// plays once, as there is no way back. The second swap makes no run either, so the failure comes
// from the click count reaching 2.
TEST_F(Match3Turn, UnderAClickLimitASwapWithoutARunStays)
{
    Start(4, 3, {"click_limit:2"});
    Lay({"RGRB", "GBYG", "BYGY"});
    Swap(1, 0, 1, 1);
    EXPECT_EQ(Rows()[0], "RBRB");
    EXPECT_EQ(Plays("swap_counter"), 1);
    EXPECT_FALSE(game_->IsFailed());
    Swap(0, 0, 0, 1);
    EXPECT_EQ(Clicks(), 2);
    RunGame(*game_, 2);
    EXPECT_TRUE(game_->IsFailed()) << "the second click uses the limit up";
}

TEST_F(Match3Turn, ACascadeAfterASwapEarnsTheRetryAward)
{
    Start(4, 5, {});
    // The swap makes a column of three; its fall makes a row of three, and that one's fall another.
    Lay({"BRRG", "GRRG", "RGBB", "RYYG", "GRGY"});
    ScoreCounter.total = 0;
    // The swap puts R at the foot of column 0, completing R R R there. B and G drop, so the bottom
    // row becomes "GGGY" and loses its three G. The next fall makes it "BYYY", the third run. Each
    // run pays 150; the second adds 15 and the third 30, giving 495.
    Swap(0, 4, 1, 4);
    EXPECT_EQ(ScoreCounter.total, 3 * 150 + 1 * 15 + 2 * 15);
    EXPECT_EQ(Board().cascade, 3);
}

// A group needs pieces of one colour touching side by side, not a straight line: the three R here
// form a corner at (0,0), (1,0) and (0,1). Removing them raises the count from 1 to 3, while the
// lone G cost a single click.
TEST_F(Match3Turn, AGroupClickRemovesThreeOrMoreAndCountsTwice)
{
    Start(4, 3, {"game_type:1"});
    ASSERT_EQ(Board().gameType, PlayType::Group);
    Lay({"RRGB", "RGBY", "YBYG"});
    ClickCell(3, 2);  // a lone piece: one click, nothing removed
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Rows()[2], "YBYG");
    ClickCell(0, 0);
    EXPECT_EQ(Clicks(), 3);
    EXPECT_EQ(Rows()[0], "..GB");
    EXPECT_EQ(Rows()[1], ".GBY");
}

TEST_F(Match3Turn, ASpendChainOfThreeIsRemovedAfterTheRelease)
{
    Start(4, 3, {"game_type:2"});
    ASSERT_EQ(Board().gameType, PlayType::Spend);
    Lay({"RRRB", "GGBY", "YBYG"});
    // The pointer is on the first cell before the button goes down, then visits each cell two
    // frames apart, beginning with the first again. Three cells give moves at frames 3, 5 and 7,
    // the release at 9 and a run of 13 frames, leaving four for the removal. The path must not be
    // empty.
    auto drag = [&](std::vector<std::pair<int, int>> cells) {
        std::vector<ScriptedInput> script;
        const hgeVector first = Centre(cells[0].first, cells[0].second);
        script.push_back(MoveAt(1, first.x, first.y));
        script.push_back(PressAt(2));
        int frame = 3;
        for (const auto& [col, row] : cells) {
            const hgeVector at = Centre(col, row);
            script.push_back(MoveAt(frame, at.x, at.y));
            frame += 2;
        }
        script.push_back(ReleaseAt(frame));
        RunGame(*game_, frame + 4, script);
    };
    drag({{0, 1}, {1, 1}});
    EXPECT_EQ(Rows()[1], "GGBY") << "a chain of two removes nothing";
    EXPECT_EQ(Clicks(), 1);
    drag({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(Rows()[0], "...B");
    EXPECT_EQ(Clicks(), 2);
}

// The 7 in the matrix is the number of the bonus description added below, and it stands at index
// 1, which is column 1 of row 0. The bonus is made active by hand to put it in its waiting state.
// The cell also holds a G, so a null chosenPiece shows that the bonus consumed the click.
TEST_F(Match3Turn, AClickOnAWaitingBonusTakesItAndSelectsNothing)
{
    Start(4, 3, {},
          "", "0 7 0 0\n0 0 0 0\n0 0 0 0");
    Board().wordsDesc.bonuses_desc_array = {{7, Match3BonusType::Points, "", "", "25"}};
    Lay({"RGRB", "GBYG", "BYGY"});
    Board().cells.bonusAnims[1].active = true;
    ScoreCounter.total = 0;
    ClickCell(1, 0);
    EXPECT_EQ(ScoreCounter.total, 25);
    EXPECT_EQ(Board().cells.bonusCounters[1], 1);
    EXPECT_EQ(Board().chosenPiece, nullptr);
    // A bonus gives once.
    Board().OpenBonus(1);
    EXPECT_FALSE(Board().cells.IsBonusActive(1));
}

TEST_F(Match3Turn, TheArrowKeysTurnTheBoardAtRest)
{
    // Rotation is offered only while new pieces come in.
    Start(4, 3, {}, "", "", false);
    // The right arrow takes gravity from 0 to 3, one step down modulo 4, while the target angle
    // grows by a quarter turn.
    RunGame(*game_, 3, {KeyAt(1, HGEK_RIGHT)});
    EXPECT_EQ(Board().gravity, 3);
    EXPECT_FLOAT_EQ(Board().targetAngle, kQuarterTurn);
    RunGame(*game_, 2);
    EXPECT_LT(Board().boardScale, 1.0f) << "the board shrinks while it turns";
    RunGame(*game_, 120);
    EXPECT_EQ(Board().boardAngle, Board().targetAngle);
    EXPECT_FLOAT_EQ(Board().boardScale, 1.0f);
    // The three calls have no frames between them, so gravity changes at the call and not when the
    // turn has been drawn: 3, 2, 1, 0. Rotate(true) steps the other way, from 0 to 1.
    for (int turn = 0; turn < 3; ++turn) Board().Rotate(false);
    EXPECT_EQ(Board().gravity, 0) << "four quarter turns come back";
    Board().Rotate(true);
    EXPECT_EQ(Board().gravity, 1);
}

// The script never releases the key, so it stays down for the 120 frames in which opacity sinks
// from 255 to below 10.
TEST_F(Match3Turn, HoldingControlFadesThePieces)
{
    Start(4, 3, {});
    std::vector<ScriptedInput> script = {KeyAt(1, HGEK_CTRL)};
    RunGame(*game_, 120, script);
    for (const auto& [cell, piece] : Board().pieces) EXPECT_LT(piece->alpha, 10.0f);
}

TEST_F(Match3Turn, KeysHeldAtATestsEndAreLetGoBeforeTheNextOne)
{
    // The engine lives for the whole test program: a key the last test left down must not turn or fade the next
    // test's board.
    Start(4, 3, {}, "", "", false);
    RunGame(*game_, 3, {KeyAt(1, HGEK_CTRL), KeyAt(1, HGEK_RIGHT)});
    // Confirms that the key really is down; otherwise the checks after the restart would prove
    // nothing.
    ASSERT_TRUE(g_Hge->Input_GetKeyState(HGEK_CTRL));
    // The two calls stand in for the border between two tests. They must stay paired, because the
    // framework runs TearDown once more at the end.
    TearDown();
    SetUp();
    for (int key : {HGEK_CTRL, HGEK_RIGHT}) EXPECT_FALSE(g_Hge->Input_GetKeyState(key)) << key;
    Start(4, 3, {}, "", "", false);
    RunGame(*game_, 120);
    EXPECT_EQ(Board().gravity, 0);
    for (const auto& [cell, piece] : Board().pieces) EXPECT_GT(piece->alpha, 200.0f);
}

TEST_F(Match3Turn, AWonBoardTakesNoMoreMovesAndPaysNothingAgain)
{
    // The flow keeps updating a won game until its level end opens: a move made then would win it again and
    // add points to a game already paid.
    constexpr int kGoal = 1000;
    auto drag = [&](std::vector<std::pair<int, int>> path) {
        std::vector<ScriptedInput> script;
        const hgeVector first = Centre(path[0].first, path[0].second);
        script.push_back(MoveAt(1, first.x, first.y));
        script.push_back(PressAt(2));
        int frame = 3;
        for (const auto& [col, row] : path) {
            const hgeVector at = Centre(col, row);
            script.push_back(MoveAt(frame, at.x, at.y));
            frame += 2;
        }
        script.push_back(ReleaseAt(frame));
        RunGame(*game_, frame + 4, script);
    };
    // The row is pulled in ten equal steps on frames 3 to 12 and released on frame 14. With dx 80
    // a step is 8 units and the whole pull exceeds one 64-unit cell. Moved one cell right with its
    // R wrapped round, "BYGR" would become "RBYG" and complete R R R in column 0.
    auto stretch = [&](int col, int row, float dx) {
        const hgeVector at = Centre(col, row);
        std::vector<ScriptedInput> script = {MoveAt(1, at.x, at.y), PressAt(2)};
        for (int step = 1; step <= 10; ++step) script.push_back(MoveAt(2 + step, at.x + dx * step / 10, at.y));
        script.push_back(ReleaseAt(14));
        RunGame(*game_, 16, script);
    };
    // One kind of move to try on a won board. The rows serve both as the layout and as the
    // expected result, since nothing may change.
    struct Case {
        const char* what;
        int type;
        std::vector<std::string> rows;
        std::string bonus;
        std::function<void()> move;
    };
    const Case cases[] = {
        {"a classic swap that makes a run", PlayType::Classic, {"RGRB", "GRYG", "BYGY"}, "", [&] {
             ClickCell(1, 0);
             ClickCell(1, 1);
         }},
        {"a group click", PlayType::Group, {"RRGB", "RGBY", "YBYG"}, "", [&] { ClickCell(0, 0); }},
        {"a spend chain of three", PlayType::Spend, {"RRRB", "GGBY", "YBYG"}, "", [&] { drag({{0, 0}, {1, 0}, {2, 0}}); }},
        {"a stretched row that makes a run", PlayType::Stretch, {"RGBY", "BYGR", "RGYB"}, "", [&] { stretch(1, 1, 80); }},
        {"a click on a waiting bonus", PlayType::Classic, {"RGRB", "GBYG", "BYGY"}, "0 7 0 0\n0 0 0 0\n0 0 0 0", [&] {
             Board().wordsDesc.bonuses_desc_array = {{7, Match3BonusType::Points, "", "", "25"}};
             Board().cells.bonusAnims[1].active = true;
             ClickCell(1, 0);
         }},
        {"a turn of the board by key and by button", PlayType::Classic, {"RGRB", "GBYG", "BYGY"}, "", [&] {
             RunGame(*game_, 3, {KeyAt(1, HGEK_RIGHT)});
             game_->Rotate(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile keeps the type last played; each case plays its own.
        ForgetStoredType();
        Start(4, 3,
              {"game_accept:scores", "game_accept_param:" + std::to_string(kGoal), "game_type:" + std::to_string(c.type)},
              "", c.bonus);
        ASSERT_EQ(Board().gameType, c.type);
        Lay(c.rows);
        // Writing the goal straight into the score wins the board without a move, so the click
        // count is still 0 when the move under test is made.
        ScoreCounter.total = kGoal;
        RunGame(*game_, 2);
        ASSERT_TRUE(game_->IsFinished());
        const int gravity = Board().gravity;
        c.move();
        bool stayedWon = true;
        // Runs one frame at a time, because a board that dropped its won state and won again
        // within a longer run would look unchanged at the end.
        for (int frame = 0; frame < 60; ++frame) {
            RunGame(*game_, 1);
            stayedWon = stayedWon && game_->IsFinished();
        }
        EXPECT_TRUE(stayedWon) << "a won board is not won a second time";
        EXPECT_EQ(Rows(), c.rows) << "no piece moved";
        EXPECT_EQ(ScoreCounter.total, kGoal) << "nothing paid again";
        EXPECT_EQ(Clicks(), 0);
        EXPECT_EQ(Board().gravity, gravity);
        EXPECT_EQ(Board().targetAngle, 0.0f);
        EXPECT_EQ(Board().chosenPiece, nullptr);
    }
    // A new board is played again.
    ForgetStoredType();
    // StartBoard makes a new game object, so the win does not carry over. The layout and swap are
    // those of the first case, which were refused there and are resolved here.
    Start(4, 3, {"game_accept:scores", "game_accept_param:" + std::to_string(kGoal)});
    Lay({"RGRB", "GRYG", "BYGY"});
    ClickCell(1, 0);
    ClickCell(1, 1);
    Settle();
    EXPECT_EQ(Rows()[0], "...B");
    EXPECT_FALSE(game_->IsFinished());
}

}  // namespace
