/*
 * Declares the contact between a polygon and a circle, which holds its one manifold by value, so
 * the pointer it hands out lasts only as long as the contact.
 */
#pragma once

#include "b2Contact.h"

class PolyAndCircleContact : public PhysContact
{
public:
    static PhysContact* Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator);
    static void Destroy(PhysContact* contact, BlockAllocator* allocator);

    // shape1 is the polygon, shape2 the circle.
    PolyAndCircleContact(PhysShape* shape1, PhysShape* shape2);

    ContactManifold* GetManifolds() override { return &manifold; }
    void Evaluate() override;

    ContactManifold manifold;
};
