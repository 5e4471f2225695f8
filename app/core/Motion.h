#pragma once
// Per-frame motion toward a goal. Each mover steps the caller's value by speed x the engine's frame time and,
// once the value is close enough or would pass the goal, sets it exactly to the goal and reports the end; the
// closeness thresholds below decide how many frames every fade and wait lasts.
#include "hgeVector.h"

// MoveToward ends when the value is within this of the target before its step...
constexpr float kMoveSnapBefore = 0.01f;
// ...or within this after it (a 0 to 255 fade ends on the frame that comes within one unit).
constexpr float kMoveSnapAfter = 1.0f;
// MoveTowardValue and MovePointToward end within this of the target, tested before the step.
constexpr float kMoveValueSnap = 1.0f;
// The speed of MovePointToward counts in units of this many per second.
constexpr float kPointSpeedUnit = 333.0f;
// TurnAngleToward ends within this many radians of the target.
constexpr float kTurnSnap = 0.01f;

// The movers: true while still moving, false once the value equals the target.
bool MoveToward(float* value, const float* target, float speed);
bool MoveTowardValue(float* value, float target, float speed);
bool MovePointToward(hgeVector* position, const hgeVector* target, float speed);
// Turns an aim held in the upper half-turn [pi, 2 pi], where 0 stands for 2 pi.
bool TurnAngleToward(float* angle, const float* target, float speed);

// The angle brought into [0, 2 pi]; exactly 2 pi stays, -2 pi becomes 0.
float WrapAngle(float angle);
// The direction from the point (x, y) toward the origin, in [0, 2 pi].
float VectorAngle(float x, float y);
// Whether p lies within half the width of the segment a-b, measured square to it, between its ends.
// A segment of zero length is a point: p must lie within half the width of it.
bool IsPointNearSegment(const hgeVector& a, const hgeVector& b, float width, const hgeVector& p);

// Row-major cell index, -1 outside the grid.
int CellIndex(int col, int row, int cols, int rows);
// The inverse of CellIndex; (-1, -1) outside the grid.
void CellFromIndex(int* col, int* row, int index, int cols, int rows);
