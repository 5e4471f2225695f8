// The hidden-object scene host: its loader thread runs the flow's and the editor's initialisation behind the
// loading view, publishes the level with its two flags, stops at a safe point when the scene goes while it
// loads, and the overlay draws no game the loader has not finished. A game flow of the test's own stands in
// for the adventure's, through the shell's table.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CHidingObjectsScene.h"
#include "EngineGlobal.h"
#include "LevelLoading.h"
#include "LoaderThread.h"
#include "PresentTestUtil.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"

namespace {

using namespace std::chrono_literals;

std::mutex g_logMutex;
std::vector<std::string> g_log;
std::atomic<bool> g_gateOpen{true};
std::atomic<bool> g_waitForStop{false};

void Log(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(line);
}

void ClearLog()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
}

std::vector<std::string> Logged()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log;
}

std::string Progress()
{
    return std::to_string(static_cast<int>(LoadingProgress.load()));
}

// A flow that records what the scene asks of it, and on which side of the loading it is asked.
void InstallTestFlow()
{
    ShellServices& s = Shell();
    s.createGameFlow = [] { Log("create flow"); };
    s.destroyGameFlow = [] { Log("destroy flow"); };
    s.startGameFlowFade = [] { Log("flow fade"); };
    s.initGameFlow = [] {
        Log("init flow at " + Progress() + (LevelLoadedFlag ? " loaded" : " loading"));
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!g_gateOpen && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        if (!g_waitForStop) return;
        while (!LevelLoadStopRequested() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        Log(LevelLoadStopRequested() ? "flow stopped" : "flow never asked to stop");
    };
    s.initSceneEditor = [] { Log("init editor at " + Progress()); };
    s.leaveGameFlow = [] { Log("leave flow"); };
    s.releaseSceneEditor = [] { Log("release editor"); };
    s.unloadCurrentLayout = [] { Log("unload layout"); };
    s.renderCurrentGame = [] { Log("render game"); };
    s.renderGameFlowFade = [] { Log("render fade"); };
}

class HidingObjectsScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 64);
        g_Hge->System_SetFrameTime(1.0f / 60.0f);
        ResetShellServices();
        SceneManager::SetSceneFactory(nullptr);
        InstallTestFlow();
        ClearLog();
        g_gateOpen = true;
        g_waitForStop = false;
    }
    void TearDown() override
    {
        g_gateOpen = true;
        SceneManager::ReleaseScene();
        ResetShellServices();
        LevelLoadedFlag = true;
        LoaderDoneFlag = true;
    }
    // Loading frames until the level is loaded; false when it takes more than a few seconds.
    static bool LoadingFramesUntilLoaded()
    {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!LevelLoadedFlag.load(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() > until) return false;
            SceneManager::UpdateWhileLoading(1.0f / 60.0f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

}  // namespace

TEST_F(HidingObjectsScene, TheLoaderInitialisesFlowThenEditorAndPublishesTheLevelWhenBothAreDone)
{
    ASSERT_NE(SceneManager::RequestScene(kSceneHiddenObject, true), nullptr);
    ASSERT_TRUE(LoadingFramesUntilLoaded());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"create flow", "flow fade", "init flow at 60 loading",
                                                  "init editor at 95"}));
    EXPECT_TRUE(LoaderDoneFlag.load());
    EXPECT_FLOAT_EQ(LoadingProgress.load(), 100.0f);
    SceneManager::Update(1.0f / 60.0f);
    EXPECT_FALSE(LoaderThreadHandle::Held()) << "the first frame after loading closes the handle";

    ClearLog();
    SceneManager::ReleaseScene();
    // Leaving may finish the running game and start the next, which reads the HUD of the layout: the layout
    // goes last.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"leave flow", "release editor", "destroy flow", "unload layout"}));
}

TEST_F(HidingObjectsScene, LeavingDuringTheLoadStopsTheLoaderBeforeAnythingItUsesIsReleased)
{
    g_waitForStop = true;
    ASSERT_NE(SceneManager::RequestScene(kSceneHiddenObject, true), nullptr);
    // Wait until the loader is inside the flow's initialisation.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (Logged().size() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(Logged().size(), 3u);
    SceneManager::ReleaseScene();
    EXPECT_EQ(Logged(), (std::vector<std::string>{"create flow", "flow fade", "init flow at 60 loading",
                                                  "flow stopped", "leave flow", "release editor",
                                                  "destroy flow", "unload layout"}))
        << "the editor is not initialised once the stop is asked for, and the flow is left after the loader ends";
    EXPECT_FALSE(LoaderThreadHandle::Held());
    EXPECT_TRUE(LevelLoadedFlag.load()) << "the next scene runs its normal frames";
    EXPECT_FALSE(LevelLoadStopRequested()) << "the next load starts without the request";
}

TEST_F(HidingObjectsScene, TheOverlayDrawsOnlyTheFadeUntilTheLoaderPublishesItsGame)
{
    g_gateOpen = false;
    ASSERT_NE(SceneManager::RequestScene(kSceneHiddenObject, true), nullptr);
    // The loader logs as it enters the flow's initialisation, where the closed gate holds it: clear after that.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (Logged().size() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(Logged().size(), 3u);
    ClearLog();
    SceneManager::RenderOverlay();
    EXPECT_EQ(Logged(), (std::vector<std::string>{"render fade"}));
    g_gateOpen = true;
    ASSERT_TRUE(LoadingFramesUntilLoaded());
    ClearLog();
    SceneManager::RenderOverlay();
    EXPECT_EQ(Logged(), (std::vector<std::string>{"render game", "render fade"}));
}

TEST_F(HidingObjectsScene, ASceneBackgroundFromTheScenesOwnSetIsGoneOnceTheSceneIsReleased)
{
    InSampleData inSample;
    SceneBackground::Reset();
    // The physics scene takes its default background from its own resource set.
    ASSERT_NE(SceneManager::RequestScene(kScenePhysics, true), nullptr);
    ASSERT_NE(SceneBackground::GetBackSprite(), nullptr);
    ASSERT_NE(SceneBackground::GetTexture(), 0u);
    SceneManager::ReleaseScene();
    EXPECT_EQ(SceneBackground::GetBackSprite(), nullptr) << "the sprite was freed with the set";
    EXPECT_EQ(SceneBackground::GetTexture(), 0u);
}
