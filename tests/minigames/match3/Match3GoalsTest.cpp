// The goals that win a match-3 game, the start's parameters and game types, and the game-type change.
#include <functional>
#include <string>
#include <vector>

#include "CCheckBox.h"
#include "CText.h"
#include "GameFactory.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GuiManager.h"
#include "Match3Services.h"
#include "Match3TestUtil.h"
#include "MemoryVfs.h"
#include "PlayerBlockIndex.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

// Checks when a match-3 game counts as won, which number the HUD shows for its goal, and how the
// game type is chosen, stored and changed. A test starts a 4 by 3 board, lays known rows of
// letters over the deal and sets counters by hand. It then either asks for the verdict directly
// through Finished() or lets RunGame step frames so that the game reaches it itself. Start has to
// come before Lay, which works on the board just started. The score lives in the global
// ScoreCounter, not in the board, so points are set there.
class Match3Goals : public Match3Test {
protected:
    void Start(const std::vector<std::string>& params, const std::string& words = "",
               const std::string& iterations = "", const std::string& bonus = "")
    {
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        boardSpec.words = words;
        boardSpec.iterations = iterations;
        boardSpec.bonus = bonus;
        // Besides the four colours the board knows "acorn" and "twin", the pieces that the
        // fallen_cells and pair_cells cases lay as A and T.
        boardSpec.randomObjects = {"red", "green", "blue", "yellow", "acorn", "twin"};
        // A copy, so the caller's list stays as it was when "no_spawn:1" is added.
        std::vector<std::string> all = params;
        all.push_back("no_spawn:1");
        // A failed ASSERT leaves only this helper, which must return void for it; the calling test
        // carries on.
        ASSERT_TRUE(StartBoard(boardSpec, all));
    }
    // Runs the goal test on the board as it stands.
    bool Finished()
    {
        // Cleared first, so the answer comes from this TestGoal call and not from a win left by an
        // earlier one.
        Board().finished = false;
        Board().TestGoal();
        return Board().finished;
    }
    // Twelve pieces with no three alike in a row or column: the columns read RGB, GBY, RYG and
    // BGY. Tests lay it where a standing run would hold back the win.
    std::vector<std::string> NoRun() const { return {"RGRB", "GBYG", "BYGY"}; }
};

