#pragma once
// The straight runs of a belt between two wheels of different sizes: the two outer tangents of the circles.
#include "b2Math.h"

// One straight run: from its point on the first wheel to its point on the second.
struct BeltStrand {
    b2Vec2 from;
    b2Vec2 to;
    float length = 0.0f;
};

struct BeltStrands {
    BeltStrand upper;  // on the side of (0, +radius) turned by the angle the gear draws the belt at
    BeltStrand lower;
};

// The outer tangents of the circle of radius r1 about s and the one of radius r2 about e; the upper run lies
// on the side of the normal (0, 1) turned by the angle of s - e. When one circle holds the other (the centres
// closer than the difference of the radii) no tangent exists: the runs are then parallel to the centre line at
// the first radius.
BeltStrands OuterBeltStrands(const b2Vec2& s, float r1, const b2Vec2& e, float r2);
