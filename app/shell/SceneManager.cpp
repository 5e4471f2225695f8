/*
 * Owns one scene object and swaps it for another, either at once or through a small state machine
 * stepped by Update. RequestScene records the kind, and both routes end in CreateScene, which
 * releases the old scene before the new one is initialised. Drawing, loading and device calls are
 * passed straight to the scene and do nothing while there is none. The state is held in file-level
 * variables without a lock.
 */
#include "SceneManager.h"

#include <string>

#include "CBaseScene.h"
#include "EngineGlobal.h"
#include "GameScenes.h"
#include "Motion.h"
#include "SceneBackground.h"
#include "ShellServices.h"
#include "ShellState.h"

namespace {

struct SceneEntry {
    const char* script;
    const char* animations;
};

// By kind, 1 to 5.
const SceneEntry kScenes[] = {
    {"Data/Scripts/Scenes/AuthorizeScene.res", "Data/Scripts/Scenes/AuthorizeAnim.xml"},
    {"Data/Scripts/Scenes/BaseGameScene.res", ""},
    {"Data/Scripts/Scenes/SplashScene.res", ""},
    {"Data/Scripts/Scenes/HidingObjectsScene.res", "Data/Scripts/Scenes/HidingAnim.xml"},
    {"Data/Scripts/Scenes/SplashScene.res", ""},
};

std::unique_ptr<CBaseScene> g_current;
int g_currentKind = 0;
int g_requested = 0;
int g_state = SceneManager::kRunning;
float g_timer = 0.0f;
SceneManager::SceneFactory g_factory = nullptr;

void Trace(const char* event, int kind)
{
    if (g_Hge) g_Hge->System_Trace(event, std::to_string(kind).c_str());
}

}  // namespace

const char* SceneManager::ResourceScript(int kind)
{
    // The table starts at kind 1, so kind 4 reads kScenes[3]; the range test must change together
    // with the table's length.
    return kind >= 1 && kind <= 5 ? kScenes[kind - 1].script : nullptr;
}

const char* SceneManager::AnimationList(int kind)
{
    return kind >= 1 && kind <= 5 ? kScenes[kind - 1].animations : nullptr;
}

void SceneManager::SetSceneFactory(SceneFactory factory)
{
    g_factory = factory;
}

std::unique_ptr<CBaseScene> SceneManager::CreateSceneObject(int kind)
{
    return g_factory ? g_factory(kind) : MakeGameScene(kind);
}

CBaseScene* SceneManager::RequestScene(int kind, bool immediate)
{
    LayoutAidControl = nullptr;
    SceneBackground::ClearExtraSprites();
    // Stays set after the switch, so RequestedKind keeps reporting the last request even if its
    // scene failed.
    g_requested = kind;
    if (immediate) {
        CreateScene();
        g_state = kRunning;
        return g_current.get();
    }
    g_state = kWaiting;
    // A request made during a wait starts the wait again from zero.
    g_timer = 0.0f;
    return nullptr;
}

void SceneManager::CreateScene()
{
    const int kind = g_requested;
    if (kind < 1 || kind > 5) return;
    // A kind out of range or a missing object returns before the release below, so the old scene
    // stays current.
    std::unique_ptr<CBaseScene> scene = CreateSceneObject(kind);
    if (!scene) return;
    ReleaseScene();
    // Must fall between the old scene's release and the new scene's Init, or the subscriptions
    // made in Init would be lost.
    ShellGui::ClearSubscriptions();
    scene->LoadAnimations(AnimationList(kind));
    if (scene->Init(ResourceScript(kind))) {
        // Current() gives null during Init, because ownership moves here only after success.
        g_current = std::move(scene);
        g_currentKind = kind;
        Trace("scene-created", kind);
    } else {
        scene->Release();
        Trace("scene-failed", kind);
    }
}

void SceneManager::Update(float dt)
{
    switch (g_state) {
    case kRunning:
        if (g_current) g_current->Update(dt);
        break;
    case kWaiting: {
        const float end = kSwitchWait;
        // MoveToward returning false ends the wait; the scene is then made on the next Update, not
        // in this one.
        if (!MoveToward(&g_timer, &end, 1.0f)) g_state = kCreating;
        break;
    }
    case kCreating:
        LayoutAidControl = nullptr;
        CreateScene();
        g_state = kRunning;
        break;
    }
}

void SceneManager::RenderBack() { if (g_current) g_current->RenderBack(); }
void SceneManager::RenderFront() { if (g_current) g_current->RenderFront(); }
void SceneManager::RenderOverlay() { if (g_current) g_current->RenderOverlay(); }
void SceneManager::UpdateWhileLoading(float dt) { if (g_current) g_current->UpdateWhileLoading(dt); }
void SceneManager::RenderWhileLoading() { if (g_current) g_current->RenderWhileLoading(); }
void SceneManager::OnDeviceLost() { if (g_current) g_current->OnDeviceLost(); }
void SceneManager::OnDeviceRestored() { if (g_current) g_current->OnDeviceRestored(); }

void SceneManager::ReleaseScene()
{
    if (!g_current) return;
    g_current->Release();
    g_current.reset();
    // Traced before the kind is cleared, as the line needs the old number.
    Trace("scene-released", g_currentKind);
    g_currentKind = 0;
    if (g_Hge) g_Hge->System_ReturnFreeMemory();
}

CBaseScene* SceneManager::Current() { return g_current.get(); }
int SceneManager::CurrentKind() { return g_current ? g_currentKind : 0; }
int SceneManager::State() { return g_state; }
int SceneManager::RequestedKind() { return g_requested; }
