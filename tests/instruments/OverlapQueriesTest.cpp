// Overlap and picking queries over a live world: shape outlines, bodies in a polygon, bodies overlapping a
// shape or a body with its child tree left out, the body under a point, and trial bodies of repaired
// definitions.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HolderTestUtil.h"
#include "OverlapQueries.h"
#include "TrialBodyOverlap.h"
#include "VPolygon.h"
#include "b2Shape.h"

namespace {

// Allowed error per coordinate, in world units. The outlines lie at heights up to about 4080,
// where neighbouring floats are about 0.00024 apart, so 0.01 absorbs the rounding of two rotations
// but still shows a wrong corner.
constexpr float kTolerance = 0.01f;

// Adds body builders to the shared world fixture. They go through CreateBodyWithEntity, so a test
// gets bodies made the same way as the holder's own, and they keep no state of their own.
class OverlapTest : public HolderTest {
protected:
    // Density 0: static, so the body stays where the test puts it.
    static b2Body* Circle(b2Vec2 position, float radius)
    {
        b2CircleDef circle;
        circle.radius = radius;
        BodyDef def;
        def.AddShape(&circle);
        def.position = position;
        return CreateBodyWithEntity(&def);
    }

    // Builds a one-shape body from vertices in the shape's frame; the shape is first turned and
    // shifted in the body's frame, then the body in the world. Callers list the vertices
    // counter-clockwise and pass no more than b2_maxPolyVertices, as they are copied straight into
    // the definition's array. Density is 1, so the body would fall if the world were stepped; the
    // tests that use this builder never step it.
    static b2Body* Polygon(b2Vec2 position, float rotation, const std::vector<b2Vec2>& vertices,
                           b2Vec2 localPosition = b2Vec2(), float localRotation = 0.0f)
    {
        b2PolyDef poly;
        for (const b2Vec2& v : vertices) poly.vertices[poly.vertexCount++] = v;
        poly.localPosition = localPosition;
        poly.localRotation = localRotation;
        poly.density = 1.0f;
        BodyDef def;
        def.AddShape(&poly);
        def.position = position;
        def.rotation = rotation;
        return CreateBodyWithEntity(&def);
    }

