/*
 * Converts between grid cells and screen points by working in board-local coordinates, with the
 * origin at the board's centre, and turning by the angle on the way out or by its negative on the
 * way back.
 */
#include "Match3Geometry.h"

#include <cmath>

hgeVector Match3Geometry::Turned(const hgeVector& v) const
{
    const float c = std::cos(angle), s = std::sin(angle);
    return hgeVector(v.x * c - v.y * s, v.x * s + v.y * c);
}

hgeVector Match3Geometry::CellCorner(int col, int row) const
{
    // With 8 columns 50 wide at scale 1, column 0 starts at -200 and column 4 at 0.
    const hgeVector local(scale * (col * cellWidth - columns * cellWidth / 2.0f),
                          scale * (row * cellHeight - rows * cellHeight / 2.0f));
    return centre + Turned(local);
}

hgeVector Match3Geometry::CellCentre(int col, int row) const
{
    return CellCorner(col, row) + Turned(hgeVector(scale * cellWidth / 2.0f, scale * cellHeight / 2.0f));
}

bool Match3Geometry::PointToColRow(float x, float y, int* col, int* row, bool unchecked) const
{
    if (cellWidth <= 0.0f || cellHeight <= 0.0f) return false;
    const float c = std::cos(-angle), s = std::sin(-angle);
    const hgeVector d(x - centre.x, y - centre.y);
    const float qx = d.x * c - d.y * s + columns * cellWidth / 2.0f;
    const float qy = d.x * s + d.y * c + rows * cellHeight / 2.0f;
    if (!unchecked && (qx < 0 || qx > columns * cellWidth || qy < 0 || qy > rows * cellHeight)) return false;
    // Floor keeps unchecked points left of the board in negative columns: -0.2 becomes -1, where a
    // plain cast would give 0.
    const int cx = static_cast<int>(std::floor(qx / cellWidth));
    const int cy = static_cast<int>(std::floor(qy / cellHeight));
    if (!unchecked && (cx < 0 || cx >= columns || cy < 0 || cy >= rows)) return false;
    if (col) *col = cx;
    if (row) *row = cy;
    return true;
}
