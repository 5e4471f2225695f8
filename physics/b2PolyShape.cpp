/*
 * Turns a box or polygon definition into a convex shape stored about its own centroid, then
 * answers point, support and bounding-box queries from it. The constructor bakes in the local
 * rotation, derives core vertices, bounds and edge normals, and creates the broad-phase proxy.
 * Afterwards the local vertices stay fixed while R and position follow the body through the two
 * sync methods, and the queries depend on that pose being current.
 */
#include "b2PolyShape.h"

#include "b2BlockAllocator.h"
#include "b2Body.h"

static_assert(sizeof(PolyShape) <= b2_maxBlockSize, "a polygon shape must fit the largest block class");

PolyShape::PolyShape(const b2ShapeDef* def, b2Body* b, const b2Vec2& bodyCenter)
    : PhysShape(def, b)
{
    type = e_polyShape;
    const b2Mat22 L(def->localRotation);

    if (def->type == e_boxShape) {
        const b2Vec2 e = static_cast<const b2BoxDef*>(def)->extents;
        localCentroid = def->localPosition - bodyCenter;
        vertexCount = 4;
        // Core corners sit two slops inside on each axis; a smaller extent clamps to zero, so the
        // core cannot turn inside out.
        const b2Vec2 ce(b2Max(0.0f, e.x - 2.0f * b2_linearSlop), b2Max(0.0f, e.y - 2.0f * b2_linearSlop));
        const float sx[4] = {1.0f, -1.0f, -1.0f, 1.0f};
        const float sy[4] = {1.0f, 1.0f, -1.0f, -1.0f};
        for (int32 i = 0; i < 4; ++i) {
            vertices[i] = b2Mul(L, b2Vec2(sx[i] * e.x, sy[i] * e.y));
            coreVertices[i] = b2Mul(L, b2Vec2(sx[i] * ce.x, sy[i] * ce.y));
        }
    } else {
        const auto* poly = static_cast<const b2PolyDef*>(def);
        vertexCount = poly->vertexCount;
        const b2Vec2 c = PolyCentroid(poly->vertices, vertexCount);
        // With no offsets or rotation, a centroid of (1, 1) makes localCentroid (1, 1) and moves a
        // vertex at (2, 1) to (1, 0).
        localCentroid = def->localPosition + b2Mul(L, c) - bodyCenter;
        for (int32 i = 0; i < vertexCount; ++i) {
            vertices[i] = b2Mul(L, poly->vertices[i] - c);
            b2Vec2 u = vertices[i];
            const float length = u.Length();
            if (length > b2_epsilon)
                u *= 1.0f / length;
            coreVertices[i] = vertices[i] - 2.0f * b2_linearSlop * u;
        }
    }

    b2Vec2 minVertex(b2_maxFloat, b2_maxFloat);
    b2Vec2 maxVertex(-b2_maxFloat, -b2_maxFloat);
    maxRadius = 0.0f;
    for (int32 i = 0; i < vertexCount; ++i) {
        minVertex = b2Min(minVertex, vertices[i]);
        maxVertex = b2Max(maxVertex, vertices[i]);
        maxRadius = b2Max(maxRadius, vertices[i].Length());
    }
    localOBBR.SetIdentity();
    localOBBCenter = 0.5f * (minVertex + maxVertex);
    localOBBExtents = 0.5f * (maxVertex - minVertex);

    for (int32 i = 0; i < vertexCount; ++i) {
        const int32 i2 = i + 1 < vertexCount ? i + 1 : 0;
        // Turns the edge clockwise, which points outward only for counter-clockwise winding: the
        // edge (-2, 0) along a box's top gives (0, 2), then (0, 1).
        normals[i] = b2Cross(vertices[i2] - vertices[i], 1.0f);
        normals[i].MakeUnit();
    }

    R = body->R;
    position = body->position + b2Mul(R, localCentroid);
    CreateProxyFor(ComputeBox(position, R));
}

b2AABB PolyShape::ComputeBox(const b2Vec2& center, const b2Mat22& rotation) const
{
    const b2Vec2 c = center + b2Mul(rotation, localOBBCenter);
    // Absolute matrix entries give the extents that enclose the rotated box: at 90 degrees, (2, 1)
    // becomes (1, 2).
    const b2Vec2 h = b2Mul(b2Abs(rotation), localOBBExtents);
    b2AABB box;
    box.minVertex = c - h;
    box.maxVertex = c + h;
    return box;
}

bool PolyShape::ContainsPoint(const b2Vec2& p) const
{
    const b2Vec2 pLocal = b2MulT(R, p - position);
    for (int32 i = 0; i < vertexCount; ++i) {
        // A point exactly on an edge gives zero and counts as inside.
        if (b2Dot(normals[i], pLocal - vertices[i]) > 0.0f)
            return false;
    }
    return true;
}

void PolyShape::RebuildProxy(BroadPhase* broadPhase)
{
    RebuildProxyFor(broadPhase, ComputeBox(position, R));
}

void PolyShape::SyncToBody(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2, const b2Mat22& R2)
{
    R = R2;
    position = position2 + b2Mul(R2, localCentroid);
    // Without a proxy the pose above is still updated; just the sweep from the old box to the new
    // one is skipped.
    if (proxyId != b2_nullProxy)
        SweepProxy(ComputeBox(position1 + b2Mul(R1, localCentroid), R1), ComputeBox(position, R2));
}

void PolyShape::SyncPoseOnly(const b2Vec2& p, const b2Mat22& rotation)
{
    R = rotation;
    position = p + b2Mul(rotation, localCentroid);
}

// Scans the core vertices, not the outer ones, so the result lies slightly inside the real
// outline; on a tie the lowest index wins.
b2Vec2 PolyShape::SupportPoint(const b2Vec2& d) const
{
    const b2Vec2 dLocal = b2MulT(R, d);
    int32 best = 0;
    float bestValue = b2Dot(coreVertices[0], dLocal);
    for (int32 i = 1; i < vertexCount; ++i) {
        const float value = b2Dot(coreVertices[i], dLocal);
        if (value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return position + b2Mul(R, coreVertices[best]);
}
