// The board's marks for destruction: a bomb's squares of three and five cells, a rocket's line, the pieces next to
// marked cells, the colour bomb's one kind, and the whole-cell steps along a line that pass over the cells no
// piece of a line stands on. The bomb items reach the squares through the pieces of their square.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Match3TestUtil.h"

namespace {

using namespace Match3;

// The tests below share this fixed board of four columns. Cells are numbered row by row, so column
// c of row r is cell r * 4 + c: the blocked cell (1, 1) is 5 and the gap (2, 1) is 6.
class Match3Marks : public Match3Test {
protected:
    void SetUp() override
    {
        Match3Test::SetUp();
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        // One blocked cell and a gap in the middle row.
        boardSpec.words = "1 1 1 1\n1 2 6 1\n1 1 1 1";
        boardSpec.iterations = "0 0 0 0\n0 1 0 0\n0 0 0 0";
        boardSpec.randomObjects = {"red", "green", "blue", "yellow", "stone"};
        ASSERT_TRUE(StartBoard(boardSpec, {"no_spawn:1"}));
        // The S stands in the blocked cell 5 and the dot leaves the gap 6 empty, so a search for
        // pieces can find 5 but not 6.
        Lay({"RGRB", "GS.G", "BYGY"});
    }
    int At(int col, int row) const { return game_->board.CellIndex(col, row); }
};

TEST_F(Match3Marks, SquaresAndLinesMarkTheirCellsOnTheBoard)
{
    using Mark = void (Match3Board::*)(int, std::set<int>*) const;
    // Squares are cut at the board's edge and take cells without a piece too. Two cells around (3,
    // 2) leave columns 1 to 3 and rows 0 to 2: nine cells, the gap 6 among them.
    const struct {
        const char* what;
        Mark mark;
        int col, row;
        std::set<int> cells;
    } cases[] = {
        {"3 x 3 in a corner", &Match3Board::AreaCells3x3, 0, 0, {0, 1, 4, 5}},
        {"3 x 3 inside", &Match3Board::AreaCells3x3, 1, 1, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
        {"5 x 5 over a board of 4 x 3", &Match3Board::AreaCells5x5, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"5 x 5 in a corner", &Match3Board::AreaCells5x5, 3, 2, {1, 2, 3, 5, 6, 7, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        std::set<int> marked;
        (Board().*c.mark)(At(c.col, c.row), &marked);
        EXPECT_EQ(marked, c.cells) << c.what;
    }
    std::set<int> row, column, alone;
    // The second argument picks the line through the cell: 0 its row, 1 its column, 2 the cell
    // alone. Neither the blocked cell 5 nor the gap 6 cuts the row short.
    Board().LineCells(At(2, 1), 0, &row);
    Board().LineCells(At(2, 1), 1, &column);
    Board().LineCells(At(2, 1), 2, &alone);
    EXPECT_EQ(row, (std::set<int>{4, 5, 6, 7}));
    EXPECT_EQ(column, (std::set<int>{2, 6, 10}));
    EXPECT_EQ(alone, (std::set<int>{6}));
    std::set<int> none;
    Board().AreaCells3x3(-1, &none);
    EXPECT_TRUE(none.empty()) << "a cell off the board marks nothing";
}

TEST_F(Match3Marks, TheBombsOfRadiusOneAndTwoTakeThePiecesOfTheirSquares)
{
    std::map<Match3Piece*, int> three, five;
    ASSERT_TRUE(Board().PiecesInSquare(Centre(0, 0), 1, &three));
    // The search starts from a point, not a cell number. Its square has the same nine cells as the
    // 5 x 5 corner case above, but gives eight pieces; the one in the blocked cell 5 is among
    // them.
    ASSERT_TRUE(Board().PiecesInSquare(Centre(3, 2), 2, &five));
    std::set<int> threeCells, fiveCells;
    for (const auto& [piece, cell] : three) threeCells.insert(cell);
    for (const auto& [piece, cell] : five) fiveCells.insert(cell);
    EXPECT_EQ(threeCells, (std::set<int>{0, 1, 4, 5}));
    EXPECT_EQ(fiveCells, (std::set<int>{1, 2, 3, 5, 7, 9, 10, 11})) << "the gap holds no piece";
    std::map<Match3Piece*, int> off;
    EXPECT_FALSE(Board().PiecesInSquare(hgeVector(5, 5), 1, &off));
}

TEST_F(Match3Marks, PiecesNearAreThoseOfMarkedNeighbours)
{
    std::map<Match3Piece*, int> near;
    // The cell itself, a cell two columns away and the gap do not count.
    Board().PiecesNear(At(1, 1), {At(0, 0), At(1, 1), At(3, 1), At(2, 1), At(2, 2)}, &near);
    std::set<int> cells;
    for (const auto& [piece, cell] : near) cells.insert(cell);
    // Both cells left touch (1, 1) only at a corner, so diagonal neighbours count as near.
    EXPECT_EQ(cells, (std::set<int>{At(0, 0), At(2, 2)}));
}

TEST_F(Match3Marks, TheColourBombMarksItsCellAndEveryPieceOfOneKind)
{
    for (int draw = 0; draw < 6; ++draw) {
        std::set<int> marked;
        // The call does not say which kind it took, so the checks read it off the marked cells.
        // The bomb's own cell is marked and counted whatever its kind, and is therefore left out
        // when the kind is read.
        const int count = Board().ColourBomb(At(3, 1), &marked);
        EXPECT_EQ(count, static_cast<int>(marked.size()));
        ASSERT_TRUE(marked.count(At(3, 1)));
        int kind = -1;
        for (int cell : marked)
            if (cell != At(3, 1)) {
                if (kind == -1) kind = Board().PieceAt(cell)->kind;
                EXPECT_EQ(Board().PieceAt(cell)->kind, kind) << "one kind";
            }
        for (const auto& [cell, piece] : Board().pieces) {
            if (piece->kind == kind) {
                EXPECT_TRUE(marked.count(cell)) << "every piece of that kind, cell " << cell;
            }
        }
    }
}

TEST_F(Match3Marks, StepsAlongALinePassOverBlockedCellsAndGaps)
{
    // With gravity 0, dx steps along the row and dy down the column. One step right from (0, 1)
    // passes columns 1 and 2 and lands on column 3. For the failing step the target is not
    // compared.
    const struct {
        const char* what;
        int col, row, gravity, dx, dy;
        bool ok;
        int toCol, toRow;
    } cases[] = {
        {"across the blocked cell and the gap", 0, 1, 0, 1, 0, true, 3, 1},
        {"down the column", 0, 0, 0, 0, 2, true, 0, 2},
        {"down a column that holds the blocked cell", 1, 0, 0, 0, 1, true, 1, 2},
        {"back across", 3, 2, 0, -2, 0, true, 1, 2},
        {"down for gravity 1 is toward lower columns", 3, 1, 1, 0, 1, true, 0, 1},
        {"off the board", 0, 2, 0, 0, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        hgeVector to;
        const bool ok = Board().StepAlongLine(Centre(c.col, c.row), &to, c.gravity, c.dx, c.dy);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (ok && c.ok) {
            EXPECT_EQ(to, Centre(c.toCol, c.toRow)) << c.what;
        }
    }
}

}  // namespace
