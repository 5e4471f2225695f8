// A level's physics scene built into the live world from its document records: the arrangement the player set
// up comes back exactly after a capture and a clear (bodies, their children and links, joints, counts), a
// hand-written level pins its bodies to the level's ground, a compound written with its parts inside (as its
// body file has it) comes back whole, and stays whole through a saved document; an unreadable document builds
// nothing.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBaseEntity.h"
#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "DescriptionConversion.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "LevelScene.h"
#include "PhysicsWorldHolder.h"
#include "SampleDataSuite.h"
#include "ViewTransform.h"
#include "PhysicsSceneFormat.h"
#include "XmlDocument.h"
#include "b2Body.h"
#include "b2Joint.h"
#include "b2World.h"

namespace {

// Each test makes a TB2Scene, by capturing the live world, by hand or from a body file, builds it
// with BuildPhysicsScene into the world held by PhysicsWorldHolder, and looks up what stands there
// by name, since a rebuilt body is a new object. Where an arrangement is built a second time the
// world is cleared first, so that nothing found can be a leftover. The fixture keeps a stopped
// world and a loaded library ready, and at the end compares the number of live entities with that
// at the start.
class LevelSceneTest : public SampleDataSuite {
protected:
    // The entity count is taken before the world and the library exist, so that it covers all they
    // create. The world comes before the library is loaded because the library's prototypes are
    // bodies in it.
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(1024, 768);
        liveBefore_ = CBaseEntity::LiveCount();
        CreatePhysicsWorld();
        PhysicsWorldHolder::ResetStepAccumulators();
        PhysicsWorldHolder::stopped = true;
        g_InstrumentLibrary = new InstrumentLibrary;
        LoadInstrumentLibrary(kInstrumentListPath);
    }
    // The count is compared only once the library and the worlds are both gone; bodies still
    // standing, prototypes included, would read as a leak.
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        DestroyPhysicsWorlds();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
        PhysicsWorldHolder::stopped = true;
        PhysicsWorldHolder::ResetStepAccumulators();
        ViewTransform::Reset();
    }

    // Names the parent and counts the children instead of keeping pointers, which would mean
    // nothing after the world is cleared and built again.
    struct Pose {
        b2Vec2 position;
        float rotation;
        std::string parent;
        size_t children;
    };
    // The level's bodies (no prototypes, no grounds) by name.
    static std::map<std::string, Pose> Poses()
    {
        std::map<std::string, Pose> poses;
        for (b2Body* b = PhysicsWorldHolder::world->bodyList; b; b = b->next) {
            if (b->prototype || !b->shapeList) continue;
            // A map by name keeps one entry for bodies of the same name, so a size check counts
            // bodies only while their names differ.
            poses[b->name] = {b->position, b->rotation, b->parentBody ? b->parentBody->name : "",
                              b->childBodies.size()};
        }
        return poses;
    }
    // Adds 1 for a joint with no prototype at either end, so joints inside the library's own
    // compounds do not swell the count. A joint to the ground is counted.
    static int LevelJoints()
    {
        int n = 0;
        for (PhysJoint* j = PhysicsWorldHolder::world->jointList; j; j = j->next)
            n += !j->body1->prototype && !j->body2->prototype;
        return n;
    }

    int liveBefore_ = 0;
};

}  // namespace

