/*
 * Builds, evaluates and destroys circle pairs in allocator blocks of ContactBlockSize bytes, the
 * size Destroy must hand back. Evaluate refills the contact's single manifold and sets
 * manifoldCount from it, so a separated pair reports 0.
 */
#include "b2CircleContact.h"

#include "b2BlockAllocator.h"
#include "b2CircleShape.h"

#include <new>

PhysContact* CircleContact::Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(ContactBlockSize());
    return mem != nullptr ? new (mem) CircleContact(shape1, shape2) : nullptr;
}

void CircleContact::Destroy(PhysContact* contact, BlockAllocator* allocator)
{
    // Placement new built the object, so its destructor runs by hand before the block is returned.
    static_cast<CircleContact*>(contact)->~CircleContact();
    allocator->Free(contact, ContactBlockSize());
}

CircleContact::CircleContact(PhysShape* s1, PhysShape* s2)
    : PhysContact(s1, s2)
{
    manifold.pointCount = 0;
    manifold.points[0].normalImpulse = 0.0f;
    manifold.points[0].tangentImpulse = 0.0f;
}

void CircleContact::Evaluate()
{
    // The single point keeps the impulses it held for warm starting.
    CollideCircleCircle(&manifold, static_cast<CircleShape*>(shape1), static_cast<CircleShape*>(shape2), false);
    manifoldCount = manifold.pointCount > 0 ? 1 : 0;
}
