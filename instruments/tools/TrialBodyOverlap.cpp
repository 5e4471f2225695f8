/*
 * Tests overlap by running the collision functions on the first shapes of two bodies held in two
 * shared slots, rather than by stepping the world to find contacts. The ground-kind queries put
 * their subject in slot B, pass the world's ground-kind bodies through slot A and empty both slots
 * afterwards, so they overwrite a pair set before. A slot with a definition owns its body and
 * removes it from the world when it is refilled.
 */
#include "TrialBodyOverlap.h"

#include "PhysicsWorldHolder.h"
#include "ShapeDefGeometry.h"
#include "b2Body.h"
#include "b2CircleShape.h"
#include "b2Collision.h"
#include "b2PolyShape.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

struct Slot {
    b2Body* body = nullptr;
    b2ShapeDef* def = nullptr;  // set: the body is a trial body of this slot
};

Slot g_slots[2];

constexpr uint16 kTrialCategory = 0x8000;

bool ValidSlot(int slot)
{
    return slot == TrialBodyOverlap::SlotA || slot == TrialBodyOverlap::SlotB;
}

uint16 SlotCategory(const Slot& slot)
{
    // A trial body's shape carries kTrialCategory, so the kind is read from the caller's
    // definition, which must therefore outlive its stay in the slot.
    return slot.def ? slot.def->categoryBits : slot.body->shapeList->categoryBits;
}

bool Collide(const PhysShape* a, const PhysShape* b)
{
    ContactManifold manifold;
    const bool aCircle = a->type == e_circleShape, bCircle = b->type == e_circleShape;
    if (aCircle && bCircle)
        CollideCircleCircle(&manifold, static_cast<const CircleShape*>(a), static_cast<const CircleShape*>(b), false);
    else if (aCircle)
        CollidePolyCircle(&manifold, static_cast<const PolyShape*>(b), static_cast<const CircleShape*>(a), false);
    else if (bCircle)
        CollidePolyCircle(&manifold, static_cast<const PolyShape*>(a), static_cast<const CircleShape*>(b), false);
    else
        CollidePolyPoly(&manifold, static_cast<const PolyShape*>(a), static_cast<const PolyShape*>(b), false);
    return manifold.pointCount > 0;
}

// Walks the world's ground-kind bodies other than slot B's body and stops at the first that overlaps it.
bool AnyGroundKindOverlapsSlotB()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    bool found = false;
    for (b2Body* b = world ? world->bodyList : nullptr; b && !found; b = b->next) {
        if (b == g_slots[TrialBodyOverlap::SlotB].body || !HasGroundKindShape(b)) continue;
        // A null definition only lends the body to the slot, so the next body replaces it without
        // removing it from the list being walked.
        TrialBodyOverlap::SetSlot(TrialBodyOverlap::SlotA, b, nullptr);
        found = TrialBodyOverlap::SlotsOverlap(false);
    }
    return found;
}

}  // namespace

b2Body* TrialBodyOverlap::SetSlot(int slot, b2Body* body, b2ShapeDef* def)
{
    if (!ValidSlot(slot)) return nullptr;
    const Slot previous = g_slots[slot];
    g_slots[slot] = {body, def};
    PhysWorld* world = PhysicsWorldHolder::world;
    if (previous.body && previous.def && world) {
        world->RemoveBody(previous.body);
        world->Advance(0.0f, 0, false);
    }
    // A previous trial body has already been removed from the world here, so treat the pointer as
    // an identity only.
    return previous.body;
}

void TrialBodyOverlap::MakeTrialBody(int slot, b2ShapeDef* def)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!def || !world) {
        SetSlot(slot, nullptr, nullptr);
        return;
    }
    // The repair and the trial bits go to a copy, so the caller's definition stays as it was; each
    // type has its own variable because a copy through the base would lose radius, extents or
    // vertices.
    b2CircleDef circle;
    b2BoxDef box;
    b2PolyDef poly;
    b2ShapeDef* copy = nullptr;
    switch (def->type) {
    case e_circleShape: circle = *static_cast<const b2CircleDef*>(def); copy = &circle; break;
    case e_boxShape: box = *static_cast<const b2BoxDef*>(def); copy = &box; break;
    case e_polyShape: poly = *static_cast<const b2PolyDef*>(def); copy = &poly; break;
    default: return;  // no other kind of definition has a trial body
    }
    copy->categoryBits = kTrialCategory;
    copy->maskBits = 0;
    RepairShapeDef(copy);
    BodyDef bodyDef;
    bodyDef.AddShape(copy);
    SetSlot(slot, world->AddBody(&bodyDef), def);
}

bool TrialBodyOverlap::SlotsOverlap(bool ignoreKinds)
{
    const Slot& a = g_slots[SlotA];
    const Slot& b = g_slots[SlotB];
    if (!a.body || !b.body || !a.body->shapeList || !b.body->shapeList) return false;
    if (!ignoreKinds && SlotCategory(a) != SlotCategory(b)) return false;
    const PhysShape* sa = a.body->shapeList;
    const PhysShape* sb = b.body->shapeList;
    const b2Vec2 d = sa->position - sb->position;
    const float reach = sa->maxRadius + sb->maxRadius;
    // Squares are compared to spare the root: radii 10 and 15 with positions 30 apart give 900 >
    // 625, so the costlier collision test is skipped.
    if (b2Dot(d, d) > reach * reach) return false;
    return Collide(sa, sb);
}

bool TrialBodyOverlap::BodyTouchesGroundKind(b2Body* body)
{
    SetSlot(SlotB, body, nullptr);
    const bool found = AnyGroundKindOverlapsSlotB();
    SetSlot(SlotA, nullptr, nullptr);
    SetSlot(SlotB, nullptr, nullptr);
    return found;
}

bool TrialBodyOverlap::ShapeTouchesGroundKind(b2ShapeDef* def)
{
    MakeTrialBody(SlotB, def);
    const bool found = AnyGroundKindOverlapsSlotB();
    SetSlot(SlotA, nullptr, nullptr);
    MakeTrialBody(SlotB, nullptr);
    return found;
}

void TrialBodyOverlap::ForgetSlots()
{
    // SetSlot would hand a trial body to the current world for removal, which must not happen once
    // that body's own world is cleared.
    g_slots[SlotA] = {};
    g_slots[SlotB] = {};
}

b2Body* TrialBodyOverlap::SlotBody(int slot)
{
    return ValidSlot(slot) ? g_slots[slot].body : nullptr;
}
