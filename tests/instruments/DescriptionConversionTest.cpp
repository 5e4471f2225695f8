// Descriptions to live bodies, shapes and joints and back: shape and body definitions, the state applied to made
// bodies and joints, captures that come back equal through the document text, and world and scene captures.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CJointEntity.h"
#include "DescriptionTestUtil.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "b2World.h"

namespace {

// Gives each copied setting its own value, with unequal category and mask bits and a negative
// group, so a dropped or swapped field shows when the built definition is compared with the
// description.
TShapeDesc CircleDesc(b2Vec2 local, float radius)
{
    TShapeDesc s;
    s.type = e_circleShape;
    s.data_circle.local_pos = local;
    s.data_circle.radius = radius;
    s.friction = 0.4f;
    s.restitution = 0.25f;
    s.CBits = 0x0004;
    s.MBits = 0x03FD;
    s.group_index = -2;
    return s;
}

// The position is a world point while the vertices are corners around it, listed
// counter-clockwise. BuildShapeDef therefore has to turn the position into the body's frame but
// can take the vertices as they are.
TShapeDesc SquareDesc(b2Vec2 pos, float half)
{
    TShapeDesc s;
    s.type = e_polyShape;
    s.pos = pos;
    s.data_poly.Vertices = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    s.CBits = 0x0001;
    s.MBits = 0x0FFF;
    return s;
}

// Adds two pieces of global state to the world of HolderTest, the instrument library and the
// capture error reporter, and puts both back after each test so that none sees another's templates
// or messages.
class DescriptionConversionTest : public HolderTest {
protected:
    void TearDown() override
    {
        // The recording reporter holds this fixture's address, so it has to go before the fixture
        // object does.
        SetCaptureErrorReporter({});
        delete g_InstrumentLibrary;
        // LibraryTemplate makes a library only when the pointer is null, so a pointer left set
        // would hand the next test a deleted one.
        g_InstrumentLibrary = nullptr;
        HolderTest::TearDown();
    }

    // A library holding one template whose entity gives the looks of bodies of that type.
    InstrumentTemplate* LibraryTemplate(const std::string& name)
    {
        // The library is made on first use; tests that ask for no template add none here.
        if (!g_InstrumentLibrary) g_InstrumentLibrary = new InstrumentLibrary;
        auto& slot = g_InstrumentLibrary->templates[name];
        // A second call with the same name replaces the template, which ends the life of the
        // pointer returned earlier. The library owns the template, so callers must not delete it.
        slot = std::make_unique<InstrumentTemplate>();
        slot->name = name;
        return slot.get();
    }

    // Only tests that call this collect messages, and they do so until TearDown resets the
    // reporter.
    void RecordCaptureErrors()
    {
        SetCaptureErrorReporter([this](const std::string& caption, const std::string& text) {
            errors_.emplace_back(caption, text);
        });
    }

    // Caption and text of each reported capture error, in the order of the reports.
    std::vector<std::pair<std::string, std::string>> errors_;
};

}  // namespace