TEST_F(Match3Goals, EachGoalKindFinishesOnItsCondition)
{
    using Step = std::function<void(Match3Board&)>;
    // One board serves both halves of a case: it is started once, must not be won after "before",
    // and must be won after "meet".
    struct Case {
        std::vector<std::string> params;
        std::string words, iterations, bonus;
        std::vector<std::string> beforeRows;  // the goal not met yet
        Step before;
        std::vector<std::string> meetRows;
        Step meet;
    };
    const Step nothing = [](Match3Board&) {};
    const std::vector<std::string> plain = {"RGRB", "GBYG", "BYGY"};
    // The two halves lie as close together as the goal allows: 299 points fail and 300 win, 5
    // accepted pieces fail and 6 win. The fallen_cells and pair_cells cases need no step, since
    // laying the plain rows takes the single A or T off the board. In the last case the red
    // counter is already full at 1 of 1, so only the unhit cell 0 keeps the board from being won.
    const Case cases[] = {
        {{"game_accept:scores", "game_accept_param:300"}, "", "", "", plain, [](Match3Board&) { ScoreCounter.total = 299; },
         plain, [](Match3Board&) { ScoreCounter.total = 300; }},
        {{"game_accept:clear_cells"}, "4 1 1 1\n1 1 1 1\n1 1 1 1", "1 0 0 0\n0 0 0 0\n0 0 0 0", "", plain, nothing, plain,
         [](Match3Board& b) { b.cells.Hit(0); }},
        {{"game_accept:find_objects", "finds:red#2*"}, "", "", "", plain,
         [](Match3Board& b) { b.findCounters["red"].count = 1; }, plain,
         [](Match3Board& b) { b.findCounters["red"].count = 2; }},
        {{"game_accept:accepted_cells_cnt", "game_accept_param:6"}, "", "", "", plain,
         [](Match3Board& b) { b.saveState.accepted_counters = 5; }, plain,
         [](Match3Board& b) { b.saveState.accepted_counters = 6; }},
        {{"game_accept:fallen_cells"}, "", "", "", {"AGRB", "GBYG", "BYGY"}, nothing, plain, nothing},
        {{"game_accept:pair_cells"}, "", "", "", {"TGRB", "GBYG", "BYGY"}, nothing, plain, nothing},
        {{"game_accept:find_bonus"}, "", "", "1 0 0 0\n0 0 0 0\n0 0 0 0", plain, nothing, plain,
         [](Match3Board& b) { b.cells.bonusCounters[0] = 2; }},
        {{"game_accept:solve_all_problems", "finds:red#1*"}, "4 1 1 1\n1 1 1 1\n1 1 1 1",
         "1 0 0 0\n0 0 0 0\n0 0 0 0", "", plain, [](Match3Board& b) { b.findCounters["red"].count = 1; }, plain,
         [](Match3Board& b) { b.cells.Hit(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params[0]);
        Start(c.params, c.words, c.iterations, c.bonus);
        Lay(c.beforeRows);
        c.before(Board());
        EXPECT_FALSE(Finished());
        // New rows but no new Start: what "before" set must survive, as the last case hits only
        // cell 0 here and relies on the red count of 1 set earlier.
        Lay(c.meetRows);
        c.meet(Board());
        EXPECT_TRUE(Finished());
    }
}

// The HUD's "To find:" count tells what the goal still waits for, in the goal's own measure; a board won shows 0,
// a goal that counts nothing shows no number (nothing left of the game before).
TEST_F(Match3Goals, TheHudCountsWhatIsLeftForTheGoal)
{
    using Step = std::function<void(Match3Board&)>;
    struct Case {
        const char* what;
        std::vector<std::string> params;
        std::string words, iterations, bonus;
        std::vector<std::string> rows;
        Step set;
        // Compared as text with what the HUD control shows, not as a number.
        const char* left;
    };
    const Step nothing = [](Match3Board&) {};
    const std::vector<std::string> plain = {"RGRB", "GBYG", "BYGY"};
    // Worked counts: 300 - 120 leaves 180 points. Cells needing 2 and 1 hits count as 2 cells, not
    // 3 hits. Red 1 of 3 and blue 0 of 2 leave 2 + 2 = 4, while red 5 of 3 leaves 0 rather than
    // -2, so blue's 2 stand. Two bonus cells with one opened leave 1. For solve_all_problems one
    // cell, one red and one T add up to 3.
    const Case cases[] = {
        {"the points still wanted", {"game_accept:scores", "game_accept_param:300"}, "", "", "", plain,
         [](Match3Board&) { ScoreCounter.total = 120; }, "180"},
        {"the cells still to clear", {"game_accept:clear_cells"}, "4 4 1 1\n1 1 1 1\n1 1 1 1",
         "2 1 0 0\n0 0 0 0\n0 0 0 0", "", plain, nothing, "2"},
        {"the pieces every counter still wants", {"game_accept:find_objects", "finds:red#3*|blue#2*"}, "", "", "",
         plain, [](Match3Board& b) { b.findCounters["red"].count = 1; }, "4"},
        {"a counter past its target takes nothing from another", {"game_accept:find_objects", "finds:red#3*|blue#2*"},
         "", "", "", plain, [](Match3Board& b) { b.findCounters["red"].count = 5; }, "2"},
        {"the pieces still to take", {"game_accept:accepted_cells_cnt", "game_accept_param:6"}, "", "", "", plain,
         [](Match3Board& b) { b.saveState.accepted_counters = 2; }, "4"},
        {"the fallen-down pieces still on the board", {"game_accept:fallen_cells"}, "", "", "",
         {"AGAB", "GBYG", "BYGY"}, nothing, "2"},
        {"the pair pieces still on the board", {"game_accept:pair_cells"}, "", "", "", {"TGTB", "GBYG", "BYGY"},
         nothing, "2"},
        {"the bonuses not yet opened", {"game_accept:find_bonus"}, "", "", "1 0 2 0\n0 0 0 0\n0 0 0 0", plain,
         [](Match3Board& b) { b.cells.bonusCounters[2] = 2; }, "1"},
        {"everything every goal waits for", {"game_accept:solve_all_problems", "finds:red#1*"},
         "4 1 1 1\n1 1 1 1\n1 1 1 1", "1 0 0 0\n0 0 0 0\n0 0 0 0", "", {"TGRB", "GBYG", "BYGY"}, nothing, "3"},
        {"a won board", {"game_accept:scores", "game_accept_param:300"}, "", "", "", plain,
         [](Match3Board&) { ScoreCounter.total = 300; }, "0"},
        {"a goal that counts nothing", {"game_accept:no_such_goal"}, "", "", "", plain, nothing, ""},
    };
    // The count shows from the start, before the first frame: the board's help page waits over it.
    auto* shown = dynamic_cast<CText*>(FindGuiControl(2, "right_menu")->GetChild("remaining_obj"));
    // The cast gives null if the control is not a CText, and the lines below use it without
    // another check.
    ASSERT_NE(shown, nullptr);
    // A number that no case expects, so a matching text later proves that the game wrote it.
    shown->SetText("77");
    ScoreCounter.total = 0;
    Start({"game_accept:scores", "game_accept_param:300"});
    // No frame has run since Start, so the start itself must have written 300 - 0.
    EXPECT_EQ(shown->GetText(), "300");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.params, c.words, c.iterations, c.bonus);
        auto* remaining = game_->remainingText;
        ASSERT_NE(remaining, nullptr);
        // Spoiled again after Start, which writes a count of its own; the text checked below must
        // come from the frames that follow.
        remaining->SetText("77");
        Lay(c.rows);
        // Zeroed before the case's own step, because the score cases leave 120 or 300 in the
        // global counter.
        ScoreCounter.total = 0;
        c.set(Board());
        RunGame(*game_, 2);
        EXPECT_EQ(remaining->GetText(), c.left);
    }
}

