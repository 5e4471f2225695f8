// The stretch type: a row dragged sideways moves by at most 50 units and its pieces re-enter the cells they
// cover, the last one wrapping to the other end; dropped where it makes a run it stays and the run goes, else it
// snaps back. Each drag counts a click. A pair the held line brings together leaves the board, and the line stays
// where it stands then.
#include <string>
#include <vector>

#include "HiddenObjectWorld.h"
#include "Match3TestUtil.h"

namespace {

using namespace Match3;

class Match3Stretch : public Match3Test {
protected:
    void SetUp() override
    {
        Match3Test::SetUp();
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        boardSpec.randomObjects = {"red", "green", "blue", "yellow", "twin"};
        ASSERT_TRUE(StartBoard(boardSpec, {"game_type:3", "no_spawn:1"}));
        ASSERT_EQ(Board().gameType, PlayType::Stretch);
    }
    // Presses on the cell, drags by dx in steps and releases.
    void Drag(int col, int row, float dx)
    {
        const hgeVector at = Centre(col, row);
        std::vector<ScriptedInput> script = {MoveAt(1, at.x, at.y), PressAt(2)};
        for (int step = 1; step <= 10; ++step) script.push_back(MoveAt(2 + step, at.x + dx * step / 10, at.y));
        script.push_back(ReleaseAt(14));
        RunGame(*game_, 16, script);
    }
};

TEST_F(Match3Stretch, ARowThatMakesARunStaysWhereItWasDropped)
{
    Lay({"RGBY", "BYGR", "RGYB"});
    Drag(1, 1, 80);
    EXPECT_EQ(Board().saveState.current_clicks, 1);
    Settle();
    // Shifted by one cell, the R that wrapped round stands between two others in the first column: they go.
    EXPECT_EQ(Rows(), (std::vector<std::string>{".GBY", ".BYG", ".GYB"}));
}

TEST_F(Match3Stretch, ARowThatMakesNoRunSnapsBack)
{
    const std::vector<std::string> board = {"RGBY", "GBYR", "YRGB"};
    Lay(board);
    Drag(1, 1, 80);
    Settle();
    EXPECT_EQ(Rows(), board);
    EXPECT_EQ(Board().saveState.current_clicks, 1);
    for (const auto& [cell, piece] : Board().pieces) {
        hgeVector at;
        Board().CellCentre(cell, &at);
        EXPECT_EQ(piece->GetPosition(), at);
    }
}

TEST_F(Match3Stretch, APairBroughtTogetherWhileTheLineIsHeldLeavesTheBoardAndTheLine)
{
    // Row 1 dragged left by a cell puts its twin under the twin of row 0: the pair goes while the line is held.
    Lay({"TRGB", "GTYR", "BYRG"});
    const hgeVector at = Centre(1, 1);
    std::vector<ScriptedInput> script = {MoveAt(1, at.x, at.y), PressAt(2)};
    for (int step = 1; step <= 10; ++step) script.push_back(MoveAt(2 + step, at.x - 60.0f * step / 10, at.y));
    RunGame(*game_, 14, script);
    ASSERT_TRUE(Board().pieces.count(Board().CellIndex(0, 0)) == 0) << "the twins met while the line was held";
    EXPECT_EQ(Board().stretchState, StretchState::Dropped) << "the line stays, the button still down";
    // Held long enough for the taken twins to play their last animation and be deleted by the world.
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (int frame = 0; frame < 90; frame += 10) {
        RunGame(*game_, 10);
        // Asked of the world first: a piece it has deleted is not to be read.
        for (const auto& [cell, piece] : Board().pieces) {
            const bool alive = world.FindObject(piece) != nullptr;
            EXPECT_TRUE(alive) << "cell " << cell;
            if (alive) {
                EXPECT_FALSE(piece->accepted) << "cell " << cell;
            }
        }
        for (const auto& [piece, home] : Board().stretchHome) EXPECT_GE(Board().CellOfPiece(piece), 0);
    }
    RunGame(*game_, 4, {ReleaseAt(1)});
    Settle();
    // The line stays where the pair left, a cell to the left, and each piece stands on the cell it is drawn on.
    EXPECT_EQ(Rows(), (std::vector<std::string>{".RGB", ".YRG", "BYRG"}));
    EXPECT_EQ(Board().saveState.current_clicks, 1);
    for (const auto& [cell, piece] : Board().pieces) {
        hgeVector centre;
        Board().CellCentre(cell, &centre);
        EXPECT_EQ(piece->GetPosition(), centre) << "cell " << cell;
    }
    for (const auto& [cell, piece] : Board().pieces) EXPECT_NE(world.FindObject(piece), nullptr) << "cell " << cell;
}

}  // namespace
