/*
 * Converts between screen points, (column, row) cells and row-major indices. Each call works the
 * grid out afresh through FieldGrid, so no grid is kept that could go stale when a field
 * description changes.
 */
#include "FieldGeometry.h"

#include "Motion.h"

bool FieldGrid(const TMiniGameField& field, TMiniGameGrid* grid)
{
    *grid = TMiniGameGrid();
    return ComputeFieldGrid(field, grid) && grid->columns > 0 && grid->rows > 0;
}

int FieldCellCount(const TMiniGameField& field)
{
    TMiniGameGrid grid;
    return FieldGrid(field, &grid) ? grid.columns * grid.rows : 0;
}

CellKey CellAtPoint(float x, float y, const TMiniGameField& field)
{
    TMiniGameGrid grid;
    if (!FieldGrid(field, &grid)) return kNoCell;
    const float dx = x - field.position.x;
    const float dy = y - field.position.y;
    // Tested before the division because the cast truncates toward zero: a point half a cell left
    // of the field would otherwise fall into column 0.
    if (dx < 0.0f || dy < 0.0f) return kNoCell;
    const int col = static_cast<int>(dx / static_cast<float>(grid.side));
    const int row = static_cast<int>(dy / static_cast<float>(grid.side));
    // With a side of 50 and 4 columns, dx 199 gives column 3 and is accepted, while dx 200 gives 4
    // and is off the field.
    if (col >= grid.columns || row >= grid.rows) return kNoCell;
    return {col, row};
}

hgeVector CellCorner(CellKey cell, const TMiniGameField& field)
{
    TMiniGameGrid grid;
    // The cell is not held to the grid: one outside it gets the corner it would have if the grid
    // went on.
    FieldGrid(field, &grid);
    return hgeVector(field.position.x + static_cast<float>(grid.side * cell.first),
                     field.position.y + static_cast<float>(grid.side * cell.second));
}

CellKey HomeCellOf(int pieceId, const TMiniGameField& field)
{
    TMiniGameGrid grid;
    if (!FieldGrid(field, &grid)) return kNoCell;
    CellKey cell;
    CellFromIndex(&cell.first, &cell.second, pieceId, grid.columns, grid.rows);
    return cell;
}

int CellIndexOf(CellKey cell, const TMiniGameField& field)
{
    TMiniGameGrid grid;
    if (!FieldGrid(field, &grid)) return -1;
    return CellIndex(cell.first, cell.second, grid.columns, grid.rows);
}
