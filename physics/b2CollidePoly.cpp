#include "b2Collision.h"
#include "b2PolyShape.h"

namespace {

int32 NextIndex(int32 i, int32 count) { return i + 1 < count ? i + 1 : 0; }
int32 PrevIndex(int32 i, int32 count) { return i - 1 >= 0 ? i - 1 : count - 1; }

// Below this many vertices a plain walk is quickest.
constexpr int32 kLongWalk = 16;

// The index of the first smallest of value(0) .. value(count - 1), counting only values below the largest float;
// 0 when none is: the plain walk "if (value < min) take it" from min = the largest float. The smallest value comes
// from four independent running minima (a minimum does not depend on the order it is taken in), then the first
// index that reaches it, without one long chain of dependent comparisons.
template <typename Value>
int32 FirstLowest(int32 count, Value value)
{
    constexpr int32 kLanes = 4;
    float values[b2_maxPolyVertices];
    float lane[kLanes] = {b2_maxFloat, b2_maxFloat, b2_maxFloat, b2_maxFloat};
    int32 i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        for (int32 k = 0; k < kLanes; ++k) {
            const float v = value(i + k);
            values[i + k] = v;
            lane[k] = v < lane[k] ? v : lane[k];
        }
    }
    for (; i < count; ++i) {
        const float v = value(i);
        values[i] = v;
        lane[0] = v < lane[0] ? v : lane[0];
    }
    float lowest = lane[0];
    for (int32 k = 1; k < kLanes; ++k)
        lowest = lane[k] < lowest ? lane[k] : lowest;
    if (!(lowest < b2_maxFloat))
        return 0;
    for (int32 j = 0; j < count; ++j) {
        if (values[j] == lowest)
            return j;
    }
    return 0;
}

// The first vertex with the smallest dot product with d (0 when none is below the largest float).
int32 LowestVertex(const PolyShape* poly, const b2Vec2& d)
{
    const int32 count = poly->vertexCount;
    const b2Vec2* v = poly->vertices;
    if (count >= kLongWalk)
        return FirstLowest(count, [v, d](int32 i) { return b2Dot(v[i], d); });
    int32 best = 0;
    float minDot = b2_maxFloat;
    for (int32 i = 0; i < count; ++i) {
        const float dot = b2Dot(v[i], d);
        if (dot < minDot) {
            minDot = dot;
            best = i;
        }
    }
    return best;
}

// The first edge whose normal has the largest dot product with d (0 when none is above minus the largest float).
int32 HighestNormal(const PolyShape* poly, const b2Vec2& d)
{
    const int32 count = poly->vertexCount;
    const b2Vec2* n = poly->normals;
    // Negating is exact and turns "larger" into "smaller", ties into ties.
    if (count >= kLongWalk)
        return FirstLowest(count, [n, d](int32 i) { return -b2Dot(n[i], d); });
    int32 best = 0;
    float maxDot = -b2_maxFloat;
    for (int32 i = 0; i < count; ++i) {
        const float dot = b2Dot(n[i], d);
        if (dot > maxDot) {
            maxDot = dot;
            best = i;
        }
    }
    return best;
}

float EdgeSeparation(const PolyShape* poly1, int32 edge1, const PolyShape* poly2)
{
    const b2Vec2 normal = b2Mul(poly1->R, poly1->normals[edge1]);
    const b2Vec2 normalLocal2 = b2MulT(poly2->R, normal);

    const int32 vertexIndex2 = LowestVertex(poly2, normalLocal2);

    const b2Vec2 v1 = poly1->position + b2Mul(poly1->R, poly1->vertices[edge1]);
    const b2Vec2 v2 = poly2->position + b2Mul(poly2->R, poly2->vertices[vertexIndex2]);
    return b2Dot(v2 - v1, normal);
}

// Separating-axis search: start at the face pointing at the other centre and climb to the best one.
float FindMaxSeparation(int32* edgeIndex, const PolyShape* poly1, const PolyShape* poly2, bool keep)
{
    const int32 count1 = poly1->vertexCount;
    const b2Vec2 dLocal1 = b2MulT(poly1->R, poly2->position - poly1->position);

    const int32 edge = HighestNormal(poly1, dLocal1);

    float s = EdgeSeparation(poly1, edge, poly2);
    if (s > 0.0f && !keep) {
        *edgeIndex = edge;
        return s;
    }

    const int32 prevEdge = PrevIndex(edge, count1);
    const float sPrev = EdgeSeparation(poly1, prevEdge, poly2);
    if (sPrev > 0.0f && !keep) {
        *edgeIndex = prevEdge;
        return sPrev;
    }
    const int32 nextEdge = NextIndex(edge, count1);
    const float sNext = EdgeSeparation(poly1, nextEdge, poly2);
    if (sNext > 0.0f && !keep) {
        *edgeIndex = nextEdge;
        return sNext;
    }

    int32 bestEdge;
    float bestSeparation;
    int32 increment;
    if (sPrev > s && sPrev > sNext) {
        increment = -1;
        bestEdge = prevEdge;
        bestSeparation = sPrev;
    } else if (sNext > s) {
        increment = 1;
        bestEdge = nextEdge;
        bestSeparation = sNext;
    } else {
        *edgeIndex = edge;
        return s;
    }

    // A convex polygon has at most count1 faces to climb over.
    for (int32 step = 0; step < count1; ++step) {
        const int32 candidate = increment == -1 ? PrevIndex(bestEdge, count1) : NextIndex(bestEdge, count1);
        s = EdgeSeparation(poly1, candidate, poly2);
        if (s > 0.0f && !keep) {
            *edgeIndex = candidate;
            return s;
        }
        if (s > bestSeparation) {
            bestEdge = candidate;
            bestSeparation = s;
        } else {
            break;
        }
    }

    *edgeIndex = bestEdge;
    return bestSeparation;
}

