// Starting, finishing and switching games, and the choices made on the maps.
#include <string>
#include <vector>

#include "CBaseGame.h"
#include "CText.h"
#include "CXDialog.h"
#include "CirclesFormat.h"
#include "FlowTrace.h"
#include "GameFactory.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GlobalMapDesc.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"
#include "HintStepSystem.h"
#include "InventoryStrip.h"
#include "LocationLoading.h"
#include "LocationMapDialog.h"
#include "LocationSequence.h"
#include "ModalDialogStack.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "RunningGameRecord.h"
#include "SceneBackground.h"
#include "ScoreAccumulator.h"
#include "SubLocationRules.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "ViewTransform.h"
#include "Wind.h"
#include "hgeResourceManager.h"

namespace {

// The result is passed on unchecked, because ShowControl and SetControlText both accept null.
CBaseGui* Control(const char* name)
{
    return FindGuiControl(kLayoutHiding, name);
}

// The cast does nothing for null or for a control that is no CText, so callers need not check that
// the layout has the label.
void SetControlText(CBaseGui* control, const char* text)
{
    if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text);
}

// Visibility and enabling change together, so a control hidden here is disabled as well. Null is
// skipped, since callers pass lookups that may find nothing.
void ShowControl(CBaseGui* control, bool on)
{
    if (!control) return;
    control->SetVisible(on);
    control->SetEnabled(on);
}

// The pointer leads into the profile's own map, so writing through it changes the stored progress
// directly. Lookup goes through find, which adds no empty entry for an unknown key. Null means no
// profile or no result for that sub-location yet, and callers must handle both.
GameResult* FindGameResult(PlayerProfile* profile, int32_t key)
{
    if (!profile) return nullptr;
    auto it = profile->progress.game_results.find(key);
    return it == profile->progress.game_results.end() ? nullptr : &it->second;
}

// The first game of the sub-location that is a list-find kind.
const TGame* FindFirstListGame(const TSubLocation& sub)
{
    // The comparison rests on the order of the GameKind values: the list-find kinds must stay
    // below CoincidenceObjects.
    for (const TGame& game : sub.Games)
        if (game.game_type < GameKind::CoincidenceObjects) return &game;
    return nullptr;
}

// The "Backgrounds" sprites the set has, in order.
void CollectBackgroundSprites(const TGame& game, hgeResourceManager* set, std::vector<hgeSprite*>* out)
{
    // Clearing first means a missing set gives an empty list, which StartGame takes as no
    // background to install. Names without a sprite are dropped, so the first sprite found becomes
    // the main background.
    out->clear();
    if (!set) return;
    for (const std::string& name : game.Backgrounds)
        if (hgeSprite* sprite = set->GetSprite(name.c_str())) out->push_back(sprite);
}

// Counts are added to the profile's totals, so calling this twice for the same finds would count
// them twice. FinishGame clears foundCounts right after the call for that reason.
void AddFoundTypeCounts(PlayerProfile* profile, const CBaseGame& game)
{
    for (const auto& [type, count] : game.foundCounts) profile->progress.found_type_counts[type] += count;
}

void RecordDoneSubGames(PlayerProfile* profile, const TSubLocation& sub, const TGame& game)
{
    // The linked games are held as indices within one sub-location; they are turned into unique
    // names before they enter the profile-wide set. The loop ends at the first index that has no
    // game.
    for (int index : game.completed_sub_games) {
        const TGame* played = sub.FindGame(index);
        if (!played) break;
        profile->progress.done_game_names.insert(played->unique_name);
    }
}

}  // namespace

// Hands the recorded game's result to the profile. The snapshot wraps running_game, so that
// pointer must be current before the call: StartGame sets it after creating the game and
// SaveGameProgress refreshes it. Without a live game, null is passed in place of the snapshot.
void GameFlow::RecordRunningGame(bool flag)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile || !CurrentGameRecords.recorded) return;
    RunningGameRecord running(CurrentGameRecords.recorded->running_game);
    profile->RecordGameResult(CurrentLocation, CurrentGameRecords.subLocation, CurrentGameRecords.recorded, flag,
                              CurrentGameRecords.recorded->running_game ? &running : nullptr);
}