TEST_F(LevelSceneTest, ACapturedArrangementComesBackBodyByBody)
{
    b2Body* seesaw = CreateBodyFromTemplate("seesaw", 200, 100, true);
    b2Body* ball = CreateBodyFromTemplate("ball", -150, 420, true);
    ASSERT_TRUE(seesaw && ball);
    seesaw->name = "left seesaw";
    ball->name = "the ball";
    // Turned after creation, so the capture has to record the body's present pose and not just its
    // type and place.
    seesaw->SetCenterPose(seesaw->position, 0.3f);
    // Set to 0 after the clear, so the 2 found at the end can only come from the captured scene.
    g_InstrumentLibrary->FindTemplate("ball")->remainingCount = 2;
    const std::map<std::string, Pose> placed = Poses();
    ASSERT_EQ(placed.size(), 3u) << "the pivot, its plank and the ball";
    const int joints = LevelJoints();
    ASSERT_EQ(joints, 1);

    TB2Scene layout;
    CapturePhysicsScene(&layout);
    ClearPhysicsWorld();
    g_InstrumentLibrary->FindTemplate("ball")->remainingCount = 0;
    EXPECT_TRUE(Poses().empty());
    ASSERT_TRUE(BuildPhysicsScene(layout));

    const std::map<std::string, Pose> rebuilt = Poses();
    ASSERT_EQ(rebuilt.size(), placed.size());
    for (const auto& [name, pose] : placed) {
        SCOPED_TRACE(name);
        const Pose& back = rebuilt.at(name);
        EXPECT_EQ(back.position, pose.position);
        EXPECT_EQ(back.rotation, pose.rotation);
        EXPECT_EQ(back.parent, pose.parent);
        EXPECT_EQ(back.children, pose.children);
    }
    EXPECT_EQ(LevelJoints(), joints);
    EXPECT_EQ(g_InstrumentLibrary->FindTemplate("ball")->remainingCount, 2);
    b2Body* again = FindBodyByName("the ball");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->typeName, "ball");
    EXPECT_FALSE(GetBodyEntity(again)->abilities.empty()) << "the instrument's abilities are made again";

    // What comes back runs: the ball falls.
    PhysicsWorldHolder::stopped = false;
    for (int i = 0; i < 30; ++i) StepPhysicsWorld(1.0f / 60.0f);
    EXPECT_LT(again->position.y, 420.0f);
}

TEST_F(LevelSceneTest, AHandWrittenLevelPinsToTheGroundAndSetsItsGoalAndCounts)
{
    TB2Scene level;
    level.Physics.Worlds.resize(1);
    TWorldDesc& world = level.Physics.Worlds[0];
    world.final_gl_x = 100;
    world.final_gl_y = 50;
    world.final_radius = 60;
    world.initiator_name = "ball";
    TBodyDesc box;
    // An identity is a number in pointer form: it is matched with the body ids in the joints and
    // does not point to a body.
    box.id = reinterpret_cast<void*>(uintptr_t{7});
    box.name = "box";
    box.pos.Set(0, 300);
    box.R.SetIdentity();
    // The values of a solid 20 x 20 square with density 1: the mass is 20 * 20 = 400 and the
    // inertia 400 * (400 + 400) / 12 = 26666.7. Each is written together with its inverse.
    box.mass = 400;
    box.invMass = 1.0f / 400;
    box.I = 26666.7f;
    box.invI = 1.0f / 26666.7f;
    box.flags = kBodyFlagAllowSleep;
    box.lin_damping = 1;
    box.ang_damping = 1;
    TShapeDesc square;
    square.type = e_polyShape;
    // The shape carries the body's place in the level and not an offset from it.
    square.pos = box.pos;
    square.R.SetIdentity();
    square.CBits = 0x0004;
    square.MBits = 0x03FD;
    square.data_poly.Vertices = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    box.Shapes = {square};
    world.Bodies = {box};
    TJointDesc pin;
    pin.type = e_revoluteJoint;
    // Not the id of a body in the list: it stands for the world's own ground, checked below as the
    // joint's other end.
    pin.id_body1 = kGroundBodyIdentity;
    pin.id_body2 = static_cast<b2Body*>(box.id);
    // In the box's own axes: the middle of its top edge, which is (0, 310) in the level.
    pin.data_revolute.loc_anchor2.Set(0, 10);
    world.Joints = {pin};
    // Sets the counts of the whole library: seesaw gets 3, and ball, given 5 beforehand, drops to
    // 0 because it is not listed.
    level.Instruments = {{3, "seesaw"}};
    g_InstrumentLibrary->FindTemplate("ball")->remainingCount = 5;

    ASSERT_TRUE(BuildPhysicsScene(level));
    EXPECT_EQ(PhysicsWorldHolder::world->goalRadius, 60.0f);
    EXPECT_EQ(PhysicsWorldHolder::world->initiatorName, "ball");
    EXPECT_EQ(g_InstrumentLibrary->FindTemplate("seesaw")->remainingCount, 3);
    EXPECT_EQ(g_InstrumentLibrary->FindTemplate("ball")->remainingCount, 0) << "not in the level's list";
    b2Body* built = FindBodyByName("box");
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->jointList, nullptr);
    EXPECT_EQ(built->jointList->other, PhysicsWorldHolder::groundBody);
    EXPECT_EQ(built->saved, 1);

    EXPECT_FALSE(LoadPhysicsLevelScene("Data/Maps/Physics/no_such_level.xml"));
    EXPECT_FALSE(BuildPhysicsScene(TB2Scene())) << "a scene without a world";
}

