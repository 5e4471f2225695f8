/*
 * Runs the menu scene, whose buttons open dialogs or start a fade to black that is followed by the
 * action kept in pendingAction_. Init builds the layout, lights and wind and subscribes the
 * callbacks. A game start goes from StartPlay, sometimes by way of the offer dialog and
 * OnOfferClosed, to FadeToBlack; when the screen is covered, OnFadeCovered plays the intro or
 * requests the hidden-object scene. The intro ends in EndIntro, through the skip button or once
 * RenderFront finds the movie stopped. Profile data comes through the hooks of Shell(), which are
 * tested before use.
 */
#include "CAuthorizeScene.h"

#include "CurrentProfile.h"
#include "EngineGlobal.h"
#include "GameParamsFormat.h"
#include "GuiEventHook.h"
#include "HistoryFormat.h"
#include "Lights.h"
#include "MainResources.h"
#include "MovieLibrary.h"
#include "MoviePlayer.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "SoundManager.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "Wind.h"
#include "hgeResourceManager.h"

namespace {

constexpr int kLayout = 1;

const char* const kMenuButtons[] = {"Play",   "Exit", "Settings",    "ch_profile", "MGames",
                                    "Rating", "Help", "FreePlay", "Achievments", "History"};

// The listener is the scene pointer that Init gives to Subscribe. The cast is unchecked, so these
// callbacks may be registered with a CAuthorizeScene only.
CAuthorizeScene* Scene(void* listener)
{
    return static_cast<CAuthorizeScene*>(listener);
}

void OpenDialog(const char* name)
{
    ShellGui::Open(ShellGui::Find(kLayout, name));
}

void SetFreePlay(bool on)
{
    FreePlayMode = on;
}

// The profile's sound setting, silent while the window has no focus.
int ProfileSoundVolume()
{
    CurrentProfileSettings settings;
    if (!WindowFocused || !ReadCurrentProfileSettings(&settings)) return 0;
    return settings.sound_volume;
}

bool ProfileInfo(ShellProfileInfo* info)
{
    return Shell().currentProfile && Shell().currentProfile(info);
}

bool LoadProgress()
{
    return Shell().loadProgress && Shell().loadProgress();
}

// A progress of the story was read: one the physics levels alone wrote leaves the player new to the story.
bool StoryProgressLoaded()
{
    ShellProfileInfo info;
    // The progress is loaded first, so that storyStarted is read from the state after the load.
    return LoadProgress() && ProfileInfo(&info) && info.storyStarted;
}

// The menu's subscriptions: control, event code, what it does.
struct Binding {
    const char* control;
    int code;
    GuiEventCallback action;
};

// SetFreePlay comes before StartPlay in the first two entries because StartPlay, and later
// OnFadeCovered, read FreePlayMode. Both ways of closing profile_dialog do the same, while those
// of offer_dialog pass on the answer.
const Binding kBindings[] = {
    {"Play", kGuiCodeClick, [](void*, void* l) { SetFreePlay(false); Scene(l)->StartPlay(); }},
    {"FreePlay", kGuiCodeClick, [](void*, void* l) { SetFreePlay(true); Scene(l)->StartPlay(); }},
    {"Exit", kGuiCodeClick, [](void*, void*) { OpenDialog("exit_dialog"); }},
    {"exit_dialog", kGuiCodeDialogOk, [](void*, void*) { g_Hge->System_PostQuit(); }},
    {"Settings", kGuiCodeClick, [](void*, void*) { OpenDialog("setting_dialog"); }},
    {"ch_profile", kGuiCodeClick, [](void*, void*) { OpenDialog("profile_dialog"); }},
    {"MGames", kGuiCodeClick, [](void*, void*) { OpenDialog("mini_games_dialog"); }},
    {"Rating", kGuiCodeClick, [](void*, void*) { OpenDialog("records"); }},
    {"profile_dialog", kGuiCodeDialogOk, [](void*, void* l) { Scene(l)->OnProfileDialogClosed(); }},
    {"profile_dialog", kGuiCodeDialogOther, [](void*, void* l) { Scene(l)->OnProfileDialogClosed(); }},
    {"offer_dialog", kGuiCodeDialogOk, [](void*, void* l) { Scene(l)->OnOfferClosed(true); }},
    {"offer_dialog", kGuiCodeDialogOther, [](void*, void* l) { Scene(l)->OnOfferClosed(false); }},
    {"ButtonSkip", kGuiCodeClick, [](void*, void* l) { Scene(l)->OnSkipIntro(); }},
};

}  // namespace