// Replaces CurrentGame with game i of sub-location n, so pointers to the previous game are dead
// afterwards. An i of -1 takes the game named by the saved result. With fresh set, a kind that
// keeps no scene state, or a game that stands alone, is loaded anew; other starts try the saved
// result first and fall back to loading. With replay set, earlier finds are dropped and the time
// already used is returned to the budget.
void GameFlow::StartGame(int32_t n, int32_t i, bool fresh, bool replay)
{
    ShowControl(Control("clicks_text"), false);
    ShowControl(Control("clicks_text2"), false);
    ShowControl(Control("template_btn"), false);
    ViewTransform::cameraX = ViewTransform::cameraY = 0.0f;

    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    TPlayerBlockDesc* block = CurrentBlock();
    if (profile) {
        profile->LoadProgress();
        // Read after LoadProgress, so that the budget comes from the progress just loaded.
        if (fresh && block) block->game_time = profile->progress.GetLocationRecord(CurrentPlayerIndex).time_left;
    }
    // The object world, the background and the hint charge outlive a single game, so what the
    // previous one left is reset before the new one is built.
    HiddenObjectWorld::Instance().ClearFields();
    HintCharge = kStartHintCharge;
    SceneBackground::SetSprites(nullptr, nullptr);
    SceneBackground::ClearExtraSprites();

    CurrentSubLocationNumber = n;
    if (profile) profile->progress.current_sub_location = n;
    CurrentGameIndex = i;
    TSubLocation* sub = CurrentLocation.FindSubLocation(n);

    bool endResumed = false;
    GameResult* found = nullptr;
    // Resolves -1 through the saved result: a record naming game 2 gives i = 2, and no record
    // gives 0. A record that itself names -1 ends the start here, before the running game is
    // deleted.
    if (i == -1) {
        found = FindGameResult(profile, n);
        if (found) {
            i = CurrentGameIndex = found->game;
            if (!GameParams.global_map && found->game_resume_flag) endResumed = true;
            if (found->game == -1) return;
        } else {
            i = CurrentGameIndex = 0;
        }
    }
    if (!sub) return;
    // A new run has earned and paid nothing, so the score counter and the marks of what has been
    // paid out are cleared together.
    ScoreCounter = TScoreCounter();
    winPaid_ = {};
    delete CurrentGame;
    // Cleared at once because the lookups below may return early, and the global must not keep the
    // address of the deleted game.
    CurrentGame = nullptr;
    TGame* g = sub->FindGame(i);
    if (!g) return;
    CurrentGame = CreateGame(g->game_type);
    if (!CurrentGame) {
        if (g_Hge) g_Hge->System_Log("No game of kind %d can be made for %s", g->game_type, g->path.c_str());
        return;
    }
    CBaseGame* game = CurrentGame;
    // Skip and hint exclude each other: a skippable game shows the skip button, any other the hint
    // button.
    const bool skippable = game->IsSkippable();
    ShowControl(HudDialog ? HudDialog->GetChild("ButtonSkip") : nullptr, skippable);
    ShowControl(HudDialog ? HudDialog->GetChild("ButtonHint") : nullptr, !skippable);
    if (block) game->SetPromtTexts(block->promts);
    g->running_game = game;

    const bool keeps = game->KeepsSceneState();
    // At this point a result is known only if i came in as -1. Kinds that keep scene state, and
    // sub-games, need theirs for an explicit index too. Writing i into the record makes a later
    // start with -1 return to this game.
    GameResult* r = found;
    if (keeps || g->sub_game) {
        r = FindGameResult(profile, n);
        if (r) r->game = i;
    }
    // The started record is set before loading, while the recorded one waits until loading has
    // succeeded. A failed load can therefore clear the first and leave the second on the earlier
    // game.
    CurrentGameRecords.started = g;
    bool restoreFailed = false;
    // A fresh start does not by itself mean loading: a scene-keeping game that does not stand
    // alone goes to the restoring branch even when fresh, which is how it gets its scene back
    // after a sub-game.
    if (fresh && (!keeps || g->alone_game)) {
        if (!game->Load(*g)) {
            LeaveUnplayableGame(g);
            return;
        }
        game->flowElapsed = 0.0f;
        if (block) block->game_time = 0;
    } else {
        if (r) {
            // The record is arranged before Restore receives it. A game sharing its scene takes
            // the extra state as its scene state, while a sub-game takes its own saved state for
            // both fields. The sub-game line comes last, so it wins when both conditions hold.
            r->spare_text = g->path;
            if (keeps && !g->alone_game) r->scene_state = r->extra_state;
            if (g->sub_game) r->scene_state = r->game_state = r->sub_game_state;
        }
        // Without a record, or when Restore refuses it, the game is loaded from its description.
        // The restoreFailed mark then keeps the steps before the game, as on a first visit from
        // the map, where there is nothing to restore.
        const bool restored = r && game->Restore(*r, replay);
        if (!restored) {
            if (!game->Load(*g)) {
                LeaveUnplayableGame(g);
                return;
            }
            restoreFailed = true;
        } else {
            // From here on the record is the authority: its index, elapsed time, linked games and
            // finds replace what the description held.
            CurrentGameIndex = r->game;
            g->game_time = r->elapsed_time;
            g->completed_sub_games = r->linked_games;
            game->foundCounts = r->found_counts;
            game->attentiveness = r->attentiveness;
            game->awardedHere = r->awarded_achievements;
            game->hintStep = r->game_extra_value;
            // A fresh start keeps the starting charge set above; a resumed one gets back the
            // charge it was left with.
            if (!fresh) HintCharge = r->hint_charge;
            // Sub-games of one scene share its file.
            if (const TGame* list = FindFirstListGame(*sub); list && keeps && !g->alone_game && !g->sub_game)
                g->path = list->path;
            // Emptied again so that points counted during Restore would not come on top of the
            // saved score.
            ScoreCounter = TScoreCounter();
            AddScore(r->score, true);
        }
        if (block && profile) block->game_time = profile->progress.GetLocationRecord(CurrentPlayerIndex).time_left;
        // A replay by explicit index of a kind that keeps no state has looked up no record so far.
        // It is fetched now for its elapsed time, which the replay needs below.
        if (!r && replay) {
            r = FindGameResult(profile, n);
            if (r) r->game = i;
        }
        if (r) game->flowElapsed = static_cast<float>(r->elapsed_time);
        if (replay) {
            game->foundCounts.clear();
            // A replay gives back the time used by the run it repeats: with 300 seconds left and
            // 90 elapsed, the budget becomes 390. This has to happen before flowElapsed is set to
            // zero.
            if (block) block->game_time += game->GetFlowElapsedSeconds();
            game->flowElapsed = 0.0f;
        }
        if (fresh) game->flowElapsed = 0.0f;
    }

    CurrentGameRecords.recorded = g;
    game->SetDescription(g);
    std::vector<hgeSprite*> backgrounds;
    CollectBackgroundSprites(*g, LocationResources.get(), &backgrounds);
    ViewTransform::worldWidth = ViewTransform::widthCopy = g->back_width;
    ViewTransform::worldHeight = g->back_height;
    if (!backgrounds.empty()) {
        // The first sprite is the main background and the rest are extras. Skipping one element is
        // valid because the list is known to be non-empty here.
        const std::vector<hgeSprite*> extras(backgrounds.begin() + 1, backgrounds.end());
        SceneBackground::SetSprites(backgrounds.front(), &extras);
    }

    // The game receives its parameters, budget and texts before Init runs. The block's game_time
    // must be final by now, including any time a replay returned.
    game->params = g->game_params;
    game->subGames = g->subgames;
    game->timeBudget = block ? block->game_time : 0;
    game->levelTime = static_cast<float>(g->level_time);
    game->descriptionText = g->game_desc_local;
    game->isSubGame = g->sub_game ? 1 : 0;
    HiddenObjectWorld::Instance().glassView = false;

    // Hidden before Init, so a game that shows one of these controls during Init keeps it visible.
    for (const char* name : {"Image", "Picture", "Cells"}) ShowControl(Control(name), false);
    circles_.Release();
    circles_.Load(kCirclesPath);

    game->Init();
    SceneBackground::SetWind(CreateWind(g->wind_name));
    // A game without guided hints of its own drops the previous game's.
    LoadHintBehavior(g->hint_path_name.c_str(), g->hint_path_res.c_str());
    // The lights are collected after Init and applied to circles that were just loaded anew, so no
    // setting of the previous game carries over.
    std::set<int32_t> lights;
    game->FillCircleSet(&lights);
    circles_.ApplyGameCircleSet(lights);
    RebuildInventoryKeepSelection(FindInventoryStrip());
    if (block) game->promtScopeBlock = block->Name;
    game->promtScopeSubLocation = n;
    game->promtScopeGame = i;
    TraceFlowEvent("game-started", FormatString("%d %s", g->game_type, g->path.c_str()));

    // PlayingAfterEnd survives the start; any other state gives way to Idle until a flow step sets
    // the next one.
    if (state_ != FlowState::PlayingAfterEnd) state_ = FlowState::Idle;
    SetFlowSteps(g);
    // The steps before the game are dropped when the player has already passed them: on a resumed
    // start, or on a move between a game and its sub-game, which the two reload flags announce. A
    // replay or a failed restore goes through them again.
    if (!replay && !restoreFailed && (!fresh || ReloadSubGameFlag || ReloadMainGameFlag)) RemovePreGameSteps();
    CurrentGameRecords.recorded = g;
    CurrentGameRecords.subLocation = sub;
    PopFlowStepOrIdle();
    // Cleared only after the first step has been popped, so the mark covers this one start.
    fromMapChoice_ = false;
    // Applied last, so that neither the reset to Idle nor the popped step overrides the resumed
    // end.
    if (endResumed) state_ = FlowState::PlayingAfterEnd;

    if (profile) {
        LocationRecord& record = profile->progress.GetLocationRecord(CurrentPlayerIndex);
        // SwitchPlayer and OnMapChoice read this field later to bring the player back to the
        // sub-location left open.
        record.active_sub_location = n;
        record.map_room = CurrentMapRoomIndex;
    }
    RecordRunningGame(replay);
    SetControlText(Control("level_name"), GetGlobalMapStageText().c_str());
}

