/*
 * Answers overlap questions by turning each shape into a world-space polygon and intersecting it
 * with another polygon. The body queries scan the world's linked body list, skip prototypes and
 * hand each shape to the same outline test; the whole-body query repeats the single-shape one and
 * merges its answers. A null result set turns a query into a yes/no question that stops at the
 * first hit. Outlines and hits pass through shared scratch globals, so two queries must not run at
 * the same time. Point picking uses no outlines and relies on BodiesAtPoint.
 */
#include "OverlapQueries.h"

#include "PhysicsWorldHolder.h"
#include "VPolygon.h"
#include "b2Body.h"
#include "b2CircleShape.h"
#include "b2PolyShape.h"
#include "b2World.h"

namespace {

// Deeper trees do not occur; the limit only stops a walk round a broken parent chain.
constexpr int kMaxBodyTreeDepth = 64;

// Reused outlines: the queries run each frame for dragged and placed bodies.
VMPolygon g_shapeOutline;
// Kept apart from g_shapeOutline because ShapeOverlapsPolygon clears and refills that one before
// reading the polygon it was given; passing g_shapeOutline in would test the shape against itself.
VMPolygon g_otherOutline;
std::set<b2Body*> g_shapeHits;

VPoint ToPoint(const b2Vec2& v)
{
    return {v.x, v.y};
}

bool InChildTree(const b2Body* parent, const b2Body* b, int depth)
{
    if (depth > kMaxBodyTreeDepth) return false;
    for (const b2Body* child : parent->childBodies) {
        if (!child) continue;
        if (child == b || InChildTree(child, b, depth + 1)) return true;
    }
    return false;
}

void Forget(std::set<b2Body*>* bodies)
{
    if (bodies) bodies->clear();
}

}  // namespace

bool BuildShapeOutline(VMPolygon& polygon, const PhysShape* shape)
{
    if (!shape || !shape->body) return false;
    const b2Body* body = shape->body;
    if (shape->type == e_circleShape) {
        // Radius 5 on a body at (100, 50) gives the corners (105, 55), (95, 55), (95, 45) and
        // (105, 45), so something that reaches only a corner of the square, outside the circle,
        // can still count as a hit.
        const float r = static_cast<const CircleShape*>(shape)->radius;
        const b2Vec2& c = body->position;
        polygon.AddPoint({c.x + r, c.y + r});
        polygon.AddPoint({c.x - r, c.y + r});
        polygon.AddPoint({c.x - r, c.y - r});
        polygon.AddPoint({c.x + r, c.y - r});
        return true;
    }
    // Boxes live as polygon shapes of four vertices.
    const auto* poly = static_cast<const PolyShape*>(shape);
    // The centroid offset has to turn with the shape: after a quarter turn (10, 0) becomes (0,
    // 10). Added unrotated, it would shift the outline off the shape.
    const b2Vec2 centroid = b2Mul(shape->R, poly->localCentroid);
    for (int32 i = 0; i < poly->vertexCount; ++i)
        polygon.AddPoint(ToPoint(body->LocalToWorld(poly->vertices[i]) + centroid));
    return true;
}

bool ShapeOverlapsPolygon(const PhysShape* shape, const VMPolygon& polygon, b2Vec2* hit, const b2Vec2* reference)
{
    g_shapeOutline.Clear();
    if (!BuildShapeOutline(g_shapeOutline, shape)) return false;
    // A crossing beyond the nearest-crossing search sets no hit point: the caller's value then stays.
    VPoint at = hit ? ToPoint(*hit) : VPoint();
    const VPoint from = reference ? ToPoint(*reference) : VPoint();
    if (!g_shapeOutline.Intersects(polygon, &at, true, reference ? &from : nullptr)) return false;
    if (hit) hit->Set(at.x, at.y);
    return true;
}

bool FindBodiesOverlappingPolygon(const VMPolygon& polygon, std::set<b2Body*>* bodies)
{
    Forget(bodies);
    PhysWorld* world = PhysicsWorldHolder::world;
    bool any = false;
    for (b2Body* b = world ? world->bodyList : nullptr; b; b = b->next) {
        if (b->prototype) continue;  // the library's prototypes touch nothing
        for (const PhysShape* s = b->shapeList; s; s = s->next) {
            if (!ShapeOverlapsPolygon(s, polygon, nullptr, nullptr)) continue;
            any = true;
            if (!bodies) return true;
            bodies->insert(b);
            break;  // the body is in; its other shapes add nothing
        }
    }
    return any;
}

bool ShapeOverlapsOtherBodies(const PhysShape* shape, std::set<b2Body*>* bodies)
{
    // Emptied first even for no shape, so that a caller never reads an earlier answer.
    Forget(bodies);
    if (!shape || !shape->body) return false;
    PhysWorld* world = PhysicsWorldHolder::world;
    bool any = false;
    for (b2Body* b = world ? world->bodyList : nullptr; b; b = b->next) {
        // Only the shape's own body and the bodies below it are left out; a parent above it can
        // still be reported.
        if (b->prototype || IsSameOrDescendantBody(shape->body, b)) continue;
        for (const PhysShape* s = b->shapeList; s; s = s->next) {
            g_otherOutline.Clear();
            BuildShapeOutline(g_otherOutline, s);
            if (!ShapeOverlapsPolygon(shape, g_otherOutline, nullptr, nullptr)) continue;
            any = true;
            if (!bodies) return true;
            bodies->insert(b);
            break;
        }
    }
    return any;
}

bool BodyOverlapsOtherBodies(const b2Body* body, std::set<b2Body*>* bodies)
{
    Forget(bodies);
    if (!body) return false;
    bool any = false;
    for (const PhysShape* s = body->shapeList; s; s = s->next) {
        // The single-shape query empties the set it is given, so each shape's hits land in the
        // scratch set first and are then added to the caller's; passing the caller's set directly
        // would keep only the last shape's hits.
        if (!ShapeOverlapsOtherBodies(s, bodies ? &g_shapeHits : nullptr)) continue;
        any = true;
        if (!bodies) return true;
        bodies->insert(g_shapeHits.begin(), g_shapeHits.end());
    }
    g_shapeHits.clear();
    return any;
}

bool IsSameOrDescendantBody(const b2Body* a, const b2Body* b)
{
    if (!a || !b) return false;
    return a == b || InChildTree(a, b, 1);
}

b2Body* BodyAtPoint(float x, float y, const b2Body* excluded)
{
    static b2Body* found[kPointQueryCapacity];
    const int count = BodiesAtPoint(b2Vec2(x, y), found, kPointQueryCapacity);
    for (int i = 0; i < count; ++i)
        if (found[i] != excluded) return found[i];
    return nullptr;
}
