// The game flow's initialisation, release, step queue and the wiring of the HUD and the dialogs.
#include "GameFlow.h"

#include <algorithm>
#include <cstdio>

#include "CBaseGame.h"
#include "CButton.h"
#include "CCheckBox.h"
#include "CComicsDialog.h"
#include "CDialogsDialog.h"
#include "CText.h"
#include "CXDialog.h"
#include "CirclesFormat.h"
#include "EngineGlobal.h"
#include "FlyToInventory.h"
#include "FlowTrace.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GoToMainMenu.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"
#include "LevelLoading.h"
#include "LocationLoading.h"
#include "LocationMapDialog.h"
#include "LocationSequence.h"
#include "MainResources.h"
#include "ModalDialogStack.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "RenderTargetList.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "ScenePlacer.h"
#include "ScoreAccumulator.h"
#include "TextHelpers.h"
#include "Wind.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// The flow that Active() hands out. It is a plain pointer: SetActive overwrites it without
// deleting anything, so whoever created the flow still has to destroy it.
GameFlow* g_active = nullptr;

// The event callbacks receive their listener as a bare pointer. The cast holds because Subscribe
// registers the flow itself (this) as the listener of every binding whose action calls Flow.
GameFlow* Flow(void* listener)
{
    return static_cast<GameFlow*>(listener);
}

CBaseGui* Control(const char* name)
{
    return FindGuiControl(kLayoutHiding, name);
}

// Null both when the layout lacks the control and when the control is of another class, so callers
// need only one test.
CXDialog* Dialog(const char* name)
{
    return dynamic_cast<CXDialog*>(Control(name));
}

CBaseGui* HudChild(const char* name)
{
    return HudDialog ? HudDialog->GetChild(name) : nullptr;
}

CBaseGui* MapChild(const char* name)
{
    CBaseGui* map = Control("global_map_dialog");
    return map ? map->GetChild(name) : nullptr;
}

hgeSprite* MainSprite(const char* name)
{
    return MainResources ? MainResources->GetSprite(name) : nullptr;
}

void OpenDialog(const char* name)
{
    if (CXDialog* dialog = Dialog(name)) dialog->Open();
}

// A dialog open already would be pushed a second time.
void OpenDialogUnlessOpen(const char* name)
{
    CXDialog* dialog = Dialog(name);
    if (!dialog || dialog->IsEnabled()) return;
    // The dialog's opening traces itself.
    dialog->Open();
}

void SetGamePaused(bool paused)
{
    // Setting the value it already has does nothing, so the trace holds one line for each real
    // change and not one for each call.
    if (PausedFlag == paused) return;
    PausedFlag = paused;
    TraceFlowEvent("game-paused", paused ? "1" : "0");
}

// The HUD's pause button shows the flow's pause: up again when the flow goes on by itself.
void ShowPauseReleased()
{
    auto* button = dynamic_cast<CButton*>(HudChild("ButtonPause"));
    if (button && button->IsEnabled() && button->IsLatching()) button->SetState(CButton::kStateNormal);
}

// Indexed by player: place 0 belongs to player 0 and place 1 to player 1. SelectPlayerButtons and
// Subscribe both rely on this order, for the HUD's buttons as well as for the map's.
const char* const kPlayerButtons[] = {"ButtonPlayer1", "ButtonPlayer2"};

// The dialogs the flow cannot go on without, although a layout may lack them.
const char* const kMustHaveDialogs[] = {"global_map_dialog", "exit_splash", "end_location_dialog", "alert_dialog"};

// One row ties an event of a named control to an action. The action's second argument is the
// listener; Subscribe walks the table and passes over rows whose control the layout lacks.
struct Binding {
    const char* name;
    bool hud;  // a child of the HUD panel, else a control of layout 2
    int code;
    GuiEventCallback action;
};