void GameFlow::LeaveUnplayableGame(TGame* g)
{
    // A game whose content could not be read would be won at once, or never: it does not run.
    if (g_Hge)
        g_Hge->System_Log("Game %d of sub-location %d cannot be played: %s cannot be read; back to the map", g->n,
                          CurrentSubLocationNumber, g->path.c_str());
    // Both references to the game that did not start are dropped before the map opens, so nothing
    // takes it for a running one.
    g->running_game = nullptr;
    CurrentGameRecords.started = nullptr;
    OpenGlobalMapStep();
}

// Ends the current game: its finds and results go to the profile, then the flow returns to the
// game a sub-game was entered from, goes on to the next main game of the sub-location, or opens
// the map. In free play nothing is settled and the map opens directly.
void GameFlow::FinishGame()
{
    if (FreePlayMode) {
        OpenGlobalMapStep();
        return;
    }
    SubGameStateCaptureFlag = false;
    // Stays set through the saves and starts below; each way out after this point has to clear it.
    GameFinishingFlag = true;
    HiddenObjectWorld::Instance().DeleteRevealedSecrets();
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    TSubLocation* sub = CurrentGameRecords.subLocation;
    const int32_t n = CurrentSubLocationNumber;
    if (profile) {
        GameResult* r = FindGameResult(profile, n);
        const TGame* running = sub ? sub->FindGame(CurrentGameIndex) : nullptr;
        // A finished sub-game must not resume from its old state. StartGame would otherwise
        // restore it from sub_game_state, so the states are emptied both in the result and in the
        // copy kept under the offset key.
        if (r && sub && running && running->sub_game) {
            r->sub_game_state.clear();
            r->game_state.clear();
            if (GameResult* copy = FindGameResult(profile, n + kSubGameResultOffset)) {
                copy->sub_game_state.clear();
                copy->game_state.clear();
            }
        }
        if (r) r->carried_flag = false;
    }
    if (CurrentGame && profile) {
        AddFoundTypeCounts(profile, *CurrentGame);
        if (sub && CurrentGameRecords.recorded) RecordDoneSubGames(profile, *sub, *CurrentGameRecords.recorded);
        // The finds have just been moved into the profile's totals, so they are removed from the
        // game before the save below records it.
        CurrentGame->foundCounts.clear();
    }
    // Saved while CurrentGame still exists, because the elapsed time and the time left are read
    // from it.
    SaveGameProgress(true);

    // A sub-game ends where it was entered from, the game its record names, as its level end's cancel leads (a
    // skip, a won one left with the scene): advancing would pass over that game, which has not ended.
    const TGame* finished = CurrentGameRecords.recorded;
    // The target must exist and differ from the current index; otherwise the sub-game would
    // restart itself instead of returning.
    if (finished && finished->sub_game && sub && sub->FindGame(finished->sub_game_translate) &&
        finished->sub_game_translate != CurrentGameIndex) {
        fromMapChoice_ = true;
        SubGameStateCaptureFlag = true;
        // Set around StartGame alone: the start is fresh, and this flag is what makes it drop the
        // steps before the game.
        ReloadSubGameFlag = true;
        HiddenObjectWorld::Instance().ClearFields();
        StartGame(n, finished->sub_game_translate, true, false);
        ReloadSubGameFlag = false;
        state_ = FlowState::Playing;
        GameFinishingFlag = false;
        return;
    }

    const int32_t previous = CurrentGameIndex;
    AdvanceGame();
    // Only a higher index means another main game in the same sub-location, as when 0 moves to 2
    // over a sub-game at 1. Moving on to another sub-location resets the index to 0, which takes
    // the other branch and opens the map.
    if (CurrentGameIndex > previous) {
        // The game goes before the location it points into is read again.
        delete CurrentGame;
        CurrentGame = nullptr;
        // Reading the location again can invalidate pointers into it, so sub and finished must not
        // be used below this line.
        if (locationEntry_) LoadLocation(locationEntry_->name);
        if (CurrentSubLocationNumber == -1) AdvanceGame();
        SubGameStateCaptureFlag = true;
        if (profile) profile->progress.current_sub_location = CurrentSubLocationNumber;
        StartGame(CurrentSubLocationNumber, CurrentGameIndex, true, false);
        if (profile) profile->progress.free_play_unlocked = true;
        SaveGameProgress(true);
        if (CurrentGame) CurrentGame->OnGameStarted();
    } else {
        stepQueue_.clear();
        if (profile && sub) {
            // The flags and the cleared active sub-location are set before recording, so the
            // stored result already shows the sub-location as finished.
            sub->finished_flags = {true, true};
            profile->progress.GetLocationRecord(CurrentPlayerIndex).active_sub_location = -1;
            RecordRunningGame(true);
        }
        OpenGlobalMapStep();
        SubGameStateCaptureFlag = true;
    }
    GameFinishingFlag = false;
}

