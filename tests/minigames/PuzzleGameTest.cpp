// The swap puzzle: a misplaced piece is selected by a click and swapped by a click on another; swaps that bring
// pieces home score with a combo, the swap that completes the picture pays the time bonus, and a dealt puzzle is
// solved by clicks alone, also after a restore.
#include <set>
#include <string>
#include <vector>

#include "AchievementList.h"
#include "CBaseListBox.h"
#include "CPuzzleGame.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"

namespace {

// Plays CPuzzleGame on a field of four columns and three rows, by clicks at the cells' centres,
// and checks selection, pictures, score, HUD texts and saves. The scoring strings go to the game
// as start parameters, and the expected totals are worked out from them. Tests that need known
// positions build a map from cell to piece and start the game from it as if it had been saved; the
// others take the game's own deal and let Solve finish it. The score counter is shared by all
// games, so its totals are read right after the clicks they belong to.
const std::vector<std::string> kScoring = {
    "effect_coeff:10",     "click_score:10",    "double_swap_bonus:25", "time_per_click:3", "best_time:30",
    "best_bonus:100",      "second_best_time:60", "second_best_bonus:50", "no_bonus:10",
};

// A cell is a pair of column and row, and a piece's number is the index of its home cell counted
// row by row: piece 5 belongs in cell {1, 1}.
class SwapPuzzle : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        AddPuzzlePictures(400, 300, 100);
        SwitchToTestLocation();
        vfs_.Add(kPath, PuzzleXml(400, 300, 12, 100, 50));
    }
    static constexpr const char* kPath = "Data/Test/puzzle.xml";

    hgeVector Centre(CPuzzleGame& game, CellKey cell) { return CellCentre(cell, game.desc.field_data); }
    void Click(CPuzzleGame& game, CellKey cell)
    {
        // The position comes from the game's own field data, so the clicks follow the field
        // wherever it lies.
        const hgeVector at = Centre(game, cell);
        ClickGame(game, at.x, at.y);
    }
    // Each misplaced piece is selected and swapped with the piece that belongs in its cell.
    int Solve(CPuzzleGame& game)
    {
        int swaps = 0;
        // Every round brings at least one piece home, so 12 pieces need 11 swaps at most; the
        // guard only ends the loop if clicks have stopped working.
        for (int guard = 0; guard < 100 && !game.IsSolved(); ++guard) {
            for (const auto& [cell, content] : game.cells) {
                if (game.IsHome(cell, content.pieceId)) continue;
                CellKey holder = kNoCell;
                // The index of a cell is also the number of the piece that belongs there, so this
                // finds where that piece lies now. It is away from home too, so the game accepts
                // the click on it.
                game.CellOfPiece(CellIndexOf(cell, game.desc.field_data), &holder);
                Click(game, cell);
                Click(game, holder);
                ++swaps;
                // The swap has changed the cells being walked over, so the search starts again
                // from the first one.
                break;
            }
        }
        return swaps;
    }
    // A layout of the field of 12: the first cells as given, the rest in one cycle of nine away from home.
    static std::map<CellKey, int> Layout(const std::vector<int>& first)
    {
        std::map<CellKey, int> layout;
        for (int i = 0; i < 12; ++i) {
            // Needs exactly pieces 0 to 2 in the list. The other cells are shifted by one: cell 3
            // gets piece 4, cell 10 gets piece 11, and cell 11 gets 3 + 9 % 9 = 3, so none of them
            // is home.
            int piece = i < static_cast<int>(first.size()) ? first[static_cast<size_t>(i)] : 3 + (i - 2) % 9;
            layout[{i % 4, i / 4}] = piece;
        }
        return layout;
    }
};