    // Links both directions, the parent's child list and the child's parent pointer. No joint is
    // made and neither body moves.
    static void Adopt(b2Body* parent, b2Body* child)
    {
        parent->childBodies.push_back(child);
        child->parentBody = parent;
    }
};

// Points run counter-clockwise from (radius, 0). The first point is not repeated at the end, since
// i stops at n - 1: for n = 3 the angles are 0, 120 and 240 degrees.
std::vector<b2Vec2> RegularPolygon(int n, float radius)
{
    std::vector<b2Vec2> points;
    for (int i = 0; i < n; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// Expects x0 < x1 and y0 < y1; the corners then run counter-clockwise from the lower left, and the
// closing edge is implied.
VMPolygon Rectangle(float x0, float y0, float x1, float y1)
{
    VMPolygon polygon;
    polygon.AddPoint({x0, y0});
    polygon.AddPoint({x1, y0});
    polygon.AddPoint({x1, y1});
    polygon.AddPoint({x0, y1});
    return polygon;
}

// Compares point by point, so the starting corner and the winding matter, not just the set of
// points. The size check must come first because the loop indexes the outline by the expected
// count; as an ASSERT in a helper it leaves only this function, and the calling test goes on.
void ExpectOutline(const VMPolygon& outline, const std::vector<b2Vec2>& expected, const std::string& name)
{
    ASSERT_EQ(outline.Points().size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(outline.Points()[i].x, expected[i].x, kTolerance) << name << " point " << i;
        EXPECT_NEAR(outline.Points()[i].y, expected[i].y, kTolerance) << name << " point " << i;
    }
}

}  // namespace

// For a circle the outline is expected around the body's position, not the shape's offset: the
// circles sit at x = 70 and 130, yet both squares span 100 - 10 to 100 + 10, listed
// counter-clockwise from the upper right.
TEST_F(OverlapTest, CircleOutlineIsTheSquareAroundItsBody)
{
    // Two equal circles either side of the body's origin: the centre of mass stays on it.
    b2CircleDef left, right;
    left.radius = right.radius = 10;
    left.density = right.density = 1;
    left.localPosition = b2Vec2(-30, 0);
    right.localPosition = b2Vec2(30, 0);
    BodyDef def;
    def.AddShape(&left);
    def.AddShape(&right);
    def.position = b2Vec2(100, 2000);
    b2Body* body = CreateBodyWithEntity(&def);
    ASSERT_NE(body, nullptr);
    // Guards the loop below, which would pass without checking anything if the body had no shapes.
    ASSERT_EQ(body->shapeCount, 2);
    for (const PhysShape* s = body->shapeList; s; s = s->next) {
        VMPolygon outline;
        ASSERT_TRUE(BuildShapeOutline(outline, s));
        ExpectOutline(outline, {{110, 2010}, {90, 2010}, {90, 1990}, {110, 1990}}, "offset circle");
    }
    VMPolygon outline;
    EXPECT_FALSE(BuildShapeOutline(outline, nullptr));
    EXPECT_TRUE(outline.Points().empty());
}

TEST_F(OverlapTest, PolygonAndBoxOutlinesFollowTheShapeInTheWorld)
{
    struct Case {
        std::string name;
        std::vector<b2Vec2> vertices;  // empty: a box
        b2Vec2 position;
        float rotation;
        b2Vec2 localPosition;
        float localRotation;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {60, 0}, {0, 40}}, {200, 3000}, 0.0f, {}, 0.0f},
        {"turned triangle off its frame", {{0, 0}, {60, 0}, {0, 40}}, {-300, 2500}, 0.8f, {20, -10}, 0.3f},
        {"box", {}, {500, 2000}, 0.4f, {15, 5}, 0.2f},
        {"128 vertices", RegularPolygon(b2_maxPolyVertices, 80), {0, 4000}, 1.1f, {5, 5}, 0.0f},
    };
    const b2Vec2 extents(40, 25);
    for (const Case& c : cases) {
        BodyDef def;
        b2PolyDef poly;
        b2BoxDef box;
        // Points at one of the two local definitions, the box unless the case lists vertices. Both
        // are declared inside the loop, so each case starts from fresh ones and they outlive the
        // body's creation.
        b2ShapeDef* shape = &box;
        std::vector<b2Vec2> local;  // vertices in the body's frame
        if (c.vertices.empty()) {
            box.extents = extents;
            // Corner signs in the order the box outline is expected to use: (40, 25), (-40, 25),
            // (-40, -25), (40, -25).
            for (b2Vec2 corner : {b2Vec2(1, 1), b2Vec2(-1, 1), b2Vec2(-1, -1), b2Vec2(1, -1)})
                local.push_back(b2Vec2(corner.x * extents.x, corner.y * extents.y));
        } else {
            for (const b2Vec2& v : c.vertices) poly.vertices[poly.vertexCount++] = v;
            local = c.vertices;
            shape = &poly;
        }
        shape->density = 1;
        shape->localPosition = c.localPosition;
        shape->localRotation = c.localRotation;
        def.AddShape(shape);
        def.position = c.position;
        def.rotation = c.rotation;
        b2Body* body = CreateBodyWithEntity(&def);
        ASSERT_NE(body, nullptr) << c.name;
        std::vector<b2Vec2> expected;
        for (const b2Vec2& v : local) {
            // The shape's turn and offset come first, then the body's; swapping them gives other
            // points. In the box case corner (40, 25) turned by 0.2 is about (34.24, 32.45),
            // shifted by (15, 5) it is (49.24, 37.45), and turned by 0.4 and moved by (500, 2000)
            // it ends near (530.77, 2053.67).
            const b2Vec2 inBody = c.localPosition + b2Mul(b2Mat22(c.localRotation), v);
            expected.push_back(c.position + b2Mul(b2Mat22(c.rotation), inBody));
        }
        VMPolygon outline;
        ASSERT_TRUE(BuildShapeOutline(outline, body->shapeList)) << c.name;
        ExpectOutline(outline, expected, c.name);

        // Appends: a second outline follows the first.
        ASSERT_TRUE(BuildShapeOutline(outline, body->shapeList));
        EXPECT_EQ(outline.Points().size(), 2 * expected.size());
        DestroyBodyNow(body);
    }
}