// A control may stand in several rows, one for each event code. OK and cancel of "dialog_dialogs"
// share an action, so either way of closing it moves the step queue on. The comics do the same
// only while ComicsOutsideFlowFlag is false, since comics opened from elsewhere must not pop a
// step of the flow.
const Binding kBindings[] = {
    {"ButtonPause", true, kGuiClick, [](void*, void*) { SetGamePaused(true); }},
    // A latched pause comes up with the next click, and the game goes on.
    {"ButtonPause", true, kGuiUnlatched, [](void*, void*) { SetGamePaused(false); }},
    {"ButtonMap", true, kGuiClick, [](void*, void*) { OpenDialog("laboratory_dialog"); }},
    // The player's settings from within a game, as the physics scene's HUD offers them; the jigsaw listens
    // for their OK.
    {"ButtonSettings", true, kGuiClick, [](void*, void*) { OpenDialogUnlessOpen("setting_dialog"); }},
    {"ButtonMenu", true, kGuiClick, [](void*, void* l) { Flow(l)->LeaveForMainMenu(); }},
    {"ButtonSkip", true, kGuiClick, [](void*, void* l) { Flow(l)->OnSkipButton(); }},
    {"ButtonHint", true, kGuiClick, [](void*, void* l) { Flow(l)->OnHintButton(); }},
    {"ButtonPlayer1", true, kGuiClick, [](void*, void* l) { Flow(l)->SwitchPlayer(0); }},
    {"ButtonPlayer2", true, kGuiClick, [](void*, void* l) { Flow(l)->SwitchPlayer(1); }},
    {"global_obj_btn", false, kGuiClick, [](void*, void*) { OpenDialog("glob_obj_dlg"); }},
    {"shop_btn", false, kGuiClick, [](void*, void*) { OpenDialog("shop_dialog"); }},
    {"left_rotate_btn", false, kGuiClick, [](void*, void*) { if (CurrentGame) CurrentGame->Rotate(true); }},
    {"right_rotate_btn", false, kGuiClick, [](void*, void*) { if (CurrentGame) CurrentGame->Rotate(false); }},
    {"template_btn", false, kGuiClick, [](void*, void*) { if (CurrentGame) CurrentGame->OnTemplateButton(); }},
    {"exit_splash", false, kGuiDialogOk, [](void*, void* l) { Flow(l)->OnEndDialogClosed(true); }},
    {"exit_splash", false, kGuiDialogCancel, [](void*, void* l) { Flow(l)->OnEndDialogClosed(false); }},
    {"shop_dialog", false, kGuiDialogCancel, [](void*, void* l) { Flow(l)->LeaveForMainMenu(); }},
    {"dialog_dialogs", false, kGuiDialogOk, [](void*, void* l) { Flow(l)->OnDialogStepClosed(); }},
    {"dialog_dialogs", false, kGuiDialogCancel, [](void*, void* l) { Flow(l)->OnDialogStepClosed(); }},
    {"comics_dialog", false, kGuiDialogOk,
     [](void*, void* l) { if (!ComicsOutsideFlowFlag) Flow(l)->OnDialogStepClosed(); }},
    {"comics_dialog", false, kGuiDialogCancel,
     [](void*, void* l) { if (!ComicsOutsideFlowFlag) Flow(l)->OnDialogStepClosed(); }},
    {"global_map_dialog", false, kGuiDialogOk, [](void*, void* l) { Flow(l)->OnMapChoice(); }},
    {"global_map_dialog", false, kGuiDialogCancel, [](void*, void* l) { Flow(l)->LeaveForMainMenu(); }},
    {"global_map_dialog_locations", false, kGuiDialogOk, [](void*, void* l) { Flow(l)->OnLocationsMapChoice(); }},
    {"global_map_dialog_locations", false, kGuiDialogCancel,
     [](void*, void* l) { Flow(l)->OnLocationsMapChoice(); }},
    {"help_dialog", false, kGuiDialogOk, [](void*, void* l) { Flow(l)->OnGameStepDone(); }},
    {"help_dialog", false, kGuiDialogCancel, [](void*, void* l) { Flow(l)->OnGameStepDone(); }},
    {"restart_splash", false, kGuiDialogCancel, [](void*, void*) { if (CurrentGame) CurrentGame->Restart(); }},
};

}  // namespace

