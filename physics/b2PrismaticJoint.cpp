/*
 * Holds two bodies to a slider by sequential impulses: one row stops sideways drift, one stops
 * relative rotation, and a shared axial row serves the motor and the limits. PrepareVelocities
 * must run first in a step, as it builds the Jacobians, effective masses and limit state that both
 * solvers read. SolveVelocities adds to impulses that are kept for warm starting the next step.
 * SolvePositions then moves the bodies directly and reports whether the error is within tolerance.
 */
#include "b2PrismaticJoint.h"

#include "b2Body.h"

namespace {

// Effective mass of one row: inverse masses 1 and 1 with zero inverse inertias give 0.5. Two
// immovable bodies sum to zero, the case b2InvertOrZero is there for.
float JacobianMass(const Jacobian& J, const b2Body* b1, const b2Body* b2)
{
    return b2InvertOrZero(b1->invMass + b1->invI * J.angular1 * J.angular1 + b2->invMass + b2->invI * J.angular2 * J.angular2);
}

}  // namespace

bool PrismaticJoint::Accepts(const PrismaticJointDef* def)
{
    return def->axis.IsValid() && def->axis.Length() >= b2_epsilon;
}

PrismaticJoint::PrismaticJoint(const PrismaticJointDef* def)
    : PhysJoint(def)
{
    localAnchor1 = body1->WorldToLocal(def->anchorPoint);
    localAnchor2 = body2->WorldToLocal(def->anchorPoint);
    localXAxis1 = b2MulT(body1->R, def->axis);
    // Crossing with 1 on the left turns a vector a quarter counter-clockwise, so the axis (1, 0)
    // gives (0, 1).
    localYAxis1 = b2Cross(1.0f, localXAxis1);
    initialAngle = body2->rotation - body1->rotation;
    lowerTranslation = def->lowerTranslation;
    upperTranslation = def->upperTranslation;
    maxMotorForce = def->motorForce;
    motorSpeed = def->motorSpeed;
    enableLimit = def->enableLimit;
    enableMotor = def->enableMotor;
}

b2Vec2 PrismaticJoint::AnchorPoint1() const
{
    return body1->LocalToWorld(localAnchor1);
}

b2Vec2 PrismaticJoint::AnchorPoint2() const
{
    return body2->LocalToWorld(localAnchor2);
}

b2Vec2 PrismaticJoint::ReactionForce(float invTimeStep) const
{
    const b2Vec2 ax1 = b2Mul(body1->R, localXAxis1);
    const b2Vec2 ay1 = b2Mul(body1->R, localYAxis1);
    // Impulse over time is force; the motor's share is not included here and is reported by
    // GetMotorForce.
    return invTimeStep * (linearImpulse * ay1 + limitImpulse * ax1);
}

float PrismaticJoint::ReactionTorque(float invTimeStep) const
{
    return invTimeStep * angularImpulse;
}

float PrismaticJoint::GetJointTranslation() const
{
    const b2Vec2 r1 = b2Mul(body1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(body2->R, localAnchor2);
    const b2Vec2 d = (body2->position + r2) - (body1->position + r1);
    return b2Dot(b2Mul(body1->R, localXAxis1), d);
}

float PrismaticJoint::GetJointSpeed() const
{
    const b2Body* b1 = body1;
    const b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);
    const b2Vec2 d = (b2->position + r2) - (b1->position + r1);
    const b2Vec2 axis = b2Mul(b1->R, localXAxis1);
    // Derivative of dot(axis, d): the first term comes from the axis turning with body 1, the
    // second from the anchors' relative velocity along it.
    return b2Dot(d, b2Cross(b1->angularVelocity, axis))
        + b2Dot(axis, RelativeVelocity(b1, r1, b2, r2));
}

float PrismaticJoint::GetMotorForce(float invTimeStep) const
{
    return invTimeStep * motorImpulse;
}