// Moves the two current numbers without starting anything. From -1 it goes to the first
// sub-location; otherwise to the next game that is no sub-game, then to the next sub-location, and
// to -1 after the last.
void GameFlow::AdvanceGame()
{
    const std::vector<TSubLocation>& subs = CurrentLocation.Location;
    if (subs.empty()) return;
    if (CurrentSubLocationNumber == -1) {
        CurrentSubLocationNumber = subs.front().n;
        return;
    }
    // Sub-locations are numbered by their places.
    if (CurrentSubLocationNumber >= 0 && static_cast<size_t>(CurrentSubLocationNumber) < subs.size()) {
        const std::vector<TGame>& games = subs[static_cast<size_t>(CurrentSubLocationNumber)].Games;
        // With a main game, a sub-game and a main game in the list, index 0 advances to 2. If only
        // sub-games remain, the loop runs to the end and the index is reset below.
        while (CurrentGameIndex + 1 < static_cast<int32_t>(games.size())) {
            ++CurrentGameIndex;
            if (!games[static_cast<size_t>(CurrentGameIndex)].sub_game) return;
        }
    }
    CurrentGameIndex = 0;
    // The last sub-location is left out of the search: with numbers 0 to 2, 1 leads to 2, while 2
    // finds no match and becomes -1.
    for (size_t k = 0; k + 1 < subs.size(); ++k) {
        if (subs[k].n == CurrentSubLocationNumber) {
            CurrentSubLocationNumber = subs[k].n + 1;
            return;
        }
    }
    CurrentSubLocationNumber = -1;
}