// Runs BuildShapeDef over a table of circles and polygons, then over the two edge cases that do
// not fit the table: a kind that makes nothing and a polygon with too many vertices.
TEST_F(DescriptionConversionTest, ShapeDefinitionsTakeTheirKindPlaceAndFilter)
{
    const float kHalfTurn = std::numbers::pi_v<float> / 2.0f;
    struct Case {
        const char* what;
        TShapeDesc desc;
        b2Vec2 bodyPos;
        float bodyRot;
        bool massless;
        b2ShapeType made;  // e_unknownShape: none
        b2Vec2 local;
        float density;
    };
    // Circles already store a local centre, so the body's place and turn must not change it. For
    // the turned polygon, (5, 0) less the body's (3, 0) is (2, 0), and turning that back by pi/2
    // gives (0, -2). Unturned, (10, 20) less (4, 4) is (6, 16). Density is 100, or 0 when
    // massless.
    const Case cases[] = {
        {"circle keeps its local centre", CircleDesc({3, -4}, 12), {100, 100}, 1.0f, false, e_circleShape, {3, -4},
         100.0f},
        {"massless circle", CircleDesc({0, 0}, 5), {0, 0}, 0.0f, true, e_circleShape, {0, 0}, 0.0f},
        {"polygon placed back into the turned body", SquareDesc({5, 0}, 1), {3, 0}, kHalfTurn, false, e_polyShape,
         {0, -2}, 100.0f},
        {"polygon of an unturned body", SquareDesc({10, 20}, 2), {4, 4}, 0.0f, true, e_polyShape, {6, 16}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh definitions for each case, so a field that the build fails to write cannot pass on
        // a value left by the case before.
        b2CircleDef circle;
        b2PolyDef poly;
        b2ShapeDef* def = BuildShapeDef(c.desc, &circle, &poly, c.bodyPos, c.bodyRot, c.massless);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->type, c.made);
        // The result points at one of the two definitions passed in, picked by kind. The caller
        // owns that storage and must keep it alive while the result is in use.
        EXPECT_EQ(def, c.made == e_circleShape ? static_cast<b2ShapeDef*>(&circle) : &poly);
        // The position alone gets a tolerance, because it may pass through a sine and a cosine;
        // the other values are plain copies and are compared exactly.
        EXPECT_NEAR(def->localPosition.x, c.local.x, 1e-4f);
        EXPECT_NEAR(def->localPosition.y, c.local.y, 1e-4f);
        EXPECT_EQ(def->density, c.density);
        EXPECT_EQ(def->categoryBits, c.desc.CBits);
        EXPECT_EQ(def->maskBits, c.desc.MBits);
        EXPECT_EQ(def->groupIndex, c.desc.group_index);
        EXPECT_EQ(def->friction, c.desc.friction);
        EXPECT_EQ(def->restitution, c.desc.restitution);
        // Zero is expected for the polygon in the turned body too: the body's turn is taken out of
        // the shape's position, not out of its rotation.
        EXPECT_EQ(def->localRotation, 0.0f);
        if (c.made == e_circleShape) {
            EXPECT_EQ(circle.radius, c.desc.data_circle.radius);
        }
        if (c.made == e_polyShape) {
            ASSERT_EQ(poly.vertexCount, 4);
            // Vertex 2 is the corner (half, half), which must arrive unshifted even when the body
            // is moved and turned.
            EXPECT_EQ(poly.vertices[2].x, c.desc.data_poly.Vertices[2].x);
        }
    }

    TShapeDesc box;
    box.type = e_boxShape;
    b2CircleDef circle;
    b2PolyDef poly;
    EXPECT_EQ(BuildShapeDef(box, &circle, &poly, {}, 0.0f, false), nullptr) << "boxes are not converted";

    TShapeDesc huge = SquareDesc({0, 0}, 1);
    // Ten vertices more than the definition's fixed array can hold; the count must be cut to the
    // limit instead of running past the end. That all the points coincide does not matter, since
    // no live shape is made from them.
    huge.data_poly.Vertices.assign(b2_maxPolyVertices + 10, b2Vec2(1, 1));
    ASSERT_NE(BuildShapeDef(huge, &circle, &poly, {}, 0.0f, false), nullptr);
    EXPECT_EQ(poly.vertexCount, b2_maxPolyVertices);
}

