/*
 * Checks how shape definitions turn into the shapes a body carries: mass, centre and inertia from
 * ComputeMass, refusal of bad geometry, and the stored vertices, normals and inset core. Two
 * helpers build polygon definitions and leave the density to the caller. The tests either ask a
 * definition directly or pass it through AddBody and read body->shapeList back, casting to
 * PolyShape for the polygon fields. No world is advanced, so what is read is the state at
 * creation.
 */
#include "SceneHelpers.h"

#include "b2CircleShape.h"
#include "b2PolyShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Spaces the vertices evenly on a circle about the origin, anticlockwise from (radius, 0), the
// winding a valid polygon needs. For count 4 and radius 10 they are (10, 0), (0, 10), (-10, 0) and
// (0, -10), up to rounding.
b2PolyDef RegularPolygon(int32 count, float radius)
{
    b2PolyDef def;
    def.vertexCount = count;
    for (int32 i = 0; i < count; ++i) {
        const float a = 2.0f * b2_pi * static_cast<float>(i) / static_cast<float>(count);
        def.vertices[i].Set(radius * std::cos(a), radius * std::sin(a));
    }
    return def;
}

// A right triangle wound anticlockwise, with area 4.5 and its centroid at (1, 1), since each axis
// averages 0, 0 and 3.
b2PolyDef Triangle()
{
    b2PolyDef def;
    def.vertexCount = 3;
    def.vertices[0].Set(0.0f, 0.0f);
    def.vertices[1].Set(3.0f, 0.0f);
    def.vertices[2].Set(0.0f, 3.0f);
    return def;
}

