// The physics scene document: what a written scene always holds, the capture of an engine world (saved bodies
// oldest first, joints between saved bodies, the ground identities), and writing and reading back.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "PhysicsFormatTestUtil.h"
#include "PhysicsSceneFormat.h"
#include "XmlTestUtil.h"
#include "b2BroadPhase.h"
#include "b2RevoluteJoint.h"

namespace {

PhysJoint* Hinge(PhysWorld& world, b2Body* a, b2Body* b)
{
    RevoluteJointDef def;
    def.body1 = a;
    def.body2 = b;
    def.anchorPoint = 0.5f * (a->position + b->position);
    return world.AddJoint(&def);
}

std::string SceneText(const TB2Scene& scene)
{
    char* text = nullptr;
    int length = 0;
    EXPECT_TRUE(PhysicsSceneToBuffer(scene, &text, &length));
    std::string out(text ? text : "", text ? static_cast<size_t>(length) : 0);
    delete[] text;
    return out;
}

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

TEST(PhysicsSceneFormat, EmptySceneWritesItsRequiredMembersOnly)
{
    TB2Scene scene;
    scene.Physics.Worlds.resize(1);
    const std::string text = SceneText(scene);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<Scene>", 0), 0u) << text;
    EXPECT_NE(text.find("<Quest_Pos x=\"0\" y=\"0\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<Bodies size=\"0\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<Joints size=\"0\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<sky_part>1</sky_part>"), std::string::npos) << text;
    EXPECT_NE(text.find("<scale>1</scale>"), std::string::npos) << text;
    EXPECT_NE(text.find("<id_original_gnd>00000000</id_original_gnd>"), std::string::npos) << text;
    for (const char* absent : {"Instruments", "final_gl_x", "final_gl_y", "final_radius", "initiator_name"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    // A goal radius alone brings its element; the goal point stays out while it is (0, 0).
    scene.Physics.Worlds[0].final_radius = 40;
    const std::string goal = SceneText(scene);
    EXPECT_NE(goal.find("<final_radius>40</final_radius>"), std::string::npos) << goal;
    EXPECT_EQ(goal.find("final_gl_x"), std::string::npos) << goal;

    char* untouched = reinterpret_cast<char*>(&scene);
    int length = 0;
    EXPECT_FALSE(PhysicsSceneToBuffer(scene, nullptr, &length));
    EXPECT_FALSE(PhysicsSceneToBuffer(scene, &untouched, nullptr));
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&scene));
}

TEST(PhysicsSceneFormat, InstrumentEntriesWriteNameBeforeCount)
{
    TB2Scene scene;
    scene.Instruments = {{3, "Lever"}, {0, "fan"}};
    const std::string text = SceneText(scene);
    EXPECT_NE(text.find("<Instruments size=\"2\">\n        <instrument>\n            <Name>Lever</Name>\n"
                        "            <Count>3</Count>"),
              std::string::npos)
        << text;

    std::vector<TInstrumentDef2> list;
    EXPECT_FALSE(ReadRecordText("<Instruments><instrument><Name>fan</Name></instrument></Instruments>", &list));
    EXPECT_FALSE(ReadRecordText("<Instruments><instrument><Count>1</Count><Name>fan</Name></instrument>"
                                "</Instruments>",
                                &list));
    ASSERT_TRUE(ReadRecordText("<Instruments><instrument><name>fan</name><COUNT>2</COUNT></instrument>"
                               "</Instruments>",
                               &list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (TInstrumentDef2{2, "fan"}));
}

TEST(PhysicsSceneFormat, CapturedWorldListsSavedBodiesOldestFirstAndJointsBetweenThem)
{
    auto world = MakeTestWorld();
    b2Body* a = AddTestCircle(*world, b2Vec2(0, 500), 20, "a");
    b2Body* b = AddTestCircle(*world, b2Vec2(100, 500), 20, "b");
    b2Body* unsaved = AddTestCircle(*world, b2Vec2(200, 500), 20, "unsaved");
    b2Body* c = AddTestBox(*world, b2Vec2(300, 500), b2Vec2(20, 10), "c");
    b2Body* level = AddTestBox(*world, b2Vec2(0, -50), b2Vec2(3000, 50), "ground");
    ASSERT_TRUE(a && b && unsaved && c && level);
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
    w.Bodies.resize(3);  // stale content is replaced
    PhysicsCaptureHooks hooks;
    hooks.body = [](const b2Body& body, TBodyDesc* desc) {
        desc->material_id = static_cast<int>(body.typeName.size());
        desc->entity.body_sprite = "spt_" + body.typeName;
    };
    hooks.joint = [](const PhysJoint&, TJointDesc* desc) { desc->entity.setting_radius = 12; };
    CaptureWorld(*world, level, &w, hooks);

    EXPECT_TRUE(w.allow_sleep);
    EXPECT_EQ(w.gravity, b2Vec2(0, -981));
    EXPECT_TRUE(w.worldAABB == world->broadPhase->GetWorldBox());
    EXPECT_EQ(w.worldAABB.minVertex, b2Vec2(-6656, -1040));
    EXPECT_EQ(w.id_generic_gnd, world->GetGroundBody());
    EXPECT_EQ(w.id_original_gnd, level);
    EXPECT_EQ(w.final_gl_x, 1200.0f);
    EXPECT_EQ(w.final_gl_y, 800.0f);
    EXPECT_EQ(w.final_radius, 75.0f);
    EXPECT_EQ(w.initiator_name, "ball");

    const std::vector<const b2Body*> expected = {world->GetGroundBody(), a, b, c, level};
    ASSERT_EQ(w.Bodies.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.Bodies[i].id, static_cast<const void*>(expected[i]));
        EXPECT_EQ(w.Bodies[i].type_name, expected[i]->typeName);
        EXPECT_EQ(w.Bodies[i].material_id, static_cast<int>(expected[i]->typeName.size()));
        EXPECT_EQ(w.Bodies[i].entity.body_sprite, "spt_" + expected[i]->typeName);
    }
    ASSERT_EQ(w.Joints.size(), 2u);
    EXPECT_EQ(w.Joints[0].id, static_cast<void*>(ab));
    EXPECT_EQ(w.Joints[1].id, static_cast<void*>(bc));
    EXPECT_EQ(w.Joints[1].entity.setting_radius, 12.0f);

    // The level ground of another world, or none at all, writes no level ground.
    auto other = MakeTestWorld();
    CaptureWorld(*world, other->GetGroundBody(), &w);
    EXPECT_EQ(w.id_original_gnd, nullptr);
    CaptureWorld(*world, nullptr, &w);
    EXPECT_EQ(w.id_original_gnd, nullptr);
    EXPECT_EQ(w.Bodies[1].material_id, 0);  // no hook: the default game side

    // A world without a broad phase writes an all-zero box.
    BroadPhase* broadPhase = world->broadPhase;
    world->broadPhase = nullptr;
    CaptureWorld(*world, level, &w);
    world->broadPhase = broadPhase;
    EXPECT_TRUE(w.worldAABB == b2AABB());
}

TEST(PhysicsSceneFormat, WrittenSceneReadsBackEqual)
{
    auto world = MakeTestWorld();
    b2Body* a = AddTestCircle(*world, b2Vec2(0, 500), 20, "a");
    b2Body* b = AddTestBox(*world, b2Vec2(100, 500), b2Vec2(20, 10), "b");
    ASSERT_TRUE(a && b && Hinge(*world, a, b));
    a->actions = {1, 2};
    world->initiatorName = "a";
    for (int i = 0; i < 10; ++i) world->Advance(0.01f, 12);

    TB2Scene captured;
    captured.Space = {13312, 10400, 0.95f, 0.05f, 1.5f, b2Vec2(-200, 300)};
    captured.Physics.Worlds.resize(1);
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
    ASSERT_EQ(w.Bodies.size(), 3u);
    ASSERT_EQ(w.Joints.size(), 1u);
    EXPECT_NEAR(w.Bodies[1].pos.x, a->position.x, 1e-3);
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
    ExpectSameScene(read, written);

    TB2Scene kept;
    kept.Quest_Pos.Set(1, 2);
    TiXmlDocument lower;
    BuildXmlDocument(&lower, "scene", written);
    ASSERT_TRUE(SaveXmlFile(lower, "lower.xml"));
    EXPECT_FALSE(LoadPhysicsSceneDocument("lower.xml", &kept));
    EXPECT_FALSE(LoadPhysicsSceneDocument("missing.xml", &kept));
    EXPECT_FALSE(LoadPhysicsSceneDocument(nullptr, &kept));
    EXPECT_EQ(kept.Quest_Pos, b2Vec2(1, 2));
}

TEST(PhysicsSceneFormat, RequiredMembersOfTheSceneAndItsView)
{
    const std::string space = "<Space><w_width>1</w_width><w_height>2</w_height><sky_part>0.9</sky_part>"
                              "<gnd_part>0.1</gnd_part><scale>2</scale><origin x=\"3\" y=\"4\"/></Space>";
    const std::string world = "<world><allow_sleep>1</allow_sleep><gravity x=\"0\" y=\"-981\"/>"
                              "<worldAABB><min x=\"0\" y=\"0\"/><max x=\"1\" y=\"1\"/></worldAABB>"
                              "<id_generic_gnd>00000001</id_generic_gnd><id_original_gnd>0</id_original_gnd>"
                              "<Bodies size=\"0\"/><Joints size=\"0\"/></world>";
    const struct {
        const char* what;
        std::string xml;
        bool loads;
    } cases[] = {
        {"every required member", "<Scene>" + space + "<Physics><Worlds>" + world +
                                      "</Worlds></Physics><Quest_Pos x=\"0\" y=\"0\"/></Scene>",
         true},
        {"no Quest_Pos", "<Scene>" + space + "<Physics><Worlds/></Physics></Scene>", false},
        {"a view without its origin", "<Scene><Space><w_width>1</w_width></Space></Scene>", false},
        {"a world without Joints",
         "<Scene>" + space + "<Physics><Worlds><world><allow_sleep>1</allow_sleep><gravity x=\"0\" y=\"0\"/>"
                             "<worldAABB><min x=\"0\" y=\"0\"/><max x=\"1\" y=\"1\"/></worldAABB>"
                             "<id_generic_gnd>1</id_generic_gnd><id_original_gnd>0</id_original_gnd>"
                             "<Bodies/></world></Worlds></Physics><Quest_Pos x=\"0\" y=\"0\"/></Scene>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TB2Scene scene;
        EXPECT_EQ(ReadRecordText(c.xml, &scene), c.loads);
        if (c.loads) {
            EXPECT_EQ(scene.Space, (TSpaceDesc{1, 2, 0.9f, 0.1f, 2, b2Vec2(3, 4)}));
            ASSERT_EQ(scene.Physics.Worlds.size(), 1u);
            EXPECT_EQ(scene.Physics.Worlds[0].id_generic_gnd, reinterpret_cast<b2Body*>(1));
            EXPECT_TRUE(scene.Physics.Worlds[0].allow_sleep);
        }
    }
    const TSpaceDesc view;
    EXPECT_EQ(view.sky_part, 1.0f);
    EXPECT_EQ(view.scale, 1.0f);
}

TEST(PhysicsSceneFormat, AddressesSharingTheirLowHalfGetTheirOwnIdentities)
{
    if (sizeof(void*) < 8) GTEST_SKIP() << "addresses are 32 bits wide";
    // Identities are never dereferenced: made-up addresses stand for live bodies 4 GiB apart.
    auto address = [](uint64_t a) { return reinterpret_cast<b2Body*>(static_cast<uintptr_t>(a)); };
    b2Body* first = address(0x100001000ull);
    b2Body* second = address(0x200001000ull);
    b2Body* third = address(0x300001001ull);  // its low half is the one the second moves to
    TB2Scene scene;
    scene.Physics.Worlds.resize(1);
    TWorldDesc& world = scene.Physics.Worlds[0];
    world.id_generic_gnd = first;
    for (b2Body* body : {first, second, third}) {
        world.Bodies.emplace_back();
        world.Bodies.back().id = world.Bodies.back().save_id = body;
        world.Bodies.back().save_linker_body_id = first;
    }
    world.Joints.emplace_back();
    world.Joints[0].id_body1 = second;
    world.Joints[0].id_body2 = third;

    TB2Scene read;
    const std::string text = SceneText(scene);
    ASSERT_TRUE(ReadRecordText(text, &read)) << text;
    const TWorldDesc& w = read.Physics.Worlds.at(0);
    ASSERT_EQ(w.Bodies.size(), 3u);
    EXPECT_EQ(w.Bodies[0].id, reinterpret_cast<void*>(uintptr_t{0x00001000}));  // the low half where it is free
    EXPECT_NE(w.Bodies[0].id, w.Bodies[1].id);
    EXPECT_NE(w.Bodies[1].id, w.Bodies[2].id);
    EXPECT_NE(w.Bodies[0].id, w.Bodies[2].id);
    for (const TBodyDesc& body : w.Bodies) {
        EXPECT_EQ(body.save_id, body.id);
        EXPECT_EQ(body.save_linker_body_id, w.Bodies[0].id);
    }
    EXPECT_EQ(static_cast<void*>(w.id_generic_gnd), w.Bodies[0].id);
    EXPECT_EQ(static_cast<void*>(w.Joints.at(0).id_body1), w.Bodies[1].id);
    EXPECT_EQ(static_cast<void*>(w.Joints.at(0).id_body2), w.Bodies[2].id);
    // The ground (null) keeps its identity.
    EXPECT_EQ(w.Joints.at(0).id, nullptr);
}
