// What removals do to the cells: blocked cells keep their piece and lose a layer for 100 points, a hard-blocked
// cell gives a new piece at once and breaks only after its neighbours, counter cells lose layers under their
// pieces, walls break, traps take the artefacts that reach them, pair pieces leave together, and the picture
// under a cell goes with its last layer.
#include <string>
#include <vector>

#include "HiddenObjectWorld.h"
#include "Match3TestUtil.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

class Match3CellRules : public Match3Test {
protected:
    bool Start(const std::string& words, const std::string& iterations, const std::string& extra = "",
               const std::string& special = "")
    {
        Match3BoardSpec spec;
        spec.width = 4;
        spec.height = 3;
        spec.words = words;
        spec.iterations = iterations;
        spec.special = special;
        spec.extra = extra;
        spec.randomObjects = {"red", "green", "blue", "yellow", "stone", "rock", "brick", "gem", "twin", "other"};
        return StartBoard(spec, {"no_spawn:1"});
    }
    void Resolve()
    {
        ASSERT_TRUE(Board().FindMatches());
        Board().ResolveMatches();
    }
    // The pieces of the cells as one run, as a group click makes one.
    void ResolveCells(const std::vector<int>& cells)
    {
        Match3Run run;
        for (int cell : cells) run.emplace_back(Board().PieceAt(cell)->kind, cell);
        Board().matches = {run};
        Board().ResolveMatches();
    }
};

TEST_F(Match3CellRules, ABlockedCellKeepsItsPieceUntilItsLastLayer)
{
    ASSERT_TRUE(Start("1 2 1 1\n1 1 1 1\n1 1 1 1", "0 2 0 0\n0 0 0 0\n0 0 0 0"));
    Lay({"RSRG", "GBYB", "BYGY"});
    // The stone joins the run of its kind only once the first fill has settled.
    Board().swapSpeed = 2.0f;
    EXPECT_FALSE(Board().FindMatches());
    Board().swapSpeed = 1.0f;
    Lay({"SSSG", "GBYB", "BYGY"});
    ScoreCounter.total = 0;
    Resolve();
    EXPECT_EQ(Rows(), (std::vector<std::string>{".S.G", "GBYB", "BYGY"}));
    EXPECT_EQ(Board().cells.counters[1], 1);
    EXPECT_EQ(ScoreCounter.total, 2 * 50 + 100) << "two accepted pieces and one locked hit";
    EXPECT_EQ(Board().PieceAt(1)->currentState, PieceState::BlockedFree);
    Lay({"SSSG", "GBYB", "BYGY"});
    Resolve();
    EXPECT_EQ(Board().cells.counters[1], 2);
    EXPECT_EQ(Board().EffectiveKind(1), CellKind::Plain);
    Lay({"SSSG", "GBYB", "BYGY"});
    Resolve();
    EXPECT_EQ(Rows()[0], "...G") << "done with, the cell's piece goes like any other";
}

TEST_F(Match3CellRules, AHardBlockedCellSpawnsAtOnceAndBreaksAfterItsNeighbours)
{
    ASSERT_TRUE(Start("1 3 1 1\n1 1 1 1\n1 1 1 1", "0 1 0 0\n0 0 0 0\n0 0 0 0"));
    Lay({"RRRG", "GBYB", "BYGY"});
    Resolve();
    ASSERT_NE(Board().PieceAt(1), nullptr) << "a new piece stands there at once";
    EXPECT_EQ(Board().cells.counters[1], 0) << "the cell takes no hit from its run";
    EXPECT_EQ(Board().cells.counters[0], 1);
    // It breaks once every neighbour has been cleared more often than itself.
    Board().BreakBlockedCells();
    EXPECT_EQ(Board().cells.counters[1], 0);
    for (int cell : {0, 2, 4, 5, 6}) Board().cells.counters[cell] = 1;
    Board().BreakBlockedCells();
    EXPECT_EQ(Board().cells.counters[1], 1);
    EXPECT_FALSE(Board().cells.IsLockedCell(1));
}

