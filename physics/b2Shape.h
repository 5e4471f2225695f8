#pragma once

#include "b2ShapeDef.h"

class BroadPhase;
class BlockAllocator;
struct b2Body;

// A live shape: collision geometry of a body with its world pose and one broad-phase proxy.
class PhysShape
{
public:
    // Null for a definition that gives no shape or when the world's allocator has no room.
    static PhysShape* Create(const b2ShapeDef* def, b2Body* body, const b2Vec2& bodyCenter);
    static void Destroy(PhysShape*& shape);

    virtual bool ContainsPoint(const b2Vec2& p) const = 0;
    virtual void RebuildProxy(BroadPhase* broadPhase) = 0;
    virtual ~PhysShape();
    // Moves the shape from the start-of-step pose to the new one; leaving the world box freezes the body.
    virtual void SyncToBody(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2, const b2Mat22& R2) = 0;
    virtual void SyncPoseOnly(const b2Vec2& position, const b2Mat22& R) = 0;
    virtual b2Vec2 SupportPoint(const b2Vec2& d) const = 0;

    void DestroyProxy();

    PhysShape* next = nullptr;
    b2Mat22 R;
    b2Vec2 position;
    b2ShapeType type = e_unknownShape;
    void* userData = nullptr;
    b2Body* body = nullptr;
    float friction = 0.0f;
    float restitution = 0.0f;
    float maxRadius = 0.0f;
    uint16 proxyId = b2_nullProxy;
    uint16 categoryBits = 0;
    uint16 maskBits = 0;
    int16 groupIndex = 0;

protected:
    PhysShape(const b2ShapeDef* def, b2Body* body);

    // Creates the proxy for box when the body may have one; without one the body is frozen.
    void CreateProxyFor(const b2AABB& box);
    // Moves the proxy over the union of the two boxes, or freezes the body when it leaves the world.
    void SweepProxy(const b2AABB& box1, const b2AABB& box2);
    // A new proxy for box in place of the old one; nothing without a proxy.
    void RebuildProxyFor(BroadPhase* broadPhase, const b2AABB& box);
    BroadPhase* GetBroadPhase() const;
};
