/*
 * Builds a real engine body from a sample's shapes and role, then reads it back as a description
 * record. DescribeBody fills the engine's shape definitions, adds the body to the caller's world
 * and captures it; only then does it lay the sample's names, sprites, events and actions over the
 * record. Each call leaves its body in that world.
 */
#include "PhysicsSampleBodies.h"

#include "DescriptionConversion.h"
#include "b2Body.h"
#include "b2ShapeDef.h"
#include "b2World.h"

namespace {

constexpr float kDensity = 100.0f;  // what a description of non-zero mass gets in the game

struct RoleBits {
    uint16 category;
    uint16 mask;
};

// Two bodies meet only if each one's mask holds the other's category. Dynamic's 0x03FD holds
// 0x0001 and 0x0004, so moving bodies meet the ground and each other; Ghost's empty mask matches
// nothing.
RoleBits BitsOf(SampleRole role)
{
    switch (role) {
    case SampleRole::Dynamic: return {0x0004, 0x03FD};
    case SampleRole::Ghost: return {0x8000, 0x0000};
    default: return {0x0001, 0x0FFF};
    }
}

}  // namespace

SampleShape Box(float w, float h, b2Vec2 local, float friction, float restitution)
{
    SampleShape s;
    s.local = local;
    // Counter-clockwise with y upward, from the lower left: a 4 x 2 box gives (-2,-1), (2,-1),
    // (2,1), (-2,1).
    s.vertices = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    s.friction = friction;
    s.restitution = restitution;
    return s;
}

SampleShape Disc(float radius, float friction, float restitution)
{
    SampleShape s;
    s.circle = true;
    s.radius = radius;
    s.friction = friction;
    s.restitution = restitution;
    return s;
}

PhysWorld* MakeSampleWorld()
{
    b2AABB box;
    box.minVertex.Set(-6656.0f, -1040.0f);
    box.maxVertex.Set(6656.0f, 9360.0f);
    // The caller owns the world.
    return new PhysWorld(box, b2Vec2(0.0f, -981.0f), true);
}

TBodyDesc DescribeBody(PhysWorld& world, const SampleBody& sample, uintptr_t identity)
{
    const RoleBits bits = BitsOf(sample.role);
    // Sized before the loop because the definition is handed pointers to these elements: growing
    // either vector later would leave them dangling. A shape uses one of the two entries at its
    // index.
    std::vector<b2CircleDef> circles(sample.shapes.size());
    std::vector<b2PolyDef> polys(sample.shapes.size());
    BodyDef def;
    for (size_t i = 0; i < sample.shapes.size(); ++i) {
        const SampleShape& s = sample.shapes[i];
        b2ShapeDef* shape;
        if (s.circle) {
            circles[i].radius = s.radius;
            shape = &circles[i];
        } else {
            for (const b2Vec2& v : s.vertices) polys[i].vertices[polys[i].vertexCount++] = v;
            shape = &polys[i];
        }
        shape->localPosition = s.local;
        shape->friction = s.friction;
        shape->restitution = s.restitution;
        // Zero density gives zero mass, which the engine treats as a body that never moves.
        shape->density = sample.role == SampleRole::Dynamic ? kDensity : 0.0f;
        shape->categoryBits = bits.category;
        shape->maskBits = bits.mask;
        def.AddShape(shape);
    }
    def.position = sample.position;
    def.rotation = sample.angle;
    b2Body* body = world.AddBody(&def);
    TBodyDesc desc;
    CaptureBody(*body, &desc);
    // Set after the capture, so that nothing CaptureBody stores can replace the number.
    desc.id = desc.save_id = reinterpret_cast<void*>(identity);
    // A turn of 0 leaves signed zeros in the matrices; the files say 0.
    for (b2Mat22* m : {&desc.R}) {
        // -0.0f compares equal to 0.0f, so the test catches it and the assignment stores the
        // positive zero.
        for (float* v : {&m->col1.x, &m->col1.y, &m->col2.x, &m->col2.y})
            if (*v == 0.0f) *v = 0.0f;
    }
    for (TShapeDesc& shape : desc.Shapes)
        for (float* v : {&shape.R.col1.x, &shape.R.col1.y, &shape.R.col2.x, &shape.R.col2.y})
            if (*v == 0.0f) *v = 0.0f;
    desc.type_name = sample.type;
    desc.name = sample.name;
    // A description's flags are its sleeping and allowed-to-sleep bits only.
    desc.flags &= kDescribedBodyFlags;
    desc.body_static = sample.levelBody;
    desc.entity.body_sprite = CapturedSpriteName(sample.bodySprite);
    desc.entity.shadow_sprite = CapturedSpriteName("");
    desc.entity.icon_sprite = CapturedSpriteName(sample.iconSprite);
    desc.entity.setting_radius = sample.settingRadius;
    desc.entity.body_events = sample.events;
    desc.category = sample.category;
    desc.actions = sample.actions;
    return desc;
}
