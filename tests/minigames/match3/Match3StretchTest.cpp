// The stretch type: a row dragged sideways moves by at most 50 units and its pieces re-enter the cells they
// cover, the last one wrapping to the other end; dropped where it makes a run it stays and the run goes, else it
// snaps back. Each drag counts a click.
#include <string>
#include <vector>

#include "Match3TestUtil.h"

namespace {

using namespace Match3;

class Match3Stretch : public Match3Test {
protected:
    void SetUp() override
    {
        Match3Test::SetUp();
        Match3BoardSpec spec;
        spec.width = 4;
        spec.height = 3;
        ASSERT_TRUE(StartBoard(spec, {"game_type:3", "no_spawn:1"}));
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

}  // namespace