TEST_F(OverlapTest, ShapeAgainstAPolygonGivesTheHitNearestTheReference)
{
    b2Body* box = Box(b2Vec2(0, 3000), b2Vec2(50, 50), 0.0f);
    const PhysShape* shape = box->shapeList;
    VMPolygon beam;
    // The last argument is half the band's width: the beam fills y from 3009 to 3011 and crosses
    // the box's left side, x = -50, at both heights. Without a reference point only x is checked
    // below; the reference decides between the two heights.
    BuildBandPolygon(beam, {-500, 3010}, {500, 3010}, 1.0f);

    b2Vec2 hit;
    ASSERT_TRUE(ShapeOverlapsPolygon(shape, beam, &hit, nullptr));
    EXPECT_NEAR(hit.x, -50, kTolerance);
    const b2Vec2 fromBelowLeft(-60, 2000);
    ASSERT_TRUE(ShapeOverlapsPolygon(shape, beam, &hit, &fromBelowLeft));
    EXPECT_NEAR(hit.x, -50, kTolerance);
    EXPECT_NEAR(hit.y, 3009, kTolerance) << "the beam's lower edge is nearer";
    const b2Vec2 fromAboveLeft(-60, 4000);
    ASSERT_TRUE(ShapeOverlapsPolygon(shape, beam, &hit, &fromAboveLeft));
    EXPECT_NEAR(hit.y, 3011, kTolerance);
    EXPECT_TRUE(ShapeOverlapsPolygon(shape, beam, nullptr, nullptr));

    // The band now spans 3099 to 3101, above the box's top at 3050.
    BuildBandPolygon(beam, {-500, 3100}, {500, 3100}, 1.0f);
    EXPECT_FALSE(ShapeOverlapsPolygon(shape, beam, &hit, nullptr));
    EXPECT_FALSE(ShapeOverlapsPolygon(nullptr, beam, &hit, nullptr));
}

TEST_F(OverlapTest, BodiesOverlappingAPolygonAreCollectedOnce)
{
    b2Body* box = Box(b2Vec2(0, 3000), b2Vec2(50, 50), 0.0f);
    b2Body* circle = Circle(b2Vec2(200, 3000), 30);
    b2Body* triangle = Polygon(b2Vec2(-300, 3000), 0.0f, {{0, 0}, {40, 0}, {0, 40}});
    b2Body* farAway = Box(b2Vec2(0, 6000), b2Vec2(50, 50), 0.0f);
    b2BoxDef left, right;  // one body, two shapes both in the polygon
    left.extents = right.extents = b2Vec2(10, 10);
    left.localPosition = b2Vec2(-15, 0);
    right.localPosition = b2Vec2(15, 0);
    BodyDef twoDef;
    twoDef.AddShape(&left);
    twoDef.AddShape(&right);
    twoDef.position = b2Vec2(100, 3200);
    b2Body* twoShapes = CreateBodyWithEntity(&twoDef);

    // The box and the circle cross the strip's border, while both shapes of twoShapes lie wholly
    // inside it, so containment without crossing edges must count too. The triangle ends at x =
    // -260, left of the strip.
    const VMPolygon strip = Rectangle(-40, 2990, 400, 3300);
    std::set<b2Body*> found = {farAway};  // emptied first
    ASSERT_TRUE(FindBodiesOverlappingPolygon(strip, &found));
    EXPECT_EQ(found, (std::set<b2Body*>{box, circle, twoShapes}));
    EXPECT_TRUE(FindBodiesOverlappingPolygon(strip, nullptr));

    VMPolygon band;
    BuildBandPolygon(band, {-400, 3020}, {-250, 3020}, 2.0f);
    ASSERT_TRUE(FindBodiesOverlappingPolygon(band, &found));
    EXPECT_EQ(found, (std::set<b2Body*>{triangle}));

    // A miss must also empty the set, which still holds the triangle from the query before.
    const VMPolygon empty = Rectangle(1000, 1000, 1100, 1100);
    EXPECT_FALSE(FindBodiesOverlappingPolygon(empty, &found));
    EXPECT_TRUE(found.empty());
}

