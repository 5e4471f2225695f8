/*
 * Turns a body's circles and polygons into rings of quads just inside their edges and draws them
 * at a given pose. BuildShapeMeshes empties the mesh and passes each shape to BuildShapeMesh,
 * which picks the circle or the polygon builder; both add their quads through AddQuad. The quads
 * stay in the body's frame, so Render can place copies of them at a new pose without building
 * again.
 */
#include "ShapeMesh.h"

#include <cmath>

#include "EngineGlobal.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2CircleShape.h"
#include "b2PolyShape.h"
#include "b2Shape.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kNormaliseEpsilon = 1.1920929e-7f;
constexpr float kBandZ = 0.5f;
constexpr int kBandBlend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;

// A vector too short to normalise keeps its length.
b2Vec2 Unit(b2Vec2 v)
{
    const float length = v.Length();
    if (length < kNormaliseEpsilon) return v;
    return (1.0f / length) * v;
}

void AddQuad(ShapeMesh& mesh, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c, const b2Vec2& d)
{
    hgeQuad quad{};
    const b2Vec2* corners[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) quad.v[i] = {corners[i]->x, corners[i]->y, kBandZ, 0xFFFFFFFF, 0.0f, 0.0f};
    quad.tex = 0;
    quad.blend = kBandBlend;
    mesh.bandQuads.push_back(quad);
}

void AddCircleBand(ShapeMesh& mesh, const CircleShape& circle)
{
    const float r = circle.radius;
    const b2Vec2 c = circle.localPosition;
    // A radius of 15 has a circumference of about 94.2, which gives 31 segments slightly longer
    // than 3. A radius below about 0.48 rounds down to 0, and the next line then keeps the step
    // from dividing by zero.
    int n = static_cast<int>(r * kTwoPi / kCircleSegmentLength);
    if (n < 1) n = 1;
    const float step = kTwoPi / static_cast<float>(n);
    b2Vec2 previousRim = c + b2Vec2(r, 0.0f);
    b2Vec2 previousInner = c + b2Vec2(r - kShapeBandWidth, 0.0f);
    float angle = 0.0f;
    for (int k = 1; k <= n; ++k) {
        angle += step;
        const b2Vec2 u(std::cos(angle), std::sin(angle));
        const b2Vec2 rim = c + r * u;
        const b2Vec2 inner = c + (r - kShapeBandWidth) * u;
        AddQuad(mesh, previousRim, rim, inner, previousInner);
        previousRim = rim;
        previousInner = inner;
    }
}

// kShapeBandWidth inside both edges of a convex counter-clockwise corner.
b2Vec2 InnerCorner(const b2Vec2& previous, const b2Vec2& vertex, const b2Vec2& next)
{
    const b2Vec2 u = Unit(previous - vertex);
    const b2Vec2 w = Unit(next - vertex);
    const b2Vec2 b = Unit(u + w);
    // For a counter-clockwise corner this is minus the sine of half the corner's angle: dividing
    // by it stretches the step until both edges are kShapeBandWidth away, and its sign turns the
    // step inward. Corner (0,0) between previous (0,10) and next (10,0) gives b of about (0.707,
    // 0.707), cross -0.707 and the result (4,4).
    const float cross = u.x * b.y - u.y * b.x;
    // A straight corner (or repeated vertex) has no bisector: step in along the edge's inner normal instead.
    if (std::fabs(cross) < kNormaliseEpsilon) return vertex + kShapeBandWidth * b2Vec2(u.y, -u.x);
    return vertex - (kShapeBandWidth / cross) * b;
}

void AddPolygonBand(ShapeMesh& mesh, const PolyShape& poly)
{
    const int count = poly.vertexCount;
    if (count < 2) return;
    b2Vec2 ring[b2_maxPolyVertices];
    b2Vec2 inner[b2_maxPolyVertices];
    for (int i = 0; i < count; ++i) ring[i] = poly.vertices[i] + poly.localCentroid;
    // The inner corners come before the quads, because each quad needs those of two neighbouring
    // vertices. Adding count before the remainder keeps the index from going negative at vertex 0.
    for (int i = 0; i < count; ++i)
        inner[i] = InnerCorner(ring[(i + count - 1) % count], ring[i], ring[(i + 1) % count]);
    for (int i = 0; i < count; ++i) {
        const int p = (i + count - 1) % count;
        AddQuad(mesh, ring[p], ring[i], inner[i], inner[p]);
    }
}

}  // namespace

void ShapeMesh::Render(const b2Vec2& position, float angle, DWORD colour) const
{
    if (!g_Hge) return;
    const hgeVector at(position.x, position.y);
    for (const hgeQuad& quad : bandQuads) {
        hgeQuad placed;
        ViewTransform::TransformQuad(&placed, &quad, &at, angle);
        for (hgeVertex& v : placed.v) v.col = colour;
        g_Hge->Gfx_RenderQuad(&placed);
    }
}

void BuildShapeMeshes(ShapeMesh& mesh, b2Body* body)
{
    mesh.bandQuads.clear();
    if (!body) return;
    for (const PhysShape* shape = body->shapeList; shape; shape = shape->next) BuildShapeMesh(mesh, shape);
}

void BuildShapeMesh(ShapeMesh& mesh, const PhysShape* shape)
{
    if (!shape) return;
    if (shape->type == e_circleShape)
        AddCircleBand(mesh, *static_cast<const CircleShape*>(shape));
    else if (shape->type == e_polyShape)
        AddPolygonBand(mesh, *static_cast<const PolyShape*>(shape));
}

void FreeShapeMeshes(ShapeMesh* meshes)
{
    delete meshes;
}

void DrawShapeMeshes(const ShapeMesh* meshes, const b2Vec2& position, float angle, DWORD colour)
{
    if (meshes) meshes->Render(position, angle, colour);
}
