#pragma once

#include "b2Joint.h"

struct PulleyJointDef : JointDef
{
    PulleyJointDef() { type = e_pulleyJoint; }

    b2Vec2 groundPoint1;
    b2Vec2 groundPoint2;
    b2Vec2 anchorPoint1;
    b2Vec2 anchorPoint2;
    // Clamped at construction to what the other rope leaves; the defaults let each rope run out fully.
    float maxLength1 = b2_maxFloat;
    float maxLength2 = b2_maxFloat;
    float ratio = 1.0f;
};

// Two bodies hang from two fixed points on ropes of constant total length 1 + ratio x 2.
class PulleyJoint final : public PhysJoint
{
public:
    // A ratio that is not positive is refused.
    static bool Accepts(const PulleyJointDef* def);
    explicit PulleyJoint(const PulleyJointDef* def);

    b2Vec2 AnchorPoint1() const override;
    b2Vec2 AnchorPoint2() const override;
    b2Vec2 ReactionForce(float invTimeStep) const override;
    float ReactionTorque(float invTimeStep) const override;

    b2Vec2 GetGroundPoint1() const;
    b2Vec2 GetGroundPoint2() const;
    float GetLength1() const;
    float GetLength2() const;
    float GetRatio() const { return ratio; }

    void PrepareVelocities() override;
    void SolveVelocities(const PhysTimeStep* step) override;
    bool SolvePositions() override;

    b2Body* ground;
    b2Vec2 groundAnchor1;
    b2Vec2 groundAnchor2;
    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    b2Vec2 u1;
    b2Vec2 u2;
    float constant;
    float ratio;
    float maxLength1;
    float maxLength2;
    float pulleyMass = 0.0f;
    float limitMass1 = 0.0f;
    float limitMass2 = 0.0f;
    float pulleyImpulse = 0.0f;
    float limitImpulse1 = 0.0f;
    float limitImpulse2 = 0.0f;
    float limitPositionImpulse1 = 0.0f;
    float limitPositionImpulse2 = 0.0f;
    b2LimitState limitState1 = e_inactiveLimit;
    b2LimitState limitState2 = e_inactiveLimit;
};
