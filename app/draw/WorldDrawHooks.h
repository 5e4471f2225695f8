#pragma once
// What the shell's drawing services call in the subsystems above them: the hidden-object world of the
// adventure, and the physics world and its entities of the puzzle mode. Those subsystems build on the shell,
// so the shell includes none of their headers: each installs its functions here at start-up. Until one is
// installed its calls do nothing, and the physics simulation counts as stopped, as it is before a physics
// level runs.
struct b2Body;
class CBaseEntity;  // the puzzle mode's entity base; only its address passes through here

struct HiddenObjectWorldHooks {
    void (*render)() = nullptr;  // HiddenObjectWorld::Render
};

struct PhysicsModeHooks {
    bool (*isSimulationStopped)() = nullptr;             // PhysicsWorldHolder's stopped flag
    CBaseEntity* (*getBodyEntity)(b2Body* body) = nullptr;  // GetBodyEntity: null for none
    void (*renderEntity)(CBaseEntity* entity) = nullptr;   // the entity's own render
    void (*renderWorld)() = nullptr;   // every body entity of the live world but the prototypes, in draw order
    void (*renderDebug)() = nullptr;   // DrawPhysicsDebug: every shape and joint of the live world
};

void InstallHiddenObjectWorldHooks(const HiddenObjectWorldHooks& hooks);
void InstallPhysicsModeHooks(const PhysicsModeHooks& hooks);
// Back to nothing installed (tests).
void ResetWorldDrawHooks();

// Draws every placed object of the hidden-object world.
void RenderHiddenObjectWorld();
// True unless a physics level's simulation runs.
bool IsPhysicsSimulationStopped();
// The entity attached to the body, null for a null body or a body without one.
CBaseEntity* FindBodyEntity(b2Body* body);
// Draws the entity; nothing for null.
void RenderBodyEntity(CBaseEntity* entity);
// Draws the bodies of the live physics world; nothing without one.
void RenderPhysicsWorld();
// The world's debug view of shapes and joints.
void RenderPhysicsDebug();
