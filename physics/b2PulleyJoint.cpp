/*
 * Couples two bodies through ropes to ground points, trading length on one side for length on the
 * other, with an upper limit on each rope. PrepareVelocities measures the ropes, decides which
 * limits are active, computes effective masses and reapplies the kept impulses; SolveVelocities
 * depends on all of that. SolvePositions measures the ropes again as the bodies move but reuses
 * the limit states and masses. Rope directions point from ground to body, so a positive impulse
 * pulls a body towards its ground point.
 */
#include "b2PulleyJoint.h"

#include "b2Body.h"
#include "b2World.h"

namespace {

// Unit rope direction, zero for a rope shorter than the slop; returns the rope's length.
float RopeAxis(b2Vec2* u, const b2Vec2& p, const b2Vec2& s)
{
    *u = p - s;
    const float length = u->Length();
    // A zero direction makes later pushes along this rope vanish, and the division by a near-zero
    // length is avoided.
    if (length > b2_linearSlop)
        *u *= 1.0f / length;
    else
        u->SetZero();
    return length;
}

// A rope at its upper limit may only shorten.
void SolveRopeLimitVelocity(b2Body* b, const b2Vec2& r, const b2Vec2& u, float limitMass, float* limitImpulse)
{
    const b2Vec2 v = PointVelocity(b, r);
    // A lengthening rope makes Cdot negative and raises the impulse: with limitMass 2 and a
    // lengthening speed of 3, the total goes from 0 to 6.
    const float Cdot = -b2Dot(u, v);
    const float old = *limitImpulse;
    *limitImpulse = b2Max(0.0f, *limitImpulse - limitMass * Cdot);
    // Applies just the change in the clamped total, so an earlier pull can be given back but never
    // becomes a push.
    PushBody(b, r, -(*limitImpulse - old) * u);
}

// Pulls a rope back to its maximum length; returns how far it was beyond it.
float SolveRopeLimitPosition(b2Body* b, const b2Vec2& localAnchor, const b2Vec2& groundPoint, float maxLength,
    float limitMass, b2Vec2* u, float* positionImpulse)
{
    const b2Vec2 r = b2Mul(b->R, localAnchor);
    const float length = RopeAxis(u, b->position + r, groundPoint);
    float C = maxLength - length;
    // Taken before slop and clamp, so it is the full overshoot, and negative for a rope shorter
    // than its maximum.
    const float error = -C;
    C = b2Clamp(C + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
    const float old = *positionImpulse;
    *positionImpulse = b2Max(0.0f, *positionImpulse - limitMass * C);
    ShiftBody(b, r, -(*positionImpulse - old) * *u);
    return error;
}

}  // namespace

bool PulleyJoint::Accepts(const PulleyJointDef* def)
{
    // The constructor divides by the ratio and reads the ground body through the world, so both
    // are checked beforehand.
    return def->ratio > 0.0f && std::isfinite(def->ratio) && def->body1->world != nullptr;
}

PulleyJoint::PulleyJoint(const PulleyJointDef* def)
    : PhysJoint(def)
{
    ground = body1->world->groundBody;
    const b2Vec2 groundPosition = ground != nullptr ? ground->position : b2Vec2();
    groundAnchor1 = def->groundPoint1 - groundPosition;
    groundAnchor2 = def->groundPoint2 - groundPosition;
    localAnchor1 = b2MulT(body1->R, def->anchorPoint1 - body1->position);
    localAnchor2 = b2MulT(body2->R, def->anchorPoint2 - body2->position);

    ratio = def->ratio;
    const float length1 = b2Max(0.5f * b2_minPulleyLength, (def->groundPoint1 - def->anchorPoint1).Length());
    const float length2 = b2Max(0.5f * b2_minPulleyLength, (def->groundPoint2 - def->anchorPoint2).Length());
    constant = length1 + ratio * length2;
    // Each rope may run out until the other is at the minimum length. With constant 10, ratio 2
    // and a minimum of 1, the upper bounds are 8 for rope 1 and 4.5 for rope 2.
    maxLength1 = b2Clamp(def->maxLength1, length1, constant - ratio * b2_minPulleyLength);
    maxLength2 = b2Clamp(def->maxLength2, length2, (constant - b2_minPulleyLength) / ratio);
}

b2Vec2 PulleyJoint::AnchorPoint1() const
{
    return body1->LocalToWorld(localAnchor1);
}

b2Vec2 PulleyJoint::AnchorPoint2() const
{
    return body2->LocalToWorld(localAnchor2);
}

b2Vec2 PulleyJoint::ReactionForce(float) const
{
    return b2Vec2();
}

float PulleyJoint::ReactionTorque(float) const
{
    return 0.0f;
}

b2Vec2 PulleyJoint::GetGroundPoint1() const
{
    return (ground != nullptr ? ground->position : b2Vec2()) + groundAnchor1;
}

b2Vec2 PulleyJoint::GetGroundPoint2() const
{
    return (ground != nullptr ? ground->position : b2Vec2()) + groundAnchor2;
}

float PulleyJoint::GetLength1() const
{
    return (AnchorPoint1() - GetGroundPoint1()).Length();
}

float PulleyJoint::GetLength2() const
{
    return (AnchorPoint2() - GetGroundPoint2()).Length();
}

void PulleyJoint::PrepareVelocities()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    const float length1 = RopeAxis(&u1, b1->position + r1, GetGroundPoint1());
    const float length2 = RopeAxis(&u2, b2->position + r2, GetGroundPoint2());

