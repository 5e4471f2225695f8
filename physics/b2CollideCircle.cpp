/*
 * Finds the one contact point between two circles, or between a polygon and a circle. Both
 * functions zero pointCount first and set it to 1 only once a point is certain, so an early return
 * means no contact. Neither writes the impulses, which keep their previous values.
 */
#include "b2CircleShape.h"
#include "b2Collision.h"
#include "b2PolyShape.h"

namespace {

ContactId MakeId(uint8 referenceFace, uint8 incidentEdge, uint8 incidentVertex)
{
    ContactId id;
    id.features.referenceFace = referenceFace;
    id.features.incidentEdge = incidentEdge;
    id.features.incidentVertex = incidentVertex;
    id.features.flip = 0;
    return id;
}

}  // namespace

void CollideCircleCircle(ContactManifold* manifold, const CircleShape* circle1, const CircleShape* circle2, bool keep)
{
    manifold->pointCount = 0;
    const b2Vec2 d = circle2->position - circle1->position;
    const float distSqr = b2Dot(d, d);
    const float radiusSum = circle1->radius + circle2->radius;
    // Squared lengths avoid a root for distant pairs; circles that just touch still pass and get
    // separation 0.
    if (distSqr > radiusSum * radiusSum && !keep)
        return;

    float separation;
    // Nearly coincident centres give no usable direction, so a fixed normal avoids dividing by
    // about zero.
    if (distSqr < b2_epsilon) {
        separation = -radiusSum;
        manifold->normal.Set(0.0f, 1.0f);
    } else {
        const float dist = std::sqrt(distSqr);
        separation = dist - radiusSum;
        manifold->normal = (1.0f / dist) * d;
    }

    manifold->pointCount = 1;
    ContactPoint& cp = manifold->points[0];
    cp.id.key = 0;
    cp.separation = separation;
    // The point lies on circle2's rim. With centres at x = 0 and 2.5 and radii 2 and 1, separation
    // is -0.5 and the point is at x = 1.5.
    cp.position = circle2->position - circle2->radius * manifold->normal;
}

void CollidePolyCircle(ContactManifold* manifold, const PolyShape* poly, const CircleShape* circle, bool)
{
    manifold->pointCount = 0;
    const float radius = circle->radius;
    const b2Vec2 xLocal = b2MulT(poly->R, circle->position - poly->position);

    int32 normalIndex = 0;
    float separation = -b2_maxFloat;
    for (int32 i = 0; i < poly->vertexCount; ++i) {
        const float s = b2Dot(poly->normals[i], xLocal - poly->vertices[i]);
        // One face farther away than the radius is enough to separate the shapes.
        if (s > radius)
            return;
        if (s > separation) {
            separation = s;
            normalIndex = i;
        }
    }

    // Centre inside or on the polygon: push out along the nearest face.
    if (separation < b2_epsilon) {
        manifold->pointCount = 1;
        manifold->normal = b2Mul(poly->R, poly->normals[normalIndex]);
        ContactPoint& cp = manifold->points[0];
        // This matches the id made below for the inside of the same edge, so the key holds when
        // the centre crosses the face.
        cp.id = MakeId(b2_nullFeature, static_cast<uint8>(normalIndex), b2_nullFeature);
        cp.position = circle->position - radius * manifold->normal;
        cp.separation = separation - radius;
        return;
    }

    const int32 vertIndex1 = normalIndex;
    const int32 vertIndex2 = vertIndex1 + 1 < poly->vertexCount ? vertIndex1 + 1 : 0;
    const b2Vec2& va = poly->vertices[vertIndex1];
    const b2Vec2& vb = poly->vertices[vertIndex2];
    b2Vec2 e = vb - va;
    // MakeUnit returns the old length and leaves e as a unit vector, so u below is a distance
    // along the edge.
    const float length = e.MakeUnit();

    ContactId id;
    float dist;
    b2Vec2 d;
    if (length < b2_epsilon) {
        d = xLocal - va;
        dist = d.MakeUnit();
        if (dist > radius)
            return;
        id = MakeId(b2_nullFeature, b2_nullFeature, static_cast<uint8>(vertIndex1));
    } else {
        const float u = b2Dot(xLocal - va, e);
        id = MakeId(b2_nullFeature, b2_nullFeature, b2_nullFeature);
        b2Vec2 p;
        if (u <= 0.0f) {
            p = va;
            id.features.incidentVertex = static_cast<uint8>(vertIndex1);
        } else if (u >= length) {
            p = vb;
            id.features.incidentVertex = static_cast<uint8>(vertIndex2);
        } else {
            p = va + u * e;
            id.features.incidentEdge = static_cast<uint8>(vertIndex1);
        }
        d = xLocal - p;
        dist = d.MakeUnit();
        // Needed at corners: with radius 1 and a centre 0.9 beyond both faces of a square corner,
        // each face test passes, yet the vertex is about 1.27 away.
        if (dist > radius)
            return;
    }

    manifold->pointCount = 1;
    manifold->normal = b2Mul(poly->R, d);
    ContactPoint& cp = manifold->points[0];
    cp.id = id;
    cp.position = circle->position - radius * manifold->normal;
    cp.separation = dist - radius;
}
