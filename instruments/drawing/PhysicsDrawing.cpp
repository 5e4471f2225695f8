/*
 * Draws the physics world as lines over the scene: body shapes, joints and the line of a body
 * being dragged. DrawPhysicsDebug walks the world's lists and passes each item to a helper that
 * computes it in world coordinates; ToScreen then applies the view just before the line is sent
 * out. DrawThickLine and DrawPolygonOutline take screen coordinates directly, while the markers
 * and the disc take a world point. Colours depend on the editor's active tool, asked through the
 * queries set at the end.
 */
#include "PhysicsDrawing.h"

#include <algorithm>
#include <cmath>

#include "BodyDragJoints.h"
#include "CJointEntity.h"
#include "EngineGlobal.h"
#include "PhysicsWorldHolder.h"
#include "VPolygon.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2CircleShape.h"
#include "b2Joint.h"
#include "b2PolyShape.h"
#include "b2PrismaticJoint.h"
#include "b2World.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kNormaliseEpsilon = 1.1920929e-7f;
constexpr int kDiscBlend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;

constexpr int kBodyDragToolType = 4;
constexpr DWORD kPickedColour = 0xFF00FF00;
constexpr DWORD kBodyColour = 0xFFFFFFFF;
constexpr DWORD kNoCollideGroupColour = 0xFFBBBBBB;
constexpr DWORD kCategory8Colour = 0xFF555555;
constexpr DWORD kCategory1Colour = 0xFF000000;
constexpr DWORD kJointColour = 0xFF0000FF;
constexpr DWORD kDragColour = 0xFF00FF00;
constexpr int kMinCircleSegments = 10;
constexpr float kSliderCapWidth = 8.0f;
constexpr float kSpringRailWidth = 5.0f;

// Each query may be unset; the helpers below then answer false or null, and shapes get their
// ordinary colours.
PhysicsDebugToolQueries g_toolQueries;

// All lines end here, so without the engine they are dropped in one place.
void Line(float x1, float y1, float x2, float y2, DWORD colour)
{
    if (g_Hge) g_Hge->Gfx_RenderLine(x1, y1, x2, y2, colour, kLineZ);
}

void Line(const b2Vec2& a, const b2Vec2& b, DWORD colour)
{
    Line(a.x, a.y, b.x, b.y, colour);
}

hgeVector ToScreen(const b2Vec2& point)
{
    const hgeVector world(point.x, point.y);
    hgeVector screen;
    ViewTransform::WorldToScreen(&screen, &world);
    return screen;
}

bool ToolIsActiveType(int type)
{
    return g_toolQueries.isActiveType && g_toolQueries.isActiveType(type);
}

bool ToolIsActiveObject(b2Body* body)
{
    return g_toolQueries.isActiveObject && g_toolQueries.isActiveObject(body);
}

b2Body* ToolPickedBody()
{
    return g_toolQueries.pickedBody ? g_toolQueries.pickedBody() : nullptr;
}

// The order decides: the active object keeps the base colour whatever its filter, and a negative
// group wins over the category. A shape in group -1 with category 8 is therefore drawn in the
// group's light grey.
DWORD ShapeColour(const PhysShape* shape, DWORD base, bool activeObject)
{
    if (activeObject) return base;
    if (shape->groupIndex < 0) return kNoCollideGroupColour;
    if (shape->categoryBits == 8) return kCategory8Colour;
    if (shape->categoryBits == 1) return kCategory1Colour;
    return base;
}

// The debug view's lines go through the view like its markers, so the outlines follow the camera and zoom.
void WorldLine(const b2Vec2& a, const b2Vec2& b, DWORD colour)
{
    const hgeVector p = ToScreen(a), q = ToScreen(b);
    Line(p.x, p.y, q.x, q.y, colour);
}

void WorldThickLine(const b2Vec2& a, const b2Vec2& b, DWORD colour, float railWidth, float capWidth)
{
    const hgeVector p = ToScreen(a), q = ToScreen(b);
    DrawThickLine(p.x, p.y, q.x, q.y, colour, railWidth, capWidth);
}

