// Plain polygons: bounds, even-odd containment, segment intersection, polygon overlap with and without the
// edge test, band polygons, the vertex counts the physics shapes use, and degenerate input.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FloatTrap.h"
#include "VPolygon.h"

namespace {

constexpr float kPi = 3.14159265f;

// Goes through AddPoint instead of filling the points directly, so the bounds and the working copy
// are kept up as for any other polygon.
VMPolygon Polygon(std::initializer_list<VPoint> points)
{
    VMPolygon polygon;
    for (const VPoint& p : points) polygon.AddPoint(p);
    return polygon;
}

// Vertices lie on a circle, starting at angle 0 and turning counterclockwise with y up: n = 4,
// radius 100 around (500, -200) begins (600, -200), (500, -100). The last vertex is not a repeat
// of the first; the outline closes by itself.
VMPolygon Regular(int n, float radius, VPoint centre)
{
    VMPolygon polygon;
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        polygon.AddPoint({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return polygon;
}

// Rebuilds the polygon point by point, because moving only the points would leave the bounds of
// the old place behind. The source is not changed.
VMPolygon Shifted(const VMPolygon& polygon, float dx, float dy)
{
    VMPolygon moved;
    for (const VPoint& p : polygon.Points()) moved.AddPoint({p.x + dx, p.y + dy});
    return moved;
}

// False for NaN as well as for either infinity, in either coordinate.
bool Finite(const VPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Counterclockwise with y up. The tests below depend on its edges lying exactly at 0 and 10.
const VMPolygon kSquare = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
// A U open at the top: the notch between the arms is outside.
const VMPolygon kU = Polygon({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
// Bar and post cross in a 4 by 4 middle, yet no vertex of one lies in the other: the bar's corners
// are at x = 50 or -50, the post's at y = 50 or -50. Vertex tests alone can't see this overlap.
const VMPolygon kPlusBar = Polygon({{-50, -2}, {50, -2}, {50, 2}, {-50, 2}});
const VMPolygon kPlusPost = Polygon({{-2, -50}, {2, -50}, {2, 50}, {-2, 50}});

}  // namespace

TEST(VPolygonTest, FirstPointSetsTheBoundsAndLaterPointsOnlyPushThemOut)
{
    VMPolygon polygon;
    // Both coordinates are away from zero on purpose: bounds that started at 0 and only grew would
    // give minX 0 and maxY 0 here instead of 5 and -3.
    polygon.AddPoint({5, -3});
    EXPECT_EQ(polygon.minX, 5);
    EXPECT_EQ(polygon.maxX, 5);
    EXPECT_EQ(polygon.minY, -3);
    EXPECT_EQ(polygon.maxY, -3);
    polygon.AddPoint({7, 4});
    // This point lowers only minX, from 5 to 2; its y of 1 lies between -3 and 4, so the two axes
    // are seen to move separately.
    polygon.AddPoint({2, 1});
    polygon.AddPoint({6, 0});  // inside the box: nothing moves
    EXPECT_EQ(polygon.minX, 2);
    EXPECT_EQ(polygon.maxX, 7);
    EXPECT_EQ(polygon.minY, -3);
    EXPECT_EQ(polygon.maxY, 4);
    ASSERT_EQ(polygon.working.size(), 4u) << "the working copy follows every added point";
    EXPECT_EQ(polygon.working[3].x, 6);

    // Clearing empties the working copy too and puts the bounds back to 0, so nothing of the old
    // outline is left for the next point to extend.
    polygon.Clear();
    EXPECT_TRUE(polygon.working.empty());
    EXPECT_EQ(polygon.minX, 0);
    EXPECT_EQ(polygon.maxY, 0);
    polygon.AddPoint({-4, 9});
    EXPECT_EQ(polygon.minX, -4) << "a cleared polygon takes its bounds from its new first point";
    EXPECT_EQ(polygon.maxY, 9);
}

TEST(VPolygonTest, ContainsPointByBoxThenEvenOddRule)
{
    struct Case {
        const char* name;
        const VMPolygon* polygon;
        VPoint point;
        bool inside;
    };
    // The same square with its vertices in the opposite order; containment must not depend on the
    // winding.
    const VMPolygon clockwise = Polygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // The edge rows fix which sides belong to the square: (10, 5) and (5, 0) are in, (0, 5) and
    // (5, 10) are out. For the U, (15, 20) is within the box 0 to 30, so only the crossing count
    // can reject it: two edges lie on either side of it, an even number.
    const Case cases[] = {
        {"centre", &kSquare, {5, 5}, true},
        {"right of the box", &kSquare, {10.01f, 5}, false},
        {"left of the box", &kSquare, {-0.01f, 5}, false},
        {"below the box", &kSquare, {5, -0.01f}, false},
        // Points on the box pass the box test; the crossing rule then decides.
        {"on the left edge", &kSquare, {0, 5}, false},
        {"on the right edge", &kSquare, {10, 5}, true},
        {"on the bottom edge", &kSquare, {5, 0}, true},
        {"on the top edge", &kSquare, {5, 10}, false},
        {"clockwise order", &clockwise, {5, 5}, true},
        {"arm of the U", &kU, {5, 20}, true},
        {"notch of the U", &kU, {15, 20}, false},
        {"base of the U", &kU, {15, 5}, true},
        {"right arm of the U", &kU, {25, 29}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.polygon->ContainsPoint(c.point.x, c.point.y), c.inside) << c.name;
}

TEST(VPolygonTest, SegmentIntersectionIncludesEndsAndRejectsParallelSegments)
{
    // The expected point is read only in rows that hit; the others leave it at its default.
    struct Case {
        const char* name;
        VPoint p1, p2, p3, p4;
        bool hits;
        VPoint at;
    };
    // The near misses are tight: one segment starts at y = 1 above the other, and the diagonal
    // ends at (4, 4) while the lines meet at (5, 5). Parallel, collinear and zero-length rows all
    // have a zero cross product of directions, and count as misses even where the segments share
    // points.
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"shared end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true, {10, 0}},
        {"touching in the middle", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true, {5, 0}},
        {"crossing off centre", {0, 0}, {8, 0}, {2, -4}, {2, 4}, true, {2, 0}},
        {"short of the other", {0, 0}, {10, 0}, {5, 1}, {5, 10}, false, {}},
        {"lines meet beyond an end", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false, {}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
        {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}},
        {"zero length on a segment", {0, 0}, {10, 0}, {5, 0}, {5, 0}, false, {}},
        {"both zero length", {3, 3}, {3, 3}, {3, 3}, {3, 3}, false, {}},
    };
    for (const Case& c : cases) {
        // A value no row expects, so a hit reported without writing the point fails the checks
        // below.
        VPoint at{-1234, -1234};
        {
            // The block confines the trap to the call under test. The rows with a zero cross
            // product matter most here, as an unguarded division would show up in them.
            FloatTrap trap;
            EXPECT_EQ(SegmentIntersection(c.p1, c.p2, c.p3, c.p4, &at), c.hits) << c.name;
        }
        if (!c.hits) continue;
        EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.name;
    }
}

TEST(VPolygonTest, PolygonsWhoseBoxesOnlyTouchNeverOverlap)
{
    // The common edge is x = 10, so the square's maxX equals this polygon's minX; such equality
    // already counts as apart. The second polygon shares just the corner (10, 10).
    const VMPolygon besides = Polygon({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
    const VMPolygon cornerToCorner = Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    // Vertices of each lie on the other's edge, which the crossing rule would count as inside.
    const VMPolygon overlapping = Shifted(besides, -0.5f, 0);
    VPoint hit;
    // Asked both ways round, because the search begins with the calling polygon's own vertices.
    // The containment table has (10, 5) inside the square, so touching must be ruled out by the
    // boxes before any vertex is tried.
    EXPECT_FALSE(kSquare.Intersects(besides, &hit, true));
    EXPECT_FALSE(besides.Intersects(kSquare, &hit, true));
    EXPECT_FALSE(kSquare.Intersects(cornerToCorner, &hit, true));
    // Half a unit of overlap (x from 9.5 to 10) is enough to turn the answer around.
    EXPECT_TRUE(kSquare.Intersects(overlapping, &hit, true));
}

TEST(VPolygonTest, VertexInsideTheOtherIsTheHitOwnVerticesFirst)
{
    // The first vertex is outside the square; (2, 3) and (4, 4) are both inside. The hit is
    // therefore the first inside vertex in outline order, not the deepest one.
    const VMPolygon poking = Polygon({{-5, -5}, {2, 3}, {4, 4}, {-5, 4}});
    VPoint hit;
    // With the edge test off, a hit can come only from a vertex of one polygon lying inside the
    // other.
    ASSERT_TRUE(poking.Intersects(kSquare, &hit, false));
    EXPECT_EQ(hit.x, 2);
    EXPECT_EQ(hit.y, 3);

    // The big square holds the small one: none of its vertices is inside, the small one's first is.
    const VMPolygon inner = Polygon({{3, 3}, {6, 3}, {6, 6}, {3, 6}});
    ASSERT_TRUE(kSquare.Intersects(inner, &hit, false));
    EXPECT_EQ(hit.x, 3);
    EXPECT_EQ(hit.y, 3);

    // Moved to x from 33 to 36, clear of the square's box, so even the edge test finds nothing.
    const VMPolygon away = Shifted(inner, 30, 0);
    EXPECT_FALSE(kSquare.Intersects(away, &hit, true));
}

TEST(VPolygonTest, CrossingPolygonsOverlapOnlyThroughTheEdgeTest)
{
    VPoint hit;
    // The false result is the expected behaviour without the edge test, not an approximation to
    // tighten: callers choose through this argument.
    EXPECT_FALSE(kPlusBar.Intersects(kPlusPost, &hit, false));
    ASSERT_TRUE(kPlusBar.Intersects(kPlusPost, &hit, true));
    // The bar's bottom edge meets the post's right edge first.
    EXPECT_NEAR(hit.x, 2, 1e-4f);
    // Edges are tried in outline order. The bar's first edge runs along y = -2, and the post's
    // right side x = 2 comes before its left side x = -2, hence (2, -2), although (-2, -2) is
    // closer to that edge's start.
    EXPECT_NEAR(hit.y, -2, 1e-4f);
    // The hit point is optional; a null pointer asks for the yes or no alone.
    EXPECT_TRUE(kPlusBar.Intersects(kPlusPost, nullptr, true));
}

TEST(VPolygonTest, WithAReferencePointTheNearestCrossingIsTheHit)
{
    // A tall triangle over the bar: its two slanted edges cross the bar's long edges four times.
    const VMPolygon tent = Polygon({{-30, -50}, {0, 50}, {30, -50}});
    // Without a reference point the first crossing found wins. The left slant goes from (-30, -50)
    // to (0, 50), 0.3 across per unit up, so at y = -2 it is at -30 + 48 * 0.3 = -15.6.
    VPoint first;
    ASSERT_TRUE(kPlusBar.Intersects(tent, &first, true));
    EXPECT_NEAR(first.x, -15.6f, 1e-3f);
    EXPECT_NEAR(first.y, -2, 1e-3f);
    struct Case {
        VPoint reference;
        VPoint nearest;
    };
    // Each reference sits close to a different one of the four crossings. From (14, 10) the point
    // (14.4, 2) is about 8.0 away and (15.6, -2) about 12.1, so the upper right one is chosen.
    const Case cases[] = {
        {{14, 10}, {14.4f, 2}},
        {{-14, 10}, {-14.4f, 2}},
        {{16, -10}, {15.6f, -2}},
        {{-16, -10}, {-15.6f, -2}},
    };
    for (const Case& c : cases) {
        VPoint hit;
        // The reference changes which crossing is reported; leaving it out would give (-15.6, -2)
        // in every row.
        ASSERT_TRUE(kPlusBar.Intersects(tent, &hit, true, &c.reference));
        EXPECT_NEAR(hit.x, c.nearest.x, 1e-3f) << c.reference.x << "," << c.reference.y;
        EXPECT_NEAR(hit.y, c.nearest.y, 1e-3f) << c.reference.x << "," << c.reference.y;
    }
}

TEST(VPolygonTest, CrossingsOnClosingEdgesCount)
{
    // The box's side facing the beam's start is its closing edge (last vertex back to the first).
    const VMPolygon box = Polygon({{10, 10}, {0, 10}, {0, 0}, {10, 0}});
    // Two points make a closed outline that runs out and back along the same line. It crosses the
    // box at x = 10 and x = 0.
    const VMPolygon beam = Polygon({{30, 5}, {-30, 5}});
    const VPoint start{30, 5};
    VPoint hit;
    // Measured from the start at x = 30, the crossing at 10 is the nearer. If the box's closing
    // edge were skipped, only x = 0 would be left and the hit would be wrong.
    ASSERT_TRUE(beam.Intersects(box, &hit, true, &start));
    EXPECT_NEAR(hit.x, 10, 1e-4f);
    EXPECT_NEAR(hit.y, 5, 1e-4f);
    // The same with the beam's own outline closed the other way.
    const VMPolygon back = Polygon({{-30, 5}, {30, 5}});
    ASSERT_TRUE(back.Intersects(box, &hit, true, &start));
    EXPECT_NEAR(hit.x, 10, 1e-4f);
}

TEST(VPolygonTest, BandPolygonRunsAlongTheSegment)
{
    // Corners are expected in a fixed order: a and b on the left of the direction from a to b,
    // then b and a on its right.
    struct Case {
        VPoint a, b;
        float halfWidth;
        VPoint expected[4];
    };
    // The slanted row works out by hand: from (1, 1) to (4, 5) is (3, 4) with length 5, so the
    // left normal times the half width 5 is (-4, 3). Adding it gives (-3, 4) and (0, 8),
    // subtracting it gives (8, 2) and (5, -2).
    const Case cases[] = {
        {{0, 0}, {10, 0}, 2, {{0, 2}, {10, 2}, {10, -2}, {0, -2}}},
        {{0, 0}, {0, 10}, 1, {{-1, 0}, {-1, 10}, {1, 10}, {1, 0}}},
        {{1, 1}, {4, 5}, 5, {{-3, 4}, {0, 8}, {8, 2}, {5, -2}}},
        {{0, 0}, {10, 0}, 0, {{0, 0}, {10, 0}, {10, 0}, {0, 0}}},
        {{3, 3}, {3, 3}, 2, {{3, 3}, {3, 3}, {3, 3}, {3, 3}}},  // no direction: the point itself
    };
    // The same polygon is reused through all rows, so points or bounds left from an earlier build
    // would show; the bounds up to 200 would break the maxY check at once.
    VMPolygon band = Polygon({{100, 100}, {200, 200}});  // replaced, not extended
    for (const Case& c : cases) {
        {
            FloatTrap trap;
            // The function returns the polygon it was given, which lets a call be used directly as
            // an argument.
            EXPECT_EQ(&BuildBandPolygon(band, c.a, c.b, c.halfWidth), &band);
        }
        ASSERT_EQ(band.Points().size(), 4u);
        // The expected bounds are worked out from the expected corners; for the slanted row they
        // come to minX -3 and maxY 8.
        float minX = c.expected[0].x, maxY = c.expected[0].y;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(band.Points()[i].x, c.expected[i].x, 1e-4f) << i;
            EXPECT_NEAR(band.Points()[i].y, c.expected[i].y, 1e-4f) << i;
            minX = std::fmin(minX, c.expected[i].x);
            maxY = std::fmax(maxY, c.expected[i].y);
        }
        EXPECT_NEAR(band.minX, minX, 1e-4f);
        EXPECT_NEAR(band.maxY, maxY, 1e-4f);
    }

    // A thin band across the square finds it; one beside it does not.
    BuildBandPolygon(band, {-20, 5}, {30, 5}, 0.1f);
    // The band covers y from 4.9 to 5.1 and sticks out on both sides, so neither polygon has a
    // vertex in the other and the edge test has to find the overlap.
    EXPECT_TRUE(band.Intersects(kSquare, nullptr, true));
    BuildBandPolygon(band, {-20, 15}, {30, 15}, 0.1f);
    EXPECT_FALSE(band.Intersects(kSquare, nullptr, true));
}

TEST(VPolygonTest, RegularPolygonsAtThePhysicsVertexLimits)
{
    // A centre away from the origin also catches code that mixes up local and shifted coordinates.
    const VPoint centre{500, -200};
    const float radius = 100;
    for (int n : {3, 4, 5, 64, 127, 128}) {
        const VMPolygon polygon = Regular(n, radius, centre);
        ASSERT_EQ(polygon.Points().size(), static_cast<size_t>(n));
        // Distance from the centre to the middle of a side: 50 for the triangle with radius 100,
        // and nearly 100 for 128 vertices.
        const float inradius = radius * std::cos(kPi / static_cast<float>(n));
        for (float angle : {0.1f, 1.0f, 2.5f, 4.0f, 5.9f}) {
            const float c = std::cos(angle), s = std::sin(angle);
            // Anything closer than the inradius is inside whatever the direction, and anything
            // beyond the radius is outside. The two factors 0.95 and 1.01 keep the probes off the
            // outline, where rounding could decide.
            EXPECT_TRUE(polygon.ContainsPoint(centre.x + 0.95f * inradius * c, centre.y + 0.95f * inradius * s))
                << n << " vertices, angle " << angle;
            EXPECT_FALSE(polygon.ContainsPoint(centre.x + 1.01f * radius * c, centre.y + 1.01f * radius * s))
                << n << " vertices, angle " << angle;
        }
        VPoint hit;
        // Less than two inradii apart, the inner circles overlap and so must the polygons. In the
        // last check, more than two radii apart, even the outer circles are separate.
        EXPECT_TRUE(polygon.Intersects(Shifted(polygon, 1.5f * inradius, 0), &hit, true)) << n;
        EXPECT_TRUE(Finite(hit));
        EXPECT_FALSE(polygon.Intersects(Shifted(polygon, 2.05f * radius, 0), &hit, true)) << n;
    }
}

TEST(VPolygonTest, DegeneratePolygonsNeitherDivideByZeroNorMakeNaN)
{
    struct Case {
        // A string, not a character pointer, since the loop below compares the name by value.
        std::string name;
        VMPolygon polygon;
    };
    // The order is relied on further down: rows 3 and 4 are fetched by index and the square as the
    // last row, so new rows must not shift them.
    const std::vector<Case> cases = {
        {"empty", VMPolygon()},
        {"one point", Polygon({{5, 5}})},
        {"repeated point", Polygon({{5, 5}, {5, 5}, {5, 5}})},
        {"horizontal collinear", Polygon({{0, 5}, {5, 5}, {10, 5}})},
        {"vertical collinear", Polygon({{5, 0}, {5, 5}, {5, 10}})},
        {"diagonal collinear", Polygon({{0, 0}, {5, 5}, {10, 10}, {2, 2}})},
        {"zero-area triangle", Polygon({{0, 0}, {10, 10}, {0, 0}})},
        {"square with repeated corners", Polygon({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}})},
    };
    const VPoint probes[] = {{5, 5}, {0, 0}, {10, 10}, {0, 5}, {-1, -1}};
    const VPoint reference{-3, 7};
    for (const Case& c : cases) {
        // Every shape meets every other and itself, in both orders and with and without a
        // reference: 8 * 8 * 2 = 128 calls.
        for (const Case& other : cases) {
            // The cast gives both list entries one type; a bare nullptr beside a VPoint pointer
            // would not compile in this loop.
            for (const VPoint* ref : {static_cast<const VPoint*>(nullptr), &reference}) {
                VPoint hit;
                bool overlap = false;
                {
                    FloatTrap trap;
                    overlap = c.polygon.Intersects(other.polygon, &hit, true, ref);
                }
                // The hit is checked only on an overlap, because a miss promises nothing about it.
                if (overlap) {
                    EXPECT_TRUE(Finite(hit)) << c.name << " against " << other.name;
                }
                if (c.polygon.Points().empty() || other.polygon.Points().empty()) {
                    EXPECT_FALSE(overlap) << c.name << " against " << other.name;
                }
            }
        }
        // The probes lie on many of these shapes, such as (5, 5) on all the collinear ones, but a
        // shape without area must still contain none of them.
        for (const VPoint& p : probes) {
            FloatTrap trap;
            const bool inside = c.polygon.ContainsPoint(p.x, p.y);
            // Only the square (with its repeated corners) has an inside.
            if (c.name != "square with repeated corners") {
                EXPECT_FALSE(inside) << c.name;
            }
        }
    }
    const VMPolygon squareWithRepeats = cases.back().polygon;
    EXPECT_TRUE(squareWithRepeats.ContainsPoint(5, 5));
    EXPECT_TRUE(squareWithRepeats.Intersects(kSquare, nullptr, true));
    // Two segments still cross through the edge test.
    VPoint hit;
    // Row 3 runs along y = 5 and row 4 along x = 5. Their boxes have no height or no width, yet
    // that must not make the box test drop them.
    ASSERT_TRUE(cases[3].polygon.Intersects(cases[4].polygon, &hit, true));
    EXPECT_NEAR(hit.x, 5, 1e-4f);
    EXPECT_NEAR(hit.y, 5, 1e-4f);
    EXPECT_FALSE(VMPolygon().Intersects(kSquare, &hit, true)) << "an empty polygon overlaps nothing";
    EXPECT_FALSE(kSquare.Intersects(VMPolygon(), &hit, true));

    VMPolygon band;
    {
        FloatTrap trap;
        // The square of 1e-30 is far below the smallest float and becomes 0, so a length taken
        // from squared floats would mistake this segment for a single point and lose the width.
        BuildBandPolygon(band, {0, 0}, {1e-30f, 0}, 3);
    }
    for (const VPoint& p : band.Points()) EXPECT_TRUE(Finite(p));
    EXPECT_NEAR(band.maxY, 3, 1e-4f) << "a very short band keeps its width";
}
