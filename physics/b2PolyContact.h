/*
 * Declares the two-polygon contact, whose single manifold is both its result and the source of
 * impulses for the next Evaluate.
 */
#pragma once

#include "b2Contact.h"

class PolyContact : public PhysContact
{
public:
    static PhysContact* Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator);
    static void Destroy(PhysContact* contact, BlockAllocator* allocator);

    PolyContact(PhysShape* shape1, PhysShape* shape2);

    ContactManifold* GetManifolds() override { return &manifold; }
    void Evaluate() override;

    ContactManifold manifold;
};