GameFlow::GameFlow() = default;

GameFlow::~GameFlow()
{
    // No event reaches a flow that is gone (a scene switch empties the registry as well).
    GuiEventRegistry::RemoveListener(this);
    // Only this flow's own registration is withdrawn: if another flow has been made active before
    // this one is destroyed, that one stays active.
    if (g_active == this) g_active = nullptr;
}

GameFlow* GameFlow::Active()
{
    return g_active;
}

void GameFlow::SetActive(GameFlow* flow)
{
    g_active = flow;
}

// Null when the location has no block for the current player index, which callers such as
// RunFlowStep and MakeHelpKey test for.
TPlayerBlockDesc* GameFlow::CurrentBlock() const
{
    return CurrentLocation.FindPlayerBlock(CurrentPlayerIndex);
}

void GameFlow::LogMissingDialog(const char* name) const
{
    if (g_Hge)
        g_Hge->System_Log("The game flow needs the dialog \"%s\", which %s lacks: it goes on without it", name,
                          kFlowLayoutName);
}

// The order matters: the HUD comes first because HudChild looks inside it, then the shared
// sprites, the profile's progress, the choice and loading of the location, the map step, and last
// the event bindings. The stop checks between the stages let an abandoned load end early. Any
// early return leaves the flow without its bindings.
void GameFlow::InitGameFlow()
{
    HudDialog = Control("right_menu");
    if (!HudDialog) {
        if (g_Hge) g_Hge->System_Log("The game flow has no HUD: %s lacks \"right_menu\"", kFlowLayoutName);
        return;
    }
    // A missing dialog is only logged. The steps that need one test for it again and go on without
    // it.
    for (const char* name : kMustHaveDialogs)
        if (!Control(name)) LogMissingDialog(name);
    if (RenderTargetDesc* counter = RenderTargetList::Find("StandartCounter"); counter && counter->sprite)
        counter->sprite->SetBlendMode(BLEND_DEFAULT);

    HiddenObjectWorld::Instance().LoadInstruments();
    LoadSceneStateFile(kDefaultScene);
    circles_.Load(kCirclesPath);
    // Names without a sprite are dropped here, so the list holds no null and may be shorter than
    // the list of names, or empty.
    bubbleSprites_.clear();
    for (const std::string& name : GameParams.Bubbles)
        if (hgeSprite* sprite = MainSprite(name.c_str())) bubbleSprites_.push_back(sprite);
    if (LevelLoadStopRequested()) return;

    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // The progress is read also when the location was named by the map: the next location carries the
    // player's money, score and what was seen over, where a fresh record would lose them.
    bool loaded = false;
    // A progress without a location (only physics points so far) starts the story as new, keeping what it holds.
    if (profile)
        loaded = profile->LoadProgress() && RequestedLocationName.empty() && profile->progress.StoryStarted();
    timeGreen_ = MainSprite("spt_time_green");
    timeYellow_ = MainSprite("spt_time_yellow");
    timeOver_ = MainSprite("spt_time_over");
    sparkTimer_ = 0.0f;
    sparkTimerDrawn_ = false;
    if (!profile) return;
    CurrentPlayerIndex = profile->progress.player_index;

    // A location asked for by name comes first, then the last one of the loaded progress, then the
    // first of the list. A requested name makes loaded false even when the progress was read, so
    // the branch further down treats the location as a new start, with fresh times and no game
    // results.
    locationEntry_ = !RequestedLocationName.empty() ? LocationSequence::FindByName(RequestedLocationName)
                     : loaded                       ? LocationSequence::FindByName(profile->progress.last_location)
                                                    : LocationSequence::First();
    // This fallback serves a loaded progress only. A requested name that is not listed stays
    // without an entry and ends in the log line below.
    if (!locationEntry_ && loaded && LocationSequence::First()) {
        // A damaged or outdated progress: the player goes on from the first location with everything else kept.
        locationEntry_ = LocationSequence::First();
        const std::string& last = profile->progress.last_location;
        const std::string why = last.empty() ? std::string("names no location to go on in")
                                             : "names the location \"" + last + "\", which " + kLocationListPath +
                                                   " does not list";
        if (g_Hge)
            g_Hge->System_Log("The progress of \"%s\" %s: it goes on in the first location, \"%s\", with the rest "
                              "of the progress kept",
                              profile->name.c_str(), why.c_str(), locationEntry_->name.c_str());
        // Corrected here because the branch that otherwise stores the location's name runs only
        // when nothing was loaded.
        profile->progress.last_location = locationEntry_->name;
    }
    if (!locationEntry_) {
        if (g_Hge) g_Hge->System_Log("The game flow finds no location to play in %s", kLocationListPath);
        return;
    }
    if (LevelLoadStopRequested()) return;
    // A failed load may leave a game behind, so it is deleted and the global pointer cleared
    // before the way back to the menu.
    if (!LoadLocation(locationEntry_->name)) {
        delete CurrentGame;
        CurrentGame = nullptr;
        GoToMainMenu();
        return;
    }
    TraceFlowEvent("location-started", CurrentLocation.TechName.c_str());
    // The request has served its purpose; left set, it would override the saved progress at the
    // next start.
    RequestedLocationName.clear();
    // A new start gives each player block the location has its full game time, and saves at once.
    // An index without a block is passed over.
    if (!loaded) {
        for (int index : {0, 1})
            if (const TPlayerBlockDesc* block = CurrentLocation.FindPlayerBlock(index))
                profile->progress.GetLocationRecord(index).time_left = block->game_time;
        profile->progress.last_location = CurrentLocation.TechName;
        profile->progress.game_results.clear();
        profile->SaveProgress();
    }
    if (LevelLoadStopRequested()) return;
    OpenGlobalMapStep();

    Subscribe();
    hintGray_ = MainSprite("spt_hint_gray");
    hintGreen_ = MainSprite("spt_hint_green");
    hintText_ = MainSprite("spt_hint_text");
    // May be null, which the code below and LeaveGameFlow allow for. LeaveGameFlow releases the
    // effect.
    timeParticle_ = ParticleRegistry::CreateParticleEffect(GameParams.time_particle.c_str(), this, 0, false);
    if (timeParticle_) {
        if (timeParticle_->info.sprite) timeParticle_->info.sprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD);
        timeParticle_->Fire();
    }
    // The switch between players is offered only where the location has both: a switch to a block it lacks would
    // leave the flow without a player.
    // The map has them too: it covers the HUD, and a player whose rooms are done waits there for the other.
    const bool twoPlayers = CurrentLocation.FindPlayerBlock(0) && CurrentLocation.FindPlayerBlock(1);
    for (const char* name : kPlayerButtons)
        for (CBaseGui* button : {HudChild(name), MapChild(name)})
            if (button) {
                button->SetVisible(twoPlayers);
                button->SetEnabled(twoPlayers);
            }
    SelectPlayerButtons();
}

