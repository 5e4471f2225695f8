/*
 * Describes a hinge between two bodies: a settings record tagged with its joint type, and the live
 * joint constructed from it. The live joint has its own limit and motor fields, so later changes
 * go to it and not to the record, and it overrides a preparation step, a velocity pass and a
 * position pass for the solver.
 */
#pragma once

#include "b2Joint.h"

struct RevoluteJointDef : JointDef
{
    RevoluteJointDef() { type = e_revoluteJoint; }

    b2Vec2 anchorPoint;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    float motorTorque = 0.0f;
    float motorSpeed = 0.0f;
    uint8 enableLimit = 0;
    uint8 enableMotor = 0;
};

// Hinge: the two anchors stay together; optional angle limits and a motor.
class RevoluteJoint final : public PhysJoint
{
public:
    static bool Accepts(const RevoluteJointDef*) { return true; }
    explicit RevoluteJoint(const RevoluteJointDef* def);

    b2Vec2 AnchorPoint1() const override;
    b2Vec2 AnchorPoint2() const override;
    b2Vec2 ReactionForce(float invTimeStep) const override;
    float ReactionTorque(float invTimeStep) const override;

    float GetJointAngle() const;
    float GetJointSpeed() const;
    float GetMotorTorque(float invTimeStep) const;
    // Only stores the value and wakes no body, so a joint between sleeping bodies stays at rest
    // until something else wakes them.
    void SetMotorSpeed(float speed) { motorSpeed = speed; }
    void SetMaxMotorTorque(float torque) { maxMotorTorque = torque; }

    void PrepareVelocities() override;
    void SolveVelocities(const PhysTimeStep* step) override;
    bool SolvePositions() override;

    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    b2Vec2 pointImpulse;
    float motorImpulse = 0.0f;
    float limitImpulse = 0.0f;
    float limitPositionImpulse = 0.0f;
    b2Mat22 pointMass;
    float motorMass = 0.0f;
    // This and the limit and motor settings below have no initialiser, so any constructor has to
    // set them.
    float initialAngle;
    float lowerAngle;
    float upperAngle;
    float maxMotorTorque;
    float motorSpeed;
    uint8 enableLimit;
    uint8 enableMotor;
    b2LimitState limitState = e_inactiveLimit;
};

// Point-to-point effective mass of two anchors, as a 2 x 2 matrix.
b2Mat22 PointMassMatrix(const b2Body* body1, const b2Vec2& r1, const b2Body* body2, const b2Vec2& r2);