// Checks BuildBodyDef in three steps: the flags taken from the description, a full body built
// twice into one definition, and more shapes than a body may have.
TEST_F(DescriptionConversionTest, BodyDefinitionFollowsFlagsInertiaAndShapeSlots)
{
    struct Case {
        unsigned int flags;
        float I, invI;
        uint8 allowSleep, asleep, preventRotation;
    };
    const Case cases[] = {
        {0x18, 0, 0, 1, 1, 1},
        {0x10, 5, 0, 1, 0, 0},
        {0x00, 0, 0.5f, 0, 0, 0},
        {0x08, 2, 0.5f, 0, 1, 0},
    };
    // The body definition stores pointers into these arrays, so they have to outlive each
    // definition that is built from them.
    static b2CircleDef circles[kMaxBodyShapes];
    static b2PolyDef polys[kMaxBodyShapes];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TBodyDesc desc;
        desc.flags = c.flags;
        desc.I = c.I;
        desc.invI = c.invI;
        BodyDef def;
        BuildBodyDef(desc, &def, circles, polys);
        EXPECT_EQ(def.allowSleep, c.allowSleep);
        EXPECT_EQ(def.isSleeping, c.asleep);
        EXPECT_EQ(def.preventRotation, c.preventRotation);
    }

    TBodyDesc desc;
    desc.type_name = "ball";
    desc.pos.Set(10, 20);
    desc.rot = 0.5f;
    desc.lin_velocity.Set(1, 2);
    desc.ang_velocity = 3;
    desc.mass = 2;
    TShapeDesc box;
    box.type = e_boxShape;
    // The box sits in the middle on purpose: it shows whether a shape that makes nothing shifts
    // the slots of those after it.
    desc.Shapes = {CircleDesc({1, 1}, 4), box, SquareDesc({10, 20}, 3)};
    BodyDef def;
    int owner = 0;
    def.userData = &owner;
    // Set beforehand to tell apart what the build overwrites from what it leaves alone: the
    // damping must fall back to the description's value, while the caller's userData must survive.
    def.linearDamping = 0.7f;
    BuildBodyDef(desc, &def, circles, polys);
    // Built again into the same definition, as every child instance is: the slots start over.
    BuildBodyDef(desc, &def, circles, polys);
    EXPECT_EQ(def.userData, &owner);
    EXPECT_EQ(def.name, "ball");
    EXPECT_EQ(def.position.x, 10.0f);
    EXPECT_EQ(def.rotation, 0.5f);
    EXPECT_EQ(def.linearVelocity.y, 2.0f);
    EXPECT_EQ(def.angularVelocity, 3.0f);
    EXPECT_EQ(def.linearDamping, 0.0f);
    EXPECT_EQ(def.shapes[0], &circles[0]) << "shape i takes slot i of its kind";
    // The square is shape 2 of the description, so it uses polys[2], yet it comes second in the
    // definition because the list of pointers has no gaps.
    EXPECT_EQ(def.shapes[1], &polys[2]) << "the box makes nothing and takes no slot";
    // Also proves the restart: had the second build appended to the first, a third pointer would
    // stand here.
    EXPECT_EQ(def.shapes[2], nullptr);
    EXPECT_EQ(def.shapes[0]->density, kDescriptionShapeDensity);

    // Three shapes over the limit: the surplus must be dropped, with the last permitted slot still
    // filled and nothing written beyond the arrays.
    desc.Shapes.assign(kMaxBodyShapes + 3, CircleDesc({0, 0}, 1));
    BuildBodyDef(desc, &def, circles, polys);
    EXPECT_EQ(def.shapes[kMaxBodyShapes - 1], &circles[kMaxBodyShapes - 1]);
}

