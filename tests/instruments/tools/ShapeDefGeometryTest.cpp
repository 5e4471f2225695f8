// Polygon shape definitions edited vertex by vertex stay convex, counter-clockwise and centred, and keep their
// place in the body; the repair makes every definition usable as a shape.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FloatTrap.h"
#include "ShapeDefGeometry.h"
#include "b2ShapeDef.h"

namespace {

constexpr float kPi = 3.14159265f;
// Largest error accepted in a coordinate after the trip through the definition's frame and back.
// It is absolute, so it does not grow with the size of the shape.
constexpr float kTolerance = 1e-3f;

// Where a vertex of the definition lies in the body.
b2Vec2 Placed(const b2PolyDef& def, int i)
{
    // The turn comes first and the offset second. A local vertex (5, 5) in a frame turned by a
    // quarter and placed at (10, 0) becomes (-5, 5) and then (5, 5).
    return def.localPosition + b2Mul(b2Mat22(def.localRotation), def.vertices[i]);
}

// Editing may shift localPosition and every local vertex while the shape itself stays put, so
// tests compare snapshots in body coordinates, not the raw vertices.
std::vector<b2Vec2> PlacedVertices(const b2PolyDef& def)
{
    std::vector<b2Vec2> placed;
    for (int i = 0; i < def.vertexCount; ++i) placed.push_back(Placed(def, i));
    return placed;
}

// Adds a vertex given where it is to lie in the body.
void AddAt(b2PolyDef& def, b2Vec2 inBody, bool snap)
{
    // Undoes Placed: the offset is taken off first, then the transposed matrix turns back. The
    // frame is read afresh on each call because adding a vertex recentres the definition; a local
    // point worked out before the previous addition would land elsewhere.
    AddPolyDefVertex(&def, b2MulT(b2Mat22(def.localRotation), inBody - def.localPosition), snap);
}

b2PolyDef Definition(const std::vector<b2Vec2>& local, b2Vec2 position = b2Vec2(), float angle = 0.0f)
{
    b2PolyDef def;
    def.localPosition = position;
    def.localRotation = angle;
    // Writes the array directly, past AddPolyDefVertex, so a test can start from vertices that are
    // off centre, clockwise, repeated or flat. Nothing checks the count here: callers must pass at
    // most b2_maxPolyVertices points.
    for (const b2Vec2& v : local) def.vertices[def.vertexCount++] = v;
    return def;
}

std::vector<b2Vec2> RegularPolygon(int n, float radius)
{
    std::vector<b2Vec2> points;
    for (int i = 0; i < n; ++i) {
        // Index 0 lies on the positive x axis and the rest follow counter-clockwise. For a hexagon
        // of radius 10, vertex 1 is near (5, 8.66), 2 near (-5, 8.66) and 3 at (-10, 0); expected
        // lists refer to them by index.
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

::testing::AssertionResult ConvexCounterClockwiseCentred(const b2PolyDef& def)
{
    const int n = def.vertexCount;
    b2Vec2 sum;
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = def.vertices[i];
        const b2Vec2& b = def.vertices[(i + 1) % n];
        const b2Vec2& c = def.vertices[(i + 2) % n];
        // The cross product of two successive edges is positive only for a left turn. Repeated or
        // collinear vertices give zero and fail too, and so does a definition of one or two
        // vertices.
        if (b2Cross(b - a, c - b) <= 0.0f) return ::testing::AssertionFailure() << "turns right or not at " << i;
        sum += a;
    }
    // Centred means that the average of the vertices is at the origin, not the centroid of the
    // area. Scaling the bound by n lets the average be off by kTolerance whatever the count.
    if (b2Distance(sum, b2Vec2()) > kTolerance * static_cast<float>(n))
        return ::testing::AssertionFailure() << "not centred: sum " << sum.x << "," << sum.y;
    return ::testing::AssertionSuccess();
}

void ExpectPlacedVertices(const b2PolyDef& def, const std::vector<b2Vec2>& expected, const std::string& name)
{
    // The count comes first and ends the helper on a mismatch, since the loop would otherwise
    // index past expected. Vertices are compared index by index, so the starting vertex and the
    // order matter as well as the positions.
    ASSERT_EQ(def.vertexCount, static_cast<int>(expected.size())) << name;
    for (int i = 0; i < def.vertexCount; ++i) {
        const b2Vec2 at = Placed(def, i);
        EXPECT_NEAR(at.x, expected[i].x, kTolerance) << name << " vertex " << i;
        EXPECT_NEAR(at.y, expected[i].y, kTolerance) << name << " vertex " << i;
    }
}

bool AllFinite(const b2PolyDef& def)
{
    if (!def.localPosition.IsValid() || !std::isfinite(def.localRotation)) return false;
    for (int i = 0; i < def.vertexCount; ++i)
        if (!def.vertices[i].IsValid()) return false;
    return true;
}

}  // namespace

TEST(ShapeDefGeometryTest, RecenteringKeepsTheShapeInPlace)
{
    // The local vertices average (16.67, 10). Recentring has to turn that offset by 0.7 before
    // adding it to localPosition; with the angle left out, the placed vertices would shift.
    b2PolyDef def = Definition({{10, 0}, {20, 0}, {20, 30}}, b2Vec2(30, -5), 0.7f);
    const std::vector<b2Vec2> before = PlacedVertices(def);
    RecenterPolyDef(&def);
    ExpectPlacedVertices(def, before, "recentred");
    const b2Vec2 sum = def.vertices[0] + def.vertices[1] + def.vertices[2];
    EXPECT_NEAR(sum.x, 0, kTolerance);
    EXPECT_NEAR(sum.y, 0, kTolerance);

    // With no vertices there is no average to take, and the position must survive unchanged.
    b2PolyDef empty = Definition({}, b2Vec2(4, 5), 1.0f);
    RecenterPolyDef(&empty);
    EXPECT_EQ(empty.localPosition, b2Vec2(4, 5));
}

TEST(ShapeDefGeometryTest, PointOutsideReplacesExactlyTheVerticesItHides)
{
    const std::vector<b2Vec2> square = {{10, 10}, {-10, 10}, {-10, -10}, {10, -10}};
    const std::vector<b2Vec2> hexagon = RegularPolygon(6, 10);
    struct Case {
        const char* name;
        std::vector<b2Vec2> polygon;
        b2Vec2 point;
        std::vector<b2Vec2> expected;  // in the definition's frame before the change
    };
    // The new point takes index 0 and the surviving vertices follow counter-clockwise. A vertex is
    // hidden when the point sees both edges that meet there: from (30, 30) the square's top and
    // right edges are visible, so (10, 10) goes, while from (0, 30) only the top edge is and no
    // vertex goes.
    const std::vector<Case> cases = {
        {"beyond an edge hides none", square, {0, 30}, {{0, 30}, {-10, 10}, {-10, -10}, {10, -10}, {10, 10}}},
        {"beyond a corner hides it", square, {30, 30}, {{30, 30}, {-10, 10}, {-10, -10}, {10, -10}}},
        {"beyond the bottom edge, running on from its end", square, {0, -30}, {{0, -30}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}}},
        {"high over a hexagon hides two", hexagon, {0, 40},
         {{0, 40}, hexagon[3], hexagon[4], hexagon[5], hexagon[0]}},
        {"far right of a hexagon hides one", hexagon, {40, 0},
         {{40, 0}, hexagon[1], hexagon[2], hexagon[3], hexagon[4], hexagon[5]}},
    };
    const b2Vec2 position(100, 50);
    const float angle = 0.5f;
    for (const Case& c : cases) {
        b2PolyDef def = Definition(c.polygon, position, angle);
        const b2Mat22 frame(angle);
        std::vector<b2Vec2> expected;
        // Expected points are placed with the frame from before the edit, because the edit moves
        // the definition's own frame.
        for (const b2Vec2& v : c.expected) expected.push_back(position + b2Mul(frame, v));
        // Each point lies more than 22 units from every vertex, so snapping must make no
        // difference. Both passes start from a fresh copy of the definition.
        for (bool snap : {false, true}) {
            b2PolyDef edited = def;
            AddPolyDefVertex(&edited, c.point, snap);
            ExpectPlacedVertices(edited, expected, c.name);
            EXPECT_TRUE(ConvexCounterClockwiseCentred(edited)) << c.name;
        }
    }
}