void PrismaticJoint::PrepareVelocities()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    const b2Vec2 ay1 = b2Mul(b1->R, localYAxis1);
    // The arm for body 1 reaches to body 2's anchor, not its own, because the axis turns with body
    // 1 and the sliding offset adds leverage.
    const b2Vec2 e = b2->position + r2 - b1->position;
    linearJacobian.Set(-ay1, -b2Cross(e, ay1), ay1, b2Cross(r2, ay1));
    linearMass = JacobianMass(linearJacobian, b1, b2);
    angularMass = b2InvertOrZero(b1->invI + b2->invI);

    if (enableLimit || enableMotor) {
        const b2Vec2 ax1 = b2Mul(b1->R, localXAxis1);
        motorJacobian.Set(-ax1, -b2Cross(e, ax1), ax1, b2Cross(r2, ax1));
        motorMass = JacobianMass(motorJacobian, b1, b2);

        if (enableLimit) {
            const b2Vec2 d = e - r1;
            const float jointTranslation = b2Dot(ax1, d);
            UpdateLimitState(jointTranslation, lowerTranslation, upperTranslation, b2_linearSlop, limitState,
                limitImpulse);
        }
    }

    // Clearing the impulse of a switched-off feature keeps it out of the warm start. With both
    // off, axial is zero, so the motorJacobian that was not rebuilt above has no effect.
    if (!enableMotor)
        motorImpulse = 0.0f;
    if (!enableLimit)
        limitImpulse = 0.0f;

    if (b2_enableWarmStarting) {
        const float axial = motorImpulse + limitImpulse;
        const b2Vec2 P1 = linearImpulse * linearJacobian.linear1 + axial * motorJacobian.linear1;
        const b2Vec2 P2 = linearImpulse * linearJacobian.linear2 + axial * motorJacobian.linear2;
        const float L1 = linearImpulse * linearJacobian.angular1 - angularImpulse + axial * motorJacobian.angular1;
        const float L2 = linearImpulse * linearJacobian.angular2 + angularImpulse + axial * motorJacobian.angular2;
        b1->linearVelocity += b1->invMass * P1;
        b1->angularVelocity += b1->invI * L1;
        b2->linearVelocity += b2->invMass * P2;
        b2->angularVelocity += b2->invI * L2;
    } else {
        linearImpulse = 0.0f;
        angularImpulse = 0.0f;
        limitImpulse = 0.0f;
        motorImpulse = 0.0f;
    }
    // Position impulses accumulate from zero after each preparation, unlike the velocity impulses,
    // which carry over.
    limitPositionImpulse = 0.0f;
}

void PrismaticJoint::SolveVelocities(const PhysTimeStep* step)
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;

    const float linearCdot = linearJacobian.Compute(b1->linearVelocity, b1->angularVelocity, b2->linearVelocity, b2->angularVelocity);
    const float linearStep = -linearMass * linearCdot;
    linearImpulse += linearStep;
    linearJacobian.ApplyVelocityImpulse(b1, b2, linearStep);

    const float angularCdot = b2->angularVelocity - b1->angularVelocity;
    const float angularStep = -angularMass * angularCdot;
    angularImpulse += angularStep;
    b1->angularVelocity -= b1->invI * angularStep;
    b2->angularVelocity += b2->invI * angularStep;

    // Equal limits lock the slider along its axis, so the motor is skipped and does not fight
    // them.
    if (enableMotor && limitState != e_equalLimits) {
        const float motorCdot = motorJacobian.Compute(b1->linearVelocity, b1->angularVelocity, b2->linearVelocity, b2->angularVelocity) - motorSpeed;
        const float maxImpulse = step->dt * maxMotorForce;
        const float oldMotorImpulse = motorImpulse;
        // Clamps the running total, not the step: with a maximum of 5 and 4 stored, a step of 3
        // stops at 5 and just 1 is applied.
        motorImpulse = b2Clamp(motorImpulse - motorMass * motorCdot, -maxImpulse, maxImpulse);
        motorJacobian.ApplyVelocityImpulse(b1, b2, motorImpulse - oldMotorImpulse);
    }

    if (enableLimit && limitState != e_inactiveLimit) {
        const float limitCdot = motorJacobian.Compute(b1->linearVelocity, b1->angularVelocity, b2->linearVelocity, b2->angularVelocity);
        float limitStep = -motorMass * limitCdot;
        const float oldLimitImpulse = limitImpulse;
        // The total may only push away from its limit: non-negative at the lower end, non-positive
        // at the upper. Equal limits accept either sign.
        if (limitState == e_equalLimits)
            limitImpulse += limitStep;
        else if (limitState == e_atLowerLimit)
            limitImpulse = b2Max(limitImpulse + limitStep, 0.0f);
        else
            limitImpulse = b2Min(limitImpulse + limitStep, 0.0f);
        limitStep = limitImpulse - oldLimitImpulse;
        motorJacobian.ApplyVelocityImpulse(b1, b2, limitStep);
    }
}

