// The game flow's frame: the running game driven by the flow's state, the level end with its countdown and
// the end dialog "exit_splash", the game's requests for sub-games and sub-locations, and the HUD texts.
#include <string_view>

#include "CBaseGame.h"
#include "CSubSubLocationDialog.h"
#include "CText.h"
#include "CXDialog.h"
#include "EdgeScroller.h"
#include "EngineGlobal.h"
#include "FlowTrace.h"
#include "GameFactory.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "LevelEndValues.h"
#include "LocationMapDialog.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "ParticleSystem.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "Utilities.h"
#include "VfsInterface.h"

namespace {

// The HUD's labels of the mood and the money ("Mood:", "Money:"), keys of the translation table; a game without
// their translation shows them as they stand.
constexpr const char* kMoodLabel = "Настроение:";
constexpr const char* kMoneyLabel = "Деньги:";

CBaseGui* Control(const char* name)
{
    return FindGuiControl(kLayoutHiding, name);
}

void SetText(CBaseGui* control, const char* text)
{
    if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text);
}

void Show(CBaseGui* control, bool visible, bool enabled)
{
    if (!control) return;
    control->SetVisible(visible);
    control->SetEnabled(enabled);
}

// The end dialog's title says how the level ended: "title" for a won one, "title_time_up" for one whose time ran
// out, "title_lost" for one failed. A layout without the title of a loss keeps "title" for every end.
void ShowLevelEndTitle(CBaseGui* splash, bool lost, bool timeUp)
{
    // Null stands both for a win and for a loss whose title the layout lacks; in either case the
    // loop falls back to "title".
    CBaseGui* lossTitle = lost ? splash->GetChild(timeUp ? "title_time_up" : "title_lost") : nullptr;
    for (const char* name : {"title", "title_time_up", "title_lost"})
        if (CBaseGui* title = splash->GetChild(name))
            title->SetVisible(lossTitle ? title == lossTitle : std::string_view(name) == "title");
}

// No modal dialog, or only the close-up window, is open: the game may run.
bool GameMayRun()
{
    return IsModalDialogStackEmpty() || FindActiveSubSubLocationDialog() != nullptr;
}

bool DeveloperKeysAllowed()
{
    // Developer keys work when the data is not read from packs, or when FastAcceptEnabled is set.
    // The function pointer is tested before the call because it may be unset.
    return (g_Vfs && g_Vfs->IsPackMode && !g_Vfs->IsPackMode()) || FastAcceptEnabled;
}

bool RelaxMode(const PlayerProfile* profile)
{
    return profile && profile->settings.relax_mode;
}

}  // namespace

void GameFlow::UpdateGameFlow(float dt)
{
    // The request is copied and cleared before it is acted on, so one set while it is being
    // handled survives to the next frame.
    const PendingAfterMap pending = pendingAfterMap_;
    pendingAfterMap_ = PendingAfterMap::None;
    if (pending == PendingAfterMap::Choice) OnMapChoice();
    if (pending == PendingAfterMap::NextStep) PopFlowStep();
    if (!sparkTimerDrawn_) {
        sparkTimer_ = g_Hge ? g_Hge->Random_Float(0.0f, 1.0f) : 0.0f;
        sparkTimerDrawn_ = true;
    }
    // The timer runs down here, while RenderTimeBar restarts it and makes new sparks once it
    // reaches 0.
    sparkTimer_ -= dt;
    HiddenObjectWorld::Instance().Update(dt);
    blender_.Update(dt);
    if (CBaseGui* tutorialHint = Control("tutorial_hint_splash"); tutorialHint && tutorialHint->IsVisible())
        if (CBaseGui* inventory = Control("inventory")) inventory->Update(dt);
    auto* map = dynamic_cast<LocationMapDialog*>(Control("global_map_dialog"));
    if (map && map->ClosedWithCancel()) blender_.SetAlpha(map->FadeAlpha());
    if (HudDialog) {
        if (CBaseGui* mapButton = HudDialog->GetChild("ButtonMap")) {
            CBaseGui* hintSplash = Control("hint_splash");
            const bool labBlocked = CurrentGameRecords.started && CurrentGameRecords.started->disable_lab;
            mapButton->SetEnabled(!(hintSplash && hintSplash->IsVisible()) && !labBlocked);
        }
    }
    UpdateTimeBarSparks(dt);
    if (hintButton_ && hintButton_->IsManualUpdate()) hintButton_->Update(dt);
    if (globalSplashActive_) {
        if (TPlayerBlockDesc* block = CurrentBlock()) {
            // A false result is taken as the splash time having reached 0. The splash then ends,
            // and the location counts as seen only if the map is still visible at that moment. A
            // player without a block has no time to run down, so the splash ends at once.
            if (!MoveTowardValue(&block->splash_time, 0.0f, kSplashSpeed)) {
                globalSplashActive_ = false;
                CBaseGui* mapDialog = Control("global_map_dialog");
                if (mapDialog && mapDialog->IsVisible()) MarkLocationSeen();
            }
        } else {
            globalSplashActive_ = false;
        }
    }
    circles_.Update(dt, !IsModalDialogStackEmpty());
    if (timeParticle_) timeParticle_->Update(dt);
    // Comes last because a step may replace CurrentGame. The texts are skipped for a frame in
    // which playing found no game.
    if (RunStateStep(dt)) UpdateHudTexts();
}

