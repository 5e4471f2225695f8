/*
 * Stores two corners and a flag that marks the rectangle as empty, so that a bounding box can be
 * grown point by point from nothing.
 */
#pragma once
// The engine's axis-aligned float rectangle.

class hgeRect {
public:
    float x1, y1, x2, y2;

    hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}
    hgeRect() : x1(0), y1(0), x2(0), y2(0), bClean(true) {}

    // The old coordinates stay in place; only the flag tells Encapsulate to ignore them.
    void Clear() { bClean = true; }
    bool IsClean() const { return bClean; }
    void Set(float _x1, float _y1, float _x2, float _y2)
    {
        x1 = _x1;
        y1 = _y1;
        x2 = _x2;
        y2 = _y2;
        bClean = false;
    }
    void SetRadius(float x, float y, float r) { Set(x - r, y - r, x + r, y + r); }
    void Encapsulate(float x, float y)
    {
        if (bClean) {
            // The first point becomes both corners; merging with stale coordinates would stretch
            // the box.
            Set(x, y, x, y);
            return;
        }
        if (x < x1) x1 = x;
        if (x > x2) x2 = x;
        if (y < y1) y1 = y;
        if (y > y2) y2 = y;
    }
    // The right and bottom edges are excluded, so a point on the border of two adjoining
    // rectangles belongs to one.
    bool TestPoint(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    bool Intersect(const hgeRect* rect) const
    {
        // Rectangles that only touch do not intersect.
        return rect->x1 < x2 && rect->x2 > x1 && rect->y1 < y2 && rect->y2 > y1;
    }

private:
    bool bClean;
};
