// Captures of live engine objects into their descriptions: joints fill the block of their kind, a body carries
// its state, shapes and identities, a world lists its saved bodies oldest first with the joints between them, and
// a captured scene written and read back stays the same.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "DescriptionConversion.h"
#include "FormatTestUtil.h"
#include "PhysicsFormatTestUtil.h"
#include "XmlTestUtil.h"
#include "b2BroadPhase.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2Shape.h"

namespace {

// Makes a recognisable identity out of a number. It is only stored and compared, never followed as
// a pointer.
void* Id(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Joins two bodies halfway between their positions: bodies at (0, 500) and (100, 500) get their
// anchor at (50, 500). The order of the arguments decides which becomes id_body1 and which
// id_body2 in a capture.
PhysJoint* Hinge(PhysWorld& world, b2Body* a, b2Body* b)
{
    RevoluteJointDef def;
    def.body1 = a;
    def.body2 = b;
    def.anchorPoint = 0.5f * (a->position + b->position);
    return world.AddJoint(&def);
}

// The plain comparison says whether the scenes differ, the loops say where. The size checks are
// fatal because the loops index both lists by the length of the first. A fatal check leaves only
// this helper, so the calling test goes on.
void ExpectSameScene(const TB2Scene& a, const TB2Scene& b)
{
    EXPECT_TRUE(a == b);
    ASSERT_EQ(a.Physics.Worlds.size(), b.Physics.Worlds.size());
    for (size_t w = 0; w < a.Physics.Worlds.size(); ++w) {
        const TWorldDesc& wa = a.Physics.Worlds[w];
        const TWorldDesc& wb = b.Physics.Worlds[w];
        ASSERT_EQ(wa.Bodies.size(), wb.Bodies.size());
        for (size_t i = 0; i < wa.Bodies.size(); ++i) ExpectSameBody(wa.Bodies[i], wb.Bodies[i]);
        ASSERT_EQ(wa.Joints.size(), wb.Joints.size());
        for (size_t i = 0; i < wa.Joints.size(); ++i) ExpectSameJoint(wa.Joints[i], wb.Joints[i]);
    }
}

}  // namespace

TEST(DescriptionCapture, CapturedEngineJointsFillTheBlockOfTheirKind)
{
    auto world = MakeTestWorld();
    b2Body* a = AddTestCircle(*world, b2Vec2(0, 500), 20);
    b2Body* b = AddTestCircle(*world, b2Vec2(100, 500), 20);
    ASSERT_TRUE(a && b);

    RevoluteJointDef hingeDef;
    hingeDef.body1 = a;
    hingeDef.body2 = b;
    hingeDef.anchorPoint.Set(50, 500);
    hingeDef.enableLimit = 1;
    hingeDef.lowerAngle = -0.5f;
    hingeDef.upperAngle = 0.25f;
    hingeDef.enableMotor = 1;
    hingeDef.motorTorque = 900;
    hingeDef.motorSpeed = 1.5f;
    hingeDef.collideConnected = 1;
    PhysJoint* hinge = world->AddJoint(&hingeDef);
    DistanceJointDef rodDef;
    rodDef.body1 = a;
    rodDef.body2 = b;
    rodDef.anchorPoint1 = a->position;
    rodDef.anchorPoint2 = b->position;
    rodDef.stiffness = 0;
    rodDef.springWidth = 6;
    rodDef.springSegments = 9;
    PhysJoint* rod = world->AddJoint(&rodDef);
    PrismaticJointDef slideDef;
    // The slider hangs on the world's ground body, so a capture also has to cope with a joint
    // whose first end is not an ordinary test body.
    slideDef.body1 = world->GetGroundBody();
    slideDef.body2 = a;
    slideDef.anchorPoint = a->position;
    slideDef.axis.Set(0, 1);
    slideDef.lowerTranslation = -40;
    slideDef.upperTranslation = 60;
    PhysJoint* slide = world->AddJoint(&slideDef);
    ASSERT_TRUE(hinge && rod && slide);
    // A few steps let the solver work on the joints, so the impulses and masses compared below
    // come from a running world and not from freshly made joints.
    for (int i = 0; i < 5; ++i) world->Advance(0.01f, 12);

    TJointDesc h;
    h.data_distance.mass = 5;  // stale content of a reused record is cleared
    CaptureJoint(*hinge, &h);
    EXPECT_EQ(h.id, static_cast<void*>(hinge));
    EXPECT_EQ(h.type, e_revoluteJoint);
    EXPECT_EQ(h.id_body1, a);
    EXPECT_EQ(h.id_body2, b);
    EXPECT_TRUE(h.collide_connected);
    // The engine keeps its flags as integers and the description as booleans, hence the comparison
    // with zero.
    EXPECT_EQ(h.island_flag, hinge->islandFlag != 0);
    const auto& hj = static_cast<const RevoluteJoint&>(*hinge);
    // Anchors, impulses and limit state are compared with the live joint, since the engine works
    // them out. The limits and the motor values were set above and are compared as numbers.
    EXPECT_EQ(h.data_revolute.loc_anchor1, hj.localAnchor1);
    EXPECT_EQ(h.data_revolute.loc_anchor2, hj.localAnchor2);
    EXPECT_TRUE(h.data_revolute.enable_limit);
    EXPECT_EQ(h.data_revolute.lower_ang, -0.5f);
    EXPECT_EQ(h.data_revolute.upper_ang, 0.25f);
    EXPECT_EQ(h.data_revolute.motor_max_torque, 900.0f);
    EXPECT_EQ(h.data_revolute.motor_speed, 1.5f);
    EXPECT_EQ(h.data_revolute.ptp_impulse, hj.pointImpulse);
    EXPECT_EQ(h.data_revolute.motor_impulse, hj.motorImpulse);
    EXPECT_EQ(h.data_revolute.limit_state, hj.limitState);
    EXPECT_TRUE(h.data_distance == TDistanceJointDesc());
    // Without a hook the game side of the record is at its defaults.
    EXPECT_TRUE(SameEntity(h.entity, TBaseEntityDesc()));

    TJointDesc d;
    CaptureJoint(*rod, &d);
    const auto& dj = static_cast<const DistanceJoint&>(*rod);
    EXPECT_EQ(d.type, e_distanceJoint);
    // The rod's length follows from its anchors, which are the body centres at x = 0 and x = 100
    // when the joint is made.
    EXPECT_FLOAT_EQ(d.data_distance.length, 100.0f);
    EXPECT_EQ(d.data_distance.springWidth, 6.0f);
    EXPECT_EQ(d.data_distance.springSegments, 9);
    EXPECT_EQ(d.data_distance.impulse, dj.impulse);
    EXPECT_EQ(d.data_distance.mass, dj.mass);
    EXPECT_EQ(d.data_distance.loc_anchor1, dj.localAnchor1);

    TJointDesc s;
    CaptureJoint(*slide, &s);
    const auto& sj = static_cast<const PrismaticJoint&>(*slide);
    EXPECT_EQ(s.id_body1, world->GetGroundBody());
    EXPECT_EQ(s.data_prismatic.loc_Xaxis1, sj.localXAxis1);
    // The names differ in their number: loc_Yaxis2 is filled from the engine's localYAxis1.
    EXPECT_EQ(s.data_prismatic.loc_Yaxis2, sj.localYAxis1);
    EXPECT_EQ(s.data_prismatic.lower_trans, -40.0f);
    EXPECT_EQ(s.data_prismatic.upper_trans, 60.0f);
    EXPECT_EQ(s.data_prismatic.linear_mass, sj.linearMass);
    EXPECT_EQ(s.data_prismatic.linear_impulse, sj.linearImpulse);
    EXPECT_EQ(s.data_prismatic.angular_mass, sj.angularMass);

    // Written, each holds its own block only.
    const std::string hingeText = WriteRecordText(h, "joint");
    // The record has room for all three kinds, so the writer must choose by type; otherwise the
    // default blocks of the other kinds would end up in the file too.
    EXPECT_NE(hingeText.find("<data_revolute>"), std::string::npos);
    EXPECT_EQ(hingeText.find("<data_distance>"), std::string::npos);
    EXPECT_EQ(hingeText.find("<data_prismatic>"), std::string::npos);
    const std::string rodText = WriteRecordText(d, "joint");
    EXPECT_NE(rodText.find("<data_distance>"), std::string::npos);
    EXPECT_EQ(rodText.find("<data_revolute>"), std::string::npos);
}

TEST(DescriptionCapture, CapturedEngineBodyCarriesItsStateShapesAndIdentities)
{
    auto world = MakeTestWorld();
    // These two exist only to be pointed at, as the parent and the linked body.
    b2Body* parent = AddTestCircle(*world, b2Vec2(0, 300), 10, "base");
    b2Body* linked = AddTestCircle(*world, b2Vec2(0, 600), 10, "other");

    b2CircleDef circle;
    circle.radius = 15;
    circle.density = 100;
    circle.localPosition.Set(5, 0);
    circle.friction = 0.4f;
    circle.restitution = 0.3f;
    circle.categoryBits = 4;
    circle.maskBits = 0xFFF0;
    circle.groupIndex = -2;
    // Any value will do, as the capture copies the user data as an identity without looking behind
    // it.
    circle.userData = Id(0xBEEF);
    b2BoxDef box;
    box.extents.Set(20, 10);
    box.density = 100;
    box.localPosition.Set(-30, 0);
    BodyDef def;
    def.AddShape(&circle);
    def.AddShape(&box);
    def.position.Set(100, 200);
    def.rotation = 0.5f;
    def.linearVelocity.Set(3, 4);
    b2Body* body = world->AddBody(&def);
    ASSERT_TRUE(parent && linked && body);
    body->typeName = "lever";
    body->name = "Lever 1";
    body->parentBody = parent;
    body->linkedBody = linked;
    body->bodyStatic = 1;
    body->enable = 0;
    body->mirror = 1;
    // Four codes go in but only three names are expected below: a code without a name is left out
    // and does not spoil the rest.
    body->actions = {5, 3, 0, 42};
    // Everything is set before the step and compared with the body after it, so the test does not
    // depend on what the step does to position or speed.
    world->Advance(0.01f, 12);

    // The record is filled beforehand to show which fields a capture owns. category and bodies
    // must survive, while the entity and the material must return to their defaults.
    TBodyDesc d;
    d.category = 6;  // not a capture's: kept
    d.bodies.resize(1);
    d.entity.body_sprite = "stale";
    d.material_id = 9;
    CaptureBody(*body, &d);
    EXPECT_EQ(d.id, static_cast<void*>(body));
    // At capture a body's own address serves as both identities, which is what lets the parent and
    // link addresses below be matched to other captured bodies.
    EXPECT_EQ(d.save_id, static_cast<void*>(body));
    EXPECT_EQ(d.save_parrent_id, static_cast<void*>(parent));
    EXPECT_EQ(d.save_linker_body_id, static_cast<void*>(linked));
    EXPECT_EQ(d.type_name, "lever");
    EXPECT_EQ(d.name, "Lever 1");
    EXPECT_EQ(d.pos, body->position);
    EXPECT_EQ(d.pos0, body->position0);
    EXPECT_EQ(d.rot, body->rotation);
    EXPECT_TRUE(d.R == body->R);
    EXPECT_EQ(d.lin_velocity, body->linearVelocity);
    EXPECT_EQ(d.ang_velocity, body->angularVelocity);
    EXPECT_EQ(d.center, body->center);
    EXPECT_EQ(d.flags, body->flags);
    EXPECT_EQ(d.mass, body->mass);
    EXPECT_EQ(d.invMass, body->invMass);
    EXPECT_EQ(d.I, body->I);
    EXPECT_EQ(d.invI, body->invI);
    EXPECT_EQ(d.lin_damping, body->linearDamping);
    EXPECT_EQ(d.ang_damping, body->angularDamping);
    EXPECT_EQ(d.sleep_time, body->sleepTime);
    EXPECT_TRUE(d.body_static);
    EXPECT_FALSE(d.enable);
    EXPECT_TRUE(d.mirror);
    EXPECT_EQ(d.actions, (std::vector<std::string>{"leftrotation", "link", "mirror"}));
    EXPECT_TRUE(SameEntity(d.entity, TBaseEntityDesc()));
    EXPECT_EQ(d.material_id, 0);
    EXPECT_EQ(d.category, 6);
    EXPECT_EQ(d.bodies.size(), 1u);

    // The shapes in the body's own order, each with its kind's block.
    ASSERT_EQ(d.Shapes.size(), 2u);
    // The engine's list is walked as it stands. Nothing here assumes that it keeps the order in
    // which the shapes were added.
    const PhysShape* first = body->shapeList;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    const TShapeDesc& s0 = d.Shapes[0];
    const TShapeDesc& s1 = d.Shapes[1];
    EXPECT_EQ(s0.type, first->type);
    EXPECT_EQ(s1.type, first->next->type);
    // The circle and the box are told apart by their type, so the checks below hold for either
    // order.
    const TShapeDesc& c = s0.type == e_circleShape ? s0 : s1;
    const TShapeDesc& p = s0.type == e_circleShape ? s1 : s0;
    EXPECT_EQ(c.type, e_circleShape);
    EXPECT_EQ(p.type, e_polyShape);
    EXPECT_FLOAT_EQ(c.data_circle.radius, 15);
    EXPECT_FLOAT_EQ(c.friction, 0.4f);
    EXPECT_FLOAT_EQ(c.restitution, 0.3f);
    EXPECT_EQ(c.CBits, 4);
    EXPECT_EQ(c.MBits, 0xFFF0);
    EXPECT_EQ(c.group_index, -2);
    EXPECT_EQ(c.user_data, Id(0xBEEF));
    // The block of the other kind stays at its default, here and for the box's circle data below.
    EXPECT_TRUE(c.data_poly.Vertices.empty());
    EXPECT_GT(c.max_radius, 0.0f);
    // The box was defined by its extents but is captured as a polygon with its four corners.
    EXPECT_EQ(p.data_poly.Vertices.size(), 4u);
    EXPECT_TRUE(p.data_circle == TCircleShapeDesc());
    // The world position of the circle is the body's point at its local centre.
    const b2Vec2 centre = body->position + b2Mul(body->R, c.data_circle.local_pos);
    // The expected point is worked out from the captured local position, not from the (5, 0) of
    // the definition. The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(c.pos.x, centre.x, 1e-3);
    EXPECT_NEAR(c.pos.y, centre.y, 1e-3);
}

TEST(DescriptionCapture, CapturedWorldListsSavedBodiesOldestFirstAndJointsBetweenThem)
{
    auto world = MakeTestWorld();
    b2Body* a = AddTestCircle(*world, b2Vec2(0, 500), 20, "a");
    b2Body* b = AddTestCircle(*world, b2Vec2(100, 500), 20, "b");
    b2Body* unsaved = AddTestCircle(*world, b2Vec2(200, 500), 20, "unsaved");
    b2Body* c = AddTestBox(*world, b2Vec2(300, 500), b2Vec2(20, 10), "c");
    b2Body* level = AddTestBox(*world, b2Vec2(0, -50), b2Vec2(3000, 50), "ground");
    ASSERT_TRUE(a && b && unsaved && c && level);
    // Clearing this flag keeps the body itself out of the capture, and with it any joint that ends
    // on it.
    unsaved->saved = 0;
    PhysJoint* ab = Hinge(*world, a, b);
    PhysJoint* toUnsaved = Hinge(*world, a, unsaved);
    PhysJoint* bc = Hinge(*world, b, c);
    ASSERT_TRUE(ab && toUnsaved && bc);
    world->goalPoint.Set(1200, 800);
    world->goalRadius = 75;
    world->initiatorName = "ball";
    world->Advance(0.01f, 12);

    TWorldDesc w;
    // Three old entries against five expected ones: appending to the list would give eight.
    w.Bodies.resize(3);  // stale content is replaced
    PhysicsCaptureHooks hooks;
    // The hook adds the game's part to each captured body. The material is the length of the type
    // name, 4 for the one named level and 1 for the one named a, so every entry shows that the
    // hook saw its own body.
    hooks.body = [](const b2Body& body, TBodyDesc* desc) {
        desc->material_id = static_cast<int>(body.typeName.size());
        desc->entity.body_sprite = "spt_" + body.typeName;
    };
    hooks.joint = [](const PhysJoint&, TJointDesc* desc) { desc->entity.setting_radius = 12; };
    CaptureWorld(*world, level, &w, hooks);

    EXPECT_TRUE(w.allow_sleep);
    EXPECT_EQ(w.gravity, b2Vec2(0, -981));
    EXPECT_TRUE(w.worldAABB == world->broadPhase->GetWorldBox());
    // These limits come from the world that MakeTestWorld sets up, not from the bodies in it.
    EXPECT_EQ(w.worldAABB.minVertex, b2Vec2(-6656, -1040));
    EXPECT_EQ(w.id_generic_gnd, world->GetGroundBody());
    EXPECT_EQ(w.id_original_gnd, level);
    EXPECT_EQ(w.final_gl_x, 1200.0f);
    EXPECT_EQ(w.final_gl_y, 800.0f);
    EXPECT_EQ(w.final_radius, 75.0f);
    EXPECT_EQ(w.initiator_name, "ball");

    // The world's own ground body leads, then the others follow in the order they were made, with
    // the unsaved one missing between b and c.
    const std::vector<const b2Body*> expected = {world->GetGroundBody(), a, b, c, level};
    ASSERT_EQ(w.Bodies.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.Bodies[i].id, static_cast<const void*>(expected[i]));
        EXPECT_EQ(w.Bodies[i].type_name, expected[i]->typeName);
        EXPECT_EQ(w.Bodies[i].material_id, static_cast<int>(expected[i]->typeName.size()));
        EXPECT_EQ(w.Bodies[i].entity.body_sprite, "spt_" + expected[i]->typeName);
    }
    // The joint to the unsaved body is left out, as its second end would refer to a body that is
    // not in the list. The other two keep the order in which they were added.
    ASSERT_EQ(w.Joints.size(), 2u);
    EXPECT_EQ(w.Joints[0].id, static_cast<void*>(ab));
    EXPECT_EQ(w.Joints[1].id, static_cast<void*>(bc));
    EXPECT_EQ(w.Joints[1].entity.setting_radius, 12.0f);

