#pragma once

#include "b2Math.h"
#include "b2TimeStep.h"

class BlockAllocator;
class PhysJoint;
struct b2Body;

enum b2JointType
{
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_gearJoint = 6,
};

enum b2LimitState
{
    e_inactiveLimit = 0,
    e_atLowerLimit = 1,
    e_atUpperLimit = 2,
    e_equalLimits = 3,
};

struct Jacobian
{
    void SetZero();
    void Set(const b2Vec2& linear1, float angular1, const b2Vec2& linear2, float angular2);
    float Compute(const b2Vec2& v1, float w1, const b2Vec2& v2, float w2) const;
    // Applies an impulse along the Jacobian to the velocities, or to the positions with the
    // matrices rebuilt.
    void ApplyVelocityImpulse(b2Body* body1, b2Body* body2, float impulse) const;
    void ApplyPositionImpulse(b2Body* body1, b2Body* body2, float impulse) const;

    b2Vec2 linear1;
    float angular1 = 0.0f;
    b2Vec2 linear2;
    float angular2 = 0.0f;
};

struct JointNode
{
    b2Body* other = nullptr;
    PhysJoint* joint = nullptr;
    JointNode* prev = nullptr;
    JointNode* next = nullptr;
};

struct JointDef
{
    b2JointType type = e_unknownJoint;
    void* userData = nullptr;
    b2Body* body1 = nullptr;
    b2Body* body2 = nullptr;
    // 0: the two bodies do not collide with each other.
    uint8 collideConnected = 0;
};

class PhysJoint
{
public:
    // Null for an unknown type or a definition the kind refuses.
    static PhysJoint* Create(const JointDef* def, BlockAllocator* allocator);
    static void Destroy(PhysJoint* joint, BlockAllocator* allocator);

    virtual b2Vec2 AnchorPoint1() const = 0;
    virtual b2Vec2 AnchorPoint2() const = 0;
    virtual b2Vec2 ReactionForce(float invTimeStep) const = 0;
    virtual float ReactionTorque(float invTimeStep) const = 0;
    virtual ~PhysJoint() = default;
    virtual void PrepareVelocities() = 0;
    virtual void SolveVelocities(const PhysTimeStep* step) = 0;
    virtual void PreparePositions() {}
    // True when the joint's error is within tolerance.
    virtual bool SolvePositions() = 0;

    b2JointType type;
    PhysJoint* prev = nullptr;
    PhysJoint* next = nullptr;
    JointNode node1;
    JointNode node2;
    b2Body* body1;
    b2Body* body2;
    uint8 islandFlag = 0;
    uint8 collideConnected;
    void* userData;
    // Set by a joint that can no longer act; the world removes it at the next step.
    uint8 broken = 0;

protected:
    explicit PhysJoint(const JointDef* def);
    PhysJoint(const JointDef* def, b2Body* body1, b2Body* body2);
};

// Applies a joint impulse: body 1 with a minus, body 2 with a plus.
void ApplyJointImpulse(b2Body* body1, const b2Vec2& r1, b2Body* body2, const b2Vec2& r2, const b2Vec2& P);

// Which limit a joint coordinate stands at. Limits closer than two slops hold the coordinate fixed; the limit's
// impulse starts again from zero whenever the limit it pushes against changes or none is reached.
void UpdateLimitState(float value, float lower, float upper, float slop, b2LimitState& state, float& impulse);