// Handles one state per frame; a state set here is acted on in the next one. False comes only from
// UpdatePlaying, when there is no game.
bool GameFlow::RunStateStep(float dt)
{
    switch (state_) {
    case FlowState::Playing:
    case FlowState::PlayingAfterEnd: return UpdatePlaying(dt);
    case FlowState::LevelEnd: UpdateLevelEnd(dt); return true;
    case FlowState::ShowEndDialog:
        // The end dialog waits until other modal dialogs are closed. The state becomes Idle before
        // the dialog is shown, so it opens once, and a state set while showing it is kept.
        if (IsModalDialogStackEmpty()) {
            state_ = FlowState::Idle;
            ShowLevelEndDialog();
        }
        return true;
    case FlowState::SubGameRequested: {
        state_ = FlowState::Playing;
        const TGame* game = CurrentGameRecords.recorded;
        const int32_t asked = requestedGameIndex_;
        // A sub-game already played from this game is not started again; its request is dropped
        // and cleared like a handled one.
        const bool played = game && game->completed_sub_games.count(asked);
        if (game && !played) {
            SwitchSubGame();
            PlayGuiSound("subgame_click");
        }
        TraceFlowEvent("sub-game-requested", FormatString("%d %s", asked, game && !played ? "switched" : "dropped"));
        requestedGameIndex_ = -1;
        return true;
    }
    case FlowState::SubLocationRequested:
    case FlowState::PlayerSubLocation:
        if (ProfileManager::GetCurrentProfile() && CheckSubLocationRules(requestedSubLocation_, CurrentLocation) &&
            CurrentGameRecords.recorded) {
            // This call still reads state_ to tell an entrance in the scene from a player change,
            // so the state may be reset only after it.
            ContinueRequestedSubLocation();
            PlayGuiSound("subgame_click");
        }
        requestedSubLocation_ = -1;
        state_ = FlowState::Playing;
        return true;
    default: return true;
    }
}

// Runs the game for one frame and decides what follows: a win, a loss, a request for another game
// or sub-location, or more play. Requests return early, so the hint charge and the time check are
// skipped in that frame.
bool GameFlow::UpdatePlaying(float dt)
{
    // The marks of an ending are cleared on each playing frame, so those set below describe the
    // ending of this frame.
    LevelEndingFlag = false;
    levelLost_ = false;
    levelTimeUp_ = false;
    EdgeScroller::Update();
    CBaseGame* game = CurrentGame;
    if (game && GameMayRun() && !PausedFlag && !EditingModeFlag) game->Update(dt);
    // Read again because the update may have replaced or removed the game.
    game = CurrentGame;
    if (!game) {
        state_ = FlowState::Idle;
        return false;
    }
    if (state_ == FlowState::PlayingAfterEnd) game->resumeFlag = true;
    if ((game->gameKind == GameKind::Match3 || game->gameKind == GameKind::Puzzle) && DeveloperKeysAllowed() &&
        g_Hge && g_Hge->Input_GetKeyState(HGEK_F3))
        AddScore(kDeveloperKeyPoints, false);

    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    const int before = state_;
    // A game continued after its end still reports itself finished; leaving that state out keeps
    // the win from being paid again on every frame.
    if (game->IsFinished() && state_ != FlowState::PlayingAfterEnd) {
        // A sub-game won counts as played from its sub-location's game: the index joins the linked games, which
        // the game it came from takes back on its return (a second request is dropped, "sub" rules hold).
        if (TGame* record = CurrentGameRecords.recorded; record && record->sub_game)
            record->completed_sub_games.insert(CurrentGameIndex);
        PlayGuiSound("level_end");
        levelEndDelay_ = kLevelEndDelay;
        state_ = FlowState::LevelEnd;
        // The score is paid as money at the moment of the win, and winPaid_ notes it. The game's
        // own money follows after the countdown, and the profile's score when the dialog is
        // confirmed.
        if (profile) profile->progress.money += ScoreCounter.total;
        winPaid_.total = true;
    } else if (game->IsFailed()) {
        // This state is passing: the check further down turns a failed game into LevelEnd with
        // levelLost_ in the same frame.
        state_ = FlowState::Failed;
        PlayGuiSound("game_results");
    } else if (game->requestedSubLocation != -1) {
        state_ = FlowState::SubLocationRequested;
        requestedSubLocation_ = game->requestedSubLocation;
        // Resetting the request to -1 consumes it; otherwise it would be raised again when play
        // goes on.
        game->requestedSubLocation = -1;
        return true;
    } else if (game->requestedGame != -1) {
        state_ = FlowState::SubGameRequested;
        requestedGameIndex_ = game->requestedGame;
        game->requestedGame = -1;
        return true;
    }
    HintCharge += dt;
    if (hintButton_ && HintCharge >= kHintRecharge && !game->IsSkippable()) {
        hintButton_->SetEnabled(true);
        hintButton_->SetVisible(true);
    }
    // The cap keeps the charge from growing without limit while the hint is unused.
    if (HintCharge > kHintRecharge) HintCharge = kHintRecharge;
    // A game of no time of its own runs on the player's time budget (a budget of 0 never runs out).
    const bool outOfTime = game->levelTime > 0.0f ? game->GetFlowElapsedSeconds() >= game->levelTime
                                                  : game->timeBudget > 0 && game->GetTimeLeft() <= 0;
    // Relax mode switches off the loss by time, but a failed game is still lost. The time-up mark
    // separates the two for the dialog's title.
    if ((!RelaxMode(profile) && outOfTime) || game->IsFailed()) {
        state_ = FlowState::LevelEnd;
        levelLost_ = true;
        levelTimeUp_ = !RelaxMode(profile) && outOfTime;
    }
    if (state_ == FlowState::LevelEnd && before != FlowState::LevelEnd && CurrentGameRecords.started)
        TraceFlowEvent("game-finished",
                       FormatString("%s %s", CurrentGameRecords.started->path.c_str(), levelLost_ ? "lost" : "won"));
    return true;
}