// Index 0 picks the first name and any other index the second. The control may be a check box or a
// plain button; a missing one fails both casts and is skipped.
void GameFlow::SelectPlayerButtons()
{
    const char* name = kPlayerButtons[CurrentPlayerIndex == 0 ? 0 : 1];
    // Checked, the other player's comes up: a switch from the map leaves the HUD's right as well.
    for (CBaseGui* control : {HudChild(name), MapChild(name)})
        if (auto* box = dynamic_cast<CCheckBox*>(control)) box->SetChecked(true);
        else if (auto* button = dynamic_cast<CButton*>(control)) button->OnClick(false);
}

// Looks up the HUD's texts and connects the controls to this flow. HudDialog must be set already,
// or every HUD lookup gives null and its binding is silently left out. The flow is the listener
// throughout, which is how the destructor can remove all the bindings with one call.
void GameFlow::Subscribe()
{
    textScores_ = HudChild("text_scores");
    textTimeLeft_ = HudChild("text_time_left");
    textEmotions_ = HudChild("text_emotions");
    textMoney_ = HudChild("text_money");
    for (const Binding& b : kBindings) {
        CBaseGui* source = b.hud ? HudChild(b.name) : Control(b.name);
        if (!source) continue;
        GuiEventRegistry::Subscribe(kControlEventChannel, b.code, source, this, b.action);
        // Compared as a string_view because == on two char pointers would compare addresses and
        // not the text.
        if (b.hud && std::string_view(b.name) == "ButtonHint") hintButton_ = source;
    }
    // The map's player buttons are children of the map dialog. The table knows only children of
    // the HUD and controls of the layout, so they are bound separately, in the order of
    // kPlayerButtons.
    const GuiEventCallback switchTo[] = {[](void*, void* l) { Flow(l)->SwitchPlayer(0); },
                                         [](void*, void* l) { Flow(l)->SwitchPlayer(1); }};
    for (int index : {0, 1})
        if (CBaseGui* button = MapChild(kPlayerButtons[index]))
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, button, this, switchTo[index]);
    // The exit dialog offers the way back to the main menu beside the program's end.
    if (CBaseGui* exitDialog = Control("exit_dialog"))
        if (CBaseGui* menu = exitDialog->GetChild("button_menu"))
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, menu, this, [](void*, void* l) {
                if (auto* dialog = Dialog("exit_dialog")) dialog->Close(false);
                Flow(l)->LeaveForMainMenu();
            });
    if (CBaseGui* splash = Control("exit_splash"))
        if (CBaseGui* replay = splash->GetChild("button_replay"))
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, replay, this,
                                        [](void*, void* l) { Flow(l)->ReplayLevel(); });
    // The second half of leaving for the menu: LeaveForMainMenu sets the pending action to 1 and
    // starts the fade, and the scene changes only once the fade covers the screen. Fades started
    // for other reasons, such as those between steps, find another pending action and do nothing
    // here.
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, &blender_, this, [](void*, void*) {
        if (PendingSceneAction != 1) return;
        GoToMainMenu();
        ModalBackdropAlpha = 255.0f;
    });
}

