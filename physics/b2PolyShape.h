/*
 * Describes a convex polygon by arrays that share one index: a vertex, its core vertex and the
 * normal of the edge leaving it.
 */
#pragma once

#include "b2Shape.h"

// Convex polygon of up to 128 vertices; a box definition becomes one of four.
class PolyShape : public PhysShape
{
public:
    PolyShape(const b2ShapeDef* def, b2Body* body, const b2Vec2& bodyCenter);

    bool ContainsPoint(const b2Vec2& p) const override;
    void RebuildProxy(BroadPhase* broadPhase) override;
    void SyncToBody(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2, const b2Mat22& R2) override;
    void SyncPoseOnly(const b2Vec2& position, const b2Mat22& R) override;
    b2Vec2 SupportPoint(const b2Vec2& d) const override;

    // Takes the pose as arguments so that SyncToBody can ask for the box at both the old and the
    // new pose.
    b2AABB ComputeBox(const b2Vec2& center, const b2Mat22& rotation) const;

    b2Vec2 localCentroid;
    b2Mat22 localOBBR;
    b2Vec2 localOBBCenter;
    b2Vec2 localOBBExtents;
    b2Vec2 vertices[b2_maxPolyVertices];
    b2Vec2 coreVertices[b2_maxPolyVertices];
    int32 vertexCount = 0;
    b2Vec2 normals[b2_maxPolyVertices];
};
