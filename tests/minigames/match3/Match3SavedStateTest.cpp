// The match-3 saved state: written member by member from the board, read back into a new game whose board,
// cells, bonuses and counters equal the saved ones, also when the save was made in the middle of a cascade;
// and the restores that must fail, after which the game starts afresh.
#include "Match3TestUtil.h"
#include "GuiManager.h"
#include "MiniGameStateFormat.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

class Match3Saved : public Match3Test {
protected:
    Match3BoardSpec Spec()
    {
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        boardSpec.words = "1 1 4 1\n1 1 1 1\n1 1 1 1";
        boardSpec.iterations = "0 0 3 0\n0 0 0 0\n0 0 0 0";
        boardSpec.bonus = "0 0 0 2\n0 0 0 0\n0 0 0 0";
        boardSpec.lists = "<bonuses_desc_array size=\"1\"><promt><index>2</index><type>0</type><animation>m3_gone</animation>"
                     "<param1>10</param1></promt></bonuses_desc_array>";
        return boardSpec;
    }
    GameResult Saved()
    {
        GameResult result;
        EXPECT_TRUE(game_->Serialize(&result.game_state));
        return result;
    }
};

TEST_F(Match3Saved, ARestoredBoardEqualsTheSavedOneMemberByMember)
{
    ASSERT_TRUE(StartBoard(Spec(), {"click_limit:9", "finds:red#4*"}));
    Lay({"RGRB", "GBYG", "BYGY"});
    Board().cells.counters[2] = 1;
    Board().cells.bonusCounters[3] = 1;
    Board().saveState.current_clicks = 5;
    Board().saveState.accepted_counters = 7;
    Board().findCounters["red"].count = 2;
    GameResult saved = Saved();
    const TMatch3Serialize written = Board().saveState;
    EXPECT_NE(saved.game_state.find("<open_hints size=\"0\""), std::string::npos) << saved.game_state;
    const std::vector<std::string> rows = Rows();

    ASSERT_TRUE(StartBoard(Spec(), {"click_limit:9", "finds:red#4*"}, &saved));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Board().cells.counters, written.iteration_matrix);
    EXPECT_EQ(Board().cells.bonusCounters, written.bonus_iteration_matrix);
    EXPECT_EQ(Board().saveState.current_clicks, 5);
    EXPECT_EQ(Board().saveState.accepted_counters, 7);
    EXPECT_EQ(Board().findCounters["red"], (Match3FindCounter{2, 4}));
    GameResult again = Saved();
    EXPECT_EQ(Board().saveState, written) << "saved again, the state reads the same";
    RunGame(*game_, 2);
    EXPECT_EQ(FindGuiControl(2, "clicks_text"), nullptr);

    // A game-type change after the restore deals a random board again.
    Board().ChangeGameType(nullptr);
    EXPECT_EQ(Board().saveState.objects_matrix, std::vector<int>(12, -1));
}

TEST_F(Match3Saved, ASaveInTheMiddleOfACascadeRestoresItsBoard)
{
    ASSERT_TRUE(StartBoard(Spec(), {"no_spawn:1"}));
    Lay({"RGRB", "GBYG", "YYYB"});
    ASSERT_TRUE(Board().FindMatches());
    Board().ResolveMatches();
    RunGame(*game_, 2);
    ASSERT_NE(Board().swapState, SwapState::Idle) << "the board is falling";
    GameResult saved = Saved();
    std::vector<int> objects = Board().saveState.objects_matrix;
    const std::vector<int> counters = Board().cells.counters;
    ASSERT_TRUE(StartBoard(Spec(), {"no_spawn:1"}, &saved));
    std::vector<int> restored;
    Board().BuildObjectsMatrix(&restored);
    EXPECT_EQ(restored, objects) << "the emptied cells stay empty";
    EXPECT_EQ(Board().cells.counters, counters);
    EXPECT_EQ(Board().saveState.accepted_counters, 3);
    // It falls on where it was saved.
    Settle();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"...B", "RGRG", "GBYB"}));
}