// Only begins the departure; the callback on the fade's covered event, bound in Subscribe, carries
// it out. The pending action is set before the fade starts so that the callback finds it.
void GameFlow::LeaveForMainMenu()
{
    PendingSceneAction = 1;
    blender_.Start(false, false);
    ModalBackdropAlpha = 255.0f;
}

// Works in two halves: first the win is settled and the progress saved, while the game and its
// records still exist, then everything drawn from the location is let go before its resources are
// freed.
void GameFlow::LeaveGameFlow()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (profile) profile->progress.player_index = CurrentPlayerIndex;
    if (CurrentGame && CurrentGame->IsComplete()) {
        // Taken before FinishGame and written back after it, so the saving below works with the
        // time the player really had left. The game is tested again because FinishGame may have
        // dropped it.
        const int32_t left = CurrentGame->GetTimeLeft();
        PayWinLeftUnpaid();
        FinishGame();
        if (CurrentGame) CurrentGame->SetTimeLeft(left);
    }
    if (profile) {
        // On the map there is no running game to record, so the profile is written directly, and
        // not at all in free play. Any other step saves through SaveGameProgress.
        if (currentStep_ == GameStep::GlobalMap) {
            if (!FreePlayMode) profile->SerializeProgress(false);
        } else {
            SaveGameProgress(false);
        }
    }
    // The flights draw icons of the location's resources, which go below.
    ClearFlyToInventoryEffects();
    // The background gives up its sprites before the location's resources are reset, as it would
    // otherwise keep pointers to freed sprites.
    SceneBackground::SetSprites(nullptr, nullptr);
    SceneBackground::ClearExtraSprites();
    delete CurrentGame;
    CurrentGame = nullptr;
    // The records point at the game's description, so they are emptied together with the game.
    CurrentGameRecords = FlowGameRecords();
    LocationResources.reset();
    if (timeParticle_) ParticleRegistry::ReleaseParticleEffect(timeParticle_);
    timeParticle_ = nullptr;
    HiddenObjectWorld::Instance().ReleaseLocation();
    HiddenObjectWorld::Instance().ClearFields();
    circles_.Release();
    SceneBackground::SetWind(nullptr);
    HudDialog = nullptr;
}

