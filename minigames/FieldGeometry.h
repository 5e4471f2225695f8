#pragma once
// Where the square cells of a cell field lie on the screen: the grid a field description makes, the cell
// under a point and the corner a cell is drawn at. Cells are keyed (column, row); a piece's id is the
// row-major index of its home cell.
#include <utility>

#include "PuzzleFormat.h"
#include "hgeVector.h"

using CellKey = std::pair<int, int>;  // (column, row); std::pair orders by column, then row
inline constexpr CellKey kNoCell{-1, -1};

// The grid of the field; false (and an empty grid) for a field that makes no cell.
bool FieldGrid(const TMiniGameField& field, TMiniGameGrid* grid);
// The number of cells of the field's grid; 0 for a field without cells.
int FieldCellCount(const TMiniGameField& field);
// The cell under a screen point; kNoCell off the field and for a field without cells.
CellKey CellAtPoint(float x, float y, const TMiniGameField& field);
// The top-left corner of a cell on the screen.
hgeVector CellCorner(CellKey cell, const TMiniGameField& field);
// The cell a piece belongs to; kNoCell for an id outside the grid.
CellKey HomeCellOf(int pieceId, const TMiniGameField& field);
// Row-major index of a cell; -1 outside the grid.
int CellIndexOf(CellKey cell, const TMiniGameField& field);
