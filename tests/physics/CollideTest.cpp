/*
 * Calls the narrow-phase collide functions directly on pairs of shapes and compares the manifolds
 * with values worked out by hand. The fixture adds bodies to a world just to obtain their shapes,
 * which the tests then pass in either order. Most checks are tables of point count, separation and
 * normal, and swapping the shapes must reverse the normal while the separation stays the same.
 * Further tests look at the contact ids and at the clipping step by itself.
 */
#include "SceneHelpers.h"

#include "b2CircleShape.h"
#include "b2Collision.h"
#include "b2PolyShape.h"

#include <gtest/gtest.h>

namespace {

// Shapes for the collide functions: bodies in a world without gravity, never stepped.
class CollideTest : public ::testing::Test
{
protected:
    // Returns the first shape of a new body in the fixture's world, so the pointer is good while
    // that body exists. Bodies from earlier table rows stay in the world, but the collide calls
    // look at just the two shapes given.
    const CircleShape* Circle(b2Vec2 p, float r)
    {
        return static_cast<const CircleShape*>(scene::AddCircle(*world, p, r, 1.0f)->shapeList);
    }
    const PolyShape* Square(b2Vec2 p, float half, float angle = 0.0f)
    {
        return static_cast<const PolyShape*>(scene::AddBox(*world, p, b2Vec2(half, half), 1.0f, angle)->shapeList);
    }

