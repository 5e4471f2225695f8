#pragma once

#include "b2Math.h"

class CircleShape;
class PolyShape;

inline constexpr uint8 b2_nullFeature = 255;

// Features that made a contact point; compared as one key to match points between steps.
union ContactId
{
    struct Features
    {
        uint8 referenceFace;
        uint8 incidentEdge;
        uint8 incidentVertex;
        uint8 flip;
    } features;
    uint32 key;
};

struct ContactPoint
{
    b2Vec2 position;
    float separation = 0.0f;
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
    ContactId id{};
};

struct ContactManifold
{
    ContactPoint points[b2_maxManifoldPoints];
    // Unit, from shape 1 to shape 2.
    b2Vec2 normal;
    int32 pointCount = 0;
};

struct ClipVertex
{
    b2Vec2 v;
    ContactId id{};
};

// keep: still produce points (with positive separation) for shapes that are apart.
void CollideCircleCircle(ContactManifold* manifold, const CircleShape* circle1, const CircleShape* circle2, bool keep);
// The last argument is not read.
void CollidePolyCircle(ContactManifold* manifold, const PolyShape* poly, const CircleShape* circle, bool keep);
void CollidePolyPoly(ContactManifold* manifold, const PolyShape* polyA, const PolyShape* polyB, bool keep);

int32 ClipSegmentToLine(ClipVertex vOut[2], const ClipVertex vIn[2], const b2Vec2& normal, float offset);
