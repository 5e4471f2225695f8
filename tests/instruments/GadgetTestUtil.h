#pragma once
// Gadgets in a live world: bodies of any shapes and collision bits that carry abilities made by kind name from a
// template the fixture keeps, the instrument library for the templates the gadgets look up, the mouse placed at
// a world point, and the world stepped for a time.
#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "CBodyEntity.h"
#include "DescriptionConversion.h"
#include "EngineGlobal.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "PhysicsLevelScore.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"
#include "b2CircleShape.h"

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

class GadgetTest : public HolderTest {
protected:
    void SetUp() override
    {
        StartHeadless(kScreenWidth, kScreenHeight);
        g_Hge->System_SetFrameTime(PhysicsStepSeconds);
        HolderTest::SetUp();
        g_InstrumentLibrary = new InstrumentLibrary;
        PhysicsLevelScore::Reset();
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        PhysicsLevelScore::Reset();
        HolderTest::TearDown();
        g_Hge->System_SetFrameTime(0.0f);
    }

public:
    static constexpr int kScreenWidth = 128;
    static constexpr int kScreenHeight = 96;

    // A body of the shapes at the point; a body of only massless shapes is static.
    static b2Body* Make(b2Vec2 at, std::initializer_list<ShapeSpec> shapes, const char* typeName = "")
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

    // The abilities of the entries, attached as the library attaches them, through a template that lives as
    // long as the test.
    InstrumentTemplate* Attach(b2Body* body, std::initializer_list<TAbility> entries)
    {
        InstrumentTemplate& t = kept_.emplace_back();
        t.description.entity.abilities = entries;
        AttachBodyAbilities(body, &t);
        return &t;
    }

    // A template in the library under its type name, its body definition built as the library builds it.
    static InstrumentTemplate* AddTemplate(const TBodyDesc& desc)
    {
        auto t = std::make_unique<InstrumentTemplate>();
        t->name = desc.type_name;
        t->description = desc;
        BuildBodyDef(desc, &t->bodyDef, t->circleDefs, t->polyDefs);
        InstrumentTemplate* raw = t.get();
        g_InstrumentLibrary->templates[desc.type_name] = std::move(t);
        return raw;
    }

    template <class Ability>
    static Ability* AbilityOf(b2Body* body, int kind)
    {
        return dynamic_cast<Ability*>(FindBodyAbilityOfType(body, kind));
    }

    // The engine's mouse over the world point.
    static void MouseAt(b2Vec2 world)
    {
        const hgeVector in(world.x, world.y);
        hgeVector screen;
        ViewTransform::WorldToScreen(&screen, &in);
        g_Hge->Input_SetMousePos(screen.x + WideScreenOffset, screen.y);
    }

    // Whole steps of the world holder, running or stopped as the holder's flag says.
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i) StepPhysicsWorld(PhysicsStepSeconds);
    }
    static void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / PhysicsStepSeconds))); }

    std::deque<InstrumentTemplate> kept_;
};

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
