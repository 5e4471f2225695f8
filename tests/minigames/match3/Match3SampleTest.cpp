// The sample game's match-3 board in the workshop, served by the real file-system module from sample-data/: the
// game record of the location's description, its gems, cells and frame drawn, played by the small solver from
// the seeded board to its win, with references of the intro, a cascade and the end.
#include <string>
#include <vector>

#include "CMatch3.h"
#include "CMatch3WorldObject.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameFlowGlobals.h"
#include "GuiTestUtil.h"
#include "HiddenObjectWorld.h"
#include "LocationFormat.h"
#include "Match3Solver.h"
#include "MiniGameTestUtil.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "ScoreCounter.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"

namespace {

// Builds the world, profile and score hooks that the game reaches through globals, and takes them
// down again after the test. Start then makes the game from the location's own record, while Rows
// and AtRest let the test read the board between moves.
class Match3SampleGame : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // A fixed seed makes the random deal the same in each run; without it neither the solver's
        // moves nor the reference pictures could be repeated.
        g_Hge->Random_Seed(1);
        ViewTransform::Reset();
        HiddenObjectWorld::Instance().ResetForTesting();
        InstallHiddenObjectWorldDrawing();
        ProfileManager::SetCurrentProfileForTesting(&profile_);
        // The score is a global, so it starts from zero here and the total checked at the end
        // belongs to this game alone.
        ScoreCounter = TScoreCounter();
        InstallScoreAccumulator();
        InstallMatch3Makers();
        ASSERT_TRUE(LoadLocationDescription("workshop", &location_));
        HiddenObjectWorld::Instance().SwitchLocation("Data/Maps/workshop/Objects.xml", "Data/Maps/workshop/Objects.res");
    }
    void TearDown() override
    {
        ForgetGameFrames();
        // CurrentGame is a plain pointer to the game that game_ owns, so it is cleared before the
        // game is deleted.
        CurrentGame = nullptr;
        game_.reset();
        InstallGameMaker(GameKind::Match3, nullptr);
        HiddenObjectWorld::Instance().ResetForTesting();
        ResetWorldDrawHooks();
        InstallAddScore(nullptr);
        // The manager was given the address of profile_, a member that goes with the fixture, so
        // it must let go of it here.
        ProfileManager::SetCurrentProfileForTesting(nullptr);
        SampleGuiTest::TearDown();
    }
    // The game as the flow starts it from the location's record.
    CMatch3* Start()
    {
        const TGame& record = location_.Location.at(0).Games.at(0);
        game_.reset(CreateGame(record.game_type));
        // game_ keeps the ownership and callers only borrow the pointer. A maker that returns
        // nothing or another type of game gives null, which the test asserts against.
        auto* game = dynamic_cast<CMatch3*>(game_.get());
        if (!game) return nullptr;
        game->params = record.game_params;
        game->timeBudget = 900;
        game->SetDescription(&record);
        EXPECT_TRUE(game->Load(record));
        game->Init();
        CurrentGame = game;
        return game;
    }
    std::vector<std::string> Rows(CMatch3& game)
    {
        const Match3Board& b = game.board;
        std::vector<std::string> rows;
        for (int r = 0; r < b.cells.Height(); ++r) {
            std::string line;
            for (int c = 0; c < b.cells.Width(); ++c) {
                const Match3Piece* p = b.PieceAt(b.CellIndex(c, r));
                // Kind 3 becomes the character 3. The solver only compares characters with each
                // other and with the dot of an empty cell, so distinct kinds just need distinct
                // characters.
                line += p ? static_cast<char>('0' + p->kind) : '.';
            }
            rows.push_back(line);
        }
        return rows;
    }
    // Nothing moves, the board is full and no run waits to be resolved.
    bool AtRest(CMatch3& game)
    {
        Match3Board& b = game.board;
        const bool run = b.FindMatches();
        // The search leaves the runs it found in matches. They are dropped so that this question,
        // asked between frames, hands the game no runs to work on.
        b.matches.clear();
        if (run) return false;
        if (b.swapState != Match3::SwapState::Idle || b.introRunning || b.phase != Match3::Phase::Play) return false;
        for (const auto& [cell, piece] : b.pieces) {
            hgeVector at;
            b.CellCentre(cell, &at);
            if (piece->GetPosition() != at) return false;
        }
        // Of the 42 cells 38 hold a piece when the board is full. A smaller number means that
        // pieces are still to come.
        return b.pieces.size() == 38u;
    }

    PlayerProfile profile_;
    TLocation location_;
    std::unique_ptr<CBaseGame> game_;
};

TEST_F(Match3SampleGame, TheSolverPlaysTheWorkshopBoardToItsWin)
{
    CMatch3* game = Start();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->board.cells.Count(), 42);
    RunGameFrames(*game, 50);
    ExpectRegionMatchesReference(LastScreen(), 0, 0, 1024, 768, "match3_intro.png", 8, "minigames");
    // Waits at most 400 times 5 frames, so a board that does not settle fails the next assertion
    // instead of hanging the test.
    for (int i = 0; i < 400 && !AtRest(*game); ++i) RunGameFrames(*game, 5);
    ASSERT_TRUE(AtRest(*game));
    int moves = 0;
    bool cascadeCaptured = false;
    while (!game->IsFinished() && moves < 30) {
        Match3Move move;
        ASSERT_TRUE(FindBestSwap(Rows(*game), &move)) << "the board offers a move";
        const hgeVector a = game->board.Geometry().CellCentre(move.colA, move.rowA);
        const hgeVector b = game->board.Geometry().CellCentre(move.colB, move.rowB);
        // The swap is played as two clicks, one on each cell, with the pointer moved there before
        // the press.
        RunGameFrames(*game, 10, {MoveAt(1, a.x, a.y), PressAt(2), ReleaseAt(3), MoveAt(5, b.x, b.y), PressAt(6),
                                  ReleaseAt(7)});
        ++moves;
        if (!cascadeCaptured) {
            // The swap has landed and its run is leaving while the pieces above fall.
            for (int i = 0; i < 60 && game->board.swapState != Match3::SwapState::Falling; ++i) RunGameFrames(*game, 1);
            // The wait above went frame by frame to catch the start of the fall; a fixed four
            // frames more bring the picture to the same moment in each run.
            RunGameFrames(*game, 4);
            ExpectRegionMatchesReference(LastScreen(), 0, 0, 1024, 768, "match3_cascade.png", 8, "minigames");
            cascadeCaptured = true;
        }
        // The win ends this wait as well, because AtRest asks for the Play phase and a full board,
        // which a finished game need not reach again.
        for (int i = 0; i < 400 && !AtRest(*game) && !game->IsFinished(); ++i) RunGameFrames(*game, 5);
    }
    EXPECT_TRUE(game->IsFinished());
    EXPECT_GE(ScoreCounter.total, 900);
    // A swap takes two presses but counts as one click.
    EXPECT_EQ(game->board.saveState.current_clicks, moves);
    RunGameFrames(*game, 30);
    ExpectRegionMatchesReference(LastScreen(), 0, 0, 1024, 768, "match3_won.png", 8, "minigames");
}

}  // namespace
