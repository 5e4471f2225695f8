#pragma once
// The one current scene and scene switching: a request waits 0.5 seconds (drawn, not updated), then the old
// scene is released, every GUI event subscription dropped, and the new scene made.
#include <memory>

class CBaseScene;

enum SceneKind : int {
    kSceneMainMenu = 1,      // CAuthorizeScene
    kScenePhysics = 2,       // CBaseGameScene
    kSceneSplash = 3,        // CSplashScene
    kSceneHiddenObject = 4,  // CHidingObjectsScene
    kSceneNextLocation = 5,  // CNextLocationScene
};

class SceneManager {
public:
    static constexpr float kSwitchWait = 0.5f;
    static constexpr int kRunning = 0;
    static constexpr int kCreating = 1;
    static constexpr int kWaiting = 2;

    // Immediate: the scene is made now and returned (null when it failed); else the switch waits and null
    // is returned. A later request replaces one not yet carried out.
    static CBaseScene* RequestScene(int kind, bool immediate);
    static void Update(float dt);
    static void RenderBack();
    static void RenderFront();
    static void RenderOverlay();
    static void UpdateWhileLoading(float dt);
    static void RenderWhileLoading();
    static void OnDeviceLost();
    static void OnDeviceRestored();
    // Releases and destroys the current scene (shut-down).
    static void ReleaseScene();

    static CBaseScene* Current();
    static int CurrentKind();  // 0 none
    static int State();
    static int RequestedKind();

    // Makes the scene objects; tests may put their own in place (null: the game's scenes).
    using SceneFactory = std::unique_ptr<CBaseScene> (*)(int kind);
    static void SetSceneFactory(SceneFactory factory);
    static std::unique_ptr<CBaseScene> CreateSceneObject(int kind);
    // The resource script and animation list of a kind ("" none); null outside 1..5.
    static const char* ResourceScript(int kind);
    static const char* AnimationList(int kind);

private:
    static void CreateScene();
};
