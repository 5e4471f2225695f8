/*
 * Turns the mouse state of each frame into calls on one active tool. Update reads the mouse, lets
 * the active tool drag and turn, and only then looks for a tool under the pointer, so a newly
 * picked tool gets its first drag a frame later. The body tool's HitTest stores the body that
 * Drag, Grab and Wheel then work on. g_ToolHeldLatch is shared by Update and DragStep and tells a
 * continuing drag from plain pointer movement. Fixed bodies moved or turned here get their
 * collision bits chosen again through TrialBodyOverlap.
 */
#include "ToolManager.h"

#include <iterator>

#include "BodyTreeWalks.h"
#include "EdgeScroller.h"
#include "Engine.h"
#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "PhysicsDrawing.h"
#include "PhysicsWorldHolder.h"
#include "ShellServices.h"
#include "TrialBodyOverlap.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2Joint.h"
#include "b2RevoluteJoint.h"
#include "b2Shape.h"

ToolManager* g_ToolManager = nullptr;
bool g_ToolHeldLatch = false;
bool g_ToolMovedBody = false;
int g_PreviousWheelSteps = 0;

namespace {

constexpr uint16 kGroundCategory = 0x0001;
constexpr uint16 kGroundMask = 0x0FFF;
constexpr uint16 kStaticForDynamicCategory = 0x0008;
constexpr uint16 kStaticForDynamicMask = 0x0004;
constexpr uint16 kGroundOnlyCategory = 0x0002;
constexpr uint16 kGroundOnlyMask = 0x0001;

// The program's static tools; CollectTools hands each over once and clears its slot.
CBodyDescInterface g_bodyTool;
CBaseInterface* g_staticTools[] = {&g_bodyTool};

void StopBody(b2Body* body)
{
    body->WakeUp();
    body->angularVelocity = 0.0f;
    body->linearVelocity.Set(0.0f, 0.0f);
}

b2Body* InWorld(b2Body* body)
{
    return body ? ValidateWorldBody(body) : nullptr;
}

}  // namespace

void CBaseInterface::DragStep(float x, float y)
{
    if (g_ToolHeldLatch) {
        if (!g_ToolManager || !g_ToolManager->activeTool) return;
        // While the latch is set, position still holds the previous place, so the delta must be
        // taken before position is overwritten: from (10, 5) to (13, 4) it is (3, -1).
        dragDelta.Set(x - position.x, y - position.y);
    }
    position.Set(x, y);
}

bool CBodyDescInterface::HitTest(float x, float y)
{
    b2Body* found[kPointQueryCapacity];
    const int count = BodiesAtPoint(b2Vec2(x, y), found, kPointQueryCapacity);
    if (count <= 0) return false;
    b2Body* picked = found[0];
    for (int i = 0; i < count; ++i) {
        if (BodyKind(found[i]) == BodyKindCode::GroundOnly) {
            picked = found[i];
            break;
        }
    }
    // Moved alone, a part would leave its hinge, which the run then pulls back with a tilt.
    for (int depth = 0; wholeInstruments && depth < kMaxInstrumentDepth && picked->parentBody; ++depth) {
        // A parent outside the live world ends the climb at the last body found, and the depth
        // limit ends it should the parent links form a loop.
        b2Body* parent = ValidateWorldBody(picked->parentBody);
        if (!parent) break;
        picked = parent;
    }
    SetPickedBody(picked);
    return true;
}

void CBodyDescInterface::SetPickedBody(b2Body* body)
{
    pickedObject = body;
    picked_ = body;
}

b2Body* CBodyDescInterface::PickedBody() const
{
    // pickedObject is a public field, so a value written there without SetPickedBody no longer
    // matches the handle and counts as nothing picked.
    return pickedObject == picked_.Raw() ? picked_.Get() : nullptr;
}

void CBodyDescInterface::Drag(float x, float y)
{
    DragStep(x, y);
    b2Body* body = PickedBody();
    if (!body) return;
    visitedJoints.clear();
    if (body == PhysicsWorldHolder::groundBody) return;
    if (g_ToolHeldLatch) {
        MoveBodyTree(body);
        g_ToolMovedBody = true;
    } else {
        // Kept current while the button is up and on the first frame of a press, so the drag that
        // follows knows which point of the body is held.
        grabPoint = body->WorldToLocal(position);
    }
}