TEST(ShapeDefGeometryTest, PointInsideAConvexDefinitionIsNotAdded)
{
    b2PolyDef def = Definition(RegularPolygon(5, 40), b2Vec2(-20, 7), 2.0f);
    const std::vector<b2Vec2> before = PlacedVertices(def);
    // The pentagon's edges are about 32.4 from its centre, and the farthest of these points is
    // about 25.5 away. Snap is off, so being inside is the only reason to refuse them.
    for (b2Vec2 inside : {b2Vec2(0, 0), b2Vec2(20, 5), b2Vec2(-25, -5)}) {
        AddPolyDefVertex(&def, inside, false);
        ExpectPlacedVertices(def, before, "inside");
    }
    EXPECT_TRUE(ConvexCounterClockwiseCentred(def));
}

TEST(ShapeDefGeometryTest, FirstVerticesAndTheSnapRules)
{
    struct Case {
        const char* name;
        std::vector<b2Vec2> start;  // added in this order, without snap
        b2Vec2 point;
        bool snap;
        std::vector<b2Vec2> expected;  // in the body, in order
    };
    // With snap, a point 1 or 1.5 off the segment's line counts as on it and can only lengthen the
    // segment, while one 5 off opens a triangle. A point on the right swaps the two ends first:
    // (100, 0), (0, 0), (50, -5) turns left, as the winding rule needs.
    const std::vector<Case> cases = {
        {"first vertex", {}, {40, 30}, true, {{40, 30}}},
        {"second vertex", {{0, 0}}, {100, 0}, true, {{0, 0}, {100, 0}}},
        {"near the only vertex", {{0, 0}}, {6, 6}, true, {{0, 0}}},
        {"near the only vertex, no snap", {{0, 0}}, {6, 6}, false, {{0, 0}, {6, 6}}},
        {"extends the segment forwards", {{0, 0}, {100, 0}}, {150, 1}, true, {{0, 0}, {150, 1}}},
        {"extends the segment backwards", {{0, 0}, {100, 0}}, {-40, -1.5f}, true, {{-40, -1.5f}, {100, 0}}},
        {"on the segment", {{0, 0}, {100, 0}}, {50, 1}, true, {{0, 0}, {100, 0}}},
        {"near an end", {{0, 0}, {100, 0}}, {105, 3}, true, {{0, 0}, {100, 0}}},
        {"on the line, no snap", {{0, 0}, {100, 0}}, {150, 1}, false, {{0, 0}, {100, 0}, {150, 1}}},
        {"left of the segment", {{0, 0}, {100, 0}}, {50, 5}, true, {{0, 0}, {100, 0}, {50, 5}}},
        {"right of the segment turns it round", {{0, 0}, {100, 0}}, {50, -5}, true, {{100, 0}, {0, 0}, {50, -5}}},
        {"near a corner of a triangle", {{0, 0}, {100, 0}, {0, 100}}, {-5, -5}, true, {{0, 0}, {100, 0}, {0, 100}}},
        {"near a corner, no snap", {{0, 0}, {100, 0}, {0, 100}}, {-5, -5}, false,
         {{-5, -5}, {100, 0}, {0, 100}}},
    };
    for (const Case& c : cases) {
        b2PolyDef def;
        def.localPosition = b2Vec2(7, -3);
        def.localRotation = 0.25f;
        // The starting vertices go in without snap, so the flag of the case acts on the last point
        // alone.
        for (const b2Vec2& p : c.start) AddAt(def, p, false);
        AddAt(def, c.point, c.snap);
        ExpectPlacedVertices(def, c.expected, c.name);
    }
}

