#pragma once
// The geometry of shape definitions: polygon definitions kept convex, counter-clockwise and centred while
// vertices are added, and definitions too small or too thin for a shape repaired. Vertices and points are in
// the definition's local frame; its local position and angle place that frame in the body. Also the distance
// of a point to a segment, which the pickers of joints, joint definitions and forces share.
#include "b2Math.h"

struct b2PolyDef;
struct b2ShapeDef;

// Distances in world units.
inline constexpr float kPolyDefSnapDistance = 10.0f;  // a point this near a vertex is no new vertex
inline constexpr float kPolyDefLineDistance = 2.0f;   // a point this near the line of two vertices extends it
inline constexpr float kPolyDefPickDistance = 10.0f;  // reach of a definition of one or two vertices
inline constexpr float kShapeDefMinimumSize = 1.0f;   // radius, half extent or band half width after repair

// Moves the vertices so that their average is the origin; the shape keeps its place in the body.
void RecenterPolyDef(b2PolyDef* def);
// Adds the point as a vertex of the convex hull, dropping the vertices it hides; at most 128 vertices.
// With snap, a point near a vertex is not added and one on the line of two vertices lengthens that segment.
void AddPolyDefVertex(b2PolyDef* def, const b2Vec2& point, bool snap);
// Circles and boxes get at least the minimum size; polygons of fewer than 3 vertices become a 2 x 2 square
// or a band of half width 1 around their vertices.
void RepairShapeDef(b2ShapeDef* def);
// Inside a polygon of 3 or more vertices (on the same side of every edge as the origin); near a single
// vertex or the segment of two.
bool PolyDefContainsPoint(const b2PolyDef* def, const b2Vec2& point);
// The first of the nearest vertices; -1 without vertices.
int NearestPolyDefVertex(const b2PolyDef* def, const b2Vec2& point);
// From p to the nearest point of the segment a-b, its ends included (to a when a and b coincide).
float DistanceToSegment(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b);
