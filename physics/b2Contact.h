#pragma once

#include "b2Collision.h"
#include "b2Shape.h"

class BlockAllocator;
class PhysContact;
struct b2Body;

struct ContactNode
{
    b2Body* other = nullptr;
    PhysContact* contact = nullptr;
    ContactNode* prev = nullptr;
    ContactNode* next = nullptr;
};

using ContactCreateFcn = PhysContact* (*)(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator);
using ContactDestroyFcn = void (*)(PhysContact* contact, BlockAllocator* allocator);

struct ContactRegister
{
    ContactCreateFcn createFcn;
    ContactDestroyFcn destroyFcn;
    uint8 primary;
};

// A pair of shapes whose broad-phase boxes overlap and that may collide.
class PhysContact
{
public:
    enum
    {
        e_islandFlag = 0x0001,
        e_destroyFlag = 0x0002,
    };

    // Null when no contact kind is registered for the two shape kinds.
    static PhysContact* Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator);
    static void Destroy(PhysContact* contact, BlockAllocator* allocator);

    virtual ContactManifold* GetManifolds() = 0;
    virtual ~PhysContact() = default;
    virtual void Evaluate() = 0;

    int32 GetManifoldCount() const { return manifoldCount; }

    uint32 flags = 0;
    PhysContact* prev = nullptr;
    PhysContact* next = nullptr;
    ContactNode node1;
    ContactNode node2;
    PhysShape* shape1 = nullptr;
    PhysShape* shape2 = nullptr;
    int32 manifoldCount = 0;
    float friction = 0.0f;
    float restitution = 0.0f;

protected:
    PhysContact() = default;
    PhysContact(PhysShape* shape1, PhysShape* shape2);
};

// Every contact kind takes a block of this size, whatever its own.
int32 ContactBlockSize();
