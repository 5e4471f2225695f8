// The instrument library: templates of the listed body files and of their nested bodies, display texts,
// prototypes, instances with their child trees, joints and counts, the files it skips, and its release.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CJointEntity.h"
#include "DescriptionTestUtil.h"
#include "FrameRecording.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "MemoryVfs.h"
#include "PresentTestUtil.h"
#include "ToolManager.h"
#include "b2World.h"

namespace {

// Checks loading, instancing and release of the instrument library against body files held in
// memory. The helpers build descriptions and write them out as XML, and the fixture serves them
// beside a missing, a broken and a wrongly rooted file. SetUp only creates the empty library; each
// test calls LoadInstrumentLibrary itself, so it can first change the world or the ground that
// loading depends on. The library and the world are both globals, and the library has to be
// deleted while the world still exists.
constexpr const char* kList = "Data/Scripts/Objects/Instruments.xml";
constexpr const char* kBall = "Data/Scripts/Objects/Bodies/ball.xml";
constexpr const char* kMachine = "Data/Scripts/Objects/Bodies/machine.xml";

// Descriptions identify bodies by pointer value. These small numbers serve only as ids to match
// joints with bodies and must not be dereferenced.
b2Body* Identity(uintptr_t value)
{
    return reinterpret_cast<b2Body*>(value);
}

// Mass and inertia are 1 with inverses of 1, so they agree with each other whatever the radius.
// The mask 0x03FD contains the category bit 0x0004, so two such bodies would accept each other in
// collision filtering.
TBodyDesc Body(uintptr_t id, const char* typeName, const char* name, b2Vec2 pos, float radius)
{
    TBodyDesc b;
    b.id = Identity(id);
    b.type_name = typeName;
    b.name = name;
    b.pos = pos;
    b.R.SetIdentity();
    b.mass = 1;
    b.invMass = 1;
    b.I = 1;
    b.invI = 1;
    b.flags = 0x10;
    TShapeDesc circle;
    circle.type = e_circleShape;
    circle.data_circle.radius = radius;
    circle.CBits = 0x0004;
    circle.MBits = 0x03FD;
    b.Shapes = {circle};
    return b;
}

// The two numbers are matched against the ids given to Body, not against names or positions in a
// list.
TJointDesc Joint(b2JointType type, uintptr_t body1, uintptr_t body2)
{
    TJointDesc j;
    j.type = type;
    j.id_body1 = Identity(body1);
    j.id_body2 = Identity(body2);
    return j;
}

// Writing the description with the library's own conversion keeps the test files in step with the
// format the loader reads.
std::string Text(const TBodyDesc& body)
{
    TiXmlDocument document;
    BuildXmlDocument(&document, kBodyFileRoot, body);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// A machine of two arms, each carrying a weight; its joints name bodies of every depth, the ground, no body and
// a body it lacks.
TBodyDesc Machine()
{
    TBodyDesc machine = Body(1, "machine", "Machine", {0, 200}, 30);
    machine.entity.body_sprite = "spr_machine";
    // Loading is expected to replace this with the machine's place in the list, so 42 must not
    // turn up in any result.
    machine.entity.render_prior = 42;
    TBodyDesc armA = Body(2, "arm", "arm A", {100, 200}, 10);
    armA.bodies = {Body(4, "weight", "weight A", {150, 200}, 5)};
    TBodyDesc armB = Body(3, "arm", "arm B", {-100, 200}, 10);
    armB.bodies = {Body(5, "weight", "weight B", {-150, 200}, 5)};
    // This joint sits in the arm's own list, while the one for arm A's weight sits in the root's,
    // so joints are resolved from both levels.
    armB.joints = {Joint(e_revoluteJoint, 3, 5)};
    machine.bodies = {armA, armB};
    // Of these six, the first three resolve within the tree and the fourth needs a ground body.
    // The id 0xFFFFFFFF stands for no body and 99 matches nothing. With arm B's own joint, that
    // makes 4 joints without a ground and 5 with one.
    machine.joints = {Joint(e_revoluteJoint, 1, 2), Joint(e_revoluteJoint, 1, 3), Joint(e_distanceJoint, 2, 4),
                      Joint(e_revoluteJoint, 0, 1), Joint(e_revoluteJoint, 1, 0xFFFFFFFFu),
                      Joint(e_revoluteJoint, 1, 99)};
    return machine;
}

class InstrumentLibraryTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        TBodyDesc ball = Body(1, "ball", "", {0, 0}, 20);
        ball.category = 2;
        ball.entity.icon_sprite = "spr_ball_icon";
        // Counting from 0 and passing over the empty entry, the ball is at 0, missing.xml at 1,
        // broken.xml at 2, wrong_root.xml at 3 and the machine at 4. No file is added for
        // missing.xml.
        vfs_.Add(kList,
                 "<bodies>"
                 "<body>Data/Scripts/Objects/Bodies/ball.xml</body>"
                 "<body>Data/Scripts/Objects/Bodies/missing.xml</body>"
                 "<body>Data/Scripts/Objects/Bodies/broken.xml</body>"
                 "<body>Data/Scripts/Objects/Bodies/wrong_root.xml</body>"
                 "<body></body>"
                 "<body>Data/Scripts/Objects/Bodies/machine.xml</body>"
                 "</bodies>");
        vfs_.Add(kBall, Text(ball));
        vfs_.Add(kMachine, Text(Machine()));
        // The body element is left unclosed, so this fails as XML; the next file is well formed
        // but has the wrong root element.
        vfs_.Add("Data/Scripts/Objects/Bodies/broken.xml", "<body><type_name>broken</type_name>");
        vfs_.Add("Data/Scripts/Objects/Bodies/wrong_root.xml", "<bodies><type_name>wrong</type_name></bodies>");
        // Besides the two full matches this holds an entry for a template that does not exist and
        // one without a Tech_name, neither of which may disturb the loading. The machine has no
        // Desc, so its description text stays empty.
        vfs_.Add(kInstrumentDescsPath,
                 "<Objects>"
                 "<Object><Tech_name>ball</Tech_name><Name>Мяч</Name><Desc>Прыгает</Desc></Object>"
                 "<Object><Tech_name>machine</Tech_name><Name>Machine</Name></Object>"
                 "<Object><Tech_name>nothing</Tech_name><Name>None</Name></Object>"
                 "<Object><Name>No name</Name></Object>"
                 "</Objects>");
        g_InstrumentLibrary = new InstrumentLibrary;
    }
    void TearDown() override
    {
        // Deleting comes before the base teardown because the release still looks for its
        // prototypes in the world. A test that has already deleted the library leaves null here,
        // which delete accepts.
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        HolderTest::TearDown();
    }

