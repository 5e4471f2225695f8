// The match-3 cells and their geometry: kinds and what they become once their layers are gone, the layers left
// and their steps, the locked, free and playable cells, the counters of the neighbours, the board-wide tests of
// the goals, and the mapping between cells and screen points under the board's zoom and turn.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Match3Cells.h"
#include "Match3Constants.h"
#include "Match3Geometry.h"
#include "WordsFormat.h"

namespace {

Match3Cells Parsed(int width, int height, const std::string& words, const std::string& iterations = "",
                   const std::string& bonus = "")
{
    TWordsDesc desc;
    desc.width = width;
    desc.height = height;
    desc.words = words;
    desc.iterations_matrix = iterations;
    desc.bonus_matrix = bonus;
    Match3Cells cells;
    EXPECT_TRUE(cells.Parse(desc, false));
    cells.bonusAnims.assign(cells.bonusIds.size(), Match3BonusAnim());
    return cells;
}

TEST(Match3Cells, KindsLayersAndTheirRules)
{
    struct Case {
        int kind, needed, hits;
        int effective, remaining, step, stepFlag;
        bool locked, free, playable;
    };
    // One cell each. Layers are counted for every kind above 0 but the gap.
    const Case cases[] = {
        {0, 3, 0, 0, 0, 0, 0, false, true, false},
        {1, 2, 1, 1, 1, 0, 0, false, true, false},
        {2, 3, 1, 2, 2, 1, 0, true, false, true},
        {2, 2, 2, 1, 0, 0, 0, false, true, true},   // a blocked cell done with plays as plain
        {3, 2, 2, 1, 0, 0, 0, false, true, true},   // so does a hard-blocked one
        {3, 4, 1, 3, 3, 2, 1, true, true, true},
        {4, 5, 0, 4, 5, 4, 3, false, true, false},
        {4, 1, 1, 1, 0, 0, 0, false, true, false},
        {5, 1, 0, 5, 1, 0, 0, true, false, true},
        {6, 4, 0, 6, 0, 0, 0, false, true, false},  // a gap has no layers
        {7, 0, 0, 1, 0, 0, 0, false, true, true},
        {8, 2, 0, 1, 2, 0, 0, false, true, false},
        {9, 0, 0, 1, 0, 0, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " needing " + std::to_string(c.needed) + " hit " +
                     std::to_string(c.hits));
        Match3Cells cells = Parsed(1, 1, std::to_string(c.kind), std::to_string(c.needed));
        cells.counters[0] = c.hits;
        EXPECT_EQ(cells.EffectiveKind(0), c.effective);
        EXPECT_EQ(cells.Remaining(0), c.remaining);
        EXPECT_EQ(cells.RemainingStep(0, false), c.step);
        EXPECT_EQ(cells.RemainingStep(0, true), c.stepFlag);
        EXPECT_EQ(cells.IsLockedCell(0), c.locked);
        EXPECT_EQ(cells.IsFreeCell(0, 0), c.free);
        EXPECT_EQ(cells.IsPlayableCell(0), c.playable);
    }
    const Match3Cells cells = Parsed(2, 1, "1 1");
    EXPECT_EQ(cells.EffectiveKind(2), Match3::kOutside);
    EXPECT_EQ(cells.EffectiveKindAt(-1, 0), Match3::kOutside);
    EXPECT_EQ(cells.CellIndex(2, 0), -1);
    EXPECT_EQ(cells.CellIndex(2, 0, true), 2);
}

TEST(Match3Cells, NeighbourCountersSeeOnlyPlainAndCounterCells)
{
    // 3 x 3 around a hard-blocked centre; the corner below right is a wall, which takes no counter.
    Match3Cells cells = Parsed(3, 3, "1 1 1\n1 3 4\n1 1 5", "0 0 0\n0 2 1\n0 0 1");
    for (int cell = 0; cell < 9; ++cell) cells.counters[cell] = cell == 4 || cell == 8 ? 0 : 2;
    cells.counters[3] = 1;
    EXPECT_EQ(cells.CounterAt(0, 1), 1);
    EXPECT_EQ(cells.CounterAt(2, 2), Match3::kNoCounter);
    EXPECT_EQ(cells.CounterAt(1, 1), Match3::kNoCounter);
    EXPECT_EQ(cells.MinNeighbourCounter(4), 1);
    EXPECT_EQ(Parsed(1, 1, "1").MinNeighbourCounter(0), Match3::kNoCounter);
}

TEST(Match3Cells, ClearedAndOpenedBoards)
{
    // Kind 4 with layers keeps the board uncleared; so do locked 2 and 3; a wall (5) and a trap (8) do not.
    struct Case {
        const char* words;
        const char* iterations;
        bool cleared;
    };
    const Case cases[] = {{"1 4", "0 1", false}, {"1 2", "0 1", false}, {"3 1", "1 0", false},
                          {"5 8", "1 1", true},  {"4 4", "0 0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(Parsed(2, 1, c.words, c.iterations).AllCellsCleared(), c.cleared);
    }
    Match3Cells cells = Parsed(3, 1, "1 1 1", "", "0 2 1");
    EXPECT_FALSE(cells.AllBonusesOpened());
    cells.bonusCounters = {0, 1, 2};
    EXPECT_TRUE(cells.AllBonusesOpened());
    cells.bonusAnims[2].active = true;  // opened but not yet taken
    EXPECT_FALSE(cells.AllBonusesOpened());
}

TEST(Match3Cells, PieceStatesOfCellKinds)
{
    const int kinds[] = {1, 2, 3, 4, 5};
    const int states[] = {12, 9, 11, 0, 9};
    const int locks[] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Match3Cells::CellPieceState(kinds[i]), states[i]) << kinds[i];
        EXPECT_EQ(Match3Cells::CellLockLevel(kinds[i]), locks[i]) << kinds[i];
    }
}

