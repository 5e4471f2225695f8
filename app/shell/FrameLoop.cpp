/*
 * Runs each frame in two halves: FrameCallback takes input and advances GUI, scene and sound in a
 * fixed order, then RenderCallback draws from the background up to the cursor. Both test
 * LevelLoadedFlag and take a short path while a level loads, leaving the GUI to the loader. The
 * halves share the pending cursor index, set during a frame and applied late in drawing. The focus
 * callbacks switch RenderActive, which stops and resumes drawing. The engine goes on as long as
 * the frame function returns false.
 */
#include "FrameLoop.h"

#include "AnimationManager.h"
#include "CodePage1251.h"
#include "CurrentProfile.h"
#include "CursorSet.h"
#include "EdgeScroller.h"
#include "EngineGlobal.h"
#include "GameParamsFormat.h"
#include "LevelLoading.h"
#include "Lights.h"
#include "Motion.h"
#include "RenderTargetList.h"
#include "RunWindowMode.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "Startup.h"
#include "SoundManager.h"
#include "SpriteDrawQueue.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"
#include "hgeGUI.h"
#include "hgeSprite.h"

namespace {

constexpr int kPhysicsLayout = 0;
constexpr int kMainMenuLayout = 1;
constexpr int kHiddenObjectLayout = 2;
constexpr int kSplashLayout = 3;
constexpr float kBackdropSpeed = 500.0f;    // alpha per second
constexpr float kLayoutAidStep = 0.03f;
constexpr float kLayoutAidShiftStep = 1.0f;
constexpr float kWideOverlayScale = 0.8f;
constexpr int kWideScreenWidth = 1280;

FrameStepObserver g_observer = nullptr;

void Step(const char* name)
{
    if (g_observer) g_observer(name);
}

void PassInputToGui()
{
    if (char c = TypedCharacter()) ShellGui::OnChar(c);
    if (int key = g_Hge->Input_GetKey()) ShellGui::OnKey(key);
}

// Picks the control under the mouse while the right button is down. A click on empty space keeps
// the earlier pick, since a null result is not stored.
void LayoutAidPick()
{
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    CBaseGui* picked = nullptr;
    ShellGui::Pick(x, y, ShellGui::CurrentLayout(), &picked);
    if (picked && g_Hge->Input_GetKeyState(HGEK_RBUTTON)) LayoutAidControl = picked;
}

void LayoutAidMove()
{
    if (LayoutAidControl) {
        float x = 0, y = 0;
        ShellGui::GetPosition(LayoutAidControl, &x, &y);
        // The step is per frame, not per second: at 60 frames a second 0.03 gives 1.8 units a
        // second, and Shift gives 60.
        const float step = g_Hge->Input_GetKeyState(HGEK_SHIFT) ? kLayoutAidShiftStep : kLayoutAidStep;
        float dx = 0, dy = 0;
        if (g_Hge->Input_GetKeyState(HGEK_LEFT)) dx -= step;
        if (g_Hge->Input_GetKeyState(HGEK_RIGHT)) dx += step;
        if (g_Hge->Input_GetKeyState(HGEK_UP)) dy -= step;
        if (g_Hge->Input_GetKeyState(HGEK_DOWN)) dy += step;
        // Both positions move by the same amount, so the distance between the initial and the
        // current one is kept.
        ShellGui::MoveInitialPosition(LayoutAidControl, dx, dy);
        ShellGui::SetPosition(LayoutAidControl, x + dx, y + dy);
    }
    CBaseGui* debug = ShellGui::Find(ShellGui::CurrentLayout(), "text_debug_gui_int");
    if (!debug) return;
    const bool on = LayoutAidControl != nullptr;
    ShellGui::SetVisible(debug, on);
    ShellGui::SetEnabled(debug, on);
    if (on) {
        float x = 0, y = 0;
        ShellGui::GetPosition(LayoutAidControl, &x, &y);
        // The text cuts off fractions, so at the small step a number changes only about every 33
        // frames.
        ShellGui::SetText(debug, FormatString("Debug Gui: %s, coord X: %d, Y: %d", ShellGui::Name(LayoutAidControl),
                                              static_cast<int>(x), static_cast<int>(y)));
    }
}

void HandleEscape()
{
    // The next-location pause has no layout of its own: the hidden-object layout it follows is emptied but
    // still current, and its missing exit dialog is no reason to end the program.
    if (SceneManager::CurrentKind() == kSceneNextLocation) return;
    const int layout = ShellGui::CurrentLayout();
    if (layout == kMainMenuLayout || layout == kHiddenObjectLayout) {
        // Each press, not the held key: the next press closes the exit dialog the last one opened, as its cancel.
        if (!g_Hge->Input_KeyDown(HGEK_ESCAPE)) return;
        CBaseGui* exitDialog = ShellGui::Find(layout, "exit_dialog");
        // A layout that failed to load still lets the player leave.
        if (!exitDialog) g_Hge->System_PostQuit();
        else if (ShellGui::IsEnabled(exitDialog)) ShellGui::Close(exitDialog, false);
        else ShellGui::Open(exitDialog);
        return;
    }
    // From here the held key counts, so these branches can run on many frames in a row. The
    // physics branch opens its dialog only while it is not enabled, so holding Escape does not
    // open it again.
    if (!g_Hge->Input_GetKeyState(HGEK_ESCAPE)) return;
    // The physics levels ask as the menu does once their layout has an exit dialog; without one Escape quits.
    if (layout == kPhysicsLayout) {
        CBaseGui* exitDialog = ShellGui::Find(layout, "exit_dialog");
        if (exitDialog && !ShellGui::IsEnabled(exitDialog)) ShellGui::Open(exitDialog);
        if (!exitDialog) g_Hge->System_PostQuit();
    } else if (layout == kSplashLayout) {
        ShellGui::CloseModalDialogs(nullptr);
        SceneManager::RequestScene(kSceneMainMenu, false);
    } else {
        g_Hge->System_PostQuit();
    }
}

void DrawBackdrop()
{
    if (!BlackSprite) return;
    const DWORD alpha = static_cast<DWORD>(ModalBackdropAlpha);
    // Replaces the sprite's own alpha with the animated one and keeps its colour: alpha 128 puts
    // 0x80 in the top byte.
    DrawSprite(BlackSprite, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, (alpha << 24) | (BlackSprite->GetColor() & 0x00FFFFFF));
}

void FrameEnd()
{
    Step("frame-end");
    // The overlay has a horizontal scale of its own, 0.8, which brings 1280 units down to 1024.
    // The second call sets WideScreenScale for the cursor and for what the caller draws
    // afterwards.
    g_Hge->Gfx_SetTransform(0, 0, 0, 0, 0, kWideOverlayScale, 1);
    if (WideScreenSprite && ViewTransform::screenWidth == kWideScreenWidth) WideScreenSprite->Render(0, 0);
    g_Hge->Gfx_SetTransform(0, 0, 0, 0, 0, WideScreenScale, 1);
    if (hgeGUI* cursor = CursorSet::Container()) cursor->Render();
}

}  // namespace