    static InstrumentLibrary& Library() { return *g_InstrumentLibrary; }

    // The names come in the map's own order, and the loading test compares them as a sequence.
    static std::vector<std::string> TemplateNames()
    {
        std::vector<std::string> names;
        for (const auto& [name, t] : Library().templates) names.push_back(name);
        return names;
    }

    // Counts the joints of prototypes too, so tests take a reading after loading and compare
    // differences.
    static int JointCount() { return World()->jointCount; }

    // The body and every body below it.
    static void CollectTree(b2Body* body, std::vector<b2Body*>* out)
    {
        // The parent goes in before its children, so the first element is the root the caller
        // passed.
        out->push_back(body);
        for (b2Body* child : body->childBodies) CollectTree(child, out);
    }

    MemoryVfs vfs_;
};

}  // namespace

TEST_F(InstrumentLibraryTest, ReadableFilesBecomeTemplatesAndNestedBodiesTemplatesOfTheirOwn)
{
    // Without a world nothing is built, so the templates stay as loaded.
    DestroyPhysicsWorlds();
    LoadInstrumentLibrary(kList);
    // A nested name is made of the root's name, the index among its siblings and the depth: arm A
    // is index 0 at depth 0, arm B index 1 at depth 0. Each weight is index 0 at depth 1,
    // whichever arm it hangs from, so six bodies give only five names.
    EXPECT_EQ(TemplateNames(), (std::vector<std::string>{"ball", "machine", "machine_chield0_recur0",
                                                         "machine_chield0_recur1", "machine_chield1_recur0"}));
    EXPECT_TRUE(Library().prototypes.empty());
    // Buffers must be given back for the unreadable files as well as for the good ones.
    EXPECT_EQ(vfs_.OutstandingBuffers(), 0);

    const InstrumentTemplate* machine = Library().FindTemplate("machine");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->name, "machine");
    EXPECT_EQ(machine->description.entity.render_prior, 4)
        << "its place among the list's paths: unreadable files count, empty entries do not";
    EXPECT_EQ(Library().FindTemplate("ball")->description.entity.render_prior, 0);
    EXPECT_EQ(machine->bodyDef.name, "machine");
    EXPECT_NE(machine->bodyDef.shapes[0], nullptr);
    // The type names inside the parent's description are rewritten to the generated ones, which is
    // how a child finds its template later.
    EXPECT_EQ(machine->description.bodies[1].type_name, "machine_chield1_recur0");
    EXPECT_EQ(machine->description.bodies[1].bodies[0].type_name, "machine_chield0_recur1");
    // Both weights sit at index 0 and depth 1: the later registration wins.
    EXPECT_EQ(Library().FindTemplate("machine_chield0_recur1")->description.name, "weight B");
    for (const auto& [name, t] : Library().templates) EXPECT_EQ(t->remainingCount, 0) << name;

    // Three Cyrillic letters of two bytes each in UTF-8 become three single bytes.
    EXPECT_EQ(Library().FindTemplate("ball")->displayName, "\xCC\xFF\xF7") << "in the display code page";
    EXPECT_EQ(Library().FindTemplate("ball")->descriptionText, "\xCF\xF0\xFB\xE3\xE0\xE5\xF2");
    EXPECT_EQ(machine->displayName, "Machine");
    EXPECT_EQ(machine->descriptionText, "");
    EXPECT_EQ(Library().FindTemplate("broken"), nullptr);
    EXPECT_EQ(Library().FindTemplate("wrong"), nullptr);
    EXPECT_EQ(Library().FindTemplate(""), nullptr);
    EXPECT_EQ(Library().FindTemplate("Ball"), nullptr) << "names compare exactly";
    // Puts back the world taken away at the start, so the fixture tears down from its usual state.
    CreatePhysicsWorld();
}

