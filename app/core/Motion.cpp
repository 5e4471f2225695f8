/*
 * Steps values, points and angles toward goals, and answers small geometry and grid questions. The
 * movers read the engine's frame time themselves, so a call made twice in a frame moves twice;
 * without an engine the time is 0 and nothing advances beyond the snapping. Callers repeat a mover
 * each frame until it returns false.
 */
#include "Motion.h"

#include <cmath>
#include <numbers>

#include "EngineGlobal.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

float FrameDelta()
{
    return g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
}

}  // namespace

bool MoveToward(float* value, const float* target, float speed)
{
    const float dt = FrameDelta();
    const float d = *value - *target;
    // Remembers the side the value starts on; a changed sign after the step means it passed the
    // target.
    const float s = d > 0 ? 1.0f : -1.0f;
    if (std::fabs(d) < kMoveSnapBefore) {
        *value = *target;
        return false;
    }
    *value += (*target - *value) * dt * speed / std::fabs(d);
    const float d2 = *value - *target;
    // With target 255, a value of 253.5 and a step of 1, the value reaches 254.5, is within 1 and
    // snaps to 255.
    if (std::fabs(d2) < kMoveSnapAfter || (d2 > 0 && s < 0) || (d2 < 0 && s > 0)) {
        *value = *target;
        return false;
    }
    return true;
}

bool MoveTowardValue(float* value, float target, float speed)
{
    const float dt = FrameDelta();
    const float d = target - *value;
    // Besides ending the motion, this keeps the division by the distance below away from zero.
    if (std::fabs(d) < kMoveValueSnap) {
        *value = target;
        return false;
    }
    *value += d * dt * speed / std::fabs(d);
    // The old and new distances differ in sign only after an overshoot. Landing exactly on the
    // target gives 0, so the end is reported on the next call.
    if (d * (target - *value) < 0) {
        *value = target;
        return false;
    }
    return true;
}

bool MovePointToward(hgeVector* position, const hgeVector* target, float speed)
{
    const float dt = FrameDelta();
    const hgeVector d = *target - *position;
    const float len = d.Length();
    if (len < kMoveValueSnap) {
        *position = *target;
        return false;
    }
    position->x += d.x * dt * speed * kPointSpeedUnit / len;
    position->y += d.y * dt * speed * kPointSpeedUnit / len;
    const hgeVector rest = *target - *position;
    // A negative dot product means the step went past the target: with 10 left and a step of 12,
    // (10, 0) and (-2, 0) give -20.
    if (d.x * rest.x + d.y * rest.y < 0) {
        *position = *target;
        return false;
    }
    return true;
}

bool TurnAngleToward(float* angle, const float* target, float speed)
{
    const float dt = FrameDelta();
    const float t = *target;
    const float d = *angle - t;
    float s = d > 0 ? 1.0f : -1.0f;
    if (std::fabs(d) < kTurnSnap) {
        *angle = t;
        return false;
    }
    const float step = speed * dt;
    // An aim of 0 is moved to the 2 pi end so it can turn down from there; the side is reset to
    // match.
    if (*angle == 0.0f) {
        *angle = kTwoPi;
        s = 1.0f;
    }
    if (*angle > kPi && t >= kPi && *angle > t)
        *angle -= step;
    else if (*angle >= kPi && ((t >= kPi && *angle < t) || t == 0.0f))
        *angle += step;
    if (*angle >= kTwoPi)
        *angle = 0.0f;
    else if (*angle < kPi)
        *angle = kPi;
    const float d2 = *angle - t;
    if (std::fabs(d2) < kTurnSnap || (d2 > 0 && s < 0) || (d2 < 0 && s > 0)) {
        *angle = t;
        return false;
    }
    return true;
}

float WrapAngle(float angle)
{
    // fmod of an infinity is NaN, so non-finite input is answered here. For finite input, -3 pi
    // leaves -pi, which becomes pi.
    if (!std::isfinite(angle)) return 0.0f;
    // Whole turns come off toward zero in one step (a loop of subtractions would never end for a huge angle);
    // a whole number of turns leaves +-2 pi, which is not reduced.
    if (std::fabs(angle) > kTwoPi) {
        const float rest = std::fmod(angle, kTwoPi);
        angle = rest == 0.0f ? std::copysign(kTwoPi, angle) : rest;
    }
    if (angle < 0) angle += kTwoPi;
    return angle;
}

float VectorAngle(float x, float y)
{
    // Negating both parts turns the point's own direction into the one toward the origin; (0, 10)
    // gives 3 pi / 2.
    return WrapAngle(std::atan2(-y, -x));
}

bool IsPointNearSegment(const hgeVector& a, const hgeVector& b, float width, const hgeVector& p)
{
    const hgeVector ab = b - a;
    const hgeVector ap = p - a;
    const float lengthSq = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    if (lengthSq > 0.0f) {
        // The projection of p along the segment, 0 at a and 1 at b. For a (0, 0), b (10, 0) and
        // width 4, p (5, 2) gives 0.5 and an offset of 2, which still counts; p (11, 0) gives 1.1
        // and is rejected.
        t = (ap.x * ab.x + ap.y * ab.y) / lengthSq;
        if (t < 0.0f || t > 1.0f) return false;
    }
    const hgeVector off = ap - ab * t;
    return off.x * off.x + off.y * off.y <= width * width / 4.0f;
}

int CellIndex(int col, int row, int cols, int rows)
{
    if (col < 0 || col >= cols || row < 0 || row >= rows) return -1;
    return row * cols + col;
}

void CellFromIndex(int* col, int* row, int index, int cols, int rows)
{
    int c = -1, r = -1;
    // The size tests come first, so the remainder and division never meet zero columns. With 8
    // columns and 6 rows, index 19 is column 3, row 2.
    if (cols > 0 && rows > 0 && index >= 0 && index < cols * rows) {
        c = index % cols;
        r = index / cols;
    }
    if (col) *col = c;
    if (row) *row = r;
}