// Takes a live body through capture, document text and rebuilding, captures the result again and
// compares the two captures. A member lost at any stage on the way shows up as a difference.
TEST_F(DescriptionConversionTest, BodyMadeFromItsCaptureCapturesBackTheSame)
{
    struct Case {
        const char* typeName;
        bool circle, box, dynamic;
        float rotation;
    };
    // Covers a single circle, an immovable turned box, and both shapes on one turned body, where
    // the order of the shapes starts to matter.
    const Case cases[] = {
        {"ball", true, false, true, 0.0f},
        {"plank", false, true, false, 0.75f},
        {"cart", true, true, true, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        // A body whose shapes all have zero density has no mass and is static, which is how the
        // plank case gets its immovable body.
        const float density = c.dynamic ? 100.0f : 0.0f;
        b2CircleDef circle;
        circle.radius = 10;
        circle.localPosition.Set(2, 3);
        circle.density = density;
        circle.friction = 0.5f;
        b2BoxDef box;
        box.extents.Set(20, 10);
        box.localPosition.Set(40, 0);
        box.density = density;
        box.categoryBits = 0x0008;
        BodyDef def;
        if (c.circle) def.AddShape(&circle);
        // The box must be captured as a kind that can be built again, since box descriptions make
        // no shape and the shape counts would then differ.
        if (c.box) def.AddShape(&box);
        def.position.Set(200, 300);
        def.rotation = c.rotation;
        def.linearDamping = 0.1f;
        b2Body* original = CreateBodyWithEntity(&def);
        ASSERT_NE(original, nullptr);
        original->typeName = c.typeName;
        original->name = std::string(c.typeName) + " 1";
        // A body that cannot move keeps no velocity.
        if (c.dynamic) {
            original->linearVelocity.Set(5, -6);
            original->angularVelocity = 0.25f;
        }
        // Force, torque and sleep time are set directly and no step is run before the capture, so
        // the simulation has no chance to change them.
        original->force.Set(1, 2);
        original->torque = 3;
        original->sleepTime = 0.5f;
        original->actions = {0, 3, 5};
        original->mirror = 1;
        original->enable = 0;
        original->bodyStatic = c.dynamic ? 0 : 1;
        CBodyEntity* entity = GetBodyEntity(original);
        entity->bodySpriteName = "spr_body";
        entity->iconSpriteName = "spr_icon";
        entity->explosionName = "crash_wood";
        entity->renderPriority = 4;
        entity->materialId = 7;
        entity->settingRadius = 33;
        entity->renderBlockDescs = {TRenderBlockDesc{"spr_on", "", "spr_off", "", "", "", "", ""}};
        entity->currentRenderBlock = 0;
        TAbility fan;
        fan.name = "EOA_FanAbility";
        fan.max_radius_effect = 50;
        fan.param1 = "1";
        entity->abilityDescs = {fan};
        entity->bodyEvents = {TBodyEvent{BodyEventType::Receiver, 1, 2, 30, "ball 1"}};

        TBodyDesc first;
        CaptureBodyDesc(&first, *original);
        EXPECT_EQ(first.entity.shadow_sprite, kEmptySpriteName) << "an empty sprite name is written as empty";
        EXPECT_EQ(first.material_id, 7);
        // The looks of a made body come from its instrument's template.
        LibraryTemplate(c.typeName)->description.entity = first.entity;

        // Everything from here on uses the parsed copy, so the rebuilt body can know only what the
        // document text kept.
        const TBodyDesc text = ThroughText(first, kBodyFileRoot);
        b2Body* rebuilt = MakeBodyFromDesc(text);
        ASSERT_NE(rebuilt, nullptr);
        // The saved identity is the original's address, while the live field has 32 bits; the
        // expectation cuts the address down in the same way so that it also holds with 64-bit
        // pointers.
        EXPECT_EQ(rebuilt->saveId, static_cast<int32>(reinterpret_cast<uintptr_t>(text.save_id)));
        EXPECT_EQ(FindBodyByName(original->name.c_str()), rebuilt) << "the newest body of the name";
        TBodyDesc second;
        CaptureBodyDesc(&second, *rebuilt);
        // The last argument asks for reversed shapes: in the cart case the first shape of one
        // capture is matched with the second of the other.
        ExpectBodyNear(first, second, true);
        // Identities are checked apart because they must differ between the captures: each names
        // the body it was taken from.
        EXPECT_EQ(second.id, rebuilt);
        EXPECT_EQ(second.save_id, rebuilt);
    }
}

// Separates the sources of a made body's state: mass, flags, names and saved numbers come from the
// description, most looks from the template of its type, and the setting radius and render block
// from the description again.
TEST_F(DescriptionConversionTest, AppliedBodyTakesStateActionsAndLooksOfItsTemplate)
{
    InstrumentTemplate* t = LibraryTemplate("fan");
    t->description.entity.body_sprite = "spr_fan";
    t->description.entity.shadow_sprite = "spr_fan_sh";
    t->description.entity.explode = "crash_metal";
    t->description.entity.render_prior = 6;

    TBodyDesc desc;
    desc.type_name = "fan";
    desc.name = "Fan A";
    desc.pos.Set(50, 60);
    desc.rot = 1.0f;
    // The matrix has to be given along with the angle, as the description stores both.
    desc.R = b2Mat22(1.0f);
    desc.mass = 3;
    desc.invMass = 1.0f / 3;
    desc.flags = 0x10;
    // The middle action has no live number and is expected to vanish, leaving two numbers in the
    // set and two names in the later capture.
    desc.actions = {"link", "jump", "mirror"};
    // These are plain numbers stored in pointer fields. They point at nothing and may only be
    // converted, not followed.
    desc.save_id = reinterpret_cast<void*>(uintptr_t{0x1234});
    desc.save_parrent_id = reinterpret_cast<void*>(uintptr_t{0x55});
    desc.save_linker_body_id = reinterpret_cast<void*>(uintptr_t{0x66});
    desc.enable = false;
    // This is a separate field from the engine's static flag: the body has mass, so its flag word
    // below stays 0x10 without the static bit.
    desc.body_static = true;
    desc.material_id = 9;
    // A sprite that must lose to the template's, whereas the two entity values after it have to be
    // taken from the description.
    desc.entity.body_sprite = "not_the_templates";
    desc.entity.setting_radius = 40;
    desc.entity.used_render_blocks = 2;
    desc.Shapes = {CircleDesc({0, 0}, 8)};

    b2Body* body = MakeBodyFromDesc(desc);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->typeName, "fan");
    EXPECT_EQ(body->name, "Fan A");
    EXPECT_EQ(body->actions, (std::set<int32>{3, 5}));
    EXPECT_EQ(body->saveId, 0x1234);
    EXPECT_EQ(body->saveParentId, 0x55);
    EXPECT_EQ(body->saveLinkerBodyId, 0x66);
    EXPECT_EQ(body->enable, 0);
    EXPECT_EQ(body->bodyStatic, 1);
    EXPECT_EQ(body->flags, 0x10u);
    // The description's mass replaces the one computed from the shape; a circle of radius 8 at
    // density 100 would weigh about 20106.
    EXPECT_EQ(body->mass, 3.0f);
    CBodyEntity* entity = GetBodyEntity(body);
    EXPECT_EQ(entity->materialId, 9);
    EXPECT_EQ(entity->bodySpriteName, "spr_fan");
    EXPECT_EQ(entity->shadowSpriteName, "spr_fan_sh");
    EXPECT_EQ(entity->explosionName, "crash_metal");
    EXPECT_EQ(entity->renderPriority, 6);
    EXPECT_EQ(entity->settingRadius, 40.0f);
    EXPECT_EQ(entity->currentRenderBlock, 2);

    TBodyDesc captured;
    CaptureBodyDesc(&captured, *body);
    EXPECT_EQ(captured.actions, (std::vector<std::string>{"link", "mirror"}));
    EXPECT_EQ(captured.save_parrent_id, nullptr) << "captured from the live parent, not the applied number";

    // A body of no template keeps the looks it had.
    TBodyDesc stranger = desc;
    // The copied description still names a body sprite. Without a template that name must not
    // reach the entity either.
    stranger.type_name = "unknown";
    b2Body* other = MakeBodyFromDesc(stranger);
    EXPECT_EQ(GetBodyEntity(other)->bodySpriteName, "");
}