CAuthorizeScene::CAuthorizeScene() = default;

CAuthorizeScene::~CAuthorizeScene() = default;

bool CAuthorizeScene::Init(const char* resourceScript)
{
    if (!CBaseScene::Init(resourceScript)) return false;
    SoundManager::Init();
    fade_.Init();
    fade_.Start(true, true);
    SetMenuLocked(false);
    for (const TThunderStormAuthorize& storm : GameParams.ThunderStorm) {
        // Lights that cannot be created are left out, so RenderFront can draw the list without
        // testing for null.
        if (LightInstance* light = CreateLight(storm.name.c_str(), &storm.pos)) lights_.push_back(light);
    }
    if (MainResources)
        SceneBackground::SetSprites(MainResources->GetSprite("spt_default_back"), nullptr);
    if (MainResources) SceneBackground::SetTexture(MainResources->GetTexture("tex_back_default"));
    ShellGui::LoadLayout(kLayout);
    leaves_ = CreateWind("leafs1");
    ice_ = CreateWind("ice1");
    RefreshWelcome();
    LoadHistory();

    for (const Binding& b : kBindings) {
        if (CBaseGui* control = ShellGui::Find(kLayout, b.control))
            ShellGui::Subscribe(kGuiChannelControls, b.code, control, this, b.action);
    }
    // A callback receives just two pointers and has no room for an action number, so each action
    // gets a lambda of its own. The unary plus turns the lambdas into function pointers, which
    // gives the conditional one common type. Any action other than help and achievements ends up
    // as history.
    auto fadeTo = [](int action) {
        return action == kActionHelp ? +[](void*, void* l) { Scene(l)->FadeToBlack(kActionHelp); }
             : action == kActionAchievements ? +[](void*, void* l) { Scene(l)->FadeToBlack(kActionAchievements); }
                                             : +[](void*, void* l) { Scene(l)->FadeToBlack(kActionHistory); };
    };
    const struct {
        const char* control;
        int action;
    } fades[] = {{"Help", kActionHelp}, {"Achievments", kActionAchievements}, {"History", kActionHistory}};
    for (const auto& f : fades) {
        if (CBaseGui* control = ShellGui::Find(kLayout, f.control))
            ShellGui::Subscribe(kGuiChannelControls, kGuiCodeClick, control, this, fadeTo(f.action));
    }
    // Closing what a fade opened flashes the screen from black again.
    for (const char* name : {"help_global", "achievements_dialog", "History"}) {
        CBaseGui* control = ShellGui::Find(kLayout, name);
        if (!control) continue;
        for (int code : {kGuiCodeDialogOk, kGuiCodeDialogOther})
            ShellGui::Subscribe(kGuiChannelControls, code, control, this,
                                [](void*, void* l) { Scene(l)->fade_.Start(true, true); });
    }
    ShellGui::Subscribe(kFadeEventChannel, kFadeCoveredEvent, &fade_, this,
                        [](void*, void* l) { Scene(l)->OnFadeCovered(); });

    CBaseGui* freePlay = ShellGui::Find(kLayout, "FreePlay");
    ShellGui::SetEnabled(freePlay, true);
    ShellProfileInfo info;
    if (ProfileInfo(&info)) {
        // The first ProfileInfo call tells whether there is a profile; the second reads the fields
        // again because loading the progress may change them. RefreshPlayButton and RefreshWelcome
        // follow the same order.
        LoadProgress();
        ProfileInfo(&info);
        ShellGui::SetEnabled(freePlay, info.freePlayUnlocked);
    }
    skip_ = ShellGui::Find(kLayout, "ButtonSkip");
    // The skip button stays hidden and disabled until OnFadeCovered starts the intro.
    ShellGui::SetVisible(skip_, false);
    ShellGui::SetEnabled(skip_, false);
    PendingSceneAction = 0;
    // Has to come after SetMenuLocked(false), which enables Play whatever the profile says; a
    // finished game turns it off again here.
    RefreshPlayButton();
    return true;
}

