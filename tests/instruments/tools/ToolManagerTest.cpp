// The tool manager and the body tool on the holder's world, driven frame by frame by the headless engine with
// scripted mouse moves, presses, releases and wheel notches.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "EdgeScroller.h"
#include "EngineGlobal.h"
#include "HolderTestUtil.h"
#include "PhysicsDrawing.h"
#include "PresentTestUtil.h"
#include "ShellServices.h"
#include "ToolManager.h"
#include "b2DistanceJoint.h"
#include "b2RevoluteJoint.h"

namespace {

// Mouse positions are given in world units but travel as screen coordinates, so positions after a
// drag are compared with this looser bound.
constexpr float kNear = 0.5f;  // world units lost on the way through screen coordinates

// A tool that answers HitTest as told and counts the operations the manager calls.
class StubTool : public CBaseInterface {
public:
    StubTool(int type, bool hit, bool off = false) : hits(hit)
    {
        toolType = type;
        disabled = off;
    }
    // The position is ignored, so a test decides by the flag alone which tools compete in a pick.
    bool HitTest(float, float) override { return hits; }
    void Drag(float x, float y) override
    {
        DragStep(x, y);
        ++drags;
    }
    void Grab() override { ++grabs; }
    void Tick() override { ++ticks; }
    bool hits;
    int drags = 0, grabs = 0, ticks = 0;
};

// Fixture with a physics world, a headless engine and a tool manager created through the shell
// services. Tests place bodies, step the world so that they can be found, then call Frame to feed
// mouse input to the manager. Much of the state is static or global, so both SetUp and TearDown
// reset it.
class ToolTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        StartHeadless(1024, 768);
        g_Hge->System_SetFrameTime(1.0f / 60);
        EdgeScroller::Reset();
        ResetToolStatics();
        InstallToolManager();
        Shell().createToolManager();
        ASSERT_NE(g_ToolManager, nullptr);
        g_ToolManager->CollectTools();
        // The tests rely on the body tool being the first one collected. A failed assertion in
        // SetUp keeps the test body from running with a null tool.
        tool = dynamic_cast<CBodyDescInterface*>(g_ToolManager->ToolAt(0));
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override
    {
        // The manager is destroyed through the same service table that created it, so this has to
        // come before the table is reset.
        Shell().destroyToolManager();
        EXPECT_EQ(g_ToolManager, nullptr);
        ResetShellServices();
        SetPhysicsDebugToolQueries({});
        ResetToolStatics();
        EdgeScroller::Reset();
        // Tests point this static at a body of their own world; left set, it would reach the next
        // test.
        PhysicsWorldHolder::groundBody = nullptr;
        HolderTest::TearDown();
    }

    // One engine frame with the mouse over the world point, in which the manager updates.
    static void Frame(b2Vec2 at, std::vector<ScriptedInput> events = {})
    {
        hgeVector world(at.x, at.y), screen;
        ViewTransform::WorldToScreen(&screen, &world);
        ScriptedInput move;
        move.kind = ScriptedInput::Move;
        move.x = screen.x;
        move.y = screen.y;
        // The move goes in front of the other events, so a press or release in the same frame
        // happens at the new position.
        events.insert(events.begin(), move);
        // Events are stamped for the frame about to run. The engine keeps its frame count between
        // calls, so a fixed number would not do.
        for (ScriptedInput& e : events) e.frame = g_Hge->System_GetFrame() + 1;
        g_Hge->Input_Script(events);
        // Returning true ends the engine's loop, which makes System_Start come back after a single
        // frame. The callback captures nothing because it has to convert to a plain function
        // pointer.
        g_Hge->System_SetState(HGE_FRAMEFUNC, [] {
            g_ToolManager->Update();
            return true;
        });
        g_Hge->System_Start();
        // Clears the callback so that frames started elsewhere do not update the manager. The cast
        // gives the null pointer the callback type that the overloaded call needs.
        g_Hge->System_SetState(HGE_FRAMEFUNC, static_cast<hgeCallback>(nullptr));
    }
    static ScriptedInput Button(ScriptedInput::Kind kind)
    {
        ScriptedInput e;
        e.kind = kind;
        e.key = HGEK_LBUTTON;
        return e;
    }
    static ScriptedInput Notches(int steps)
    {
        ScriptedInput e;
        e.kind = ScriptedInput::Wheel;
        e.wheel = steps;
        return e;
    }
    // Hover, press at from, hold while moving to to, release there.
    static void DragFromTo(b2Vec2 from, b2Vec2 to)
    {
        // The first frame has no button down because a tool is not picked while it is held. The
        // press then only grabs, the third frame does the moving, and the release frame moves
        // nothing, so the drag must already have reached its target.
        Frame(from);
        Frame(from, {Button(ScriptedInput::Press)});
        Frame(to);
        Frame(to, {Button(ScriptedInput::Release)});
    }