// Copies the live values into the recorded description and then records it. It does nothing
// without a profile, a recorded game and its sub-location. With CurrentGame null, the times stay
// as they were and the cleared running_game makes the record go without a snapshot.
void GameFlow::SaveGameProgress(bool flag)
{
    if (!ProfileManager::GetCurrentProfile() || !CurrentGameRecords.subLocation || !CurrentGameRecords.recorded) return;
    TGame* g = CurrentGameRecords.recorded;
    if (CurrentGame) {
        g->game_time = CurrentGame->GetFlowElapsedSeconds();
        if (TPlayerBlockDesc* block = CurrentBlock()) block->game_time = CurrentGame->GetTimeLeft();
    }
    g->hint_charge = HintCharge;
    g->running_game = CurrentGame;
    RecordRunningGame(flag);
}

void GameFlow::SwitchPlayer(int32_t index)
{
    // A block the location lacks has no map, time or games to switch to.
    if (index == CurrentPlayerIndex || !CurrentLocation.FindPlayerBlock(index)) return;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (textScores_ && profile) {
        profile->score = profile->progress.total_score;
        SetControlText(textScores_,
                       FormatString("%s: %d", TranslationTable::Translate("Score").c_str(), profile->score));
    }
    // Must come before the index changes, because the save writes the time left into the current
    // player's block.
    SaveGameProgress(false);
    CurrentPlayerIndex = index;
    SelectPlayerButtons();
    TraceFlowEvent("player-switched", std::to_string(index).c_str());
    TPlayerBlockDesc* block = CurrentBlock();
    LocationRecord* record = profile ? &profile->progress.GetLocationRecord(index) : nullptr;
    if (block && record) block->game_time = record->time_left;
    const int32_t active = record ? record->active_sub_location : -1;
    // A player with an open sub-location is not switched to it here: during a game the request is
    // left in state_, and RunStateStep carries it out. In other steps off the map the call just
    // returns. A player with none open, or a switch made on the map, goes to the map.
    if (currentStep_ != GameStep::GlobalMap && active != -1) {
        if (currentStep_ == GameStep::Game) {
            state_ = FlowState::PlayerSubLocation;
            requestedSubLocation_ = active;
        }
        return;
    }
    CloseModalDialogs(nullptr);
    OpenGlobalMapStep();
}