// A lost level opens its dialog at once. A won one keeps running until the countdown set by
// UpdatePlaying is over, then pays the game's money and pops the next flow step. A loss in a
// layout without the end dialog also goes through the countdown.
void GameFlow::UpdateLevelEnd(float dt)
{
    CBaseGui* splash = Control("exit_splash");
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (splash) {
        const bool continueBlocked = CurrentGameRecords.started && CurrentGameRecords.started->no_active_continue;
        // After a loss the confirm button stays visible but disabled, which leaves the replay
        // button as the way on.
        Show(splash->GetChild("button_ok"), profile != nullptr, !levelLost_ && !continueBlocked);
        Show(splash->GetChild("button_replay"), levelLost_, levelLost_);
        if (levelLost_) {
            // Leaving LevelEnd here makes sure the dialog is opened once and not again on the next
            // frame.
            state_ = FlowState::LostDialogOpen;
            if (auto* values = dynamic_cast<LevelEndValues*>(splash))
                values->SetLevelEndValues(0, 0, CurrentGame ? CurrentGame->flowElapsed : 0.0f);
            Show(splash->GetChild("button_bonus"), false, false);
            ShowLevelEndTitle(splash, true, levelTimeUp_);
            if (auto* dialog = dynamic_cast<CXDialog*>(splash)) dialog->Open();
            TraceFlowEvent("level-end", CurrentLocation.TechName.c_str());
            return;
        }
    }
    LevelEndingFlag = true;
    // The game still gets its updates during the countdown, so movement begun by the win can go
    // on.
    if (CurrentGame && IsModalDialogStackEmpty() && !EditingModeFlag) CurrentGame->Update(dt);
    levelEndDelay_ -= dt;
    if (levelEndDelay_ > 0.0f) return;
    if (profile && CurrentGame) profile->progress.money += CurrentGame->money;
    winPaid_.money = true;
    // Set before the step is popped, so that a state chosen by that step is kept.
    state_ = FlowState::Idle;
    LevelEndedFlag = true;
    PlayGuiSound("game_end");
    PlayGuiSound("game_results");
    PopFlowStep();
}

void GameFlow::ShowLevelEndDialog()
{
    CBaseGui* splash = Control("exit_splash");
    auto* dialog = dynamic_cast<CXDialog*>(splash);
    if (!dialog) {
        // Nothing to show the results in: the player goes on as if they had been confirmed.
        OnEndDialogClosed(true);
        return;
    }
    // The bonus the HUD counted beside the score (a whole global object's points) shows as the level's bonus.
    if (CurrentGame)
        if (auto* values = dynamic_cast<LevelEndValues*>(splash))
            values->SetLevelEndValues(ScoreCounter.extraPoints, ScoreCounter.total, CurrentGame->flowElapsed);
    // A game that names no bonus game its sub-location has offers none, whatever an earlier game showed: its
    // cancel would lead nowhere and leave the player without a dialog.
    const TGame* lastStart = CurrentGameRecords.started;
    const TSubLocation* sub = CurrentLocation.FindSubLocation(CurrentSubLocationNumber);
    if (!lastStart || !sub || !sub->FindGame(lastStart->sub_game_translate))
        Show(splash->GetChild("button_bonus"), false, false);
    ShowLevelEndTitle(splash, false, false);
    dialog->Open();
    TraceFlowEvent("level-end", CurrentLocation.TechName.c_str());
}