void DrawCircleShape(const b2Body* body, const CircleShape& circle, DWORD colour)
{
    // The shape's position is local to the body, so it is rotated by the body before the body's
    // position is added.
    const b2Vec2 centre = body->position + b2Mul(body->R, circle.localPosition);
    const float r = circle.radius;
    // Larger circles get more segments to stay round, small ones at least ten: radius 3 gives 10,
    // radius 20 gives 40.
    const int segments = std::max(kMinCircleSegments, static_cast<int>(2.0f * r));
    const float step = kTwoPi / static_cast<float>(segments);
    // Starts at angle 0; the last step reaches a full turn and closes the ring.
    b2Vec2 previous = centre + b2Vec2(r, 0.0f);
    for (int k = 1; k <= segments; ++k) {
        const float angle = step * static_cast<float>(k);
        const b2Vec2 rim = centre + r * b2Vec2(std::cos(angle), std::sin(angle));
        WorldLine(previous, rim, colour);
        previous = rim;
    }
    // The spoke shows how the circle turns.
    WorldLine(centre, centre + b2Vec2(r, 0.0f), colour);
}

void DrawPolygonShape(const b2Body* body, const PolyShape& poly, DWORD colour)
{
    const int count = poly.vertexCount;
    for (int i = 0; i < count; ++i) {
        // Vertices are relative to the shape's centroid, so that is added before the body's
        // rotation and position. The modulo joins the last vertex to the first.
        const b2Vec2 a = body->position + b2Mul(body->R, poly.localCentroid + poly.vertices[i]);
        const b2Vec2 b = body->position + b2Mul(body->R, poly.localCentroid + poly.vertices[(i + 1) % count]);
        WorldLine(a, b, colour);
    }
}

void DrawJoint(PhysJoint* joint)
{
    switch (joint->type) {
    case e_revoluteJoint:
        DrawStarMarker(joint->AnchorPoint1(), kJointColour);
        break;
    case e_prismaticJoint: {
        const auto* slider = static_cast<const PrismaticJoint*>(joint);
        const b2Vec2 anchor1 = joint->AnchorPoint1();
        // The axis is stored in the first body's frame and has to turn with that body.
        const b2Vec2 axis = b2Mul(joint->body1->R, slider->localXAxis1);
        const CJointEntity* entity = GetJointEntity(joint);
        // Shifts the drawn track and the diamond along the axis. With jointData 20 and limits -50
        // and 100, the track runs from -30 to 120, measured from the first anchor. A joint without
        // an entity gets no shift.
        const float jd = entity ? entity->jointData : 0.0f;
        DrawStarMarker(anchor1, kJointColour);
        DrawDiamondMarker(joint->AnchorPoint2() + jd * axis, kJointColour);
        WorldThickLine(anchor1 + (jd + slider->lowerTranslation) * axis,
                       anchor1 + (jd + slider->upperTranslation) * axis, kJointColour, 0.0f, kSliderCapWidth);
        break;
    }
    case e_distanceJoint: {
        const b2Vec2 a = joint->AnchorPoint1();
        const b2Vec2 b = joint->AnchorPoint2();
        DrawStarMarker(a, kJointColour);
        DrawStarMarker(b, kJointColour);
        // Two rails without a middle line tell this joint from the slider, which has one line with
        // end caps.
        WorldThickLine(a, b, kJointColour, kSpringRailWidth, 0.0f);
        break;
    }
    // Other joint types have no drawing here.
    default:
        break;
    }
}

}  // namespace

// The ends are screen coordinates, but the widths are in world units and scaled by the zoom. Rails
// replace the middle line, caps are added across the ends, and with neither width a plain line
// remains.
void DrawThickLine(float x1, float y1, float x2, float y2, DWORD colour, float railWidth, float capWidth)
{
    if (railWidth <= 0.0f && capWidth <= 0.0f) {
        Line(x1, y1, x2, y2, colour);
        return;
    }
    b2Vec2 d(x2 - x1, y2 - y1);
    const float length = d.Length();
    // Ends that nearly coincide are left unnormalised, which avoids dividing by zero; the offsets
    // then shrink to almost nothing.
    if (length >= kNormaliseEpsilon) d = (1.0f / length) * d;
    const b2Vec2 n(-d.y, d.x);
    const b2Vec2 p1(x1, y1), p2(x2, y2);
    if (railWidth > 0.0f) {
        // Half the width goes to each side: width 5 at zoom 2 puts each rail 5 pixels from the
        // middle.
        const b2Vec2 h = (railWidth * ViewTransform::zoom / 2.0f) * n;
        Line(p1 + h, p2 + h, colour);
        Line(p1 - h, p2 - h, colour);
    }
    if (capWidth > 0.0f) {
        // The rails have already drawn the length when there are any.
        if (railWidth <= 0.0f) Line(p1, p2, colour);
        const b2Vec2 c = (capWidth * ViewTransform::zoom / 2.0f) * n;
        Line(p1 + c, p1 - c, colour);
        Line(p2 + c, p2 - c, colour);
    }
}

