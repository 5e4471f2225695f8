#pragma once

#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

#include <cmath>
#include <memory>

// Small builders for worlds at the puzzle mode's settings: 1000 units per metre, gravity (0, -981),
// steps of 0.01 s with 12 iterations.
namespace scene {

inline constexpr float kStep = 0.01f;
inline constexpr int32 kIterations = 12;
inline const b2Vec2 kGravity(0.0f, -981.0f);

inline std::unique_ptr<PhysWorld> MakeWorld(b2Vec2 gravity = kGravity, float halfWidth = 6656.0f)
{
    b2AABB box;
    box.minVertex.Set(-halfWidth, -1040.0f);
    box.maxVertex.Set(halfWidth, 9360.0f);
    return std::make_unique<PhysWorld>(box, gravity, true);
}

inline b2Body* AddBox(PhysWorld& world, b2Vec2 position, b2Vec2 extents, float density, float rotation = 0.0f,
    float friction = 0.6f)
{
    b2BoxDef box;
    box.extents = extents;
    box.density = density;
    box.friction = friction;
    BodyDef def;
    def.AddShape(&box);
    def.position = position;
    def.rotation = rotation;
    return world.AddBody(&def);
}

inline b2Body* AddCircle(PhysWorld& world, b2Vec2 position, float radius, float density, float friction = 0.6f)
{
    b2CircleDef circle;
    circle.radius = radius;
    circle.density = density;
    circle.friction = friction;
    BodyDef def;
    def.AddShape(&circle);
    def.position = position;
    return world.AddBody(&def);
}

// A static slab whose top face is at y = 0.
inline b2Body* AddGround(PhysWorld& world, float halfWidth = 3000.0f)
{
    return AddBox(world, b2Vec2(0.0f, -50.0f), b2Vec2(halfWidth, 50.0f), 0.0f);
}

inline bool IsFinite(const b2Body* b)
{
    return std::isfinite(b->position.x) && std::isfinite(b->position.y) && std::isfinite(b->rotation)
        && std::isfinite(b->linearVelocity.x) && std::isfinite(b->linearVelocity.y) && std::isfinite(b->angularVelocity);
}

}  // namespace scene

namespace scene {

// A circle body of the given mass (radius 10), for joint tests that want round numbers.
inline b2Body* AddMass(PhysWorld& world, b2Vec2 position, float mass, float radius = 10.0f)
{
    return AddCircle(world, position, radius, mass / (b2_pi * radius * radius));
}

}  // namespace scene
