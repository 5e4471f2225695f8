/*
 * Runs a physics puzzle level as one shell scene: Init builds the world and wires the buttons,
 * Update advances the simulation and the editing keys, and RenderBack draws the result under a
 * veil that fades in during a replay. The physics work goes through a table of function pointers,
 * each tested before its call, so a missing hook skips its step instead of crashing. A replay
 * switches off world stepping and the sprite queue while the session hook keeps running. Release
 * also resets the debug drawing and world size that outlive the scene.
 */
#include "CBaseGameScene.h"

#include "CurrentProfile.h"
#include "CursorSet.h"
#include "EngineGlobal.h"
#include "MainResources.h"
#include "Motion.h"
#include "PhysicsSceneHooks.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "SoundManager.h"
#include "SpriteDrawQueue.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "VfsInterface.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

constexpr int kLayout = 0;
constexpr int kGuiCodeMouseEntered = 1;
constexpr int kButtonPressed = 2;

const PhysicsSceneHooks& Hooks()
{
    return GetPhysicsSceneHooks();
}

// A named sound once, at the profile's sound volume (silent while the window has no focus).
void PlaySound(const char* name)
{
    const SoundId id = SoundManager::GetSoundId(name);
    CurrentProfileSettings settings;
    // A negative id or unreadable profile settings end the call without a sound, and the caller is
    // not told.
    if (id < 0 || !ReadCurrentProfileSettings(&settings)) return;
    const int volume = WindowFocused ? settings.sound_volume : 0;
    SoundManager::SetVolume(id, volume, true);
    SoundManager::Play(id, false, volume);
}

// True only when the file system exists, offers the query and reports unpacked data; if any of
// these is missing, the developer keys stay off.
bool DeveloperMode()
{
    return g_Vfs && g_Vfs->IsPackMode && !g_Vfs->IsPackMode();
}

void OnMenu(void*, void*)
{
    SceneManager::RequestScene(kSceneMainMenu, false);
    PlaySound("menu_btn_press");
}

void OnMenuEntered(void*, void*)
{
    PlaySound("menu_btn_rollover");
}

void OnSettings(void*, void*)
{
    ShellGui::Open(ShellGui::Find(kLayout, "setting_dialog"));
}

}  // namespace

bool CBaseGameScene::Init(const char* resourceScript)
{
    // Calls the root Init directly and passes over CBaseInitializatorScene::Init, which would keep
    // a background already set; this scene puts up its own further down. Only a null script makes
    // it fail.
    if (!CBaseScene::Init(resourceScript)) return false;
    // The scene is made within one frame, so the system's busy cursor would never be seen.
    const PhysicsSceneHooks& hooks = Hooks();
    if (hooks.createLibrary) hooks.createLibrary();
    ViewTransform::InitWorldSize(ScreenSize.width > 0 ? ScreenSize.width : kVirtualWidth,
                                 ScreenSize.height > 0 ? ScreenSize.height : kVirtualHeight);
    // A level is drawn on one screen: the edge scroller must keep its camera there, or a mouse resting at the
    // bottom or right edge (the map's OK, the panel's foot) slides the world away and leaves a white field.
    ViewTransform::cameraX = ViewTransform::cameraY = 0.0f;
    // These assignments stay after InitWorldSize, which could otherwise overwrite them.
    ViewTransform::worldWidth = static_cast<float>(kVirtualWidth);
    ViewTransform::worldHeight = static_cast<float>(ViewTransform::screenHeight);
    ShellGui::LoadLayout(kLayout);
    // The scene's own default background, forgotten again before its set is freed (Release).
    if (resources_) UseOwnBackground(resources_->GetSprite(kDefaultBackSprite), resources_->GetTexture(kDefaultBackTexture));
    if (hooks.setSessionResources) hooks.setSessionResources(resources_.get());
    // A failed load is only recorded for WorldSceneLoaded; Init goes on and still succeeds.
    worldSceneLoaded_ = hooks.loadWorldScene && hooks.loadWorldScene(kWorldScenePath);
    // The scene always has a physics world, loaded hidden-object backdrop or not; the library's prototypes go
    // into it.
    if (hooks.createWorld) hooks.createWorld();
    if (hooks.loadLibrary) hooks.loadLibrary(kInstrumentResources, kInstrumentList);
    // The level opens stopped, so the pause button is shown pressed and disabled to match.
    if (hooks.setStopped) hooks.setStopped(true);
    if (CBaseGui* pause = ShellGui::Find(kLayout, "ButtonPause")) {
        ShellGui::SetEnabled(pause, false);
        ShellGui::SetButtonState(pause, kButtonPressed);
    }
    if (CBaseGui* menu = ShellGui::Find(kLayout, "ButtonMenu")) {
        ShellGui::Subscribe(kGuiChannelControls, kGuiCodeClick, menu, this, OnMenu);
        ShellGui::Subscribe(kGuiChannelControls, kGuiCodeMouseEntered, menu, this, OnMenuEntered);
    }
    if (CBaseGui* settings = ShellGui::Find(kLayout, "ButtonSettings"))
        ShellGui::Subscribe(kGuiChannelControls, kGuiCodeClick, settings, this, OnSettings);
    if (hooks.startLevel) hooks.startLevel();
    overlay_ = MainResources ? MainResources->GetSprite("spt_brown") : nullptr;
    CursorSet::SelectCursor(0);
    return true;
}