bool PrismaticJoint::SolvePositions()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;

    b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    b2Vec2 r2 = b2Mul(b2->R, localAnchor2);
    b2Vec2 d = b2->position + r2 - b1->position - r1;
    const b2Vec2 ay1 = b2Mul(b1->R, localYAxis1);

    // The clamp bounds what one pass corrects, so a larger gap is closed over several passes.
    const float linearC = b2Clamp(b2Dot(ay1, d), -b2_maxLinearCorrection, b2_maxLinearCorrection);
    float positionError = b2Abs(linearC);
    linearJacobian.ApplyPositionImpulse(b1, b2, -linearMass * linearC);

    const float angularC = b2Clamp(b2->rotation - b1->rotation - initialAngle, -b2_maxAngularCorrection, b2_maxAngularCorrection);
    const float angularError = b2Abs(angularC);
    const float angularStep = -angularMass * angularC;
    TurnBody(b1, -b1->invI * angularStep);
    TurnBody(b2, b2->invI * angularStep);

    if (enableLimit && limitState != e_inactiveLimit) {
        // The corrections above moved and turned the bodies, so arms, offset and axis are worked
        // out again.
        r1 = b2Mul(b1->R, localAnchor1);
        r2 = b2Mul(b2->R, localAnchor2);
        d = b2->position + r2 - b1->position - r1;
        const b2Vec2 ax1 = b2Mul(b1->R, localXAxis1);
        const float translation = b2Dot(ax1, d);
        float limitStep = 0.0f;
        if (limitState == e_equalLimits) {
            const float C = b2Clamp(translation, -b2_maxLinearCorrection, b2_maxLinearCorrection);
            limitStep = -motorMass * C;
            positionError = b2Max(positionError, b2Abs(C));
        } else if (limitState == e_atLowerLimit) {
            float C = translation - lowerTranslation;
            positionError = b2Max(positionError, -C);
            // Overshoot up to one slop is left alone: were the slop 0.01, C of -0.03 would become
            // -0.02 and C of -0.005 would become zero.
            C = b2Clamp(C + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
            limitStep = -motorMass * C;
            const float oldImpulse = limitPositionImpulse;
            limitPositionImpulse = b2Max(limitPositionImpulse + limitStep, 0.0f);
            limitStep = limitPositionImpulse - oldImpulse;
        } else {
            // Mirrors the lower limit with signs reversed: a positive C gives a negative impulse,
            // drawing body 2 back along the axis.
            float C = translation - upperTranslation;
            positionError = b2Max(positionError, C);
            C = b2Clamp(C - b2_linearSlop, 0.0f, b2_maxLinearCorrection);
            limitStep = -motorMass * C;
            const float oldImpulse = limitPositionImpulse;
            limitPositionImpulse = b2Min(limitPositionImpulse + limitStep, 0.0f);
            limitStep = limitPositionImpulse - oldImpulse;
        }
        motorJacobian.ApplyPositionImpulse(b1, b2, limitStep);
    }

    // The errors were measured before their own corrections, so a pass that repairs the joint can
    // still return false.
    return positionError <= b2_linearSlop && angularError <= b2_angularSlop;
}