TEST_F(Match3Saved, AGunBoardBackInASwapTypeIsDealtAfreshAndWinsNothingByItself)
{
    // The gun's waves lay pieces without looking for lines. The start never plays the gun while a swap type is
    // enabled, so such a board, restored as it stood, would clear its own runs and could reach the goal alone.
    LoadHud(Ctrl("<type>CheckBox</type><name>classic_btn</name>") + Ctrl("<type>CheckBox</type><name>gun_btn</name>"));
    const std::vector<std::string> params = {"game_type:0", "no_spawn:1", "game_accept:accepted_cells_cnt",
                                             "game_accept_param:3"};
    ASSERT_TRUE(StartBoard(Spec(), params));
    Lay({"RRRB", "GBYG", "BYGY"});
    Board().cells.counters[2] = 1;
    LocationRecord& record = profile_.progress.GetLocationRecord(CurrentPlayerIndex);
    record.match3_choice = PlayType::Gun;  // as the gun's button stores it
    GameResult saved = Saved();
    ASSERT_EQ(saved.game_state.find("objects_matrix size=\"12\""), saved.game_state.find("objects_matrix"));

    ASSERT_TRUE(StartBoard(Spec(), params, &saved));
    EXPECT_EQ(Board().gameType, PlayType::Classic);
    EXPECT_EQ(record.match3_choice, PlayType::Classic);
    EXPECT_EQ(Board().cells.counters[2], 1) << "the cells' layers are the player's and stay";
    EXPECT_EQ(Board().pieces.size(), 12u) << "every cell dealt";
    EXPECT_FALSE(Board().FindMatches()) << "dealt afresh without lines";
    Board().matches.clear();
    const int total = ScoreCounter.total;
    RunGame(*game_, 120);
    EXPECT_EQ(ScoreCounter.total, total);
    EXPECT_EQ(Board().saveState.accepted_counters, 0);
    EXPECT_FALSE(game_->IsFinished());

    // Restored in the type it was saved in, the board keeps its pieces.
    Lay({"RGRB", "GBYG", "BYGY"});
    const std::vector<std::string> rows = Rows();
    GameResult again = Saved();
    ASSERT_TRUE(StartBoard(Spec(), params, &again));
    EXPECT_EQ(Rows(), rows);
}

TEST_F(Match3Saved, RestoresThatFailStartAFreshGame)
{
    ASSERT_TRUE(StartBoard(Spec(), {}));
    Board().saveState.current_clicks = 4;
    GameResult saved = Saved();
    // A state whose bonus list does not fit the board.
    TMatch3Serialize state = Board().saveState;
    state.bonus_iteration_matrix.push_back(0);
    GameResult misfit;
    ASSERT_TRUE(WriteMiniGameState(state, &misfit.game_state));
    struct Case {
        const char* what;
        GameResult result;
    };
    GameResult foreign;
    foreign.game_state = "<Puzzle/>";
    GameResult broken;
    broken.game_state = saved.game_state.substr(0, saved.game_state.size() / 2);
    for (const Case& c : {Case{"a bonus list of another length", misfit}, Case{"another document", foreign},
                          Case{"a text cut short", broken}}) {
        SCOPED_TRACE(c.what);
        GameResult result = c.result;
        EXPECT_FALSE(StartBoard(Spec(), {}, &result) && Board().restoredCells);
        EXPECT_FALSE(Board().restoredCells);
        EXPECT_FALSE(Board().restoring);
        EXPECT_EQ(Board().saveState.current_clicks, 0) << "nothing of the failed restore stays";
        EXPECT_EQ(Board().cells.counters, std::vector<int>(12, 0));
    }
    // Without a profile nothing is read.
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    EXPECT_FALSE(Board().Deserialize(saved.game_state.c_str()));
    ProfileManager::SetCurrentProfileForTesting(&profile_);
}

}  // namespace