    CBodyDescInterface* tool = nullptr;
};

void ExpectNear(b2Vec2 actual, b2Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

}  // namespace

TEST(ToolPickTest, HighestPriorityHitWinsAndTiesKeepTheFirst)
{
    struct Case {
        const char* what;
        std::vector<StubTool> tools;
        int expected;  // index, -1 none
    };
    // Types rank 2, 1, 3, 5, 4 from highest to lowest. In the fifth case the tools score 1, 2, 3
    // and 2, so index 2 wins. An unknown type scores -1 and still wins when alone, so the search
    // must not treat -1 as no candidate.
    const std::vector<Case> cases = {
        {"nothing hit", {{4, false}, {1, false}}, -1},
        {"only the body tool hit", {{4, true}, {1, false}}, 0},
        {"shape tool beats the body tool", {{4, true}, {1, true}}, 1},
        {"joint-definition tool beats all", {{2, true}, {1, true}, {3, true}}, 0},
        {"impulse beats joint beats body", {{4, true}, {5, true}, {3, true}, {5, true}}, 2},
        {"equal priority keeps the first", {{5, true}, {5, true}}, 0},
        {"a disabled tool is never picked", {{2, true, true}, {4, true}}, 1},
        {"an unknown type loses to any tool", {{9, true}, {4, true}}, 1},
        {"an unknown type alone is still picked", {{9, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager keeps pointers to the tools, so they are copied into a vector that is not
        // resized afterwards and that outlives the manager.
        std::vector<StubTool> tools = c.tools;
        ToolManager manager;
        for (StubTool& t : tools) manager.AddTool(&t);
        manager.PickTool();
        EXPECT_EQ(manager.activeTool, c.expected < 0 ? nullptr : manager.ToolAt(c.expected));
    }
}

TEST(ToolPickTest, PriorityTable)
{
    // Pairs of tool type and priority, where a larger priority wins. Types outside 1 to 5 get -1.
    const int expected[][2] = {{1, 4}, {2, 5}, {3, 3}, {4, 1}, {5, 2}, {0, -1}, {6, -1}};
    for (const auto& e : expected) EXPECT_EQ(ToolManager::ToolPriority(e[0]), e[1]) << "type " << e[0];
}

TEST(ToolPickTest, AnActiveToolIsKeptUntilCleared)
{
    StubTool body(4, true), shape(1, true);
    ToolManager manager;
    manager.AddTool(&body);
    manager.PickTool();
    manager.AddTool(&shape);
    // The shape tool would win a fresh pick, but picking does nothing while a tool is active. Only
    // after clearing does the higher priority count.
    manager.PickTool();
    EXPECT_EQ(manager.activeTool, &body);
    manager.ClearActiveTool();
    manager.PickTool();
    EXPECT_EQ(manager.activeTool, &shape);
    EXPECT_EQ(manager.ToolAt(2), nullptr);
    EXPECT_EQ(manager.ToolAt(-1), nullptr);
}

TEST_F(ToolTest, TheBodyToolIsCollectedOnce)
{
    EXPECT_EQ(tool->toolType, ToolType::Body);
    g_ToolManager->CollectTools();
    EXPECT_EQ(g_ToolManager->tools.size(), 1u);
    // Collecting is not per manager: a tool already taken by the first is not handed to a second.
    ToolManager second;
    second.CollectTools();
    EXPECT_TRUE(second.tools.empty());
}

TEST_F(ToolTest, NoToolIsPickedWhileTheButtonIsDownOrTheEdgeScrollerScrolls)
{
    b2Body* box = Box(b2Vec2(0, 3000), b2Vec2(60, 60));
    StepPhysicsWorld(0.0f);
    // The press happens far from the box, so no tool is active when the mouse then reaches the box
    // with the button still down.
    Frame(b2Vec2(2000, 3000), {Button(ScriptedInput::Press)});
    Frame(box->position);
    EXPECT_EQ(g_ToolManager->activeTool, nullptr) << "button down";
    EdgeScroller::scrolling = true;
    Frame(box->position, {Button(ScriptedInput::Release)});
    // One more frame after the release, so that scrolling is the only thing left to prevent the
    // pick.
    Frame(box->position);
    EXPECT_EQ(g_ToolManager->activeTool, nullptr) << "scrolling";
    EdgeScroller::scrolling = false;
    Frame(box->position);
    EXPECT_EQ(g_ToolManager->activeTool, tool);
    EXPECT_EQ(tool->PickedBody(), box);
    EXPECT_TRUE(g_ToolManager->IsActiveType(ToolType::Body));
    EXPECT_FALSE(g_ToolManager->IsActiveType(ToolType::Shape));
    EXPECT_TRUE(g_ToolManager->IsActiveObject(box));
}

TEST_F(ToolTest, ABodyOfKindThreeIsPreferredUnderTheMouse)
{
    // Each case at a place of its own: a removed body stays in the broad phase until the world steps.
    for (bool groundOnlyFirst : {false, true}) {
        SCOPED_TRACE(groundOnlyFirst ? "kind 3 made first" : "kind 3 made last");
        const float x = groundOnlyFirst ? 1000.0f : -1000.0f;
        // The last argument holds the filter bits, and 0x0002 is the one that gives kind 3.
        // Swapping which body gets it shows that the kind decides and not the order of creation.
        // The boxes are 10 apart and the probe halfway between them is inside both.
        b2Body* first = Box(b2Vec2(x, 3000), b2Vec2(60, 60), 1.0f, "", groundOnlyFirst ? 0x0002 : 0x0004);
        b2Body* second = Box(b2Vec2(x + 10, 3000), b2Vec2(60, 60), 1.0f, "", groundOnlyFirst ? 0x0004 : 0x0002);
        StepPhysicsWorld(0.0f);
        ASSERT_TRUE(tool->HitTest(x + 5, 3000));
        EXPECT_EQ(tool->PickedBody(), groundOnlyFirst ? first : second);
    }
    b2Body* a = Box(b2Vec2(0, 3000), b2Vec2(60, 60));
    b2Body* b = Box(b2Vec2(10, 3000), b2Vec2(60, 60));
    StepPhysicsWorld(0.0f);
    ASSERT_TRUE(tool->HitTest(5, 3000));
    // Between two bodies of the same kind the choice is left open, so either is accepted.
    EXPECT_TRUE(tool->PickedBody() == a || tool->PickedBody() == b);
    EXPECT_FALSE(tool->HitTest(3000, 3000));
}

TEST_F(ToolTest, PressTakesTheGrabPointHoldMovesReleaseStops)
{
    b2Body* box = Box(b2Vec2(0, 3000), b2Vec2(60, 60));
    StepPhysicsWorld(0.0f);
    const b2Vec2 start = box->position;
    const b2Vec2 grab(start.x + 20, start.y + 10);

    Frame(grab);
    Frame(grab, {Button(ScriptedInput::Press)});
    ExpectNear(box->position, start, "the press frame only grabs");
    EXPECT_FALSE(g_ToolMovedBody);
    // The grab point is kept in the body's own frame, as the offset of the mouse from the centre
    // at the press.
    ExpectNear(tool->grabPoint, b2Vec2(20, 10), "grab point");

    // Given speeds before the move, the body shows that dragging sets them to zero; otherwise it
    // would drift away from the mouse at the next step.
    box->linearVelocity.Set(50, 50);
    box->angularVelocity = 2.0f;
    const b2Vec2 to(grab.x + 300, grab.y + 200);
    Frame(to);
    EXPECT_TRUE(g_ToolMovedBody);
    ExpectNear(box->position, b2Vec2(start.x + 300, start.y + 200), "moved with the mouse");
    ExpectNear(box->LocalToWorld(tool->grabPoint), to, "grab point stays under the mouse");
    EXPECT_EQ(box->linearVelocity.x, 0.0f);
    EXPECT_EQ(box->angularVelocity, 0.0f);
    const b2Vec2 held = box->position;

    // The mouse jumps another 500 units in the frame of the release. A drag that still ran in that
    // frame would carry the body along.
    Frame(b2Vec2(to.x + 500, to.y), {Button(ScriptedInput::Release)});
    EXPECT_FALSE(g_ToolMovedBody);
    ExpectNear(box->position, held, "the release frame moves nothing");
    Frame(b2Vec2(to.x + 700, to.y));
    ExpectNear(box->position, held, "hovering after the release moves nothing");
    // The release does not clear the active tool. Tests that need a new pick call ClearActiveTool
    // first.
    EXPECT_EQ(g_ToolManager->activeTool, tool) << "kept until the placement clears it";
}

TEST_F(ToolTest, ReleaseFrameCallsNoToolOperation)
{
    StubTool stub(1, true);
    ToolManager& manager = *g_ToolManager;
    manager.tools.clear();
    manager.AddTool(&stub);
    Frame(b2Vec2(0, 3000));  // picked
    Frame(b2Vec2(0, 3000), {Button(ScriptedInput::Press)});
    // Taken after the press frame, so the comparison covers the release frame alone.
    const int drags = stub.drags, grabs = stub.grabs;
    Frame(b2Vec2(0, 3000), {Button(ScriptedInput::Release)});
    EXPECT_EQ(stub.drags, drags);
    EXPECT_EQ(stub.grabs, grabs);
    // Ticks count frames and not button states: hover, press and release make three.
    EXPECT_EQ(stub.ticks, 3);
    manager.enabled = false;
    // Raised by hand to show that a disabled manager still lowers the flag, so a stale true cannot
    // outlast the frame.
    g_ToolMovedBody = true;
    Frame(b2Vec2(0, 3000));
    EXPECT_EQ(stub.ticks, 3) << "a disabled manager ticks no tool";
    EXPECT_FALSE(g_ToolMovedBody);
}

TEST_F(ToolTest, DraggingACompoundMovesItsChildrenByTheSameDelta)
{
    b2Body* top = Box(b2Vec2(0, 3000), b2Vec2(60, 60));
    b2Body* child = Box(b2Vec2(400, 3300), b2Vec2(30, 30));
    b2Body* grandChild = Box(b2Vec2(-400, 3300), b2Vec2(30, 30));
    // The compound is linked in both directions by hand, two levels deep, so the move has to go
    // down the tree and not stop at direct children.
    top->childBodies.push_back(child);
    child->parentBody = top;
    child->childBodies.push_back(grandChild);
    grandChild->parentBody = child;
    StepPhysicsWorld(0.0f);
    const b2Vec2 childStart = child->position, grandStart = grandChild->position, topStart = top->position;

    const b2Vec2 from(top->position.x + 15, top->position.y - 25);
    // The shift is (-250, 120): the child goes from (400, 3300) to (150, 3420) and the grandchild
    // from (-400, 3300) to (-650, 3420).
    const b2Vec2 to(from.x - 250, from.y + 120);
    DragFromTo(from, to);
    ExpectNear(top->position, topStart + (to - from), "top");
    ExpectNear(child->position, childStart + (to - from), "child");
    ExpectNear(grandChild->position, grandStart + (to - from), "grandchild");
    ExpectNear(tool->position, top->LocalToWorld(tool->grabPoint), "the top body anchors the mouse");
    ExpectNear(tool->position, to, "the mouse stays on the grab point");
}

TEST_F(ToolTest, APinToTheGroundFollowsTheBodyOtherJointsStay)
{
    b2Body* ground = Box(b2Vec2(0, 100), b2Vec2(2000, 100), 0.0f, "ground", 0x0001);
    // The pin is recognised as one to the ground by this pointer, so it has to be set before the
    // drag.
    PhysicsWorldHolder::groundBody = ground;
    b2Body* wheel = Box(b2Vec2(0, 3000), b2Vec2(60, 60));
    b2Body* other = Box(b2Vec2(800, 3000), b2Vec2(60, 60));
    RevoluteJointDef pinDef;
    pinDef.body1 = ground;
    pinDef.body2 = wheel;
    pinDef.anchorPoint = wheel->position;
    auto* pin = static_cast<RevoluteJoint*>(CreateJointWithEntity(&pinDef));
    DistanceJointDef rodDef;
    rodDef.Initialize(wheel, other, wheel->position, other->position);
    auto* rod = static_cast<DistanceJoint*>(CreateJointWithEntity(&rodDef));
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(rod, nullptr);
    StepPhysicsWorld(0.0f);
    const b2Vec2 rodAnchor1 = rod->localAnchor1, rodAnchor2 = rod->localAnchor2;

    const b2Vec2 from = wheel->position;
    const b2Vec2 to(from.x + 300, from.y - 400);
    DragFromTo(from, to);
    ExpectNear(wheel->position, to, "wheel");
    // Both sides of the pin must arrive with the wheel. If the ground side stayed behind, the
    // joint would pull the wheel back as soon as the world steps.
    ExpectNear(pin->AnchorPoint1(), wheel->position, "ground side of the pin");
    ExpectNear(pin->AnchorPoint2(), wheel->position, "body side of the pin");
    // The rod's anchors are local to its two bodies, so they need no change when one body moves.
    // The frames here do not step the world, which is why the other body is still at its start.
    EXPECT_EQ(rod->localAnchor1.x, rodAnchor1.x);
    EXPECT_EQ(rod->localAnchor2.x, rodAnchor2.x);
    ExpectNear(other->position, b2Vec2(800, 3000), "the rod's other body is left to the solver");
}

TEST_F(ToolTest, TheGroundBodyAndABodyGoneFromTheWorldStay)
{
    b2Body* ground = Box(b2Vec2(0, 3000), b2Vec2(200, 100), 0.0f, "ground", 0x0001);
    PhysicsWorldHolder::groundBody = ground;
    StepPhysicsWorld(0.0f);
    DragFromTo(ground->position, b2Vec2(300, 3200));
    ExpectNear(ground->position, b2Vec2(0, 3000), "ground body");
    EXPECT_FALSE(g_ToolMovedBody);

    // The tool is still active with the ground body from the first drag, and without clearing it
    // the box would never be picked.
    g_ToolManager->ClearActiveTool();
    b2Body* box = Box(b2Vec2(1000, 3000), b2Vec2(60, 60));
    StepPhysicsWorld(0.0f);
    Frame(box->position);
    Frame(box->position, {Button(ScriptedInput::Press)});
    ASSERT_EQ(tool->PickedBody(), box);
    DestroyBodyNow(box);
    StepPhysicsWorld(0.0f);
    Frame(b2Vec2(1300, 3000));  // held over a body that is gone: nothing to move, no crash
    EXPECT_FALSE(g_ToolMovedBody);
    // The wheel and the release also reach the tool while its body is gone, and both have to do
    // nothing.
    Frame(b2Vec2(1300, 3000), {Notches(1)});
    Frame(b2Vec2(1300, 3000), {Button(ScriptedInput::Release)});
}

TEST_F(ToolTest, ABodyMadeWhereThePickedBodyWasIsNotTheToolsBody)
{
    b2Body* box = Box(b2Vec2(0, 3000), b2Vec2(60, 60));
    StepPhysicsWorld(0.0f);
    Frame(box->position);
    Frame(box->position, {Button(ScriptedInput::Press)});
    ASSERT_EQ(tool->PickedBody(), box);
    DestroyBodyNow(box);
    StepPhysicsWorld(0.01f);  // the engine frees it
    b2Body* reused = nullptr;
    // New bodies are made until one gets the freed address. From then on a comparison of pointers
    // alone cannot tell the new body from the picked one, so the tool must know its body by
    // something more.
    for (int i = 0; i < 8 && !reused; ++i) {
        b2Body* fresh = Box(b2Vec2(600, 3000), b2Vec2(20, 20));
        if (fresh == box) reused = fresh;
    }
    ASSERT_NE(reused, nullptr) << "the allocator gave the address to a new body";
    // With both rotations allowed, the notch below would turn this body if the tool took it for
    // its own. The unchanged angle therefore shows that the tool no longer has a body.
    reused->actions = {CBodyDescInterface::kActionLeftRotation, CBodyDescInterface::kActionRightRotation};
    StepPhysicsWorld(0.0f);
    const b2Vec2 at = reused->position;
    Frame(b2Vec2(300, 3300));  // still held
    ExpectNear(reused->position, at, "the new body is not dragged");
    EXPECT_FALSE(g_ToolMovedBody);
    // A tool whose body is gone counts as inactive in the queries too: there is no picked body, no
    // active object and no active type.
    EXPECT_EQ(tool->PickedBody(), nullptr);
    EXPECT_FALSE(g_ToolManager->IsActiveObject(reused));
    EXPECT_FALSE(g_ToolManager->IsActiveType(ToolType::Body));
    Frame(b2Vec2(300, 3300), {Notches(1)});
    EXPECT_FLOAT_EQ(reused->rotation, 0.0f);
    Frame(b2Vec2(300, 3300), {Button(ScriptedInput::Release)});
}

TEST_F(ToolTest, AWheelNotchTurnsByFifteenDegreesOnlyWithBothRotations)
{
    struct Case {
        const char* what;
        std::set<int32> actions;
        int steps;
        float turn;
    };
    // A notch turns by 15 degrees, which is pi / 12 or 0.2617994 radians, and the sign follows the
    // wheel. Both rotation actions, 0 and 4, must be present; one alone gives no turn.
    const Case cases[] = {
        {"both rotations, one notch", {0, 4}, 1, 0.2617994f},
        {"both rotations, two notches back", {0, 4, 7}, -2, -0.5235988f},
        {"left rotation only", {0}, 1, 0.0f},
        {"right rotation only", {4}, 1, 0.0f},
        {"no rotations", {}, 1, 0.0f},
    };
    float x = -1600.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the tool would keep the box of the previous case and ignore the new one.
        g_ToolManager->ClearActiveTool();
        // Boxes stand 600 apart, from -1000 to 1400, and reach only 80 to each side, so no two
        // overlap.
        b2Body* box = Box(b2Vec2(x += 600.0f, 3000), b2Vec2(80, 40));
        box->actions = c.actions;
        // The start angle of 0.3 shows that the notch adds to the rotation instead of replacing
        // it.
        box->SetCenterPose(box->position, 0.3f);
        StepPhysicsWorld(0.0f);
        const b2Vec2 centre = box->position;
        // The mouse is 30 off the centre on purpose. Turning by one notch about the mouse would
        // shift the centre by almost 8 units, far beyond kNear.
        Frame(b2Vec2(centre.x + 30, centre.y));
        ASSERT_EQ(tool->PickedBody(), box);
        Frame(b2Vec2(centre.x + 30, centre.y), {Notches(c.steps)});
        EXPECT_NEAR(box->rotation, 0.3f + c.turn, 1e-5f);
        ExpectNear(box->position, centre, "turns about its centre");
    }
}

TEST_F(ToolTest, AFixedInstrumentOnTheGroundBecomesGroundKind)
{
    Box(b2Vec2(0, 100), b2Vec2(1000, 100), 0.0f, "level ground", 0x0001);
    b2Body* fixed = Box(b2Vec2(0, 3000), b2Vec2(50, 50), 0.0f, "fixed", 0x0008);
    StepPhysicsWorld(0.0f);
    ASSERT_TRUE(fixed->IsStatic());
    EXPECT_FALSE(RefreshStaticBodyFilter(fixed));
    EXPECT_EQ(BodyKind(fixed), BodyKindCode::StaticForDynamic);

    // The ground's top is at 200 and the box reaches 50 below its centre, so at 240 its bottom is
    // at 190. An overlap of 10 is well above the error of the screen coordinates.
    DragFromTo(fixed->position, b2Vec2(0, 240));  // its bottom sinks into the ground's top
    EXPECT_EQ(BodyKind(fixed), BodyKindCode::Ground);
    // The result tells whether the body is now of ground kind, and a repeated call on a body that
    // already is still returns true.
    EXPECT_TRUE(RefreshStaticBodyFilter(fixed));

    // The change goes both ways: lifted clear of the ground, the body gets its former kind back.
    DragFromTo(fixed->position, b2Vec2(0, 2000));
    EXPECT_EQ(BodyKind(fixed), BodyKindCode::StaticForDynamic);

    struct Case {
        const char* what;
        b2Body* body;
    };
    // This body and the next both overlap the level ground, whose top is at 200. Overlap alone
    // must not change a kind: the body also has to be static and not be the holder's ground body.
    b2Body* dynamic = Box(b2Vec2(0, 150), b2Vec2(50, 50));
    b2Body* ground = Box(b2Vec2(500, 150), b2Vec2(50, 50), 0.0f, "ground", 0x0008);
    PhysicsWorldHolder::groundBody = ground;
    StepPhysicsWorld(0.0f);
    for (const Case& c : {Case{"dynamic body", dynamic}, Case{"ground body", ground}, Case{"null", nullptr}}) {
        SCOPED_TRACE(c.what);
        // Read before the call and compared after it, so the row checks that nothing changed; with
        // the null row it also requires BodyKind to accept null.
        const int kind = BodyKind(c.body);
        EXPECT_FALSE(RefreshStaticBodyFilter(c.body));
        EXPECT_EQ(BodyKind(c.body), kind);
    }
}

TEST_F(ToolTest, RotateBodyByTurnsAndStopsButNotTheGround)
{
    b2Body* box = Box(b2Vec2(0, 3000), b2Vec2(80, 40));
    // Made just like the first box, so the groundBody pointer alone is what keeps it from turning.
    b2Body* ground = Box(b2Vec2(600, 3000), b2Vec2(80, 40));
    PhysicsWorldHolder::groundBody = ground;
    box->angularVelocity = 3.0f;
    box->linearVelocity.Set(10, -10);
    RotateBodyBy(box, 0.5f);
    EXPECT_NEAR(box->rotation, 0.5f, 1e-6f);
    // The turn also stops the body, since leftover speed would carry it on from the angle just
    // set.
    EXPECT_EQ(box->angularVelocity, 0.0f);
    EXPECT_EQ(box->linearVelocity.y, 0.0f);
    RotateBodyBy(ground, 0.5f);
    EXPECT_EQ(ground->rotation, 0.0f);
    RotateBodyBy(nullptr, 0.5f);
}
