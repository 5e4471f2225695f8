// Recording the running game's result into the profile's game results.
#include "GameResult.h"
#include "LocationFormat.h"
#include "PlayerBlockIndex.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "RecordedGame.h"

// Builds the result from the game's records and the running game, merges in what the
// sub-location's previous entry has to pass on, then stores it under two keys and saves. The
// previous entry is read through p, so it must not be overwritten before the last use of p.
void PlayerProfile::RecordGameResult(const TLocation& location, const TSubLocation* sub, const TGame* game,
                                     bool flag, RecordedGame* running)
{
    if (FreePlayMode || !sub || !game || !game->running_game || !running) return;
    PlayerProfile* current = ProfileManager::GetCurrentProfile();
    progress.total_score = current ? current->score : 0;
    // A location without a block of the active player keeps the record's time as it is.
    if (const TPlayerBlockDesc* block = location.FindPlayerBlock(CurrentPlayerIndex))
        progress.GetLocationRecord(CurrentPlayerIndex).time_left = block->game_time;
    if (GameFinishingFlag)
        progress.earned_achievements.insert(running->AwardedAchievements().begin(),
                                            running->AwardedAchievements().end());

    const int32_t n = sub->n;
    GameResult r;
    r.sub_location = n;
    r.game = game->n;
    r.sub_location_flag1 = sub->finished_flags[0];
    r.sub_location_flag2 = sub->finished_flags[1];
    r.elapsed_time = game->game_time;
    r.score = running->Score();
    r.found_counts = running->FoundCounts();
    r.caption = game->game_capiton;
    r.name_desc = game->game_name_desc_global;
    r.hint_charge = game->hint_charge;
    r.is_sub_game = game->sub_game;
    r.linked_games = game->completed_sub_games;
    r.progress_text = running->ProgressText();
    r.awarded_achievements = running->AwardedAchievements();
    r.game_resume_flag = running->ResumeFlag();
    r.attentiveness = running->Attentiveness();
    r.game_extra_value = running->ExtraValue();
    running->SaveState(&r);

    const bool keeps = running->KeepsSceneState();
    const bool alone = game->alone_game;
    const bool subGame = r.is_sub_game;
    auto previous = progress.game_results.find(n);
    const GameResult* p = previous == progress.game_results.end() ? nullptr : &previous->second;
    // The scene saved first for the sub-location stays with it.
    if ((!keeps || alone) && !subGame && !r.game_state.empty() && p) r.scene_state = p->scene_state;
    bool extraSaved = false;
    if (flag) extraSaved = running->SaveExtraState(&r);
    // Together with the next line this comes to two cases. A game that keeps its scene and is not
    // alone ends with extra_state equal to scene_state; any other takes the previous extra_state,
    // and what the running game supplied stays only when there is no earlier entry.
    if (!(flag && keeps && !alone && (extraSaved || !subGame)) && p) r.extra_state = p->extra_state;
    if (keeps && !alone) r.extra_state = r.scene_state;
    // A main game's result, or a sub-game's while capture is off, carries the earlier sub-game
    // state along, so storing it over the old entry does not lose that state.
    if (subGame && SubGameStateCaptureFlag)
        r.sub_game_state = !r.game_state.empty() ? r.game_state : r.scene_state;
    else if (p && !p->sub_game_state.empty())
        r.sub_game_state = p->sub_game_state;

    // Sub-location 42 gets its copy under 1042 or 10042, the keys RestoreGameResult maps back to
    // 42.
    const int32_t copyKey = n + (subGame ? kSubGameResultOffset : kMainGameResultOffset);
    GameResult copy = r;
    copy.sub_location = copyKey;
    // Only the copy inherits this flag from the previous entry; the sub-location's own new entry
    // does not.
    if (p) copy.carried_flag = p->carried_flag;
    progress.game_results[copyKey] = std::move(copy);
    progress.game_results[n] = std::move(r);
    progress.last_location = location.TechName;
    SaveProgress();
}