void CBodyDescInterface::Grab()
{
    if (g_Hge) {
        hgeVector world(position.x, position.y), screen;
        ViewTransform::WorldToScreen(&screen, &world);
        // The virtual mouse has the wide-screen offset taken off, so it goes back on for the engine.
        g_Hge->Input_SetMousePos(screen.x + WideScreenOffset, screen.y);
    }
    dragDelta.SetZero();
    if (b2Body* body = InWorld(PickedBody())) body->SetCenterPose(body->position, body->rotation);
}

void CBodyDescInterface::Wheel(int steps)
{
    b2Body* body = InWorld(PickedBody());
    if (!body) return;
    if (!body->actions.count(kActionLeftRotation) || !body->actions.count(kActionRightRotation)) return;
    angle = static_cast<float>(steps) * kWheelStepAngle;
    // A compound instrument turns as one, its children round the root.
    RotateBodyTree(body, angle);
}

void CBodyDescInterface::MoveBodyTree(b2Body* body)
{
    // Through the pose, so the shapes (and the ground-kind test below) see the new place at once.
    body->SetCenterPose(body->position + dragDelta, body->rotation);
    StopBody(body);
    RefreshStaticBodyFilter(body);
    // Only the root sets position: Grab then puts the pointer on the held point of the body, and
    // the next delta is measured from there.
    if (!body->parentBody) position = body->LocalToWorld(grabPoint);

    b2Body* ground = PhysicsWorldHolder::groundBody;
    for (JointNode* node = body->jointList; node; node = node->next) {
        PhysJoint* joint = node->joint;
        // Drag empties the set once per move, so a joint reached from two bodies of the tree is
        // handled once.
        if (!joint || !visitedJoints.insert(joint).second) continue;
        if (!ground || joint->type != e_revoluteJoint) continue;
        auto* pin = static_cast<RevoluteJoint*>(joint);
        // The anchor on the ground side does not travel with the body, so it needs the same delta;
        // otherwise the pin would still hold the old place.
        if (pin->body1 == ground && pin->body2 == body)
            pin->localAnchor1 += dragDelta;
        else if (pin->body2 == ground && pin->body1 == body)
            pin->localAnchor2 += dragDelta;
    }

    for (b2Body* child : body->childBodies) {
        if (InWorld(child)) MoveBodyTree(child);
    }
}

void RotateBodyBy(b2Body* body, float angle)
{
    if (!body || body == PhysicsWorldHolder::groundBody) return;
    body->WakeUp();
    body->SetCenterPose(body->position, body->rotation + angle);
    body->angularVelocity = 0.0f;
    body->linearVelocity.Set(0.0f, 0.0f);
    RefreshStaticBodyFilter(body);
}

namespace {

// The solid shapes of a fixed body take the bits; a shape that touches only the ground (a teleport's mouth, a
// belt, a sensor) keeps its own, or it would turn solid and its ability would no longer find it.
void SetSolidShapeBits(b2Body* body, uint16 category, uint16 mask)
{
    for (PhysShape* s = body->shapeList; s; s = s->next) {
        if (s->categoryBits == kGroundOnlyCategory || s->maskBits == kGroundOnlyMask) continue;
        s->categoryBits = category;
        s->maskBits = mask;
    }
}

}  // namespace

bool RefreshStaticBodyFilter(b2Body* body)
{
    if (!body || !body->IsStatic() || body == PhysicsWorldHolder::groundBody) return false;
    // The ground bits come first because the overlap test compares the categories of first shapes:
    // with the other category still set, a body touching the ground would not match it. They stay
    // if the test succeeds.
    SetSolidShapeBits(body, kGroundCategory, kGroundMask);
    if (TrialBodyOverlap::BodyTouchesGroundKind(body)) return true;
    SetSolidShapeBits(body, kStaticForDynamicCategory, kStaticForDynamicMask);
    return false;
}