TEST_F(InstrumentLibraryTest, EveryTemplateGetsAStaticPrototypeOutOfTheWay)
{
    LoadInstrumentLibrary(kList);
    ASSERT_EQ(Library().prototypes.size(), Library().templates.size());
    for (const auto& [name, body] : Library().prototypes) {
        SCOPED_TRACE(name);
        ASSERT_NE(ValidateWorldBody(body), nullptr);
        EXPECT_EQ(body->prototype, 1);
        EXPECT_EQ(body->bodyStatic, 1);
        EXPECT_EQ(body->saved, 1);
        EXPECT_NEAR(body->position.x, kPrototypePosition, 1e-3f);
        EXPECT_NEAR(body->position.y, kPrototypePosition, 1e-3f);
        // A prototype's joints may lead only to other prototypes or to the ground; a joint to a
        // placed body would tie the library to the level.
        for (JointNode* node = body->jointList; node; node = node->next) {
            if (node->other != PhysicsWorldHolder::groundBody) {
                EXPECT_EQ(node->other->prototype, 1);
            }
        }
    }
    // Made once, a nested template is spent.
    EXPECT_EQ(Library().FindTemplate("machine_chield0_recur0")->name, kUsedChildTemplateName);
    EXPECT_EQ(Library().prototypes.at("machine")->childBodies.size(), 2u);
}