TEST_F(SwapPuzzle, ClicksSelectDeselectAndSwapMisplacedPieces)
{
    CPuzzleGame game;
    GameResult saved = FieldState(Layout({1, 0, 2}));  // cells 0 and 1 traded, cell 2 home
    ASSERT_TRUE(StartGame(game, kPath, kScoring, &saved));

    Click(game, {0, 0});
    // The selection holds the piece's number and not its cell: cell 0 contains piece 1.
    EXPECT_EQ(game.selectedPiece, 1);
    Click(game, {0, 0});
    EXPECT_EQ(game.selectedPiece, -1) << "a second click deselects";
    Click(game, {2, 0});
    EXPECT_EQ(game.selectedPiece, -1) << "a home piece takes no click";
    EXPECT_EQ(game.hoverPiece, -1) << "nor the mouse";

    Click(game, {0, 0});
    // The selection from the click before is still open; a home piece can neither replace it nor
    // be swapped.
    Click(game, {2, 0});
    EXPECT_EQ(game.selectedPiece, 1) << "a click on a home piece keeps the selection";
    Click(game, {1, 0});
    EXPECT_EQ(game.selectedPiece, -1);
    // Both pieces land home, as each lay in the other's cell.
    EXPECT_EQ(game.cells[CellKey(0, 0)].pieceId, 0);
    EXPECT_EQ(game.cells[CellKey(1, 0)].pieceId, 1);
    // A click off the field does nothing.
    ClickGame(game, 20, 20);
    EXPECT_EQ(game.selectedPiece, -1);
    EXPECT_FALSE(game.IsFinished());
}

TEST_F(SwapPuzzle, PiecesShowTheirLayerPictures)
{
    CPuzzleGame game;
    GameResult saved = FieldState(Layout({1, 0, 2}));
    ASSERT_TRUE(StartGame(game, kPath, kScoring, &saved));
    Click(game, {0, 0});  // piece 1 selected, the mouse left on it
    // Takes the mouse off the field, so that the picture seen next is due to the selection alone.
    RunGame(game, 1, {MoveAt(1, 900, 700)});
    struct Case {
        const char* what;
        CellKey cell;
        uint32_t colour;
    };
    // A piece carries the part of the picture that belongs to its home and not to the cell it lies
    // in: piece 1 in cell {0, 0} shows the colours of {1, 0}.
    const Case cases[] = {
        {"selected: the mouse-over picture of its home", {0, 0}, CellColour(kOverRed, 1, 0)},
        {"away: the away picture of its home", {1, 0}, CellColour(kAwayRed, 0, 0)},
        {"home: the home picture", {2, 0}, CellColour(kHomeRed, 2, 0)},
    };
    for (const Case& c : cases) {
        const hgeVector at = Centre(game, c.cell);
        EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(at.x), static_cast<int>(at.y)), c.colour)) << c.what;
    }
    // The piece under the mouse shows its mouse-over picture too.
    const hgeVector over = Centre(game, {1, 0});
    // Cell {1, 0} holds piece 0, hence the hovered number 0 and the colours of cell {0, 0} below.
    RunGame(game, 2, {MoveAt(1, over.x, over.y)});
    EXPECT_EQ(game.hoverPiece, 0);
    EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(over.x), static_cast<int>(over.y)), CellColour(kOverRed, 0, 0)));
}

TEST_F(SwapPuzzle, ScoringSwapsRaiseTheComboWhileItsTimeLasts)
{
    CPuzzleGame game;
    // Pieces 1, 2, 0 in the first three cells: one swap brings 0 home, the next brings 1 and 2.
    GameResult saved = FieldState(Layout({1, 2, 0}));
    ASSERT_TRUE(StartGame(game, kPath, kScoring, &saved));
    // Trades pieces 0 and 1, leaving 0, 2, 1 in the first three cells. Only piece 0 is home, paid
    // at combo 1, after which the combo rises to 2.
    Click(game, {2, 0});
    Click(game, {0, 0});
    EXPECT_EQ(ScoreCounter.total, 10) << "one piece home: 1 x 10";
    EXPECT_EQ(game.combo, 2);
    // Pieces 2 and 1 trade and both land home. The combo goes from 2 to 3 before the pay, so 25 +
    // 3 x 10 = 55 is added to the 10, and then on to 4.
    Click(game, {1, 0});
    Click(game, {2, 0});
    EXPECT_EQ(ScoreCounter.total, 10 + 25 + 3 * 10) << "both home: the combo first rises to 3";
    EXPECT_EQ(game.combo, 4);

    // A swap that brings neither home changes nothing of the combo.
    const float timer = game.comboTimer;
    Click(game, {3, 0});
    Click(game, {1, 1});  // pieces 4 and 6 trade; neither lands home
    EXPECT_EQ(ScoreCounter.total, 65);
    EXPECT_EQ(game.combo, 4);
    EXPECT_LT(game.comboTimer, timer) << "the timer only runs down";

    // At 60 frames a second this is about 3.17 seconds, just beyond time_per_click; the combo then
    // falls straight back to 1 and not by one step.
    RunGame(game, 190);  // past the three seconds
    EXPECT_EQ(game.combo, 1);
}