TEST_F(Match3Goals, NoGameIsWonWhileASwapRunsOrARunStands)
{
    // With 0 points wanted the goal is met from the outset, so whatever Finished() refuses below
    // is refused for the swap or the run alone.
    Start({"game_accept:scores", "game_accept_param:0"});
    Lay(NoRun());
    EXPECT_TRUE(Finished()) << "a score of 0 is reached at once";
    // Only the state is set and no pieces are exchanged: the state by itself must hold the win
    // back.
    Board().swapState = SwapState::Swapping;
    EXPECT_FALSE(Finished());
    Board().swapState = SwapState::Idle;
    Lay({"RRRB", "GBYG", "BYGY"});
    EXPECT_FALSE(Finished()) << "the classic type first resolves the run";
    Start({"game_accept:no_such_goal"});
    Lay(NoRun());
    // An unknown goal name gives kind -1, and such a board is not won by the goal test.
    EXPECT_EQ(Board().goalKind, -1);
    EXPECT_FALSE(Finished());
    // The exact key decides: the goal's name is not read from its parameter written before it.
    Start({"game_accept_param:0", "game_accept:scores"});
    EXPECT_EQ(Board().goalKind, Goal::Scores);
}

TEST_F(Match3Goals, ABoardRefusedAtLoadIsNeverWon)
{
    Match3BoardSpec boardSpec;
    boardSpec.width = 4;
    boardSpec.height = 3;
    boardSpec.words = "1 1 1 1\n1 1 1 1";  // two rows of three
    // The goal of 0 points would be met at once on a good board, so it is the refusal that keeps
    // this one from being won.
    EXPECT_FALSE(StartBoard(boardSpec, {"game_accept:scores", "game_accept_param:0"}));
    // The log has to name the board's path, so that the refused board can be found.
    EXPECT_TRUE(LogHas(kBoardPath));
    RunGame(*game_, 5);
    EXPECT_FALSE(game_->IsFinished());
    EXPECT_TRUE(Board().pieces.empty());
}

