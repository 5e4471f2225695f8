#pragma once

#include "b2Math.h"

enum b2ShapeType
{
    e_unknownShape = -1,
    e_circleShape = 0,
    e_boxShape = 1,
    e_polyShape = 2,
};

struct b2ShapeDef
{
    b2ShapeDef() = default;
    virtual ~b2ShapeDef() = default;

    // Mass, local centre and inertia at the definition's density; all zero for a definition that
    // gives no shape (see IsValid).
    void ComputeMass(MassData* massData) const;

    // A circle, a box with positive extents, or a polygon of 3..128 vertices with positive area.
    bool IsValid() const;

    b2ShapeType type = e_unknownShape;
    void* userData = nullptr;
    b2Vec2 localPosition;
    float localRotation = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    uint16 categoryBits = 0x0001;
    uint16 maskBits = 0xFFFF;
    int16 groupIndex = 0;
};

struct b2CircleDef : b2ShapeDef
{
    b2CircleDef() { type = e_circleShape; }

    float radius = 1.0f;
};

struct b2BoxDef : b2ShapeDef
{
    b2BoxDef() { type = e_boxShape; }

    b2Vec2 extents = b2Vec2(1.0f, 1.0f);
};

struct b2PolyDef : b2ShapeDef
{
    b2PolyDef() { type = e_polyShape; }

    b2Vec2 vertices[b2_maxPolyVertices];
    int32 vertexCount = 0;
};

// Centroid and area of a polygon by a triangle fan from the origin.
b2Vec2 PolyCentroid(const b2Vec2* vertices, int32 count);
float PolyArea(const b2Vec2* vertices, int32 count);