TEST(Match3Cells, ParseKeepsRestoredCountersAndRefusesShortBoards)
{
    TWordsDesc desc;
    desc.width = 2;
    desc.height = 1;
    desc.words = "4 4";
    desc.iterations_matrix = "3 3";
    Match3Cells cells;
    cells.counters = {2, 1};
    cells.bonusCounters = {1, 0};
    ASSERT_TRUE(cells.Parse(desc, true));
    EXPECT_EQ(cells.counters, (std::vector<int>{2, 1}));
    EXPECT_EQ(cells.bonusCounters, (std::vector<int>{1, 0}));
    ASSERT_TRUE(cells.Parse(desc, false));
    EXPECT_EQ(cells.counters, (std::vector<int>{0, 0}));
    desc.words = "4";
    EXPECT_FALSE(cells.Parse(desc, false));
    EXPECT_EQ(cells.Count(), 0);
}

TEST(Match3Geometry, CellsAroundTheCentreUnderZoomAndTurn)
{
    Match3Geometry g;
    g.centre = hgeVector(500, 300);
    g.columns = 4;
    g.rows = 2;
    g.cellWidth = 50;
    g.cellHeight = 40;
    EXPECT_EQ(g.CellCorner(0, 0), hgeVector(400, 260));
    EXPECT_EQ(g.CellCentre(3, 1), hgeVector(575, 320));
    struct Probe {
        float x, y;
        bool on;
        int col, row;
    };
    const Probe probes[] = {{400, 260, true, 0, 0}, {599.9f, 339.9f, true, 3, 1}, {600, 300, false, 0, 0},
                            {500, 340, false, 0, 0}, {399, 300, false, 0, 0}};
    for (const Probe& p : probes) {
        int col = -1, row = -1;
        EXPECT_EQ(g.PointToColRow(p.x, p.y, &col, &row), p.on) << p.x << "," << p.y;
        if (p.on) {
            EXPECT_EQ(std::make_pair(col, row), std::make_pair(p.col, p.row));
        }
    }
    // A quarter turn carries the first cell's corner to the right of the centre, turned about it.
    g.angle = Match3::kQuarterTurn;
    const hgeVector corner = g.CellCorner(0, 0);
    EXPECT_NEAR(corner.x, 540, 0.01);
    EXPECT_NEAR(corner.y, 200, 0.01);
    int col = -1, row = -1;
    const hgeVector centre = g.CellCentre(1, 0);
    ASSERT_TRUE(g.PointToColRow(centre.x, centre.y, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 0));
    // The scale draws the cells smaller; the inverse mapping still takes points at scale 1.
    g.angle = 0;
    g.scale = 0.5f;
    EXPECT_EQ(g.CellCorner(0, 0), hgeVector(450, 280));
}

}  // namespace
