#include "PhysicsSceneServices.h"

#include <memory>

#include "ExplodeLibrary.h"
#include "InstrumentLibrary.h"
#include "InstrumentPlacement.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelSession.h"
#include "PhysicsSceneHooks.h"
#include "PhysicsWorldHolder.h"
#include "SceneBackground.h"
#include "ShellServices.h"
#include "WorldStateBlock.h"
#include "XmlDocument.h"

namespace {

// What the physics scene holds of the puzzle mode while it exists.
struct SceneParts {
    InstrumentPlacement placement;
    PhysicsLevelSession session;
};

std::unique_ptr<SceneParts> g_parts;

SceneParts& Parts()
{
    if (!g_parts) g_parts = std::make_unique<SceneParts>();
    return *g_parts;
}

void CreateLibrary()
{
    g_parts.reset();
    Parts();
    delete g_InstrumentLibrary;
    g_InstrumentLibrary = new InstrumentLibrary;
}

void LoadLibrary(const char* resources, const char* list)
{
    if (!g_InstrumentLibrary) return;
    g_InstrumentLibrary->LoadResources(resources);
    LoadInstrumentLibrary(list);
}

void StartLevel()
{
    SceneParts& parts = Parts();
    parts.session.SetListDragEnabled(true);
    parts.placement.PlacementInit();
    // The editor changed bodies, events or the goal: the goals of the next run are those of the edited level.
    parts.placement.levelEdited = [] {
        if (g_parts) g_parts->session.goals.CollectGoals();
    };
    parts.session.SetPlacement(&parts.placement);
    parts.session.BindButtons();
    LoadExplodeLibrary();
    parts.session.Init();
}

void SetEditing(bool editing)
{
    if (!g_parts) return;
    g_parts->placement.SetEditing(editing);
    g_parts->placement.RefreshInstrumentList(editing);
}

void EndLevel()
{
    if (g_parts) g_parts->session.Release();
    DestroyPhysicsWorlds();
    delete g_InstrumentLibrary;
    g_InstrumentLibrary = nullptr;
    ReleaseExplodeResources();
    if (g_parts) g_parts->placement.PlacementRelease();
    g_parts.reset();
    // The level's pictures go with the scene that draws them: once the level is no longer current, no start
    // frees them (a start frees only the current level's).
    if (CurrentPhysicsLevel) {
        SceneBackground::Forget(CurrentPhysicsLevel->GetBackgroundSprite(), 0);
        CurrentPhysicsLevel->ReleaseResources();
    }
    CurrentPhysicsLevel = nullptr;
    WorldStateBlock::ClearForces(true);
}

}  // namespace

void InstallPhysicsScene()
{
    PhysicsSceneHooks hooks;
    hooks.createLibrary = CreateLibrary;
    hooks.setSessionResources = [](hgeResourceManager* resources) { Parts().session.SetResources(resources); };
    // The backdrop is optional: a data set without it plays on the physics world alone, with nothing logged.
    hooks.loadWorldScene = [](const char* path) { return DataFilePresent(path) && LoadLevelScene(path); };
    hooks.createWorld = CreatePhysicsWorld;
    hooks.loadLibrary = LoadLibrary;
    hooks.setStopped = [](bool stopped) { PhysicsWorldHolder::stopped = stopped; };
    hooks.startLevel = StartLevel;
    hooks.stepWorld = StepPhysicsWorld;
    hooks.createInstrument = [](const char* name, float x, float y) { CreateBodyFromTemplate(name, x, y, true); };
    hooks.toggleDebugDraw = [] { return PhysicsWorldHolder::debugDraw = !PhysicsWorldHolder::debugDraw; };
    hooks.clearWorld = ClearPhysicsWorld;
    hooks.setEditing = SetEditing;
    hooks.updatePlacement = [](float dt) { Parts().placement.PlacementUpdate(dt); };
    hooks.updateSession = [](float dt) { Parts().session.Update(dt); };
    hooks.renderSession = [] { Parts().session.Render(); };
    hooks.renderPlacement = [] { Parts().placement.PlacementRender(); };
    hooks.isReplaying = [] { return g_parts && g_parts->session.IsReplaying(); };
    hooks.isLevelStored = [] { return g_parts && g_parts->session.IsLevelStored(); };
    hooks.endLevel = EndLevel;
    InstallPhysicsSceneHooks(hooks);

    Shell().applyPhysicsForces = WorldStateBlock::ApplyForces;
    Shell().resetMiniGame = [] {
        CurrentMiniGameNumber = -1;
        CurrentMiniGameEntry = nullptr;
    };
}
