#pragma once
// Overlap and picking queries of the puzzle mode over the live world, tested on the outlines of its shapes
// as polygons. Every query walks all bodies and shapes; none is cached.
#include <set>

#include "b2Math.h"

class PhysShape;
class VMPolygon;
struct b2Body;

// Appends the shape's outline in world units: a circle as the square around its body's position (not the
// shape's own), a polygon or box as its vertices. False, adding nothing, for a null shape or one without body.
bool BuildShapeOutline(VMPolygon& polygon, const PhysShape* shape);
// The shape's outline against the polygon with the edge test; hit (may be null) receives the hit point, the
// crossing nearest the reference point when one is given.
bool ShapeOverlapsPolygon(const PhysShape* shape, const VMPolygon& polygon, b2Vec2* hit, const b2Vec2* reference);
// The set (may be null) is emptied first and receives every body with a shape overlapping the polygon.
bool FindBodiesOverlappingPolygon(const VMPolygon& polygon, std::set<b2Body*>* bodies);
// Other bodies than the shape's own body and its child tree whose shapes the shape overlaps.
bool ShapeOverlapsOtherBodies(const PhysShape* shape, std::set<b2Body*>* bodies);
// The same for every shape of the body, collected into the one set.
bool BodyOverlapsOtherBodies(const b2Body* body, std::set<b2Body*>* bodies);
// Whether b is a, or lies in the child-body tree below a.
bool IsSameOrDescendantBody(const b2Body* a, const b2Body* b);
// The first body under the world point that is not the excluded one.
b2Body* BodyAtPoint(float x, float y, const b2Body* excluded);
