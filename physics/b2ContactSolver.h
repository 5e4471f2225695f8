#pragma once

#include "b2Collision.h"
#include "b2TimeStep.h"

class PhysContact;
class StackAllocator;
struct b2Body;

struct ContactConstraintPoint
{
    b2Vec2 localAnchor1;
    b2Vec2 localAnchor2;
    float normalImpulse;
    float tangentImpulse;
    float positionImpulse;
    float normalMass;
    float tangentMass;
    float separation;
    float velocityBias;
    // Anchors in world axes; rotations do not change during the velocity iterations.
    b2Vec2 r1;
    b2Vec2 r2;
};

struct ContactConstraint
{
    ContactConstraintPoint points[b2_maxManifoldPoints];
    b2Vec2 normal;
    ContactManifold* manifold;
    b2Body* body1;
    b2Body* body2;
    // The bodies' inverse masses, read once so the iterations touch only their poses and velocities.
    float invMass1, invI1, invMass2, invI2;
    float friction;
    float restitution;
    int32 pointCount;
};

// Sequential impulses over the contacts of one island, with warm starting and a position pass.
class ContactSolver
{
public:
    ContactSolver(const PhysTimeStep& step, PhysContact** contacts, int32 contactCount, StackAllocator* allocator);
    ~ContactSolver();
    ContactSolver(const ContactSolver&) = delete;
    ContactSolver& operator=(const ContactSolver&) = delete;

    void PreSolve();
    void SolveVelocityConstraints();
    bool SolvePositionConstraints(float beta);
    void PostSolve();

    StackAllocator* allocator;
    ContactConstraint* constraints;
    int32 constraintCount;
};
