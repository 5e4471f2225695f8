#pragma once
// The single owner of the puzzle mode's live physics world: its creation with the mode's world box and gravity,
// the fixed-step update, running and stopped, safe destruction of bodies (at once or at the next frame),
// clearing between attempts, and the queries the mode asks of the live world.
#include <set>

#include "b2Math.h"
#include "b2WorldCallbacks.h"

class MouseJoint;
class PhysJoint;
class PhysWorld;
struct BodyDef;
struct JointDef;
struct b2Body;
struct b2PolyDef;
struct b2ShapeDef;

inline constexpr int kUnitsPerMetre = 1000;
inline constexpr float kDoubleUnitsPerMetre = 2000.0f;
inline constexpr float kGravityPerUnit = -0.98100007f;  // times the units per metre
inline constexpr float PhysicsStepSeconds = 0.01f;
inline constexpr int PhysicsStepIterations = 12;
// Shapes a point query looks at; callers of BodiesAtPoint pass an array of the same size.
inline constexpr int kPointQueryCapacity = 1024;
// The name of the level's ground body that every created world gets.
inline constexpr const char* kLevelGroundName = "level_ground";

int UnitsPerMetre();
float DoubleUnitsPerMetre();
// Corners of the world box from the physics world size of the view (set by ViewTransform::InitWorldSize).
b2Vec2 WorldBoxLower();
b2Vec2 WorldBoxUpper();

class PhysicsWorldHolder {
public:
    static PhysWorld* world;
    // The level's generic ground body, made with the world: kept by ClearPhysicsWorld, skipped by the tools,
    // what joints to body id 0 pin to; null without a world.
    static b2Body* groundBody;
    // True at start and whenever no physics simulation steps; false while a physics level's simulation runs.
    // While it is true the world advances with dt 0 and makes no contacts, the draw queue queues no particle
    // systems and the animation manager records nothing for replays.
    static bool stopped;
    // PhysicsDebugDrawFlag: flipped by the key D in developer mode; the entities then draw their shape meshes.
    static bool debugDraw;
    static MouseJoint* dragJoint1;
    static MouseJoint* dragJoint2;
    // Half the distance between the two drag targets while turning.
    static b2Vec2 dragOffset;
    // Destroyed at the start of the next StepPhysicsWorld.
    static std::set<b2Body*> bodiesToDestroy;

    // The step accumulators back at 0 (tests; the game never resets them).
    static void ResetStepAccumulators();
};

// The listener of every world the holder creates: joint entities go with their joints, and the drag slots are
// cleared whenever the engine removes a drag joint.
class Cb2CustomListener : public b2WorldListener {
public:
    void OnBodyJointRemoved(PhysJoint* joint) override;
    void OnJointRemoved(PhysJoint* joint) override;
    int32 OnBodyOutOfBounds(b2Body* body) override;  // 0: frozen bodies stay
};

void CreatePhysicsWorld();
// The per-frame update: deferred destructions, then fixed steps of PhysicsStepSeconds from the accumulators.
void StepPhysicsWorld(float dt);
// Every joint and body but the world's own ground body, the holder's groundBody and the instrument library's
// prototypes (with the joints of their trees).
void ClearPhysicsWorld();
// Deletes the world with every entity still attached to its bodies and joints.
void DestroyPhysicsWorlds();

b2Body* CreateBodyWithEntity(const BodyDef* def);
PhysJoint* CreateJointWithEntity(const JointDef* def);
void DestroyJointWithEntity(PhysJoint* joint);
// The body leaves the world's list at once (the engine frees it at the next step) with its entity and joints;
// its children and its parent follow at the next StepPhysicsWorld. Nothing for a body not in the world.
void DestroyBodyNow(b2Body* body);
void ScheduleBodyDestroy(b2Body* body);
bool IsScheduledForDestroy(b2Body* body);
// The pointer while it is in the live world's body list, else null: guards stored body pointers.
b2Body* ValidateWorldBody(b2Body* body);

// A stored body: its address with the serial it had then. The engine hands a destroyed body's memory to the
// next body, so only the pair tells that the body is still the same one.
struct BodyRef {
    BodyRef() = default;
    BodyRef(b2Body* b);  // NOLINT: a body is taken with its current serial
    b2Body* body = nullptr;
    uint32 serial = 0;
    bool operator==(const BodyRef&) const = default;
    bool operator<(const BodyRef& other) const
    {
        return body != other.body ? body < other.body : serial < other.serial;
    }
};
// The body while it is in the live world with the same serial, else null.
b2Body* ValidateWorldBody(const BodyRef& ref);
// The newest body of that exact name that is no prototype; null for a null or empty name.
b2Body* FindBodyByName(const char* name);

// Collision kinds: 0 static ground, 1 static touching only kind 2, 2 dynamic, 3 dynamic touching only kind 0,
// 4 touching nothing, 5 any other category.
namespace BodyKindCode {
enum : int { Ground = 0, StaticForDynamic = 1, Dynamic = 2, GroundOnly = 3, Ghost = 4, Other = 5 };
}
inline constexpr int BodyKindCount = 6;
b2ShapeDef* BodyKindFilter(b2ShapeDef* def, int kind);
// Kind 4's category reads back as 5.
int BodyKindOfCategory(uint16 category);
// The kind of the first shape; 5 without shapes.
int BodyKind(const b2Body* body);
void SetBodyCollisionBits(b2Body* body, uint16 category, uint16 mask);
bool HasGroundKindShape(const b2Body* body);

// The bodies whose shapes contain the point, in broad-phase order, at most capacity of them.
int BodiesAtPoint(const b2Vec2& point, b2Body** out, int capacity);
// The first joint (list order) whose handle lies under the point: sliders, springs and rods, pins.
PhysJoint* FindJointAtPoint(const b2Vec2& point);
// Removes one vertex of a polygon definition; answers the index.
int RemovePolyVertex(b2PolyDef* def, int index);

// Start-up: hands the stopped flag, the bodies' entities and their render to the shell.
void InstallPhysicsModeDrawing();
