/*
 * Picks the contact class for two shapes from a table indexed by their types, and mixes their
 * surface properties. Create and Destroy look up the same table, so the function that frees a
 * contact belongs to the kind that made it.
 */
#include "b2Contact.h"

#include "b2BlockAllocator.h"
#include "b2Body.h"
#include "b2CircleContact.h"
#include "b2PolyAndCircleContact.h"
#include "b2PolyContact.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Registry = std::array<std::array<ContactRegister, b2_shapeTypeCount>, b2_shapeTypeCount>;

// Built on the first call. Value initialisation leaves unregistered pairs with null functions,
// which callers test for.
const Registry& ContactRegistry()
{
    static const Registry registry = [] {
        Registry r{};
        r[e_circleShape][e_circleShape] = {&CircleContact::Create, &CircleContact::Destroy, 1};
        r[e_polyShape][e_circleShape] = {&PolyAndCircleContact::Create, &PolyAndCircleContact::Destroy, 1};
        // Primary 0 makes Create swap the shapes, so the polygon reaches the factory first.
        r[e_circleShape][e_polyShape] = {&PolyAndCircleContact::Create, &PolyAndCircleContact::Destroy, 0};
        r[e_polyShape][e_polyShape] = {&PolyContact::Create, &PolyContact::Destroy, 1};
        return r;
    }();
    return registry;
}

bool KnownType(b2ShapeType type)
{
    // Compared as a number: a damaged record can hold a value outside the enumeration.
    const int value = static_cast<int>(type);
    return value >= 0 && value < b2_shapeTypeCount;
}

}  // namespace

int32 ContactBlockSize()
{
    // The largest of the three sizes lets one block hold any kind and be freed without knowing
    // which it was.
    return static_cast<int32>(std::max({sizeof(CircleContact), sizeof(PolyAndCircleContact), sizeof(PolyContact)}));
}

PhysContact::PhysContact(PhysShape* s1, PhysShape* s2)
    : shape1(s1), shape2(s2)
{
    // Geometric mean: 0.25 and 1 give 0.5, and a zero on either shape makes the result zero.
    friction = std::sqrt(shape1->friction * shape2->friction);
    restitution = std::sqrt(shape1->restitution * shape2->restitution);
}

PhysContact* PhysContact::Create(PhysShape* shape1, PhysShape* shape2, BlockAllocator* allocator)
{
    if (!KnownType(shape1->type) || !KnownType(shape2->type))
        return nullptr;
    const ContactRegister& entry = ContactRegistry()[static_cast<size_t>(shape1->type)][static_cast<size_t>(shape2->type)];
    if (entry.createFcn == nullptr)
        return nullptr;
    if (entry.primary)
        return entry.createFcn(shape1, shape2, allocator);

    // The factory gets the reverse of the caller's order, so normals already present are negated
    // to point from the caller's shape1 to its shape2.
    PhysContact* c = entry.createFcn(shape2, shape1, allocator);
    if (c != nullptr) {
        ContactManifold* manifolds = c->GetManifolds();
        for (int32 i = 0; i < c->GetManifoldCount(); ++i)
            manifolds[i].normal = -manifolds[i].normal;
    }
    return c;
}

void PhysContact::Destroy(PhysContact* contact, BlockAllocator* allocator)
{
    // Touching bodies may have rested on each other, so both are woken; a pair with no manifold
    // leaves sleeping bodies alone.
    if (contact->GetManifoldCount() > 0) {
        contact->shape1->body->WakeUp();
        contact->shape2->body->WakeUp();
    }
    const b2ShapeType type1 = contact->shape1->type;
    const b2ShapeType type2 = contact->shape2->type;
    if (!KnownType(type1) || !KnownType(type2))
        return;
    const ContactRegister& entry = ContactRegistry()[static_cast<size_t>(type1)][static_cast<size_t>(type2)];
    if (entry.destroyFcn != nullptr)
        entry.destroyFcn(contact, allocator);
}
