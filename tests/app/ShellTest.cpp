// The shell: scene switching and its wait, the scene base, the splash scene's timing, and the order of the
// frame and render functions' steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlackBlender.h"
#include "CBaseScene.h"
#include "CNextLocationScene.h"
#include "CSplashScene.h"
#include "EngineGlobal.h"
#include "FrameLoop.h"
#include "GameScenes.h"
#include "LevelLoading.h"
#include "MainResources.h"
#include "MovieLibrary.h"
#include "PresentTestUtil.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "Startup.h"
#include "VfsInterface.h"
#include "hgeResourceManager.h"

namespace {

std::vector<std::string> g_log;

class RecordingScene : public CBaseScene {
public:
    explicit RecordingScene(int kind, bool initOk) : kind_(kind), initOk_(initOk) {}
    bool Init(const char* script) override
    {
        g_log.push_back("init " + std::to_string(kind_) + " " + (script ? script : "null"));
        return initOk_;
    }
    void Update(float) override { g_log.push_back("update " + std::to_string(kind_)); }
    void Release() override { g_log.push_back("release " + std::to_string(kind_)); }

private:
    int kind_;
    bool initOk_;
};

bool g_failInit = false;

std::unique_ptr<CBaseScene> MakeRecordingScene(int kind)
{
    return std::make_unique<RecordingScene>(kind, !(g_failInit && kind == 4));
}

class SceneSwitching : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 64);
        g_Hge->System_SetFrameTime(1.0f / 60.0f);
        g_log.clear();
        g_failInit = false;
        ResetShellServices();
        Shell().clearSubscriptions = [] { g_log.push_back("clear subscriptions"); };
        SceneManager::SetSceneFactory(MakeRecordingScene);
    }
    void TearDown() override
    {
        SceneManager::ReleaseScene();
        SceneManager::SetSceneFactory(nullptr);
        ResetShellServices();
    }
    // One frame of the scene manager, as the frame function runs it.
    static void Frame() { SceneManager::Update(1.0f / 60.0f); }
};

}  // namespace

TEST_F(SceneSwitching, ImmediateRequestMakesTheSceneAtOnceAndLaterOnesWaitTwoFrames)
{
    ASSERT_NE(SceneManager::RequestScene(kSceneSplash, true), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"clear subscriptions", "init 3 Data/Scripts/Scenes/SplashScene.res"}));
    g_log.clear();

    EXPECT_EQ(SceneManager::RequestScene(kSceneMainMenu, false), nullptr);
    Frame();  // the wait ends at its first update; the current scene is not updated
    EXPECT_EQ(SceneManager::CurrentKind(), kSceneSplash);
    Frame();  // the second frame makes the new scene
    EXPECT_EQ(SceneManager::CurrentKind(), kSceneMainMenu);
    EXPECT_EQ(g_log, (std::vector<std::string>{"release 3", "clear subscriptions",
                                               "init 1 Data/Scripts/Scenes/AuthorizeScene.res"}));
    g_log.clear();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"update 1"}));
}

TEST_F(SceneSwitching, LastRequestWinsAndRequestsEveryFrameKeepTheManagerWaiting)
{
    SceneManager::RequestScene(kSceneSplash, true);
    SceneManager::RequestScene(kSceneHiddenObject, false);
    SceneManager::RequestScene(kSceneMainMenu, false);
    for (int i = 0; i < 5; ++i) {
        Frame();
        SceneManager::RequestScene(kSceneMainMenu, false);  // Escape held in the splash
    }
    EXPECT_EQ(SceneManager::CurrentKind(), kSceneSplash);
    Frame();
    Frame();
    EXPECT_EQ(SceneManager::CurrentKind(), kSceneMainMenu);
}

TEST_F(SceneSwitching, FailedInitialisationLeavesNoSceneAndForwardersDoNothing)
{
    g_failInit = true;
    SceneManager::RequestScene(kSceneSplash, true);
    g_log.clear();
    EXPECT_EQ(SceneManager::RequestScene(kSceneHiddenObject, true), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"release 3", "clear subscriptions",
                                               "init 4 Data/Scripts/Scenes/HidingObjectsScene.res", "release 4"}));
    EXPECT_EQ(SceneManager::Current(), nullptr);
    g_log.clear();
    Frame();
    SceneManager::RenderBack();
    EXPECT_TRUE(g_log.empty());
    // A kind outside 1..5 makes nothing and keeps nothing.
    EXPECT_EQ(SceneManager::RequestScene(9, true), nullptr);
}

namespace {

bool g_hasProfile = false;

// The game's own next-location scene among recording scenes of every other kind.
std::unique_ptr<CBaseScene> MakeNextLocationAmongRecordingScenes(int kind)
{
    return kind == kSceneNextLocation ? MakeGameScene(kind) : std::make_unique<RecordingScene>(kind, true);
}

}  // namespace