// Confirming pays the score and ends the game, or lets it go on. Cancelling starts the game named
// by sub_game_translate, and does nothing more if the sub-location has no such game.
void GameFlow::OnEndDialogClosed(bool ok)
{
    // ReplayLevel closes the dialog itself; without this check that close would count as a cancel
    // and start another game.
    if (suppressEndDialog_) return;
    PlayGuiSound("end_level_dlg_activate");
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    const TGame* lastStart = CurrentGameRecords.started;
    if (ok) {
        if (profile) profile->score += ScoreCounter.total;
        winPaid_.score = true;
        if (CanFinishCurrentGame() || GameParams.global_map) {
            FinishGame();
        } else {
            // The last game of an incomplete location cannot be finished yet, so the player stays
            // in the scene. The finishing flag is set for this one save alone.
            state_ = FlowState::PlayingAfterEnd;
            GameFinishingFlag = true;
            SaveGameProgress(false);
            GameFinishingFlag = false;
        }
    } else {
        fromMapChoice_ = true;
        const int32_t j = lastStart ? lastStart->sub_game_translate : -1;
        const TSubLocation* sub = CurrentLocation.FindSubLocation(CurrentSubLocationNumber);
        if (!sub || !sub->FindGame(j)) return;
        SaveGameProgress(false);
        ReloadSubGameFlag = true;
        HiddenObjectWorld::Instance().ClearFields();
        StartGame(CurrentSubLocationNumber, j, true, false);
        ReloadSubGameFlag = false;
        state_ = FlowState::Playing;
    }
    // Read again, because finishing or starting a game above may have changed the record.
    lastStart = CurrentGameRecords.started;
    if (profile && !profile->progress.lab_notice_shown && lastStart && lastStart->in_lab) {
        if (auto* lab = dynamic_cast<CXDialog*>(Control("laboratory_dialog"))) lab->Open();
        profile->progress.lab_notice_shown = true;
    }
}

void GameFlow::ReplayLevel()
{
    // The lost run's points are dropped, and StartGame in replay mode returns its time to the
    // budget. The suppress flag covers just the Close call, so later closings are handled
    // normally.
    ScoreCounter.total = 0;
    suppressEndDialog_ = true;
    if (auto* splash = dynamic_cast<CXDialog*>(Control("exit_splash"))) splash->Close(false);
    suppressEndDialog_ = false;
    StartGame(CurrentSubLocationNumber, CurrentGameIndex, false, true);
}

void GameFlow::OnHintButton()
{
    TraceFlowEvent("hint-used", FormatString("%d", static_cast<int>(HintCharge)));
    // Reset after the trace, which reports the charge the hint was used at. UpdatePlaying then
    // charges it again and brings the button back when it is full.
    HintCharge = 0.0f;
    if (CurrentGame) CurrentGame->UseHint();
    if (hintButton_) {
        hintButton_->SetEnabled(false);
        hintButton_->SetVisible(false);
    }
    PlayGuiSound("get_hint");
}

void GameFlow::UpdateHudTexts()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (profile) {
        // The mood is read from the current player's record, while the money belongs to the whole
        // profile, so a player change alters only the first.
        const LocationRecord& record = profile->progress.GetLocationRecord(CurrentPlayerIndex);
        SetText(textEmotions_,
                FormatString("%s%d", TranslationTable::TranslateLiteral(kMoodLabel).c_str(), record.mood));
        SetText(textMoney_,
                FormatString("%s%d", TranslationTable::TranslateLiteral(kMoneyLabel).c_str(), profile->progress.money));
    }
    if (!CurrentGame) return;
    SetText(textScores_, FormatString("%d", ShownScore()));
    // Without a time limit to show, the label names the mode instead. Free play gets the same text
    // even when relax mode is off.
    if (RelaxMode(profile) || FreePlayMode) {
        SetText(textTimeLeft_, TranslationTable::Translate("Relax Mode").c_str());
    } else {
        SetText(textTimeLeft_, FormatString("%s: %s", TranslationTable::Translate("Time").c_str(),
                                            FormatHms(CurrentGame->GetTimeLeft()).c_str()));
    }
}