TEST_F(Match3CellRules, CounterCellsLoseALayerUnderEachRemoval)
{
    ASSERT_TRUE(Start("4 4 4 1\n1 1 1 1\n1 1 1 1", "2 1 7 0\n0 0 0 0\n0 0 0 0",
                      "<back_translate_1>m3_red</back_translate_1><back_translate_2>m3_blue</back_translate_2>"));
    Lay({"RRRG", "GBYB", "BYGY"});
    Resolve();
    EXPECT_EQ((std::vector<int>{Board().cells.Remaining(0), Board().cells.Remaining(1), Board().cells.Remaining(2)}),
              (std::vector<int>{1, 0, 6}));
    EXPECT_EQ(Rows()[0], "...G") << "their pieces move freely";
    // The hit animation follows the layers left before the hit: one for 2, none for 7.
    EXPECT_EQ(Board().hitAnimations.size(), 2u);
    EXPECT_FALSE(Board().cells.AllCellsCleared());
}

TEST_F(Match3CellRules, AWallBreaksInAGroupAndRestsPlainAfterwards)
{
    ASSERT_TRUE(Start("5 1 1 1\n1 1 1 1\n1 1 1 1", "1 0 0 0\n0 0 0 0\n0 0 0 0"));
    Lay({"WGBY", "WBYG", "WYGB"});
    EXPECT_FALSE(Board().FindMatches()) << "a wall's piece joins no line";
    ScoreCounter.total = 0;
    ResolveCells({0, 4, 8});
    EXPECT_EQ(Board().cells.counters[0], 1);
    EXPECT_EQ(Board().EffectiveKind(0), CellKind::Plain);
    Match3Piece* piece = Board().PieceAt(0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->restState, PieceState::Plain) << "its break ends at the plain resting state";
    EXPECT_EQ(ScoreCounter.total, 2 * 50 + 100);
}

TEST_F(Match3CellRules, TrapsTakeArtefactsAndLoseALayer)
{
    ASSERT_TRUE(Start("8 1 1 1\n1 1 1 1\n1 1 1 1", "2 0 0 0\n0 0 0 0\n0 0 0 0"));
    Lay({"EGBY", "GBYG", "BYGB"});
    Board().CollectArtefacts();
    EXPECT_EQ(Board().PieceAt(0), nullptr);
    EXPECT_EQ(Board().cells.Remaining(0), 1);
    // A run over a trap with layers takes no layer from it.
    Lay({"RRRY", "GBYG", "BYGB"});
    Resolve();
    EXPECT_EQ(Board().cells.Remaining(0), 1);
}

TEST_F(Match3CellRules, PairPiecesLeaveTogether)
{
    ASSERT_TRUE(Start("1 1 1 1\n1 1 1 1\n1 1 1 1", "0 0 0 0\n0 0 0 0\n0 0 0 0"));
    Lay({"TTGY", "TOBG", "BYGB"});
    Board().RemovePairs();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"..GY", ".OBG", "BYGB"})) << "mutex 3 beside mutex 4 stays";
    EXPECT_TRUE(Board().AnyPieceHasMutex()) << "the pair goal is not met while the other piece stands";
}

TEST_F(Match3CellRules, ThePictureUnderACellGoesWithItsLastLayer)
{
    ASSERT_TRUE(Start("2 1 1 1\n1 1 1 1\n1 1 1 1", "1 0 0 0\n0 0 0 0\n0 0 0 0",
                      "", "5 0 0 0\n0 0 0 0\n0 0 0 0"));
    // The special object comes with the board's fill: set up a board with one.
    Board().wordsDesc.special_objects_up = {{"picture", 5}};
    Board().BuildBoard();
    ASSERT_EQ(Board().underObjects.size(), 1u);
    CWorldObject* picture = Board().underObjects.begin()->second;
    Lay({"SSSG", "GBYB", "BYGY"});
    Resolve();
    EXPECT_TRUE(Board().underObjects.empty());
    EXPECT_EQ(Board().PieceAt(0)->link, picture);
    EXPECT_EQ(static_cast<Match3Piece*>(picture)->currentState, PieceState::Accepted);
}

}  // namespace