// A filled disc built from triangles that share the centre. The radius is added after the
// conversion to the screen, so it is in pixels and does not grow with the zoom.
void DrawCircle(const b2Vec2& point, DWORD colour, float radius)
{
    if (!g_Hge) return;
    const hgeVector at = ToScreen(point);
    const float step = kTwoPi / static_cast<float>(kDiscTriangles);
    for (int k = 0; k < kDiscTriangles; ++k) {
        const float a0 = step * static_cast<float>(k);
        const float a1 = step * static_cast<float>(k + 1);
        hgeTriple triple{};
        triple.v[0] = {at.x, at.y, kDiscZ, colour, 0.0f, 0.0f};
        triple.v[1] = {at.x + radius * std::cos(a0), at.y + radius * std::sin(a0), kDiscZ, colour, 0.0f, 0.0f};
        triple.v[2] = {at.x + radius * std::cos(a1), at.y + radius * std::sin(a1), kDiscZ, colour, 0.0f, 0.0f};
        // No texture, so the vertex colour alone fills the triangle.
        triple.tex = 0;
        triple.blend = kDiscBlend;
        g_Hge->Gfx_RenderTriple(&triple);
    }
}

void DrawStarMarker(const b2Vec2& point, DWORD colour)
{
    const hgeVector p = ToScreen(point);
    // Applied after the conversion, so markers keep their size on the screen at any zoom.
    const float s = kMarkerHalfSize;
    Line(p.x, p.y - s, p.x, p.y + s, colour);
    Line(p.x - s, p.y, p.x + s, p.y, colour);
    Line(p.x - s, p.y - s, p.x + s, p.y + s, colour);
    Line(p.x - s, p.y + s, p.x + s, p.y - s, colour);
}

void DrawDiamondMarker(const b2Vec2& point, DWORD colour)
{
    const hgeVector p = ToScreen(point);
    const float s = kMarkerHalfSize;
    Line(p.x - s, p.y, p.x, p.y + s, colour);
    Line(p.x, p.y + s, p.x + s, p.y, colour);
    Line(p.x + s, p.y, p.x, p.y - s, colour);
    Line(p.x, p.y - s, p.x - s, p.y, colour);
}

void DrawPolygonOutline(const VMPolygon& polygon, DWORD colour)
{
    const std::vector<VPoint>& points = polygon.Points();
    // The closing line below reads front and back, which an empty list does not have.
    if (points.empty()) return;
    for (size_t i = 1; i < points.size(); ++i)
        DrawThickLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, colour, 0.0f, 0.0f);
    // Closes the outline from the last point to the first.
    DrawThickLine(points.back().x, points.back().y, points.front().x, points.front().y, colour, 0.0f, 0.0f);
}

void DrawPhysicsDebug()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    const bool dragToolActive = ToolIsActiveType(kBodyDragToolType);
    // The picked body is asked for only while the drag tool is active; otherwise no body gets the
    // picked colour.
    b2Body* picked = dragToolActive ? ToolPickedBody() : nullptr;
    for (b2Body* body = world->bodyList; body; body = body->next) {
        const DWORD base = dragToolActive && picked == body ? kPickedColour : kBodyColour;
        const bool activeObject = ToolIsActiveObject(body);
        for (const PhysShape* shape = body->shapeList; shape; shape = shape->next) {
            const DWORD colour = ShapeColour(shape, base, activeObject);
            // Boxes are drawn as polygons through the same cast; other shape types are skipped.
            if (shape->type == e_circleShape)
                DrawCircleShape(body, *static_cast<const CircleShape*>(shape), colour);
            else if (shape->type == e_polyShape || shape->type == e_boxShape)
                DrawPolygonShape(body, *static_cast<const PolyShape*>(shape), colour);
        }
    }
    for (PhysJoint* joint = world->jointList; joint; joint = joint->next) DrawJoint(joint);
    b2Vec2 drag1, drag2;
    // The points are filled and used only when there is a drag to show. The star marks the second
    // point alone.
    if (BodyDragJoints::GetPoints(&drag1, &drag2)) {
        WorldLine(drag1, drag2, kDragColour);
        DrawStarMarker(drag2, kDragColour);
    }
}

void SetPhysicsDebugToolQueries(const PhysicsDebugToolQueries& queries)
{
    g_toolQueries = queries;
}
