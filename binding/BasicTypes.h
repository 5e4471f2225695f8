#pragma once
// The small compound types that data records use for positions, rectangles and physics values.
#include "b2Math.h"     // the physics engine's vector, matrix and box
#include "hgeVector.h"  // the engine's 2D vector

// An integer rectangle of the data files.
struct TRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const TRECT&) const = default;
};

// Data records compare the physics engine's matrices and boxes member by member.
inline bool operator==(const b2Mat22& a, const b2Mat22& b) { return a.col1 == b.col1 && a.col2 == b.col2; }
inline bool operator==(const b2AABB& a, const b2AABB& b)
{
    return a.minVertex == b.minVertex && a.maxVertex == b.maxVertex;
}

// Bodies appear in data records only as identities.
struct b2Body;
