/*
 * Carries records through XML and builds live objects from them, so that a test can compare what
 * went in with what comes back. ThroughText prints a record and parses the text into a new one;
 * MakeBodyFromDesc and MakeJointFromDesc then build a definition, create the object with its
 * entity and apply the remaining state, in that order. The Expect functions compare two captures
 * member by member, floats through TextNear and names, flags and counts exactly.
 */
#pragma once
// Descriptions through their document text and back, bodies and joints made from descriptions the way the game
// makes them, and comparisons within the six significant digits a document keeps.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "CBodyEntity.h"
#include "DescriptionConversion.h"
#include "PhysicsWorldHolder.h"
#include "XmlDocument.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2ShapeDef.h"

// Parses the printed text into a second document, so nothing can pass from the first one except
// through the characters.
template <class T>
T ThroughText(const T& record, const char* root)
{
    TiXmlDocument document;
    BuildXmlDocument(&document, root, record);
    TiXmlPrinter printer;
    document.Accept(&printer);
    TiXmlDocument back;
    T read;
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    // After a failed parse there may be no root, and the caller then gets a default record.
    EXPECT_TRUE(ParseXmlText(printer.CStr(), &back));
    if (back.RootElement()) {
        EXPECT_TRUE(ReadXmlInto(*back.RootElement(), &read));
    }
    return read;
}

// Six significant digits; local values derived from world positions of some hundred units carry their
// absolute error.
inline bool TextNear(float a, float b)
{
    // The bound grows with the larger value: near 300 it is 0.003 + 0.002 = 0.005, and below 1 it
    // stays at about 0.002, so tiny differences from zero pass. A NaN on either side fails.
    return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b))) + 2e-3f;
}

#define EXPECT_TEXT_NEAR(a, b) EXPECT_PRED2(TextNear, a, b)
// The loop form makes the checks one statement, usable without braces in a for or an if. Arguments
// are evaluated more than once, so they must have no side effects.
#define EXPECT_VEC_NEAR(a, b)        \
    do {                             \
        EXPECT_TEXT_NEAR((a).x, (b).x); \
        EXPECT_TEXT_NEAR((a).y, (b).y); \
    } while (0)
#define EXPECT_MAT_NEAR(a, b)                \
    do {                                     \
        EXPECT_VEC_NEAR((a).col1, (b).col1); \
        EXPECT_VEC_NEAR((a).col2, (b).col2); \
    } while (0)

inline void ExpectShapeNear(const TShapeDesc& a, const TShapeDesc& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_VEC_NEAR(a.pos, b.pos);
    EXPECT_MAT_NEAR(a.R, b.R);
    EXPECT_TEXT_NEAR(a.friction, b.friction);
    EXPECT_TEXT_NEAR(a.restitution, b.restitution);
    EXPECT_TEXT_NEAR(a.max_radius, b.max_radius);
    EXPECT_EQ(a.CBits, b.CBits);
    EXPECT_EQ(a.MBits, b.MBits);
    EXPECT_EQ(a.group_index, b.group_index);
    // Circle and polygon data are both compared whatever the kind, so stray values in the unused
    // block also count as a difference.
    EXPECT_VEC_NEAR(a.data_circle.local_pos, b.data_circle.local_pos);
    EXPECT_TEXT_NEAR(a.data_circle.radius, b.data_circle.radius);
    // Ends this function on unequal counts, which keeps the loop below from indexing past the
    // shorter list.
    ASSERT_EQ(a.data_poly.Vertices.size(), b.data_poly.Vertices.size());
    for (size_t i = 0; i < a.data_poly.Vertices.size(); ++i)
        EXPECT_VEC_NEAR(a.data_poly.Vertices[i], b.data_poly.Vertices[i]);
}

