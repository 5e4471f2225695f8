// The debug drawing of the puzzle mode on the headless engine: the shape meshes built from circles and
// polygons and drawn by the entities, the line-drawing operations, and the debug view of every shape and joint.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "CBodyEntity.h"
#include "CJointEntity.h"
#include "DrawTestUtil.h"
#include "PhysicsDrawing.h"
#include "PhysicsWorldHolder.h"
#include "ShapeMesh.h"
#include "VPolygon.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2ShapeDef.h"
#include "b2World.h"
#include "b2CircleShape.h"
#include "b2PolyShape.h"

namespace {

// Builds small physics scenes, draws them to an off-screen buffer and checks single pixels, after
// first checking the band meshes as plain vertices without drawing. Each test places bodies
// through the fixture's helpers, captures one or more frames and compares colours at chosen screen
// points; the last compares a whole picture with a stored reference. The view transform, the
// debug-draw flag and the tool queries are global state, so the fixture sets them up before each
// test and puts them back afterwards. Meshes that entities draw exist only after a physics step,
// so those tests step before they render.
constexpr DWORD kBlack = 0xFF000000;
constexpr DWORD kRed = 0xFFFF0000;

// Gives each test a fresh world and a known view. googletest runs TearDown even when an ASSERT
// leaves a test early, so global settings changed in a test body are restored there.
class PhysicsDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(kDrawWidth, kDrawHeight);
        ViewTransform::Reset();
        // The band meshes map onto the back buffer: x + 64, 91.2 - y.
        ViewTransform::InitWorldSize(kDrawWidth, kDrawHeight);
        // Counted before the world is created, so anything that creating the world or the test
        // adds must be gone again when TearDown compares.
        liveBefore_ = CBaseEntity::LiveCount();
        CreatePhysicsWorld();
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::debugDraw = false;
        PhysicsWorldHolder::ResetStepAccumulators();
    }
    void TearDown() override
    {
        // The worlds go first: the count on the next line is meant to see what is left once they
        // have taken their entities with them.
        DestroyPhysicsWorlds();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
        SetPhysicsDebugToolQueries({});
        PhysicsWorldHolder::debugDraw = false;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
    }

    // The world point the view shows at the screen point.
    static b2Vec2 WorldAt(float x, float y)
    {
        const hgeVector screen(x, y);
        hgeVector world;
        ViewTransform::ScreenToWorld(&world, &screen);
        return b2Vec2(world.x, world.y);
    }

    // Makes one circle with its entity. The shape definition is handed over by address, so it has
    // to outlive the creating call, which it does as a local here.
    static b2Body* Circle(b2Vec2 at, float radius, float density = 1.0f)
    {
        b2CircleDef circle;
        circle.radius = radius;
        circle.density = density;
        circle.categoryBits = 0x0004;
        BodyDef def;
        def.AddShape(&circle);
        def.position = at;
        return CreateBodyWithEntity(&def);
    }
    // Corners in the body's frame; a static body keeps its centre at the origin.
    static b2Body* Polygon(b2Vec2 at, std::initializer_list<b2Vec2> corners, uint16 category = 0x0004,
                           int16 group = 0, float rotation = 0.0f)
    {
        // Corners are appended through vertexCount, so the list must fit the definition's fixed
        // vertex array. Density 0 is what makes the body static.
        b2PolyDef poly;
        for (const b2Vec2& c : corners) poly.vertices[poly.vertexCount++] = c;
        poly.density = 0.0f;
        poly.categoryBits = category;
        poly.groupIndex = group;
        BodyDef def;
        def.AddShape(&poly);
        def.position = at;
        def.rotation = rotation;
        return CreateBodyWithEntity(&def);
    }

    // Captures one frame and stores its width in width_, which At needs to find a pixel; the
    // height is not kept. Call At with pixels from the latest capture.
    std::vector<DWORD> Draw(const std::function<void()>& draw, DWORD background = kBlack)
    {
        return Capture(draw, &width_, nullptr, background);
    }
    DWORD At(const std::vector<DWORD>& px, int x, int y) const { return PixelAt(px, width_, x, y); }

    int width_ = 0;
    int liveBefore_ = 0;
};

// Compares x and y with a small tolerance, since the expected points come from float trigonometry.
// Depth is not looked at here.
void ExpectVertex(const hgeVertex& v, b2Vec2 want)
{
    EXPECT_NEAR(v.x, want.x, 1e-3f);
    EXPECT_NEAR(v.y, want.y, 1e-3f);
}