TEST_F(SwapPuzzle, CompletingSwapPaysTheTimeBonusStrictlyBelowEachThreshold)
{
    struct Case {
        float elapsed;  // when the last swap is clicked
        int bonus;
    };
    // The two clicks take 10 frames; whole seconds decide.
    const Case cases[] = {{0.0f, 100}, {29.5f, 100}, {30.0f, 50}, {59.5f, 50}, {60.0f, 10}, {500.0f, 10}, {600.0f, 0}};
    for (const Case& c : cases) {
        CPuzzleGame game;
        std::map<CellKey, int> layout;
        for (int i = 0; i < 12; ++i) layout[{i % 4, i / 4}] = i;
        // The picture is complete but for two traded pieces, so a single swap wins the game.
        std::swap(layout[{0, 0}], layout[{1, 0}]);
        GameResult saved = FieldState(layout);
        ASSERT_TRUE(StartGame(game, kPath, kScoring, &saved));
        // Set after the start and before the clicks, so the whole wait does not have to be played.
        game.elapsed = c.elapsed;
        Click(game, {0, 0});
        Click(game, {1, 0});
        ASSERT_TRUE(game.IsComplete());
        // Both pieces come home at once, so the combo rises from 1 to 2 first: 25 + 2 x 10 = 45.
        // Once the time budget is used up, the swap pays nothing either.
        const int swapPoints = c.elapsed >= kTimeBudget ? 0 : 25 + 2 * 10;
        EXPECT_EQ(ScoreCounter.total, swapPoints + c.bonus) << c.elapsed << " s";
        EXPECT_TRUE(game.IsFinished());
    }
}

TEST_F(SwapPuzzle, DealtPuzzleIsSolvedByClicksWithTheHudFollowing)
{
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, kPath, kScoring));
    auto* remaining = static_cast<CText*>(game.remainingText);
    ASSERT_NE(remaining, nullptr);
    ASSERT_NE(game.findListBox, nullptr);
    // The HUD texts are read only after a frame has run, which gives the game the chance to write
    // them.
    RunGame(game, 1);
    EXPECT_EQ(remaining->GetText(), "12");
    EXPECT_FALSE(game.findListBox->IsVisible()) << "the list of objects is hidden";
    EXPECT_EQ(game.GetProgressText(), "(0/12)");

    const int swaps = Solve(game);
    // Each swap places at least one piece and the last one places two, so 12 pieces take at most
    // 11.
    EXPECT_LE(swaps, 11);
    RunGame(game, 1);
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(remaining->GetText(), "0");
    EXPECT_EQ(game.GetProgressText(), "(12/12)");
    EXPECT_GT(ScoreCounter.total, 100) << "the swaps and the best bonus";
    const int total = ScoreCounter.total;
    // The game goes on running after its win; a bonus paid in each frame would show here.
    RunGame(game, 5);
    EXPECT_EQ(ScoreCounter.total, total) << "the bonus is paid once";
}