bool GameFlow::BeginsAtMap(const TGame* game)
{
    // The queue its start would build, without disturbing the one that runs.
    std::vector<int32_t> running;
    running.swap(stepQueue_);
    SetFlowSteps(game);
    RemovePreGameSteps();
    const bool atMap = !stepQueue_.empty() && stepQueue_.front() == GameStep::GlobalMap;
    // The running queue goes back in on the single way out; an early return added above would lose
    // it.
    stepQueue_.swap(running);
    return atMap;
}

void GameFlow::ContinueRequestedSubLocation()
{
    // SwitchPlayer has already saved for a player change. A second save here would write the old
    // game's time left into the new player's block, since the current index has moved on.
    if (state_ != FlowState::PlayerSubLocation) SaveGameProgress(false);
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    const int32_t n = requestedSubLocation_;
    const GameResult* r = FindGameResult(profile, n);
    const int32_t i = r ? r->game : 0;
    // An entrance into a game that begins at the map leads to the map, with the sub-location chosen on it: the
    // game starts once, from the map's OK, and not beneath the map as well.
    const TSubLocation* sub = CurrentLocation.FindSubLocation(n);
    if (state_ == FlowState::SubLocationRequested && sub && BeginsAtMap(sub->FindGame(i))) {
        // Both fields are written because OnMapChoice reads one or the other, depending on the
        // global map setting.
        profile->progress.GetLocationRecord(CurrentPlayerIndex).active_sub_location = n;
        profile->progress.current_sub_location = n;
        CloseModalDialogs(nullptr);
        OpenGlobalMapStep();
        return;
    }
    StartGame(n, i, false, false);
}

// Moves between a game and its sub-game in either direction, to the index in requestedGameIndex_.
// Out of a sub-game the target is started as fresh under ReloadMainGameFlag; into one it is
// started as resumed, so a half-played sub-game continues from its saved state.
void GameFlow::SwitchSubGame()
{
    if (!CurrentGame) return;
    const int32_t n = CurrentSubLocationNumber;
    const int32_t j = requestedGameIndex_;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (CurrentGame->isSubGame) {
        if (GameResult* r = FindGameResult(profile, n)) r->is_sub_game = false;
        SaveGameProgress(false);
        ReloadMainGameFlag = true;
        StartGame(n, j, true, false);
        ReloadMainGameFlag = false;
        return;
    }
    TSubLocation* sub = CurrentLocation.FindSubLocation(n);
    TGame* target = sub ? sub->FindGame(j) : nullptr;
    // A request for the game already running, or for an index the sub-location lacks, is dropped
    // before anything is saved.
    if (j == CurrentGameIndex || !target) return;
    // The linked games are the sub-location's run: the sub-game records them on, so they come back with the
    // result to the game that asked for it.
    if (CurrentGameRecords.recorded) target->completed_sub_games = CurrentGameRecords.recorded->completed_sub_games;
    // The game being left is recorded while its scene is still in place; clearing the fields comes
    // after.
    SaveGameProgress(false);
    HiddenObjectWorld::Instance().ClearFields();
    ReloadSubGameFlag = true;
    StartGame(n, j, false, false);
    ReloadSubGameFlag = false;
}