inline void ExpectEntityNear(const TBaseEntityDesc& a, const TBaseEntityDesc& b)
{
    EXPECT_TEXT_NEAR(a.setting_radius, b.setting_radius);
    EXPECT_EQ(a.body_sprite, b.body_sprite);
    EXPECT_EQ(a.shadow_sprite, b.shadow_sprite);
    EXPECT_EQ(a.icon_sprite, b.icon_sprite);
    EXPECT_EQ(a.used_render_blocks, b.used_render_blocks);
    EXPECT_EQ(a.explode, b.explode);
    EXPECT_TEXT_NEAR(a.joint_data.prismatic_limits_shift, b.joint_data.prismatic_limits_shift);
    // Only the number of events is compared, so a change inside an event goes unnoticed here.
    EXPECT_EQ(a.body_events.size(), b.body_events.size());
    EXPECT_EQ(a.abilities, b.abilities);
    EXPECT_EQ(a.render_blocks, b.render_blocks);
    EXPECT_EQ(a.render_prior, b.render_prior);
}

// Every member a capture writes but the identities; the live shape list runs opposite to the description's
// order, so a body made from a capture lists its shapes the other way round.
inline void ExpectBodyNear(const TBodyDesc& a, const TBodyDesc& b, bool shapesReversed)
{
    SCOPED_TRACE(a.type_name);
    EXPECT_EQ(a.type_name, b.type_name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_TEXT_NEAR(a.ang_damping, b.ang_damping);
    EXPECT_TEXT_NEAR(a.ang_velocity, b.ang_velocity);
    EXPECT_VEC_NEAR(a.center, b.center);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_VEC_NEAR(a.force, b.force);
    EXPECT_TEXT_NEAR(a.I, b.I);
    EXPECT_TEXT_NEAR(a.invI, b.invI);
    EXPECT_TEXT_NEAR(a.invMass, b.invMass);
    EXPECT_TEXT_NEAR(a.lin_damping, b.lin_damping);
    EXPECT_VEC_NEAR(a.lin_velocity, b.lin_velocity);
    EXPECT_TEXT_NEAR(a.mass, b.mass);
    EXPECT_VEC_NEAR(a.pos, b.pos);
    EXPECT_VEC_NEAR(a.pos0, b.pos0);
    EXPECT_MAT_NEAR(a.R, b.R);
    EXPECT_TEXT_NEAR(a.rot, b.rot);
    EXPECT_TEXT_NEAR(a.rot0, b.rot0);
    EXPECT_TEXT_NEAR(a.sleep_time, b.sleep_time);
    EXPECT_TEXT_NEAR(a.torque, b.torque);
    EXPECT_EQ(a.material_id, b.material_id);
    EXPECT_EQ(a.body_static, b.body_static);
    EXPECT_EQ(a.enable, b.enable);
    EXPECT_EQ(a.mirror, b.mirror);
    EXPECT_EQ(a.actions, b.actions);
    ExpectEntityNear(a.entity, b.entity);
    ASSERT_EQ(a.Shapes.size(), b.Shapes.size());
    const size_t n = a.Shapes.size();
    // With two reversed shapes, a's shape 0 is matched with b's shape 1 and a's 1 with b's 0.
    for (size_t i = 0; i < n; ++i) ExpectShapeNear(a.Shapes[i], b.Shapes[shapesReversed ? n - 1 - i : i]);
}

// The game's order: definition, body with its entity, the rest of the description.
inline b2Body* MakeBodyFromDesc(const TBodyDesc& desc)
{
    BodyDef def;
    // Shared by all calls and overwritten by the next one. The definition only points into these
    // arrays, so they must stay untouched until the body has been created.
    static b2CircleDef circles[kMaxBodyShapes];
    static b2PolyDef polys[kMaxBodyShapes];
    BuildBodyDef(desc, &def, circles, polys);
    b2Body* body = CreateBodyWithEntity(&def);
    // Applied last because it writes to the live body, replacing values that creation worked out,
    // such as the mass. If creation fails, null goes back to the caller.
    if (body) ApplyBodyDesc(desc, body);
    return body;
}

// Returns null when the kind is not supported, a body is missing or creation fails; only a joint
// that was really made gets the description applied.
inline PhysJoint* MakeJointFromDesc(const TJointDesc& desc, b2Body* body1, b2Body* body2)
{
    RevoluteJointDef revolute;
    DistanceJointDef distance;
    PrismaticJointDef prismatic;
    const JointDef* def = BuildJointDef(desc, &revolute, &distance, &prismatic, body1, body2);
    PhysJoint* joint = def ? CreateJointWithEntity(def) : nullptr;
    if (joint) ApplyJointDesc(desc, joint);
    return joint;
}