void CAuthorizeScene::RefreshPlayButton()
{
    ShellProfileInfo info;
    if (ProfileInfo(&info)) {
        LoadProgress();
        ProfileInfo(&info);
    }
    ShellGui::SetEnabled(ShellGui::Find(kLayout, "Play"), !info.gameFinished);
}

void CAuthorizeScene::SetMenuLocked(bool locked)
{
    for (const char* name : kMenuButtons) ShellGui::SetEnabled(ShellGui::Find(kLayout, name), !locked);
}

// There is one slot for the action, so a second fade started before the screen is covered replaces
// the action of the first.
void CAuthorizeScene::FadeToBlack(int action)
{
    fade_.Start(false, false);
    pendingAction_ = action;
}

void CAuthorizeScene::StartPlay()
{
    if (Shell().resetMiniGame) Shell().resetMiniGame();
    ShellProfileInfo info;
    if (!ProfileInfo(&info)) return;
    // StoryProgressLoaded stands first, so the progress is loaded in free play as well, where its
    // result does not matter. A story player without a started story gets the offer, and
    // OnOfferClosed carries on from there; with FreePlayMode set the fade starts at once.
    if (!StoryProgressLoaded() && !FreePlayMode) {
        OpenDialog("offer_dialog");
        return;
    }
    FadeToBlack(kActionStartGame);
    // With the buttons disabled, no other menu click can replace the pending game start during the
    // fade.
    SetMenuLocked(true);
}

void CAuthorizeScene::OnOfferClosed(bool ok)
{
    ShellProfileInfo info;
    if (!ProfileInfo(&info)) return;
    // OK turns relax mode off and any other closing turns it on; the game starts either way. The
    // mode is set before the profile is written, so that the file receives the answer.
    if (Shell().setRelaxMode) Shell().setRelaxMode(!ok);
    if (Shell().writeProfileFile) Shell().writeProfileFile();
    SetMenuLocked(true);
    FadeToBlack(kActionStartGame);
}

void CAuthorizeScene::OnFadeCovered()
{
    switch (pendingAction_) {
    case kActionStartGame:
        // The intro is for a story that has not begun: with play_logo set and storyStarted false
        // the movie plays, while free play or a started story goes straight to the scene request.
        if (GameParams.play_logo && !FreePlayMode && !StoryProgressLoaded()) {
            introPlaying_ = true;
            intro_ = MovieLibrary::CreatePlayer(GameParams.movie_name.c_str());
            ShellGui::SetVisible(skip_, true);
            ShellGui::SetEnabled(skip_, true);
        } else {
            SceneManager::RequestScene(kSceneHiddenObject, false);
        }
        break;
    case kActionHelp: OpenDialog("help_global"); break;
    case kActionAchievements: OpenDialog("achievements_dialog"); break;
    case kActionHistory: OpenHistoryComics(); break;
    default: break;
    }
}

void CAuthorizeScene::EndIntro()
{
    ShellGui::SetVisible(skip_, false);
    ShellGui::SetEnabled(skip_, false);
    introPlaying_ = false;
    if (intro_) intro_->Release();
    intro_.reset();
    // Keeps RenderFront drawing the black sprite after the movie is gone, so the menu does not
    // show again before the requested scene takes over.
    introFinished_ = true;
    SceneManager::RequestScene(kSceneHiddenObject, false);
}

void CAuthorizeScene::OnSkipIntro()
{
    EndIntro();
}

