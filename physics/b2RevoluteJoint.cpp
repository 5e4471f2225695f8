/*
 * Pins two bodies together at a shared point, with an optional motor and limits on their relative
 * angle. PrepareVelocities builds the inverted point matrix, the motor mass and the limit state,
 * then warm starts the bodies. SolveVelocities runs the point, motor and limit rows in that order
 * and accumulates their impulses for the next step. SolvePositions closes the remaining gap by
 * moving the bodies, with a fresh point matrix but the same motor mass and limit state. Impulses
 * act positively on body 2 and negatively on body 1.
 */
#include "b2RevoluteJoint.h"

#include "b2Body.h"

// Maps an impulse at the joint point to the change in relative velocity there: K1 is the linear
// part, K2 and K3 add each body's rotation. With inverse masses 1 and 1 and zero arms it is twice
// the identity.
b2Mat22 PointMassMatrix(const b2Body* b1, const b2Vec2& r1, const b2Body* b2, const b2Vec2& r2)
{
    const float invMass = b1->invMass + b2->invMass;
    b2Mat22 K1(b2Vec2(invMass, 0.0f), b2Vec2(0.0f, invMass));
    b2Mat22 K2(b2Vec2(b1->invI * r1.y * r1.y, -b1->invI * r1.x * r1.y),
        b2Vec2(-b1->invI * r1.x * r1.y, b1->invI * r1.x * r1.x));
    b2Mat22 K3(b2Vec2(b2->invI * r2.y * r2.y, -b2->invI * r2.x * r2.y),
        b2Vec2(-b2->invI * r2.x * r2.y, b2->invI * r2.x * r2.x));
    return K1 + K2 + K3;
}

RevoluteJoint::RevoluteJoint(const RevoluteJointDef* def)
    : PhysJoint(def)
{
    localAnchor1 = body1->WorldToLocal(def->anchorPoint);
    localAnchor2 = body2->WorldToLocal(def->anchorPoint);
    initialAngle = body2->rotation - body1->rotation;
    lowerAngle = def->lowerAngle;
    upperAngle = def->upperAngle;
    maxMotorTorque = def->motorTorque;
    motorSpeed = def->motorSpeed;
    enableLimit = def->enableLimit;
    enableMotor = def->enableMotor;
}

b2Vec2 RevoluteJoint::AnchorPoint1() const
{
    return body1->LocalToWorld(localAnchor1);
}

b2Vec2 RevoluteJoint::AnchorPoint2() const
{
    return body2->LocalToWorld(localAnchor2);
}

b2Vec2 RevoluteJoint::ReactionForce(float invTimeStep) const
{
    return invTimeStep * pointImpulse;
}

float RevoluteJoint::ReactionTorque(float invTimeStep) const
{
    return invTimeStep * limitImpulse;
}

float RevoluteJoint::GetJointAngle() const
{
    return body2->rotation - body1->rotation;
}

float RevoluteJoint::GetJointSpeed() const
{
    return body2->angularVelocity - body1->angularVelocity;
}

float RevoluteJoint::GetMotorTorque(float invTimeStep) const
{
    return invTimeStep * motorImpulse;
}

void RevoluteJoint::PrepareVelocities()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    // Inverted once here because the arms do not change while the velocity passes run.
    pointMass = PointMassMatrix(b1, r1, b2, r2).Invert();
    motorMass = b2InvertOrZero(b1->invI + b2->invI);

    if (!enableMotor)
        motorImpulse = 0.0f;

    if (enableLimit) {
        // If the bodies were built 0.3 apart and are now 0.5 apart, the angle tested against the
        // limits is 0.2.
        const float jointAngle = b2->rotation - b1->rotation - initialAngle;
        UpdateLimitState(jointAngle, lowerAngle, upperAngle, b2_angularSlop, limitState, limitImpulse);
    } else {
        limitImpulse = 0.0f;
    }

    if (b2_enableWarmStarting) {
        b1->linearVelocity -= b1->invMass * pointImpulse;
        b1->angularVelocity -= b1->invI * (b2Cross(r1, pointImpulse) + motorImpulse + limitImpulse);
        b2->linearVelocity += b2->invMass * pointImpulse;
        b2->angularVelocity += b2->invI * (b2Cross(r2, pointImpulse) + motorImpulse + limitImpulse);
    } else {
        // Without warm starting the totals begin at zero, so the solver's clamps count just the
        // impulses applied since this preparation.
        pointImpulse.SetZero();
        motorImpulse = 0.0f;
        limitImpulse = 0.0f;
    }
    limitPositionImpulse = 0.0f;
}

