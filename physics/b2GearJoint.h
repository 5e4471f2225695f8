#pragma once

#include "b2Joint.h"

class PrismaticJoint;
class RevoluteJoint;

struct GearJointDef : JointDef
{
    GearJointDef() { type = e_gearJoint; }

    // Each a revolute or prismatic joint whose body 1 is fixed.
    PhysJoint* joint1 = nullptr;
    PhysJoint* joint2 = nullptr;
    float ratio = 1.0f;
};

// Couples the coordinates of two joints: coordinate 1 + ratio x coordinate 2 stays constant.
class GearJoint final : public PhysJoint
{
public:
    // Both joints must be revolute or prismatic and move two distinct bodies.
    static bool Accepts(const GearJointDef* def);
    explicit GearJoint(const GearJointDef* def);

    b2Vec2 AnchorPoint1() const override;
    b2Vec2 AnchorPoint2() const override;
    b2Vec2 ReactionForce(float invTimeStep) const override;
    float ReactionTorque(float invTimeStep) const override;
    float GetRatio() const { return ratio; }

    void PrepareVelocities() override;
    void SolveVelocities(const PhysTimeStep* step) override;
    bool SolvePositions() override;

    bool Couples(const PhysJoint* joint) const;
    // The coupled joint is going: the gear lets go of it and breaks.
    void Release();

    b2Body* ground1;
    b2Body* ground2;
    RevoluteJoint* revolute1 = nullptr;
    PrismaticJoint* prismatic1 = nullptr;
    RevoluteJoint* revolute2 = nullptr;
    PrismaticJoint* prismatic2 = nullptr;
    b2Vec2 groundAnchor1;
    b2Vec2 groundAnchor2;
    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    Jacobian J;
    float constant;
    float ratio;
    float mass = 0.0f;
    float impulse = 0.0f;

private:
    float Coordinate1() const;
    float Coordinate2() const;
};
