#pragma once
// The puzzle mode's line drawing (thick lines, discs, point markers, polygon outlines), used by the gadgets,
// the placement view and the debug views, and the debug drawing of every shape and joint of the live world.
// Lines take their coordinates as they are; discs and markers convert their world points to the screen, and so
// does the debug drawing for all it draws.
#include "Engine.h"
#include "b2Math.h"

class VMPolygon;
struct b2Body;

inline constexpr float kLineZ = 0.5f;
inline constexpr float kDiscZ = 1.0f;
inline constexpr int kDiscTriangles = 10;
inline constexpr float kMarkerHalfSize = 5.0f;

// One plain line when neither width is above 0. A rail width draws the segment twice, moved each way along its
// normal by half the width (times the view's zoom); a cap width draws end caps of that length across both
// ends, with the centre line when there are no rails.
void DrawThickLine(float x1, float y1, float x2, float y2, DWORD colour, float railWidth, float capWidth);
// A filled disc at the screen position of the world point.
void DrawCircle(const b2Vec2& point, DWORD colour, float radius);
// A star of four lines (vertical, horizontal, both diagonals) at the screen position of the world point.
void DrawStarMarker(const b2Vec2& point, DWORD colour);
// A closed diamond at the screen position of the world point.
void DrawDiamondMarker(const b2Vec2& point, DWORD colour);
// The closed outline through the polygon's points.
void DrawPolygonOutline(const VMPolygon& polygon, DWORD colour);
// Every shape and joint of the current world, and the drag joints' line; nothing without a world.
void DrawPhysicsDebug();

// What the debug drawing asks of the tool manager (whether the active tool is of a type, whether a body is the
// active tool's object, which body the active tool picked). InstallToolManager installs the answers; without
// them no tool is active.
struct PhysicsDebugToolQueries {
    bool (*isActiveType)(int type) = nullptr;
    bool (*isActiveObject)(b2Body* body) = nullptr;
    b2Body* (*pickedBody)() = nullptr;
};
// Empty queries take the answers away again.
void SetPhysicsDebugToolQueries(const PhysicsDebugToolQueries& queries);