void GameFlow::PayWinLeftUnpaid()
{
    // The game counts as won and finished on the way out, so what its level end would have paid is paid now.
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // With a total of 500, game money of 20 and nothing paid yet, money grows by 520 and score by
    // 500. If the total had already gone to the money, money would grow by only 20 and score still
    // by 500. A lost level pays nothing.
    if (profile && CurrentGame && !levelLost_) {
        if (!winPaid_.total) profile->progress.money += ScoreCounter.total;
        if (!winPaid_.money) profile->progress.money += CurrentGame->money;
        if (!winPaid_.score) profile->score += ScoreCounter.total;
    }
    // Set even when nothing was added, so a second call for the same game cannot pay again.
    winPaid_ = {true, true, true};
}

// Replaces the queue with the steps the game's behaviour list names, in the list's order. Free
// play has just the game itself, and without a game the queue stays empty. Names that
// GameStepNumber does not know give a negative number and are skipped.
void GameFlow::SetFlowSteps(const TGame* game)
{
    stepQueue_.clear();
    if (FreePlayMode) {
        stepQueue_.push_back(GameStep::Game);
        return;
    }
    if (!game) return;
    // Separates maps before the game from maps after it. With fromMapChoice_ set, the list map,
    // dialog, game, map becomes dialog, game, map: the player has just come from the first map,
    // but the last one must still open.
    bool gameQueued = false;
    for (const std::string& text : game->game_behavior) {
        const int step = GameStepNumber(text);
        if (step < 0) continue;
        // A game chosen on a map needs no map before it.
        if (step == GameStep::GlobalMap && !gameQueued && fromMapChoice_) continue;
        if (step == GameStep::Game) gameQueued = true;
        stepQueue_.push_back(step);
    }
}

// The step is made current and taken off the queue before it runs, because RunFlowStep may call
// back here at once when a step has nothing to show. Were it still at the front, the same step
// would run again without end. On an empty queue currentStep_ keeps the last step.
void GameFlow::PopFlowStep()
{
    if (stepQueue_.empty()) {
        OnFlowQueueEmpty();
        return;
    }
    currentStep_ = stepQueue_.front();
    stepQueue_.erase(stepQueue_.begin());
    RunFlowStep();
}

// Differs from PopFlowStep only on an empty queue, where the current step becomes -1 instead of
// staying at the last one run.
void GameFlow::PopFlowStepOrIdle()
{
    if (stepQueue_.empty()) currentStep_ = -1;
    PopFlowStep();
}

// With no steps left, a finished game goes on to its end dialog. A game that is still running
// keeps its state, and so does one played on after its end, which would otherwise show the dialog
// again.
void GameFlow::OnFlowQueueEmpty()
{
    if (CurrentGame && CurrentGame->IsFinished() && state_ != FlowState::PlayingAfterEnd)
        state_ = FlowState::ShowEndDialog;
}

// Opens the dialog and returns; the queue moves on when OnDialogStepClosed is called at its
// closing. Without the dialog nothing would ever close, so the next step is popped right here.
void GameFlow::RunDialogStep(const std::string& scriptPath)
{
    auto* dialog = dynamic_cast<CDialogsDialog*>(Control("dialog_dialogs"));
    if (!dialog) {
        PopFlowStep();
        return;
    }
    dialog->SetScriptPath(scriptPath);
    dialog->Open();
}

// The flag is cleared before the comics open, so that their closing counts as the end of a flow
// step. If the layout has no comics dialog, the queue goes on at once.
void GameFlow::RunComicsStep(const std::vector<std::string>& pages)
{
    ComicsOutsideFlowFlag = false;
    auto* comics = dynamic_cast<CComicsDialog*>(Control("comics_dialog"));
    if (!comics) {
        PopFlowStep();
        return;
    }
    comics->SetPages(pages, LocationResources.get());
    comics->Open();
}

