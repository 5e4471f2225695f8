#include "CHidingObjectsScene.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "EngineGlobal.h"
#include "GameParamsFormat.h"
#include "GuiEventHook.h"
#include "LevelLoading.h"
#include "LoaderThread.h"
#include "MainResources.h"
#include "SceneBackground.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "SpriteDrawQueue.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "VfsInterface.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// The resource script of the scene, as its initialisation was given it.
std::string HidingSceneResPath;

void Call(void (*hook)())
{
    if (hook) hook();
}

// GAME_LOAD_FRAMES: the loader holds each of its first two steps for that many frames, so a headless run sees
// the loading view for a known number of frames (0: no hold).
int LoadingHoldFrames()
{
    const char* text = std::getenv("GAME_LOAD_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 0;
}

// Holds until the frame; the frames of every hold are fixed from the load's start, so the main thread can wait
// for the loader once the last one has passed without the loader waiting on frames it would never see.
void HoldLoadingStep(int until)
{
    if (until <= 0 || !g_Hge) return;
    while (g_Hge->System_GetFrame() < until && !LevelLoadStopRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A held load publishes its end only when the main thread lets it, in the frame that then waits for it:
// the frame the level appears in never depends on how fast the loader's last step ran.
std::atomic<bool> HeldLoadReleased{false};

void WaitForHeldLoadRelease()
{
    while (!HeldLoadReleased.load(std::memory_order_acquire) && !LevelLoadStopRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SetProgress(float percent)
{
    LoadingProgress.store(percent, std::memory_order_release);
    if (g_Hge) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(percent));
        g_Hge->System_Trace("loading", text);
    }
}

void LoadingBackground()
{
    if (!MainResources) return;
    SceneBackground::SetSprites(MainResources->GetSprite(CHidingObjectsScene::kLoadingBackSprite), nullptr);
    SceneBackground::SetTexture(MainResources->GetTexture(CHidingObjectsScene::kLoadingBackTexture));
}

bool DeveloperData()
{
    return g_Vfs && g_Vfs->IsPackMode && !g_Vfs->IsPackMode();
}

}  // namespace

CHidingObjectsScene::CHidingObjectsScene() = default;

CHidingObjectsScene::~CHidingObjectsScene()
{
    // A scene destroyed without its release (a failed switch) still must not leave its loader running.
    LoaderThreadHandle::Stop();
    if (flowMade_) Call(Shell().destroyGameFlow);
}

bool CHidingObjectsScene::Init(const char* resourceScript)
{
    CBaseScene::Init(resourceScript);
    LoadingProgress.store(0.0f);
    LoadingBackground();
    HidingSceneResPath = resourceScript ? resourceScript : "";
    holdFrames_ = LoadingHoldFrames();
    loadStartFrame_ = g_Hge ? g_Hge->System_GetFrame() : 0;
    canvas_ = MainResources ? MainResources->GetSprite(kCanvasSprite) : nullptr;
    bar_ = MainResources ? MainResources->GetSprite(kBarSprite) : nullptr;

    fade_.Init();
    fade_.Start(true, true);
    ShellGui::Subscribe(kFadeEventChannel, kFadeCoveredEvent, &fade_, this, [](void*, void* listener) {
        auto* scene = static_cast<CHidingObjectsScene*>(listener);
        scene->fade_.Stop();
        LevelLoadedFlag.store(true, std::memory_order_release);
    });
    ShellGui::LoadLayout(kLayout);
    if (CBaseGui* exitDialog = ShellGui::Find(kLayout, "exit_dialog"))
        ShellGui::Subscribe(kGuiChannelControls, kGuiCodeDialogOk, exitDialog, this,
                            [](void*, void*) { if (g_Hge) g_Hge->System_PostQuit(); });
    Call(Shell().bindHintSplashButtons);
    ApplyDefaultBackground();
    if (!SceneBackground::GetTexture()) LoadingBackground();

    // The flow and its fade exist before the loader starts, so the loader only fills the flow and never
    // touches what the main thread draws meanwhile.
    if (Shell().createGameFlow) {
        Shell().createGameFlow();
        flowMade_ = true;
    }
    Call(Shell().startGameFlowFade);
    LoaderDoneFlag.store(false, std::memory_order_release);
    LevelLoadedFlag.store(false, std::memory_order_release);
    HeldLoadReleased.store(false, std::memory_order_release);
    if (!LoaderThreadHandle::Start([this] { LoaderThread(this); })) {
        // No thread to load on: the level counts as loaded with what it has.
        LoaderDoneFlag.store(true, std::memory_order_release);
        LevelLoadedFlag.store(true, std::memory_order_release);
    }
    return true;
}

void CHidingObjectsScene::LoaderThread(CHidingObjectsScene* scene)
{
    const int hold = scene->holdFrames_, start = scene->loadStartFrame_;
    // Each step begins only while no stop is asked for; a stopped loader goes straight to its end.
    SetProgress(kProgressFlow);
    HoldLoadingStep(hold > 0 ? start + hold : 0);
    if (!LevelLoadStopRequested()) Call(Shell().initGameFlow);
    if (!LevelLoadStopRequested()) {
        SetProgress(kProgressEditor);
        HoldLoadingStep(hold > 0 ? start + 2 * hold : 0);
    }
    if (!LevelLoadStopRequested()) Call(Shell().initSceneEditor);
    if (hold > 0) WaitForHeldLoadRelease();
    if (!LevelLoadStopRequested()) SetProgress(kProgressDone);
    LoaderDoneFlag.store(true, std::memory_order_release);
    LevelLoadedFlag.store(true, std::memory_order_release);
}

void CHidingObjectsScene::UpdateWhileLoading(float dt)
{
    // A held load (GAME_LOAD_FRAMES) ends in a known frame: the one after its two held steps, where the main
    // thread waits for the loader, so that every run shows the level from the same frame on.
    if (holdFrames_ > 0 && g_Hge && g_Hge->System_GetFrame() > loadStartFrame_ + 2 * holdFrames_) {
        HeldLoadReleased.store(true, std::memory_order_release);
        LoaderThreadHandle::Join();
    }
    if (LoaderDoneFlag.load(std::memory_order_acquire) && LoaderThreadHandle::Held()) {
        LoaderThreadHandle::Join();
        fade_.Start(false, false);
    }
    if (Shell().updateGameFlowFade) Shell().updateGameFlowFade(dt);
    fade_.Update(dt);
}

void CHidingObjectsScene::RenderWhileLoading()
{
    if (canvas_ && bar_ && !LoaderDoneFlag.load(std::memory_order_acquire)) {
        const hgeVector& at = GameParams.loading_position;
        DrawSprite(canvas_, at.x, at.y, 0.0f, 1.0f, 1.0f);
        float x = 0, y = 0, w = 0, h = 0;
        bar_->GetTextureRect(&x, &y, &w, &h);
        const float percent = LoadingProgress.load(std::memory_order_acquire);
        bar_->SetTextureRect(x, y, w * percent / 100.0f, h, true);
        DrawSprite(bar_, at.x + GameParams.delta_status.x, at.y + GameParams.delta_status.y, 0.0f, 1.0f, 1.0f);
        bar_->SetTextureRect(x, y, w, h, true);
    }
    Call(Shell().renderGameFlowFade);
    fade_.Render();
}

void CHidingObjectsScene::Update(float dt)
{
    // The loader is done by now; its handle is closed here when no loading frame saw it end.
    if (LoaderThreadHandle::Held() && LoaderDoneFlag.load(std::memory_order_acquire)) LoaderThreadHandle::Join();
    CBaseScene::Update(dt);
    if (Shell().updateGameFlow) Shell().updateGameFlow(dt);
    if (Shell().updateSceneEditor) Shell().updateSceneEditor(dt);
    const bool keyE = g_Hge && g_Hge->Input_GetKeyState(HGEK_E);
    if (keyE && !keyEWasDown_ && DeveloperData()) ToggleEditor();
    if (CBaseGui* fps = ShellGui::Find(kLayout, "fps")) {
        ShellGui::SetEnabled(fps, true);
        ShellGui::SetVisible(fps, true);
        ShellGui::SetText(fps, FormatString("FPS: %d", g_Hge ? g_Hge->Timer_GetFPS() : 0));
    }
    keyEWasDown_ = keyE;
}

void CHidingObjectsScene::ToggleEditor()
{
    editing_ = !editing_;
    CBaseGui* label = ShellGui::Find(kLayout, "edit_mode");
    if (!label) return;
    ShellGui::SetVisible(label, true);
    ShellGui::SetText(label, editing_ ? kEditingText : kPlayingText);
    EditingModeFlag = editing_;
    if (Shell().setEditingMode) Shell().setEditingMode(editing_);
}

void CHidingObjectsScene::RenderBack()
{
    Call(Shell().renderCurrentGameBack);
    SpriteDrawQueue::Flush();
    // Decorations drawn under the GUI have no place in this scene: only the others, and the movies.
    CBaseScene::RenderFront();
    Call(Shell().renderCurrentGame);
}

void CHidingObjectsScene::RenderFront()
{
    Call(Shell().renderGameFlow);
}

void CHidingObjectsScene::RenderOverlay()
{
    // While the loader runs its game is not published yet: only the fade is drawn.
    if (LevelLoadedFlag.load(std::memory_order_acquire)) Call(Shell().renderCurrentGame);
    Call(Shell().renderGameFlowFade);
}

void CHidingObjectsScene::Release()
{
    LoaderThreadHandle::Stop();
    ForgetOwnBackground();
    // The flow and the editor go before the layout and the resources they use: leaving may still finish the
    // running game and start the next one, which reads the HUD.
    Call(Shell().leaveGameFlow);
    Call(Shell().releaseSceneEditor);
    if (flowMade_) Call(Shell().destroyGameFlow);
    flowMade_ = false;
    CBaseScene::Release();
}