TEST_F(InstrumentLibraryTest, InstanceCarriesItsWholeTreeWithTheJointsThatResolve)
{
    PhysicsWorldHolder::groundBody = nullptr;  // a level without its ground
    LoadInstrumentLibrary(kList);
    // Read after loading, so the prototypes and their joints are left out of the differences
    // below.
    const int bodiesBefore = World()->bodyCount;
    const int jointsBefore = JointCount();
    b2Body* machine = CreateBodyFromTemplate("machine", 500, 600, false);
    ASSERT_NE(machine, nullptr);
    EXPECT_NEAR(machine->position.x, 500.0f, 1e-3f);
    EXPECT_NEAR(machine->position.y, 600.0f, 1e-3f);
    EXPECT_EQ(machine->typeName, "machine");
    // The prototype bears the same name, so this also shows that the lookup passes it over.
    EXPECT_EQ(FindBodyByName("Machine"), machine);
    EXPECT_EQ(GetBodyEntity(machine)->bodySpriteName, "spr_machine");

    std::vector<b2Body*> tree;
    CollectTree(machine, &tree);
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(World()->bodyCount - bodiesBefore, 5);
    ASSERT_EQ(machine->childBodies.size(), 2u);
    b2Body* armA = machine->childBodies[0];
    b2Body* armB = machine->childBodies[1];
    EXPECT_EQ(armA->name, "arm A");
    EXPECT_EQ(armB->typeName, "machine_chield1_recur0");
    ASSERT_EQ(armA->childBodies.size(), 1u);
    EXPECT_EQ(armA->childBodies[0]->name, "weight A");
    EXPECT_EQ(armA->childBodies[0]->typeName, "machine_chield0_recur1");
    EXPECT_EQ(armA->childBodies[0]->parentBody, armA);
    EXPECT_EQ(armB->parentBody, machine);
    // Authored around (0, 200), the whole tree moves with the root to (500, 600).
    const std::pair<b2Body*, b2Vec2> places[] = {
        {armA, {600, 600}}, {armB, {400, 600}}, {armA->childBodies[0], {650, 600}}, {armB->childBodies[0], {350, 600}}};
    // The shift is (500, 600) minus (0, 200), which is (500, 400): arm A goes from (100, 200) to
    // (600, 600) and its weight from (150, 200) to (650, 600).
    for (const auto& [body, at] : places) {
        SCOPED_TRACE(body->name);
        EXPECT_NEAR(body->position.x, at.x, 1e-3f);
        EXPECT_NEAR(body->position.y, at.y, 1e-3f);
    }
    for (b2Body* body : tree) {
        SCOPED_TRACE(body->name);
        // The last argument of CreateBodyFromTemplate was false, and it reaches every body of the
        // tree, not just the root.
        EXPECT_EQ(body->saved, 0);
        EXPECT_EQ(body->prototype, 0);
        EXPECT_EQ(GetBodyEntity(body)->renderPriority, 4) << "the instrument's place in the list";
    }

    // Root to both arms, arm A to its weight through the root's list, arm B to its weight through its own; the
    // ground (none in this level), no body and an unknown body make nothing.
    EXPECT_EQ(JointCount() - jointsBefore, 4);
    std::set<std::pair<std::string, std::string>> joined;
    for (PhysJoint* j = World()->jointList; j; j = j->next) {
        // Prototypes have joints between bodies of the same names, so only joints that start in
        // this tree are looked at.
        if (std::find(tree.begin(), tree.end(), j->body1) == tree.end()) continue;
        EXPECT_NE(GetJointEntity(j), nullptr);
        joined.insert({j->body1->name, j->body2->name});
    }
    EXPECT_EQ(joined, (std::set<std::pair<std::string, std::string>>{
                          {"Machine", "arm A"}, {"Machine", "arm B"}, {"arm A", "weight A"}, {"arm B", "weight B"}}));

    // Destroying one body of the tree takes the whole tree.
    DestroyBodyNow(armA->childBodies[0]);
    // Destruction is carried out by the world's steps. Steps of zero seconds give it several
    // passes without moving anything.
    for (int i = 0; i < 4; ++i) StepPhysicsWorld(0.0f);
    for (b2Body* body : tree) EXPECT_EQ(ValidateWorldBody(body), nullptr);
    EXPECT_EQ(JointCount(), jointsBefore);
}

TEST_F(InstrumentLibraryTest, GroundJointIsMadeOnlyWhenTheLevelHasItsGround)
{
    // Set before loading, so the prototype gets its ground joint as well; the count is therefore
    // read after the load.
    PhysicsWorldHolder::groundBody = Box({0, -100}, {1000, 10}, 0.0f, "ground");
    LoadInstrumentLibrary(kList);
    const int jointsBefore = JointCount();
    b2Body* machine = CreateBodyFromTemplate("machine", 0, 300, true);
    ASSERT_NE(machine, nullptr);
    // The four joints inside the tree and the one from the root to the ground.
    EXPECT_EQ(JointCount() - jointsBefore, 5);
    bool toGround = false;
    for (JointNode* node = machine->jointList; node; node = node->next)
        toGround = toGround || node->other == PhysicsWorldHolder::groundBody;
    EXPECT_TRUE(toGround);
    std::vector<b2Body*> tree;
    CollectTree(machine, &tree);
    for (b2Body* body : tree) EXPECT_EQ(body->saved, 1);
}

