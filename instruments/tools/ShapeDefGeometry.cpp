/*
 * Builds, repairs and picks the convex outline of a polygon definition while points are added to
 * it one by one. Vertices are kept in the definition's own frame, centred on their mean, and
 * localPosition takes up each shift so that the outline does not move in the parent frame.
 * AddPolyDefVertex relies on this recentring and on the containment test, and RepairShapeDef
 * rebuilds a degenerate polygon by feeding it corners. Since an addition can move the frame, a
 * local point computed before it is stale afterwards.
 */
#include "ShapeDefGeometry.h"

#include <cmath>
#include <utility>

#include "b2ShapeDef.h"

namespace {

// A quarter turn as the shape tool has always turned band offsets.
constexpr float kQuarterTurn = 1.5707964f;

// The vertex count clamped to what the array holds, so a corrupt count reads nothing beyond it.
int VertexCount(const b2PolyDef* def)
{
    if (def->vertexCount < 0) return 0;
    return def->vertexCount < b2_maxPolyVertices ? def->vertexCount : b2_maxPolyVertices;
}

// From the definition's frame to its parent's: rotated first, then moved.
b2Vec2 Placed(const b2PolyDef* def, const b2Vec2& local)
{
    return def->localPosition + b2Mul(b2Mat22(def->localRotation), local);
}

// The cross product is a distance only for a direction of length 1. The line is endless, so points
// beyond a segment's ends count as near too.
float DistanceToLine(const b2Vec2& point, const b2Vec2& origin, const b2Vec2& unitDirection)
{
    return std::fabs(b2Cross(unitDirection, point - origin));
}

// Replaces the vertices q+1 .. q+hidden (wrapping) by point: the new list starts at the point and ends at q.
void ReplaceHiddenVertices(b2PolyDef* def, int count, int q, int hidden, const b2Vec2& point)
{
    // The copy is needed because the new list is written over the vertices still to be read. With
    // four vertices, q = 3 and one hidden, vertex 0 is dropped and the result is the point, then
    // old 1, 2 and 3.
    b2Vec2 old[b2_maxPolyVertices];
    for (int i = 0; i < count; ++i) old[i] = def->vertices[i];
    int k = 0;
    def->vertices[k++] = point;
    for (int j = q + hidden + 1; j <= q + count; ++j) def->vertices[k++] = old[j % count];
    def->vertexCount = k;
}

}  // namespace

void RecenterPolyDef(b2PolyDef* def)
{
    if (!def) return;
    const int count = VertexCount(def);
    if (count == 0) return;
    b2Vec2 c;
    for (int i = 0; i < count; ++i) c += def->vertices[i];
    // This is the mean of the vertices, not the centre of the area. A square from (0, 0) to (2, 2)
    // gets the corners at 1 and -1 and its position moves by (1, 1), turned by the local rotation.
    c *= 1.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) def->vertices[i] -= c;
    def->localPosition += b2Mul(b2Mat22(def->localRotation), c);
}

// The point is given in the definition's current frame. A full array ignores it without notice.
void AddPolyDefVertex(b2PolyDef* def, const b2Vec2& point, bool snap)
{
    if (!def || def->vertexCount < 0 || def->vertexCount >= b2_maxPolyVertices) return;
    const int n = def->vertexCount;
    b2Vec2* v = def->vertices;

    // Centred with the point among the vertices; the point keeps its place through the frame's shift.
    v[n] = point;
    def->vertexCount = n + 1;
    RecenterPolyDef(def);
    if (n == 0) return;
    // The recentring has shifted the new point with the others, so it is read back. The count then
    // returns to n, so that the tests below see only the old outline.
    const b2Vec2 p = v[n];
    def->vertexCount = n;

    if (snap) {
        for (int i = 0; i < n; ++i) {
            if (b2Distance(p, v[i]) < kPolyDefSnapDistance) {
                RecenterPolyDef(def);
                return;
            }
        }
        if (n == 2) {
            b2Vec2 d = v[1] - v[0];
            const float length = d.Length();
            // Two vertices at one place have no line to extend.
            if (length > 0.0f) {
                d *= 1.0f / length;
                if (DistanceToLine(p, v[0], d) < kPolyDefLineDistance) {
                    // A point near the line would make a sliver of a triangle, so it lengthens the
                    // segment instead. On a segment of length 2, g = 3 replaces v[1], g = -1
                    // replaces v[0], and g = 1 changes neither.
                    const float g = b2Dot(p - v[0], d);
                    if (g < 0.0f)
                        v[0] = p;
                    else if (g > length)
                        v[1] = p;
                    return;
                }
            }
        }
    }

    if (n < 3) {
        v[n] = p;
        def->vertexCount = n + 1;
        // A clockwise triangle is turned round, since the containment and facing tests take the
        // inside to lie to the left of each edge. Swapping two vertices leaves the mean as it is.
        if (def->vertexCount == 3 && b2Cross(v[1] - v[0], v[2] - v[0]) < 0.0f) std::swap(v[0], v[1]);
        return;
    }

    if (PolyDefContainsPoint(def, p)) {
        // The outline stays as it was, but its frame is still centred with the rejected point
        // included; this undoes that.
        RecenterPolyDef(def);
        return;
    }

    bool facing[b2_maxPolyVertices];
    int facingCount = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[i + 1 < n ? i + 1 : 0];
        facing[i] = b2Cross(b - a, p - a) < 0.0f;
        if (facing[i]) ++facingCount;
    }
    v[n] = p;
    def->vertexCount = n + 1;
    if (facingCount == 0) return;
    int q = -1;
    // On a convex outline the edges facing the point form one run, which may wrap past index 0.
    // Its start is the facing edge whose predecessor does not face, and the vertices inside the
    // run are hidden.
    for (int i = 0; i < n && q < 0; ++i)
        if (facing[i] && !facing[i > 0 ? i - 1 : n - 1]) q = i;
    // Every edge faces the point only in a clockwise outline: the point stays appended.
    if (q < 0) return;
    ReplaceHiddenVertices(def, n, q, facingCount - 1, p);
    RecenterPolyDef(def);
}

