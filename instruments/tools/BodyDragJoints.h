#pragma once
// Dragging a body with the mouse: one mouse joint from the world's own ground body, or two joints a fixed
// offset apart that also turn the body with the wheel. The joints are the holder's dragJoint1 and dragJoint2.
#include "b2Math.h"

struct b2Body;

class BodyDragJoints {
public:
    static constexpr float kRotatingHalfSpan = 100.0f;
    static constexpr float kRotatingForceScale = 1000000.0f;
    static constexpr float kSingleForceScale = 2500.0f;
    static constexpr float kWheelStepAngle = 0.09424778f;  // 0.03 pi
    static constexpr float kFrequencyHz = 5.0f;
    static constexpr float kDampingRatio = 0.7f;
    static constexpr float kTimeStep = 0.016666668f;
    static constexpr float kTurnImpulseScale = 10.0f;

    // False while a drag joint exists, or when no joint can be made for the body.
    static bool Begin(b2Body* body, const b2Vec2& point, bool rotating);
    // Moves the targets and turns by the wheel steps; false without a drag.
    static bool Update(const b2Vec2& target, int wheelSteps);
    // The anchors of the drag (the midpoints of both joints' anchors while turning); false without a drag.
    static bool GetPoints(b2Vec2* point1, b2Vec2* point2);
    // Removes both joints; nothing without a drag.
    static void End();
};