TEST_F(InstrumentLibraryTest, CountsDecideWhatIsPlaceable)
{
    LoadInstrumentLibrary(kList);
    EXPECT_FALSE(Library().HasPlaceableOfCategory(2)) << "every count is 0 after loading";
    // Placeable means a template of the category with a count above 0. The ball is category 2, so
    // a single one is enough, while category 3 stays empty.
    Library().FindTemplate("ball")->remainingCount = 1;
    EXPECT_TRUE(Library().HasPlaceableOfCategory(2));
    EXPECT_FALSE(Library().HasPlaceableOfCategory(3));

    TB2Scene scene;
    CapturePhysicsScene(&scene);
    // The scene gets one entry for each template, nested ones included, in the order of the map,
    // which puts the ball first.
    ASSERT_EQ(scene.Instruments.size(), Library().templates.size());
    EXPECT_EQ(scene.Instruments[0].Name, "ball");
    EXPECT_EQ(scene.Instruments[0].Count, 1);
}

TEST_F(InstrumentLibraryTest, MissingListOrUnknownNameMakesNothing)
{
    LoadInstrumentLibrary("Data/Scripts/Objects/NoSuchList.xml");
    EXPECT_TRUE(Library().templates.empty());
    EXPECT_TRUE(Library().prototypes.empty());
    EXPECT_FALSE(Library().HasPlaceableOfCategory(0));

    // The same library is loaded again, which shows that a missing list leaves it usable.
    LoadInstrumentLibrary(kList);
    const int bodiesBefore = World()->bodyCount;
    EXPECT_EQ(CreateBodyFromTemplate("no_such_instrument", 0, 0, true), nullptr);
    EXPECT_EQ(CreateBodyFromTemplate(nullptr, 0, 0, true), nullptr);
    // The failed calls must not leave a partly built body behind.
    EXPECT_EQ(World()->bodyCount, bodiesBefore);

    InstrumentLibrary* library = g_InstrumentLibrary;
    // Taken out of the global only for the one call, then put back so that later code and the
    // teardown find it.
    g_InstrumentLibrary = nullptr;
    EXPECT_EQ(CreateBodyFromTemplate("ball", 0, 0, true), nullptr) << "no library";
    g_InstrumentLibrary = library;
}

TEST_F(InstrumentLibraryTest, ReleaseDestroysOnlyPrototypesStillInTheWorld)
{
    LoadInstrumentLibrary(kList);
    b2Body* placed = CreateBodyFromTemplate("ball", 0, 300, true);
    delete g_InstrumentLibrary;
    g_InstrumentLibrary = nullptr;
    // The release only schedules the prototypes; this step removes them without advancing time.
    StepPhysicsWorld(0.0f);
    for (b2Body* b = World()->bodyList; b; b = b->next) EXPECT_EQ(b->prototype, 0);
    EXPECT_NE(ValidateWorldBody(placed), nullptr) << "placed instruments stay";

    // Prototypes something else has removed are not handed on: their addresses may belong to new bodies by then.
    g_InstrumentLibrary = new InstrumentLibrary;
    LoadInstrumentLibrary(kList);
    // The library is not told of these removals, so its map still holds the old pointers when it
    // is deleted.
    for (const auto& [name, body] : Library().prototypes) DestroyBodyNow(body);
    // A copy, taken before the release, so that anything the release schedules shows up as a
    // difference.
    const std::set<b2Body*> scheduledByTheRemoval = PhysicsWorldHolder::bodiesToDestroy;
    delete g_InstrumentLibrary;
    g_InstrumentLibrary = nullptr;
    EXPECT_EQ(PhysicsWorldHolder::bodiesToDestroy, scheduledByTheRemoval);
}

