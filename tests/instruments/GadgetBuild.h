#pragma once
// Gadget bodies for the tests: bodies of any shapes and collision bits, abilities made by kind name from a
// template kept for the test, templates in the instrument library, and ability entries with their parameters.
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "DescriptionConversion.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2ShapeDef.h"

// One ability entry of a body description.
inline TAbility AbilityEntry(const char* name, std::initializer_list<std::string> params = {}, float radius = 0.0f,
                             float dx = 0.0f, float dy = 0.0f)
{
    TAbility a;
    a.name = name;
    a.max_radius_effect = radius;
    a.DX = dx;
    a.DY = dy;
    std::string* slots[] = {&a.param1, &a.param2, &a.param3, &a.param4, &a.param5,
                            &a.param6, &a.param7, &a.param8, &a.param9, &a.param10};
    size_t i = 0;
    for (const std::string& p : params) *slots[i++] = p;
    return a;
}

// A shape of a test body, in the body's frame.
struct ShapeSpec {
    b2Vec2 extents{10, 10};
    b2Vec2 offset{0, 0};
    uint16 category = 0x0004;
    uint16 mask = 0x03FD;
    float density = 1.0f;
    float radius = 0.0f;  // above 0: a circle of that radius
};

inline ShapeSpec Solid(b2Vec2 extents, float density = 1.0f)
{
    ShapeSpec s;
    s.extents = extents;
    s.density = density;
    return s;
}

inline ShapeSpec Ball(float radius, float density = 1.0f)
{
    ShapeSpec s;
    s.radius = radius;
    s.density = density;
    return s;
}

inline ShapeSpec Marked(b2Vec2 extents, b2Vec2 offset, uint16 category, uint16 mask)
{
    ShapeSpec s;
    s.extents = extents;
    s.offset = offset;
    s.category = category;
    s.mask = mask;
    s.density = 0.0f;
    return s;
}

// A body of the shapes at the point; a body of only massless shapes is static.
inline b2Body* MakeBody(b2Vec2 at, std::initializer_list<ShapeSpec> shapes, const char* typeName = "")
{
    std::vector<b2BoxDef> boxes(shapes.size());
    std::vector<b2CircleDef> circles(shapes.size());
    BodyDef def;
    size_t i = 0;
    for (const ShapeSpec& s : shapes) {
        b2ShapeDef* shape;
        if (s.radius > 0.0f) {
            circles[i].radius = s.radius;
            shape = &circles[i];
        } else {
            boxes[i].extents = s.extents;
            shape = &boxes[i];
        }
        shape->localPosition = s.offset;
        shape->density = s.density;
        shape->categoryBits = s.category;
        shape->maskBits = s.mask;
        def.AddShape(shape);
        ++i;
    }
    def.position = at;
    b2Body* body = CreateBodyWithEntity(&def);
    if (body) body->typeName = typeName;
    return body;
}


// Templates that live as long as their keeper; each gives the body the entries' abilities as the library does.
class KeptTemplates {
public:
    InstrumentTemplate* Attach(b2Body* body, std::initializer_list<TAbility> entries)
    {
        InstrumentTemplate& t = kept_.emplace_back();
        t.description.entity.abilities = entries;
        AttachBodyAbilities(body, &t);
        return &t;
    }

private:
    std::deque<InstrumentTemplate> kept_;
};

// A template in the library under its type name, its body definition built as the library builds it.
inline InstrumentTemplate* AddTemplate(const TBodyDesc& desc)
{
    auto t = std::make_unique<InstrumentTemplate>();
    t->name = desc.type_name;
    t->description = desc;
    BuildBodyDef(desc, &t->bodyDef, t->circleDefs, t->polyDefs);
    InstrumentTemplate* raw = t.get();
    g_InstrumentLibrary->templates[desc.type_name] = std::move(t);
    return raw;
}


// A description of a body of one circle, with mass, for templates the gadgets look up by name.
inline TBodyDesc BallDesc(const char* typeName, float radius, float mass)
{
    TBodyDesc b;
    b.type_name = typeName;
    b.R.SetIdentity();
    b.mass = mass;
    b.invMass = mass > 0 ? 1.0f / mass : 0.0f;
    b.I = mass * radius * radius / 2;
    b.invI = b.I > 0 ? 1.0f / b.I : 0.0f;
    b.flags = 0x10;
    TShapeDesc circle;
    circle.type = e_circleShape;
    circle.data_circle.radius = radius;
    circle.CBits = 0x0004;
    circle.MBits = 0x03FD;
    b.Shapes = {circle};
    return b;
}