    // The level ground of another world, or none at all, writes no level ground.
    auto other = MakeTestWorld();
    // The level ground is written only if it is a body of the captured world; a foreign pointer
    // would name a body that the description does not contain.
    CaptureWorld(*world, other->GetGroundBody(), &w);
    EXPECT_EQ(w.id_original_gnd, nullptr);
    CaptureWorld(*world, nullptr, &w);
    EXPECT_EQ(w.id_original_gnd, nullptr);
    // The same record held 1 here after the capture with hooks, so this also shows that the old
    // game side is cleared.
    EXPECT_EQ(w.Bodies[1].material_id, 0);  // no hook: the default game side

    // A world without a broad phase writes an all-zero box.
    BroadPhase* broadPhase = world->broadPhase;
    // The broad phase is taken away for this one capture only. It has to be back before the world
    // is used or destroyed.
    world->broadPhase = nullptr;
    CaptureWorld(*world, level, &w);
    world->broadPhase = broadPhase;
    EXPECT_TRUE(w.worldAABB == b2AABB());
}

TEST(DescriptionCapture, WrittenSceneReadsBackEqual)
{
    auto world = MakeTestWorld();
    b2Body* a = AddTestCircle(*world, b2Vec2(0, 500), 20, "a");
    b2Body* b = AddTestBox(*world, b2Vec2(100, 500), b2Vec2(20, 10), "b");
    ASSERT_TRUE(a && b && Hinge(*world, a, b));
    // Codes 1 and 2 are written as the names action and delete, checked further down.
    a->actions = {1, 2};
    world->initiatorName = "a";
    // Letting the bodies move first gives positions with more digits than the file keeps, so the
    // rounding is really exercised.
    for (int i = 0; i < 10; ++i) world->Advance(0.01f, 12);

    TB2Scene captured;
    captured.Space = {13312, 10400, 0.95f, 0.05f, 1.5f, b2Vec2(-200, 300)};
    captured.Physics.Worlds.resize(1);
    // The braces build the hooks in place: a function for the bodies and null for the joints,
    // whose game side stays at its defaults.
    CaptureWorld(*world, nullptr, &captured.Physics.Worlds[0],
                 {[](const b2Body&, TBodyDesc* d) { d->entity.body_sprite = CapturedSpriteName(""); }, nullptr});
    captured.Instruments = {{2, "Lever"}, {0, "fan"}, {0, kUsedChildTemplateName}};

    // Floats travel with six significant digits and identities with 32 bits: the first pass rounds them, and a
    // rounded scene then reads back exactly.
    InFolder in;
    ASSERT_TRUE(SavePhysicsSceneDocument("captured.xml", captured));
    TB2Scene written;
    ASSERT_TRUE(LoadPhysicsSceneDocument("captured.xml", &written));
    const TWorldDesc& w = written.Physics.Worlds.at(0);
    // The ground body counts too, so a and b are entries 1 and 2.
    ASSERT_EQ(w.Bodies.size(), 3u);
    ASSERT_EQ(w.Joints.size(), 1u);
    EXPECT_NEAR(w.Bodies[1].pos.x, a->position.x, 1e-3);
    // Near 500, six significant digits leave three decimals, so y gets a wider tolerance than x,
    // which stays close to 0.
    EXPECT_NEAR(w.Bodies[1].pos.y, a->position.y, 1e-2);
    EXPECT_EQ(w.Bodies[1].actions, (std::vector<std::string>{"action", "delete"}));
    EXPECT_EQ(w.Bodies[1].entity.body_sprite, "empty");
    EXPECT_EQ(w.Bodies[2].Shapes.at(0).data_poly.Vertices.size(), 4u);
    // Body references stay consistent with the bodies' own identities.
    EXPECT_EQ(static_cast<void*>(w.Joints[0].id_body1), w.Bodies[1].id);
    EXPECT_EQ(static_cast<void*>(w.Joints[0].id_body2), w.Bodies[2].id);
    EXPECT_EQ(static_cast<void*>(w.id_generic_gnd), w.Bodies[0].id);
    EXPECT_EQ(w.initiator_name, "a");

    ASSERT_TRUE(SavePhysicsSceneDocument("game.xml", written));
    TB2Scene read;
    ASSERT_TRUE(LoadPhysicsSceneDocument("game.xml", &read));
    // This pass needs no tolerance: its input came out of a file, so its numbers are already
    // rounded and a second save must not change them.
    ExpectSameScene(read, written);

    // The position is a mark: if a failed load wrote anything into its target, for instance by
    // clearing it first, the last check would see it.
    TB2Scene kept;
    kept.Quest_Pos.Set(1, 2);
    TiXmlDocument lower;
    // The contents are the same scene that loaded above and only the root element's name differs,
    // so the refusal below is about that name.
    BuildXmlDocument(&lower, "scene", written);
    ASSERT_TRUE(SaveXmlFile(lower, "lower.xml"));
    EXPECT_FALSE(LoadPhysicsSceneDocument("lower.xml", &kept));
    EXPECT_FALSE(LoadPhysicsSceneDocument("missing.xml", &kept));
    // A missing file and a null name count as ordinary failures, reported by the return value.
    EXPECT_FALSE(LoadPhysicsSceneDocument(nullptr, &kept));
    EXPECT_EQ(kept.Quest_Pos, b2Vec2(1, 2));
}