// The prototypes stand in the live world for the replay only: a clear keeps them with their joints, they touch
// nothing and no step moves them, and nothing finds them by name.
TEST_F(InstrumentLibraryTest, PrototypesStayOutOfClearsCollisionsStepsAndNameLookups)
{
    LoadInstrumentLibrary(kList);
    std::vector<b2Body*> prototypeBodies;
    // Walking the world's list rather than the library's map picks up the child bodies of the
    // prototypes too.
    for (b2Body* b = World()->bodyList; b; b = b->next)
        if (b->prototype) prototypeBodies.push_back(b);
    ASSERT_GE(prototypeBodies.size(), 5u) << "ball, machine with its arms and weights";
    const int prototypeJoints = JointCount();
    ASSERT_GT(prototypeJoints, 0);
    EXPECT_EQ(FindBodyByName("Machine"), nullptr);

    // A falling box where the prototypes stand.
    b2Body* placed = Box({kPrototypePosition, kPrototypePosition + 100}, {20, 20});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(FindBodyByName("Machine"), nullptr);
    // Two seconds of steps. The box has to drop more than 300 units, from 100 above the prototypes
    // to over 200 below, which resting on one of them would prevent.
    for (int i = 0; i < 120; ++i) StepPhysicsWorld(1.0f / 60.0f);
    for (b2Body* body : prototypeBodies) {
        SCOPED_TRACE(body->name);
        EXPECT_TRUE(body->IsFrozen());
        EXPECT_EQ(body->contactList, nullptr);
        // The machine's bodies are authored at one height, so its children share the root's y even
        // though their x differs.
        EXPECT_NEAR(body->position.y, kPrototypePosition, 1e-3f) << "not stepped";
    }
    EXPECT_LT(placed->position.y, kPrototypePosition - 200) << "a placed ball falls through the prototypes";

    ClearPhysicsWorld();
    EXPECT_EQ(ValidateWorldBody(placed), nullptr);
    for (b2Body* body : prototypeBodies) EXPECT_NE(ValidateWorldBody(body), nullptr);
    EXPECT_EQ(JointCount(), prototypeJoints);
}

// The rewind borrows a prototype to draw each recorded instrument and hands it back as it found it: its pose,
// its switch and its look stay those of the library, whatever the frames showed.
TEST_F(InstrumentLibraryTest, TheRewindPutsThePrototypesBackAsItFoundThem)
{
    // The holder fixture starts no engine, and drawing the recorded frame needs one.
    StartHeadless(64, 64);
    LoadInstrumentLibrary(kList);
    b2Body* prototype = Library().prototypes.at("machine");
    ASSERT_NE(prototype, nullptr);
    // Position, angle and colour are copied now, while look stays a pointer, so the checks at the
    // end compare the old values with the live prototype.
    const b2Vec2 at = prototype->position;
    const float angle = prototype->rotation;
    const CBodyEntity* look = GetBodyEntity(prototype);
    ASSERT_NE(look, nullptr);
    const DWORD colour = look->colour;

    b2Body* placed = CreateBodyFromTemplate("machine", 100, 300, true);
    ASSERT_NE(placed, nullptr);
    // Pose, switch, colour and visibility are all made unlike the prototype's, so any of them left
    // behind by the drawing would show.
    RotateBodyBy(placed, 0.7f);
    placed->enable = 0;
    GetBodyEntity(placed)->colour = 0x80FF0000;
    GetBodyEntity(placed)->hidden = true;
    FrameRecording recording;
    RecordBodyFrame(&recording);
    ASSERT_EQ(recording.BodyFrameCount(), 1);
    // Removes the placed machine before drawing, so that only the prototype remains to stand in
    // for it.
    ClearPhysicsWorld();
    DrawRecordedFrame(recording, 0);

    EXPECT_EQ(prototype->position, at);
    EXPECT_FLOAT_EQ(prototype->rotation, angle);
    EXPECT_NE(prototype->enable, 0);
    EXPECT_EQ(look->colour, colour);
    EXPECT_FALSE(look->hidden);
    EXPECT_TRUE(prototype->IsFrozen()) << "still out of the engine's solving";
    // Moving only the root back would leave the arms where the frame put them, so their height is
    // checked too.
    for (b2Body* child : prototype->childBodies) EXPECT_NEAR(child->position.y, at.y, 1e-3f) << child->name;
}
