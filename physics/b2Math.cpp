/*
 * Normalises vectors without dividing by a tiny length, and tells whether a box is ordered and
 * finite.
 */
#include "b2Math.h"

float b2Vec2::MakeUnit()
{
    const float length = Length();
    if (length < b2_epsilon)
        return 0.0f;
    const float inv = 1.0f / length;
    x *= inv;
    y *= inv;
    return length;
}

bool b2AABB::IsValid() const
{
    const b2Vec2 d = maxVertex - minVertex;
    return d.x >= 0.0f && d.y >= 0.0f && minVertex.IsValid() && maxVertex.IsValid();
}