void FindIncidentEdge(ClipVertex c[2], const PolyShape* poly1, int32 edge1, const PolyShape* poly2)
{
    const int32 count2 = poly2->vertexCount;
    const b2Vec2* vert2s = poly2->vertices;

    // The shapes' edge normals are these same unit vectors, made once when the shape was built.
    const b2Vec2 normal1 = b2Mul(poly1->R, poly1->normals[edge1]);
    const b2Vec2 normal1Local2 = b2MulT(poly2->R, normal1);

    int32 vertex21 = 0;
    float minDot = b2_maxFloat;
    for (int32 i = 0; i < count2; ++i) {
        const float dot = b2Dot(poly2->normals[i], normal1Local2);
        if (dot < minDot) {
            minDot = dot;
            vertex21 = i;
        }
    }
    const int32 vertex22 = NextIndex(vertex21, count2);

    c[0].v = poly2->position + b2Mul(poly2->R, vert2s[vertex21]);
    c[0].id.features.referenceFace = static_cast<uint8>(edge1);
    c[0].id.features.incidentEdge = static_cast<uint8>(vertex21);
    c[0].id.features.incidentVertex = static_cast<uint8>(vertex21);
    c[0].id.features.flip = 0;

    c[1].v = poly2->position + b2Mul(poly2->R, vert2s[vertex22]);
    c[1].id.features.referenceFace = static_cast<uint8>(edge1);
    c[1].id.features.incidentEdge = static_cast<uint8>(vertex21);
    c[1].id.features.incidentVertex = static_cast<uint8>(vertex22);
    c[1].id.features.flip = 0;
}

}  // namespace

int32 ClipSegmentToLine(ClipVertex vOut[2], const ClipVertex vIn[2], const b2Vec2& normal, float offset)
{
    int32 numOut = 0;
    const float distance0 = b2Dot(normal, vIn[0].v) - offset;
    const float distance1 = b2Dot(normal, vIn[1].v) - offset;

    if (distance0 <= 0.0f)
        vOut[numOut++] = vIn[0];
    if (distance1 <= 0.0f)
        vOut[numOut++] = vIn[1];

    if (distance0 * distance1 < 0.0f) {
        const float interp = distance0 / (distance0 - distance1);
        vOut[numOut].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        vOut[numOut].id = distance0 > 0.0f ? vIn[0].id : vIn[1].id;
        ++numOut;
    }
    return numOut;
}

void CollidePolyPoly(ContactManifold* manifold, const PolyShape* polyA, const PolyShape* polyB, bool keep)
{
    manifold->pointCount = 0;

    int32 edgeA = 0;
    const float separationA = FindMaxSeparation(&edgeA, polyA, polyB, keep);
    if (separationA > 0.0f && !keep)
        return;

    int32 edgeB = 0;
    const float separationB = FindMaxSeparation(&edgeB, polyB, polyA, keep);
    if (separationB > 0.0f && !keep)
        return;

    const PolyShape* poly1;
    const PolyShape* poly2;
    int32 edge1;
    uint8 flip;
    const float relativeTol = 0.98f;
    const float absoluteTol = 0.001f;
    if (separationB > relativeTol * separationA + absoluteTol) {
        poly1 = polyB;
        poly2 = polyA;
        edge1 = edgeB;
        flip = 1;
    } else {
        poly1 = polyA;
        poly2 = polyB;
        edge1 = edgeA;
        flip = 0;
    }

    ClipVertex incidentEdge[2];
    FindIncidentEdge(incidentEdge, poly1, edge1, poly2);

    const int32 count1 = poly1->vertexCount;
    b2Vec2 v11 = poly1->vertices[edge1];
    b2Vec2 v12 = poly1->vertices[NextIndex(edge1, count1)];

    b2Vec2 sideNormal = b2Mul(poly1->R, v12 - v11);
    sideNormal.MakeUnit();
    const b2Vec2 frontNormal = b2Cross(sideNormal, 1.0f);

    v11 = poly1->position + b2Mul(poly1->R, v11);
    v12 = poly1->position + b2Mul(poly1->R, v12);

    const float frontOffset = b2Dot(frontNormal, v11);
    const float sideOffset1 = -b2Dot(sideNormal, v11);
    const float sideOffset2 = b2Dot(sideNormal, v12);

    ClipVertex clipPoints1[2];
    ClipVertex clipPoints2[2];
    if (ClipSegmentToLine(clipPoints1, incidentEdge, -sideNormal, sideOffset1) < 2)
        return;
    if (ClipSegmentToLine(clipPoints2, clipPoints1, sideNormal, sideOffset2) < 2)
        return;

    manifold->normal = flip ? -frontNormal : frontNormal;

    int32 pointCount = 0;
    for (int32 i = 0; i < b2_maxManifoldPoints; ++i) {
        const float separation = b2Dot(frontNormal, clipPoints2[i].v) - frontOffset;
        if (separation <= 0.0f || keep) {
            ContactPoint& cp = manifold->points[pointCount];
            cp.separation = separation;
            cp.position = clipPoints2[i].v;
            cp.id = clipPoints2[i].id;
            cp.id.features.flip = flip;
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}