TEST_F(PhysicsDrawingTest, ACircleBandHasOneSegmentPerThreeUnitsOfRimAndAtLeastOne)
{
    struct Case {
        float radius;
        size_t segments;
    };
    // The count is the rim length divided by 3, rounded down: radius 10 gives 62.8 / 3 = 20.9, so
    // 20, and radius 30 gives 62.8, so 62. Radius 0.4 would give 0 and is raised to 1.
    const Case cases[] = {{0.4f, 1}, {1.0f, 2}, {10.0f, 20}, {30.0f, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        b2Body* body = Circle(b2Vec2(0, 50), c.radius);
        ShapeMesh mesh;
        BuildShapeMeshes(mesh, body);
        ASSERT_EQ(mesh.bandQuads.size(), c.segments);
        const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(c.segments);
        // The inner radius is not clamped at zero. A circle of radius 1 with a band 4 wide has an
        // inner radius of -3, which puts its inner vertices on the opposite side of the centre.
        const float r = c.radius, in = c.radius - kShapeBandWidth;
        const hgeQuad& first = mesh.bandQuads.front();
        // A quad goes round as outer start, outer end, inner end, inner start. With a single
        // segment the step is a full turn, so start and end coincide.
        ExpectVertex(first.v[0], b2Vec2(r, 0));
        ExpectVertex(first.v[1], b2Vec2(r * std::cos(step), r * std::sin(step)));
        ExpectVertex(first.v[2], b2Vec2(in * std::cos(step), in * std::sin(step)));
        ExpectVertex(first.v[3], b2Vec2(in, 0));
        // The ring closes where it began.
        ExpectVertex(mesh.bandQuads.back().v[1], b2Vec2(r, 0));
        for (const hgeVertex& v : first.v) EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(first.blend, BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);
        EXPECT_EQ(first.tex, 0u);
        DestroyBodyNow(body);
    }
}

TEST_F(PhysicsDrawingTest, APolygonBandRunsInsideEachEdgeStartingWithTheClosingOne)
{
    b2Body* square = Polygon(b2Vec2(0, 50), {{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    ShapeMesh mesh;
    BuildShapeMeshes(mesh, square);
    ASSERT_EQ(mesh.bandQuads.size(), 4u);
    // The first quad belongs to the edge from the last corner (0, 20) to the first (0, 0). Its
    // inner corners lie 4 from both neighbouring edges, hence (4, 4) and (4, 16).
    const hgeQuad& closing = mesh.bandQuads[0];
    ExpectVertex(closing.v[0], b2Vec2(0, 20));
    ExpectVertex(closing.v[1], b2Vec2(0, 0));
    ExpectVertex(closing.v[2], b2Vec2(4, 4));
    ExpectVertex(closing.v[3], b2Vec2(4, 16));
    const hgeQuad& bottom = mesh.bandQuads[1];
    ExpectVertex(bottom.v[1], b2Vec2(20, 0));
    ExpectVertex(bottom.v[2], b2Vec2(16, 4));

    // A triangle's sharp corner lies further in: 4 from both edges.
    b2Body* triangle = Polygon(b2Vec2(0, 50), {{0, 0}, {30, 0}, {0, 30}});
    BuildShapeMeshes(mesh, triangle);
    // The same mesh is used again on purpose: had the square's quads stayed, the count would be 7.
    ASSERT_EQ(mesh.bandQuads.size(), 3u) << "the mesh is emptied first";
    const b2Vec2 inner(mesh.bandQuads[2].v[2].x, mesh.bandQuads[2].v[2].y);  // inner corner of (0, 30)
    EXPECT_NEAR(inner.x, 4.0f, 1e-3f);
    // Signed distance from the slanted edge x + y = 30, negative on the inside. With x at 4 this
    // puts y near 20.34, well below the 26 that a plain step of 4 down would give.
    EXPECT_NEAR((inner.x + inner.y - 30.0f) / std::sqrt(2.0f), -4.0f, 1e-3f);
}

TEST_F(PhysicsDrawingTest, EveryShapeOfTheBodyGetsItsBandInShapeOrder)
{
    b2CircleDef circle;
    circle.radius = 1.0f;
    circle.localPosition = b2Vec2(-30, 0);
    b2PolyDef poly;
    for (b2Vec2 c : {b2Vec2(0, 0), b2Vec2(20, 0), b2Vec2(20, 20), b2Vec2(0, 20)})
        poly.vertices[poly.vertexCount++] = c;
    BodyDef def;
    def.AddShape(&circle);
    def.AddShape(&poly);
    def.position = b2Vec2(0, 50);
    b2Body* body = CreateBodyWithEntity(&def);
    ShapeMesh mesh;
    BuildShapeMeshes(mesh, body);
    // Each shape's band starts where its ring starts: a circle's at angle 0, a polygon's at its last vertex.
    std::vector<b2Vec2> starts;
    std::vector<size_t> counts;
    // The expected order is read from the body's own shape list and not from the order of the
    // AddShape calls, so the test holds whichever way the list is linked.
    for (const PhysShape* s = body->shapeList; s; s = s->next) {
        if (s->type == e_circleShape) {
            const auto* c = static_cast<const CircleShape*>(s);
            starts.push_back(c->localPosition + b2Vec2(c->radius, 0));
            counts.push_back(2);
        } else {
            const auto* p = static_cast<const PolyShape*>(s);
            // The stored vertices are relative to the polygon's centroid, so the centroid is added
            // back to reach the body's frame, in which the band is built.
            starts.push_back(p->vertices[p->vertexCount - 1] + p->localCentroid);
            counts.push_back(4);
        }
    }
    ASSERT_EQ(counts.size(), 2u);
    ASSERT_EQ(mesh.bandQuads.size(), counts[0] + counts[1]);
    ExpectVertex(mesh.bandQuads[0].v[0], starts[0]);
    ExpectVertex(mesh.bandQuads[counts[0]].v[0], starts[1]);
    // A null body is allowed and leaves the mesh empty, dropping what the previous build put
    // there.
    BuildShapeMeshes(mesh, nullptr);
    EXPECT_TRUE(mesh.bandQuads.empty());
}

TEST_F(PhysicsDrawingTest, EveryEntityGetsItsMeshAtTheFirstTickPrototypesToo)
{
    b2Body* ball = Circle(b2Vec2(0, 50), 10);
    b2Body* prototype = Circle(b2Vec2(40, 50), 10);
    prototype->prototype = 1;
    // Creating the body does not build the mesh; the step below does.
    EXPECT_EQ(GetBodyEntity(ball)->shapeMeshes, nullptr);
    StepPhysicsWorld(0.01f);
    for (b2Body* body : {ball, prototype}) {
        const ShapeMesh* mesh = GetBodyEntity(body)->shapeMeshes;
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->bandQuads.size(), 20u);
    }
    // Comparing the pointer across a second step shows that the mesh is kept and not built anew
    // each tick.
    const ShapeMesh* kept = GetBodyEntity(ball)->shapeMeshes;
    StepPhysicsWorld(0.01f);
    EXPECT_EQ(GetBodyEntity(ball)->shapeMeshes, kept) << "made once";
}

TEST_F(PhysicsDrawingTest, TheEntityDrawsItsBandOnlyWhileDebugDrawIsOn)
{
    // World (0, 40) lies at screen (64, 51.2); the band spans radii 26 to 30 there.
    b2Body* ball = Circle(b2Vec2(0, 40), 30);
    StepPhysicsWorld(0.01f);
    ASSERT_NE(GetBodyEntity(ball)->shapeMeshes, nullptr);
    // The mesh already exists at this point, so a black pixel here is down to the flag and not to
    // a missing mesh. The sample at 28 is the middle of the band.
    std::vector<DWORD> off = Draw([&] { GetBodyEntity(ball)->Render(); });
    EXPECT_TRUE(NearColour(At(off, 64 + 28, 51), kBlack));

    PhysicsWorldHolder::debugDraw = true;
    std::vector<DWORD> on = Draw([&] { GetBodyEntity(ball)->Render(); });
    // Half-transparent red over black.
    EXPECT_TRUE(NearColour(At(on, 64 + 28, 51), 0xFF800000, 6));
    EXPECT_TRUE(NearColour(At(on, 64, 51 - 28), 0xFF800000, 6));
    EXPECT_TRUE(NearColour(At(on, 64, 51), kBlack)) << "only a band along the rim";
    EXPECT_TRUE(NearColour(At(on, 64 + 22, 51), kBlack));
}

TEST_F(PhysicsDrawingTest, ThickLinesDrawRailsCapsOrOneLine)
{
    struct Case {
        const char* what;
        // Rail and cap are full widths centred on the line. A rail of 6 puts the two rails 3
        // either side, at y 47 and 53; a cap of 10 reaches from 45 to 55. At zoom 2 the rails move
        // to 44 and 56.
        float rail, cap, zoom;
        std::vector<std::pair<int, int>> lit, dark;
    };
    // The segment runs from (20, 50) to (100, 50).
    const Case cases[] = {
        {"plain", 0, 0, 1, {{60, 50}}, {{60, 47}, {60, 53}, {20, 46}}},
        {"caps only: the centre line and both caps", 0, 10, 1, {{60, 50}, {20, 47}, {100, 53}}, {{60, 47}}},
        {"rails only", 6, 0, 1, {{60, 47}, {60, 53}}, {{60, 50}, {20, 46}}},
        {"rails and caps: no centre line", 6, 10, 1, {{60, 47}, {60, 53}, {20, 46}, {100, 54}}, {{60, 50}}},
        {"widths grow with the zoom", 6, 0, 2, {{60, 44}, {60, 56}}, {{60, 47}, {60, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line's end points are already screen coordinates: at zoom 2 the rails still lie
        // evenly about y 50, and only the widths scale.
        ViewTransform::zoom = c.zoom;
        std::vector<DWORD> px = Draw([&] { DrawThickLine(20, 50, 100, 50, kRed, c.rail, c.cap); });
        for (auto [x, y] : c.lit) EXPECT_TRUE(NearColour(At(px, x, y), kRed)) << x << "," << y;
        for (auto [x, y] : c.dark) EXPECT_TRUE(NearColour(At(px, x, y), kBlack)) << x << "," << y;
    }
}

TEST_F(PhysicsDrawingTest, DiscsAndMarkersSitAtTheScreenPositionOfTheirWorldPoint)
{
    ViewTransform::zoom = 2.0f;
    ViewTransform::cameraX = 20.0f;
    ViewTransform::cameraY = -10.0f;
    // The world points at the screen points (20, 40), (80, 40) and (40, 60) of the zoomed, moved view.
    std::vector<DWORD> px = Draw([&] {
        // Radius 8 covers the samples 6 away but not the one 10 away. Scaled by the zoom of 2 it
        // would be 16 and would cover that one too.
        DrawCircle(WorldAt(20, 40), kRed, 8.0f);
        DrawStarMarker(WorldAt(80, 40), kRed);
        DrawDiamondMarker(WorldAt(40, 60), kRed);
    });
    EXPECT_TRUE(NearColour(At(px, 20, 40), kRed));
    EXPECT_TRUE(NearColour(At(px, 26, 40), kRed));
    EXPECT_TRUE(NearColour(At(px, 20, 34), kRed));
    EXPECT_TRUE(NearColour(At(px, 30, 40), kBlack)) << "the radius is in screen units";
    // The star's samples lie 3 out along its upright, its level and both diagonals. The point (82,
    // 39) below falls between two arms and must stay dark.
    for (auto [x, y] : {std::pair{80, 37}, {77, 40}, {83, 43}, {77, 43}, {83, 37}})
        EXPECT_TRUE(NearColour(At(px, x, y), kRed)) << x << "," << y;
    EXPECT_TRUE(NearColour(At(px, 82, 39), kBlack));
    EXPECT_TRUE(NearColour(At(px, 40, 60), kBlack)) << "a diamond is an outline";
    EXPECT_TRUE(NearColour(At(px, 40, 55), kRed));
    EXPECT_TRUE(NearColour(At(px, 45, 60), kRed));
}

TEST_F(PhysicsDrawingTest, APolygonOutlineIsClosed)
{
    VMPolygon polygon;
    for (VPoint p : {VPoint{20, 20}, VPoint{80, 20}, VPoint{80, 70}, VPoint{20, 70}}) polygon.AddPoint(p);
    std::vector<DWORD> px = Draw([&] { DrawPolygonOutline(polygon, kRed); });
    // The last sample, (20, 45), lies on the edge from the fourth point back to the first, which
    // is drawn although the first point is not added twice.
    for (auto [x, y] : {std::pair{50, 20}, {80, 45}, {50, 70}, {20, 45}})
        EXPECT_TRUE(NearColour(At(px, x, y), kRed)) << x << "," << y;
    EXPECT_TRUE(NearColour(At(px, 50, 45), kBlack));
    // A polygon without points must be accepted and draw nothing.
    VMPolygon empty;
    px = Draw([&] { DrawPolygonOutline(empty, kRed); });
    EXPECT_TRUE(NearColour(At(px, 0, 0), kBlack));
}

TEST_F(PhysicsDrawingTest, DebugOutlinesAreColouredByCollisionRoleAndTheActiveTool)
{
    // A grey background lets the black outline of the third square be told from no outline at all.
    constexpr DWORD kGrey = 0xFF202020;
    // Squares of 20 whose screen corners are (2, 30), (32, 30), (62, 30) and (92, 30); their left edges are
    // checked halfway down. A body's corner (0, 0) is its bottom left, the screen point 20 lower.
    b2Body* plain = Polygon(WorldAt(2, 50), {{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    Polygon(WorldAt(32, 50), {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 0x0008);
    Polygon(WorldAt(62, 50), {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 0x0001);
    Polygon(WorldAt(92, 50), {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 0x0008, -1);
    auto edges = [&](const std::vector<DWORD>& px) {
        return std::vector<DWORD>{At(px, 2, 40), At(px, 32, 40), At(px, 62, 40), At(px, 92, 40)};
    };
    std::vector<DWORD> px = Draw(DrawPhysicsDebug, kGrey);
    // In the order of the squares: category 0x0004 is white, 0x0008 dark grey, 0x0001 black, and
    // 0x0008 with group -1 a lighter grey, so the group changes the colour within one category.
    const DWORD want[] = {0xFFFFFFFF, 0xFF555555, 0xFF000000, 0xFFBBBBBB};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(NearColour(edges(px)[i], want[i])) << i;

    // The body tool's picked body turns green; the tool's own object keeps the base colour.
    static b2Body* picked;
    picked = plain;
    PhysicsDebugToolQueries tool;
    tool.isActiveType = [](int type) { return type == 4; };
    tool.isActiveObject = [](b2Body* body) { return body == picked; };
    tool.pickedBody = [] { return picked; };
    SetPhysicsDebugToolQueries(tool);
    px = Draw(DrawPhysicsDebug, kGrey);
    EXPECT_TRUE(NearColour(edges(px)[0], 0xFF00FF00));
    EXPECT_TRUE(NearColour(edges(px)[2], 0xFF000000));
    // Removed before the worlds are destroyed, since the queries hand out a pointer to a body that
    // goes with them.
    SetPhysicsDebugToolQueries({});

    DestroyPhysicsWorlds();
    px = Draw(DrawPhysicsDebug, kGrey);
    EXPECT_TRUE(NearColour(At(px, 2, 40), kGrey)) << "nothing without a world";
    CreatePhysicsWorld();
}

TEST_F(PhysicsDrawingTest, CaptureOfBodiesJointsAndTheirBands)
{
    PhysicsWorldHolder::debugDraw = true;
    // World x 0 is the buffer's middle.
    constexpr float kMiddle = kDrawWidth / 2.0f;
    // Subtracting the middle turns a buffer column into world x, so this wheel is centred on
    // column 20.
    b2Body* wheel = Circle(b2Vec2(20 - kMiddle, 22), 14);
    b2Body* plank = Polygon(b2Vec2(10 - kMiddle, 55), {{0, 0}, {40, 0}, {40, 10}, {0, 10}}, 0x0004, 0, 0.2f);
    b2Body* wedge = Polygon(b2Vec2(48 - kMiddle, 14), {{0, 0}, {14, 0}, {7, 16}}, 0x0008);
    b2Body* slider = Circle(b2Vec2(52 - kMiddle, 80), 5);

    RevoluteJointDef pin;
    pin.body1 = wheel;
    pin.body2 = plank;
    pin.anchorPoint = b2Vec2(20 - kMiddle, 30);
    ASSERT_NE(CreateJointWithEntity(&pin), nullptr);
    DistanceJointDef spring;
    spring.Initialize(wheel, wedge, b2Vec2(28 - kMiddle, 22), b2Vec2(54 - kMiddle, 18));
    ASSERT_NE(CreateJointWithEntity(&spring), nullptr);
    PrismaticJointDef rail;
    rail.body1 = plank;
    rail.body2 = slider;
    rail.anchorPoint = b2Vec2(52 - kMiddle, 80);
    rail.axis = b2Vec2(1, 0);
    rail.lowerTranslation = -30;
    rail.upperTranslation = 6;
    PhysJoint* railJoint = CreateJointWithEntity(&rail);
    ASSERT_NE(railJoint, nullptr);
    GetJointEntity(railJoint)->jointData = 4.0f;
    StepPhysicsWorld(0.01f);  // the first tick makes the meshes

    int height = 0;
    std::vector<DWORD> px = Capture(
        [&] {
            // Entities draw their bands first and the debug lines go over them, so the order
            // affects the reference picture. Bodies without an entity are passed over.
            for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next)
                if (CBodyEntity* entity = GetBodyEntity(b)) entity->Render();
            DrawPhysicsDebug();
        },
        &width_, &height, 0xFF303040);
    ExpectMatchesReference(px, width_, height, "physics_debug_view.png");
}

}  // namespace
