/*
 * Decides from the current profile's results whether a location is complete, and moves the player
 * on from it. Closing the location and reaching the story's end both change the profile and save
 * it at once. Leaving passes its outcome through shared globals, set before the scene is
 * requested.
 */
#include "LocationEnd.h"

#include "EngineGlobal.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "LocationSequence.h"
#include "PlayerBlockIndex.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "ShellState.h"
#include "SubLocationRules.h"

bool IsLocationDone(const TLocation& location)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return false;
    const auto& results = profile->progress.game_results;
    size_t counted = 0;
    for (const auto& [key, result] : results) {
        // Stopping here relies on the results being ordered by key: nothing from the offset up is
        // counted.
        if (key >= kMainGameResultOffset) break;
        ++counted;
        const bool last = IsLastGameOfSubLocation(key, result);
        bool mood = true;
        CheckSubLocationRules(key, CurrentLocation, &mood);
        const bool done = GameParams.global_map ? result.sub_location_flag1 : last;
        // A result held back by a mood rule still counts, even when unfinished.
        if (mood && !done) return false;
    }
    for (const TSubLocation& sub : location.Location) {
        bool mood = true;
        CheckSubLocationRules(sub.n, location, &mood);
        // Only those without a result are added; the others were counted above, and a second count
        // would break the equality below.
        if (!mood && !results.count(sub.n)) ++counted;
    }
    // With five sub-locations, four finished results and one held back without a result give 4 + 1
    // = 5, so true; if the fifth is allowed but unplayed, 4 is not 5.
    return !results.empty() && counted == location.Location.size();
}

void CloseFinishedLocation()
{
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        profile->progress.current_sub_location = 0;
        profile->SaveProgress();
    }
}

void LeaveFinishedLocation(const TLocation& location)
{
    const TPlayerBlockDesc* block = location.FindPlayerBlock(CurrentPlayerIndex);
    // Empty without a block, after the last entry or for an unlisted name; each of these takes the
    // story's end below.
    const std::string next = block ? LocationSequence::NextLocationName(*block) : std::string();
    RequestedLocationName = next;
    if (g_Hge)
        g_Hge->System_Trace("location-finished",
                            (location.TechName + " " + (next.empty() ? std::string("story") : next)).c_str());
    SceneBackground::SetSprites(nullptr, nullptr);
    SceneBackground::ClearExtraSprites();
    if (!next.empty()) {
        PendingSceneAction = 0;
        SceneManager::RequestScene(kSceneNextLocation, false);
        return;
    }
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        profile->progress.story_finished = true;
        profile->SaveProgress();
    }
    PendingSceneAction = 3;
    SceneManager::RequestScene(kSceneMainMenu, false);
}