TEST_F(OverlapTest, ChildBodiesNeverOverlapTheirParentTree)
{
    // All five bodies lie on top of one another.
    b2Body* parent = Box(b2Vec2(0, 3000), b2Vec2(60, 60), 0.0f);
    b2Body* child = Box(b2Vec2(10, 3000), b2Vec2(40, 40), 0.0f);
    b2Body* grandchild = Circle(b2Vec2(0, 3010), 30);
    b2Body* other = Box(b2Vec2(-20, 3000), b2Vec2(30, 30), 0.0f);
    b2Body* away = Box(b2Vec2(3000, 3000), b2Vec2(30, 30), 0.0f);
    Adopt(parent, child);
    Adopt(child, grandchild);

    struct Case {
        const char* name;
        b2Body* body;
        std::set<b2Body*> overlapped;
    };
    // The exclusion runs downwards only: parent leaves out child and grandchild, but child still
    // reports parent, and grandchild reports both bodies above it.
    const Case cases[] = {
        {"parent", parent, {other}},
        {"child", child, {parent, other}},
        {"grandchild", grandchild, {parent, child, other}},
        {"unrelated", other, {parent, child, grandchild}},
        {"alone", away, {}},
    };
    for (const Case& c : cases) {
        // Seeded with a body no case expects, so a query that adds to the set without emptying it
        // first fails.
        std::set<b2Body*> bodies = {away};
        EXPECT_EQ(BodyOverlapsOtherBodies(c.body, &bodies), !c.overlapped.empty()) << c.name;
        EXPECT_EQ(bodies, c.overlapped) << c.name;
        // Each of these bodies has a single shape, so the shape query must give the same answer as
        // the body query.
        EXPECT_EQ(ShapeOverlapsOtherBodies(c.body->shapeList, &bodies), !c.overlapped.empty()) << c.name;
        EXPECT_EQ(bodies, c.overlapped) << c.name;
        EXPECT_EQ(BodyOverlapsOtherBodies(c.body, nullptr), !c.overlapped.empty()) << c.name;
    }

    // Null input still empties the set, so the clearing has to happen before any early return.
    std::set<b2Body*> bodies = {away};
    EXPECT_FALSE(ShapeOverlapsOtherBodies(nullptr, &bodies));
    EXPECT_TRUE(bodies.empty());
    bodies = {away};
    EXPECT_FALSE(BodyOverlapsOtherBodies(nullptr, &bodies));
    EXPECT_TRUE(bodies.empty());
}

TEST_F(OverlapTest, EveryShapeOfABodyReportsWhatItOverlaps)
{
    // Two overlapping shapes of one body reach out to two different bodies.
    b2BoxDef left, right;
    // The shapes cover x from -110 to 10 and from -10 to 110. The circle reaches in to x = -100
    // and the triangle to about 101.7, so each touches one shape only, while the two shapes
    // overlap each other between -10 and 10.
    left.extents = right.extents = b2Vec2(60, 20);
    left.localPosition = b2Vec2(-50, 0);
    right.localPosition = b2Vec2(50, 0);
    BodyDef def;
    def.AddShape(&left);
    def.AddShape(&right);
    def.position = b2Vec2(0, 3000);
    b2Body* both = CreateBodyWithEntity(&def);
    b2Body* westOnly = Circle(b2Vec2(-120, 3000), 20);
    b2Body* eastOnly = Polygon(b2Vec2(120, 3000), 0.3f, RegularPolygon(3, 25));
    ASSERT_EQ(both->shapeCount, 2);

    std::set<b2Body*> bodies;
    ASSERT_TRUE(BodyOverlapsOtherBodies(both, &bodies));
    EXPECT_EQ(bodies, (std::set<b2Body*>{westOnly, eastOnly}));

    // Shapes are listed newest first; each finds only its own neighbour, never its sibling shape.
    std::set<b2Body*> perShape;
    for (const PhysShape* s = both->shapeList; s; s = s->next) {
        std::set<b2Body*> one;
        ASSERT_TRUE(ShapeOverlapsOtherBodies(s, &one));
        ASSERT_EQ(one.size(), 1u);
        perShape.insert(one.begin(), one.end());
    }
    // Each shape found exactly one body; the union equals both neighbours only if the two shapes
    // found different ones.
    EXPECT_EQ(perShape, bodies);
}

