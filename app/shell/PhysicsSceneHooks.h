#pragma once
// What the physics scene (scene kind 2) calls in the puzzle mode above the shell: its instrument library and
// world, the instrument placement and the level session it hosts. The puzzle mode installs them at start-up
// (InstallPhysicsScene, from the program's entry point); until then the scene shows its layout and background
// and nothing runs in it.
class hgeResourceManager;

struct PhysicsSceneHooks {
    void (*createLibrary)() = nullptr;
    // The session's resource set is the scene's.
    void (*setSessionResources)(hgeResourceManager* resources) = nullptr;
    // A scene-state file into the hidden-object world; false when it does not load.
    bool (*loadWorldScene)(const char* path) = nullptr;
    void (*createWorld)() = nullptr;
    void (*loadLibrary)(const char* resourceScript, const char* listPath) = nullptr;
    void (*setStopped)(bool stopped) = nullptr;
    // The placement's set-up, the session's buttons, the explosion library and the session's start of a level.
    void (*startLevel)() = nullptr;
    void (*stepWorld)(float dt) = nullptr;
    void (*createInstrument)(const char* name, float x, float y) = nullptr;
    // PhysicsDebugDrawFlag flipped; answers the new value.
    bool (*toggleDebugDraw)() = nullptr;
    void (*clearWorld)() = nullptr;
    // Both editing flags of the placement, and its panel built for them.
    void (*setEditing)(bool editing) = nullptr;
    void (*updatePlacement)(float dt) = nullptr;
    void (*updateSession)(float dt) = nullptr;
    void (*renderSession)() = nullptr;
    void (*renderPlacement)() = nullptr;
    bool (*isReplaying)() = nullptr;    // the session rewinds a run
    bool (*isLevelStored)() = nullptr;  // a run is under way: the placement waits
    // The session's release (the level save), the worlds, the library, the explosions and the placement.
    void (*endLevel)() = nullptr;
};

void InstallPhysicsSceneHooks(const PhysicsSceneHooks& hooks);
const PhysicsSceneHooks& GetPhysicsSceneHooks();
// Nothing installed again (tests).
void ResetPhysicsSceneHooks();