TEST_F(SceneSwitching, NextLocationFreesTheLocationAndAsksForTheHiddenObjectSceneFrameExactly)
{
    Shell().releaseLocation = [] { g_log.push_back("release location"); };
    Shell().resetProgress = [] { g_log.push_back("reset progress"); };
    Shell().currentProfile = [](ShellProfileInfo*) { return g_hasProfile; };
    SceneManager::SetSceneFactory(MakeNextLocationAmongRecordingScenes);
    for (const bool profile : {true, false}) {
        SCOPED_TRACE(profile ? "with a profile" : "without a profile");
        g_hasProfile = profile;
        SceneManager::ReleaseScene();
        g_log.clear();
        auto* scene = dynamic_cast<CNextLocationScene*>(SceneManager::RequestScene(kSceneNextLocation, true));
        ASSERT_NE(scene, nullptr);
        std::vector<std::string> expected{"clear subscriptions", "release location"};
        if (profile) expected.push_back("reset progress");
        EXPECT_EQ(g_log, expected);
        EXPECT_EQ(scene->Fade().GetState(), CBlackBlender::kUncovering);
        EXPECT_EQ(scene->Fade().GetAlpha(), 255.0f) << "the pause starts black";

        Frame();  // the frame after creation makes the request
        EXPECT_EQ(SceneManager::State(), SceneManager::kWaiting);
        EXPECT_EQ(SceneManager::RequestedKind(), kSceneHiddenObject);
        EXPECT_FLOAT_EQ(scene->Fade().GetAlpha(), 255.0f - CBlackBlender::kFadeSpeed / 60.0f);
        Frame();
        EXPECT_EQ(SceneManager::CurrentKind(), kSceneNextLocation);
        Frame();
        EXPECT_EQ(SceneManager::CurrentKind(), kSceneHiddenObject);
    }
}

TEST(SceneBase, AnimationListPairsSlotsWithEntriesAndSkipsWhatItCannotMake)
{
    InSampleData data;
    StartHeadless(64, 64);
    ScratchFolder folder;
    auto entry = [](const char* name, int type) {
        return std::string("<object><name>") + name + "</name><position><x>0</x><y>0</y></position>"
               "<rotation>0</rotation><hide>0</hide><type>" + std::to_string(type) + "</type></object>";
    };
    folder.Write("anims.xml", "<Animations><Objects size=\"3\">" + entry("no_such_movie", 3) +
                                  entry("no_such_animation", 1) + entry("x", 0) + "</Objects></Animations>");
    CBaseScene scene;
    EXPECT_TRUE(scene.LoadAnimations("anims.xml"));
    EXPECT_TRUE(scene.Slots().empty());  // unknown names and other types make nothing
    EXPECT_EQ(scene.MovieCount(), 0u);
    EXPECT_FALSE(scene.LoadAnimations(""));
    EXPECT_FALSE(scene.LoadAnimations("missing.xml"));
    folder.Write("wrong_root.xml", "<animations/>");
    EXPECT_FALSE(scene.LoadAnimations("wrong_root.xml"));
    EXPECT_FALSE(scene.Init(nullptr));
}

TEST(SceneBase, DecorationsWaitTheirDelayThenPlayAndRestartAfterTheirIdleTime)
{
    InSampleData data;
    StartHeadless(64, 64);
    g_Hge->System_SetFrameTime(1.0f / 60.0f);
    LoadPluginModules();  // the declarations are read through the file-system module
    ASSERT_NE(g_Vfs, nullptr);
    AnimationManager::Load();
    CBaseScene scene;
    ASSERT_TRUE(scene.LoadAnimations("Data/Scripts/Scenes/AuthorizeAnim.xml"));
    ASSERT_EQ(scene.Slots().size(), 1u);
    EXPECT_EQ(scene.Slots()[0].state, 0);
    EXPECT_FLOAT_EQ(scene.Slots()[0].delay, 2.5f);
    auto updatesWhile = [&](int state) {
        int frames = 0;
        while (scene.Slots()[0].state == state && frames < 1000) {
            scene.Update(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    };
    // 2.5 s at one second per second, ending once within 1.0 of zero; the 4-frame loop at 8 frames per second
    // shows 0, 1, 2 and wraps (the manager's finished flag); then the idle time of 2 s.
    EXPECT_EQ(updatesWhile(0), 91);
    EXPECT_EQ(updatesWhile(1), 24);
    EXPECT_FLOAT_EQ(scene.Slots()[0].delay, 2.0f);
    EXPECT_EQ(updatesWhile(0), 61);
    scene.Release();
    EXPECT_TRUE(scene.Slots().empty());
    AnimationManager::ReleaseAll();
}

namespace {

// The splash scene over a folder of pictures, updated as the frame function does.
class SplashTiming : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 64);
        g_Hge->System_SetFrameTime(1.0f / 60.0f);
        ResetShellServices();
        MainResources = &resources_;
    }
    void TearDown() override
    {
        MainResources = nullptr;
        ResetShellServices();
    }
    hgeResourceManager resources_{nullptr};
};

}  // namespace