namespace {

TBodyDesc Box(uintptr_t id, const char* name, float x, float y)
{
    TBodyDesc box;
    box.id = reinterpret_cast<void*>(id);
    box.name = name;
    box.pos.Set(x, y);
    box.pos0 = box.pos;
    box.R.SetIdentity();
    box.mass = 400;
    box.invMass = 1.0f / 400;
    box.I = 26666.7f;
    box.invI = 1.0f / 26666.7f;
    TShapeDesc square;
    square.type = e_polyShape;
    square.pos = box.pos;
    square.R.SetIdentity();
    square.data_poly.Vertices = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    box.Shapes = {square};
    return box;
}

}  // namespace

// Each case spoils one thing in a copy of the same good scene, so the refusal can have no other
// cause. The check has to come before the first body is made, or a refused level would leave a
// half-built one in the world, and it logs a single line with the reason.
TEST_F(LevelSceneTest, ASceneALevelCannotBeBuiltFromIsRefusedAtLoadAndSaysWhy)
{
    TB2Scene good;
    good.Physics.Worlds.resize(1);
    TWorldDesc& world = good.Physics.Worlds[0];
    world.worldAABB.minVertex.Set(-1000, -100);
    world.worldAABB.maxVertex.Set(1000, 900);
    world.Bodies = {Box(1, "a", 0, 300), Box(2, "b", 100, 300)};
    const struct {
        const char* what;
        void (*damage)(TWorldDesc&);
        const char* reason;
    } cases[] = {
        {"a position of 1e30", [](TWorldDesc& w) { w.Bodies[0].pos.Set(1e30f, 0); }, "holds pos = 1e+30"},
        {"a position outside the box", [](TWorldDesc& w) { w.Bodies[1].pos.Set(5000, 300); },
         "body \"b\" has its pos at (5000, 300), outside the world box"},
        {"a start outside the box", [](TWorldDesc& w) { w.Bodies[1].pos0.Set(0, -500); }, "its pos0 at (0, -500)"},
        {"an infinite velocity", [](TWorldDesc& w) { w.Bodies[0].lin_velocity.Set(0, INFINITY); }, "lin_velocity"},
        {"a not-a-number turn", [](TWorldDesc& w) { w.Bodies[0].rot = NAN; }, "holds rot = nan"},
        // What the binding reads 1e39 and beyond as.
        {"a saturated mass", [](TWorldDesc& w) { w.Bodies[0].mass = std::numeric_limits<float>::max(); }, "mass"},
        {"a vertex of 1e30", [](TWorldDesc& w) { w.Bodies[0].Shapes[0].data_poly.Vertices[0].x = 1e30f; },
         "a vertex"},
        {"a goal outside the box",
         [](TWorldDesc& w) {
             w.final_radius = 10;
             w.final_gl_x = 1e6f;
         },
         "the goal has its centre at"},
        {"a joint anchor of nan",
         [](TWorldDesc& w) {
             TJointDesc j;
             j.type = e_revoluteJoint;
             j.id_body1 = static_cast<b2Body*>(w.Bodies[0].id);
             j.id_body2 = static_cast<b2Body*>(w.Bodies[1].id);
             j.data_revolute.loc_anchor1.Set(NAN, 0);
             w.Joints = {j};
         },
         "a joint holds an anchor or axis = nan"},
        {"a parent cycle",
         [](TWorldDesc& w) {
             w.Bodies[0].save_parrent_id = w.Bodies[1].id;
             w.Bodies[1].save_parrent_id = w.Bodies[0].id;
         },
         "lead back to it"},
        {"its own parent", [](TWorldDesc& w) { w.Bodies[1].save_parrent_id = w.Bodies[1].id; },
         "the parent links of body \"b\" lead back to it"},
        {"a longer parent cycle",
         [](TWorldDesc& w) {
             // Body a leads into the loop of b and c without being part of it. A walk from a never
             // returns to a, so a check that waited for its starting body would not end.
             w.Bodies.push_back(Box(3, "c", 200, 300));
             w.Bodies[0].save_parrent_id = w.Bodies[1].id;
             w.Bodies[1].save_parrent_id = w.Bodies[2].id;
             w.Bodies[2].save_parrent_id = w.Bodies[1].id;
         },
         "lead back to it"},
        {"too many bodies",
         [](TWorldDesc& w) {
             // Starts at two bodies and stops at 1025, one above the limit. The ids begin at 10 to
             // stay clear of 1 and 2. Nested parts count as well, as the next case shows: 1024
             // parts and the two bodies make 1026.
             for (uintptr_t k = 10; w.Bodies.size() <= kMaxSceneBodies; ++k)
                 w.Bodies.push_back(Box(k, "more", 0, 300));
         },
         "more than the 1024 bodies a level may hold"},
        {"too many nested parts",
         [](TWorldDesc& w) { w.Bodies[0].bodies.assign(kMaxSceneBodies, Box(0, "part", 0, 300)); },
         "more than the 1024 bodies"},
        {"too many joints", [](TWorldDesc& w) { w.Joints.resize(kMaxSceneJoints + 1); },
         "more than the 2048 joints a level may hold"},
    };
    // The engine's log, which the refusals go to.
    g_Hge = hgeCreate(HGE_VERSION);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TB2Scene damaged = good;
        c.damage(damaged.Physics.Worlds[0]);
        std::vector<std::string> log;
        // The sink writes into this turn's log, so it is taken off again before log goes out of
        // scope.
        g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
        const bool built = BuildPhysicsScene(damaged, "Data/Maps/Physics/test.xml");
        g_Hge->System_SetLogSink(nullptr);
        EXPECT_FALSE(built);
        EXPECT_TRUE(Poses().empty()) << "no body of it is made";
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("Physics scene Data/Maps/Physics/test.xml is refused: ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(c.reason), std::string::npos) << log[0];
    }
    // A chain of parents that ends, and a scene whose box is the live world's, are built.
    good.Physics.Worlds[0].Bodies[0].save_parrent_id = good.Physics.Worlds[0].Bodies[1].id;
    ASSERT_TRUE(BuildPhysicsScene(good));
    EXPECT_EQ(Poses().at("a").parent, "b");
    ClearPhysicsWorld();
    // An empty box leaves the limits to the live world, so the height of 20000 is measured against
    // that world's box and refused.
    good.Physics.Worlds[0].worldAABB = b2AABB();
    good.Physics.Worlds[0].Bodies[1].pos.Set(0, 20000);
    EXPECT_FALSE(BuildPhysicsScene(good)) << "outside the live world's box";
    g_Hge->Release();
    g_Hge = nullptr;
}

