/*
 * Drags a point of body 2 towards a movable target with a damped spring solved as a velocity
 * constraint. The constructor fixes the anchor and spring terms, PrepareVelocities measures the
 * error and reapplies the stored impulse, and SolveVelocities refines that impulse within the
 * force limit.
 */
#include "b2MouseJoint.h"

#include "b2Body.h"

MouseJoint::MouseJoint(const MouseJointDef* def)
    : PhysJoint(def)
{
    target = def->target;
    // The anchor is the body point under the initial target, so the spring starts without stretch.
    localAnchor = b2MulT(body2->R, target - body2->position);
    maxForce = def->maxForce;

    // For mass 1, 5 Hz, ratio 0.7 and step 1/60, d is about 44 and k about 987, giving gamma near
    // 0.0165 and beta near 0.27.
    const float mass = body2->mass;
    const float omega = 2.0f * b2_pi * def->frequencyHz;
    const float d = 2.0f * mass * def->dampingRatio * omega;
    const float k = mass * omega * omega;
    // Without mass, stiffness or step there is no spring to set up, and the joint stays slack.
    const float denominator = d + def->timeStep * k;
    if (denominator > 0.0f && std::isfinite(denominator)) {
        gamma = 1.0f / denominator;
        beta = def->timeStep * k / denominator;
    }
}

void MouseJoint::SetDragTarget(const b2Vec2& t)
{
    body2->WakeUp();
    target = t;
}

b2Vec2 MouseJoint::AnchorPoint1() const
{
    return target;
}

b2Vec2 MouseJoint::AnchorPoint2() const
{
    return body2->LocalToWorld(localAnchor);
}

b2Vec2 MouseJoint::ReactionForce(float invTimeStep) const
{
    return invTimeStep * impulse;
}

float MouseJoint::ReactionTorque(float) const
{
    return 0.0f;
}

void MouseJoint::PrepareVelocities()
{
    b2Body* b = body2;
    const b2Vec2 r = b2Mul(b->R, localAnchor);

    const float invMass = b->invMass;
    const float invI = b->invI;
    b2Mat22 K(b2Vec2(invMass + invI * r.y * r.y + gamma, -invI * r.x * r.y),
        b2Vec2(-invI * r.x * r.y, invMass + invI * r.x * r.x + gamma));
    pointMass = K.Invert();

    C = b->position + r - target;
    b->angularVelocity *= 0.98f;

    // Starts from the previous step's total, which SolveVelocities then goes on adjusting.
    b->linearVelocity += invMass * impulse;
    b->angularVelocity += invI * b2Cross(r, impulse);
}

void MouseJoint::SolveVelocities(const PhysTimeStep* step)
{
    b2Body* b = body2;
    const b2Vec2 r = b2Mul(b->R, localAnchor);

    const b2Vec2 Cdot = PointVelocity(b, r);
    b2Vec2 lambda = -b2Mul(pointMass, Cdot + (beta * step->inv_dt) * C + gamma * impulse);

    const b2Vec2 oldImpulse = impulse;
    impulse += lambda;
    const float length = impulse.Length();
    const float maxImpulse = b2Max(0.0f, step->dt * maxForce);
    // The limit binds the running total, not each correction: with a maximum of 10, an old 9 plus
    // 3 in the same direction is cut to 10, and only 1 is applied.
    if (length > maxImpulse)
        impulse *= maxImpulse / length;
    lambda = impulse - oldImpulse;

    b->linearVelocity += b->invMass * lambda;
    b->angularVelocity += b->invI * b2Cross(r, lambda);
}
