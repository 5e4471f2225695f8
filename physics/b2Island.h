#pragma once

#include "b2Math.h"
#include "b2TimeStep.h"

class PhysContact;
class PhysJoint;
class StackAllocator;
struct b2Body;

// Bodies, contacts and joints connected in the constraint graph, solved together.
class Island
{
public:
    Island(int32 bodyCapacity, int32 contactCapacity, int32 jointCapacity, StackAllocator* allocator);
    ~Island();
    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;

    // False when the scratch arrays could not be had.
    bool IsValid() const { return bodies != nullptr && contacts != nullptr && joints != nullptr; }

    void Clear();
    // Each refuses an entry beyond its capacity.
    void Add(b2Body* body);
    void Add(PhysContact* contact);
    void Add(PhysJoint* joint);

    void Solve(const PhysTimeStep& step, const b2Vec2& gravity);
    void UpdateSleep(float dt);

    b2Body** bodies;
    PhysContact** contacts;
    PhysJoint** joints;
    int32 bodyCount = 0;
    int32 contactCount = 0;
    int32 jointCount = 0;
    int32 bodyCapacity;
    int32 contactCapacity;
    int32 jointCapacity;
    int32 positionIterationCount = 0;
    StackAllocator* allocator;
};
