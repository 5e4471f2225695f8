#pragma once

#include "b2BlockAllocator.h"
#include "b2ContactManager.h"
#include "b2Math.h"
#include "b2StackAllocator.h"

#include <string>

class BroadPhase;
class CollisionFilter;
class PhysContact;
class PhysJoint;
class PhysShape;
class b2WorldListener;
struct BodyDef;
struct JointDef;
struct b2Body;

// One simulation: allocators, broad phase, contacts, bodies, joints and the time step.
class PhysWorld
{
public:
    PhysWorld(const b2AABB& worldBox, const b2Vec2& gravity, bool allowSleep);
    ~PhysWorld();
    PhysWorld(const PhysWorld&) = delete;
    PhysWorld& operator=(const PhysWorld&) = delete;

    void SetEventListener(b2WorldListener* listener);
    void SetFilter(CollisionFilter* filter);

    // Null when the allocator has no room.
    b2Body* AddBody(const BodyDef* def);
    // Deferred: the body is destroyed at the start of the next Advance.
    void RemoveBody(b2Body* body);
    void FlushRemovedBodies();

    // Null for a definition that no joint kind accepts.
    PhysJoint* AddJoint(const JointDef* def);
    void RemoveJoint(PhysJoint* joint);

    void Advance(float dt, int32 iterations, bool unused = false);

    int32 FindShapesInBox(const b2AABB& box, PhysShape** shapes, int32 maxCount);

    b2Body* GetGroundBody() const { return groundBody; }

    BlockAllocator blockAllocator;
    StackAllocator stackAllocator;
    BroadPhase* broadPhase = nullptr;
    ContactManager contactManager;
    b2Body* bodyList = nullptr;
    PhysContact* contactList = nullptr;
    PhysJoint* jointList = nullptr;
    int32 bodyCount = 0;
    int32 contactCount = 0;
    int32 jointCount = 0;
    b2Body* removalList = nullptr;
    b2Vec2 gravity;
    uint8 allowSleep = 1;
    b2Body* groundBody = nullptr;
    b2WorldListener* listener = nullptr;
    CollisionFilter* filter = nullptr;
    int32 positionIterationCount = 0;

    // Level goal of the puzzle mode; the engine never reads them.
    b2Vec2 goalPoint;
    float goalRadius = 0.0f;
    std::string initiatorName;

private:
    void DestroyBody(b2Body* body);
    // The body with fewer shapes re-enters the broad phase, so its pairs are found anew.
    void RebuildProxies(b2Body* body1, b2Body* body2);
};
