#pragma once
// The sample game's physics bodies as the generator describes them: shapes of an instrument or a level body,
// made into an engine body so that mass, inertia and centre come from the engine itself, and captured into the
// description records the game reads.
#include <cstdint>
#include <string>
#include <vector>

#include "BodyFormat.h"
#include "PhysicsSceneFormat.h"

class PhysWorld;

struct SampleShape {
    bool circle = false;
    b2Vec2 local;                  // the shape's place in the body
    float radius = 0.0f;           // a circle's
    std::vector<b2Vec2> vertices;  // a polygon's, counter-clockwise, about the shape's place
    float friction = 0.5f;
    float restitution = 0.0f;
};

// Collision roles: the ground and what rests on it, the bodies that move, and the ghost that touches nothing.
enum class SampleRole { Ground, Dynamic, Ghost };

struct SampleBody {
    std::string type;
    std::string name;
    b2Vec2 position;  // where the body's origin stands
    float angle = 0.0f;
    SampleRole role = SampleRole::Ground;
    std::vector<SampleShape> shapes;
    bool levelBody = true;  // the level's own: the player cannot take it
    std::vector<TBodyEvent> events;
    std::vector<std::string> actions;
    std::string bodySprite;
    std::string iconSprite;
    float settingRadius = 0.0f;
    int category = 0;
};

// A rectangle of w x h about the shape's place.
SampleShape Box(float w, float h, b2Vec2 local = b2Vec2(), float friction = 0.5f, float restitution = 0.0f);
SampleShape Disc(float radius, float friction = 0.5f, float restitution = 0.0f);

// The body made in the world and captured: engine state, shapes, then the sample's game side. Its identity is
// the number given, so that every run writes the same files.
TBodyDesc DescribeBody(PhysWorld& world, const SampleBody& body, uintptr_t identity);
// A world of the puzzle mode's box and gravity.
PhysWorld* MakeSampleWorld();
