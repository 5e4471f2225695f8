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

b2Mat22 b2Mat22::Invert() const
{
    const float a = col1.x, b = col2.x, c = col1.y, d = col2.y;
    float det = a * d - b * c;
    if (det == 0.0f)
        return b2Mat22();
    det = 1.0f / det;
    return b2Mat22(b2Vec2(det * d, -det * c), b2Vec2(-det * b, det * a));
}

b2Vec2 b2Mat22::Solve(const b2Vec2& v) const
{
    const float a = col1.x, b = col2.x, c = col1.y, d = col2.y;
    float det = a * d - b * c;
    if (det == 0.0f)
        return b2Vec2();
    det = 1.0f / det;
    return b2Vec2(det * (d * v.x - b * v.y), det * (a * v.y - c * v.x));
}

bool b2AABB::IsValid() const
{
    const b2Vec2 d = maxVertex - minVertex;
    return d.x >= 0.0f && d.y >= 0.0f && minVertex.IsValid() && maxVertex.IsValid();
}