TEST_F(Match3Goals, TheStoredGameTypeAndTheSkippedTypes)
{
    const std::string buttons = Ctrl("<type>CheckBox</type><name>classic_btn</name>") +
                                Ctrl("<type>CheckBox</type><name>group_btn</name>") +
                                Ctrl("<type>CheckBox</type><name>spend_btn</name>") +
                                Ctrl("<type>CheckBox</type><name>stretch_btn</name>") +
                                Ctrl("<type>CheckBox</type><name>gun_btn</name>");
    LoadHud(buttons);
    // A reference into the profile, so it shows what later starts store and lets the test change
    // the stored type itself.
    LocationRecord& record = profile_.progress.GetLocationRecord(CurrentPlayerIndex);
    Start({"game_type:1"});
    EXPECT_EQ(Board().gameType, PlayType::Group);
    EXPECT_EQ(record.match3_choice, PlayType::Group) << "the first start stores the type";
    // The parameter asks for type 0 while the record holds Group from the start before.
    Start({"game_type:0"});
    EXPECT_EQ(Board().gameType, PlayType::Group) << "the stored type wins over the parameter";
    EXPECT_TRUE(dynamic_cast<CCheckBox*>(FindGuiControl(2, "group_btn"))->IsChecked());

    // The stored type, Group, is now among the skipped ones, so the start has to pick again.
    // Stretch is skipped too and the gun is not picked while a button is enabled, which leaves
    // Classic or Spend; the test accepts either and checks that the pick is stored.
    Start({"skip_types:group,stretch"});
    EXPECT_FALSE(FindGuiControl(2, "group_btn")->IsEnabled());
    EXPECT_FALSE(FindGuiControl(2, "stretch_btn")->IsEnabled());
    EXPECT_TRUE(FindGuiControl(2, "spend_btn")->IsEnabled());
    EXPECT_TRUE(Board().gameType == PlayType::Classic || Board().gameType == PlayType::Spend);
    EXPECT_EQ(record.match3_choice, Board().gameType);

    // Put straight into the record, to show that even a stored gun gives way at the start.
    record.match3_choice = PlayType::Gun;
    Start({});
    EXPECT_NE(Board().gameType, PlayType::Gun) << "the gun is never chosen at the start while a button is enabled";
}

TEST_F(Match3Goals, AWonBoardShowsItsTypeButtonsDisabledAndTheNextGameShowsThemAgain)
{
    // A won board takes no type change; a button that refuses the click must not look as if it took it.
    const char* names[] = {"classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn"};
    std::string buttons;
    for (const char* name : names) buttons += Ctrl(std::string("<type>CheckBox</type><name>") + name + "</name>");
    LoadHud(buttons);
    // -1 means no stored type. Without it a type stored earlier would win over "game_type:0", and
    // the check on classic_btn would depend on it.
    profile_.progress.GetLocationRecord(CurrentPlayerIndex).match3_choice = -1;
    Start({"game_accept:scores", "game_accept_param:500", "game_type:0", "skip_types:group"});
    Lay(NoRun());
    // Looks the controls up again at each call and lists them in the order of names[], the order
    // "offered" uses as well.
    auto enabled = [&] {
        std::vector<bool> on;
        for (const char* name : names) on.push_back(FindGuiControl(2, name)->IsEnabled());
        return on;
    };
    auto classic = [] { return dynamic_cast<CCheckBox*>(FindGuiControl(2, "classic_btn")); };
    // Only the second entry, group_btn, is off, because "skip_types" names it.
    const std::vector<bool> offered = {true, false, true, true, true};
    RunGame(*game_, 2);
    ASSERT_FALSE(game_->IsFinished());
    EXPECT_EQ(enabled(), offered);
    EXPECT_TRUE(classic()->IsChecked());

    // Reaches the goal without a move; the win is then found by the frames that run next.
    ScoreCounter.total = 500;
    RunGame(*game_, 2);
    ASSERT_TRUE(game_->IsFinished());
    EXPECT_EQ(enabled(), std::vector<bool>(5, false)) << "every type button shows that it takes no click";
    RunGame(*game_, 30);
    EXPECT_EQ(enabled(), std::vector<bool>(5, false)) << "and stays so while the won board waits for its end";

    // The next game on the same controls: the buttons "skip_types" leaves show enabled, the type played checked.
    profile_.progress.GetLocationRecord(CurrentPlayerIndex).match3_choice = -1;
    // Same parameters as before, so a difference in the buttons could only be left over from the
    // won game.
    Start({"game_accept:scores", "game_accept_param:500", "game_type:0", "skip_types:group"});
    Lay(NoRun());
    RunGame(*game_, 2);
    EXPECT_FALSE(game_->IsFinished());
    EXPECT_EQ(enabled(), offered);
    EXPECT_TRUE(classic()->IsChecked());
}

