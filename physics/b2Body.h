#pragma once

#include "b2Math.h"

#include <limits>
#include <set>
#include <string>
#include <vector>

class PhysWorld;
class PhysShape;
struct b2ShapeDef;
struct JointNode;
struct ContactNode;

struct BodyDef
{
    BodyDef();

    void* userData;
    // The list ends at the first null.
    b2ShapeDef* shapes[b2_maxShapesPerBody];
    b2Vec2 position;
    float rotation;
    b2Vec2 linearVelocity;
    float angularVelocity;
    float linearDamping;
    float angularDamping;
    uint8 allowSleep;
    uint8 isSleeping;
    uint8 preventRotation;
    std::string name;

    // Puts def into the first free slot; false when all 64 are taken.
    bool AddShape(b2ShapeDef* def);
};

struct b2Body
{
    enum
    {
        e_staticFlag = 0x0001,
        e_frozenFlag = 0x0002,
        e_islandFlag = 0x0004,
        e_sleepFlag = 0x0008,
        e_allowSleepFlag = 0x0010,
        e_destroyFlag = 0x0020,
    };

    b2Body(const BodyDef* def, PhysWorld* world);
    ~b2Body();
    b2Body(const b2Body&) = delete;
    b2Body& operator=(const b2Body&) = delete;

    bool IsStatic() const { return (flags & e_staticFlag) != 0; }
    bool IsFrozen() const { return (flags & e_frozenFlag) != 0; }
    bool IsSleeping() const { return (flags & e_sleepFlag) != 0; }

    void WakeUp();
    void Freeze();

    void SetCenterPose(const b2Vec2& position, float rotation);
    void SetOriginPose(const b2Vec2& origin, float rotation);
    void SynchronizeShapes();
    void QuickSyncShapes();

    b2Vec2 LocalToWorld(const b2Vec2& p) const { return position + b2Mul(R, p); }
    b2Vec2 WorldToLocal(const b2Vec2& p) const { return b2MulT(R, p - position); }

    void AddImpulse(const b2Vec2& impulse, const b2Vec2& point);
    void ApplyForce(const b2Vec2& force, const b2Vec2& point);

    uint32 flags = 0;
    b2Vec2 position;
    float rotation = 0.0f;
    b2Mat22 R;
    b2Vec2 position0;
    float rotation0 = 0.0f;
    b2Vec2 linearVelocity;
    float angularVelocity = 0.0f;
    b2Vec2 force;
    float torque = 0.0f;
    b2Vec2 center;
    PhysWorld* world = nullptr;
    b2Body* prev = nullptr;
    b2Body* next = nullptr;
    PhysShape* shapeList = nullptr;
    int32 shapeCount = 0;
    JointNode* jointList = nullptr;
    ContactNode* contactList = nullptr;
    float mass = 0.0f;
    float invMass = 0.0f;
    float I = 0.0f;
    float invI = 0.0f;
    float linearDamping = 1.0f;
    float angularDamping = 1.0f;

    // Members of the puzzle mode; the engine reads only fixedAngle and gravitySuspended.
    std::string typeName;
    float sleepTime = 0.0f;
    void* userData = nullptr;
    b2Body* parentBody = nullptr;
    b2Body* linkedBody = nullptr;
    int32 saveId = 0;
    int32 saveParentId = 0;
    int32 saveLinkerBodyId = 0;
    uint8 fixedAngle = 0;
    std::vector<b2Body*> childBodies;
    uint8 bodyStatic = 0;
    uint8 enable = 1;
    uint8 prototype = 0;
    std::string name;
    std::set<int32> actions;
    uint8 saved = 1;
    uint8 gravitySuspended = 0;
    uint8 mirror = 0;
    uint8 animateAlways = 0;
    // The matrix the island solver left the body with and its angle: the next step starts at that angle, and
    // synchronising the shapes then takes the matrix from here in place of a sine and a cosine of its own.
    b2Mat22 builtR;
    float builtAngle = std::numeric_limits<float>::quiet_NaN();
    // Given by the world at creation, never twice in one run: a stored body pointer whose serial differs names
    // another body that took the freed memory.
    uint32 serial = 0;
};

// Within a step's position pass the matrix of a body the step integrates is always the one built from its
// angle; a body that keeps its angle, or that no step moves, may hold a matrix set from outside.
inline bool b2MatrixFollowsAngle(const b2Body* b)
{
    return b->invMass != 0.0f && !b->fixedAngle;
}

// How the solvers move a body by an impulse P acting at arm r (world axes from the centre of mass).
inline void PushBody(b2Body* b, const b2Vec2& r, const b2Vec2& P)
{
    b->linearVelocity += b->invMass * P;
    b->angularVelocity += b->invI * b2Cross(r, P);
}

// The velocity of the body's point at arm r.
inline b2Vec2 PointVelocity(const b2Body* b, const b2Vec2& r)
{
    return b->linearVelocity + b2Cross(b->angularVelocity, r);
}

// The velocity of body 2's point at arm r2 relative to body 1's point at arm r1.
inline b2Vec2 RelativeVelocity(const b2Body* b1, const b2Vec2& r1, const b2Body* b2, const b2Vec2& r2)
{
    return b2->linearVelocity + b2Cross(b2->angularVelocity, r2) - b1->linearVelocity - b2Cross(b1->angularVelocity, r1);
}

// Turns a body and rebuilds its matrix; a body that cannot turn keeps the matrix it has.
inline void TurnBody(b2Body* b, float angle)
{
    if (b->invI == 0.0f)
        return;
    const float before = b->rotation;
    b->rotation += angle;
    // A turn too small to change the angle's bits leaves the matrix it already has.
    if (b2MatrixFollowsAngle(b) && b2SameBits(before, b->rotation))
        return;
    b->R.SetAngle(b->rotation);
}

// The position counterpart of PushBody.
inline void ShiftBody(b2Body* b, const b2Vec2& r, const b2Vec2& P)
{
    b->position += b->invMass * P;
    TurnBody(b, b->invI * b2Cross(r, P));
}