void CAuthorizeScene::OnProfileDialogClosed()
{
    SoundId id = SoundManager::GetSoundId("change_profile");
    const int volume = ProfileSoundVolume();
    SoundManager::SetVolume(id, volume, true);
    // Play applies this volume to the other effect channels too, so the current profile's setting
    // also reaches effects that are already playing. Without window focus the volume is 0.
    SoundManager::Play(id, false, volume);
    RefreshWelcome();
    RefreshPlayButton();
}

// Fills the greeting from the current profile, or empties it when there is none. Name and rank are
// taken before the progress is loaded, the free-play flag after it; without a profile FreePlay is
// disabled.
void CAuthorizeScene::RefreshWelcome()
{
    CBaseGui* name = ShellGui::Find(kLayout, "name_welcome");
    CBaseGui* rank = ShellGui::Find(kLayout, "rank_text");
    ShellProfileInfo info;
    const bool hasProfile = ProfileInfo(&info);
    ShellGui::SetText(name, hasProfile ? info.name : "");
    ShellGui::SetText(rank, hasProfile ? info.rankName : "");
    if (hasProfile && Shell().applyProfileSettings) Shell().applyProfileSettings();
    bool freePlay = false;
    if (hasProfile) {
        LoadProgress();
        ProfileInfo(&info);
        freePlay = info.freePlayUnlocked;
    }
    ShellGui::SetEnabled(ShellGui::Find(kLayout, "FreePlay"), freePlay);
}

void CAuthorizeScene::LoadHistory()
{
    THistoryCommics history;
    // When the file cannot be loaded history_ keeps what it held, and OpenHistoryComics passes
    // that on.
    if (LoadHistoryCommics(kHistoryPath, &history)) history_ = history.pages;
}

void CAuthorizeScene::OpenHistoryComics()
{
    CBaseGui* comics = ShellGui::Find(kLayout, "comics_dialog");
    ShellGui::SetComicsPages(comics, history_, MainResources);
    ShellGui::Open(comics);
}

void CAuthorizeScene::Update(float dt)
{
    fade_.Update(dt);
    CBaseScene::Update(dt);
    if (introPlaying_ && intro_) {
        intro_->Update(dt);
        intro_->Update(dt);
    }
    if (leaves_) leaves_->UpdateWind(dt);
    if (ice_) ice_->UpdateWind(dt);
    // Puts the view back at the origin every frame, whatever camera offset was set before.
    ViewTransform::cameraX = 0;
    ViewTransform::cameraY = 0;
}

void CAuthorizeScene::RenderBack()
{
    CBaseScene::RenderBack();
    if (leaves_) leaves_->RenderWind();
    if (ice_) ice_->RenderWind();
}

void CAuthorizeScene::RenderFront()
{
    CBaseScene::RenderFront();
    if (intro_) intro_->Render(nullptr);
    for (LightInstance* light : lights_) light->Render();
    fade_.Render();
    // The order of drawing does the covering: black goes over the scene, the lights and the fade,
    // and the movie and skip button are drawn after it to stay visible.
    if ((introPlaying_ || introFinished_) && BlackSprite)
        DrawSprite(BlackSprite, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF);
    if (introPlaying_) {
        // Without a movie of that name the screen stays black until the player skips.
        if (intro_) {
            intro_->Render(nullptr);
            // Tested after the frame is drawn, because EndIntro resets intro_ and nothing below
            // may use the player any more.
            if (intro_->IsStopped()) EndIntro();
        }
        ShellGui::Render(skip_);
    }
}

void CAuthorizeScene::Release()
{
    CBaseScene::Release();
    if (leaves_) leaves_->ClearWind();
    if (ice_) ice_->ClearWind();
    leaves_.reset();
    ice_.reset();
    // The loop takes each pointer by reference because RemoveLight wants its address. Clearing the
    // list afterwards leaves a repeated Release nothing to remove.
    for (LightInstance*& light : lights_) RemoveLight(&light);
    lights_.clear();
}
