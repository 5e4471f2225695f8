#pragma once
// The mouse tools of the level set-up: the tool manager picks the tool under the mouse by a fixed priority and
// forwards the left button, the mouse position and the wheel to the active tool. The one tool the game collects
// is the body tool: grab an instrument with the left button and move it, turn it with the wheel.
#include <memory>
#include <set>
#include <vector>

#include "BodyHandle.h"
#include "b2Math.h"

class PhysJoint;
struct b2Body;

namespace ToolType {
enum : int { Shape = 1, JointDefinition = 2, Impulse = 3, Body = 4, Joint = 5 };
}

// Common part of every tool; an operation a tool does not define does nothing.
class CBaseInterface {
public:
    virtual ~CBaseInterface() = default;
    virtual void Tick() {}
    virtual void Drag(float /*x*/, float /*y*/) {}
    virtual void Release() {}
    virtual void DeleteSelected() {}
    virtual bool HitTest(float /*x*/, float /*y*/) { return false; }
    virtual void SetParam(int /*kind*/, int* /*value*/) {}
    virtual void ReleaseNormal() {}
    virtual void ReleaseAlternate() {}
    virtual void Commit() {}
    virtual void Grab() {}
    virtual void Wheel(int /*steps*/) {}
    virtual void PhysicsDrag(const b2Vec2& /*point*/) {}
    // The object the tool holds now, as the manager and the drawing see it.
    virtual void* HeldObject() const { return pickedObject; }

    // Run first by the dragging tools: while the button is held (and a tool is active) the drag delta is the
    // move since the last position; otherwise the position only follows the mouse.
    void DragStep(float x, float y);

    int toolType = 0;
    void* pickedObject = nullptr;
    bool disabled = false;
    b2Vec2 position;
    b2Vec2 dragDelta;
    float angle = 0.0f;
};

// Moves and turns an instrument body (and its child bodies) by the mouse.
class CBodyDescInterface : public CBaseInterface {
public:
    static constexpr float kWheelStepAngle = 0.2617994f;  // 15 degrees per notch
    static constexpr int kActionLeftRotation = 0;
    static constexpr int kActionRightRotation = 4;

    CBodyDescInterface() { toolType = ToolType::Body; }

    void Drag(float x, float y) override;
    // Picks the body under the point, preferring one of kind 3.
    bool HitTest(float x, float y) override;
    void Grab() override;
    void Wheel(int steps) override;

    // Moves the body by the drag delta, then its child bodies; a revolute pin to the ground follows the body.
    void MoveBodyTree(b2Body* body);

    // The body is held with its serial: a body the engine makes later at a gone body's address is another one.
    void SetPickedBody(b2Body* body);
    // The picked body while that same body is in the live world; null otherwise.
    b2Body* PickedBody() const;
    void* HeldObject() const override { return PickedBody(); }

    std::set<PhysJoint*> visitedJoints;
    b2Vec2 grabPoint;  // in the picked body's local frame
    // A part of a compound instrument is picked as its whole instrument (the player's play); the level editor
    // clears it to move parts on their own.
    bool wholeInstruments = true;

private:
    BodyHandle picked_;
};

// The instrument placement collects the tools when it starts, updates them each frame and drops the active
// one; the level editor drops it too when it takes the pointer.
class ToolManager {
public:
    // Higher wins; -1 for a type of no tool.
    static int ToolPriority(int type);

    // Adds the program's static tools (the body tool) the first time only.
    void CollectTools();
    // Adds a tool the manager does not own (tests and the description tools).
    void AddTool(CBaseInterface* tool) { tools.push_back(tool); }
    // Per frame, from the placement.
    void Update();
    void PickTool();
    void OnButton();
    void ClearActiveTool() { activeTool = nullptr; }
    // Null past the end of the list.
    CBaseInterface* ToolAt(int index) const;
    // An active tool of that type that holds an object.
    bool IsActiveType(int type) const;
    bool IsActiveObject(const void* object) const;

    std::vector<CBaseInterface*> tools;
    b2Vec2 mouse;
    CBaseInterface* activeTool = nullptr;
    unsigned char leftButton = 0;
    int wheelSteps = 0;
    bool enabled = true;
};

// The one manager, made and deleted by the shell (null outside that span).
extern ToolManager* g_ToolManager;
// The left button was down at the end of the previous update, or OnButton ran.
extern bool g_ToolHeldLatch;
// The body tool moved a body during the current update (read by the placement).
extern bool g_ToolMovedBody;
extern int g_PreviousWheelSteps;

// Turns a body in place about its centre and stops it; nothing for a null body or the ground body.
void RotateBodyBy(b2Body* body, float angle);
// A fixed body (not the ground body) takes the ground kind while it touches a ground-kind body, else kind 1;
// true when it became ground kind.
bool RefreshStaticBodyFilter(b2Body* body);

// The static tool slots filled again and the latches cleared (tests).
void ResetToolStatics();

// Start-up: the shell's createToolManager and destroyToolManager entries, and the debug drawing's queries.
void InstallToolManager();