TEST_F(LevelSceneTest, ACompoundWrittenWithItsPartsComesBackWholeAndStaysWholeThroughASave)
{
    // The engine as a level file holds it: its body file, the gear inside it carrying the level's goal.
    TBodyDesc engine;
    ASSERT_TRUE(LoadBodyFile("Data/Scripts/Objects/Bodies/engine.xml", &engine));
    ASSERT_EQ(engine.bodies.size(), 1u);
    ASSERT_EQ(engine.joints.size(), 1u);
    engine.name = "engine";
    TBodyDesc& gearDesc = engine.bodies[0];
    gearDesc.name = "gear";
    TBodyEvent goal;
    goal.type = BodyEventType::Action;
    gearDesc.entity.body_events = {goal};
    // A body of the level under the identity the gear has inside the engine: the engine's hinge is its own.
    TBodyDesc ball = engine.bodies[0];
    // The copy brought the gear's parts, joints and goal along; they are dropped so that ball is
    // one plain body and the goal is on the gear alone.
    ball.bodies.clear();
    ball.joints.clear();
    ball.entity.body_events.clear();
    ball.id = gearDesc.id;
    ball.name = "ball";
    ball.type_name = "ball";
    ball.pos.Set(300, 200);
    ball.Shapes[0].pos = ball.pos;
    TB2Scene level;
    level.Physics.Worlds.resize(1);
    // Copies both records, so every change to engine, also through gearDesc, has to be made before
    // this line.
    level.Physics.Worlds[0].Bodies = {engine, ball};

    const auto expectWhole = [](const char* when) {
        SCOPED_TRACE(when);
        b2Body* root = FindBodyByName("engine");
        b2Body* gear = FindBodyByName("gear");
        ASSERT_TRUE(root && gear);
        ASSERT_EQ(root->childBodies.size(), 1u);
        EXPECT_EQ(root->childBodies[0], gear);
        EXPECT_EQ(gear->parentBody, root);
        EXPECT_EQ(gear->saved, 1);
        EXPECT_EQ(gear->typeName, ChildTemplateName("engine", 0, 0));
        EXPECT_NE(FindBodyAbilityOfType(gear, AbilityKind::Pinion), nullptr) << "the part's own abilities";
        EXPECT_NE(FindBodyAbilityOfType(root, AbilityKind::Engine), nullptr);
        ASSERT_NE(gear->jointList, nullptr);
        EXPECT_EQ(gear->jointList->other, root) << "hinged to its engine, not to the body of the same identity";
        // The shared identity would show here: a hinge resolved across the whole level could have
        // been tied to ball.
        EXPECT_EQ(FindBodyByName("ball")->jointList, nullptr);
        const CBodyEntity* entity = GetBodyEntity(gear);
        ASSERT_EQ(entity->bodyEvents.size(), 1u) << "the goal on the part";
        EXPECT_EQ(entity->bodyEvents[0].type, BodyEventType::Action);
    };
    ASSERT_TRUE(BuildPhysicsScene(level));
    expectWhole("built from the level");
    const std::map<std::string, Pose> placed = Poses();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed.at("gear").position, b2Vec2(0, 50)) << "where the file puts it";

    // Saved as the level save writes its scene, read back and built again.
    TB2Scene captured;
    CapturePhysicsScene(&captured);
    char* text = nullptr;
    int length = 0;
    ASSERT_TRUE(PhysicsSceneToBuffer(captured, &text, &length));
    TiXmlDocument document;
    const bool parsed = ParseXmlText(text, &document);
    // The buffer belongs to the caller. It is freed before the result is asserted, because a
    // failed ASSERT leaves the function and would leak it.
    delete[] text;
    ASSERT_TRUE(parsed);
    const TiXmlElement* root = FindDocumentRoot(document, kPhysicsSceneRoot);
    ASSERT_NE(root, nullptr);
    TB2Scene read;
    ASSERT_TRUE(ReadXmlInto(*root, &read));
    ClearPhysicsWorld();
    ASSERT_TRUE(Poses().empty());
    ASSERT_TRUE(BuildPhysicsScene(read));
    expectWhole("built from the save");
    const std::map<std::string, Pose> back = Poses();
    ASSERT_EQ(back.size(), placed.size());
    // Exact equality even after the text: the numbers have to be written with enough digits to
    // give the same floats back.
    for (const auto& [name, pose] : placed) {
        SCOPED_TRACE(name);
        EXPECT_EQ(back.at(name).position, pose.position);
        EXPECT_EQ(back.at(name).parent, pose.parent);
    }
    // The hinge came through once: neither lost, nor written both with the engine and again with
    // the level.
    EXPECT_EQ(LevelJoints(), 1);
}