// A body file may hold any flag word: only sleeping and allowed-to-sleep are the description's to give; the
// engine's own bits (static from the mass, frozen, island, removed) stay as the engine set them.
TEST_F(DescriptionConversionTest, AppliedFlagsKeepTheEnginesOwnBits)
{
    struct Case {
        const char* name;
        float mass;
        unsigned int described;
        unsigned int expected;
    };
    // Only bits 0x18 of the described word get through: 0x3F leaves 0x18, 0x22 leaves nothing and
    // 0x11 leaves 0x10. In the last row the engine adds 0x01 itself because the body has no mass.
    const Case cases[] = {
        {"every bit on a moving body", 3.0f, 0x3F, 0x18},
        {"frozen and removed asked for", 3.0f, 0x22, 0x00},
        {"static asked for by a moving body", 3.0f, 0x11, 0x10},
        {"a body of no mass stays static", 0.0f, 0x10, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBodyDesc desc;
        desc.pos.Set(0, 300);
        desc.R = b2Mat22(0.0f);
        desc.mass = c.mass;
        // A massless body has inverse mass zero by convention, which also avoids the division by
        // zero.
        desc.invMass = c.mass > 0 ? 1.0f / c.mass : 0.0f;
        desc.flags = c.described;
        desc.Shapes = {CircleDesc({0, 0}, 8)};
        b2Body* body = MakeBodyFromDesc(desc);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->flags, c.expected);
        EXPECT_FALSE(body->IsFrozen());
        EXPECT_NE(ValidateWorldBody(body), nullptr) << "not taken for removed";
    }
}