TEST_F(Match3Goals, AGameTypeChangeStartsAFreshRandomBoard)
{
    Start({});
    Lay(NoRun());
    // From here to the change, values are set that a fresh board does not have, so the checks
    // below can tell a real reset from state that was never touched.
    ScoreCounter.total = 400;
    Board().saveState.current_clicks = 3;
    Board().cells.counters[2] = 1;
    Board().saveState.objects_matrix = std::vector<int>(12, 0);
    Board().ChangeGameType(nullptr);
    EXPECT_EQ(ScoreCounter.total, 0);
    EXPECT_EQ(Board().saveState.current_clicks, 0);
    EXPECT_EQ(Board().cells.counters[2], 0);
    // One entry for each of the 4 x 3 cells. The matrix held zeros before, so -1 shows that it was
    // rewritten.
    EXPECT_EQ(Board().saveState.objects_matrix, std::vector<int>(12, -1));
    EXPECT_EQ(Board().phase, Phase::OldLeave);
    // Old and new pieces exist side by side during the change, 12 of each.
    EXPECT_EQ(Board().leavingPieces.size(), 12u);
    EXPECT_EQ(Board().pieces.size(), 12u);
    // The old pieces leave, the new ones fade in where they were and settle: play again.
    RunGame(*game_, 600);
    EXPECT_EQ(Board().phase, Phase::Play);
    EXPECT_TRUE(Board().leavingPieces.empty());
}

TEST_F(Match3Goals, TheFactoryMakesTheGameOfKindFourteen)
{
    InstallMatch3Makers();
    // The pointer that CreateGame returns is owned here and deleted at the end of the test.
    std::unique_ptr<CBaseGame> made(CreateGame(GameKind::Match3));
    ASSERT_NE(dynamic_cast<CMatch3*>(made.get()), nullptr);
    EXPECT_EQ(made->gameKind, GameKind::Match3);
    // Takes the maker out again, since the registration would otherwise outlive this test.
    InstallGameMaker(GameKind::Match3, nullptr);
}

TEST(Match3FlowServices, TheBoardReadsTheFlowsLevelEndCountdownAndCircleLights)
{
    InstallMatch3Makers();
    LevelEndingFlag = true;
    EXPECT_TRUE(IsLevelEndPending()) << "the flow keeps updating the won game until its end dialog";
    LevelEndingFlag = false;
    EXPECT_FALSE(IsLevelEndPending());
    // The reader and the maker are global hooks, so both are removed before the test goes on.
    SetLevelEndReader(nullptr);
    InstallGameMaker(GameKind::Match3, nullptr);

    hgeVector at(-1, -1);
    EXPECT_FALSE(FindCircleLight(0, &at)) << "no flow runs";
    MemoryVfs vfs;
    vfs.Add("Circles.xml",
            "<Circles_desc><Circle_Light1>none</Circle_Light1><Circle_Light2>none</Circle_Light2>"
            "<Circle_Open>none</Circle_Open><min_random_limit_wait>2</min_random_limit_wait>"
            "<max_random_limit_wait>5</max_random_limit_wait><min_random_limit_play>1</min_random_limit_play>"
            "<max_random_limit_play>2</max_random_limit_play><counters_delta><x>5</x><y>6</y></counters_delta>"
            "<Circles1_pos size=\"0\"/><Circles2_pos size=\"0\"/><Open_Pos size=\"2\"><hge_vector><x>100</x><y>700</y></hge_vector>"
            "<hge_vector><x>140</x><y>700</y></hge_vector></Open_Pos></Circles_desc>");
    GameFlow flow;
    GameFlow::SetActive(&flow);
    ASSERT_TRUE(flow.Circles().Load("Circles.xml"));
    ASSERT_TRUE(FindCircleLight(1, &at));
    // Index 1 is the second open position: (140, 700) plus the delta (5, 6) gives (145, 706).
    EXPECT_EQ(at, hgeVector(145, 706)) << "the counter place of the open light";
    // There are two open positions, so index 2 is the first one past the end.
    EXPECT_FALSE(FindCircleLight(2, &at));
    // The flow is a local object, so the active pointer must be cleared before it goes out of
    // scope.
    GameFlow::SetActive(nullptr);
}

}  // namespace
