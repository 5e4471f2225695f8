/*
 * Creates and destroys shapes in the world's block allocator and manages each one's broad-phase
 * proxy. Create checks the definition before taking memory; Destroy runs the destructor, which
 * gives up the proxy, and then returns the block. A shape whose box does not fit the world gets
 * its body frozen, and b2_nullProxy marks a shape without a proxy.
 */
#include "b2Shape.h"

#include "b2BlockAllocator.h"
#include "b2Body.h"
#include "b2BroadPhase.h"
#include "b2CircleShape.h"
#include "b2PolyShape.h"
#include "b2World.h"

#include <new>

PhysShape::PhysShape(const b2ShapeDef* def, b2Body* b)
    : userData(def->userData), body(b), friction(def->friction), restitution(def->restitution),
      categoryBits(def->categoryBits), maskBits(def->maskBits), groupIndex(def->groupIndex)
{
}

PhysShape::~PhysShape()
{
    // The broad phase is reached through the body, so the body must still exist when a shape is
    // destroyed.
    DestroyProxy();
}

BroadPhase* PhysShape::GetBroadPhase() const
{
    return body != nullptr && body->world != nullptr ? body->world->broadPhase : nullptr;
}

PhysShape* PhysShape::Create(const b2ShapeDef* def, b2Body* body, const b2Vec2& bodyCenter)
{
    if (def == nullptr || body == nullptr || body->world == nullptr || !def->IsValid())
        return nullptr;
    BlockAllocator& allocator = body->world->blockAllocator;
    switch (def->type) {
    case e_circleShape: {
        void* mem = allocator.Allocate(sizeof(CircleShape));
        if (mem == nullptr)
            return nullptr;
        return new (mem) CircleShape(static_cast<const b2CircleDef*>(def), body, bodyCenter);
    }
    // Boxes and polygons are built as the same class, so both take a block of its size.
    case e_boxShape:
    case e_polyShape: {
        void* mem = allocator.Allocate(sizeof(PolyShape));
        if (mem == nullptr)
            return nullptr;
        return new (mem) PolyShape(def, body, bodyCenter);
    }
    default:
        return nullptr;
    }
}

void PhysShape::Destroy(PhysShape*& shape)
{
    if (shape == nullptr)
        return;
    // The allocator and type are read first because the members are gone once the destructor has
    // run, and Free needs the size that was allocated.
    BlockAllocator& allocator = shape->body->world->blockAllocator;
    const b2ShapeType type = shape->type;
    shape->~PhysShape();
    if (type == e_circleShape)
        allocator.Free(shape, sizeof(CircleShape));
    else if (type == e_polyShape)
        allocator.Free(shape, sizeof(PolyShape));
    shape = nullptr;
}

void PhysShape::DestroyProxy()
{
    if (proxyId == b2_nullProxy)
        return;
    // While the world is torn down its broad phase is already gone.
    if (BroadPhase* broadPhase = GetBroadPhase())
        broadPhase->DestroyProxy(proxyId);
    proxyId = b2_nullProxy;
}

void PhysShape::CreateProxyFor(const b2AABB& box)
{
    BroadPhase* broadPhase = GetBroadPhase();
    // A body frozen by an earlier shape keeps all its shapes out of the broad phase.
    if (broadPhase != nullptr && !body->IsFrozen() && broadPhase->InRange(box))
        proxyId = broadPhase->CreateProxy(box, this);
    else
        proxyId = b2_nullProxy;
    if (proxyId == b2_nullProxy)
        body->Freeze();
}

void PhysShape::SweepProxy(const b2AABB& box1, const b2AABB& box2)
{
    BroadPhase* broadPhase = GetBroadPhase();
    if (proxyId == b2_nullProxy || broadPhase == nullptr)
        return;
    // The union covers the whole path of the step, so a fast shape still meets what it passes: x
    // ranges 0..1 and 5..6 give 0..6.
    b2AABB swept;
    swept.minVertex = b2Min(box1.minVertex, box2.minVertex);
    swept.maxVertex = b2Max(box1.maxVertex, box2.maxVertex);
    if (broadPhase->InRange(swept))
        broadPhase->MoveProxy(proxyId, swept);
    else
        body->Freeze();
}

void PhysShape::RebuildProxyFor(BroadPhase* broadPhase, const b2AABB& box)
{
    if (proxyId == b2_nullProxy || broadPhase == nullptr)
        return;
    // The new proxy goes to the world's own broad phase, so the one passed in must be the same.
    broadPhase->DestroyProxy(proxyId);
    proxyId = b2_nullProxy;
    CreateProxyFor(box);
}
