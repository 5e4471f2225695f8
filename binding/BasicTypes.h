#pragma once
// The small compound types that data records use for positions, rectangles and physics values.
// b2Vec2, b2Mat22 and b2AABB stand for the physics engine's math types until the physics library provides them;
// the field names are the ones it will use.
#include "hgeVector.h"  // the engine's 2D vector

// An integer rectangle of the data files.
struct TRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const TRECT&) const = default;
};

struct b2Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    b2Vec2() = default;
    b2Vec2(float x_, float y_) : x(x_), y(y_) {}
    bool operator==(const b2Vec2&) const = default;
};

struct b2Mat22 {
    b2Vec2 col1;
    b2Vec2 col2;

    bool operator==(const b2Mat22&) const = default;
};

struct b2AABB {
    b2Vec2 minVertex;
    b2Vec2 maxVertex;

    bool operator==(const b2AABB&) const = default;
};

// Bodies appear in data records only as identities.
struct b2Body;