    if (length1 < maxLength1) {
        limitState1 = e_inactiveLimit;
        // Dropped once the rope is below its maximum, so the warm start at the end cannot pull on
        // it.
        limitImpulse1 = 0.0f;
    } else {
        limitState1 = e_atUpperLimit;
        limitPositionImpulse1 = 0.0f;
    }
    if (length2 < maxLength2) {
        limitState2 = e_inactiveLimit;
        limitImpulse2 = 0.0f;
    } else {
        limitState2 = e_atUpperLimit;
        limitPositionImpulse2 = 0.0f;
    }

    const float cr1u1 = b2Cross(r1, u1);
    const float cr2u2 = b2Cross(r2, u2);
    limitMass1 = b1->invMass + b1->invI * cr1u1 * cr1u1;
    limitMass2 = b2->invMass + b2->invI * cr2u2 * cr2u2;
    // Must come before the two limit masses are inverted, since it sums them as inverse masses.
    // The ratio is squared because it scales both the speed and the impulse of rope 2.
    pulleyMass = limitMass1 + ratio * ratio * limitMass2;
    limitMass1 = b2InvertOrZero(limitMass1);
    limitMass2 = b2InvertOrZero(limitMass2);
    pulleyMass = b2InvertOrZero(pulleyMass);

    PushBody(b1, r1, (-pulleyImpulse - limitImpulse1) * u1);
    PushBody(b2, r2, (-ratio * pulleyImpulse - limitImpulse2) * u2);
}

void PulleyJoint::SolveVelocities(const PhysTimeStep*)
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    {
        const b2Vec2 v1 = PointVelocity(b1, r1);
        const b2Vec2 v2 = PointVelocity(b2, r2);
        // Zero when the ropes trade length correctly: with ratio 2, body 1 moving away at 2 needs
        // body 2 to approach at 1.
        const float Cdot = -b2Dot(u1, v1) - ratio * b2Dot(u2, v2);
        const float step = -pulleyMass * Cdot;
        pulleyImpulse += step;
        PushBody(b1, r1, -step * u1);
        PushBody(b2, r2, (-ratio * step) * u2);
    }

    // Solved after the pulley row, so an active limit acts on the velocities that row leaves
    // behind.
    if (limitState1 == e_atUpperLimit)
        SolveRopeLimitVelocity(b1, r1, u1, limitMass1, &limitImpulse1);
    if (limitState2 == e_atUpperLimit)
        SolveRopeLimitVelocity(b2, r2, u2, limitMass2, &limitImpulse2);
}

bool PulleyJoint::SolvePositions()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 s1 = GetGroundPoint1();
    const b2Vec2 s2 = GetGroundPoint2();

    float linearError = 0.0f;
    {
        const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
        const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);
        // Directions are measured again in each pass because earlier corrections moved the bodies;
        // the masses still come from PrepareVelocities.
        const float length1 = RopeAxis(&u1, b1->position + r1, s1);
        const float length2 = RopeAxis(&u2, b2->position + r2, s2);
        float C = constant - length1 - ratio * length2;
        linearError = b2Abs(C);
        C = b2Clamp(C, -b2_maxLinearCorrection, b2_maxLinearCorrection);
        const float impulse = -pulleyMass * C;
        ShiftBody(b1, r1, -impulse * u1);
        ShiftBody(b2, r2, (-ratio * impulse) * u2);
    }

    if (limitState1 == e_atUpperLimit) {
        const float error = SolveRopeLimitPosition(b1, localAnchor1, s1, maxLength1, limitMass1, &u1, &limitPositionImpulse1);
        linearError = b2Max(linearError, error);
    }
    if (limitState2 == e_atUpperLimit) {
        const float error = SolveRopeLimitPosition(b2, localAnchor2, s2, maxLength2, limitMass2, &u2, &limitPositionImpulse2);
        linearError = b2Max(linearError, error);
    }

    return linearError < b2_linearSlop;
}
