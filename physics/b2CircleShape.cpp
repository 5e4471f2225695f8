/*
 * Keeps a circle's world pose and broad-phase box in line with its body. The local centre is
 * rotated and offset by the body pose, and ComputeBox turns the result into the box given to the
 * proxy.
 */
#include "b2CircleShape.h"

#include "b2Body.h"

CircleShape::CircleShape(const b2CircleDef* def, b2Body* b, const b2Vec2& bodyCenter)
    : PhysShape(def, b)
{
    localPosition = def->localPosition - bodyCenter;
    type = e_circleShape;
    radius = def->radius;

    R = body->R;
    const b2Vec2 r = b2Mul(R, localPosition);
    position = body->position + r;
    // Farthest reach from the body position at any rotation: an offset of (3, 4) with radius 2
    // gives 7.
    maxRadius = r.Length() + radius;
    CreateProxyFor(ComputeBox(position));
}

b2AABB CircleShape::ComputeBox(const b2Vec2& center) const
{
    b2AABB box;
    box.minVertex.Set(center.x - radius, center.y - radius);
    box.maxVertex.Set(center.x + radius, center.y + radius);
    return box;
}

bool CircleShape::ContainsPoint(const b2Vec2& p) const
{
    const b2Vec2 d = p - position;
    return b2Dot(d, d) <= radius * radius;
}

void CircleShape::RebuildProxy(BroadPhase* broadPhase)
{
    RebuildProxyFor(broadPhase, ComputeBox(position));
}

void CircleShape::SyncToBody(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2, const b2Mat22& R2)
{
    R = R2;
    position = position2 + b2Mul(R2, localPosition);
    if (proxyId != b2_nullProxy)
        SweepProxy(ComputeBox(position1 + b2Mul(R1, localPosition)), ComputeBox(position));
}

// Moves the pose but leaves the proxy where the last sync put it.
void CircleShape::SyncPoseOnly(const b2Vec2& p, const b2Mat22& rotation)
{
    R = rotation;
    position = p + b2Mul(rotation, localPosition);
}

b2Vec2 CircleShape::SupportPoint(const b2Vec2& d) const
{
    b2Vec2 u = d;
    u.MakeUnit();
    // Pulled in by two slops, and clamped so a tiny circle yields its centre.
    return position + b2Max(0.0f, radius - 2.0f * b2_linearSlop) * u;
}
