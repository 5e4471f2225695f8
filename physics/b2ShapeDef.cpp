/*
 * Checks shape definitions and derives their mass data. Polygon sums use triangles from the origin
 * with signed areas, so the origin may lie outside the outline and counter-clockwise order counts
 * as positive. ComputeMass calls IsValid first, which keeps its polygon branch from dividing by a
 * zero area.
 */
#include "b2ShapeDef.h"

float PolyArea(const b2Vec2* vs, int32 count)
{
    // Adds half the cross product of each edge's ends, the last vertex joining the first: the
    // square (0,0), (1,0), (1,1), (0,1) gives 0 + 0.5 + 0.5 + 0 = 1.
    float area = 0.0f;
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& e1 = vs[i];
        const b2Vec2& e2 = vs[i + 1 < count ? i + 1 : 0];
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

b2Vec2 PolyCentroid(const b2Vec2* vs, int32 count)
{
    b2Vec2 c;
    float area = 0.0f;
    const float inv3 = 1.0f / 3.0f;
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& e1 = vs[i];
        const b2Vec2& e2 = vs[i + 1 < count ? i + 1 : 0];
        const float triangleArea = 0.5f * b2Cross(e1, e2);
        area += triangleArea;
        // A triangle's centroid is (0 + e1 + e2) / 3, weighted here by its signed area; the total
        // weight is divided out at the end.
        c += triangleArea * inv3 * (e1 + e2);
    }
    // An empty list ends here too, with its area still zero.
    if (area == 0.0f)
        return b2Vec2();
    c *= 1.0f / area;
    return c;
}

bool b2ShapeDef::IsValid() const
{
    switch (type) {
    case e_circleShape:
        return true;
    case e_boxShape: {
        const b2Vec2& e = static_cast<const b2BoxDef*>(this)->extents;
        return e.x > 0.0f && e.y > 0.0f && e.IsValid();
    }
    case e_polyShape: {
        const auto* poly = static_cast<const b2PolyDef*>(this);
        if (poly->vertexCount < 3 || poly->vertexCount > b2_maxPolyVertices)
            return false;
        // A clockwise or flat outline would give a negative or zero mass.
        return PolyArea(poly->vertices, poly->vertexCount) > b2_epsilon;
    }
    default:
        return false;
    }
}

void b2ShapeDef::ComputeMass(MassData* massData) const
{
    *massData = MassData();
    if (!IsValid())
        return;

    switch (type) {
    case e_circleShape: {
        const float r = static_cast<const b2CircleDef*>(this)->radius;
        massData->mass = density * b2_pi * r * r;
        massData->I = 0.5f * massData->mass * r * r;
        break;
    }
    case e_boxShape: {
        const b2Vec2& e = static_cast<const b2BoxDef*>(this)->extents;
        // Extents are half-widths, so the area is 2x times 2y: extents (1, 1) at density 2 give
        // mass 8 and I = 8 / 3 * 2, about 5.33.
        massData->mass = 4.0f * density * e.x * e.y;
        massData->I = massData->mass / 3.0f * b2Dot(e, e);
        break;
    }
    case e_polyShape: {
        const auto* poly = static_cast<const b2PolyDef*>(this);
        b2Vec2 center;
        float area = 0.0f;
        float I = 0.0f;
        const float inv3 = 1.0f / 3.0f;
        for (int32 i = 0; i < poly->vertexCount; ++i) {
            const b2Vec2& e1 = poly->vertices[i];
            const b2Vec2& e2 = poly->vertices[i + 1 < poly->vertexCount ? i + 1 : 0];
            const float D = b2Cross(e1, e2);
            const float triangleArea = 0.5f * D;
            area += triangleArea;
            center += triangleArea * inv3 * (e1 + e2);
            const float intx2 = inv3 * (0.25f * (e1.x * e1.x + e2.x * e1.x + e2.x * e2.x));
            const float inty2 = inv3 * (0.25f * (e1.y * e1.y + e2.y * e1.y + e2.y * e2.y));
            I += D * (intx2 + inty2);
        }
        center *= 1.0f / area;
        massData->mass = density * area;
        massData->center = center;
        // The sum is taken about the origin, and the subtraction moves it to the centroid. A unit
        // square with a corner at the origin and density 1 gives 2/3 - 1/2 = 1/6.
        massData->I = density * (I - area * b2Dot(center, center));
        break;
    }
    default:
        break;
    }
}
