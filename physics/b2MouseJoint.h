#pragma once

#include "b2Joint.h"

struct MouseJointDef : JointDef
{
    MouseJointDef() { type = e_mouseJoint; }

    b2Vec2 target;
    float maxForce = 0.0f;
    float frequencyHz = 5.0f;
    float dampingRatio = 0.7f;
    // Its own step, used only to set the spring up.
    float timeStep = 1.0f / 60.0f;
};

// Pulls one point of body 2 towards a target with a soft spring; body 1 is only the list partner.
class MouseJoint final : public PhysJoint
{
public:
    static bool Accepts(const MouseJointDef*) { return true; }
    explicit MouseJoint(const MouseJointDef* def);

    b2Vec2 AnchorPoint1() const override;
    b2Vec2 AnchorPoint2() const override;
    b2Vec2 ReactionForce(float invTimeStep) const override;
    float ReactionTorque(float invTimeStep) const override;

    void SetDragTarget(const b2Vec2& target);

    void PrepareVelocities() override;
    void SolveVelocities(const PhysTimeStep* step) override;
    bool SolvePositions() override { return true; }

    b2Vec2 localAnchor;
    b2Vec2 target;
    b2Vec2 impulse;
    b2Mat22 pointMass;
    b2Vec2 C;
    float maxForce;
    float beta = 0.0f;
    float gamma = 0.0f;
};