TEST_F(SwapPuzzle, CompletePictureAwardsItsEndAchievementOnce)
{
    vfs_.Add("Data/Test/achievements.xml", "<Achievements><Resources>Data/Test/gui.res</Resources><achievement><name>"
                                           "done</name><score>7</score></achievement></Achievements>");
    ASSERT_TRUE(AchievementList::Instance().LoadAchievements("Data/Test/achievements.xml"));
    // Names two awards, but the achievement file defines only the first. There is no click score
    // or time bonus among the parameters, so the total must be the achievement's 7 points alone.
    std::vector<std::string> params = {"effect_coeff:10", "achievements:end#1%done|speed$1000#1000%quick"};
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, kPath, params));
    EXPECT_TRUE(game.awardedHere.empty());
    Solve(game);
    RunGame(game, 5);
    EXPECT_EQ(game.awardedHere, (std::set<std::string>{"done"})) << "the end's, and no unknown speed award";
    EXPECT_EQ(ScoreCounter.total, 7) << "awarded once, though every frame after the win checks again";
    // The list outlives the test and is emptied for those that follow.
    AchievementList::Instance().Release();
}

TEST_F(SwapPuzzle, GameSavedMidwayIsRestoredAndSolvedToTheSameEnd)
{
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, kPath, kScoring));
    // Three swaps, then the save the flow makes when the player leaves.
    for (int i = 0; i < 3; ++i) {
        // A fresh deal has no piece home and a swap places at most two, so a misplaced piece is
        // always found within these three rounds.
        const auto misplaced = std::find_if(game.cells.begin(), game.cells.end(),
                                            [&](const auto& e) { return !game.IsHome(e.first, e.second.pieceId); });
        CellKey holder = kNoCell;
        game.CellOfPiece(CellIndexOf(misplaced->first, game.desc.field_data), &holder);
        // Copied before the clicks, so the second step does not depend on the iterator while the
        // game changes its cells.
        const CellKey cell = misplaced->first;
        Click(game, cell);
        Click(game, holder);
    }
    RunGame(game, 10);  // the last flights land
    GameResult saved;
    game.SaveState(&saved);
    // The test enters the points into the result itself; the start from it has to put them back
    // into the counter.
    saved.score = ScoreCounter.total;

    CPuzzleGame restored;
    ASSERT_TRUE(StartGame(restored, kPath, kScoring, &saved));
    // Compared first because the lookup in the next line would silently add a cell that is
    // missing.
    ASSERT_EQ(restored.cells.size(), game.cells.size());
    for (const auto& [cell, content] : game.cells) EXPECT_EQ(restored.cells[cell].pieceId, content.pieceId);
    EXPECT_EQ(ScoreCounter.total, saved.score) << "the saved points come back";
    EXPECT_EQ(restored.HomeCount(), game.HomeCount());
    Solve(restored);
    RunGame(restored, 1);
    EXPECT_TRUE(restored.IsFinished());
}

TEST_F(SwapPuzzle, AGameSavedWonIsDealtAfreshNotWonAgain)
{
    CPuzzleGame game;
    ASSERT_TRUE(StartGame(game, kPath, kScoring));
    Solve(game);
    RunGame(game, 10);
    ASSERT_TRUE(game.IsFinished());
    GameResult saved;
    game.SaveState(&saved);
    saved.score = ScoreCounter.total;
    // Without points in the save, the check for a zero total below would prove nothing.
    ASSERT_GT(saved.score, 0);

    CPuzzleGame again;
    ASSERT_TRUE(StartGame(again, kPath, kScoring, &saved));
    // Frames run without any click, as a finished field taken over from the save would win by
    // itself.
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "no win on the first frames";
    EXPECT_EQ(again.HomeCount(), 0) << "a fresh deal";
    EXPECT_EQ(ScoreCounter.total, 0) << "the won game's points are not paid again";
    // Shows that the new deal is a playable game and carries nothing over from the finished one.
    Solve(again);
    RunGame(again, 10);
    EXPECT_TRUE(again.IsFinished()) << "the new deal can be won";
}

}  // namespace