TEST_F(OverlapTest, SameOrDescendantFollowsTheChildTreeDownOnly)
{
    b2Body* root = Box(b2Vec2(0, 3000), b2Vec2(10, 10), 0.0f);
    b2Body* first = Box(b2Vec2(100, 3000), b2Vec2(10, 10), 0.0f);
    b2Body* second = Box(b2Vec2(200, 3000), b2Vec2(10, 10), 0.0f);
    b2Body* deep = Box(b2Vec2(300, 3000), b2Vec2(10, 10), 0.0f);
    b2Body* stranger = Box(b2Vec2(400, 3000), b2Vec2(10, 10), 0.0f);
    Adopt(root, first);
    Adopt(root, second);
    Adopt(second, deep);

    struct Case {
        b2Body* a;
        b2Body* b;
        bool related;
    };
    // Ancestors and siblings are not related in this sense. Two nulls are equal pointers but still
    // give false, so the null check has to precede the comparison.
    const Case cases[] = {
        {root, root, true},   {root, first, true},  {root, deep, true},      {second, deep, true},
        {first, deep, false}, {deep, root, false},  {first, second, false},  {root, stranger, false},
        {nullptr, root, false}, {root, nullptr, false}, {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameOrDescendantBody(c.a, c.b), c.related) << (c.a ? c.a->position.x : -1) << " / "
                                                              << (c.b ? c.b->position.x : -1);

    // A broken tree that loops back on itself still ends.
    deep->childBodies.push_back(root);
    // The child lists now run root, second, deep and back to root. Searching for a body outside
    // the loop visits everything without a match, so the walk needs its own way to stop; the next
    // check reaches first through the added link.
    EXPECT_FALSE(IsSameOrDescendantBody(root, stranger));
    EXPECT_TRUE(IsSameOrDescendantBody(deep, first));
    // Undoes the loop before teardown, so that nothing walking the child lists there meets it.
    deep->childBodies.clear();
}

TEST_F(OverlapTest, BodyAtPointSkipsTheExcludedBody)
{
    b2Body* big = Box(b2Vec2(0, 3000), b2Vec2(100, 100), 0.0f);
    b2Body* small = Circle(b2Vec2(20, 3000), 40);
    StepPhysicsWorld(0.0f);

    b2Body* found[kPointQueryCapacity];
    // The order of the two hits is not assumed: the single-body query is compared with whatever
    // order this list gives. The point lies in both bodies, while (-80, 3000) is only in big, as
    // small starts at x = -20.
    ASSERT_EQ(BodiesAtPoint(b2Vec2(20, 3000), found, kPointQueryCapacity), 2);
    EXPECT_EQ(BodyAtPoint(20, 3000, nullptr), found[0]);
    EXPECT_EQ(BodyAtPoint(20, 3000, found[0]), found[1]);
    EXPECT_EQ(BodyAtPoint(20, 3000, found[1]), found[0]);
    EXPECT_EQ(BodyAtPoint(-80, 3000, big), nullptr) << "only the excluded body is there";
    EXPECT_EQ(BodyAtPoint(-80, 3000, small), big);
    EXPECT_EQ(BodyAtPoint(2000, 3000, nullptr), nullptr);
}

TEST_F(OverlapTest, TrialBodiesOfShortPolygonDefinitionsAreRepairedFirst)
{
    Box(b2Vec2(0, 1000), b2Vec2(200, 20), 0.0f, "ground", 0x0001);
    StepPhysicsWorld(0.0f);
    // Taken after the ground is made; an unchanged count after each query shows that the trial
    // body is gone again.
    const int bodies = World()->bodyCount;

    struct Case {
        const char* name;
        std::vector<b2Vec2> vertices;
        bool touches;
    };
    // Each list is shorter than the three points a polygon needs. The ground fills y from 980 to
    // 1020, so the points at 1000, 1010 and 990 lie inside it and those at 1100 are 80 above its
    // top.
    const std::vector<Case> cases = {
        {"one vertex on the ground", {{0, 1000}}, true},
        {"two vertices across the ground", {{-50, 1010}, {50, 990}}, true},
        {"two vertices above it", {{-50, 1100}, {50, 1100}}, false},
        {"no vertex, far below", {}, false},
    };
    for (const Case& c : cases) {
        b2PolyDef def;
        def.categoryBits = 0x0001;
        for (const b2Vec2& v : c.vertices) def.vertices[def.vertexCount++] = v;
        // A copy taken before the call; a repair that added points to the caller's definition
        // would raise its vertexCount above this one.
        const b2PolyDef before = def;
        EXPECT_EQ(TrialBodyOverlap::ShapeTouchesGroundKind(&def), c.touches) << c.name;
        EXPECT_EQ(World()->bodyCount, bodies) << c.name;
        EXPECT_EQ(def.vertexCount, before.vertexCount) << c.name << ": the caller's definition is not changed";
    }
}
