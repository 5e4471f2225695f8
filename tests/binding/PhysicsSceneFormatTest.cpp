// The physics scene document: what a written scene always holds, its view and instrument entries, and the
// identities of addresses written into it. Capturing a live world belongs to the puzzle mode.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "PhysicsFormatTestUtil.h"
#include "PhysicsSceneFormat.h"
#include "XmlTestUtil.h"

namespace {

// Writes the scene and returns the text as a string. The buffer is allocated by the writer and
// freed here with delete[]. The length it reports, not a terminating zero, sets the size of the
// string. EXPECT is used because a fatal assertion cannot stand in a function that returns a
// value; after a failed write that leaves the pointer null, the result is an empty string.
std::string SceneText(const TB2Scene& scene)
{
    char* text = nullptr;
    int length = 0;
    EXPECT_TRUE(PhysicsSceneToBuffer(scene, &text, &length));
    std::string out(text ? text : "", text ? static_cast<size_t>(length) : 0);
    delete[] text;
    return out;
}

}  // namespace

// Required members appear even with nothing set, and optional ones must leave no trace.
TEST(PhysicsSceneFormat, EmptySceneWritesItsRequiredMembersOnly)
{
    TB2Scene scene;
    // One default world is needed: the lists of bodies and joints and the ground identities are
    // written per world.
    scene.Physics.Worlds.resize(1);
    const std::string text = SceneText(scene);
    // rfind with position 0 can match only at the very start, so this checks how the text begins
    // without searching the rest.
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

    // A recognisable address that is not null and is never read through. If a refused call wrote
    // to the output pointer, the comparison below would see it change.
    char* untouched = reinterpret_cast<char*>(&scene);
    int length = 0;
    EXPECT_FALSE(PhysicsSceneToBuffer(scene, nullptr, &length));
    EXPECT_FALSE(PhysicsSceneToBuffer(scene, &untouched, nullptr));
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&scene));
}

// The record holds the count first and the name second, but the text needs them the other way
// round. Reading matches tag names in any case, yet insists on that order and on both members.
TEST(PhysicsSceneFormat, InstrumentEntriesWriteNameBeforeCount)
{
    TB2Scene scene;
    // The second entry has a count of zero and is still written, which is why the list's size is
    // 2.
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
    // One entry also shows that nothing from the two refused reads was left in the list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (TInstrumentDef2{2, "fan"}));
}



// The first case is a complete scene, and the refused ones each lack something required. The space
// and world pieces are shared so that the cases stay comparable.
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
            // Filled in the order of the text: width, height, sky part, ground part, scale,
            // origin.
            EXPECT_EQ(scene.Space, (TSpaceDesc{1, 2, 0.9f, 0.1f, 2, b2Vec2(3, 4)}));
            ASSERT_EQ(scene.Physics.Worlds.size(), 1u);
            // Identities are text in the document and become addresses in the record. "00000001"
            // turns into the address 1, which is compared and never followed.
            EXPECT_EQ(scene.Physics.Worlds[0].id_generic_gnd, reinterpret_cast<b2Body*>(1));
            EXPECT_TRUE(scene.Physics.Worlds[0].allow_sleep);
        }
    }
    const TSpaceDesc view;
    EXPECT_EQ(view.sky_part, 1.0f);
    EXPECT_EQ(view.scale, 1.0f);
}

// A written identity has eight hex digits, so a 64-bit address cannot be kept whole. Cut to the
// low half, 0x100001000 and 0x200001000 both give 00001000. The second must move on, and the third
// must then give way in turn. Each body needs its own identity, and each reference must still lead
// to the same body.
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
        // All three bodies link to the first, so its address is written in several places and must
        // become the same identity in each.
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
    // All three pairs are compared, since the third body could collide with either of the others.
    EXPECT_NE(w.Bodies[0].id, w.Bodies[1].id);
    EXPECT_NE(w.Bodies[1].id, w.Bodies[2].id);
    EXPECT_NE(w.Bodies[0].id, w.Bodies[2].id);
    for (const TBodyDesc& body : w.Bodies) {
        EXPECT_EQ(body.save_id, body.id);
        EXPECT_EQ(body.save_linker_body_id, w.Bodies[0].id);
    }
    EXPECT_EQ(static_cast<void*>(w.id_generic_gnd), w.Bodies[0].id);
    // The joint's ends must follow the moved identities. A joint that kept the bare low half would
    // have its first end at body 0 instead of body 1.
    EXPECT_EQ(static_cast<void*>(w.Joints.at(0).id_body1), w.Bodies[1].id);
    EXPECT_EQ(static_cast<void*>(w.Joints.at(0).id_body2), w.Bodies[2].id);
    // The ground (null) keeps its identity.
    EXPECT_EQ(w.Joints.at(0).id, nullptr);
}

// The limits are checked on the text before any record is built. Each case goes one past its
// limit, 1024 + 1 bodies or 2048 + 1 joints, with none of the other kind.
TEST(PhysicsSceneFormat, ASceneOfMoreBodiesOrJointsThanALevelMayHoldIsRefusedBeforeItIsRead)
{
    // The elements are empty and the scene lacks its required members, so it could not be read
    // anyway. Getting the count as the reason shows that counting comes first.
    const auto scene = [](size_t bodies, size_t joints) {
        std::string text = "<Scene><Physics><Worlds><world><Bodies>";
        for (size_t k = 0; k < bodies; ++k) text += "<body/>";
        text += "</Bodies><Joints>";
        for (size_t k = 0; k < joints; ++k) text += "<joint/>";
        return text + "</Joints></world></Worlds></Physics></Scene>";
    };
    const struct {
        size_t bodies, joints;
        // The numbers are spelled out in the text, so changing either limit means changing its
        // message here too.
        const char* reason;
    } cases[] = {
        {kMaxSceneBodies + 1, 0, "it holds 1025 bodies, more than the 1024 a level may hold"},
        {0, kMaxSceneJoints + 1, "it holds 2049 joints, more than the 2048 a level may hold"},
    };
    for (const auto& c : cases) {
        TB2Scene read;
        std::string problem;
        EXPECT_FALSE(ParsePhysicsSceneText(scene(c.bodies, c.joints).c_str(), &read, &problem));
        EXPECT_EQ(problem, c.reason);
        EXPECT_TRUE(read == TB2Scene()) << "no record made";
    }
    std::string problem;
    TB2Scene read;
    // The text breaks off inside a tag, which must give its own reason and not one about counts.
    EXPECT_FALSE(ParsePhysicsSceneText("<Scene><Physics", &read, &problem));
    EXPECT_EQ(problem, "it is not XML or cut short");
}