void SetFrameStepObserver(FrameStepObserver observer)
{
    g_observer = observer;
}

char TypedCharacter()
{
    int cp = g_Hge ? g_Hge->Input_GetChar() : 0;
    if (cp <= 0) return 0;
    int byte = UnicodeToCp1251(static_cast<char32_t>(cp));
    // Bytes above 0x7F turn negative where char is signed, but stay non-zero: the Cyrillic capital
    // A, 0xC0, becomes -64 and still passes the caller's test.
    return byte > 0 ? static_cast<char>(byte) : 0;
}

bool FrameCallback()
{
    BringToFrontWhenAsked();
    // Every frame starts from cursor 0; code that wants another one during the frame sets the
    // pending index, which RenderCallback applies.
    PendingCursorIndex = 0;
    CursorSet::SelectCursor(0);
    const float dt = g_Hge->Timer_GetDelta();
    if (hgeGUI* cursor = CursorSet::Container()) cursor->Update(dt);
    Step("cursor-container");
    // The acquire load makes what the loader wrote before its release store visible here. Until
    // then the GUI, the sound update and Escape are all skipped.
    if (!LevelLoadedFlag.load(std::memory_order_acquire)) {
        Step("scene-update-while-loading");
        SceneManager::UpdateWhileLoading(dt);
        return false;
    }
    Step("gui-input");
    PassInputToGui();
    Step("layout-aid-pick");
    LayoutAidPick();
    Step("cursor-animation");
    AnimationManager::UpdateAnimation(CursorAnimation, dt);
    Step("layout-aid-move");
    LayoutAidMove();
    Step("edge-scroller");
    EdgeScroller::Update();
    Step("draw-queue");
    SpriteDrawQueue::Update(dt);
    Step("spawned-animations");
    AnimationManager::UpdateSpawned(dt);
    Step("lights");
    LightsManager::Update(dt);
    if (!IsPhysicsSimulationStopped()) {
        Step("physics-forces");
        if (Shell().applyPhysicsForces) Shell().applyPhysicsForces();
    }
    Step("scene-background");
    SceneBackground::Update();
    Step("gui-update");
    {
        // RenderCallback takes the same lock around the dialogs. It is recursive, so code called
        // from the GUI update may lock it again on this thread.
        std::lock_guard<std::recursive_mutex> lock(FrameLock);
        ShellGui::Update(dt);
    }
    Step("hint-steps");
    if (Shell().updateHintSteps) Shell().updateHintSteps(dt);
    Step("scene-manager");
    SceneManager::Update(dt);
    Step("sound-manager");
    SoundManager::Update(dt);
    Step("escape");
    // Comes after the scene manager, so Escape acts on the layout that is current once the scene
    // has updated.
    HandleEscape();
    return false;
}