TEST(ShapeTest, MassTableOfTheThreeKinds)
{
    b2CircleDef circle;
    circle.radius = 2.0f;
    circle.density = 3.0f;
    b2BoxDef box;
    box.extents.Set(1.0f, 0.5f);
    box.density = 2.0f;
    b2PolyDef square;
    square.vertexCount = 4;
    square.vertices[0].Set(1.0f, 0.0f);
    square.vertices[1].Set(3.0f, 0.0f);
    square.vertices[2].Set(3.0f, 2.0f);
    square.vertices[3].Set(1.0f, 2.0f);
    square.density = 1.5f;
    b2PolyDef triangle = Triangle();
    triangle.density = 1.0f;
    b2ShapeDef unknown;
    unknown.density = 1.0f;

    struct Case { const b2ShapeDef* def; float mass; b2Vec2 center; float I; };
    const Case cases[] = {
        {&circle, 3.0f * b2_pi * 4.0f, b2Vec2(0, 0), 0.5f * 3.0f * b2_pi * 4.0f * 4.0f},
        {&box, 4.0f, b2Vec2(0, 0), 4.0f / 3.0f * 1.25f},
        // A 2 x 2 square off the origin: the same inertia as the box of the same size.
        {&square, 6.0f, b2Vec2(2, 1), 6.0f / 3.0f * 2.0f},
        {&triangle, 4.5f, b2Vec2(1, 1), 4.5f * (9.0f + 9.0f) / 18.0f},
        {&unknown, 0.0f, b2Vec2(0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        MassData md;
        c.def->ComputeMass(&md);
        // The tolerance grows with the expected value, to about 0.0039 for the circle's mass of
        // 37.7, and the added 1 keeps it above zero where 0 is expected.
        EXPECT_NEAR(md.mass, c.mass, 1e-4f * (1.0f + c.mass));
        EXPECT_NEAR(md.center.x, c.center.x, 1e-5f);
        EXPECT_NEAR(md.center.y, c.center.y, 1e-5f);
        EXPECT_NEAR(md.I, c.I, 1e-4f * (1.0f + c.I));
    }
}

TEST(ShapeTest, InvalidPolygonDefinitionsAreRefusedWithZeroMass)
{
    b2PolyDef two;
    two.vertexCount = 2;
    // Filled with 128 vertices and only then marked as 129, so the helper does not write a vertex
    // beyond the limit.
    b2PolyDef tooMany = RegularPolygon(128, 10.0f);
    tooMany.vertexCount = 129;
    b2PolyDef flat;
    flat.vertexCount = 3;
    flat.vertices[1].Set(1.0f, 1.0f);
    flat.vertices[2].Set(2.0f, 2.0f);
    b2PolyDef clockwise = Triangle();
    // Swapping two vertices reverses the winding, which turns the signed area from 4.5 to -4.5.
    std::swap(clockwise.vertices[1], clockwise.vertices[2]);
    b2BoxDef flatBox;
    flatBox.extents.Set(0.0f, 1.0f);

    auto world = scene::MakeWorld();
    for (b2ShapeDef* def : {static_cast<b2ShapeDef*>(&two), static_cast<b2ShapeDef*>(&tooMany),
             static_cast<b2ShapeDef*>(&flat), static_cast<b2ShapeDef*>(&clockwise), static_cast<b2ShapeDef*>(&flatBox)}) {
        // With a density set, a mass of zero can only come from the refused geometry.
        def->density = 1.0f;
        EXPECT_FALSE(def->IsValid());
        MassData md;
        def->ComputeMass(&md);
        EXPECT_EQ(md.mass, 0.0f);
        EXPECT_EQ(md.I, 0.0f);
        BodyDef bd;
        bd.AddShape(def);
        b2Body* body = world->AddBody(&bd);
        // A refused shape does not fail the body: it is still created, but without shapes or mass,
        // and so counts as static.
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->shapeCount, 0);
        EXPECT_TRUE(body->IsStatic());
    }
}

TEST(ShapeTest, BoxBecomesPolygonWithInsetCore)
{
    auto world = scene::MakeWorld(b2Vec2());
    // The core lies 0.01 inside each face and stops at zero: 1 - 0.01 = 0.99, while 0.004 - 0.01
    // would be negative and becomes 0.
    struct Case { b2Vec2 extents; b2Vec2 core; };
    const Case cases[] = {
        {b2Vec2(1.0f, 0.5f), b2Vec2(0.99f, 0.49f)},
        {b2Vec2(0.004f, 0.008f), b2Vec2(0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        b2Body* body = scene::AddBox(*world, b2Vec2(5.0f, 5.0f), c.extents, 2.0f);
        ASSERT_EQ(body->shapeCount, 1);
        const PhysShape* shape = body->shapeList;
        ASSERT_EQ(shape->type, e_polyShape);
        const auto* poly = static_cast<const PolyShape*>(shape);
        ASSERT_EQ(poly->vertexCount, 4);
        for (int32 i = 0; i < 4; ++i) {
            // Absolute values leave open which corner comes first.
            EXPECT_NEAR(std::fabs(poly->vertices[i].x), c.extents.x, 1e-6f);
            EXPECT_NEAR(std::fabs(poly->vertices[i].y), c.extents.y, 1e-6f);
            EXPECT_NEAR(std::fabs(poly->coreVertices[i].x), c.core.x, 1e-6f);
            EXPECT_NEAR(std::fabs(poly->coreVertices[i].y), c.core.y, 1e-6f);
            EXPECT_NEAR(poly->normals[i].Length(), 1.0f, 1e-6f);
        }
    }
}

TEST(ShapeTest, TriangleVerticesAreKeptAboutItsCentroid)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2PolyDef triangle = Triangle();
    triangle.density = 1.0f;
    BodyDef bd;
    bd.AddShape(&triangle);
    b2Body* body = world->AddBody(&bd);
    ASSERT_EQ(body->shapeCount, 1);
    const auto* poly = static_cast<const PolyShape*>(body->shapeList);
    // The definition's vertices less the centroid (1, 1), in the same order: (3, 0) becomes (2,
    // -1).
    const b2Vec2 expected[] = {b2Vec2(-1, -1), b2Vec2(2, -1), b2Vec2(-1, 2)};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(poly->vertices[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(poly->vertices[i].y, expected[i].y, 1e-5f);
    }
    EXPECT_NEAR(body->position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(poly->position.x, 1.0f, 1e-5f);
    // The farthest vertices, (2, -1) and (-1, 2), are both sqrt(4 + 1) from the centroid.
    EXPECT_NEAR(poly->maxRadius, std::sqrt(5.0f), 1e-5f);
}

TEST(ShapeTest, PolygonOf128VerticesKeepsAllNormals)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2PolyDef def = RegularPolygon(b2_maxPolyVertices, 100.0f);
    def.density = 1.0f;
    BodyDef bd;
    bd.AddShape(&def);
    bd.position.Set(0.0f, 500.0f);
    b2Body* body = world->AddBody(&bd);
    ASSERT_EQ(body->shapeCount, 1);
    const auto* poly = static_cast<const PolyShape*>(body->shapeList);
    ASSERT_EQ(poly->vertexCount, 128);
    for (int32 i = 0; i < 128; ++i) {
        // Vertices are kept about the centroid, so an edge's midpoint points outwards and a
        // positive dot product means the normal does too. The modulo closes the loop from vertex
        // 127 back to 0.
        const b2Vec2 mid = 0.5f * (poly->vertices[i] + poly->vertices[(i + 1) % 128]);
        EXPECT_NEAR(poly->normals[i].Length(), 1.0f, 1e-5f);
        EXPECT_GT(b2Dot(poly->normals[i], mid), 0.0f) << "normal " << i << " points inwards";
    }
    EXPECT_FALSE(body->IsFrozen());
}

TEST(ShapeTest, ContainsPointIncludesTheBoundary)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* box = scene::AddBox(*world, b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 1.0f), 1.0f);
    b2Body* circle = scene::AddCircle(*world, b2Vec2(10.0f, 0.0f), 2.0f, 1.0f);
    struct Case { const b2Body* body; b2Vec2 p; bool inside; };
    // Points are in world coordinates: (12, 0) lies exactly on the rim of the circle of radius 2
    // around (10, 0).
    const Case cases[] = {
        {box, b2Vec2(0.0f, 0.0f), true},
        {box, b2Vec2(1.0f, 0.5f), true},
        {box, b2Vec2(1.0f, 1.0f), true},
        {box, b2Vec2(1.01f, 0.0f), false},
        {circle, b2Vec2(12.0f, 0.0f), true},
        {circle, b2Vec2(10.0f, -2.0f), true},
        {circle, b2Vec2(12.01f, 0.0f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.body->shapeList->ContainsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(ShapeTest, SupportPointUsesTheCore)
{
    auto world = scene::MakeWorld(b2Vec2());
    b2Body* box = scene::AddBox(*world, b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 1.0f), 1.0f);
    b2Body* circle = scene::AddCircle(*world, b2Vec2(10.0f, 0.0f), 2.0f, 1.0f);
    // The direction leans to the upper right, so the answer is that corner of the core, not the
    // outer corner (1, 1).
    const b2Vec2 p = box->shapeList->SupportPoint(b2Vec2(1.0f, 0.9f));
    EXPECT_NEAR(p.x, 0.99f, 1e-5f);
    EXPECT_NEAR(p.y, 0.99f, 1e-5f);
    // The direction need not have unit length: the result is still the core radius, 2 - 0.01 =
    // 1.99, below the centre.
    const b2Vec2 q = circle->shapeList->SupportPoint(b2Vec2(0.0f, -5.0f));
    EXPECT_NEAR(q.x, 10.0f, 1e-5f);
    EXPECT_NEAR(q.y, -1.99f, 1e-5f);
}

}  // namespace