int ToolManager::ToolPriority(int type)
{
    switch (type) {
    case ToolType::Shape: return 4;
    case ToolType::JointDefinition: return 5;
    case ToolType::Impulse: return 3;
    case ToolType::Body: return 1;
    case ToolType::Joint: return 2;
    default: return -1;
    }
}

void ToolManager::CollectTools()
{
    for (CBaseInterface*& slot : g_staticTools) {
        if (!slot) continue;
        tools.push_back(slot);
        slot = nullptr;
    }
}

void ToolManager::Update()
{
    g_ToolMovedBody = false;
    if (!enabled) return;
    for (CBaseInterface* tool : tools) tool->Tick();

    hgeVector screen, world;
    GetVirtualMousePos(&screen.x, &screen.y);
    ViewTransform::ScreenToWorld(&world, &screen);
    mouse.Set(world.x, world.y);

    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    leftButton = down ? 1 : 0;
    wheelSteps = g_Hge ? g_Hge->Input_GetMouseWheel() : 0;

    if (down || !g_ToolHeldLatch) OnButton();  // the release frame calls no tool
    // Overwrites the true that OnButton sets. A press thus spends its first frame with the latch
    // clear, which only records the grab point, and movement starts on the second.
    g_ToolHeldLatch = down;
    if (wheelSteps != 0 && activeTool) activeTool->Wheel(wheelSteps);
    // OnButton zeroes leftButton when a tool is active, so it is still 1 only for a press on
    // nothing; such a press picks no body while it slides over one.
    if (leftButton == 0 && !EdgeScroller::scrolling) PickTool();
    g_PreviousWheelSteps = wheelSteps;
}

void ToolManager::OnButton()
{
    if (!activeTool) return;
    leftButton = 0;
    activeTool->Drag(mouse.x, mouse.y);
    activeTool->Grab();
    g_ToolHeldLatch = true;
}

void ToolManager::PickTool()
{
    if (activeTool) return;
    CBaseInterface* candidate = nullptr;
    for (CBaseInterface* tool : tools) {
        // HitTest runs before the disabled check, so a disabled tool can still update its picked
        // object. On equal priority the tool earlier in the list stays.
        if (!tool->HitTest(mouse.x, mouse.y) || tool->disabled) continue;
        if (!candidate || ToolPriority(tool->toolType) > ToolPriority(candidate->toolType)) candidate = tool;
    }
    activeTool = candidate;
}

CBaseInterface* ToolManager::ToolAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(tools.size())) return nullptr;
    return tools[static_cast<size_t>(index)];
}

bool ToolManager::IsActiveType(int type) const
{
    return activeTool && activeTool->toolType == type && activeTool->HeldObject();
}

bool ToolManager::IsActiveObject(const void* object) const
{
    // Without the test of object, null would match a tool that holds nothing.
    return activeTool && object && activeTool->HeldObject() == object;
}

void ResetToolStatics()
{
    g_bodyTool = CBodyDescInterface();
    g_staticTools[0] = &g_bodyTool;
    g_ToolHeldLatch = false;
    g_ToolMovedBody = false;
    g_PreviousWheelSteps = 0;
}

void InstallToolManager()
{
    Shell().createToolManager = [] {
        if (!g_ToolManager) g_ToolManager = new ToolManager();
    };
    Shell().destroyToolManager = [] {
        delete g_ToolManager;
        g_ToolManager = nullptr;
    };
    PhysicsDebugToolQueries queries;
    // The queries read g_ToolManager at call time, so they can be set before a manager exists and
    // answer false or null once it is deleted.
    queries.isActiveType = [](int type) { return g_ToolManager && g_ToolManager->IsActiveType(type); };
    queries.isActiveObject = [](b2Body* body) { return g_ToolManager && g_ToolManager->IsActiveObject(body); };
    queries.pickedBody = []() -> b2Body* {
        if (!g_ToolManager || !g_ToolManager->IsActiveType(ToolType::Body)) return nullptr;
        return static_cast<b2Body*>(g_ToolManager->activeTool->HeldObject());
    };
    SetPhysicsDebugToolQueries(queries);
}