bool RenderCallback()
{
    if (!RenderActive) return false;
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFFFFFFFF);
    SetUpWideScreen();
    Step("scene-background");
    SceneBackground::Render();
    if (!LevelLoadedFlag.load(std::memory_order_acquire)) {
        Step("scene-render-while-loading");
        SceneManager::RenderWhileLoading();
        Step("scene-overlay");
        SceneManager::RenderOverlay();
        FrameEnd();
        g_Hge->Gfx_EndScene();
        return false;
    }
    // The GUI is read only once the level is loaded: while it loads, the loader builds the layout's dialogs.
    bool modal = !ShellGui::ModalStackEmpty();
    CBaseGui* subSub = ShellGui::Find(kHiddenObjectLayout, "subsublocation_dlg");
    // A visible "subsublocation_dlg" cancels the darkening even when other dialogs are on the
    // modal stack.
    if (subSub && ShellGui::IsVisible(subSub)) modal = false;
    CBaseGui* hintSplash = ShellGui::Find(kHiddenObjectLayout, "hint_splash");
    Step("scene-back");
    SceneManager::RenderBack();
    // The splash is drawn here, below the backdrop, unless the hook claims it for the current hint
    // step; a missing hook counts as no claim.
    if (hintSplash && ShellGui::IsVisible(hintSplash) &&
        !(Shell().hintStepUpperGui && Shell().hintStepUpperGui(hintSplash))) {
        Step("hint-splash");
        ShellGui::Render(hintSplash);
    }
    Step("backdrop");
    // While the pending action is 3 the backdrop keeps the alpha it has, neither rising nor
    // falling.
    if (PendingSceneAction != 3) {
        const float target = modal ? GameParams.black_alpha : 0.0f;
        MoveToward(&ModalBackdropAlpha, &target, kBackdropSpeed);
    }
    DrawBackdrop();
    Step("scene-overlay");
    SceneManager::RenderOverlay();
    Step("gui-controls");
    ShellGui::RenderControls();
    Step("scene-front");
    SceneManager::RenderFront();
    Step("dialogs");
    {
        std::lock_guard<std::recursive_mutex> lock(FrameLock);
        // Second backdrop of the frame: the first darkened the scene's back, this one also covers
        // the overlay, the controls and the scene's front. Only the dialogs drawn next stay
        // bright.
        DrawBackdrop();
        ShellGui::RenderDialogs();
    }
    // Index 0 needs no call, as FrameCallback has already selected it.
    if (PendingCursorIndex != 0) CursorSet::SelectCursor(PendingCursorIndex);
    PendingCursorIndex = 0;
    if (CBaseGui* debug = ShellGui::Find(ShellGui::CurrentLayout(), "text_debug_gui_int")) {
        ShellGui::SetVisible(debug, hintSplash != nullptr);
        ShellGui::SetEnabled(debug, hintSplash != nullptr);
        if (hintSplash) ShellGui::Render(debug);
    }
    FrameEnd();
    float mx = 0, my = 0;
    g_Hge->Input_GetMousePos(&mx, &my);
    CurrentProfileSettings settings;
    const bool hasProfile = ReadCurrentProfileSettings(&settings);
    // Without a profile the settings were not read, so hasProfile is tested first.
    if (g_Hge->Input_IsMouseOver() && !(hasProfile && settings.custom_cursor)) {
        Step("cursor-animation");
        AnimationManager::RenderAnimation(CursorAnimation, mx, my, 0.0f);
    }
    g_Hge->Gfx_EndScene();
    bool decided = false;
    const bool fullScreen = FullScreenForRun(hasProfile, settings.full_screen, &decided);
    // Comes after Gfx_EndScene because a change of window mode resets the device, which must not
    // happen inside a scene. With neither a profile nor a choice for the run, decided is false and
    // the mode stays.
    if (decided) g_Hge->System_SetState(HGE_WINDOWED, !fullScreen);
    return false;
}

bool FocusLostCallback()
{
    WindowFocused = false;
    SoundId music = SoundManager::GetBackgroundMusicId();
    // A negative id means no background music is set.
    if (music >= 0) {
        SoundManager::SetVolume(music, 0, true);
        SoundManager::Play(music, true, 0);
    }
    // One last black frame, drawn before RenderActive goes false and RenderCallback stops drawing.
    if (g_Hge->Gfx_BeginScene()) {
        g_Hge->Gfx_Clear(0);
        g_Hge->Gfx_EndScene();
    }
    RenderActive = false;
    return true;
}

bool FocusGainCallback()
{
    WindowFocused = true;
    RenderActive = true;
    if (Shell().applyProfileSettings) Shell().applyProfileSettings();
    return true;
}

bool GfxRestoreCallback()
{
    // The render targets come back first, so the scenes' handler runs with them already restored.
    RenderTargetList::Restore();
    SceneManager::OnDeviceRestored();
    return true;
}

bool DeviceLostCallback()
{
    SceneManager::OnDeviceLost();
    return true;
}
