/*
 * Runs a change on the profile's progress in memory, saves the result, and puts progress, score
 * and rank back when the change refuses or the save fails. In free play the same change runs a
 * second time, on a progress newly read from disk, and that one is written. The counting and
 * paying helpers touch just the record handed to them, so a change built from them works on either
 * one.
 */
#include "ProfilePurchase.h"

#include <algorithm>
#include <utility>

#include "EngineGlobal.h"
#include "PlayerProfile.h"
#include "ShellState.h"

namespace {

// The saved progress with the change made, written back; the profile in memory is not touched.
bool CommitToSavedProgress(const PlayerProfile& profile, const ProgressChange& change)
{
    // A copy keeps the settings file that the write rewrites as it is.
    PlayerProfile saved = profile;
    // The reader adds map and set entries to those already there, so without this reset free
    // play's own entries would be written to the file.
    saved.progress = ProfileProgress();
    if (!saved.SerializeProgress(true)) return false;
    if (!change(saved.progress)) return false;
    return saved.SerializeProgress(false);
}

}  // namespace

bool CommitProgressChange(PlayerProfile& profile, const ProgressChange& change)
{
    if (!change) return false;
    ProfileProgress before = profile.progress;
    // A save sets the score to 0 before it can fail, so restoring the progress alone would not be
    // enough.
    const int32_t score = profile.score;
    const std::string rank = profile.rank_name;
    if (change(profile.progress)) {
        if (FreePlayMode ? CommitToSavedProgress(profile, change) : profile.SerializeProgress(false)) return true;
        if (g_Hge)
            g_Hge->System_Log("The purchase was not made: the progress of %s could not be saved", profile.name.c_str());
    }
    profile.progress = std::move(before);
    profile.score = score;
    profile.rank_name = rank;
    return false;
}

int32_t OwnedCount(const ProfileProgress& progress, const std::string& name)
{
    auto it = progress.owned_items.find(name);
    return it == progress.owned_items.end() ? 0 : it->second;
}

int32_t PlantedCount(const ProfileProgress& progress, const std::string& name)
{
    return static_cast<int32_t>(std::count_if(progress.garden_placements.begin(), progress.garden_placements.end(),
                                              [&name](const GardenPlacement& g) { return g.name == name; }));
}

void AddOwnedItem(ProfileProgress& progress, const std::string& name, int32_t delta)
{
    // An absent name starts at 0 here, so a delta of -1 gives -1 and the new entry is erased again
    // below.
    int32_t& count = progress.owned_items[name];
    count += delta;
    if (count <= 0) progress.owned_items.erase(name);
}

bool PayMoney(ProfileProgress& progress, int32_t price)
{
    if (price > progress.money) return false;
    progress.money -= price;
    return true;
}