TEST(ShapeDefGeometryTest, DefinitionTakesAtMost128VerticesAndStaysConvexOnTheWay)
{
    // Neighbours on this circle are about 49 units apart, far enough for the additions with snap
    // on not to merge them.
    const std::vector<b2Vec2> circle = RegularPolygon(b2_maxPolyVertices, 1000);
    b2PolyDef def;
    def.localRotation = -0.3f;
    // 37 is odd and so shares no factor with 128: the product modulo 128 visits every index once,
    // beginning 0, 37, 74, 111, 20.
    for (int i = 0; i < b2_maxPolyVertices; ++i) {
        // A scattered order: every point is a hull vertex whenever it comes.
        AddAt(def, circle[(i * 37) % b2_maxPolyVertices], true);
        ASSERT_EQ(def.vertexCount, i + 1);
        // One or two vertices make no polygon, so the check for left turns would fail on them.
        if (def.vertexCount >= 3) {
            ASSERT_TRUE(ConvexCounterClockwiseCentred(def)) << i;
        }
    }
    // Both further points lie outside and would hide many vertices, so the new hull would have
    // room. The full count alone must turn them away, and the exact comparisons show that not even
    // a recentring takes place.
    const b2PolyDef full = def;
    AddAt(def, b2Vec2(3000, 0), false);
    AddAt(def, b2Vec2(0, -5000), true);
    ASSERT_EQ(def.vertexCount, b2_maxPolyVertices);
    EXPECT_EQ(def.localPosition, full.localPosition);
    for (int i = 0; i < b2_maxPolyVertices; ++i) EXPECT_EQ(def.vertices[i], full.vertices[i]) << i;
    EXPECT_TRUE(def.IsValid());
}

