/*
 * Carries the slider's parameters and solver state. The definition is read at construction, which
 * fixes the local anchors and axes; PrepareVelocities then rebuilds Jacobians and masses, while
 * the accumulated velocity impulses persist from step to step.
 */
#pragma once

#include "b2Joint.h"

struct PrismaticJointDef : JointDef
{
    PrismaticJointDef() { type = e_prismaticJoint; }

    b2Vec2 anchorPoint;
    b2Vec2 axis = b2Vec2(1.0f, 0.0f);
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;
    float motorForce = 0.0f;
    float motorSpeed = 0.0f;
    uint8 enableLimit = 0;
    uint8 enableMotor = 0;
};

// Slider: body 2 moves along an axis fixed in body 1 and keeps its relative angle.
class PrismaticJoint final : public PhysJoint
{
public:
    // A zero-length axis is refused.
    static bool Accepts(const PrismaticJointDef* def);
    // Does not check the axis itself, so the definition should pass Accepts first.
    explicit PrismaticJoint(const PrismaticJointDef* def);

    b2Vec2 AnchorPoint1() const override;
    b2Vec2 AnchorPoint2() const override;
    b2Vec2 ReactionForce(float invTimeStep) const override;
    float ReactionTorque(float invTimeStep) const override;

    float GetJointTranslation() const;
    float GetJointSpeed() const;
    float GetMotorForce(float invTimeStep) const;
    // SolveVelocities reads the speed directly, so a change needs no new PrepareVelocities.
    void SetMotorSpeed(float speed) { motorSpeed = speed; }
    void SetMaxMotorForce(float force) { maxMotorForce = force; }

    void PrepareVelocities() override;
    void SolveVelocities(const PhysTimeStep* step) override;
    bool SolvePositions() override;

    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    b2Vec2 localXAxis1;
    b2Vec2 localYAxis1;
    // Relative angle at construction, which SolvePositions then holds the bodies to.
    float initialAngle;
    Jacobian linearJacobian;
    float linearMass = 0.0f;
    float linearImpulse = 0.0f;
    float angularMass = 0.0f;
    float angularImpulse = 0.0f;
    // Axial row shared by motor and limits, rebuilt only while at least one of them is enabled.
    Jacobian motorJacobian;
    float motorMass = 0.0f;
    float motorImpulse = 0.0f;
    float limitImpulse = 0.0f;
    // Keeps the sum of position corrections at a limit from changing sign, apart from
    // limitImpulse, which concerns velocity.
    float limitPositionImpulse = 0.0f;
    float lowerTranslation;
    float upperTranslation;
    float maxMotorForce;
    float motorSpeed;
    uint8 enableLimit;
    uint8 enableMotor;
    b2LimitState limitState = e_inactiveLimit;
};