void GameFlow::RunFlowStep()
{
    // The clamp keeps the index within the names for an odd step number: -1 is traced under the
    // name of step 0.
    if (g_Hge) g_Hge->System_Trace("flow-step", kGameStepNames[std::clamp(currentStep_, 0, 6)]);
    const TGame* game = CurrentGameRecords.recorded;
    switch (currentStep_) {
    case GameStep::DialogBefore:
    case GameStep::DialogAfter:
        if (!game) {
            PopFlowStep();
            return;
        }
        RunDialogStep(currentStep_ == GameStep::DialogBefore ? game->dialog_before : game->dialog_after);
        return;
    case GameStep::Comics:
        if (!game) {
            ComicsOutsideFlowFlag = false;
            PopFlowStep();
            return;
        }
        RunComicsStep(game->comics);
        return;
    case GameStep::ComicsGlobal:
        // These pages come from the current player's block and not from the game, so the step
        // works without a recorded game.
        if (const TPlayerBlockDesc* block = CurrentBlock()) {
            RunComicsStep(block->comics);
        } else {
            ComicsOutsideFlowFlag = false;
            PopFlowStep();
        }
        return;
    case GameStep::GlobalMap: RunMapStep(); return;
    case GameStep::Game: RunGameStep(); return;
    case GameStep::DialogAfterGlobal:
        // Shows nothing itself. It leaves a mark that the next location map step turns into the
        // splash, then lets the queue go on to that step.
        globalSplashPending_ = true;
        PopFlowStep();
        return;
    // An unknown step is passed over, so it cannot hold up the queue.
    default: PopFlowStep(); return;
    }
}

// Opens one of two maps, for free play or for the location. The same control is cast twice, to the
// map's own class to fill it and to CXDialog to open it, and both casts must succeed. The map is
// filled before it opens; its closing then reaches OnLocationsMapChoice or OnMapChoice through the
// bindings.
void GameFlow::RunMapStep()
{
    if (FreePlayMode) {
        CBaseGui* control = Control("global_map_dialog_locations");
        auto* map = dynamic_cast<FreePlayMapDialog*>(control);
        auto* dialog = dynamic_cast<CXDialog*>(control);
        if (!map || !dialog) {
            if (g_Hge)
                g_Hge->System_Log("Free play has no map of locations: %s lacks \"global_map_dialog_locations\"",
                                  kFlowLayoutName);
            // The next step touches what the main thread draws: it runs there, at the flow's next update.
            pendingAfterMap_ = PendingAfterMap::NextStep;
            return;
        }
        map->BuildRoom(MainResources);
        map->SetHud(HudDialog);
        map->SetLocation(CurrentLocation);
        dialog->Open();
        return;
    }
    CBaseGui* control = Control("global_map_dialog");
    auto* map = dynamic_cast<LocationMapDialog*>(control);
    auto* dialog = dynamic_cast<CXDialog*>(control);
    if (!map || !dialog) {
        // Without a map the next game starts as if the map had been closed with OK: on the main thread, at the
        // flow's next update.
        pendingAfterMap_ = PendingAfterMap::Choice;
        return;
    }
    map->BuildLocationMap(CurrentLocation, LocationResources.get());
    map->SetHud(HudDialog);
    map->SetLocation(CurrentLocation);
    dialog->Open();
    // A pending splash becomes active now that a map is there to carry it. The mark is cleared
    // afterwards, so it serves for one map; a return for want of a map leaves it set.
    if (globalSplashPending_) {
        globalSplashActive_ = true;
        map->StopFade();
    }
    globalSplashPending_ = false;
    // The end of a location: its score and rank are shown over the finished map.
    if (map->LocationDone()) {
        OpenDialog("end_location_dialog");
        TraceFlowEvent("location-end", CurrentLocation.TechName.c_str());
    }
}