// Sends one joint of each supported kind through text, creation and capture. The live bodies are
// supplied by the caller, since a description's own body identities are not used to find them.
TEST_F(DescriptionConversionTest, JointsMadeFromDescriptionsCaptureBackTheSame)
{
    b2Body* a = Box({0, 100}, {20, 20});
    b2Body* b = Box({100, 100}, {20, 20});
    ASSERT_TRUE(a && b);

    TJointDesc hinge;
    hinge.type = e_revoluteJoint;
    hinge.collide_connected = true;
    hinge.island_flag = true;
    // The values are matched to members by position, so reordering the members of the description
    // struct would silently change what is tested here and in the two joints below.
    hinge.data_revolute = {{50, 0}, {-50, 0}, true, -0.5f, 0.5f, true, 10, 1, e_atLowerLimit, {1, 2}, 3, 4, 5};
    hinge.entity.setting_radius = 12;
    hinge.entity.used_render_blocks = 1;

    TJointDesc slider;
    slider.type = e_prismaticJoint;
    slider.data_prismatic = {{10, 0}, {-10, 5}, {0, 1}, {-1, 0}, true, -20, 30, true, 50, 2, e_atUpperLimit,
                             1, 2, 3, 4, 5, 6, 7, 8};
    slider.entity.joint_data.prismatic_limits_shift = 7.5f;

    TJointDesc spring;
    spring.type = e_distanceJoint;
    spring.data_distance = {{0, 10}, {0, -10}, 250, 40, 8, 12, 0.3f, 1, 2, 3, 4};

    // Walks over pointers rather than copies, so that the slider can be recognised by its address
    // at the end of the loop.
    for (const TJointDesc* desc : {&hinge, &slider, &spring}) {
        SCOPED_TRACE(desc->type);
        const TJointDesc text = ThroughText(*desc, "joint");
        PhysJoint* joint = MakeJointFromDesc(text, a, b);
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(GetJointEntity(joint), nullptr);
        TJointDesc captured;
        CaptureJointDesc(&captured, *joint);
        EXPECT_EQ(captured.id, joint);
        EXPECT_EQ(captured.id_body1, a);
        EXPECT_EQ(captured.id_body2, b);
        TBaseEntityDesc looks = text.entity;
        // A joint's entity has no sprites of its own here, so a capture writes the empty name for
        // all three whatever the text held; the other looks must match.
        looks.body_sprite = looks.shadow_sprite = looks.icon_sprite = kEmptySpriteName;
        ExpectEntityNear(looks, captured.entity);
        // Compared with the parsed copy and not with the first description: the joint was made
        // from that copy, so any rounding in the text is already in it and exact equality can be
        // asked.
        TJointDesc expected = text;
        expected.id = joint;
        expected.id_body1 = a;
        expected.id_body2 = b;
        // The entities were compared above with a tolerance and must not be compared again
        // exactly.
        expected.entity = captured.entity;
        EXPECT_TRUE(captured == expected) << "kind blocks and flags";
        if (desc == &slider) {
            EXPECT_EQ(GetJointEntity(joint)->jointData, 7.5f);
        }
    }
}

// A length of zero means that the distance between the anchors is to be measured when the joint is
// made.
TEST_F(DescriptionConversionTest, DistanceJointOfLengthZeroKeepsItsMeasuredLength)
{
    b2Body* a = Box({0, 100}, {20, 20});
    b2Body* b = Box({300, 500}, {20, 20});
    TJointDesc rod;
    rod.type = e_distanceJoint;
    rod.data_distance.loc_anchor1.Set(0, 10);
    PhysJoint* joint = MakeJointFromDesc(rod, a, b);
    ASSERT_NE(joint, nullptr);
    // Anchor 1 is (0, 10) on the body at (0, 100), so (0, 110) in the world; anchor 2 is the other
    // body's centre at (300, 500). Their distance is about 492.04.
    EXPECT_NEAR(static_cast<DistanceJoint*>(joint)->length, b2Distance(b2Vec2(0, 110), b2Vec2(300, 500)), 1e-3f);
    EXPECT_EQ(static_cast<DistanceJoint*>(joint)->stiffness, 0.0f) << "a rod";
}