// Both solvers keep the two bodies' state in locals and write it back once: the arithmetic and its order are those
// of pushing and shifting the bodies themselves.
void RevoluteJoint::SolveVelocities(const PhysTimeStep* step)
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const float im1 = b1->invMass, ii1 = b1->invI, im2 = b2->invMass, ii2 = b2->invI;
    b2Vec2 v1 = b1->linearVelocity;
    float w1 = b1->angularVelocity;
    b2Vec2 v2 = b2->linearVelocity;
    float w2 = b2->angularVelocity;
    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);

    const b2Vec2 pointCdot = v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1);
    const b2Vec2 impulse = -b2Mul(pointMass, pointCdot);
    pointImpulse += impulse;
    const b2Vec2 minusImpulse = -impulse;
    v1 += im1 * minusImpulse;
    w1 += ii1 * b2Cross(r1, minusImpulse);
    v2 += im2 * impulse;
    w2 += ii2 * b2Cross(r2, impulse);

    if (enableMotor && limitState != e_equalLimits) {
        // Reads the locals the point row has just changed; the bodies' own fields still hold the
        // old velocities here.
        const float motorCdot = w2 - w1 - motorSpeed;
        const float maxImpulse = step->dt * maxMotorTorque;
        const float oldMotorImpulse = motorImpulse;
        // The total is clamped and the difference applied: a cap of 10 with 9 stored turns a step
        // of 4 into 1.
        motorImpulse = b2Clamp(motorImpulse - motorMass * motorCdot, -maxImpulse, maxImpulse);
        const float applied = motorImpulse - oldMotorImpulse;
        w1 -= ii1 * applied;
        w2 += ii2 * applied;
    }

    if (enableLimit && limitState != e_inactiveLimit) {
        const float limitCdot = w2 - w1;
        float limitImpulseStep = -motorMass * limitCdot;
        if (limitState == e_equalLimits) {
            limitImpulse += limitImpulseStep;
        } else if (limitState == e_atLowerLimit) {
            const float oldLimitImpulse = limitImpulse;
            // The total may only push the angle up from the lower limit: 2 stored with a step of
            // -5 ends at 0, so -2 is applied.
            limitImpulse = b2Max(limitImpulse + limitImpulseStep, 0.0f);
            limitImpulseStep = limitImpulse - oldLimitImpulse;
        } else {
            const float oldLimitImpulse = limitImpulse;
            limitImpulse = b2Min(limitImpulse + limitImpulseStep, 0.0f);
            limitImpulseStep = limitImpulse - oldLimitImpulse;
        }
        w1 -= ii1 * limitImpulseStep;
        w2 += ii2 * limitImpulseStep;
    }

    // Nothing reaches the bodies before these writes, so an early return added above would lose
    // the pass while the stored impulses had already changed.
    b1->linearVelocity = v1;
    b1->angularVelocity = w1;
    b2->linearVelocity = v2;
    b2->angularVelocity = w2;
}

bool RevoluteJoint::SolvePositions()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;

    const b2Vec2 r1 = b2Mul(b1->R, localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->R, localAnchor2);
    const b2Vec2 ptpC = (b2->position + r2) - (b1->position + r1);
    const float positionError = ptpC.Length();

    // Built again instead of using pointMass, because position passes turn the bodies and so
    // change the arms.
    const b2Vec2 impulse = PointMassMatrix(b1, r1, b2, r2).Solve(-ptpC);
    ShiftBody(b1, r1, -impulse);
    ShiftBody(b2, r2, impulse);

    float angularError = 0.0f;
    if (enableLimit && limitState != e_inactiveLimit) {
        // Read after the two shifts, which can already have turned the bodies.
        const float angle = b2->rotation - b1->rotation - initialAngle;
        float limitImpulseStep = 0.0f;
        if (limitState == e_equalLimits) {
            const float C = b2Clamp(angle, -b2_maxAngularCorrection, b2_maxAngularCorrection);
            limitImpulseStep = -motorMass * C;
            angularError = b2Abs(C);
        } else if (limitState == e_atLowerLimit) {
            float C = angle - lowerAngle;
            angularError = b2Max(0.0f, -C);
            // Overshoot up to one slop gives zero here; beyond it, just the excess is corrected.
            C = b2Clamp(C + b2_angularSlop, -b2_maxAngularCorrection, 0.0f);
            limitImpulseStep = -motorMass * C;
            const float oldImpulse = limitPositionImpulse;
            limitPositionImpulse = b2Max(limitPositionImpulse + limitImpulseStep, 0.0f);
            limitImpulseStep = limitPositionImpulse - oldImpulse;
        } else {
            float C = angle - upperAngle;
            angularError = b2Max(0.0f, C);
            // The mirror case: with a slop of 0.03, an overshoot of 0.1 leaves 0.07 to correct,
            // unless the maximum correction is smaller.
            C = b2Clamp(C - b2_angularSlop, 0.0f, b2_maxAngularCorrection);
            limitImpulseStep = -motorMass * C;
            const float oldImpulse = limitPositionImpulse;
            limitPositionImpulse = b2Min(limitPositionImpulse + limitImpulseStep, 0.0f);
            limitImpulseStep = limitPositionImpulse - oldImpulse;
        }
        TurnBody(b1, -b1->invI * limitImpulseStep);
        TurnBody(b2, b2->invI * limitImpulseStep);
    }

    // The point gap was measured before the shifts, so true means this pass already began with the
    // anchors within tolerance.
    return positionError <= b2_linearSlop && angularError <= b2_angularSlop;
}