// Starts play, with the help dialog in front of it the first time. If the help opens, the function
// returns and play begins when its closing calls OnGameStepDone; otherwise OnGameStepDone is
// called directly.
void GameFlow::RunGameStep()
{
    blender_.Start(true, true);
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    const std::string key = MakeHelpKey();
    if (profile->progress.help_shown_keys.count(key)) {
        TraceFlowEvent("help-key", (key + " known").c_str());
        OnGameStepDone();
        return;
    }
    // Entered before it is known whether there is any help to show, so a game without help texts
    // also counts as shown from then on.
    profile->progress.help_shown_keys.insert(key);
    const TGame* game = CurrentGameRecords.recorded;
    CXDialog* help = Dialog("help_dialog");
    // One of the two texts is enough to open the help. Both text controls are filled whenever they
    // exist, an empty text included, so nothing of an earlier game's help remains.
    if (help && CurrentGame && game && (!game->game_capiton.empty() || !game->game_desc.empty())) {
        std::string text;
        if (auto* desc = dynamic_cast<CText*>(help->GetChild("rich_text"))) {
            Utf8ToAnsi(game->game_desc, &text);
            desc->SetText(text.c_str());
        }
        if (auto* caption = dynamic_cast<CText*>(help->GetChild("rich_text_level"))) {
            Utf8ToAnsi(game->game_capiton, &text);
            caption->SetText(text.c_str());
        }
        help->Open();
        TraceFlowEvent("help-key", (key + " opened").c_str());
        return;
    }
    OnGameStepDone();
}

void GameFlow::OnDialogStepClosed()
{
    blender_.Start(true, false);
    PopFlowStep();
}

// Reached from RunGameStep and from the help dialog's closing. After a DialogAfterGlobal step it
// moves the queue on instead of starting play.
void GameFlow::OnGameStepDone()
{
    if (currentStep_ == GameStep::DialogAfterGlobal) {
        PopFlowStep();
        return;
    }
    SetGamePaused(false);
    ShowPauseReleased();
    // A game played on after its end keeps that state; as plain Playing, its goal would end the
    // level a second time.
    if (state_ != FlowState::PlayingAfterEnd) state_ = FlowState::Playing;
}

// Block name, sub-location and game index in a row: block "A", sub-location 2 and game 1 give
// "A21". Without a block the key is just the two numbers.
std::string GameFlow::MakeHelpKey() const
{
    const TPlayerBlockDesc* block = CurrentBlock();
    return FormatString("%s%d%d", block ? block->Name.c_str() : "", CurrentSubLocationNumber, CurrentGameIndex);
}

// Drops dialogues and comics up to the first game step and leaves the other steps: dialog before,
// map, game, dialog after becomes map, game, dialog after. Erasing returns the following element,
// so the iterator advances only when a step is kept.
void GameFlow::RemovePreGameSteps()
{
    for (auto it = stepQueue_.begin(); it != stepQueue_.end();) {
        if (*it == GameStep::Game) break;
        if (*it == GameStep::DialogBefore || *it == GameStep::Comics || *it == GameStep::DialogAfter)
            it = stepQueue_.erase(it);
        else
            ++it;
    }
}

// Drops the running game and shows the map at once. The map becomes the current step without
// passing through the queue, while a game step goes to the front, so the next pop after the map
// starts a game. Steps queued earlier stay behind it. The indices become -1 because no game is
// chosen.
void GameFlow::OpenGlobalMapStep()
{
    HiddenObjectWorld::Instance().ClearFields();
    CurrentSubLocationNumber = CurrentGameIndex = -1;
    delete CurrentGame;
    CurrentGame = nullptr;
    stepQueue_.insert(stepQueue_.begin(), GameStep::Game);
    currentStep_ = GameStep::GlobalMap;
    RunFlowStep();
}

void GameFlow::MarkLocationSeen()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    const std::string key = FormatString("%s%d", CurrentLocation.TechName.c_str(), CurrentPlayerIndex);
    // The key joins location and player, so "forest" seen by player 1 gives "forest1". The
    // insertion reports whether the key was new, so the event is traced only the first time, while
    // the progress is saved on every call.
    if (profile->progress.seen_location_keys.insert(key).second) TraceFlowEvent("location-seen", key.c_str());
    profile->SaveProgress();
}