TEST(ShapeDefGeometryTest, ContainsPointByVertexCount)
{
    struct Case {
        const char* name;
        std::vector<b2Vec2> vertices;
        b2Vec2 point;
        bool inside;
    };
    // Below three vertices the test is a distance under 10, strictly: 9.9 is in and 10 is out. A
    // segment reaches sideways only, so 3 beyond its end is already outside, yet one of no length
    // acts like a single vertex. From three vertices on, the edge counts as inside.
    const std::vector<Case> cases = {
        {"no vertex", {}, {0, 0}, false},
        {"near one vertex", {{5, 5}}, {5, 14.9f}, true},
        {"ten from one vertex", {{5, 5}}, {5, 15}, false},
        {"beside a segment", {{0, 0}, {100, 0}}, {50, 9}, true},
        {"far beside a segment", {{0, 0}, {100, 0}}, {50, 11}, false},
        {"beyond the segment's end", {{0, 0}, {100, 0}}, {103, 0}, false},
        {"segment of no length", {{3, 3}, {3, 3}}, {3, 8}, true},
        {"inside a triangle", {{-10, -10}, {20, -10}, {-10, 20}}, {0, 0}, true},
        {"on a triangle's edge", {{-10, -10}, {20, -10}, {-10, 20}}, {0, -10}, true},
        {"outside a triangle", {{-10, -10}, {20, -10}, {-10, 20}}, {10, 10}, false},
        // The origin must be inside too: a definition off its own frame holds nothing.
        {"triangle beside the origin", {{10, 10}, {20, 10}, {15, 20}}, {15, 12}, false},
        {"clockwise triangle", {{-10, -10}, {-10, 20}, {20, -10}}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        const b2PolyDef def = Definition(c.vertices);
        FloatTrap trap;
        EXPECT_EQ(PolyDefContainsPoint(&def, c.point), c.inside) << c.name;
    }
}

TEST(ShapeDefGeometryTest, NearestVertexIsTheFirstOfTheNearest)
{
    const b2PolyDef def = Definition({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(NearestPolyDefVertex(&def, b2Vec2(9, 8)), 2);
    // A later vertex has to be strictly nearer to win. Here the squared distances to vertices 0
    // and 1 are both 26, so the lower index stays.
    EXPECT_EQ(NearestPolyDefVertex(&def, b2Vec2(5, -1)), 0) << "equally near 0 and 1";
    EXPECT_EQ(NearestPolyDefVertex(&def, b2Vec2(10, 5)), 1) << "equally near 1 and 2";
    const b2PolyDef empty;
    EXPECT_EQ(NearestPolyDefVertex(&empty, b2Vec2(1, 1)), -1);
}

TEST(ShapeDefGeometryTest, RepairGivesShapesTheirMinimumSize)
{
    b2CircleDef tiny;
    tiny.radius = 0.2f;
    RepairShapeDef(&tiny);
    EXPECT_EQ(tiny.radius, 1.0f);
    b2CircleDef large;
    large.radius = 5;
    RepairShapeDef(&large);
    EXPECT_EQ(large.radius, 5.0f);
    b2BoxDef thin;
    // Each extent is raised on its own: 0.5 becomes 1 while 3 is kept.
    thin.extents = b2Vec2(0.5f, 3);
    RepairShapeDef(&thin);
    EXPECT_EQ(thin.extents, b2Vec2(1, 3));

    // The repair goes by the vertex count and not by the area, so these three equal points are
    // left as they are.
    const b2PolyDef triangle = Definition({{0, 0}, {0, 0}, {0, 0}}, b2Vec2(9, 9));  // flat, but three vertices
    b2PolyDef repairedTriangle = triangle;
    RepairShapeDef(&repairedTriangle);
    EXPECT_EQ(repairedTriangle.vertexCount, 3);
    EXPECT_EQ(repairedTriangle.localPosition, triangle.localPosition);
}

TEST(ShapeDefGeometryTest, RepairTurnsShortPolygonsIntoSquaresAndBands)
{
    struct Case {
        const char* name;
        std::vector<b2Vec2> vertices;
        b2Vec2 position;
        float angle;
        std::vector<b2Vec2> corners;  // in the body, any order
    };
    const float halfPi = 0.5f * kPi;
    // Vertices less than or exactly 1 apart become a square of half-width 1 around the first of
    // them, not around their midpoint. Farther apart, they become a band reaching 1 to either
    // side: for (30, 40) the direction is (0.6, 0.8), so the corners lie (-0.8, 0.6) and (0.8,
    // -0.6) from each end.
    const std::vector<Case> cases = {
        {"one vertex", {{5, 5}}, {10, 0}, halfPi, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}},
        {"two vertices close together", {{0, 0}, {0.8f, 0}}, {-3, 2}, 0, {{-4, 1}, {-2, 1}, {-2, 3}, {-4, 3}}},
        {"two vertices 1 apart", {{0, 0}, {1, 0}}, {0, 0}, 0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
        {"no vertex", {}, {20, 30}, 1, {{19, 29}, {21, 29}, {21, 31}, {19, 31}}},
        {"two vertices apart", {{0, 0}, {10, 0}}, {5, 5}, halfPi, {{4, 5}, {6, 5}, {4, 15}, {6, 15}}},
        {"two vertices on a slant", {{0, 0}, {30, 40}}, {0, 0}, 0,
         {{-0.8f, 0.6f}, {0.8f, -0.6f}, {29.2f, 40.6f}, {30.8f, 39.4f}}},
    };
    for (const Case& c : cases) {
        b2PolyDef def = Definition(c.vertices, c.position, c.angle);
        {
            FloatTrap trap;
            RepairShapeDef(&def);
        }
        // The old rotation is worked into the new vertices, so the angle must end at zero or it
        // would be applied twice.
        EXPECT_EQ(def.localRotation, 0.0f) << c.name;
        ASSERT_EQ(def.vertexCount, 4) << c.name;
        EXPECT_TRUE(ConvexCounterClockwiseCentred(def)) << c.name;
        EXPECT_TRUE(def.IsValid()) << c.name;
        // Four separate corners each matched by one of four vertices account for the whole shape,
        // whichever vertex comes first.
        for (const b2Vec2& corner : c.corners) {
            bool found = false;
            for (const b2Vec2& v : PlacedVertices(def)) found = found || b2Distance(v, corner) < kTolerance;
            EXPECT_TRUE(found) << c.name << ": no vertex at " << corner.x << "," << corner.y;
        }
    }
}

TEST(ShapeDefGeometryTest, RepeatedAndCollinearPointsNeitherDivideByZeroNorMakeNaN)
{
    struct Case {
        const char* name;
        std::vector<b2Vec2> points;
        int countWithoutSnap;  // a flat triangle takes no further point on its line
        int countWithSnap;     // repeated points merge, points on the line of two lengthen the segment
    };
    // Without snap any third point makes a triangle, even a flat one, and only a point off its
    // line gets in after that. In the last case (50, 50) raises the count from 3 to 4, and its
    // repeat adds nothing.
    const std::vector<Case> cases = {
        {"one point again and again", {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}}, 3, 1},
        {"points on a line", {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {-20, 0}, {80, 0}}, 3, 2},
        {"points on a slanted line", {{0, 0}, {30, 30}, {60, 60}, {90, 90}, {-30, -30}}, 3, 2},
        {"a pair then a line through it", {{0, 0}, {0, 0}, {50, 0}, {100, 0}}, 3, 2},
        {"flat then opened", {{0, 0}, {50, 0}, {100, 0}, {50, 50}, {50, 50}}, 4, 3},
    };
    for (const Case& c : cases) {
        for (bool snap : {false, true}) {
            b2PolyDef def;
            b2PolyDef repaired;
            {
                FloatTrap trap;
                for (const b2Vec2& p : c.points) {
                    AddAt(def, p, snap);
                    // The results are ignored. The two queries run after each addition so that
                    // their arithmetic is exercised on every degenerate stage under the trap.
                    PolyDefContainsPoint(&def, b2Vec2(1, 1));
                    NearestPolyDefVertex(&def, b2Vec2(1, 1));
                }
                repaired = def;
                RepairShapeDef(&repaired);
            }
            EXPECT_TRUE(AllFinite(def)) << c.name;
            EXPECT_TRUE(AllFinite(repaired)) << c.name;
            EXPECT_EQ(def.vertexCount, snap ? c.countWithSnap : c.countWithoutSnap) << c.name << " snap " << snap;
            // Validity is asked for only where the repair builds a new polygon, which it does
            // below three vertices.
            if (def.vertexCount < 3) {
                EXPECT_TRUE(repaired.IsValid()) << c.name;
            }
        }
    }

    // With snap, points on one line leave the segment between the outermost two.
    b2PolyDef line;
    // The segment grows from 0..20 to 0..40, then to -20..40 and -20..80; 30 falls within it and
    // changes nothing.
    for (b2Vec2 p : {b2Vec2(0, 0), b2Vec2(20, 0), b2Vec2(40, 0), b2Vec2(-20, 0), b2Vec2(80, 0), b2Vec2(30, 0)})
        AddAt(line, p, true);
    ExpectPlacedVertices(line, {{-20, 0}, {80, 0}}, "segment");
}
