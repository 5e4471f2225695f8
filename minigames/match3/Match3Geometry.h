#pragma once
// Where the match-3 cells lie on the screen: a grid of columns x rows cells of one size around the board's
// centre, scaled and turned about that centre. The inverse mapping takes points at scale 1.
#include "hgeVector.h"

struct Match3Geometry {
    hgeVector centre;
    int columns = 0;
    int rows = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    float scale = 1.0f;
    float angle = 0.0f;

    // The vector turned by the board's angle.
    hgeVector Turned(const hgeVector& v) const;
    hgeVector CellCorner(int col, int row) const;
    hgeVector CellCentre(int col, int row) const;
    // False for a point off the board (unless unchecked); a point on the far edge belongs to no cell.
    bool PointToColRow(float x, float y, int* col, int* row, bool unchecked = false) const;
};
