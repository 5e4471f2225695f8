/*
 * Handles contact between two polygons: Create places the object in an allocator block, Evaluate
 * collides the shapes again and carries impulses over by feature key, and Destroy ends the
 * object's life before freeing the block.
 */
#include "b2PolyContact.h"

#include "b2BlockAllocator.h"
#include "b2PolyShape.h"

#include <new>

PhysContact* PolyContact::Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator)
{
    void* mem = allocator->Allocate(ContactBlockSize());
    return mem != nullptr ? new (mem) PolyContact(shape1, shape2) : nullptr;
}

void PolyContact::Destroy(PhysContact* contact, BlockAllocator* allocator)
{
    static_cast<PolyContact*>(contact)->~PolyContact();
    allocator->Free(contact, ContactBlockSize());
}

PolyContact::PolyContact(PhysShape* s1, PhysShape* s2)
    : PhysContact(s1, s2)
{
    manifold.pointCount = 0;
}

void PolyContact::Evaluate()
{
    // Copied before the collision call, which writes into the same manifold and would overwrite
    // the old points.
    const ContactManifold previous = manifold;
    CollidePolyPoly(&manifold, static_cast<PolyShape*>(shape1), static_cast<PolyShape*>(shape2), false);
    if (manifold.pointCount == 0) {
        manifoldCount = 0;
        return;
    }

    // Points with the same features carry last step's impulses over for warm starting.
    bool matched[b2_maxManifoldPoints] = {false, false};
    for (int32 i = 0; i < manifold.pointCount; ++i) {
        ContactPoint& cp = manifold.points[i];
        cp.normalImpulse = 0.0f;
        cp.tangentImpulse = 0.0f;
        for (int32 j = 0; j < previous.pointCount; ++j) {
            // An old point can be claimed once: if two new points share key 7 with one old point,
            // the first inherits its impulses and the second starts at zero.
            if (!matched[j] && previous.points[j].id.key == cp.id.key) {
                cp.normalImpulse = previous.points[j].normalImpulse;
                cp.tangentImpulse = previous.points[j].tangentImpulse;
                matched[j] = true;
                break;
            }
        }
    }
    manifoldCount = 1;
}
