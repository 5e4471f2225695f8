#pragma once
// Helpers of the physics description format tests: full comparisons (the records' own equality serves the
// writer and looks at a few members only) and small live worlds to capture.
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "BodyFormat.h"
#include "EntityFormat.h"
#include "JointFormat.h"
#include "b2Body.h"
#include "b2World.h"

inline auto EntityFields(const TBaseEntityDesc& e)
{
    return std::tie(e.setting_radius, e.body_sprite, e.shadow_sprite, e.icon_sprite, e.used_render_blocks, e.explode,
                    e.body_data.dummy, e.joint_data.prismatic_limits_shift, e.body_events, e.abilities,
                    e.render_blocks, e.render_prior);
}

inline bool SameEntity(const TBaseEntityDesc& a, const TBaseEntityDesc& b)
{
    return EntityFields(a) == EntityFields(b);
}

inline void ExpectSameJoint(const TJointDesc& a, const TJointDesc& b)
{
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(SameEntity(a.entity, b.entity));
}

// Equal in every member, the entities of the body and of everything nested in it included.
inline void ExpectSameBody(const TBodyDesc& a, const TBodyDesc& b)
{
    SCOPED_TRACE(a.type_name);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(SameEntity(a.entity, b.entity));
    ASSERT_EQ(a.bodies.size(), b.bodies.size());
    for (size_t i = 0; i < a.bodies.size(); ++i) ExpectSameBody(a.bodies[i], b.bodies[i]);
    ASSERT_EQ(a.joints.size(), b.joints.size());
    for (size_t i = 0; i < a.joints.size(); ++i) ExpectSameJoint(a.joints[i], b.joints[i]);
}

// A world of the puzzle mode's size and gravity.
inline std::unique_ptr<PhysWorld> MakeTestWorld()
{
    b2AABB box;
    box.minVertex.Set(-6656.0f, -1040.0f);
    box.maxVertex.Set(6656.0f, 9360.0f);
    return std::make_unique<PhysWorld>(box, b2Vec2(0.0f, -981.0f), true);
}

inline b2Body* AddTestCircle(PhysWorld& world, b2Vec2 position, float radius, const char* typeName = "ball")
{
    b2CircleDef circle;
    circle.radius = radius;
    circle.density = 100.0f;
    circle.localPosition.Set(2.0f, 3.0f);
    BodyDef def;
    def.AddShape(&circle);
    def.position = position;
    def.name = typeName;
    b2Body* body = world.AddBody(&def);
    if (body) body->typeName = typeName;
    return body;
}

inline b2Body* AddTestBox(PhysWorld& world, b2Vec2 position, b2Vec2 extents, const char* typeName = "box")
{
    b2BoxDef box;
    box.extents = extents;
    box.density = 100.0f;
    BodyDef def;
    def.AddShape(&box);
    def.position = position;
    b2Body* body = world.AddBody(&def);
    if (body) body->typeName = typeName;
    return body;
}

// The element's text from its opening tag to its closing one, empty when the text has no such element.
inline std::string ElementText(const std::string& text, const std::string& tag, size_t from = 0)
{
    const size_t start = text.find("<" + tag, from);
    if (start == std::string::npos) return std::string();
    const size_t selfClose = text.find("/>", start);
    const size_t open = text.find('>', start);
    if (selfClose != std::string::npos && selfClose + 1 == open) return text.substr(start, open + 1 - start);
    const size_t end = text.find("</" + tag + ">", start);
    return end == std::string::npos ? std::string() : text.substr(start, end + tag.size() + 3 - start);
}