// A null definition is how BuildJointDef refuses: it does so for joint kinds that descriptions do
// not cover and when a body is missing, so callers have to test the result before using it.
TEST_F(DescriptionConversionTest, OnlyThreeJointKindsBetweenTwoBodiesMakeADefinition)
{
    b2Body* a = Box({0, 100}, {20, 20});
    b2Body* b = Box({100, 100}, {20, 20});
    RevoluteJointDef revolute;
    DistanceJointDef distance;
    PrismaticJointDef prismatic;
    TJointDesc desc;
    for (b2JointType type : {e_unknownJoint, e_pulleyJoint, e_mouseJoint, e_gearJoint}) {
        desc.type = type;
        EXPECT_EQ(BuildJointDef(desc, &revolute, &distance, &prismatic, a, b), nullptr) << type;
    }
    desc.type = e_distanceJoint;
    desc.collide_connected = true;
    JointDef* def = BuildJointDef(desc, &revolute, &distance, &prismatic, a, b);
    // As with shapes, the result is one of the caller's own definitions, here the one that fits
    // the kind.
    EXPECT_EQ(def, &distance);
    EXPECT_EQ(def->body1, a);
    EXPECT_EQ(def->body2, b);
    EXPECT_EQ(def->collideConnected, 1);
    EXPECT_EQ(BuildJointDef(desc, &revolute, &distance, &prismatic, a, nullptr), nullptr);
}

// Captures twice, first with the level's ground missing and then with it restored, to check both
// what is kept and when an error is reported.
TEST_F(DescriptionConversionTest, WorldCaptureKeepsSavedBodiesOldestFirstWithTheirEntities)
{
    RecordCaptureErrors();
    PhysicsWorldHolder::groundBody = nullptr;  // the holder has lost the level's ground
    b2Body* a = Box({0, 100}, {20, 20}, 1.0f, "A");
    b2Body* b = Box({100, 100}, {20, 20}, 1.0f, "B");
    b2Body* unsaved = Box({200, 100}, {20, 20}, 1.0f, "C");
    // Leaves this body out of the capture; the joint made to it below must go too, since one of
    // its ends would name a body that is not listed.
    unsaved->saved = 0;
    GetBodyEntity(a)->materialId = 5;
    TJointDesc rod;
    rod.type = e_distanceJoint;
    PhysJoint* kept = MakeJointFromDesc(rod, a, b);
    ASSERT_NE(MakeJointFromDesc(rod, a, unsaved), nullptr);

    TWorldDesc desc;
    CaptureWorldDesc(&desc, *World());
    // The world's own ground body is the oldest of all.
    ASSERT_EQ(desc.Bodies.size(), 3u);
    EXPECT_EQ(desc.Bodies[0].id, World()->GetGroundBody());
    EXPECT_EQ(desc.Bodies[1].name, "A");
    EXPECT_EQ(desc.Bodies[2].name, "B");
    EXPECT_EQ(desc.Bodies[1].material_id, 5);
    EXPECT_EQ(desc.Bodies[1].entity.body_sprite, kEmptySpriteName);
    ASSERT_EQ(desc.Joints.size(), 1u);
    EXPECT_EQ(desc.Joints[0].id, kept);
    EXPECT_EQ(desc.Joints[0].entity.body_sprite, kEmptySpriteName) << "the joint's entity is captured";
    // Two grounds are recorded: the generic one belongs to the world and is present even now, the
    // original one comes from the holder and is null while that has lost it.
    EXPECT_EQ(desc.id_generic_gnd, World()->GetGroundBody());
    EXPECT_EQ(desc.id_original_gnd, nullptr);
    ASSERT_EQ(errors_.size(), 1u) << "the lost ground is reported once per capture";
    EXPECT_EQ(errors_[0].first, kCaptureErrorCaption);
    EXPECT_EQ(errors_[0].second, kLostGroundText);

    PhysicsWorldHolder::groundBody = Box({0, -50}, {500, 10}, 0.0f, "ground");
    errors_.clear();
    // Captures into the description already filled above, so the new ground has to replace the
    // null left there.
    CaptureWorldDesc(&desc, *World());
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(desc.id_original_gnd, PhysicsWorldHolder::groundBody);
}

