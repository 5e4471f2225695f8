// Falling and refilling: the plan of one step for each fall direction, what does not fall, diagonal slides past
// cells that cannot feed, fallen-down pieces leaving at the bottom edge, and new pieces entering at the top of
// each line (none with "no_spawn").
#include <string>
#include <vector>

#include "HiddenObjectWorld.h"
#include "Match3TestUtil.h"

namespace {

using namespace Match3;

class Match3Falls : public Match3Test {
protected:
    void Start(const std::string& words = "", const std::vector<std::string>& params = {"no_spawn:1"},
               const std::string& iterations = "")
    {
        Match3BoardSpec spec;
        spec.width = 3;
        spec.height = 4;
        spec.words = words;
        spec.iterations = iterations;
        spec.randomObjects = {"red", "green", "blue", "yellow", "stone", "acorn"};
        ASSERT_TRUE(StartBoard(spec, params));
    }
    // Plans, moves and enters one step of falls.
    bool FallOnce()
    {
        if (!Board().PlanFalls()) return false;
        while (Board().MoveFallingPieces()) RunGame(*game_, 1);
        Board().ApplyFalls();
        return true;
    }
    std::map<int, int> Plan()
    {
        Board().PlanFalls();
        return Board().fallMoves;
    }
};

TEST_F(Match3Falls, OneStepPerFallDirection)
{
    Start();
    struct Case {
        int gravity;
        std::vector<std::string> rows;
        std::map<int, int> plan;  // from -> to
    };
    // gravity 0 falls toward growing rows, 1 toward falling columns, 2 toward falling rows, 3 toward growing columns
    const Case cases[] = {
        // A column above one hole moves together; the bottom row is no source.
        {0, {"R..", "G..", "B..", "..."}, {{0, 3}, {3, 6}, {6, 9}}},
        // Toward row 0 only the piece beside the hole moves in this step.
        {2, {"...", "R..", "G..", "B.."}, {{3, 0}}},
        {1, {".RG", "...", "...", "..."}, {{1, 0}}},
        {3, {"RG.", "...", "...", "..."}, {{0, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravity);
        Board().gravity = c.gravity;
        Lay(c.rows);
        EXPECT_EQ(Plan(), c.plan);
    }
}

TEST_F(Match3Falls, LockedAndSlidingPieces)
{
    Start("1 1 1\n1 2 1\n1 1 1\n1 1 1", {"no_spawn:1"}, "0 0 0\n0 1 0\n0 0 0\n0 0 0");
    // The stone on the blocked cell stays; the piece above it neither falls onto it nor slides.
    Lay({".R.", ".S.", "GYB", "..."});
    EXPECT_EQ(Plan(), (std::map<int, int>{{6, 9}, {7, 10}, {8, 11}}));
    // Below the stone's cell a hole that nothing above can fill: the neighbours slide down into it.
    Lay({"...", "RSG", "B.Y", "GBR"});
    EXPECT_EQ(Plan(), (std::map<int, int>{{3, 7}}));
}

TEST_F(Match3Falls, FallenDownPiecesDropOutOfTheBottomRow)
{
    Start();
    Lay({"...", "...", "R..", "A.."});
    ASSERT_TRUE(Board().AnyPieceFallsDown());
    Board().PlanFalls();
    EXPECT_EQ(Board().leavingBoard.size(), 1u);
    EXPECT_EQ(Board().PieceAt(9), nullptr);
    EXPECT_FALSE(Board().AnyPieceFallsDown());
    // It falls out of sight and leaves the world.
    RunGame(*game_, 120);
    EXPECT_TRUE(Board().leavingBoard.empty());
}

TEST_F(Match3Falls, RefillEntersAtTheTopOfEachLine)
{
    Start("", {});
    struct Case {
        int gravity;
        std::vector<int> entries;
    };
    const Case cases[] = {{0, {0, 1, 2}}, {2, {9, 10, 11}}, {1, {2, 5, 8, 11}}, {3, {0, 3, 6, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravity);
        Board().gravity = c.gravity;
        Lay({});
        Board().RefillStep();
        std::vector<int> filled;
        for (const auto& [cell, piece] : Board().pieces) filled.push_back(cell);
        EXPECT_EQ(filled, c.entries);
    }
    Start();
    Lay({});
    Board().RefillStep();
    EXPECT_TRUE(Board().pieces.empty()) << "no_spawn keeps emptied cells empty";
}

TEST_F(Match3Falls, ARemovedRunIsRefilledWithoutRunsLeftByTheFirstFill)
{
    Start("", {});
    // The first fill leaves no line of three.
    EXPECT_FALSE(Board().FindMatches());
    EXPECT_EQ(Board().pieces.size(), 12u);
    Lay({"RRR", "GBY", "BYG", "YGB"});
    ASSERT_TRUE(Board().FindMatches());
    Board().ResolveMatches();
    Settle();
    EXPECT_EQ(Board().pieces.size(), 12u) << "the emptied row is refilled from the top";
    for (const std::string& row : Rows()) EXPECT_EQ(row.find('.'), std::string::npos);
}

}  // namespace