// Compares the key with the state stored by the previous call, then stores the new one, so letting
// go reports true once: held true and key up gives true, and the next call finds held false. Each
// key therefore needs its own flag.
bool CBaseGameScene::Released(int key, bool* held)
{
    const bool down = g_Hge && g_Hge->Input_GetKeyState(key);
    const bool released = *held && !down;
    *held = down;
    return released;
}

void CBaseGameScene::UpdateDeveloperKeys()
{
    CBaseGui* editMode = ShellGui::Find(kLayout, "edit_mode");
    CBaseGui* fps = ShellGui::Find(kLayout, "fps");
    // With packed data both labels are hidden and no key is read, so the stored key states stay as
    // they were.
    if (!DeveloperMode()) {
        ShellGui::SetVisible(editMode, false);
        ShellGui::SetVisible(fps, false);
        return;
    }
    const PhysicsSceneHooks& hooks = Hooks();
    ShellGui::SetVisible(editMode, true);
    // Released stands first in these conditions, so the stored state is refreshed even when the
    // hook is missing or, for C, editing is off.
    if (Released(HGEK_1, &key1_) && hooks.createInstrument) hooks.createInstrument("mirror", 0.0f, 300.0f);
    if (Released(HGEK_2, &key2_) && hooks.createInstrument) hooks.createInstrument("lazer", 150.0f, 400.0f);
    if (Released(HGEK_D, &keyD_)) {
        const bool on = hooks.toggleDebugDraw && hooks.toggleDebugDraw();
        SpriteDrawQueue::SetWorldDebug(on);
    }
    if (Released(HGEK_C, &keyC_) && editing_ && hooks.clearWorld) hooks.clearWorld();
    // E acts on the press: while it is held down keyE_ stays true, so the mode flips once and not
    // every frame.
    const bool eDown = g_Hge && g_Hge->Input_GetKeyState(HGEK_E);
    if (eDown && !keyE_) {
        editing_ = !editing_;
        if (g_Hge) g_Hge->System_Trace("editing", editing_ ? "1" : "0");
        if (editMode) {
            ShellGui::SetVisible(editMode, true);
            ShellGui::SetText(editMode, editing_ ? kEditingText : kPlayText);
            if (hooks.setEditing) hooks.setEditing(editing_);
        }
    }
    keyE_ = eDown;
    // The frame rate is the level editor's: a player of the levels never sees it.
    ShellGui::SetVisible(fps, editing_);
    if (fps && editing_) {
        ShellGui::SetEnabled(fps, true);
        ShellGui::SetText(fps, FormatString("FPS: %d", g_Hge ? g_Hge->Timer_GetFPS() : 0));
    }
}

void CBaseGameScene::Update(float dt)
{
    // An open modal dialog freezes the level, keys included. The key states are kept too, so a D
    // held when the dialog opens and let go during it counts as released in the first update
    // afterwards.
    if (!ShellGui::ModalStackEmpty()) return;
    const PhysicsSceneHooks& hooks = Hooks();
    const bool replaying = hooks.isReplaying && hooks.isReplaying();
    if (!replaying && hooks.stepWorld) hooks.stepWorld(dt);
    UpdateDeveloperKeys();
    // Placement is updated only until the level is stored; from then on the tool tip is hidden
    // every frame. A missing hook counts as not stored.
    if (!(hooks.isLevelStored && hooks.isLevelStored())) {
        if (hooks.updatePlacement) hooks.updatePlacement(dt);
    } else {
        ShellGui::SetVisible(ShellGui::Find(kLayout, "tool_tip"), false);
    }
    if (hooks.updateSession) hooks.updateSession(dt);
}

void CBaseGameScene::RenderBack()
{
    const PhysicsSceneHooks& hooks = Hooks();
    const bool replaying = hooks.isReplaying && hooks.isReplaying();
    if (!replaying) SpriteDrawQueue::Render();
    if (hooks.renderSession) hooks.renderSession();
    if (hooks.renderPlacement) hooks.renderPlacement();
    const float target = replaying ? kOverlayAlpha : 0.0f;
    // Only the target jumps when a replay starts or ends; the alpha follows it, so the veil fades
    // both ways. At 500 per second, going from 0 to 76.8 takes about 0.15 seconds.
    MoveToward(&overlayAlpha_, &target, kOverlaySpeed);
    if (overlay_) {
        const DWORD alpha = static_cast<DWORD>(overlayAlpha_);
        // Replaces the alpha byte and keeps the sprite's own colour: 76.8 is cut to 76, which puts
        // 0x4C in the top byte.
        DrawSprite(overlay_, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, (alpha << 24) | (overlay_->GetColor() & 0x00FFFFFF));
    }
}

void CBaseGameScene::Release()
{
    CBaseInitializatorScene::Release();
    if (Hooks().endLevel) Hooks().endLevel();
    // The debug flag belongs to the shared draw queue, so without this a D pressed here would
    // still show in the next scene.
    SpriteDrawQueue::SetWorldDebug(false);
    ViewTransform::ReleaseWorldSize();
    if (Shell().resetMiniGame) Shell().resetMiniGame();
}