void RepairShapeDef(b2ShapeDef* def)
{
    if (!def) return;
    switch (def->type) {
    case e_circleShape: {
        auto* circle = static_cast<b2CircleDef*>(def);
        if (circle->radius < kShapeDefMinimumSize) circle->radius = kShapeDefMinimumSize;
        return;
    }
    case e_boxShape: {
        auto* box = static_cast<b2BoxDef*>(def);
        if (box->extents.x < kShapeDefMinimumSize) box->extents.x = kShapeDefMinimumSize;
        if (box->extents.y < kShapeDefMinimumSize) box->extents.y = kShapeDefMinimumSize;
        return;
    }
    case e_polyShape: break;
    default: return;
    }

    auto* poly = static_cast<b2PolyDef*>(def);
    const int count = VertexCount(poly);
    if (count >= 3) return;
    const float h = kShapeDefMinimumSize;
    const b2Vec2 q = Placed(poly, count > 0 ? poly->vertices[0] : b2Vec2());
    b2Vec2 corners[4];
    const b2Vec2 w = count == 2 ? Placed(poly, poly->vertices[1]) : q;
    // Two points further apart than h become a bar between them, 2h thick. Anything less becomes a
    // square with half side h around the first point.
    if (count == 2 && b2Distance(q, w) > h) {
        b2Vec2 s = w - q;
        s *= h / s.Length();
        s = b2Mul(b2Mat22(kQuarterTurn), s);
        corners[0] = q + s;
        corners[1] = q - s;
        corners[2] = w + s;
        corners[3] = w - s;
    } else {
        corners[0] = q + b2Vec2(h, h);
        corners[1] = q + b2Vec2(-h, h);
        corners[2] = q + b2Vec2(-h, -h);
        corners[3] = q + b2Vec2(h, -h);
    }
    // The corners are in the parent's frame, so the frame starts again unturned; subtracting the
    // position alone is then enough to convert each one. Snapping is off, as it could swallow
    // corners this close together.
    poly->localPosition.SetZero();
    poly->localRotation = 0.0f;
    poly->vertexCount = 0;
    // Each addition recentres the frame, so every corner is handed over in the frame of the moment.
    for (const b2Vec2& corner : corners) AddPolyDefVertex(poly, corner - poly->localPosition, false);
}

bool PolyDefContainsPoint(const b2PolyDef* def, const b2Vec2& point)
{
    if (!def) return false;
    const int count = VertexCount(def);
    const b2Vec2* v = def->vertices;
    if (count == 0) return false;
    if (count == 1) return b2Distance(point, v[0]) < kPolyDefPickDistance;
    if (count == 2) {
        const b2Vec2 e = v[1] - v[0];
        const float lengthSquared = b2Dot(e, e);
        // A segment of no length is its one point.
        if (lengthSquared <= 0.0f) return b2Distance(point, v[0]) < kPolyDefPickDistance;
        const float t = b2Dot(point - v[0], e) / lengthSquared;
        // The ends are cut off square: a point beyond either end misses even within the pick
        // distance.
        if (t < 0.0f || t > 1.0f) return false;
        return b2Distance(point, v[0] + t * e) < kPolyDefPickDistance;
    }
    for (int i = 0; i < count; ++i) {
        const b2Vec2 e = v[i + 1 < count ? i + 1 : 0] - v[i];
        // The first test asks the same of the origin, so the vertices must be centred, and a
        // clockwise outline contains nothing. A point exactly on an edge counts as inside.
        if (b2Cross(e, -v[i]) < 0.0f || b2Cross(e, point - v[i]) < 0.0f) return false;
    }
    return true;
}

int NearestPolyDefVertex(const b2PolyDef* def, const b2Vec2& point)
{
    if (!def) return -1;
    const int count = VertexCount(def);
    int nearest = -1;
    float best = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float distance = b2Distance(point, def->vertices[i]);
        // Of equally near vertices the one with the lowest index wins; -1 means there is none.
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

float DistanceToSegment(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b)
{
    const b2Vec2 ab = b - a;
    const float lengthSquared = b2Dot(ab, ab);
    float t = lengthSquared > 0.0f ? b2Dot(p - a, ab) / lengthSquared : 0.0f;
    // Clamping measures to the nearer end beyond the segment: from (0, 0) to (4, 0), the point (7,
    // 4) has t = 1.75, cut to 1, and the distance 5.
    t = b2Clamp(t, 0.0f, 1.0f);
    return b2Distance(p, a + t * ab);
}
