/*
 * Holds two anchor points at the distance they had when the joint was made, by impulses along the
 * line between them. PrepareVelocities must run first in a step: it computes the axis u, the
 * effective mass and, for a spring, the softness terms that SolveVelocities then uses in each
 * iteration. SolvePositions corrects the remaining length error of a rigid rod and leaves springs
 * alone. A joint that can move neither body marks itself broken, and both solve methods then do
 * nothing.
 */
#include "b2DistanceJoint.h"

#include "b2Body.h"

void DistanceJointDef::Initialize(b2Body* b1, b2Body* b2, const b2Vec2& anchor1, const b2Vec2& anchor2)
{
    body1 = b1;
    body2 = b2;
    anchorPoint1 = anchor1;
    anchorPoint2 = anchor2;
    localAnchor1 = b1->WorldToLocal(anchor1);
    localAnchor2 = b2->WorldToLocal(anchor2);
    length = (anchor2 - anchor1).Length();
}

DistanceJoint::DistanceJoint(const DistanceJointDef* def)
    : PhysJoint(def)
{
    // Anchors and length are derived afresh from the world anchor points and the bodies' present
    // poses, so the definition's own local anchors and length have no effect.
    DistanceJointDef init;
    init.Initialize(def->body1, def->body2, def->anchorPoint1, def->anchorPoint2);
    localAnchor1 = init.localAnchor1;
    localAnchor2 = init.localAnchor2;
    length = init.length;
    dampingRatio = def->dampingRatio;
    stiffness = def->stiffness;
    springWidth = def->springWidth;
    springSegments = def->springSegments;

    // Between two bodies that cannot move the joint is never reached by an island, so it would never
    // be prepared: it breaks at once, as its first preparation would.
    const b2Vec2 r1 = b2Mul(body1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(body2->R, localAnchor2);
    b2Vec2 axis = (body2->position + r2) - (body1->position + r1);
    const float currentLength = axis.Length();
    // Anchors that nearly coincide give no usable direction; a zero axis turns the impulses into
    // nothing instead of dividing by a tiny length. EffectiveInvMass reads u, so it has to be set
    // before the test below.
    u = currentLength > b2_linearSlop ? (1.0f / currentLength) * axis : b2Vec2();
    if (CannotMove(r1, r2, EffectiveInvMass(r1, r2)))
        broken = 1;
}

bool DistanceJoint::CannotMove(const b2Vec2& r1, const b2Vec2& r2, float invMass) const
{
    // A body with inverse mass 0 and inverse inertia 2 can just turn. With arm (3, 0) and u = (1,
    // 0) the rod pulls through its centre: invMass is 0 against a scale of 18, so it breaks. With
    // u = (0, 1) both are 18 and it holds.
    const float scale = body1->invMass + body2->invMass + body1->invI * b2Dot(r1, r1) + body2->invI * b2Dot(r2, r2);
    return invMass <= b2_epsilon * scale;
}

float DistanceJoint::EffectiveInvMass(const b2Vec2& r1, const b2Vec2& r2) const
{
    const float cr1u = b2Cross(r1, u);
    const float cr2u = b2Cross(r2, u);
    return body1->invMass + body1->invI * cr1u * cr1u + body2->invMass + body2->invI * cr2u * cr2u;
}

b2Vec2 DistanceJoint::AnchorPoint1() const
{
    return body1->LocalToWorld(localAnchor1);
}

b2Vec2 DistanceJoint::AnchorPoint2() const
{
    return body2->LocalToWorld(localAnchor2);
}

b2Vec2 DistanceJoint::ReactionForce(float invTimeStep) const
{
    return (invTimeStep * impulse) * u;
}

float DistanceJoint::ReactionTorque(float) const
{
    return 0.0f;
}

void DistanceJoint::PrepareVelocities()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const PhysTimeStep& step = CurrentTimeStep();

    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);
    u = (b2->position + r2) - (b1->position + r1);
    const float currentLength = u.Length();
    if (currentLength > b2_linearSlop)
        u *= 1.0f / currentLength;
    else
        u.SetZero();

    const float invMass = EffectiveInvMass(r1, r2);
    if (CannotMove(r1, r2, invMass)) {
        broken = 1;
        return;
    }
    mass = 1.0f / invMass;

    if (stiffness > 0.0f) {
        // Here mass is still the rigid value; the softened one replaces it below, after omega and
        // d have used it.
        const float omega = std::sqrt(stiffness / mass);
        if (step.dt > 0.0f) {
            const float d = 2.0f * mass * dampingRatio * omega;
            // With mass 1, stiffness 4, no damping and dt 0.5, gamma is 1 / (0.5 * 2) = 1. A
            // stretch of 0.5 gives bias 4 * 0.5 * 0.5 * 1 = 1, and the softened mass becomes 1 /
            // (1 + 1) = 0.5.
            gamma = 1.0f / (step.dt * (step.dt * stiffness + d));
            bias = stiffness * step.dt * (currentLength - length) * gamma;
        } else {
            gamma = 1.0f;
            bias = 0.0f;
        }
        mass = 1.0f / (invMass + gamma);
    }

    if (b2_enableWarmStarting) {
        // The stored impulse belongs to the previous step's length, so it is rescaled before being
        // reused.
        impulse *= step.dtRatio;
        ApplyJointImpulse(b1, r1, b2, r2, impulse * u);
    } else {
        impulse = 0.0f;
    }
}

void DistanceJoint::SolveVelocities(const PhysTimeStep*)
{
    if (broken)
        return;
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    const b2Vec2 v1 = PointVelocity(b1, r1);
    const b2Vec2 v2 = PointVelocity(b2, r2);
    const float Cdot = b2Dot(u, v2 - v1);
    // Continuing those numbers from rest, lambda is -0.5 * (0 + 1 + 0) = -0.5. Cdot is then -0.5
    // and gamma * impulse -0.5, which cancel the bias, so another iteration adds nothing. A rigid
    // rod has gamma and bias 0.
    const float lambda = -mass * (Cdot + bias + gamma * impulse);
    impulse += lambda;
    ApplyJointImpulse(b1, r1, b2, r2, lambda * u);
}

bool DistanceJoint::SolvePositions()
{
    // Forcing a spring to its length here would take away its give.
    if (broken || stiffness > 0.0f)
        return true;
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    b2Vec2 d = (b2->position + r2) - (b1->position + r1);
    const float currentLength = d.MakeUnit();
    // Positive when stretched: the impulse then draws body 2 towards body 1. The clamp keeps one
    // pass from making a large jump.
    const float C = b2Clamp(currentLength - length, -b2_maxLinearCorrection, b2_maxLinearCorrection);
    u = d;
    const b2Vec2 P = (-mass * C) * u;

    ShiftBody(b1, r1, -P);
    ShiftBody(b2, r2, P);

    return b2Abs(C) < b2_linearSlop;
}