// Any game but the last of its sub-location may be finished freely; the last one requires the
// whole location to be complete. Position is found by address, so the recorded game must point
// into this very Games list. Without a record, or when it is not found there, finishing is
// allowed.
bool GameFlow::CanFinishCurrentGame() const
{
    const TSubLocation* sub = CurrentGameRecords.subLocation;
    const TGame* game = CurrentGameRecords.recorded;
    if (!sub || !game) return true;
    for (size_t k = 0; k < sub->Games.size(); ++k) {
        if (&sub->Games[k] != game) continue;
        if (k + 1 < sub->Games.size()) return true;
        return IsLocationComplete();
    }
    return true;
}

void GameFlow::OnSkipButton()
{
    if (GameParams.global_map || FreePlayMode || CanFinishCurrentGame()) FinishGame();
}

namespace {

// The map's OK with no place chosen plays sub-location 0, unless that one is done: then the first of the player's
// sub-locations still to play that opens now. A done sub-location started again deals its game afresh, drops its
// result to nothing and pays again when won. -1 when none is left to play.
int32_t FirstSubLocationToPlay(PlayerProfile* profile)
{
    auto done = [profile](int32_t n) {
        const GameResult* r = FindGameResult(profile, n);
        return r && r->sub_location_flag1;
    };
    if (!done(0)) return 0;
    for (const TSubLocation& sub : CurrentLocation.Location) {
        if (sub.player_index != CurrentPlayerIndex || done(sub.n)) continue;
        bool mood = true;
        // Both answers are needed: the rules may pass while the mood reported through the pointer
        // does not.
        if (CheckSubLocationRules(sub.n, CurrentLocation, &mood) && mood) return sub.n;
    }
    return -1;
}

}  // namespace

void GameFlow::OnMapChoice()
{
    if (auto* map = dynamic_cast<LocationMapDialog*>(Control("global_map_dialog"))) map->SetHudMapMode(false);
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    int32_t sub = 0;
    if (profile) {
        const int32_t active = profile->progress.GetLocationRecord(CurrentPlayerIndex).active_sub_location;
        sub = active < 0 ? 0 : active;
        if (!GameParams.global_map && !FreePlayMode) {
            // The source depends on the mode. Outside the global map and free play it is the
            // sub-location stored in the progress. On the global map it is the active one, or the
            // first left to play when none is active. Free play without an active one takes 0.
            sub = profile->progress.current_sub_location;
        } else if (active < 0 && !FreePlayMode) {
            sub = FirstSubLocationToPlay(profile);
            if (sub < 0) {
                OpenGlobalMapStep();  // nothing left to play from here: the map again
                return;
            }
        }
    }
    // The stored number can itself be -1, meaning no sub-location; the step is then closed as if
    // the dialog had been dismissed.
    if (sub == -1) {
        OnDialogStepClosed();
        return;
    }
    fromMapChoice_ = true;
    // The -1 leaves the choice of game to the saved result, so a sub-location begun earlier
    // continues with the game it was left in.
    StartGame(sub, -1, false, false);
}

void GameFlow::OnLocationsMapChoice()
{
    auto* map = dynamic_cast<FreePlayMapDialog*>(Control("global_map_dialog_locations"));
    if (!map) return;
    map->SetHudMapMode(false);
    // Closed without a choice, or on a location that cannot be loaded: back to the main menu.
    if (map->GetChosenLocation().empty() || !LoadLocation(map->GetChosenLocation())) {
        LeaveForMainMenu();
        return;
    }
    fromMapChoice_ = true;
    StartGame(map->GetChosenSubLocation(), map->GetChosenGame(), false, false);
}
