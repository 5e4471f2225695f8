#pragma once
// A solver of sliding puzzles for the tests: given the pieces of a grid (piece id = index of its home cell, the
// hole one of them), the cells to click one after another, each beside the hole, that bring every piece home.
// It places the rows from the top one at a time (the row's pieces and the hole searched breadth first, the other
// pieces alike), then the last two rows whole.
#include <vector>

// pieceAt: row-major cell index -> piece id. Empty when the layout cannot be solved.
std::vector<int> SolveSlidingPuzzle(const std::vector<int>& pieceAt, int columns, int rows, int hole);
