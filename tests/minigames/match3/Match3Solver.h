#pragma once
// A small match-3 solver for the tests that play a board to its end: from the board's pieces as rows of letters
// ('.' no piece, any other character a kind) it picks the swap of two neighbours that lines up the most pieces.
#include <string>
#include <vector>

struct Match3Move {
    int colA = -1, rowA = -1, colB = -1, rowB = -1;
    int lined = 0;  // pieces in the runs the swap makes
};

// False when no swap makes a run of three. Only swaps of pieces from the row fromRow down are tried.
bool FindBestSwap(const std::vector<std::string>& rows, Match3Move* move, int fromRow = 0);
// The rows of a "match3-board" trace's details ("<columns>x<rows> <one character a cell>").
std::vector<std::string> RowsOfTrace(const std::string& details);