TEST_F(SplashTiming, EachPictureFadesInHoldsAndFadesOutFrameExactly)
{
    ScratchFolder folder;
    std::vector<uint32_t> white(4 * 2, 0xFFFFFFFF);
    folder.WritePng("branding/b.png", white, 4, 2);
    folder.WritePng("branding/a.png", white, 2, 2);
    folder.Write("branding/notes.txt", "not a picture");
    CSplashScene splash;
    ASSERT_TRUE(splash.Init("none.res"));
    ASSERT_EQ(splash.PictureCount(), 2u);

    // Frame counts at 1/60 s: 500 alpha per second reaches 255 in 31 updates (snapping within 1), the 3 s hold
    // ends in 121 (snapping once below 1.0), the fade out in 31 again. A step that enters a phase hands over to
    // it in the same update: the start update fades in first, the update that ends the fade in is the first of
    // the hold, the one that ends the hold the first of the fade out; the next picture starts in the update
    // after the last fade-out step.
    std::vector<int> phaseChanges;
    int lastPhase = splash.Phase(), lastIndex = 0;
    splash.Update(0);  // the start
    EXPECT_EQ(splash.State(), CSplashScene::kShowing);
    for (int frame = 1; frame <= 400 && splash.State() != CSplashScene::kDone; ++frame) {
        splash.Update(0);
        if (splash.Phase() != lastPhase || splash.PictureIndex() != lastIndex) phaseChanges.push_back(frame);
        lastPhase = splash.Phase();
        lastIndex = splash.PictureIndex();
    }
    EXPECT_EQ(phaseChanges, (std::vector<int>{30, 150, 180, 211, 331, 361}));
    EXPECT_EQ(splash.State(), CSplashScene::kDone);
    splash.Release();
}

TEST_F(SplashTiming, NoPicturesGoesStraightToTheMainMenu)
{
    ScratchFolder folder;
    CSplashScene splash;
    ASSERT_TRUE(splash.Init("none.res"));
    splash.Update(0);
    EXPECT_EQ(splash.State(), CSplashScene::kDone);
    splash.Release();
}

namespace {

std::vector<std::string> g_steps;

void RecordStep(const char* step)
{
    g_steps.emplace_back(step);
}

}  // namespace

TEST(FrameOrder, NormalAndLoadingFramesTakeTheirStepsInOrder)
{
    StartHeadless(64, 64);
    ResetShellServices();
    Shell().applyPhysicsForces = [] {};
    SetFrameStepObserver(RecordStep);

    g_steps.clear();
    FrameCallback();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"cursor-container", "gui-input", "layout-aid-pick",
                                                  "cursor-animation", "layout-aid-move", "edge-scroller",
                                                  "draw-queue", "spawned-animations", "lights",
                                                  "scene-background", "gui-update", "hint-steps", "scene-manager",
                                                  "sound-manager", "escape"}));
    g_steps.clear();
    RenderCallback();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"scene-background", "scene-back", "backdrop", "scene-overlay",
                                                  "gui-controls", "scene-front", "dialogs", "frame-end"}));

    LevelLoadedFlag = false;
    g_steps.clear();
    FrameCallback();
    RenderCallback();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"cursor-container", "scene-update-while-loading",
                                                  "scene-background", "scene-render-while-loading",
                                                  "scene-overlay", "frame-end"}));
    LevelLoadedFlag = true;
    SetFrameStepObserver(nullptr);
}

TEST(FrameOrder, BackdropFadesTowardTheParameterWhileModalAndStaysForAFinishedStory)
{
    StartHeadless(64, 64);
    g_Hge->System_SetFrameTime(1.0f / 60.0f);
    ResetShellServices();
    static bool modal = true;
    Shell().modalStackEmpty = [] { return !modal; };
    ModalBackdropAlpha = 0;
    RenderCallback();
    EXPECT_NEAR(ModalBackdropAlpha, 500.0f / 60.0f, 0.01f);
    for (int i = 0; i < 60; ++i) RenderCallback();
    EXPECT_FLOAT_EQ(ModalBackdropAlpha, 128.0f);  // the sample parameter's default
    modal = false;
    PendingSceneAction = 3;
    RenderCallback();
    EXPECT_FLOAT_EQ(ModalBackdropAlpha, 128.0f);
    PendingSceneAction = 0;
    RenderCallback();
    EXPECT_LT(ModalBackdropAlpha, 128.0f);
    ResetShellServices();
}