    std::unique_ptr<PhysWorld> world = scene::MakeWorld(b2Vec2());
};

TEST_F(CollideTest, CircleCircleTable)
{
    // With both radii 1, separation is the centre distance minus 2. At distance 2.5 the gap is
    // 0.5, which gives no point unless keep is set; at exactly 2.0 the circles touch and do give
    // one. Coincident centres have no direction between them, so the expected normal is the fixed
    // fallback (0, 1).
    struct Case { b2Vec2 c1; b2Vec2 c2; bool keep; int32 count; float separation; b2Vec2 normal; };
    const Case cases[] = {
        {b2Vec2(0, 0), b2Vec2(2.5f, 0), false, 0, 0.0f, b2Vec2()},
        {b2Vec2(0, 0), b2Vec2(2.5f, 0), true, 1, 0.5f, b2Vec2(1, 0)},
        {b2Vec2(0, 0), b2Vec2(0, 1.5f), false, 1, -0.5f, b2Vec2(0, 1)},
        {b2Vec2(0, 0), b2Vec2(0, 0), false, 1, -2.0f, b2Vec2(0, 1)},
        {b2Vec2(0, 0), b2Vec2(2.0f, 0), false, 1, 0.0f, b2Vec2(1, 0)},
    };
    for (const Case& c : cases) {
        const CircleShape* a = Circle(c.c1, 1.0f);
        const CircleShape* b = Circle(c.c2, 1.0f);
        ContactManifold m;
        CollideCircleCircle(&m, a, b, c.keep);
        ASSERT_EQ(m.pointCount, c.count);
        if (c.count == 0)
            continue;
        EXPECT_NEAR(m.points[0].separation, c.separation, 1e-5f);
        EXPECT_NEAR(m.normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(m.normal.y, c.normal.y, 1e-6f);
        EXPECT_EQ(m.points[0].id.key, 0u);
        // The point lies on the rim of the second circle.
        EXPECT_NEAR(b2Distance(m.points[0].position, c.c2), 1.0f, 1e-5f);

        ContactManifold swapped;
        CollideCircleCircle(&swapped, b, a, c.keep);
        ASSERT_EQ(swapped.pointCount, 1);
        // The fallback normal is the same in both orders, so the reversal below does not hold for
        // coincident centres.
        if (c.c1 == c.c2)
            continue;
        EXPECT_NEAR(swapped.normal.x, -m.normal.x, 1e-6f);
        EXPECT_NEAR(swapped.normal.y, -m.normal.y, 1e-6f);
        EXPECT_NEAR(swapped.points[0].separation, m.points[0].separation, 1e-5f);
    }
}

TEST_F(CollideTest, PolyCircleTable)
{
    // In a face region the separation is the distance to the face minus the radius: 1.3 - 1 - 0.5
    // = -0.2 above the top. Near a corner the distance to the vertex counts: (0.3, 0.4) is 0.5
    // long, giving the normal (0.6, 0.8). The circle at (1.5, 1.5) is just 0.5 from each of the
    // two nearest face lines, under its radius of 0.6, yet misses because the corner is about
    // 0.707 away.
    struct Case {
        b2Vec2 circle; float radius; int32 count; float separation; b2Vec2 normal;
        uint8 edge; uint8 vertex;
    };
    const Case cases[] = {
        // Centre inside, nearest to the right face (edge 3 runs from (1,-1) to (1,1)).
        {b2Vec2(0.8f, 0.1f), 0.5f, 1, -0.2f - 0.5f, b2Vec2(1, 0), 3, b2_nullFeature},
        // Outside the top face, within reach.
        {b2Vec2(0.2f, 1.3f), 0.5f, 1, -0.2f, b2Vec2(0, 1), 0, b2_nullFeature},
        // Corner region of (1, 1), which is vertex 0.
        {b2Vec2(1.3f, 1.4f), 0.6f, 1, 0.5f - 0.6f, b2Vec2(0.6f, 0.8f), b2_nullFeature, 0},
        // Too far.
        {b2Vec2(2.0f, 0.0f), 0.5f, 0, 0.0f, b2Vec2(), 0, 0},
        {b2Vec2(1.5f, 1.5f), 0.6f, 0, 0.0f, b2Vec2(), 0, 0},
    };
    for (const Case& c : cases) {
        const PolyShape* square = Square(b2Vec2(0, 0), 1.0f);
        const CircleShape* circle = Circle(c.circle, c.radius);
        ContactManifold m;
        CollidePolyCircle(&m, square, circle, false);
        ASSERT_EQ(m.pointCount, c.count) << c.circle.x << "," << c.circle.y;
        if (c.count == 0)
            continue;
        EXPECT_NEAR(m.points[0].separation, c.separation, 1e-5f);
        EXPECT_NEAR(m.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(m.normal.y, c.normal.y, 1e-5f);
        EXPECT_EQ(m.points[0].id.features.referenceFace, b2_nullFeature);
        // A face contact is named by its edge and a corner contact by its vertex, with the other
        // field null, so the id tells the two kinds apart.
        EXPECT_EQ(m.points[0].id.features.incidentEdge, c.edge);
        EXPECT_EQ(m.points[0].id.features.incidentVertex, c.vertex);
        // Steps back from the centre by one radius against the normal. For the first case that is
        // (0.8 - 0.5, 0.1) = (0.3, 0.1), on the circle's rim inside the square.
        const b2Vec2 expected = c.circle - c.radius * m.normal;
        EXPECT_NEAR(m.points[0].position.x, expected.x, 1e-5f);
        EXPECT_NEAR(m.points[0].position.y, expected.y, 1e-5f);
    }
}

TEST_F(CollideTest, PolyPolyTableWithSwappedShapes)
{
    // The axis-aligned squares have half size 1, so their separation is the centre distance minus
    // 2, for example 1.9 - 2 = -0.1. Turned by 45 degrees, B reaches sqrt(2), about 1.414, below
    // its centre, so from 2.4 it dips about 0.014 into the top face. As with circles, keep retains
    // the points across a gap.
    struct Case { b2Vec2 posB; float angleB; bool keep; int32 count; float separation; b2Vec2 normal; };
    const Case cases[] = {
        {b2Vec2(1.9f, 0.0f), 0.0f, false, 2, -0.1f, b2Vec2(1, 0)},
        {b2Vec2(0.0f, -1.95f), 0.0f, false, 2, -0.05f, b2Vec2(0, -1)},
        {b2Vec2(2.2f, 0.0f), 0.0f, false, 0, 0.0f, b2Vec2()},
        {b2Vec2(2.2f, 0.0f), 0.0f, true, 2, 0.2f, b2Vec2(1, 0)},
        // A diamond resting a corner into the top face: one point.
        {b2Vec2(0.0f, 2.4f), 0.25f * b2_pi, false, 1, (2.4f - std::sqrt(2.0f)) - 1.0f, b2Vec2(0, 1)},
    };
    for (const Case& c : cases) {
        const PolyShape* a = Square(b2Vec2(0, 0), 1.0f);
        const PolyShape* b = Square(c.posB, 1.0f, c.angleB);
        ContactManifold m;
        CollidePolyPoly(&m, a, b, c.keep);
        ASSERT_EQ(m.pointCount, c.count) << c.posB.x << "," << c.posB.y;
        if (c.count == 0)
            continue;
        for (int32 i = 0; i < m.pointCount; ++i)
            EXPECT_NEAR(m.points[i].separation, c.separation, 1e-4f);
        EXPECT_NEAR(m.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(m.normal.y, c.normal.y, 1e-5f);

        ContactManifold swapped;
        CollidePolyPoly(&swapped, b, a, c.keep);
        ASSERT_EQ(swapped.pointCount, m.pointCount);
        // The normal runs from the first argument to the second, so it turns round with the order.
        EXPECT_NEAR(swapped.normal.x, -m.normal.x, 1e-5f);
        EXPECT_NEAR(swapped.normal.y, -m.normal.y, 1e-5f);
        for (int32 i = 0; i < swapped.pointCount; ++i)
            EXPECT_NEAR(swapped.points[i].separation, c.separation, 1e-4f);
    }
}

TEST_F(CollideTest, NearlyEqualSeparationsKeepTheFirstPolygonAsReference)
{
    // Equal squares side by side: both separations are equal, so A is the reference (flip 0).
    const PolyShape* a = Square(b2Vec2(0, 0), 1.0f);
    const PolyShape* b = Square(b2Vec2(1.9f, 0.0f), 1.0f);
    ContactManifold m;
    CollidePolyPoly(&m, a, b, false);
    ASSERT_EQ(m.pointCount, 2);
    for (int32 i = 0; i < 2; ++i)
        EXPECT_EQ(m.points[i].id.features.flip, 0);

    ContactManifold swapped;
    // With the order swapped the tie remains, and flip stays 0 because the reference follows the
    // argument order, not the particular square.
    CollidePolyPoly(&swapped, b, a, false);
    ASSERT_EQ(swapped.pointCount, 2);
    EXPECT_EQ(swapped.points[0].id.features.flip, 0);

    // A tilted square dipping a corner into a large one: only the large one's face separates
    // little, so it is the reference and the ids are flipped.
    const PolyShape* small = Square(b2Vec2(0.0f, 0.0f), 1.0f, 0.3f);
    // The large square's top lies at -11.2 + 10 = -1.2, and the small one's lowest corner at -(cos
    // 0.3 + sin 0.3), about -1.251. That is an overlap of about 0.051, against about 2.8 along the
    // best face of the small square.
    const PolyShape* big = Square(b2Vec2(0.0f, -11.2f), 10.0f);
    CollidePolyPoly(&m, small, big, false);
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.points[0].id.features.flip, 1);
    EXPECT_NEAR(m.normal.x, 0.0f, 1e-5f);
    // The reference face belongs to the second shape and points up, but the manifold's normal must
    // still run from the first shape to the second, so it points down.
    EXPECT_NEAR(m.normal.y, -1.0f, 1e-5f);
    EXPECT_NEAR(m.points[0].separation, 1.2f - (std::cos(0.3f) + std::sin(0.3f)), 1e-4f);
}

TEST_F(CollideTest, ClipKeepsPointsBehindTheLine)
{
    // The segment runs from x = -1 to x = 1 and the line keeps points with x up to the offset. At
    // offset 0.5 the first point stays, and the second is replaced by the crossing at 0.5 but
    // keeps its id. At offset -2 both ends lie beyond the line and nothing is left.
    ClipVertex in[2];
    in[0].v.Set(-1.0f, 0.0f);
    in[0].id.key = 1;
    in[1].v.Set(1.0f, 0.0f);
    in[1].id.key = 2;
    ClipVertex out[2];
    ASSERT_EQ(ClipSegmentToLine(out, in, b2Vec2(1.0f, 0.0f), 0.5f), 2);
    EXPECT_FLOAT_EQ(out[0].v.x, -1.0f);
    EXPECT_FLOAT_EQ(out[1].v.x, 0.5f);
    EXPECT_EQ(out[1].id.key, 2u);
    EXPECT_EQ(ClipSegmentToLine(out, in, b2Vec2(1.0f, 0.0f), -2.0f), 0);
}

}  // namespace
