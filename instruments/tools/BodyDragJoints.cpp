/*
 * Pulls a body after the mouse through soft joints to the world's ground body. Begin makes one
 * joint, or two on opposite sides of the grabbed point; Update moves their targets and turns the
 * body by the wheel, and End removes them. The state lives in PhysicsWorldHolder's two joint slots
 * and dragOffset, so there is one drag at a time. The first slot tells whether a drag exists, the
 * second whether it is the turning kind.
 */
#include "BodyDragJoints.h"

#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2MouseJoint.h"
#include "b2World.h"

namespace {

MouseJoint* CreateJoint(b2Body* body, const b2Vec2& target, float forceScale)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    MouseJointDef def;
    def.body1 = world->GetGroundBody();
    def.body2 = body;
    def.target = target;
    // Scaled by the mass so that light and heavy bodies follow alike: a mass of 2 with the single
    // scale gets 2 * 2500 = 5000.
    def.maxForce = body->mass * forceScale;
    def.frequencyHz = BodyDragJoints::kFrequencyHz;
    def.dampingRatio = BodyDragJoints::kDampingRatio;
    def.timeStep = BodyDragJoints::kTimeStep;
    return static_cast<MouseJoint*>(world->AddJoint(&def));
}

// A sleeping body is not simulated and would ignore a moved target. Zeroing the sleep time keeps
// it from dozing off again at once.
void Wake(b2Body* body)
{
    body->flags &= ~b2Body::e_sleepFlag;
    body->sleepTime = 0.0f;
}

b2Vec2 Midpoint(const b2Vec2& a, const b2Vec2& b)
{
    return 0.5f * (a + b);
}

}  // namespace

bool BodyDragJoints::Begin(b2Body* body, const b2Vec2& point, bool rotating)
{
    if (PhysicsWorldHolder::dragJoint1 || PhysicsWorldHolder::dragJoint2) return false;
    if (!ValidateWorldBody(body) || !PhysicsWorldHolder::world->GetGroundBody()) return false;
    b2Vec2& offset = PhysicsWorldHolder::dragOffset;
    offset = rotating ? b2Vec2(kRotatingHalfSpan, 0.0f) : b2Vec2(0.0f, 0.0f);
    const float scale = rotating ? kRotatingForceScale : kSingleForceScale;
    // A body the engine cannot join to the ground body (the ground body itself) gets no drag.
    PhysicsWorldHolder::dragJoint1 = CreateJoint(body, point + offset, scale);
    // The second joint is tried only after the first succeeded, so a failed start leaves both
    // slots empty.
    if (!PhysicsWorldHolder::dragJoint1) return false;
    if (rotating) PhysicsWorldHolder::dragJoint2 = CreateJoint(body, point - offset, scale);
    return true;
}

bool BodyDragJoints::Update(const b2Vec2& target, int wheelSteps)
{
    MouseJoint* first = PhysicsWorldHolder::dragJoint1;
    if (!first || !first->body2) return false;
    b2Body* body = first->body2;
    if (MouseJoint* second = PhysicsWorldHolder::dragJoint2) {
        b2Vec2& offset = PhysicsWorldHolder::dragOffset;
        // The targets stay opposite each other about the mouse, and turning the offset makes the
        // joints pull the body round. One step is 0.03 pi, or 5.4 degrees.
        if (wheelSteps != 0) offset = b2Mul(b2Mat22(static_cast<float>(wheelSteps) * kWheelStepAngle), offset);
        first->SetDragTarget(target + offset);
        second->SetDragTarget(target - offset);
        Wake(body);
        return true;
    }
    first->SetDragTarget(target);
    Wake(body);
    if (wheelSteps != 0) {
        // Two opposite impulses one unit apart cancel as a push and leave only a turn. One step on
        // a mass of 2 gives b = 10 * 1 * 2 * 2 = 40.
        const float b = kTurnImpulseScale * static_cast<float>(wheelSteps) * body->mass * body->mass;
        body->AddImpulse(b2Vec2(b, 0.0f), b2Vec2(target.x, target.y - 0.5f));
        body->AddImpulse(b2Vec2(-b, 0.0f), b2Vec2(target.x, target.y + 0.5f));
    }
    return true;
}

bool BodyDragJoints::GetPoints(b2Vec2* point1, b2Vec2* point2)
{
    MouseJoint* first = PhysicsWorldHolder::dragJoint1;
    MouseJoint* second = PhysicsWorldHolder::dragJoint2;
    if (!first || !point1 || !point2) return false;
    if (!second) {
        *point1 = first->AnchorPoint1();
        *point2 = first->AnchorPoint2();
        return true;
    }
    *point1 = Midpoint(first->AnchorPoint1(), second->AnchorPoint1());
    *point2 = Midpoint(first->AnchorPoint2(), second->AnchorPoint2());
    return true;
}

void BodyDragJoints::End()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    // Removal reaches the holder's listener, which clears the slots.
    if (world && PhysicsWorldHolder::dragJoint1) world->RemoveJoint(PhysicsWorldHolder::dragJoint1);
    if (world && PhysicsWorldHolder::dragJoint2) world->RemoveJoint(PhysicsWorldHolder::dragJoint2);
    // Needed when there is no world, since no joint is removed then and no listener clears the
    // slots.
    PhysicsWorldHolder::dragJoint1 = nullptr;
    PhysicsWorldHolder::dragJoint2 = nullptr;
}
