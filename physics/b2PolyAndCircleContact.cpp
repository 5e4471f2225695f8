/*
 * Builds polygon-circle contacts in memory from the block allocator, refreshes their single
 * manifold in Evaluate, and tears them down by running the destructor before the block is given
 * back.
 */
#include "b2PolyAndCircleContact.h"

#include "b2BlockAllocator.h"
#include "b2CircleShape.h"
#include "b2PolyShape.h"

#include <new>

PhysContact* PolyAndCircleContact::Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(ContactBlockSize());
    return mem != nullptr ? new (mem) PolyAndCircleContact(shape1, shape2) : nullptr;
}

void PolyAndCircleContact::Destroy(PhysContact* contact, BlockAllocator* allocator)
{
    static_cast<PolyAndCircleContact*>(contact)->~PolyAndCircleContact();
    allocator->Free(contact, ContactBlockSize());
}

PolyAndCircleContact::PolyAndCircleContact(PhysShape* s1, PhysShape* s2)
    : PhysContact(s1, s2)
{
    manifold.pointCount = 0;
    // Evaluate does not itself reset these two impulses, so they need a defined start before
    // anything reads them.
    manifold.points[0].normalImpulse = 0.0f;
    manifold.points[0].tangentImpulse = 0.0f;
}

void PolyAndCircleContact::Evaluate()
{
    CollidePolyCircle(&manifold, static_cast<PolyShape*>(shape1), static_cast<CircleShape*>(shape2), false);
    manifoldCount = manifold.pointCount > 0 ? 1 : 0;
}