// The library's prototypes are no part of a level: a capture leaves them out. A body pinned to the level's
// ground keeps its pin, named by the world's original ground.
TEST_F(DescriptionConversionTest, WorldCaptureLeavesPrototypesOutAndKeepsPinsToTheLevelGround)
{
    b2Body* placed = Box({0, 300}, {20, 20}, 1.0f, "placed");
    b2Body* prototype = Box({3000, 3000}, {20, 20}, 1.0f, "prototype");
    // Marks the body as a prototype after it was made, so the capture has to go by this field and
    // not by how the body was created.
    prototype->prototype = 1;
    TJointDesc pin;
    pin.type = e_revoluteJoint;
    // The first pin must survive although its other end is the ground; the second ends at a
    // prototype and has to be dropped with it.
    ASSERT_NE(MakeJointFromDesc(pin, PhysicsWorldHolder::groundBody, placed), nullptr);
    ASSERT_NE(MakeJointFromDesc(pin, placed, prototype), nullptr);

    TWorldDesc desc;
    CaptureWorldDesc(&desc, *World());
    std::vector<std::string> names;
    for (const TBodyDesc& body : desc.Bodies) names.push_back(body.name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "placed"})) << "the world's own ground, then the placed body";
    ASSERT_EQ(desc.Joints.size(), 1u);
    EXPECT_EQ(desc.id_original_gnd, PhysicsWorldHolder::groundBody);
    EXPECT_EQ(desc.Joints[0].id_body1, desc.id_original_gnd);
    EXPECT_EQ(desc.Joints[0].id_body2, placed);
}

// Checks the three parts of a scene together, then captures once more with no world in the holder.
TEST_F(DescriptionConversionTest, SceneCaptureHoldsTheViewOneWorldAndTheInstrumentCounts)
{
    RecordCaptureErrors();
    ViewTransform::zoom = 0.5f;
    ViewTransform::cameraX = 12;
    ViewTransform::cameraY = -7;
    // Added in reverse alphabetical order, so the expected list with the anvil first shows that
    // instruments come out sorted by name.
    LibraryTemplate("zeppelin")->remainingCount = 2;
    LibraryTemplate("anvil")->remainingCount = 1;
    Box({0, 100}, {20, 20}, 1.0f, "A");

    TB2Scene scene;
    CapturePhysicsScene(&scene);
    EXPECT_EQ(scene.Space.w_width, ViewTransform::physicsWorldWidth);
    EXPECT_EQ(scene.Space.w_height, ViewTransform::physicsWorldHeight);
    EXPECT_EQ(scene.Space.sky_part, ViewTransform::groundFraction);
    EXPECT_EQ(scene.Space.gnd_part, ViewTransform::secondFraction);
    EXPECT_EQ(scene.Space.scale, 0.5f);
    EXPECT_EQ(scene.Space.origin.x, 12.0f);
    EXPECT_EQ(scene.Space.origin.y, -7.0f);
    ASSERT_EQ(scene.Physics.Worlds.size(), 1u);
    // The world's own ground takes the first place, which puts the one body made here at index 1.
    ASSERT_EQ(scene.Physics.Worlds[0].Bodies.size(), 2u);
    EXPECT_EQ(scene.Physics.Worlds[0].Bodies[1].name, "A");
    ASSERT_EQ(scene.Instruments.size(), 2u);
    EXPECT_EQ(scene.Instruments[0].Name, "anvil");
    EXPECT_EQ(scene.Instruments[0].Count, 1);
    EXPECT_EQ(scene.Instruments[1].Name, "zeppelin");
    EXPECT_EQ(scene.Instruments[1].Count, 2);

    // Whatever the holder keeps, a scene has one world.
    DestroyPhysicsWorlds();
    // Three leftover worlds have to shrink to one even though there is no live world to capture.
    scene.Physics.Worlds.resize(3);
    CapturePhysicsScene(&scene);
    EXPECT_EQ(scene.Physics.Worlds.size(), 1u);
    // Gives the holder a world again before the fixture's teardown runs.
    CreatePhysicsWorld();
}
