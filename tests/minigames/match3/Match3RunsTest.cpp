// Runs and their removal: lines of three, four and five, L and T shapes whose corner counts twice, the first
// longest run of a line, what breaks a run and what does not, the points, and the cells hit.
#include <string>
#include <vector>

#include "Match3TestUtil.h"
#include "ScoreCounter.h"

namespace {

using namespace Match3;

class Match3Runs : public Match3Test {
protected:
    void SetUp() override
    {
        Match3Test::SetUp();
        Match3BoardSpec spec;
        spec.width = 5;
        spec.height = 5;
        spec.randomObjects = {"red", "green", "blue", "yellow", "gem", "twin"};
        ASSERT_TRUE(StartBoard(spec, {"no_spawn:1"}));
    }
    // The runs the search keeps, as their cells.
    std::vector<std::vector<int>> Found()
    {
        std::vector<std::vector<int>> runs;
        Board().FindMatches();
        for (const Match3Run& run : Board().matches) {
            std::vector<int> cells;
            for (const auto& [kind, cell] : run) cells.push_back(cell);
            runs.push_back(cells);
        }
        return runs;
    }
};

TEST_F(Match3Runs, LinesAndShapesScoreByThePiecesAccepted)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int accepted;  // visits of accepted pieces: a shared corner counts twice
        int score;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"three", {"RRRGB", "GBYGB", "BYGYR", "YGBRG", "GBYGB"}, 3, 150,
         {"...GB", "GBYGB", "BYGYR", "YGBRG", "GBYGB"}},
        {"four down a column", {"RGBYG", "RBYGB", "RYGBY", "RGBYG", "GBYGB"}, 4, 4 * 50 + 5,
         {".GBYG", ".BYGB", ".YGBY", ".GBYG", "GBYGB"}},
        {"five", {"GBYGB", "BYGYB", "RRRRR", "YGBYG", "GBYGB"}, 5, 260,
         {"GBYGB", "BYGYB", ".....", "YGBYG", "GBYGB"}},
        {"an L sharing its corner", {"RGBYG", "RBYGB", "RRRGY", "BYGBR", "GBYGB"}, 6, 315,
         {".GBYG", ".BYGB", "...GY", "BYGBR", "GBYGB"}},
        {"a T", {"GRRRB", "BYRGB", "YBRYG", "GBYGB", "BYGBY"}, 6, 315,
         {"G...B", "BY.GB", "YB.YG", "GBYGB", "BYGBY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.rows);
        ScoreCounter.total = 0;
        Board().saveState.accepted_counters = 0;
        ASSERT_TRUE(Board().FindMatches());
        Board().ResolveMatches();
        EXPECT_EQ(Board().saveState.accepted_counters, c.accepted);
        EXPECT_EQ(ScoreCounter.total, c.score);
        EXPECT_EQ(Rows(), c.after);
        EXPECT_EQ(Board().swapState, SwapState::PlanFalls);
    }
}

TEST_F(Match3Runs, OneLineGivesItsFirstLongestRun)
{
    Match3BoardSpec spec;
    spec.width = 8;
    spec.height = 3;
    ASSERT_TRUE(StartBoard(spec, {"no_spawn:1"}));
    // Two runs of three in the first row: the first is kept, the second waits for the next search. In the second
    // row a run of three, then one of four: the four.
    Lay({"RRRGRRRB", "GGGBYYYY", "BYBYBGBG"});
    EXPECT_EQ(Found(), (std::vector<std::vector<int>>{{0, 1, 2}, {12, 13, 14, 15}}));
    Board().ResolveMatches();
    EXPECT_EQ(Found(), (std::vector<std::vector<int>>{{4, 5, 6}, {8, 9, 10}}));
}

TEST_F(Match3Runs, WhatBreaksARunAndWhatDoesNot)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool found;
    };
    // With no spawning an empty cell is passed over; an artefact, a pair piece and an active bonus break.
    const Case cases[] = {
        {"an empty cell", {"R.RRG", "GBYGB", "BYGYR", "YGBRG", "GBYGB"}, true},
        {"an artefact", {"RERRG", "GBYGB", "BYGYR", "YGBRG", "GBYGB"}, false},
        {"a pair piece", {"RRTRG", "GBYGB", "BYGYR", "YGBRG", "GBYGB"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.rows);
        EXPECT_EQ(!Found().empty(), c.found);
    }
    Lay({"RRRGB", "GBYGB", "BYGYR", "YGBRG", "GBYGB"});
    Board().cells.bonusAnims[1].active = true;
    EXPECT_TRUE(Found().empty()) << "a waiting bonus";
    Board().cells.bonusAnims[1].active = false;
    Board().cells.barrierMarks[2] = 1;
    EXPECT_TRUE(Found().empty()) << "a barrier";
}

}  // namespace
