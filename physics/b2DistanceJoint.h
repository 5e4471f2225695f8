#pragma once

#include "b2Joint.h"

struct DistanceJointDef : JointDef
{
    DistanceJointDef() { type = e_distanceJoint; }

    void Initialize(b2Body* body1, b2Body* body2, const b2Vec2& anchor1, const b2Vec2& anchor2);

    b2Vec2 anchorPoint1;
    b2Vec2 anchorPoint2;
    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    float length = 1.0f;
    float stiffness = 222220.0f;
    float dampingRatio = 0.0f;
    // Only carried for the puzzle mode's drawing.
    float springWidth = 0.0f;
    int32 springSegments = 0;
};

// Keeps two anchors at their initial distance: a spring (velocity pass only) when the stiffness is
// positive, else a rigid rod with position correction. Breaks itself without effective mass.
class DistanceJoint final : public PhysJoint
{
public:
    static bool Accepts(const DistanceJointDef*) { return true; }
    explicit DistanceJoint(const DistanceJointDef* def);

    b2Vec2 AnchorPoint1() const override;
    b2Vec2 AnchorPoint2() const override;
    b2Vec2 ReactionForce(float invTimeStep) const override;
    float ReactionTorque(float invTimeStep) const override;

    void PrepareVelocities() override;
    void SolveVelocities(const PhysTimeStep* step) override;
    bool SolvePositions() override;

    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    b2Vec2 u;
    float dampingRatio;
    float gamma = 0.0f;
    float bias = 0.0f;
    float impulse = 0.0f;
    float mass = 0.0f;
    float length;
    float stiffness;
    float springWidth;
    int32 springSegments;

private:
    float EffectiveInvMass(const b2Vec2& r1, const b2Vec2& r2) const;
    // The rod can move neither body: its effective inverse mass vanishes next to what the two bodies could give
    // at these arms. Relative, because the game's bodies are heavy (a 30 cm box weighs 9e6 units), so an
    // absolute epsilon would break every rod between them; two immovable bodies give 0 of 0 and break.
    bool CannotMove(const b2Vec2& r1, const b2Vec2& r2, float invMass) const;
};
