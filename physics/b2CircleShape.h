/*
 * A circle attached to a body, whose world centre is recomputed from the body pose while the local
 * centre and radius stay as built.
 */
#pragma once

#include "b2Shape.h"

class CircleShape : public PhysShape
{
public:
    CircleShape(const b2CircleDef* def, b2Body* body, const b2Vec2& bodyCenter);

    bool ContainsPoint(const b2Vec2& p) const override;
    void RebuildProxy(BroadPhase* broadPhase) override;
    void SyncToBody(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2, const b2Mat22& R2) override;
    void SyncPoseOnly(const b2Vec2& position, const b2Mat22& R) override;
    b2Vec2 SupportPoint(const b2Vec2& d) const override;

    b2AABB ComputeBox(const b2Vec2& center) const;

    /* Relative to the body centre, before the body's rotation is applied. */
    b2Vec2 localPosition;
    float radius = 0.0f;
};
