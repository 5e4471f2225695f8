#include "b2CircleShape.h"

#include "b2Body.h"
#include "b2BroadPhase.h"

CircleShape::CircleShape(const b2CircleDef* def, b2Body* b, const b2Vec2& bodyCenter)
    : PhysShape(def, b)
{
    localPosition = def->localPosition - bodyCenter;
    type = e_circleShape;
    radius = def->radius;

    R = body->R;
    const b2Vec2 r = b2Mul(R, localPosition);
    position = body->position + r;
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
    if (proxyId == b2_nullProxy || broadPhase == nullptr)
        return;
    broadPhase->DestroyProxy(proxyId);
    proxyId = b2_nullProxy;
    CreateProxyFor(ComputeBox(position));
}

void CircleShape::SyncToBody(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2, const b2Mat22& R2)
{
    R = R2;
    position = position2 + b2Mul(R2, localPosition);
    if (proxyId == b2_nullProxy)
        return;
    const b2AABB box1 = ComputeBox(position1 + b2Mul(R1, localPosition));
    const b2AABB box2 = ComputeBox(position);
    b2AABB swept;
    swept.minVertex = b2Min(box1.minVertex, box2.minVertex);
    swept.maxVertex = b2Max(box1.maxVertex, box2.maxVertex);
    MoveProxyTo(swept);
}

void CircleShape::SyncPoseOnly(const b2Vec2& p, const b2Mat22& rotation)
{
    R = rotation;
    position = p + b2Mul(rotation, localPosition);
}

b2Vec2 CircleShape::SupportPoint(const b2Vec2& d) const
{
    b2Vec2 u = d;
    u.MakeUnit();
    return position + b2Max(0.0f, radius - 2.0f * b2_linearSlop) * u;
}
